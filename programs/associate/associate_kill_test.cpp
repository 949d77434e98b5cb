// associate killed (kill -9) at every moment where it changes the registry
// file, then run again on the same command file: the registry is then what
// a run that was never killed leaves, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/kill_points.h"
#include "platform/testing/test_support.h"

namespace {

// New file types with actions, DDE fields, an icon, an order and new-file
// entries; an extension the registry knows without a class; a type copied
// to another extension; an extension made and deleted again.
const char kCommands[] =
    ".xyz(XYZ Document) Open=notepad \"%1\"\n"
    ".xyz &Edit this=viewer \"%1\"\n"
    ".xyz Open:ddemsg=[open(\"%1\")]\n"
    ".xyz Open:ddeapp=Notepad\n"
    ".xyz:ICON=viewer,2\n"
    ".xyz:ORDER=Edit this,Open\n"
    ".xyz:NEWNULL\n"
    ".htm(Web Page) &View=viewer \"%1\"\n"
    ".abc=.xyz\n"
    ".abc:NEWCMD=notepad /new\n"
    ".old(Old Type) Open=notepad\n"
    ".old=\n";

// The registry's folder and what it holds: each file's name and contents.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadHostFile(entry.path().string());
  }
  return files;
}

class AssociateKilled : public ::testing::Test {
 protected:
  AssociateKilled() {
    drive_.Write("BIN/notepad.exe", "");
    drive_.Write("BIN/viewer.exe", "");
    drive_.Write("cmds.txt", kCommands);
    // Each change of the registry is synced to its disk; on a memory disk,
    // where one is, the many runs take seconds rather than minutes.
    char memory[] = "/dev/shm/weft_registry_XXXXXX";
    registry_ = mkdtemp(memory) ? memory : drive_.Host("reg");
    std::filesystem::create_directories(registry_);
    options_.cwd = drive_.Host();
    options_.env["PATH"] = "C:\\BIN";
    options_.env["WEFTREGISTRY"] = registry_ + "/registry.txt";
    options_.unset = {"SystemRoot", "windir"};
  }
  ~AssociateKilled() override { std::filesystem::remove_all(registry_); }

  // Starts from a registry that was never written (the fresh one).
  void Fresh() const {
    for (const auto& entry : std::filesystem::directory_iterator(registry_)) {
      std::filesystem::remove(entry.path());
    }
  }

  TempDrive drive_;
  std::string registry_;
  RunOptions options_;
  const std::vector<std::string> args_ = {"/F", "C:\\cmds.txt"};
};

TEST_F(AssociateKilled, RerunGivesTheRegistryOfAWholeRun) {
  Fresh();
  KillPointRun whole = RunProgramKilledAt(ProgramPath("associate"), args_, options_, 1 << 30);
  if (!whole.traced) GTEST_SKIP() << "associate cannot be run under ptrace here";
  ASSERT_FALSE(whole.killed);
  auto clean = FolderFiles(registry_);
  ASSERT_EQ(clean.size(), 1u);
  ASSERT_NE(clean["registry.txt"].find("[HKEY_CLASSES_ROOT\\xyzfile]\n=XYZ Document\n"), std::string::npos);
  ASSERT_GT(whole.changes, 20);
  for (int killAt = 0; killAt < whole.changes; ++killAt) {
    Fresh();
    KillPointRun killed = RunProgramKilledAt(ProgramPath("associate"), args_, options_, killAt);
    ASSERT_TRUE(killed.killed) << killAt;
    RunResult rerun = RunProgram("associate", args_, options_);
    EXPECT_EQ(rerun.exitCode, 0) << "killed at change " << killAt << ": " << rerun.out;
    EXPECT_EQ(FolderFiles(registry_), clean) << "killed at change " << killAt;
  }
}

}  // namespace
