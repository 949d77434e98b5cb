// tagscan as a user runs it: a gallery tree on a temporary drive C:, the
// keyword database on standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/testing/test_support.h"
#include "programs/tagscan/keyword_parser.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

// Built beside these tests; each test starts it against its own temporary drive.
const std::string kProgram = std::string(WEFT_BIN_DIR) + "/tagscan";

const std::string kHelp = UsageText("tagscan");

// A minimal page whose head holds a single KEYWORDS meta tag with the given content.
std::string Page(const std::string& keywords) {
  return "<HTML><HEAD><TITLE>t</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"" + keywords +
         "\">\n</HEAD><BODY>text</BODY></HTML>\n";
}

// Each test gets a fresh TempDrive, which the program sees as drive C:.
class TagscanTest : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args) { return RunProgram(kProgram, args); }
  // Also requires empty standard error, so any warning fails the check.
  void Expect(const std::vector<std::string>& args, const std::string& out, int exitCode = 0) {
    RunResult result = Run(args);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, exitCode);
  }
  TempDrive drive_;
};

// site has an index page, so it is walked: its index line comes first, then the entries in listing
// order, with folder a's lines in place before b.htm. notes.txt is not a page, none.htm has no
// keywords, and .dot.htm is left out. noindex has no index page, so without /A neither it nor deep
// below it is read.
TEST_F(TagscanTest, WalksInListingOrderBelowIndexPages) {
  drive_.Write("site/index.htm", Page("Home"));
  drive_.Write("site/b.htm", Page("Bee"));
  drive_.Write("site/a/index.html", Page("A dir"));
  drive_.Write("site/a/x.HTML", Page("Upper"));
  drive_.Write("site/c/index.htm", Page("C dir"));
  drive_.Write("site/c/notes.txt", Page("not a page"));
  drive_.Write("site/none.htm", "<HEAD><TITLE>no keywords</TITLE></HEAD>");
  drive_.Write("site/.dot.htm", Page("Dot"));
  drive_.Write("site/noindex/p.htm", Page("Lost"));
  drive_.Write("site/noindex/deep/index.htm", Page("Deeper"));
  Expect({"site"},
         "C:\\site\\index.htm\tHome\n"
         "C:\\site\\a\\index.html\tA dir\n"
         "C:\\site\\a\\x.HTML\tUpper\n"
         "C:\\site\\b.htm\tBee\n"
         "C:\\site\\c\\index.htm\tC dir\n");
  // With /A directories without index page are walked too.
  Expect({"/a", "C:\\site\\noindex"},
         "C:\\site\\noindex\\deep\\index.htm\tDeeper\n"
         "C:\\site\\noindex\\p.htm\tLost\n");
}

TEST_F(TagscanTest, TreeWithoutIndexPages) {
  drive_.Write("p.htm", Page("x"));
  drive_.Write("sub/q.htm", Page("y"));
  Expect({}, "");
  Expect({"C:"}, "");
  Expect({"-A", "C:"}, "C:\\p.htm\tx\nC:\\sub\\q.htm\ty\n");
}

TEST_F(TagscanTest, IndexPageNamesInOrder) {
  drive_.Write("one/index.htm", Page("index"));
  drive_.Write("one/welcome.htm", Page("welcome"));
  drive_.Write("two/Welcome.html", Page("Welcome"));
  drive_.Write("two/page.htm", Page("page"));
  drive_.Write("three/WELCOME.HTM", Page("caps"));
  drive_.Write("three/Welcome.html", Page("later"));
  Expect({"/A"},
         "C:\\one\\index.htm\tindex\n"
         "C:\\one\\welcome.htm\twelcome\n"
         "C:\\three\\WELCOME.HTM\tcaps\n"
         "C:\\three\\Welcome.html\tlater\n"
         "C:\\two\\Welcome.html\tWelcome\n"
         "C:\\two\\page.htm\tpage\n");
}

// /N drops the keywords that start with '_', including "__private"; hidden.htm then has no
// keywords left and loses its line. /p still writes the private index page but walks nothing below
// it.
TEST_F(TagscanTest, HiddenAndPrivateKeywords) {
  drive_.Write("index.htm", Page("Home"));
  drive_.Write("hidden.htm", Page("_a, _b"));
  drive_.Write("mixed.htm", Page("_a, Sea"));
  drive_.Write("private/index.htm", Page("Secret, __private"));
  drive_.Write("private/p.htm", Page("Inside"));
  drive_.Write("private/sub/index.htm", Page("Below"));
  const std::string all =
      "C:\\index.htm\tHome\n"
      "C:\\hidden.htm\t_a, _b\n"
      "C:\\mixed.htm\t_a, Sea\n"
      "C:\\private\\index.htm\tSecret, __private\n"
      "C:\\private\\p.htm\tInside\n"
      "C:\\private\\sub\\index.htm\tBelow\n";
  Expect({"C:"}, all);
  Expect({"/N", "C:"},
         "C:\\index.htm\tHome\n"
         "C:\\mixed.htm\tSea\n"
         "C:\\private\\index.htm\tSecret\n"
         "C:\\private\\p.htm\tInside\n"
         "C:\\private\\sub\\index.htm\tBelow\n");
  Expect({"/p", "C:"},
         "C:\\index.htm\tHome\n"
         "C:\\hidden.htm\t_a, _b\n"
         "C:\\mixed.htm\t_a, Sea\n"
         "C:\\private\\index.htm\tSecret, __private\n");
}

// The start is C:\in. in has scan.me, so its contents are scanned. both has scan.me and skip.me,
// so /X wins and only its index page is written. "/Xskip.me" shows that the colon is optional.
TEST_F(TagscanTest, IncludeAndExcludeFiles) {
  drive_.Write("index.htm", Page("Top"));
  drive_.Write("in/index.htm", Page("In"));
  drive_.Write("in/scan.me", "");
  drive_.Write("in/p.htm", Page("In page"));
  drive_.Write("in/both/index.htm", Page("Both"));
  drive_.Write("in/both/scan.me", "");
  drive_.Write("in/both/skip.me", "");
  drive_.Write("in/both/p.htm", Page("Both page"));
  drive_.Write("out/index.htm", Page("Out"));
  drive_.Write("out/p.htm", Page("Out page"));
  // Index pages are written even where the contents are not scanned.
  Expect({"/I:scan.me", "/Xskip.me", "in"},
         "C:\\in\\index.htm\tIn\n"
         "C:\\in\\both\\index.htm\tBoth\n"
         "C:\\in\\p.htm\tIn page\n");
  // From C:\, the directory in holds scan.me, so its contents (p.htm and both) are skipped, while
  // out is scanned fully.
  Expect({"/X:scan.me"},
         "C:\\index.htm\tTop\n"
         "C:\\in\\index.htm\tIn\n"
         "C:\\out\\index.htm\tOut\n"
         "C:\\out\\p.htm\tOut page\n");
}

TEST_F(TagscanTest, CommandLineErrorsAndHelp) {
  // Two paths are refused with exit code 1.
  RunResult result = Run({"a", "b"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Error:  Starting directory was specified twice on command line.\n");
  // A drive of no map: programs/command_line_test.cpp.
  for (const char* option : {"/?", "/Z", "-"}) {
    // Help is printed before the second path is seen, so there is no two-paths error; earlier
    // options do not prevent it.
    result = Run({"/A", option, "a", "b"});
    EXPECT_EQ(result.exitCode, 0) << option;
    EXPECT_EQ(result.out, kHelp) << option;
  }
}

// The directory prefix "C:\d\" + 200 + "\" + 40 + "\" is 247 characters. index.htm gives 256 and
// fits within 259. The 24-character page name gives 271. The 20-character folder plus its
// separator gives 268. The last two are warned about.
TEST_F(TagscanTest, OverlongPathsAreSkippedWithAWarning) {
  std::string deep = "d/" + std::string(200, 'a') + "/" + std::string(40, 'b');
  drive_.Write("d/index.htm", Page("Top"));
  drive_.Write(deep + "/index.htm", Page("Fits"));
  drive_.Write(deep + "/" + std::string(20, 'c') + ".htm", Page("Too long"));
  drive_.Write(deep + "/" + std::string(20, 'e') + "/index.htm", Page("Too deep"));
  std::string dir = "C:\\d\\" + std::string(200, 'a') + "\\" + std::string(40, 'b') + "\\";
  RunResult result = Run({"/A", "d"});
  // The warning for the folder shows its path without a trailing separator.
  EXPECT_EQ(result.out, "C:\\d\\index.htm\tTop\n" + dir + "index.htm\tFits\n");
  EXPECT_EQ(result.err,
            "Warning:  Path longer than 259 characters skipped:\n            " + dir +
                std::string(20, 'c') + ".htm\n"
                "Warning:  Path longer than 259 characters skipped:\n            " + dir +
                std::string(20, 'e') + "\n");
  // Skipped paths make exit code 1 even though the other lines were written.
  EXPECT_EQ(result.exitCode, 1);
}

// The page heads are read side by side; the lines come in walk order: each
// folder's index page, then its entries in listing order, a subfolder's
// lines where the subfolder stands.
TEST_F(TagscanTest, ManyFoldersComeInWalkOrder) {
  std::string expected;
  drive_.Write("site/index.htm", Page("Top"));
  expected += "C:\\site\\index.htm\tTop\n";
  // Twelve folders, each with four pages, so many page heads are read at once.
  for (char folder = 'a'; folder <= 'l'; ++folder) {
    std::string dir = std::string("site/") + folder;
    std::string winDir = std::string("C:\\site\\") + folder + "\\";
    drive_.Write(dir + "/index.htm", Page(std::string("Index ") + folder));
    drive_.Write(dir + "/m.htm", Page(std::string("M ") + folder));
    drive_.Write(dir + "/deep/index.htm", Page(std::string("Deep ") + folder));
    drive_.Write(dir + "/z.htm", Page(std::string("Z ") + folder));
    // "deep" lists before "m.htm", so the subfolder's line comes between the index page and m.htm.
    expected += winDir + "index.htm\tIndex " + folder + "\n" + winDir + "deep\\index.htm\tDeep " +
                folder + "\n" + winDir + "m.htm\tM " + folder + "\n" + winDir + "z.htm\tZ " + folder +
                "\n";
  }
  Expect({"site"}, expected);
}

TEST_F(TagscanTest, FullDiskIsAnError) {
  drive_.Write("index.htm", Page("Top"));
  // The full disk makes writing the database line fail.
  RunResult result = RunProgramToFullDisk(kProgram, {"C:"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "Error:  Can't write to output file.\n");
}

// The reader returns true only when it found keywords, and it sets the buffer in every case. An
// ALIAS meta tag clears the keywords when it follows them with only META tags in between, or when
// it comes first; another tag such as link in between keeps them. Reading stops at body or /head,
// and content longer than 255 characters is cut to 255.
TEST(ReadPageKeywordsTest, KeywordsOfAHead) {
  struct Case {
    const char* name;
    std::string page;
    std::string keywords;
  } cases[] = {
      {"plain", Page("Beach, Sea"), "Beach, Sea"},
      {"lines joined", "<meta name=keywords content=\"Beach,\n      Sea\">", "Beach, Sea"},
      {"entities decoded", "<META NAME=KEYWORDS CONTENT=\"Fish &amp; Chips\">", "Fish & Chips"},
      {"a later tag replaces", "<meta name=keywords content=a><meta name=keywords content=b>", "b"},
      {"ALIAS right after", "<meta name=keywords content=a><meta name=alias>", ""},
      {"ALIAS with content", "<meta name=keywords content=a><META NAME=\"Alias\" CONTENT=x>", ""},
      {"ALIAS after another tag", "<meta name=keywords content=a><link><meta name=alias>", "a"},
      {"ALIAS first", "<meta name=alias><meta name=keywords content=a>", ""},
      {"other META names", "<meta name=keywords content=a><meta name=description content=d>"
                           "<meta name=alias>", ""},
      {"body ends the head", "<body><meta name=keywords content=a>", ""},
      {"/head ends the head", "</head><meta name=keywords content=a>", ""},
      {"cut to 255", "<meta name=keywords content=\"" + std::string(300, 'k') + "\">",
       std::string(255, 'k')},
  };
  TempDrive drive;
  for (const Case& c : cases) {
    // The same file is overwritten for each case.
    drive.Write("p.htm", c.page);
    char buffer[kPageKeywordsSize];
    EXPECT_EQ(ReadPageKeywords("C:\\p.htm", buffer, sizeof buffer), !c.keywords.empty()) << c.name;
    EXPECT_EQ(buffer, c.keywords) << c.name;
  }
  // Starts as "old" to show that a missing file still clears the buffer.
  char buffer[kPageKeywordsSize] = "old";
  EXPECT_FALSE(ReadPageKeywords("C:\\missing.htm", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
}

// Pages and folders with the hidden attribute are left out; the start folder
// given in another letter case finds them all the same.
TEST_F(TagscanTest, EntriesWithTheHiddenAttributeAreLeftOut) {
  drive_.Write("site/index.htm", Page("Home"));
  drive_.Write("site/shown.htm", Page("Sea"));
  drive_.Write("site/secret.htm", Page("Sea"));
  drive_.Write("site/away/index.htm", Page("Away"));
  drive_.Write("site/away/inside.htm", Page("Sea"));
  // Where the drive keeps no attribute records, the hidden flag cannot be set and the test is
  // skipped.
  for (const char* path : {"C:\\site\\secret.htm", "C:\\site\\away"}) {
    if (!SetAttributes(path, kAttrHidden)) GTEST_SKIP() << "no attribute records here";
  }
  // The lines keep the letter case given on the command line, "C:\SITE".
  Expect({"C:\\SITE"}, "C:\\SITE\\index.htm\tHome\nC:\\SITE\\shown.htm\tSea\n");
}

}  // namespace

namespace {

// A link loop, a link inside the tree and links out of it: every page is
// written once, the outside ones under the first link that leads there.
TEST_F(TagscanTest, LinkedDirectoriesAreWalkedOnce) {
  // With /a, loop leads back to site and b to a, which were already walked, so neither is walked
  // again. out is the first link to outside, so outside's page is written under it; zout leads to
  // the same place and adds nothing, and back leads to site again.
  drive_.Write("site/index.htm", Page("Home"));
  drive_.Write("site/a/index.htm", Page("A dir"));
  drive_.Write("site/a/p.htm", Page("Pea"));
  drive_.Write("outside/index.htm", Page("Far"));
  drive_.Link("site/a/loop", "..");
  drive_.Link("site/b", "a");
  drive_.Link("site/out", "../outside");
  drive_.Link("site/zout", "../outside");
  drive_.Link("outside/back", "../site");
  Expect({"/a", "site"},
         "C:\\site\\index.htm\tHome\n"
         "C:\\site\\a\\index.htm\tA dir\n"
         "C:\\site\\a\\p.htm\tPea\n"
         "C:\\site\\out\\index.htm\tFar\n");
}

}  // namespace
