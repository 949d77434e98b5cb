// archvet as a user runs it: trees of a temporary drive with known sizes,
// ages and archive attributes; local time is UTC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/clock.h"
#include "platform/filetime.h"
#include "platform/testing/test_support.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

// The built archvet, run as its own process.
const std::string kProgram = std::string(WEFT_BIN_DIR) + "/archvet";
// 3,600 seconds at 10,000,000 file-time ticks a second.
constexpr FileTime kTicksPerHour = 36000000000ULL;
// 24 hours, or 864,000,000,000 ticks.
constexpr FileTime kTicksPerDay = 24 * kTicksPerHour;

// Expected for /? and for any help request given as the first argument.
const std::string kHelp = UsageText("archvet");

// PrintLines writes each help line with puts, so each "\n" entry there shows here as an empty
// line.
const char kConfigHelp[] =
    "ARCHVET looks for a file called \"ARCHVET.INI\" in the directory of the first\n"
    "path parameter and in all its parent directories.  That file can list\n"
    "important and unimportant filespecs in the following format:\n"
    "\n"
    "  [Important Files]\n"
    "  filespec\n"
    "  filespec\n"
    "  ...\n"
    "\n"
    "  [Unimportant Files]\n"
    "  [path\\]filespec\n"
    "  [path\\]filespec\n"
    "  ...\n"
    "\n"
    "Each filespec has the following form:\n"
    "\n"
    "  [*][text][*][.[*][text][*]]\n"
    "\n"
    "where '*' stands for zero or more characters.  A filespec without an extension\n"
    "has an implicit extension of \".*\".  The path of an unimportant filespec is an\n"
    "\"ends with\" comparison with the directory of each file, so \"TEMP\\*.*\"\n"
    "matches the files of every directory called TEMP.\n";

// Printed alone, with exit 1, when /S is given no path.
const char kHeadings[] =
    " NOT ARCHIVED\n"
    " Last Modified\n"
    "   (Days Ago)                        ---- IMPORTANT ----\n"
    " Imp. All  Wgt.                      NOT ARCHIVED  TOTAL   NOT ARCHIVED   TOTAL\n"
    " Max. Max. Ave.  Directory Name      Files  Bytes  Files   Files  Bytes   Bytes\n"
    " ---- ---- ----  ------------------  -----  -----  -----   -----  -----   -----\n";

// The line each log-form report opens with, before the names of the paths checked.
const char kFrame[] = "================================================================\n";

// The newest file of every tree: written on Sunday, March 4, 2040 at 00:05.
const char kNewestLines[] =
    "\nMost recently modified file:\n"
    "   C:\\photos\\sub\\new.txt\n"
    "   Modified:  Sunday, March 4, 2040  12:05 AM\n";

class ArchvetTest : public ::testing::Test {
 protected:
  // now_ is read once, before any file is made, so every age in one test is measured from the same
  // instant. The four files hold 21,610 bytes (21.1KB), of which 21,500 (21.0KB) are not backed
  // up, aged just over 10 and 30 days. The SystemTime fields run year, month, dayOfWeek, day,
  // hour, minute.
  ArchvetTest() : now_(FileTimeNow()) {
    AddFile("photos/a.doc", 1500, 10, true);
    AddFile("photos/b.jpg", 20000, 30, true);
    AddFile("photos/sub/c.doc", 100, 3, false);
    AddNewest("photos/sub/new.txt", 10, {2040, 3, 0, 4, 0, 5});
  }

  // A file last written `daysAgo` days and one hour ago; backed up (archive
  // attribute cleared) unless `changed`.
  void AddFile(const std::string& relative, size_t size, int daysAgo, bool changed) {
    // The extra hour puts each age just past a whole number of days, so a 10-day file reads as 10
    // whether the report rounds or truncates.
    FileTime write = now_ - daysAgo * kTicksPerDay - kTicksPerHour;
    Stamp(relative, size, write, changed);
  }
  // A backed-up file written later than any file was made.
  void AddNewest(const std::string& relative, size_t size, const SystemTime& time) {
    // Dated in 2040, it stays the most recently modified file of any tree it is in.
    Stamp(relative, size, SystemToFileTime(time), false);
  }
  // Writes the contents first, because writing would change a write time set earlier. Only the
  // write time is set. A file left unstamped counts as not backed up, as other/archvet.ini does
  // below.
  void Stamp(const std::string& relative, size_t size, FileTime write, bool changed) {
    drive_.Write(relative, std::string(size, 'x'));
    std::string path = drive_.Win(relative);
    // A failed ASSERT ends only this helper, not the test that called it.
    ASSERT_TRUE(SetFileTimes(path.c_str(), nullptr, nullptr, &write));
    if (!changed) {
      ASSERT_TRUE(SetAttributes(path.c_str(), 0));
    }
  }

  // TZ=UTC makes local time equal the UTC time stamped, so the Modified lines show the hours set.
  // An empty cwd runs at the drive root.
  RunResult Run(const std::vector<std::string>& args, const std::string& cwd = "") {
    RunOptions options;
    options.cwd = drive_.Host(cwd);
    options.env["TZ"] = "UTC";
    return RunProgram(kProgram, args, options);
  }

  void ExpectRun(const std::vector<std::string>& args, int exitCode, const std::string& out,
                 const std::string& err = "", const std::string& cwd = "") {
    RunResult result = Run(args, cwd);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.exitCode, exitCode);
  }

  TempDrive drive_;
  FileTime now_;
};

TEST_F(ArchvetTest, HelpTextsOnlyAsTheFirstArgument) {
  ExpectRun({"/?"}, 0, kHelp);
  ExpectRun({"/!"}, 0, kConfigHelp);
  ExpectRun({"/?", "photos"}, 0, kHelp);
  // Elsewhere, or spelled otherwise, they are options without effect.
  RunResult result = Run({"-?", "photos", "/?"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out.substr(0, 20), "2 files out of 4 tot");
}

TEST_F(ArchvetTest, CurrentDirectoryWithoutConfiguration) {
  // The configuration file is read only for a directory given by name.
  drive_.Write("archvet.ini", "[Important Files]\n*.DOC\n");
  // Run in photos with no path: the ini at the root is not read, so no *.DOC line appears. The
  // ages 10 and 30 give 20 average and 30 max.
  ExpectRun({}, 1,
            "2 files out of 4 total are not backed up (21.0KB).\n"
            "\n"
            "Age of files that are not backed up:\n"
            "   20 days ave, 30 days max\n"
            "\n"
            "21.1KB total in all files (backed up and not backed up).\n" +
                std::string(kNewestLines),
            "", "photos");
}

TEST_F(ArchvetTest, ImportantCategoriesAndClusters) {
  // -c4096 and /I*.TXT work without a colon, /X is ignored, and *.PNG, which matches no file, gets
  // no line. Rounding each file up to 4,096-byte clusters gives 4,096 + 20,480 + 4,096 + 4,096 =
  // 32,768 bytes. That makes (32,768 − 21,610) / 32,768 ≈ 34.05% slack, shown as 34.1%.
  ExpectRun({"/I:*.DOC", "-c4096", "/I*.TXT", "/I:*.PNG", "/X", "photos"}, 1,
            "2 files out of 4 total are not backed up (21.0KB).\n"
            "\n"
            "*.DOC:  1 file out of 2 total is not backed up (1.46KB).\n"
            "*.TXT:  All files are backed up.\n"
            "\n"
            "Age of important files that are not backed up:\n"
            "   10 days ave, 10 days max\n"
            "\n"
            "21.1KB total.  32.0KB used with 4096 byte clusters (34.1% slack).\n" +
                std::string(kNewestLines));
}

TEST_F(ArchvetTest, ConfigurationOfAParentAndOptionsBeforeIt) {
  drive_.Write("archvet.ini",
               "[Important Files]\n*.JPG\n*.DOC\n[Unimportant Files]\nSUB\\*.*\n");
  // *.TXT comes from the command line before the configuration file is read;
  // /M acts on the whole walk. The second directory reads no further file:
  // its *.INI would count that 93-byte file itself.
  drive_.Write("other/archvet.ini",
               "[Important Files]\n*.INI\n[Notes]\n" + std::string(60, 'x') + "\n");
  // At 5 bytes it is under the 50-byte minimum, so it counts among all files but not as important.
  AddFile("other/x.doc", 5, 40, true);
  // Not backed up: a.doc, b.jpg, other/x.doc and other/archvet.ini, 1,500 + 20,000 + 5 + 93 =
  // 21,598 bytes (21.1KB). Adding c.doc and new.txt gives 21,708 (21.2KB). *.DOC finds only a.doc,
  // since SUB\*.* makes c.doc unimportant and x.doc is too small.
  ExpectRun({"*.TXT", "/M:50", "photos", "other"}, 1,
            "4 files out of 6 total are not backed up (21.1KB).\n"
            "\n"
            "*.JPG:  1 file out of 1 total is not backed up (19.5KB).\n"
            "*.DOC:  1 file out of 1 total is not backed up (1.46KB).\n"
            "\n"
            "Age of important files that are not backed up:\n"
            "   20 days ave, 30 days max\n"
            "\n"
            "21.2KB total in all files (backed up and not backed up).\n" +
                std::string(kNewestLines));
}

TEST_F(ArchvetTest, AllBackedUp) {
  // Clearing the archive attribute of the two changed files leaves nothing to back up.
  for (const char* name : {"photos/a.doc", "photos/b.jpg"}) {
    ASSERT_TRUE(SetAttributes(drive_.Win(name).c_str(), 0));
  }
  std::string report =
      "All files are backed up.\n"
      "\n"
      "21.1KB total in all files (backed up and not backed up).\n" +
      std::string(kNewestLines);
  // Important categories are listed only when a backup is needed.
  ExpectRun({"/I:*.DOC", "photos"}, 0, report);
  // /L and /S print nothing and exit 0 when no backup is needed.
  ExpectRun({"/L", "photos"}, 0, "");
  ExpectRun({"/S", "photos"}, 0, "");
}

TEST_F(ArchvetTest, LogFormWithOneFileToBackUp) {
  // y.txt, backed up and dated 12:30 UTC, is the newest. The log form frames the report with
  // kFrame and the folder name and ends it with one more blank line.
  AddFile("one/x.doc", 10, 5, true);
  Stamp("one/y.txt", 10, SystemToFileTime({2040, 3, 0, 4, 12, 30}), false);
  ExpectRun({"/L", "one"}, 1,
            std::string(kFrame) +
                "one\n"
                "\n"
                "1 file out of 2 total is not backed up (10 bytes).\n"
                "\n"
                "Age of files that are not backed up:\n"
                "   5 days ave, 5 days max\n"
                "\n"
                "20 bytes total in all files (backed up and not backed up).\n"
                "\n"
                "Most recently modified file:\n"
                "   C:\\one\\y.txt\n"
                "   Modified:  Sunday, March 4, 2040  12:30 PM\n"
                "\n");
}

TEST_F(ArchvetTest, SingleLineForm) {
  ExpectRun({"/S"}, 1, kHeadings);
  // This row exits 0 although a backup is needed. Weighted age: (10 + 0.01 × 30) / (1 + 0.01 × 1)
  // ≈ 10.2, shown as 10; the 1,500 bytes of a.doc show as 1.46KB.
  ExpectRun({"/S", "/I:*.DOC", "photos"}, 0,
            "   10   30   10  photos                  1 1.46KB      2       2 21.0KB  21.1KB\n");
  // Without important files every age column but the second is empty.
  ExpectRun({"/S", "photos"}, 0,
            "    -   30   20  photos                  0      0      0       2 21.0KB  21.1KB\n");
}

// A report that never reached its log file must not pass for one that did.
TEST_F(ArchvetTest, FullDiskIsAnError) {
  // Every form fails with exit 2, /S alone included, whose success would be 1; the last argument
  // labels the failing case.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/I:*.DOC", "photos"}, {"/L", "photos"}, {"/S", "photos"}, {"/S"}}) {
    RunOptions options;
    options.cwd = drive_.Host();
    options.env["TZ"] = "UTC";
    RunResult result = RunProgramToFullDisk(kProgram, args, options);
    EXPECT_EQ(result.err, "Error:  Can't write to output file.\n") << args.back();
    EXPECT_EQ(result.exitCode, 2) << args.back();
  }
}

TEST_F(ArchvetTest, NoFilesFound) {
  drive_.MakeDir("empty");
  ExpectRun({"empty"}, 0, "", "No files were found.\n");
  // A folder that does not exist reads as one with no files.
  ExpectRun({"missing"}, 0, "", "No files were found.\n");
  ExpectRun({"/L", "empty"}, 0, "");
  // A path on no drive is not the current directory; the message names the
  // drives there are.
  drive_.Write("photos/a.jpg", "x");
  // photos holds files, so a fallback to the current directory would find them and print no
  // message.
  RunResult result = Run({"Q:\\photos"}, "photos");
  EXPECT_EQ(result.err, "No files were found.\n"
                        "        Drive Q: is not mapped: WEFTDRIVES maps C: to \"" + drive_.Host() + "\".\n"
                        "        Map the drive to its host folder first, for example:\n"
                        "            export WEFTDRIVES=\"C=" + drive_.Host() + ";Q=/path/to/folder\"\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exitCode, 0);
}

TEST_F(ArchvetTest, EmptyFilesWithClustersHaveNoSlack) {
  // Empty files occupy no cluster, so 0 bytes are used and the slack shows as 0.0%.
  AddFile("zero/a.doc", 0, 2, true);
  Stamp("zero/b.doc", 0, SystemToFileTime({2040, 1, 0, 1, 0, 0}), false);
  ExpectRun({"/C:512", "zero"}, 1,
            "1 file out of 2 total is not backed up (0 bytes).\n"
            "\n"
            "Age of files that are not backed up:\n"
            "   2 days ave, 2 days max\n"
            "\n"
            "0 bytes total.  0 bytes used with 512 byte clusters (0.0% slack).\n"
            "\n"
            "Most recently modified file:\n"
            "   C:\\zero\\b.doc\n"
            "   Modified:  Sunday, January 1, 2040  12:00 AM\n");
}

TEST_F(ArchvetTest, NamesTextKeepsWhatFitsAndAllAreChecked) {
  std::vector<std::string> args = {"/L"};
  for (char letter : {'a', 'b', 'c'}) {
    std::string name(100, letter);
    AddFile(name + "/x.doc", 1, 1, true);
    args.push_back(name);
  }
  Stamp(std::string(100, 'c') + "/new.doc", 1, SystemToFileTime({2040, 1, 0, 1, 9, 41}),
        false);
  // The names line keeps the a and b names joined by ", " (202 characters) and leaves the c name
  // out whole rather than cut. All three trees are still counted: three one-byte files not backed
  // up, plus new.doc, the newest.
  ExpectRun(args, 1,
            std::string(kFrame) + std::string(100, 'a') + ", " + std::string(100, 'b') +
                "\n"
                "\n"
                "3 files out of 4 total are not backed up (3 bytes).\n"
                "\n"
                "Age of files that are not backed up:\n"
                "   1 days ave, 1 days max\n"
                "\n"
                "4 bytes total in all files (backed up and not backed up).\n"
                "\n"
                "Most recently modified file:\n"
                "   C:\\" + std::string(100, 'c') + "\\new.doc\n"
                "   Modified:  Sunday, January 1, 2040  9:41 AM\n"
                "\n");
}

}  // namespace

namespace {

// Two links in a loop and two out of the tree to one folder: the walk ends,
// and every file is counted once.
TEST_F(ArchvetTest, LinkedDirectoriesAreCountedOnce) {
  // sub/loop and sub/again lead to ancestors of where they stand, out and zout reach outside only
  // once between them, and outside/back returns into the tree. Only o.txt is added: a.doc, b.jpg
  // and o.txt are unarchived, 21,600 bytes (21.1KB), out of 5 files.
  AddFile("outside/o.txt", 100, 5, true);
  drive_.Link("photos/sub/loop", "..");
  drive_.Link("photos/sub/again", "../..");
  drive_.Link("photos/out", "../outside");
  drive_.Link("photos/zout", "../outside");
  drive_.Link("outside/back", "../photos");
  RunResult result = Run({"photos"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
            "3 files out of 5 total are not backed up (21.1KB).");
}

}  // namespace
