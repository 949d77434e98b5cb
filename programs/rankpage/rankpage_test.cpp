// rankpage as a user runs it: a sort list in a folder mapped as drive C:.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "programs/rankpage/sort_list.h"
#include "shared/testing/usage_text.h"

namespace {

// The help text a run must print, built by UsageText for this program.
const std::string kHelp = UsageText("rankpage");

// A skeleton page after rankpage gave it a sort order.
std::string Numbered(const std::string& number) {
  // The skeleton page rankpage writes for a listed file that has no page, with the given sort
  // order.
  return "<HEAD>\n<META NAME=\"SORTORDER\" CONTENT=\"" + number + "\">\n</HEAD>\n<BODY>\n</BODY>\n";
}

class RankpageTest : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args, RunOptions options = {}) {
    // WEFTLOG is removed from the child's environment unless the test sets it, so runs write no
    // log by default.
    if (!options.env.count("WEFTLOG")) options.unset.push_back("WEFTLOG");
    return RunProgram(std::string(WEFT_BIN_DIR) + "/rankpage", args, options);
  }
  // The file's identity and time: a page written anew gets a new one.
  std::string Stamp(const std::string& relative) {
    // Inode and modification time together, so an unchanged stamp shows the page was not
    // rewritten. A failed stat gives "missing".
    struct stat st;
    if (stat(drive.Host(relative).c_str(), &st) != 0) return "missing";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_mtim.tv_sec);
  }
  TempDrive drive;
};

// Each case traces a list line from a given number and increment. "n,m:" sets both, "+n:" and
// "-n:" move the number, ",m:" sets only the increment, and "//" starts a comment.
TEST(SortLine, Prefixes) {
  struct Case {
    const char* line;
    int number, increment;  // the state before
    const char* name;
    int numberAfter, incrementAfter;
  } cases[] = {
      {"a.jpg", 1, 1, "a.jpg", 1, 1},
      {"10,5:", 1, 1, "", 10, 5},
      {"+100:x.htm", 7, 1, "x.htm", 107, 1},
      {"-3: y.htm  \t", 7, 2, "y.htm", 4, 2},
      {",3:z.htm", 7, 1, "z.htm", 7, 3},
      {" 12 :a b.htm // note", 1, 1, "a b.htm", 1, 1},  // a blank first: the number stays
      {"12abc,x:a", 1, 4, "a", 12, 0},
      {"//all fruit", 5, 1, "", 5, 1},
      // A single '/' starts the comment: a sub-folder is written with '\'.
      {"100:soft/sticky.htm", 5, 1, "soft", 100, 1},
      {"100:soft\\sticky.htm", 5, 1, "soft\\sticky.htm", 100, 1},
      {"", 5, 1, "", 5, 1},
      {"C:\\pics\\a.jpg", 5, 1, "\\pics\\a.jpg", 5, 1},
      {"99999999999:a", 1, 1, "a", 2147483647, 1},
      {"+-4:a", 10, 1, "a", 6, 1},
  };
  for (const Case& c : cases) {
    // line is a writable copy, because ParseSortLine takes a char* into its text and the returned
    // name points there.
    SortListState state{c.number, c.increment};
    std::string line = c.line;
    EXPECT_STREQ(c.name, ParseSortLine(line.data(), &state)) << c.line;
    EXPECT_EQ(c.numberAfter, state.number) << c.line;
    EXPECT_EQ(c.incrementAfter, state.increment) << c.line;
  }
}

TEST_F(RankpageTest, Help) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/?"}}) {
    RunResult r = Run(args);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(kHelp, r.out);
    EXPECT_EQ("", r.err);
  }
}

TEST_F(RankpageTest, NumbersImagePagesAndCreatesMissingOnes) {
  drive.Write("a.jpg", "jpeg");
  drive.Write("b.jpg", "jpeg");
  drive.Write("IMG1.JPG", "jpeg");
  drive.Write("list.txt", "a.jpg\nb.jpg\nIMG1.JPG");  // no line end after the last
  RunResult r = Run({"list.txt"});
  EXPECT_EQ(0, r.exitCode);
  // Each page takes the current number, printed right-aligned in three columns, and the number
  // then rises by the increment of 1. IMG1.JPG's page is IMG1.HTM, keeping the name's case.
  EXPECT_EQ("  1: a.jpg\n  2: b.jpg\n  3: IMG1.JPG\n", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(Numbered("1"), drive.Read("a.htm"));
  EXPECT_EQ(Numbered("2"), drive.Read("b.htm"));
  EXPECT_EQ(Numbered("3"), drive.Read("IMG1.HTM"));

  // A second run finds every page numbered and writes none.
  std::string before = Stamp("a.htm") + Stamp("b.htm") + Stamp("IMG1.HTM");
  r = Run({"list.txt"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.out);
  // Equal stamps show that the second run rewrote none of the pages.
  EXPECT_EQ(before, Stamp("a.htm") + Stamp("b.htm") + Stamp("IMG1.HTM"));
  EXPECT_EQ((std::vector<std::string>{"IMG1.HTM", "IMG1.JPG", "a.htm", "a.jpg", "b.htm", "b.jpg",
                                      "list.txt"}),
            drive.Files());
}

TEST_F(RankpageTest, PrefixesCommentsAndFolders) {
  // The META tag has an unquoted name and a single-quoted value, and the script holds a quoted
  // "</HEAD>". Only the value '3' may change.
  const char* page =
      "<HTML><HEAD>\n<!-- keep -->\n<TITLE>W</TITLE>\n<META NAME=SORTORDER CONTENT='3'>\n"
      "<SCRIPT>if (a<b) x='</HEAD>';</SCRIPT>\n</HEAD>\n<BODY onLoad=\"f('>')\">\n</BODY></HTML>\n";
  drive.Write("w.htm", page);
  for (const char* name : {"x.htm", "y.htm", "z.htm", "pics/a.jpg", "my.pics/notes"})
    drive.Write(name, "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n");
  // Traced: "10,5:" gives x 10 and y 15, and the blank and comment lines use no number. "+100:"
  // gives z 20+100=120, "-3:" gives w 125-3=122, then the next two lines take 127 and 132.
  drive.Write("list.txt",
              "10,5:\n"
              "x.htm\n"
              "y.htm   // second\n"
              "\n"
              "//all fruit\n"
              "+100:z.htm\n"
              "-3:  w.htm\n"
              "C:\\pics\\a.jpg\n"
              "my.pics\\notes\n");
  RunResult r = Run({"list.txt"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(" 10: x.htm\n 15: y.htm\n120: z.htm\n122: w.htm\n127: \\pics\\a.jpg\n132: my.pics\\notes\n",
            r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(Numbered("10"), drive.Read("x.htm"));
  EXPECT_EQ(Numbered("120"), drive.Read("z.htm"));
  std::string numbered = page;
  // Only the number inside the quotes is replaced. The quote style and the rest of the page stay
  // the same.
  numbered.replace(numbered.find("'3'"), 3, "'122'");
  EXPECT_EQ(numbered, drive.Read("w.htm"));
  EXPECT_EQ(Numbered("127"), drive.Read("pics/a.htm"));
  EXPECT_EQ(Numbered("132"), drive.Read("my.pics/notes.htm"));
  // The dot in "my.pics" belongs to the folder, so "notes" gets ".htm" added and no my.htm is
  // made.
  EXPECT_FALSE(drive.Exists("my.htm"));
}

// A number longer than the 9 characters a sort order holds is refused with
// a warning, never stored cut to another number.
TEST_F(RankpageTest, LongNumbersAreRefused) {
  const std::string page = "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n";
  drive.Write("big.htm", page);
  // "1234567890" has ten characters, while "123456789" has nine and fits.
  drive.Write("list.txt", "1234567890:big.htm\n123456789:fits.htm\n");
  drive.Write("fits.htm", page);
  RunResult r = Run({"list.txt"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("123456789: fits.htm\n", r.out);
  EXPECT_EQ("Warning:  The sort order is too long for file \"big.htm\" (at most 9 characters).\n", r.err);
  EXPECT_EQ(page, drive.Read("big.htm"));
  EXPECT_EQ(Numbered("123456789"), drive.Read("fits.htm"));
}

TEST_F(RankpageTest, MissingFilesAreWarnedAboutAndSkipped) {
  drive.Write("a.htm", "<HEAD></HEAD><BODY>");
  drive.Write("list.txt", "nope.jpg\na.htm\n");
  RunOptions options;
  // With WEFTLOG set, warnings also go to the log file on drive C:.
  options.env["WEFTLOG"] = "C:\\weft.log";
  // The program file on a drive of its own gives the log its title.
  options.env["WEFTDRIVES"] = "C=" + drive.Host() + ";D=" + WEFT_BIN_DIR;
  RunResult r = Run({"list.txt"}, options);
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("  1: a.htm\n", r.out);
  EXPECT_EQ("Warning:  File \"nope.jpg\" does not exist.\n", r.err);
  EXPECT_FALSE(drive.Exists("nope.htm"));
  std::string log = drive.Read("weft.log");
  EXPECT_NE(std::string::npos, log.find("\nrankpage\n")) << log;
  // The log must hold the program's title line and the same warning text that was printed on
  // stderr.
  EXPECT_NE(std::string::npos, log.find("1000:  Warning:  File \"nope.jpg\" does not exist.\n"))
      << log;
}

TEST_F(RankpageTest, MissingList) {
  // A list that can't be opened ends the run with exit 2, and no file is created.
  RunResult r = Run({"nolist.txt"});
  EXPECT_EQ(2, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Can't open file \"nolist.txt\".\n", r.err);
  EXPECT_EQ(std::vector<std::string>{}, drive.Files());
}

TEST_F(RankpageTest, PagesThatCannotBeReadOrWritten) {
  drive.Write("d.jpg", "jpeg");
  drive.MakeDir("d.htm");  // exists, cannot be read: not replaced by a skeleton
  drive.Write("r.htm", "<HEAD></HEAD><BODY>");
  // The read-only mode makes the replace of r.htm fail with a warning.
  chmod(drive.Host("r.htm").c_str(), 0444);
  drive.Write("n.htm", "<P>no head\n");
  drive.Write("ok.htm", "<HEAD></HEAD><BODY>");
  drive.Write("list.txt", "d.jpg\nr.htm\nn.htm\nok.htm\n");
  RunResult r = Run({"list.txt"});
  // The error on d.htm raises the exit code to 2, while the warnings alone leave the run going.
  EXPECT_EQ(2, r.exitCode);
  // Each of them uses up its number.
  EXPECT_EQ("  4: ok.htm\n", r.out);
  EXPECT_EQ(
      "Error:  Can't open file \"d.htm\".\n"
      "Warning:  Can't replace file \"r.htm\".\n"
      "        Access is denied.\n"
      "Warning:  Bad header format in file \"n.htm\".\n",
      r.err);
  EXPECT_EQ("<HEAD></HEAD><BODY>", drive.Read("r.htm"));
  EXPECT_EQ("<P>no head\n", drive.Read("n.htm"));
  // When a page has no sort order, the META line is put on a new line right after "<HEAD>". The
  // rest of the page is kept byte for byte.
  EXPECT_EQ("<HEAD>\n<META NAME=\"SORTORDER\" CONTENT=\"4\">\n</HEAD><BODY>", drive.Read("ok.htm"));
  EXPECT_EQ((std::vector<std::string>{"d.jpg", "list.txt", "n.htm", "ok.htm", "r.htm"}),
            drive.Files());
  chmod(drive.Host("r.htm").c_str(), 0644);
}

}  // namespace
