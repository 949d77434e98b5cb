// taglist as a user runs it: a keyword database on standard input, the
// format or /I on the command line, the keyword list on standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

const std::string kProgram = std::string(WEFT_BIN_DIR) + "/taglist";

const std::string kHelp = UsageText("taglist");

const char kDatabase[] =
    "C:\\a\\x.htm\tSea, Beach\n"
    "no tab here\n"
    "C:\\a\\y.htm\tbeach\r\n"
    "\\a\\z.htm\tFish & Chips, , sea ,SEA\n"
    "C:\\a b\\w.htm\t";

RunResult RunTaglist(const std::vector<std::string>& args, const std::string& input = kDatabase) {
  RunOptions options;
  options.input = input;
  return RunProgram(kProgram, args, options);
}

TEST(TaglistTest, PlainListInKeywordOrder) {
  RunResult result = RunTaglist({});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "Beach\n   C:\\a\\y.htm\n   C:\\a\\x.htm\n\n"
            "Fish & Chips\n   \\a\\z.htm\n\n"
            "Sea\n   \\a\\z.htm\n   \\a\\z.htm\n   C:\\a\\x.htm\n\n");
  EXPECT_EQ(result.err, "");
}

TEST(TaglistTest, FormatPerKeyword) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"Keyword %KEYWORD% (%COUNT%)\\n"}, "Keyword Beach (2)\nKeyword Fish & Chips (1)\nKeyword Sea (3)\n"},
      {{"%KEYHTML%|%KEYFORM%\\n"}, "Beach|Beach\nFish &amp; Chips|Fish+%26+Chips\nSea|Sea\n"},
      // Quotes and escapes; the last format counts, also after /I.
      {{"first", "/I", "a\\qb\\q\\x%UNSET_NAME%\\n"}, "a\"b\"\\x%UNSET_NAME%\na\"b\"\\x%UNSET_NAME%\n"
                                                     "a\"b\"\\x%UNSET_NAME%\n"},
  };
  for (const Case& c : cases) {
    RunResult result = RunTaglist(c.args);
    EXPECT_EQ(result.exitCode, 0) << c.args[0];
    EXPECT_EQ(result.out, c.out) << c.args[0];
    EXPECT_EQ(result.err, "") << c.args[0];
  }
}

TEST(TaglistTest, CrossReferenceLinksFilesWithADrive) {
  RunResult result = RunTaglist({"/i"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "Beach,\n <A HREF=\"file:///C:/a/y.htm\">1</A>,\n <A HREF=\"file:///C:/a/x.htm\">2</A><BR>\n"
            "Fish & Chips<BR>\n"
            "Sea,\n <A HREF=\"file:///C:/a/x.htm\">1</A><BR>\n");
  EXPECT_EQ(result.err,
            "Warning:  There were invalid entries in the keyword database.\n"
            "          These invalid entries were not added to the list.\n");

  result = RunTaglist({"-I"}, "C:\\my pics\\x.htm\tSea\n");
  EXPECT_EQ(result.out, "Sea,\n <A HREF=\"file:///C:/my%20pics/x.htm\">1</A><BR>\n");
  EXPECT_EQ(result.err, "");
}

// Keywords beyond ASCII (UTF-8) go into the HTML forms as references, so the
// pages read right whatever charset a browser guesses; %KEYWORD% and the
// plain list keep the bytes, and so does a windows-1252 keyword.
TEST(TaglistTest, KeywordsBeyondAsciiInTheHtmlForms) {
  const char kWords[] = "C:\\a\\x.htm\tSj\xC3\xB6 & Sand, Caf\xE9\n";
  RunResult result = RunTaglist({"%KEYWORD%|%KEYHTML%|%KEYFORM%\\n"}, kWords);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "Caf\xE9|Caf\xE9|Caf%E9\n"
            "Sj\xC3\xB6 & Sand|Sj&#246; &amp; Sand|Sj%C3%B6+%26+Sand\n");
  result = RunTaglist({"/I"}, kWords);
  EXPECT_EQ(result.out,
            "Caf\xE9,\n <A HREF=\"file:///C:/a/x.htm\">1</A><BR>\n"
            "Sj&#246; & Sand,\n <A HREF=\"file:///C:/a/x.htm\">1</A><BR>\n");
  EXPECT_EQ(RunTaglist({}, kWords).out, "Caf\xE9\n   C:\\a\\x.htm\n\nSj\xC3\xB6 & Sand\n   C:\\a\\x.htm\n\n");
}

TEST(TaglistTest, NothingToListWritesNothing) {
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"/I"}, {"%KEYWORD%\\n"}}) {
    for (const char* input : {"", "no tab\n", "C:\\x.htm\t , ,\n"}) {
      RunResult result = RunTaglist(args, input);
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "");
    }
  }
}

TEST(TaglistTest, HelpAndCommandLineErrors) {
  for (const char* arg : {"/?", "-x", "-"}) {
    RunResult result = RunTaglist({arg});
    EXPECT_EQ(result.exitCode, 0) << arg;
    EXPECT_EQ(result.out, kHelp) << arg;
  }
  // An argument holding a double quote leaves the line with an odd number.
  RunResult result = RunTaglist({"a\"b"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Unmatched quote (\") on command line.\n");
}

// A format with quotes comes through whole: from a Linux shell as one
// argument with its quotes (plain or already in the doubled form of the help
// text), and from a batch file, whether weftcmd or foldmap runs it.
TEST(TaglistTest, QuotedFormatFromTheShellAndFromABatchFile) {
  const std::string kLinks =
      "<A HREF=\"Beach.htm\">Beach</A>\n"
      "<A HREF=\"Fish+%26+Chips.htm\">Fish &amp; Chips</A>\n"
      "<A HREF=\"Sea.htm\">Sea</A>\n";
  for (const char* format : {"<A HREF=\"%KEYFORM%.htm\">%KEYHTML%</A>\\n",
                             "\"<A HREF=\"\"%KEYFORM%.htm\"\">%KEYHTML%</A>\\n\""}) {
    RunResult result = RunTaglist({format});
    EXPECT_EQ(result.out, kLinks) << format;
    EXPECT_EQ(result.err, "") << format;
  }
  TempDrive drive;
  drive.Write("kw.txt", kDatabase);
  const char kLine[] = "@taglist \"<A HREF=\"\"%%KEYFORM%%.htm\"\">%%KEYHTML%%</A>\\n\" < kw.txt > list.htm\n";
  drive.Write("list.bat", kLine);
  drive.Write("refolio.bat", kLine);
  RunOptions options;
  options.unset = {"COMSPEC"};
  RunResult result = RunProgram(std::string(WEFT_BIN_DIR) + "/weftcmd", {"list.bat"}, options);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(drive.Read("list.htm"), kLinks);
  drive.Write("list.htm", "");
  result = RunProgram(std::string(WEFT_BIN_DIR) + "/foldmap", {}, options);
  EXPECT_EQ(result.out, "FOLDMAP:  Updating \"" + drive.Win() + "\".\n");
  EXPECT_EQ(drive.Read("list.htm"), kLinks);
}

TEST(TaglistTest, FullDiskIsAnError) {
  RunOptions options;
  options.input = kDatabase;
  RunResult result = RunProgramToFullDisk(kProgram, {}, options);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "Error:  Can't write to output file.\n");
}

}  // namespace
