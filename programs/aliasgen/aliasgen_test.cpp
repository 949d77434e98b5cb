// aliasgen as a user runs it: a keyword database on standard input, run in a
// directory of a site on a temporary drive C:, the alias list lines on
// standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

// The built program, run as a separate process so its exit code and both output streams can be
// checked.
const std::string kProgram = std::string(WEFT_BIN_DIR) + "/aliasgen";

// The usage text expected whenever aliasgen is asked for help or given an argument it does not
// take.
const std::string kHelp = UsageText("aliasgen");

// A keyword database: the paths of the site with one keyword each.
const char kDatabase[] =
    "C:\\site\\trip\\index.htm\tSea\n"
    "C:\\site\\trip\\beach.htm\tSea\n"
    "C:\\site\\trip\\x.htm\tSea\r\n"
    "a line without tab\n"
    "C:\\site\\trip\\PICT1.HTM\tSea\n"
    "C:\\site\\news\\x.htm\tSea\n"
    "C:\\site\\news\\index.htm\tSea\n"
    "C:\\site\\news\\sub\\y.htm\tSea\n"
    "D:\\other\\x.htm\tSea\n"
    "C:\\site\\index.htm\tSea";

class AliasgenTest : public ::testing::Test {
 protected:
  AliasgenTest() {
    drive_.MakeDir("site/news/sub");
    drive_.Write("site/trip/beach.mov", "movie");
    drive_.Write("site/trip/beach.avi", "movie");
    drive_.Write("site/trip/PICT1.MOV", "movie");
    // A movie beside the index page is no movie of the directory.
    drive_.Write("site/trip/.mov", "movie");
  }
  // By default runs in the site's news folder. Lines for news and its sub folder fall inside the
  // current directory and give nothing, while trip and the site root come out as paths that climb
  // one level.
  RunResult Run(const std::vector<std::string>& args, const std::string& input = kDatabase,
                const std::string& cwd = "site/news") const {
    RunOptions options;
    options.input = input;
    options.cwd = drive_.Host(cwd);
    return RunProgram(kProgram, args, options);
  }
  TempDrive drive_;
};

// Read against kDatabase, each index page becomes its folder ending in a backslash. The line
// without a tab and the D: path give nothing, and the CRLF line still yields x.htm. With
// extensions, a page gives way to a movie of the same base name where one exists, as beach.htm to
// beach.mov; x.htm has none and stays. /I keeps only index lines, /S only the others, and both
// together leave none.
TEST_F(AliasgenTest, LinesOutsideTheCurrentDirectory) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* config;
    const char* out;
  } cases[] = {
      {"no movies", {}, nullptr,
       "..\\trip\\\n..\\trip\\beach.htm\n..\\trip\\x.htm\n..\\trip\\PICT1.HTM\n..\\\n"},
      {"configured movies", {}, "movie=mov\n",
       "..\\trip\\\n..\\trip\\beach.mov\n..\\trip\\x.htm\n..\\trip\\PICT1.MOV\n..\\\n"},
      {"embed, a leading dot skipped", {}, "moviefile=.avi\nembed=mov\n",
       "..\\trip\\\n..\\trip\\beach.avi\n..\\trip\\x.htm\n..\\trip\\PICT1.MOV\n..\\\n"},
      {"/E before the configuration", {"/E:avi"}, "movie=mov\n",
       "..\\trip\\\n..\\trip\\beach.avi\n..\\trip\\x.htm\n..\\trip\\PICT1.MOV\n..\\\n"},
      {"-E without colon", {"-emov"}, nullptr,
       "..\\trip\\\n..\\trip\\beach.mov\n..\\trip\\x.htm\n..\\trip\\PICT1.MOV\n..\\\n"},
      {"/I", {"/i", "/E:mov"}, nullptr, "..\\trip\\\n..\\\n"},
      {"/S", {"-S", "/E:mov"}, nullptr, "..\\trip\\beach.mov\n..\\trip\\x.htm\n..\\trip\\PICT1.MOV\n"},
      {"/I and /S", {"/I", "/S"}, nullptr, ""},
  };
  for (const Case& c : cases) {
    // All cases share one drive, so each writes the configuration file afresh; the empty file
    // keeps the previous case's settings from carrying over.
    if (c.config) {
      drive_.Write("icons/weft.ini", c.config);
    } else {
      drive_.Write("icons/weft.ini", "");
    }
    RunResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
  }
}

// Fifty /E extensions that match nothing fill the list, so the fifty-first, mpg, is not tried and
// x.htm stays.
TEST_F(AliasgenTest, FiftyMovieExtensionsAtMost) {
  drive_.Write("site/trip/x.mpg", "movie");
  std::vector<std::string> args;
  for (int i = 0; i < 50; ++i) args.push_back("/E:m" + std::to_string(i));
  args.push_back("/E:mpg");
  EXPECT_EQ(Run(args, "C:\\site\\trip\\x.htm\tSea\n").out, "..\\trip\\x.htm\n");
  // With the first removed, mpg is the fiftieth extension and x.mpg is found.
  args.erase(args.begin());
  EXPECT_EQ(Run(args, "C:\\site\\trip\\x.htm\tSea\n").out, "..\\trip\\x.mpg\n");
}

TEST_F(AliasgenTest, DirectoryNamesCompareExactly) {
  drive_.MakeDir("Site/news");
  // The current folder is C:\Site\news. Because "site" differs from "Site", the only part in
  // common is the drive root, and the path climbs two levels.
  RunResult result = Run({}, "C:\\site\\trip\\x.htm\tSea\n", "Site/news");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "..\\..\\site\\trip\\x.htm\n");
}

TEST_F(AliasgenTest, EmptyInputWritesNothing) {
  RunResult result = Run({}, "");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

// Any argument aliasgen does not take, even a lone dash or a bare word, prints the usage and exits
// 0.
TEST_F(AliasgenTest, HelpForAnythingElse) {
  for (const char* arg : {"/?", "x", "/Q", "-"}) {
    RunResult result = Run({arg});
    EXPECT_EQ(result.exitCode, 0) << arg;
    EXPECT_EQ(result.out, kHelp) << arg;
    EXPECT_EQ(result.err, "") << arg;
  }
}

TEST_F(AliasgenTest, FullDiskIsAnError) {
  RunOptions options;
  options.input = kDatabase;
  options.cwd = drive_.Host("site/news");
  // When standard output cannot be written, the program exits 2 with the error on standard error.
  RunResult result = RunProgramToFullDisk(kProgram, {}, options);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "Error:  Can't write to output file.\n");
}

}  // namespace
