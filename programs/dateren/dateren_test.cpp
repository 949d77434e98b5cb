// dateren as a user runs it: images with known dates in a folder mapped as
// drive C:, the time zone fixed at UTC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/filetime.h"
#include "platform/testing/test_support.h"
#include "programs/dateren/testing/noon_of.h"
#include "shared/testing/usage_text.h"

namespace {

using Files = std::vector<std::string>;

// Expected help text, compared with standard output byte for byte.
const std::string kHelp = UsageText("dateren");

class DaterenTest : public ::testing::Test {
 protected:
  // TZ is fixed at UTC so the local date the program reads from a file time matches the day
  // WriteDated set.
  RunResult Run(const std::vector<std::string>& args) {
    RunOptions options;
    options.env["TZ"] = "UTC";
    return RunProgram(std::string(WEFT_BIN_DIR) + "/dateren", args, options);
  }
  // Writes a file (its name as its content) last written at noon of the day.
  void WriteDated(const std::string& relative, int year, int month, int day) {
    // The content is the file's own name, so a later Read shows which original now sits under a
    // dated name.
    drive.Write(relative, relative);
    FileTime written = NoonOf(year, month, day);
    ASSERT_TRUE(SetFileTimes(drive.Win(relative).c_str(), nullptr, nullptr, &written));
  }
  TempDrive drive;
};

// No arguments, or a first argument starting with '-' or '/', prints help and exits 0; even "-h
// a.jpg" renames nothing.
TEST_F(DaterenTest, HelpWithoutFilesOrWithAnOptionFirst) {
  WriteDated("a.jpg", 1999, 7, 4);
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"/?"}, {"-h", "a.jpg"}}) {
    RunResult r = Run(args);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(kHelp, r.out);
    EXPECT_EQ("", r.err);
  }
  EXPECT_EQ(Files{"a.jpg"}, drive.Files());
}

// "pic-2" loses its "-2", so the image becomes "pic(...)". Its ".htm" and ".txt" follow because
// they share the old base "pic-2"; "pic.htm" does not. For 2003 the year digits are
// (2003-1980+80)%100 = 3, so the name gets "03".
TEST_F(DaterenTest, ImageAndCompanionsTakeTheDate) {
  WriteDated("pic-2.jpg", 1999, 7, 4);
  drive.Write("pic-2.htm", "slide");
  drive.Write("pic-2.txt", "text");
  drive.Write("pic.htm", "another slide");
  WriteDated("B.PNG", 2003, 1, 2);
  RunResult r = Run({"pic-2.jpg", "B.PNG"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(
      "pic-2.jpg --> pic(990704).jpg\npic-2.htm --> pic(990704).htm\n"
      "pic-2.txt --> pic(990704).txt\nB.PNG --> B(030102).PNG\n",
      r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ((Files{"B(030102).PNG", "pic(990704).htm", "pic(990704).jpg", "pic(990704).txt",
                   "pic.htm"}),
            drive.Files());
  EXPECT_EQ("pic-2.jpg", drive.Read("pic(990704).jpg"));
  EXPECT_EQ("slide", drive.Read("pic(990704).htm"));
  EXPECT_EQ("another slide", drive.Read("pic.htm"));
}

// "pic(990704).jpg" exists, so pic-2 steps back to the 3rd, and its ".htm" takes that same day.
// pic-3 then finds the 4th and 3rd taken and gets the 2nd. The file already holding the name is
// untouched.
TEST_F(DaterenTest, ATakenNameMovesTheDayBack) {
  WriteDated("pic(990704).jpg", 1999, 7, 4);
  WriteDated("pic-2.jpg", 1999, 7, 4);
  drive.Write("pic-2.htm", "slide");
  WriteDated("pic-3.jpg", 1999, 7, 4);
  RunResult r = Run({"pic-2.jpg", "pic-3.jpg"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(
      "pic-2.jpg --> pic(990703).jpg\npic-2.htm --> pic(990703).htm\n"
      "pic-3.jpg --> pic(990702).jpg\n",
      r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ("pic(990704).jpg", drive.Read("pic(990704).jpg"));
}

// a.jpg is dated the 2nd, and both the 2nd and the 1st are taken. The search stops at the 1st,
// reports that name and renames nothing. The exit code is still 0.
TEST_F(DaterenTest, TheDayNeverGoesBelowTheFirst) {
  WriteDated("a(990702).jpg", 1999, 7, 2);
  WriteDated("a(990701).jpg", 1999, 7, 1);
  WriteDated("a.jpg", 1999, 7, 2);
  RunResult r = Run({"a.jpg"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Can't rename file \"a.jpg\" to \"a(990701).jpg\".\n", r.err);
  EXPECT_EQ((Files{"a(990701).jpg", "a(990702).jpg", "a.jpg"}), drive.Files());
  EXPECT_EQ("a(990701).jpg", drive.Read("a(990701).jpg"));
}

// Any '(' in the path skips it, even one in a folder name such as "dir(1)". Files the program does
// not treat as images are also skipped, with no message.
TEST_F(DaterenTest, OtherNamesAreLeftAloneSilently) {
  WriteDated("pic(990704).jpg", 1999, 7, 4);
  WriteDated("dir(1)/a.jpg", 1999, 7, 4);
  drive.Write("notes.txt", "");
  drive.Write("movie.mpg", "");
  drive.Write("noext", "");
  RunResult r = Run({"pic(990704).jpg", "dir(1)\\a.jpg", "notes.txt", "movie.mpg", "noext"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ((Files{"dir(1)/a.jpg", "movie.mpg", "noext", "notes.txt", "pic(990704).jpg"}),
            drive.Files());
}

// "*.jpg" matches x.JPG but not y.gif. "sub\\*" also matches z.htm, which is moved only as
// z.jpeg's companion. "*.png" matches nothing and reaches the program unexpanded, so opening it
// fails.
TEST_F(DaterenTest, WildcardsAndFolders) {
  WriteDated("x.JPG", 2001, 2, 3);
  WriteDated("y.gif", 2001, 2, 4);
  WriteDated("sub/z.jpeg", 2001, 2, 5);
  drive.Write("sub/z.htm", "");
  RunResult r = Run({"*.jpg", "sub\\*", "*.png"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(
      "x.JPG --> x(010203).JPG\nsub\\z.jpeg --> sub\\z(010205).jpeg\n"
      "sub\\z.htm --> sub\\z(010205).htm\n",
      r.out);
  EXPECT_EQ("Can't open file \"*.png\".\n", r.err);
  EXPECT_EQ((Files{"sub/z(010205).htm", "sub/z(010205).jpeg", "x(010203).JPG", "y.gif"}),
            drive.Files());
}

// 1979 is below the 1980 limit, so no date can be read. A folder cannot be opened as a file.
// 1980-01-01 is the earliest date accepted, with year digits (0+80)%100 = 80.
TEST_F(DaterenTest, FilesWithoutAUsableDate) {
  WriteDated("old.jpg", 1979, 12, 31);
  drive.MakeDir("folder.jpg");
  WriteDated("ok.jpg", 1980, 1, 1);
  RunResult r = Run({"gone.jpg", "old.jpg", "folder.jpg", "ok.jpg"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("ok.jpg --> ok(800101).jpg\n", r.out);
  EXPECT_EQ(
      "Can't open file \"gone.jpg\".\nCan't get file time \"old.jpg\".\n"
      "Can't open file \"folder.jpg\".\n",
      r.err);
  EXPECT_TRUE(drive.Exists("old.jpg"));
}

// An image never leaves its slide page or text file behind: a companion that
// cannot take the dated name keeps the image (and the companions moved
// before it) where they are, and so does an image that cannot be renamed.
TEST_F(DaterenTest, AnImageAndItsCompanionsMoveTogetherOrNotAtAll) {
  // "pic.htm" moves first. "pic(990704).txt" is taken, so the txt cannot follow, "pic.htm" is
  // moved back, and the image stays.
  WriteDated("pic.jpg", 1999, 7, 4);
  drive.Write("pic.htm", "its slide");
  drive.Write("pic.txt", "its text");
  drive.Write("pic(990704).txt", "the text of an image gone");
  RunResult r = Run({"pic.jpg"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Can't rename file \"pic.txt\" to \"pic(990704).txt\".\n", r.err);
  EXPECT_EQ((Files{"pic(990704).txt", "pic.htm", "pic.jpg", "pic.txt"}), drive.Files());
  EXPECT_EQ("its slide", drive.Read("pic.htm"));
  EXPECT_EQ("the text of an image gone", drive.Read("pic(990704).txt"));

  // The dated name is taken by a link to nothing, which no date test sees.
  WriteDated("dock.jpg", 1999, 7, 4);
  drive.Write("dock.htm", "its slide");
  // The free-name search overlooks the dangling link, so the 4th is chosen and dock.htm moves. The
  // image's own rename then fails, and dock.htm returns.
  drive.Link("dock(990704).jpg", "nowhere");
  r = Run({"dock.jpg"});
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Can't rename file \"dock.jpg\" to \"dock(990704).jpg\".\n", r.err);
  EXPECT_EQ("its slide", drive.Read("dock.htm"));
  EXPECT_TRUE(drive.Exists("dock.jpg"));
  EXPECT_FALSE(drive.Exists("dock(990704).htm"));
}

// A run stopped after the companions had their dated names: the next run
// gives the image the same name, and they are together again.
TEST_F(DaterenTest, TheNextRunCompletesAnImageWhoseCompanionsWentAhead) {
  // pic-2 has no companions under its old base, so the image alone is renamed; the dated pages
  // already waiting are not reported. For sea, only the txt still has to follow.
  WriteDated("pic-2.jpg", 1999, 7, 4);
  drive.Write("pic(990704).htm", "its slide");
  drive.Write("pic(990704).txt", "its text");
  WriteDated("sea.jpg", 2001, 2, 3);
  drive.Write("sea(010203).htm", "its slide");
  drive.Write("sea.txt", "its text");
  RunResult r = Run({"pic-2.jpg", "sea.jpg"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("pic-2.jpg --> pic(990704).jpg\nsea.jpg --> sea(010203).jpg\n"
            "sea.txt --> sea(010203).txt\n",
            r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ((Files{"pic(990704).htm", "pic(990704).jpg", "pic(990704).txt", "sea(010203).htm",
                   "sea(010203).jpg", "sea(010203).txt"}),
            drive.Files());
}

// The path is 255 characters; adding "(990704)" makes 263, which is not below the 260-byte name
// limit, so the file stays and is reported.
TEST_F(DaterenTest, ANameTooLongForADateStays) {
  std::string dir(100, 'd');
  std::string name = std::string(150, 'n') + ".jpg";  // 255 characters with the folder
  WriteDated(dir + "/" + name, 1999, 7, 4);
  std::string path = dir + "\\" + name;
  RunResult r = Run({path});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Can't rename file \"" + path + "\" to \"" + dir + "\\" + std::string(150, 'n') +
                "(990704).jpg\".\n",
            r.err);
  EXPECT_EQ(Files{dir + "/" + name}, drive.Files());
}

}  // namespace
