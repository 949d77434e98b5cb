// foldmap on several processors: a tree of nested folders whose rebuild
// batch files print on both outputs, log through a program of the suite,
// sign their folders with foldsig, and each check, when it starts, that
// every folder below it has ended its rebuild (a "done.txt" that the batch
// file writes last before signing). One failing batch file makes the run's
// exit code 2. The run must print, write, sign and log what a run of one
// batch file after another does, and a run killed at any moment must leave
// what the next run completes to that result.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/testing/kill_points.h"
#include "platform/testing/test_support.h"

namespace {

struct Folder {
  std::string path;                // below the drive root, '/' separated; "" for the top
  std::vector<std::string> below;  // the folders below it that have batch files
  bool logs = false;               // runs a program that logs an error
  bool fails = false;              // ends with error level 3, done but unsigned
};

// The folders with batch files, in the order of one run after another: each
// after the folders below it. "b" has no batch file of its own.
const std::vector<Folder> kFolders = {
    {"a/a1", {}},
    {"a/a2/deep", {}},
    {"a/a2", {"a/a2/deep"}, true},
    {"a", {"a/a1", "a/a2", "a/a2/deep"}},
    {"b/b1", {}, true},
    {"b/b2", {}},
    {"c", {}, false, true},
    {"", {"a", "a/a1", "a/a2", "a/a2/deep", "b/b1", "b/b2", "c"}},
};

std::string Win(const std::string& path) {
  std::string win = path;
  for (char& c : win) {
    if (c == '/') c = '\\';
  }
  return win;
}

std::string Name(const Folder& folder) { return folder.path.empty() ? "top" : folder.path; }

std::string BatchText(const Folder& folder) {
  std::string name = Name(folder);
  std::string text = "@echo built " + name + "\n@echo " + name + " on the error output 1>&2\n";
  std::string prefix = folder.path.empty() ? "" : folder.path + "/";
  for (const std::string& below : folder.below) {
    std::string relative = Win(below.substr(prefix.size()));
    text += "@if not exist " + relative + "\\done.txt echo " + name + " began before " + below +
            " ended>>C:\\early.txt\n";
  }
  if (folder.logs) text += "@pagebase one two\n";
  text += "@echo done>done.txt\n";
  return text + (folder.fails ? "@exit /b 3\n" : "@foldsig\n");
}

void MakeTree(const TempDrive& drive) {
  drive.MakeDir("icons");
  drive.MakeDir("b/b1");
  for (const Folder& folder : kFolders) {
    std::string prefix = folder.path.empty() ? "" : folder.path + "/";
    drive.Write(prefix + "refolio.bat", BatchText(folder));
    drive.Write(prefix + "photo.jpg", "a photo of " + Name(folder));
  }
}

// What one run after another prints: each folder's lines together.
RunResult SerialResult() {
  RunResult result;
  for (const Folder& folder : kFolders) {
    std::string dir = "C:\\" + Win(folder.path) + (folder.path.empty() ? "" : "\\");
    result.out += "FOLDMAP:  Updating \"" + dir + "\".\nbuilt " + Name(folder) + "\n";
    // The blank before "1>&2" is echoed, as the Windows interpreter echoes it.
    result.err += Name(folder) + " on the error output \n";
    if (folder.logs) result.err += "Error:  Starting directory was specified twice on command line.\n";
    if (folder.fails) result.err += "FOLDMAP Error:  \"" + dir + "refolio.bat\" failed with exit code 3.\n";
  }
  result.exitCode = 2;
  return result;
}

// The log's date lines differ from run to run.
std::string WithoutDates(const std::string& log) {
  static const std::regex date("(^|\n)[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}\n");
  return std::regex_replace(log, date, "$1(date)\n");
}

RunOptions Options(const TempDrive& drive, const char* processors) {
  RunOptions options;
  options.cwd = drive.Host();
  options.env["NUMBER_OF_PROCESSORS"] = processors;
  options.env["WEFTLOG"] = "C:\\site.log";
  options.unset = {"COMSPEC", "_MOD"};
  return options;
}

TEST(FoldmapSideBySide, SameRunOnOneTwoAndEightProcessors) {
  RunResult serial = SerialResult();
  FileStates serialFiles;
  for (const char* processors : {"1", "2", "8"}) {
    TempDrive drive;
    MakeTree(drive);
    RunResult result = RunProgram("foldmap", {}, Options(drive, processors));
    EXPECT_EQ(result.out, serial.out) << processors;
    EXPECT_EQ(result.err, serial.err) << processors;
    EXPECT_EQ(result.exitCode, serial.exitCode) << processors;
    EXPECT_FALSE(drive.Exists("early.txt")) << processors << ": " << drive.Read("early.txt");
    FileStates files = ReadFiles(drive, "");
    files["site.log"] = WithoutDates(files["site.log"]);
    if (serialFiles.empty()) {
      serialFiles = files;
      continue;
    }
    EXPECT_EQ(files, serialFiles) << processors;
  }
  // Every folder but the failing one is signed; the log holds the two
  // programs' entries in the order of their folders.
  EXPECT_EQ(serialFiles.count("a/a2/done.txt"), 1u);
  int signatures = 0;
  for (const auto& [name, content] : serialFiles) {
    if (name.size() > 4 && name.compare(name.size() - 4, 3, "._M") == 0) ++signatures;
  }
  EXPECT_EQ(signatures, 7);
  std::string dashes(40, '-');
  EXPECT_EQ(serialFiles["site.log"],
            dashes + "\npagebase\n(date)\nC:\\a\\a2\n\n"
                     "3000:  Error:  Starting directory was specified twice on command line.\n" +
                dashes + "\npagebase\n(date)\nC:\\b\\b1\n\n"
                         "3000:  Error:  Starting directory was specified twice on command line.\n");
}

// A folder's rebuild begins only once every rebuild below it has ended,
// however the processors take the folders; several runs over fresh trees.
TEST(FoldmapSideBySide, NoFolderBeginsBeforeTheFoldersBelowIt) {
  for (int round = 0; round < 5; ++round) {
    TempDrive drive;
    MakeTree(drive);
    RunResult result = RunProgram("foldmap", {}, Options(drive, "8"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(drive.Read("early.txt"), "") << round;
    EXPECT_TRUE(drive.Exists("done.txt")) << round;
  }
}

// Killed at each moment where it changes a file, with the batch files it
// started left to end as a killed run leaves them: the next run completes
// the tree to what one run after another leaves, and no folder ever began
// before the folders below it ended.
TEST(FoldmapSideBySide, AKilledRunIsCompletedByTheNextOne) {
  AdoptLeftPrograms();
  FileStates serialFiles;
  {
    TempDrive drive;
    MakeTree(drive);
    RunOptions options = Options(drive, "1");
    options.env.erase("WEFTLOG");
    RunProgram("foldmap", {}, options);
    serialFiles = ReadFiles(drive, "");
  }
  int points = 0;
  for (int killAt = 0; killAt < 200; ++killAt) {
    TempDrive drive;
    MakeTree(drive);
    RunOptions options = Options(drive, "8");
    options.env.erase("WEFTLOG");
    KillPointRun killed = RunProgramKilledAt("foldmap", {}, options, killAt);
    ASSERT_TRUE(killed.traced);
    WaitForLeftPrograms();
    if (!killed.killed) break;
    ++points;
    RunResult rerun = RunProgram("foldmap", {}, options);
    EXPECT_EQ(ReadFiles(drive, ""), serialFiles) << "killed at change " << killAt << ": " << rerun.out;
  }
  EXPECT_GE(points, 10);
}

}  // namespace
