// manivet: the lines of "FILELIST.TXT", and the program as a user runs it
// on a directory of a temporary drive.
#include "programs/manivet/manivet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/files.h"
#include "platform/testing/test_support.h"
#include "programs/manivet/testing/bom_list.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

const std::string kProgram = std::string(WEFT_BIN_DIR) + "/manivet";

const std::string kHelp = UsageText("manivet");

const char kMatches[] = "The directory matches the Bill Of Materials.\n";

// Each line is cut at its first '/', '\' or ':', and its first two blanks become a tab. The size
// is -1 unless the field after that tab starts with a digit. So "PHOTO.JPG 1234", with one blank,
// is a name alone, and "C:\dir\x.txt  5" is cut to "C". 3000000000 keeps its low 32 bits:
// 3000000000 - 4294967296 = -1294967296.
TEST(BillOfMaterialsLineTest, NamesAndSizes) {
  struct Case {
    const char* line;
    bool names;
    const char* name;
    int32_t size;
  } cases[] = {
      {"PHOTO.JPG  1234\n", true, "PHOTO.JPG", 1234},
      {"PHOTO.JPG 1234\n", true, "PHOTO.JPG 1234", -1},
      {"PHOTO.JPG\t1234\n", true, "PHOTO.JPG", 1234},
      {"PHOTO.JPG\t   77  \n", true, "PHOTO.JPG", 77},
      {"PHOTO.JPG     88 // size\n", true, "PHOTO.JPG", 88},
      {"PHOTO.JPG  // no size\n", true, "PHOTO.JPG", -1},
      {"PHOTO.JPG\tabc\n", true, "PHOTO.JPG", -1},
      {"PHOTO.JPG\n", true, "PHOTO.JPG", -1},
      {"My File.txt  12", true, "My File.txt", 12},
      {" Trailing.txt \t 9x\n", true, "Trailing.txt", 9},
      {"BIG.ISO  3000000000\n", true, "BIG.ISO", -1294967296},
      {"C:\\dir\\x.txt  5\n", true, "C", -1},
      {"a\\b  5\n", true, "a", -1},
      // Two leading blanks indent the line as the help text shows it.
      {"  PHOTO.JPG  1234\n", true, "PHOTO.JPG", 1234},
      {"// comment\n", false, "", 0},
      {"\n", false, "", 0},
      {"", false, "", 0},
      {"\t\n", false, "", 0},
      // Blanks alone, before a comment or not, name no file.
      {"   \n", false, "", 0},
      {"  // indented comment\n", false, "", 0},
      {" \t // comment\n", false, "", 0},
  };
  for (const Case& c : cases) {
    // The parser writes into the line (the cut and the tab), so each case gets its own buffer.
    char line[260];
    strcpy(line, c.line);
    const char* name = nullptr;
    int32_t size = 0;
    ASSERT_EQ(ParseBillOfMaterialsLine(line, &name, &size), c.names) << c.line;
    if (!c.names) continue;
    EXPECT_STREQ(name, c.name) << c.line;
    EXPECT_EQ(size, c.size) << c.line;
  }
}

TEST(BillOfMaterialsLineTest, RecordsKeepFileOrder) {
  new BOMFile("first", 1);
  new BOMFile("second", -1);
  BOMFile* first = FirstBOMFile();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name, "first");
  ASSERT_NE(first->next, nullptr);
  EXPECT_STREQ(first->next->name, "second");
  EXPECT_EQ(first->next->size, -1);
  EXPECT_EQ(first->next->next, nullptr);
}

// Of these entries only PHOTO.JPG (1234 bytes) and readme.txt (5 bytes) are listed kinds. The
// print test shows that .hidden, marked.dat with its hidden attribute, and the docs directory are
// all left out.
class ManivetTest : public ::testing::Test {
 protected:
  ManivetTest() {
    drive_.Write("kit/PHOTO.JPG", std::string(1234, 'x'));
    drive_.Write("kit/readme.txt", "hello");
    drive_.Write("kit/.hidden", "h");
    drive_.Write("kit/marked.dat", "m");
    EXPECT_TRUE(SetAttributes(drive_.Win("kit/marked.dat").c_str(), kAttrHidden));
    drive_.MakeDir("kit/docs");
  }

  RunResult Run(const std::vector<std::string>& args, const std::string& cwd = "kit") {
    RunOptions options;
    options.cwd = drive_.Host(cwd);
    return RunProgram(kProgram, args, options);
  }

  void ExpectRun(const std::vector<std::string>& args, int exitCode, const std::string& out,
                 const std::string& err = "", const std::string& cwd = "kit") {
    RunResult result = Run(args, cwd);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.exitCode, exitCode);
  }

  TempDrive drive_;
};

// An unknown letter, or a '/' with no letter, makes TakeArguments fail. Help is then printed with
// exit 0 before any directory is entered, so "missing" raises no error.
TEST_F(ManivetTest, HelpOnAnOtherOptionLetter) {
  ExpectRun({"/X"}, 0, kHelp);
  ExpectRun({"/P", "-?", "missing"}, 0, kHelp);
  ExpectRun({"/"}, 0, kHelp);
}

TEST_F(ManivetTest, PrintListsVisibleFilesButNotTheList) {
  // The list is left out of the listing whatever the case of its name.
  drive_.Write("kit/filelist.txt", "anything\n");
  ExpectRun({"/P"}, 0, "PHOTO.JPG\t1234\nreadme.txt\t5\n");
  // This run starts at the drive's root. Lowercase -p works as /P, and the directory is given as a
  // full path.
  ExpectRun({"-p", "C:\\kit"}, 0, "PHOTO.JPG\t1234\nreadme.txt\t5\n", "", "");
}

TEST_F(ManivetTest, MatchingList) {
  drive_.Write("kit/FILELIST.TXT",
               "// the kit\n"
               "\n"
               "photo.jpg  1234\n"
               "README.TXT\t5  // greeting\n"
               "  docs  // a listed directory is present\n"
               "marked.dat  99\n"
               ".hidden\n");
  // Names match without regard to case. "docs" exists, so it is not missing, and as a directory it
  // is never looked for in the list. marked.dat's wrong size goes unchecked because hidden files
  // are skipped. The comment line and the empty line name no file.
  ExpectRun({}, 0, kMatches);
  ExpectRun({"kit"}, 0, kMatches, "", "");
}

TEST_F(ManivetTest, EmptyDirectoryAndEmptyList) {
  drive_.Write("bare/FILELIST.TXT", "");
  // The list itself is not a listed kind, so an empty list matches a directory that holds only the
  // list.
  ExpectRun({"C:\\bare"}, 0, kMatches);
}

TEST_F(ManivetTest, AllThreeDifferences) {
  drive_.Write("kit/extra.bin", "12");
  drive_.Write("kit/FILELIST.TXT",
               "PHOTO.JPG  1000\n"
               "gone.txt  3\n"
               "readme.txt  6\n"
               "lost.doc\n"
               "readme.txt  5\n");
  // Five differences give exit 1. gone.txt and lost.doc are missing, in list order, and extra.bin
  // is unlisted. PHOTO.JPG has 1234 bytes against 1000, and readme.txt has 5 against its first
  // record's 6.
  std::string differences =
      "The following files are missing from the directory:\n"
      "  gone.txt\n"
      "  lost.doc\n"
      "\n"
      "The following files are not in the Bill Of Materials:\n"
      "  extra.bin\n";
  // The first record of a name decides its size.
  ExpectRun({}, 1,
            differences +
                "\n"
                "The following files have the wrong size:\n"
                "  PHOTO.JPG\n"
                "  readme.txt\n");
  // /S drops the size paragraph, but the three other differences still give exit 1.
  ExpectRun({"/S"}, 1, differences);
}

TEST_F(ManivetTest, VerboseHeadingThenAnEmptyLine) {
  drive_.Write("kit/FILELIST.TXT", "PHOTO.JPG  1234\nreadme.txt  5\n");
  drive_.Write("kit/new.txt", "");
  // The verbose heading counts as output, so an empty line comes before the first paragraph. Once
  // new.txt is gone, an empty line also comes before the match line.
  ExpectRun({"/v"}, 1,
            "Checking Bill Of Materials for directory\n"
            "  C:\\kit\n"
            "\n"
            "The following files are not in the Bill Of Materials:\n"
            "  new.txt\n");
  ASSERT_TRUE(DeleteFile(drive_.Win("kit/new.txt").c_str()));
  ExpectRun({"/V"}, 0,
            "Checking Bill Of Materials for directory\n"
            "  C:\\kit\n"
            "\n" +
                std::string(kMatches));
}

TEST_F(ManivetTest, LongCommentIsNoFileName) {
  drive_.Write("kit/FILELIST.TXT",
               "PHOTO.JPG  1234  // " + std::string(400, 'c') + "\nreadme.txt  5\n");
  ExpectRun({}, 0, kMatches);
}

TEST_F(ManivetTest, LaterDirectoryReplacesAnEarlierOne) {
  drive_.Write("bare/FILELIST.TXT", "");
  // Only the last directory given is entered; "missing" is never tried.
  ExpectRun({"missing", "C:\\bare"}, 0, kMatches);
}

TEST_F(ManivetTest, Errors) {
  ExpectRun({"missing"}, 1, "", "Error:  Can't open directory \"missing\".\n");
  ExpectRun({"/P", "C:\\kit\\readme.txt"}, 1, "",
            "Error:  Can't open directory \"C:\\kit\\readme.txt\".\n");
  ExpectRun({}, 1, "", "Error:  Can't open \"FILELIST.TXT\".\n");
}

// A list that never reached the disk must not pass for one that did.
TEST_F(ManivetTest, FullDiskIsAnError) {
  drive_.Write("kit/FILELIST.TXT", "PHOTO.JPG  1234\nreadme.txt  5\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/P"}, {}, {"/V"}}) {
    RunOptions options;
    options.cwd = drive_.Host("kit");
    // In every mode, a stdout that cannot be written makes the run exit 1 with only the write
    // error on stderr.
    RunResult result = RunProgramToFullDisk(kProgram, args, options);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Error:  Can't write to output file.\n");
    EXPECT_EQ(result.exitCode, 1);
  }
}

}  // namespace
