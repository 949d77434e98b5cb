// postpage as a user runs it: slide files in a folder mapped as drive C:.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/testing/test_support.h"
#include "shared/testing/usage_text.h"

namespace {

// The help text a run must print, built by UsageText for this program.
const std::string kHelp = UsageText("postpage");

// A news slide: a PRE block whose first lines are From and Subject header lines, followed by a
// blank line and the body.
const char kNews[] =
    "<HTML><BODY>\n<IMG SRC=\"a.jpg\">\n<PRE>\nFrom: Ann &lt;ann@host&gt;\nSubject: Apples\n"
    "\nRipe now.\n</PRE>\n</BODY></HTML>\n";
// The expected result: Subject comes first in a table, From follows after a blank row, and the
// body keeps its PRE block between the BEGIN TEXT and END TEXT markers.
const char kFormatted[] =
    "<HTML><BODY>\n<IMG SRC=\"a.jpg\">\n<!-- BEGIN TEXT -->\n<P>\n"
    "<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=0>\n"
    "<TR VALIGN=TOP><TD ALIGN=RIGHT><STRONG>Subject:&nbsp;&nbsp;</STRONG></TD>"
    "<TD><STRONG>Apples</STRONG></TD></TR>\n"
    "<TR><TD>&nbsp;</TD></TR>\n"
    "<TR VALIGN=TOP><TD ALIGN=RIGHT><STRONG>From:&nbsp;&nbsp;</STRONG></TD>"
    "<TD>Ann &lt;ann@host&gt;</TD></TR>\n"
    "</TABLE>\n<PRE>\n\nRipe now.\n</PRE>\n<!-- END TEXT -->\n</BODY></HTML>\n";
// Already carries the text markers. The test shows it is left unchanged and is not named in the
// output.
const char kMarked[] =
    "<HTML><BODY>\n<!-- BEGIN TEXT -->\n<PRE>\nFrom: a\n</PRE>\n<!-- END TEXT -->\n</BODY></HTML>\n";
// A PRE block with no header lines, so it is not a news slide and must stay as it is.
const char kProse[] = "<HTML><BODY>\n<PRE>\nDear all, the apples are ripe.\n</PRE>\n</BODY></HTML>\n";

std::string WithCrLf(std::string text) {
  // Adds "\r" before each "\n". The step of 2 jumps past both characters, so "a\nb\n" becomes
  // "a\r\nb\r\n" with the second "\n" found at index 4.
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
  return text;
}

class PostpageTest : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args) {
    return RunProgram(std::string(WEFT_BIN_DIR) + "/postpage", args);
  }
  // A fresh folder mapped as drive C: for each test. Run starts the program inside it.
  TempDrive drive;
};

TEST_F(PostpageTest, HelpWithoutFilesOrWithAnOptionFirst) {
  drive.Write("a.htm", kNews);
  // The cases cover no arguments, "/?", an option before a file, and a lone "/". Each one must
  // print help, exit 0 and leave a.htm untouched.
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"/?"}, {"-x", "a.htm"}, {"/"}}) {
    RunResult r = Run(args);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(kHelp, r.out);
    EXPECT_EQ("", r.err);
  }
  EXPECT_EQ(kNews, drive.Read("a.htm"));
}

TEST_F(PostpageTest, FormatsNewsSlidesAndLeavesTheOthers) {
  drive.Write("a.htm", kNews);
  drive.Write("b.htm", kMarked);
  drive.Write("c.htm", kProse);
  // The same slide with CR LF line ends, which must give the same formatted text.
  drive.Write("d.htm", WithCrLf(kNews));
  RunResult r = Run({"a.htm", "b.htm", "c.htm", "d.htm"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("a.htm\nd.htm\n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(kFormatted, drive.Read("a.htm"));
  EXPECT_EQ(kMarked, drive.Read("b.htm"));
  EXPECT_EQ(kProse, drive.Read("c.htm"));
  EXPECT_EQ(kFormatted, drive.Read("d.htm"));  // read as text: line feeds alone
  // Only the four slides remain, so no TEMP.$$$ is left after successful replaces.
  EXPECT_EQ((std::vector<std::string>{"a.htm", "b.htm", "c.htm", "d.htm"}), drive.Files());

  // Formatted once, a slide is left alone by later runs.
  r = Run({"a.htm"});
  // The formatted text no longer counts as a news slide, so the second run prints nothing and
  // exits 0.
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(kFormatted, drive.Read("a.htm"));
}

TEST_F(PostpageTest, WildcardsStandForTheMatchingFiles) {
  drive.Write("B.HTM", kNews);
  drive.Write("a.htm", kNews);
  drive.Write("c.htm", kProse);
  drive.Write("sub/x.htm", kNews);
  // "*.xyz" matches nothing and reaches the program as literal text, which fails to open and gives
  // exit 1. The matched names come out in case-blind order, and c.htm matches but is not printed.
  RunResult r = Run({"*.htm", "sub\\*.htm", "*.xyz"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("a.htm\nB.HTM\nsub\\x.htm\nCan't open file \"*.xyz\".\n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(kFormatted, drive.Read("a.htm"));
  EXPECT_EQ(kFormatted, drive.Read("B.HTM"));
  EXPECT_EQ(kFormatted, drive.Read("sub/x.htm"));
  EXPECT_EQ(kProse, drive.Read("c.htm"));
}

TEST_F(PostpageTest, AFileThatCannotBeOpenedCostsOnlyItself) {
  drive.Write("b.htm", kNews);
  drive.MakeDir("dir.htm");
  RunResult r = Run({"missing.htm", "dir.htm", "b.htm"});
  EXPECT_EQ(1, r.exitCode);
  // Open failures go to stdout, not stderr, and each costs only its own file.
  EXPECT_EQ("Can't open file \"missing.htm\".\nCan't open file \"dir.htm\".\nb.htm\n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(kFormatted, drive.Read("b.htm"));
}

TEST_F(PostpageTest, TheNewTextIsWrittenBesideTheSlide) {
  // A file of that name in the current folder is not the slide's business.
  drive.Write("TEMP.$$$", "keep");
  drive.Write("pics/a.htm", kNews);
  drive.Write("other/b.htm", kNews);
  drive.Chdir("other");
  // One slide is named by an absolute path with a drive letter, the other by a path relative to
  // "other". Each is echoed as given, and each temporary file goes in its slide's folder, not in
  // the root.
  RunResult r = Run({"C:\\pics\\a.htm", "..\\other\\b.htm"});
  drive.Chdir("");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("C:\\pics\\a.htm\n..\\other\\b.htm\n", r.out);
  EXPECT_EQ(kFormatted, drive.Read("pics/a.htm"));
  EXPECT_EQ(kFormatted, drive.Read("other/b.htm"));
  // The sorted listing shows no temporary files left in pics or other.
  EXPECT_EQ((std::vector<std::string>{"TEMP.$$$", "other/b.htm", "pics/a.htm"}), drive.Files());
  EXPECT_EQ("keep", drive.Read("TEMP.$$$"));
}

TEST_F(PostpageTest, AReadOnlySlideStopsTheRunWithItsOutputKept) {
  drive.Write("a.htm", kNews);
  drive.Write("b.htm", kNews);
  // The replace of a.htm fails, which aborts with exit 2 before b.htm is read. The reason line
  // from the platform is indented by eight spaces.
  ASSERT_TRUE(SetAttributes(drive.Win("a.htm").c_str(), kAttrReadOnly));
  RunResult r = Run({"a.htm", "b.htm"});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(
      "Unable to replace file \"a.htm\".\n        Access is denied.\n"
      "Output is in temporary file \"TEMP.$$$\".\n",
      r.err);
  EXPECT_EQ(kNews, drive.Read("a.htm"));
  EXPECT_EQ(kFormatted, drive.Read("TEMP.$$$"));
  EXPECT_EQ(kNews, drive.Read("b.htm"));
}

TEST_F(PostpageTest, NoTemporaryFileStopsTheRun) {
  drive.Write("a.htm", kNews);
  drive.Write("sub/b.htm", kNews);
  // A folder with the temporary file's name blocks its creation in sub. The first slide aborts the
  // run, so a.htm is never processed.
  drive.MakeDir("sub/TEMP.$$$");
  RunResult r = Run({"sub\\b.htm", "a.htm"});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(
      "Can't create temporary file \"sub\\TEMP.$$$\".\n"
      "        The process cannot access the file because it is being used by another process.\n",
      r.err);
  EXPECT_EQ(kNews, drive.Read("sub/b.htm"));
  EXPECT_EQ(kNews, drive.Read("a.htm"));
}

TEST_F(PostpageTest, ASlideNamedLikeTheTemporaryFileIsNotOverwritten) {
  // Lowercase on disk but named in uppercase: the case-blind SameFile check still catches it.
  drive.Write("temp.$$$", kNews);
  RunResult r = Run({"TEMP.$$$"});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_EQ("Can't create temporary file \"TEMP.$$$\".\n", r.err);
  EXPECT_EQ(kNews, drive.Read("temp.$$$"));
}

}  // namespace
