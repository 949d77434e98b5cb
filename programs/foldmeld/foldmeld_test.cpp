// foldmeld as a user runs it: small source and destination trees on drive
// C:, key answers on standard input, then the exact output, files, batch
// file and exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/testing/test_support.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

using Files = std::vector<std::string>;

const std::string kUsage = UsageText("foldmeld");

// Matches the 79-dash separator that the log prints before each new directory pair.
const std::string kRule = std::string(79, '-') + "\n";

// The log heading, printed again each time the source or destination directory changes.
std::string Block(const std::string& from, const std::string& to) {
  return kRule + "From:  " + from + "\n  To:  " + to + "\n";
}

// The question asked when the destination is missing at the top level or one level below it.
std::string Missing(const std::string& dir) {
  return "\nDirectory \"" + dir + "\" does not exist.\n  Create directory and copy? (Y/N) ";
}

class FoldmeldTest : public ::testing::Test {
 protected:
  // `input` is fed to standard input, one character per key, to answer the questions in order.
  RunResult Run(const std::vector<std::string>& args, const std::string& input = "") {
    RunOptions options;
    options.input = input;
    return RunProgram(std::string(WEFT_BIN_DIR) + "/foldmeld", args, options);
  }
  TempDrive drive;
};

// Without both paths, or with an unknown option after the destination, only the usage text is
// printed, with exit 0 and no file touched.
TEST_F(FoldmeldTest, UsageWithoutDestinationOrWithAnOptionAfterIt) {
  drive.Write("src/a.jpg", "a");
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"src"}, {"/C", "src"},
                                        {"src", "dst", "/x"}}) {
    RunResult r = Run(args);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(kUsage, r.out);
    EXPECT_EQ("", r.err);
  }
  EXPECT_EQ(Files{"src/a.jpg"}, drive.Files());
}

TEST_F(FoldmeldTest, CopyIntoNewDestinationAsksForEachNewTopLevel) {
  drive.Write("src/a.jpg", "A");
  drive.Write("src/sub/b.jpg", "BB");
  drive.Write("src/.hid", "h");
  drive.Write("src/.hdir/x.jpg", "x");
  // The first "y" creates dst. The second creates dst\sub, because a missing directory one level
  // down is still asked about.
  RunResult r = Run({"/c", "src", "dst"}, "yy");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(Missing("C:\\dst") + "Yes\n" + Missing("C:\\dst\\sub") + "Yes\n", r.err);
  EXPECT_EQ(Block("C:\\src", "C:\\dst") + "\t  a.jpg\n" + Block("C:\\src\\sub", "C:\\dst\\sub") +
                "\t  b.jpg\n",
            r.out);
  EXPECT_EQ((Files{"a.jpg", "sub/b.jpg"}), drive.Files("dst"));
  EXPECT_EQ("BB", drive.Read("dst/sub/b.jpg"));
  // A copy leaves the source whole, and hidden files and directories are neither copied nor
  // touched.
  EXPECT_EQ((Files{".hdir/x.jpg", ".hid", "a.jpg", "sub/b.jpg"}), drive.Files("src"));
}

TEST_F(FoldmeldTest, NoToANewDirectoryLeavesItOut) {
  drive.Write("src/a.jpg", "A");
  drive.Write("src/sub/b.jpg", "BB");
  // The "n" refuses dst\sub, so only the top level's file arrives.
  RunResult r = Run({"/C", "src", "dst"}, "yn");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(Files{"a.jpg"}, drive.Files("dst"));
  EXPECT_FALSE(drive.Exists("dst/sub"));
  // Refusing the top level ends the run with exit 0 and an empty log.
  r = Run({"/C", "src", "other"}, "n");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_FALSE(drive.Exists("other"));
}

TEST_F(FoldmeldTest, MoveChosenAtTheQuestionEmptiesTheSourceButKeepsItsTop) {
  drive.Write("src/a.jpg", "A");
  drive.Write("src/sub/b.jpg", "B");
  drive.Write("src/sub/deep/c.jpg", "C");
  drive.Write("dst/keep.txt", "K");
  // An existing dst\sub is entered without asking, and the missing dst\sub\deep two levels down is
  // created without asking.
  drive.MakeDir("dst/sub");
  // With neither /C nor /M the program asks; "x" is not a valid key and is ignored, and "m"
  // chooses Move.
  RunResult r = Run({"src", "dst"}, "xm");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(
      "Preparing to transfer files\n  from:  C:\\src\n    to:  C:\\dst\n"
      "Copy, Move, or Abort? [C/M/A] Move\n\n",
      r.err);
  EXPECT_EQ(Block("C:\\src", "C:\\dst") + "\t  a.jpg\n" + Block("C:\\src\\sub", "C:\\dst\\sub") +
                "\t  b.jpg\n" + Block("C:\\src\\sub\\deep", "C:\\dst\\sub\\deep") + "\t  c.jpg\n",
            r.out);
  EXPECT_EQ((Files{"a.jpg", "keep.txt", "sub/b.jpg", "sub/deep/c.jpg"}), drive.Files("dst"));
  // A move removes every emptied source directory below the top, but never the top one.
  EXPECT_TRUE(drive.Exists("src"));
  EXPECT_FALSE(drive.Exists("src/sub"));
}

// "a" at the Copy/Move question, Ctrl+C, or input that runs out all end with code 3 before
// anything is created.
TEST_F(FoldmeldTest, AbortCtrlCAndEndOfInputEndWithCode3) {
  drive.Write("src/a.jpg", "A");
  struct Case {
    std::vector<std::string> args;
    const char* input;
  } cases[] = {{{"src", "dst"}, "a"}, {{"src", "dst"}, "\x03"}, {{"src", "dst"}, ""},
               {{"/C", "src", "dst"}, "\x03"}, {{"/C", "src", "dst"}, ""}};
  for (const Case& c : cases) {
    RunResult r = Run(c.args, c.input);
    EXPECT_EQ(3, r.exitCode) << c.input;
    EXPECT_EQ("", r.out);
    EXPECT_FALSE(drive.Exists("dst"));
  }
}

TEST_F(FoldmeldTest, ReplaceQuestionYesNoAndAppendSuffix) {
  drive.Write("dst/photo.jpg", "old");
  drive.Write("dst/photo-2.jpg", "two");
  drive.Write("dst/x.jpg", "xx");
  drive.Write("dst/y.jpg", "yy");
  drive.Write("src/photo.jpg", "newer");
  drive.Write("src/x.jpg", "x");
  drive.Write("src/y.jpg", "new");
  // "q" is ignored. "A" picks Append Suffix for photo.jpg, "N" skips x.jpg and "Y" replaces y.jpg.
  RunResult r = Run({"/C", "src", "dst"}, "qANY");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(
      "\nFile \"C:\\dst\\photo.jpg\" (3 bytes) already exists.\n"
      "  Replace with \"C:\\src\\photo.jpg\" (5 bytes)? (Y/N/A) Append Suffix\n"
      "  New destination file name is \"C:\\dst\\photo-3.jpg\".\n"
      "\nFile \"C:\\dst\\x.jpg\" (2 bytes) already exists.\n"
      "  Replace with \"C:\\src\\x.jpg\" (1 bytes)? (Y/N/A) No\n"
      "\nFile \"C:\\dst\\y.jpg\" (2 bytes) already exists.\n"
      "  Replace with \"C:\\src\\y.jpg\" (3 bytes)? (Y/N/A) Yes\n",
      r.err);
  EXPECT_EQ(Block("C:\\src", "C:\\dst") + "\t  photo.jpg ==> photo-3.jpg\n\t* x.jpg (skipped)\n\t  y.jpg\n",
            r.out);
  EXPECT_EQ((Files{"photo-2.jpg", "photo-3.jpg", "photo.jpg", "x.jpg", "y.jpg"}), drive.Files("dst"));
  // Appending a suffix leaves the original destination file as it was.
  EXPECT_EQ("old", drive.Read("dst/photo.jpg"));
  EXPECT_EQ("newer", drive.Read("dst/photo-3.jpg"));
  EXPECT_EQ("xx", drive.Read("dst/x.jpg"));
  EXPECT_EQ("new", drive.Read("dst/y.jpg"));
}

// The files the suite writes per directory: kept at the destination when it
// has them, never transferred at all for the keyword files.
void WriteSiteFiles(const TempDrive& drive) {
  for (const char* name : {"$000123$.htm", "index.htm", "symlinks.txt", "go.BAT"}) {
    drive.Write(std::string("dst/") + name, "dest");
  }
  // INDEX.HTM checks that names match without regard to case. keywords.kdb and the "._md" file are
  // never transferred, and frameset.htm is absent at dst, so it is the one file that moves.
  for (const char* name : {"$000123$.htm", "INDEX.HTM", "symlinks.txt", "go.BAT", "keywords.kdb",
                           "p._md", "frameset.htm"}) {
    drive.Write(std::string("src/") + name, "source");
  }
}

TEST_F(FoldmeldTest, SiteFilesInMoveModeSkippedAndDeleted) {
  WriteSiteFiles(drive);
  // With both /M and /C no question is asked and the files are moved; skipped files are deleted
  // from the source rather than left behind.
  RunResult r = Run({"/M", "/C", "src", "dst"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(Block("C:\\src", "C:\\dst") +
                "\t* $000123$.htm (skipped)\n\t  frameset.htm\n\t* go.BAT (skipped)\n"
                "\t* INDEX.HTM (skipped)\n\t* keywords.kdb (skipped)\n\t* p._md (skipped)\n"
                "\t* symlinks.txt (skipped)\n",
            r.out);
  EXPECT_EQ(Files{}, drive.Files("src"));
  EXPECT_EQ((Files{"$000123$.htm", "frameset.htm", "go.BAT", "index.htm", "symlinks.txt"}),
            drive.Files("dst"));
  // Files kept at the destination keep their destination content.
  EXPECT_EQ("dest", drive.Read("dst/index.htm"));
  EXPECT_EQ("source", drive.Read("dst/frameset.htm"));
}

TEST_F(FoldmeldTest, SiteFilesInBatchMoveModeGiveDeleteAndRemarkLines) {
  WriteSiteFiles(drive);
  // Options are accepted in lower case; batch mode changes no file and only writes the batch file.
  RunResult r = Run({"/b", "/m", "src", "dst"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(
      "The batch file \"FOLDMEL1.BAT\" has been created.\n"
      "You must execute the batch file to perform the transfer.\n",
      r.out);
  const std::string exists = " (file already exists at destination)\n";
  const std::string never = " (files of this type are never copied)\n";
  auto skipped = [](const std::string& name, const std::string& reason) {
    // Each skipped file becomes a DEL of the source followed by a remark holding the move it
    // stands for and the reason.
    return "DEL \"C:\\src\\" + name + "\"\nREM MOVE /-Y \"C:\\src\\" + name + "\" \"C:\\dst\\" + name +
           "\"" + reason;
  };
  EXPECT_EQ(skipped("$000123$.htm", exists) +
                "MOVE /-Y \"C:\\src\\frameset.htm\" \"C:\\dst\\frameset.htm\"\n" +
                skipped("go.BAT", exists) + skipped("INDEX.HTM", exists) +
                skipped("keywords.kdb", never) + skipped("p._md", never) +
                skipped("symlinks.txt", exists),
            drive.Read("FOLDMEL1.BAT"));
  // Batch mode leaves all seven source files in place.
  EXPECT_EQ(7u, drive.Files("src").size());
}

TEST_F(FoldmeldTest, IconsAtFirstLevelAndMergeQuestionFromSecondLevel) {
  drive.Write("src/icons/i.gif", "new icon");
  drive.Write("src/b/f.jpg", "f");
  drive.Write("src/b/c/g.jpg", "g");
  drive.Write("dst/icons/old.gif", "old icon");
  drive.MakeDir("dst/b/c");
  // dst\icons one level down exists and is not entered, so the new icon stays out. dst\b is
  // entered without asking, and only dst\b\c, two levels down, brings the merge question that "y"
  // answers.
  RunResult r = Run({"/C", "src", "dst"}, "y");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("\nDirectory \"C:\\dst\\b\\c\" already exists.\n  Merge from \"C:\\src\\b\\c\"? (Y/N) Yes\n",
            r.err);
  EXPECT_EQ((Files{"b/c/g.jpg", "b/f.jpg", "icons/old.gif"}), drive.Files("dst"));
}

TEST_F(FoldmeldTest, BatchFileThatCannotBeWrittenIsAnErrorAndGoes) {
  WriteSiteFiles(drive);
  // When no file can grow, the batch file cannot be written: the run exits 1, no file with the
  // batch name is left, and the source is untouched.
  RunResult r = RunProgramWithNoRoomForFiles(std::string(WEFT_BIN_DIR) + "/foldmeld",
                                             {"/b", "/m", "src", "dst"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Error writing to file \"FOLDMEL1.BAT\".\n        File too large\n", r.err);
  EXPECT_FALSE(drive.Exists("FOLDMEL1.BAT"));
  EXPECT_EQ(7u, drive.Files("src").size());
}

TEST_F(FoldmeldTest, BatchMoveDeclinedMergeIsARemarkAndIconsStay) {
  drive.Write("src/icons/i.gif", "new icon");
  drive.Write("src/b/f.jpg", "f");
  drive.Write("src/b/c/g.jpg", "g");
  drive.Write("dst/icons/old.gif", "old icon");
  drive.MakeDir("dst/b/c");
  // Declining the merge of b\c writes a REM MD line. The RD line for src\b is still written, and
  // the icons directory produces no lines at all.
  RunResult r = Run({"/M", "/B", "src", "dst"}, "n");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(
      "MOVE /-Y \"C:\\src\\b\\f.jpg\" \"C:\\dst\\b\\f.jpg\"\n"
      "REM MD \"C:\\dst\\b\\c\" (user cancelled merge of existing directory)\n"
      "RD \"C:\\src\\b\"\n",
      drive.Read("FOLDMEL1.BAT"));
  EXPECT_EQ((Files{"b/c/g.jpg", "b/f.jpg", "icons/i.gif"}), drive.Files("src"));
}

TEST_F(FoldmeldTest, BatchCopyQuotesNamesAndDoublesPercent) {
  // Percent signs are doubled in the batch lines; spaces and "&" are covered by the quotes.
  drive.Write("src/100%x%.jpg", "p");
  drive.Write("src/a b/c&d.jpg", "c");
  // A batch file already in the source is never copied or listed.
  drive.Write("src/FOLDMEL1.BAT", "old batch");
  RunResult r = Run({"/B", "/C", "src", "dst"}, "yy");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(
      "MD \"C:\\dst\"\n"
      "COPY \"C:\\src\\100%%x%%.jpg\" \"C:\\dst\\100%%x%%.jpg\" /-Y\n"
      "MD \"C:\\dst\\a b\"\n"
      "COPY \"C:\\src\\a b\\c&d.jpg\" \"C:\\dst\\a b\\c&d.jpg\" /-Y\n",
      drive.Read("FOLDMEL1.BAT"));
  // Batch mode creates neither dst nor any of its directories.
  EXPECT_FALSE(drive.Exists("dst"));
}

// Two source names that differ only in letter case reach one destination
// file: the second asks instead of replacing the first.
TEST_F(FoldmeldTest, NamesDifferingOnlyInCaseDoNotReplaceEachOther) {
  drive.Write("src/A.jpg", "upper");
  drive.Write("src/a.jpg", "lower");
  // "y" creates dst, and "n" declines to replace the a.jpg that A.jpg has already placed there.
  RunResult r = Run({"/C", "src", "dst"}, "yn");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(Missing("C:\\dst") + "Yes\n" +
                "\nFile \"C:\\dst\\a.jpg\" (5 bytes) already exists.\n"
                "  Replace with \"C:\\src\\a.jpg\" (5 bytes)? (Y/N/A) No\n",
            r.err);
  EXPECT_EQ(Files{"A.jpg"}, drive.Files("dst"));
  // The destination keeps the first name's case and content.
  EXPECT_EQ("upper", drive.Read("dst/A.jpg"));
}

TEST_F(FoldmeldTest, PathsThatCannotBeMergedAreRefused) {
  drive.Write("src/sub/a.jpg", "a");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"/C", "src", "src"}, "\nError:  Can't merge \"C:\\src\" into \"C:\\src\": one holds the other.\n"},
      {{"/C", "src", "src\\sub\\new"},
       "\nError:  Can't merge \"C:\\src\" into \"C:\\src\\sub\\new\": one holds the other.\n"},
      {{"/M", "src\\sub", "SRC"},
       "\nError:  Can't merge \"C:\\src\\sub\" into \"C:\\SRC\": one holds the other.\n"},
      {{"/C", "none", "dst"}, "\nError:  Source directory \"C:\\none\" does not exist.\n"},
      {{"/C", "src", "d\"x"}, "\nError:  Invalid path \"d\"x\".\n"},
  };
  for (const Case& c : cases) {
    // The spare answers show that no question is reached before the refusal.
    RunResult r = Run(c.args, "yyyy");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(c.err, r.err);
  }
  // No refused case creates or changes any file.
  EXPECT_EQ(Files{"src/sub/a.jpg"}, drive.Files());
}

TEST_F(FoldmeldTest, FailuresEndWithCode1) {
  drive.Write("src/x.jpg", "new");
  drive.Write("dst/x.jpg", "old");
  // ASSERT stops the test early, since without the read-only flag the copy below would succeed.
  ASSERT_TRUE(SetAttributes(drive.Win("dst/x.jpg").c_str(), kAttrReadOnly));
  RunResult r = Run({"/C", "src", "dst"}, "y");
  EXPECT_EQ(1, r.exitCode);
  // The transfer is logged before it is tried, so the failed file still appears in the output.
  EXPECT_EQ(Block("C:\\src", "C:\\dst") + "\t  x.jpg\n", r.out);
  EXPECT_NE(std::string::npos,
            r.err.find("\nError:  Unable to copy \"C:\\src\\x.jpg\" to \"C:\\dst\\x.jpg\".\n"
                       "Program aborted.  [Error Code = 5]\n"));
  // A failed copy leaves the old destination content.
  EXPECT_EQ("old", drive.Read("dst/x.jpg"));

  drive.Write("file.txt", "f");
  // A destination under a regular file is asked about, then cannot be created, and the run ends
  // with 1.
  r = Run({"/C", "src", "file.txt\\d"}, "y");
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ(Missing("C:\\file.txt\\d") + "Yes\n\nError:  Can't create directory \"C:\\file.txt\\d\".\n",
            r.err);

  // A directory under the batch file's name keeps the batch file from being created, so the run
  // ends with 1 before the walk begins.
  drive.MakeDir("FOLDMEL1.BAT");
  r = Run({"/B", "/C", "src", "dst"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("Can't create file \"FOLDMEL1.BAT\".\n        Access is denied.\n", r.err);
}

}  // namespace

namespace {

// Moving over a file the user agreed to replace takes its place in one step;
// a declined one leaves both files where they were.
TEST_F(FoldmeldTest, MoveReplacesOnlyWhereAgreed) {
  drive.Write("src/sub/x.jpg", "new x");
  drive.Write("src/sub/y.jpg", "new y");
  drive.Write("dst/sub/x.jpg", "old");
  drive.Write("dst/sub/y.jpg", "old");
  // "y" agrees to replace x.jpg and "n" declines y.jpg.
  RunResult r = Run({"/M", "src", "dst"}, "yn");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(Block("C:\\src\\sub", "C:\\dst\\sub") + "\t  x.jpg\n\t* y.jpg (skipped)\n", r.out);
  EXPECT_EQ("new x", drive.Read("dst/sub/x.jpg"));
  EXPECT_EQ("old", drive.Read("dst/sub/y.jpg"));
  // The declined file stays in the source, so src\sub keeps it.
  EXPECT_EQ(Files{"sub/y.jpg"}, drive.Files("src"));
}

}  // namespace

namespace {

// A move never crosses a symbolic link to a directory: a loop back into
// the source and a link out of it stay links, noted as skipped, and the
// folder outside keeps its files.
TEST_F(FoldmeldTest, MovesNeverCrossDirectoryLinks) {
  drive.Write("src/a.jpg", "A");
  drive.Write("src/sub/b.jpg", "B");
  drive.Write("outside/o.jpg", "O");
  // "loop" points back to src, so following it would walk the source again.
  drive.Link("src/sub/loop", "..");
  // "out" leads to a folder outside the source tree.
  drive.Link("src/out", "../outside");
  RunResult r = Run({"/M", "src", "dst"}, "yy");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(Block("C:\\src", "C:\\dst") + "\t  a.jpg\n\t* out (skipped)\n" +
                Block("C:\\src\\sub", "C:\\dst\\sub") + "\t  b.jpg\n\t* loop (skipped)\n",
            r.out);
  EXPECT_EQ((Files{"a.jpg", "sub/b.jpg"}), drive.Files("dst"));
  EXPECT_EQ((Files{"out", "sub/loop"}), drive.Files("src"));
  // A move that followed "out" would have emptied this folder; it keeps its file.
  EXPECT_EQ((Files{"o.jpg"}), drive.Files("outside"));

  // The batch file notes them too.
  drive.Write("src/c.jpg", "C");
  // Batch mode gets a new destination, dst2, whose creation and whose sub level are both answered
  // "y".
  r = Run({"/B", "/M", "src", "dst2"}, "yy");
  EXPECT_EQ(0, r.exitCode);
  std::string batch = drive.Read("FOLDMEL1.BAT");
  // A linked directory becomes a REM MD line with its reason instead of an MD line.
  EXPECT_NE(std::string::npos,
            batch.find("REM MD \"C:\\dst2\\out\" (symbolic link to a directory not followed)\n"))
      << batch;
  // No line refers to the folder behind the link or to its file.
  EXPECT_EQ(std::string::npos, batch.find("outside")) << batch;
  EXPECT_EQ(std::string::npos, batch.find("o.jpg")) << batch;
}

}  // namespace
