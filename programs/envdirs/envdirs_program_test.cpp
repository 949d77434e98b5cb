// envdirs as a user runs it: "C:\AUTOEXEC.BAT" at the root of a temporary
// drive C:.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "shared/testing/usage_text.h"

namespace {

// Expected standard output whenever the arguments are not accepted; the Usage test expects exit
// code 0 with it.
const std::string kUsage = UsageText("envdirs");

// Printed when the boot file was rewritten; the tests pair it with exit code 0 and a backup in
// AUTOEXEC.OLD.
const char kModified[] =
    "Your DOS path has been modified in file C:AUTOEXEC.BAT.\n"
    "You must reboot your machine for the changes to take effect.\n";

// Printed when nothing was written; the tests pair it with exit code 1.
const char kNotModified[] = "Your AUTOEXEC.BAT file was not modified.\n";

// Returned by File for an absent file; in an EditCase it means the boot file is not created before
// the run, or must not exist after it.
const char kMissing[] = "(missing)";

class Envdirs : public ::testing::Test {
 protected:
  // "C:\Program Files\Tools" and "C:\TOOLS" must exist on the drive to be added, while C:\NOWHERE
  // never does, so cases naming it change nothing.
  void SetUp() override {
    drive.MakeDir("Program Files/Tools");
    drive.MakeDir("TOOLS");
  }
  // The working directory is given relative to the drive root; the default "" runs the program at
  // C:\.
  RunResult Run(const std::vector<std::string>& args, const std::string& cwd = "") {
    RunOptions options;
    options.cwd = drive.Host(cwd);
    return RunProgram(std::string(WEFT_BIN_DIR) + "/envdirs", args, options);
  }
  std::string File(const std::string& name) { return drive.Exists(name) ? drive.Read(name) : kMissing; }

  TempDrive drive;
};

// One run of envdirs: its arguments, the boot file before and after, and whether the run reports a
// modification.
struct EditCase {
  std::vector<std::string> args;
  const char* before;  // the boot file, or kMissing
  const char* after;   // the boot file after the run
  bool modified;
};

// The second case shows a case-insensitive match: the directory is written as it is spelled on
// disk, "C:\Program Files\Tools". In the last case the 300-character argument replaces C:\TOOLS
// and matches nothing, so the file is kept.
const EditCase kEditCases[] = {
    // Adding puts the directory at the front of the first PATH line with room.
    {{"C:\\Program Files\\Tools"}, "@ECHO OFF\nSET PATH=C:\\DOS;C:\\WINDOWS\nPATH C:\\X\n",
     "@ECHO OFF\nSET PATH=C:\\Program Files\\Tools;C:\\DOS;C:\\WINDOWS\nPATH C:\\X\n", true},
    {{"c:\\program files\\TOOLS"}, "path c:\\dos\n", "path C:\\Program Files\\Tools;c:\\dos\n", true},
    {{"C:\\TOOLS"}, "SET PATH=C:\\DOS;c:\\tools\n", "SET PATH=C:\\DOS;c:\\tools\n", false},
    {{"C:\\TOOLS"}, "REM PATH C:\\TOOLS\nPATH \"C:\\TOOLS\";C:\\DOS\n", "REM PATH C:\\TOOLS\nPATH \"C:\\TOOLS\";C:\\DOS\n",
     false},
    {{"C:\\TOOLS"}, "@ECHO OFF\nPROMPT $P$G\n", "@ECHO OFF\nPROMPT $P$G\nPATH C:\\TOOLS\n", true},
    {{"C:\\TOOLS"}, "@ECHO OFF\nPROMPT $P$G", "@ECHO OFF\nPROMPT $P$G\nPATH C:\\TOOLS\n", true},
    {{"C:\\TOOLS"}, "", "PATH C:\\TOOLS\n", true},
    {{"C:\\TOOLS"}, kMissing, "PATH C:\\TOOLS\n", true},
    {{"C:\\NOWHERE"}, "PATH C:\\DOS\n", "PATH C:\\DOS\n", false},
    {{"C:\\NOWHERE"}, kMissing, kMissing, false},
    // Deleting takes every occurrence, and lines left without a value.
    {{"/D", "C:\\TOOLS"}, "@ECHO OFF\nPATH C:\\TOOLS\nECHO done\n", "@ECHO OFF\nECHO done\n", true},
    {{"-d", "C:\\TOOLS"}, "PATH \"C:\\TOOLS;%PATH%\"\n", "", true},
    {{"C:\\TOOLS", "/D"}, "PATH C:\\DOS;C:\\TOOLS;C:\\BIN\nSET PATH=c:\\tools;%PATH%;C:\\BIN2;C:\\TOOLS\n",
     "PATH C:\\DOS;C:\\BIN\nSET PATH=%PATH%;C:\\BIN2\n", true},
    {{"/D", "C:\\TOOLS"}, "SET PATH=c:\\tools;%PATH%\nPATH=C:\\TOOLS\n", "", true},
    {{"/D", "C:\\TOOLS"}, "PATH C:\\DOS;C:\\TOOLS", "PATH C:\\DOS", true},
    {{"/D", "C:\\TOOLS"}, "PATH C:\\DOS\n", "PATH C:\\DOS\n", false},
    {{"/D", "C:\\TOOLS"}, kMissing, kMissing, false},
    {{"/D", "C:\\NOWHERE"}, "PATH C:\\NOWHERE\n", "PATH C:\\NOWHERE\n", false},
    // A later directory replaces an earlier one.
    {{"C:\\NOWHERE", "C:\\TOOLS"}, "PATH C:\\DOS\n", "PATH C:\\TOOLS;C:\\DOS\n", true},
    {{"/D", "C:\\TOOLS", std::string(300, 'x')}, "PATH C:\\TOOLS\n", "PATH C:\\TOOLS\n", false},
};

TEST_F(Envdirs, EditsTheBootFile) {
  for (const EditCase& c : kEditCases) {
    // The label uses the last argument, which is "/D" for the case that puts the option after the
    // directory.
    std::string label = c.args.back() + " on " + c.before;
    // Each case starts without a boot file or backup; unlinking a name that does not exist just
    // fails, so leftovers from the previous case cannot leak in.
    for (const char* name : {"AUTOEXEC.BAT", "AUTOEXEC.OLD"}) unlink(drive.Host(name).c_str());
    if (std::string(c.before) != kMissing) drive.Write("AUTOEXEC.BAT", c.before);
    RunResult result = Run(c.args);
    EXPECT_EQ(c.modified ? kModified : kNotModified, result.out) << label;
    EXPECT_EQ("", result.err) << label;
    EXPECT_EQ(c.modified ? 0 : 1, result.exitCode) << label;
    EXPECT_EQ(c.after, File("AUTOEXEC.BAT")) << label;
    // A backup exists only after a modification, and it then holds the boot file as it was before
    // the run.
    EXPECT_EQ(c.modified ? c.before : kMissing, File("AUTOEXEC.OLD")) << label;
    EXPECT_FALSE(drive.Exists("AUTOEXEC.$$$")) << label;
  }
}

TEST_F(Envdirs, Usage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"/D"}, {"/?"}, {"/X", "C:\\TOOLS"}, {"C:\\TOOLS", "-"}}) {
    RunResult result = Run(args);
    EXPECT_EQ(kUsage, result.out);
    EXPECT_EQ(0, result.exitCode);
  }
  // None of the rejected argument lists leaves a file at the drive root.
  EXPECT_EQ((std::vector<std::string>{}), drive.Files(""));
}

TEST_F(Envdirs, LongLines) {
  // A PATH line that would reach 256 characters keeps its value; a new line
  // adds the directory before the old PATH.
  std::string full = "PATH C:\\" + std::string(256 - 9 - 8 - 1, 'A') + "\n";
  // "PATH C:\" is 8 characters, so full is 8+238+1 = 247 characters and prepending "C:\TOOLS;" (9)
  // gives 256. The assertion below checks this. room, with one 'A' fewer, reaches only 255 and so
  // takes the directory.
  std::string room = "PATH C:\\" + std::string(256 - 9 - 8 - 2, 'A') + "\n";
  ASSERT_EQ(256u, full.size() + std::string("C:\\TOOLS;").size());
  drive.Write("AUTOEXEC.BAT", full + room);
  RunResult result = Run({"C:\\TOOLS"});
  EXPECT_EQ(kModified, result.out);
  // room.substr(5) drops "PATH ", leaving the old value after the added directory.
  EXPECT_EQ(full + "PATH C:\\TOOLS;" + room.substr(5), File("AUTOEXEC.BAT"));
  drive.Write("AUTOEXEC.BAT", full);
  Run({"C:\\TOOLS"});
  // With no line that has room, a new line is appended that puts the directory ahead of the
  // existing %PATH%.
  EXPECT_EQ(full + "PATH \"C:\\TOOLS;%PATH%\"\n", File("AUTOEXEC.BAT"));
  // A line of any length is one line when elements are removed from it.
  std::string many;
  // Sixty entries of 8 or 9 characters make a value of 530 characters, well past 256. The ECHO
  // line is not a PATH line and keeps its C:\TOOLS.
  for (int i = 0; i < 60; ++i) many += "C:\\DIR" + std::to_string(i) + ";";
  drive.Write("AUTOEXEC.BAT", "PATH " + many + "C:\\TOOLS;C:\\LAST\nECHO PATH C:\\TOOLS\n");
  result = Run({"/D", "C:\\TOOLS"});
  EXPECT_EQ(kModified, result.out);
  EXPECT_EQ("PATH " + many + "C:\\LAST\nECHO PATH C:\\TOOLS\n", File("AUTOEXEC.BAT"));
}

TEST_F(Envdirs, CurrentAndProgramDirectories) {
  // The lowercase name is found, and the rewritten file keeps it while the backup is named
  // AUTOEXEC.OLD, as the file list below checks.
  drive.Write("autoexec.bat", "PATH C:\\DOS\n");
  RunResult result = Run({"/c"}, "Program Files/Tools");
  EXPECT_EQ(kModified, result.out);
  EXPECT_EQ("PATH C:\\Program Files\\Tools;C:\\DOS\n", File("autoexec.bat"));
  EXPECT_EQ("PATH C:\\DOS\n", File("AUTOEXEC.OLD"));
  EXPECT_EQ((std::vector<std::string>{"AUTOEXEC.OLD", "autoexec.bat"}), drive.Files(""));

  // A relative name is resolved against the working directory, the root here, and spelled as on
  // disk.
  result = Run({"tools"});
  EXPECT_EQ(kModified, result.out);
  EXPECT_EQ("PATH C:\\TOOLS;C:\\Program Files\\Tools;C:\\DOS\n", File("autoexec.bat"));
  EXPECT_EQ("PATH C:\\Program Files\\Tools;C:\\DOS\n", File("AUTOEXEC.OLD"));

  // The program's own directory, on a drive D: of its own.
  RunOptions options;
  options.cwd = drive.Host();
  std::string bin = WEFT_BIN_DIR;
  // Drive C: is the temporary drive and D: is the parent of the binary directory. The expected
  // "D:\bin" therefore holds only when WEFT_BIN_DIR's last component is "bin".
  options.env["WEFTDRIVES"] = "C=" + drive.Host() + ";D=" + bin.substr(0, bin.rfind('/'));
  result = RunProgram(bin + "/envdirs", {"/E"}, options);
  EXPECT_EQ(kModified, result.out);
  EXPECT_EQ("PATH D:\\bin;C:\\TOOLS;C:\\Program Files\\Tools;C:\\DOS\n", File("autoexec.bat"));
  result = RunProgram(bin + "/envdirs", {"/D", "/E"}, options);
  EXPECT_EQ("PATH C:\\TOOLS;C:\\Program Files\\Tools;C:\\DOS\n", File("autoexec.bat"));

  // Without a drive for the program, its directory is unknown.
  result = Run({"/E"});
  EXPECT_EQ(kNotModified, result.out);
  EXPECT_EQ(1, result.exitCode);
}

// A boot file or backup that cannot be replaced (read-only) leaves both as
// they were, and the message says why.
TEST_F(Envdirs, AFailedReplacementKeepsTheBootFileAndItsBackup) {
  // The system message follows the error line, indented by eight spaces.
  const char kDenied[] = "        Access is denied.\n";
  drive.Write("AUTOEXEC.BAT", "PATH C:\\DOS\n");
  // A read-only boot file makes the final rename of the temporary file fail. The temporary file is
  // then removed and no backup is made.
  chmod(drive.Host("AUTOEXEC.BAT").c_str(), 0444);
  RunResult result = Run({"C:\\TOOLS"});
  EXPECT_EQ(kNotModified, result.out);
  EXPECT_EQ(std::string("Unable to rename \"C:\\AUTOEXEC.$$$\" to \"C:\\AUTOEXEC.BAT\".\n") + kDenied, result.err);
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("PATH C:\\DOS\n", File("AUTOEXEC.BAT"));
  EXPECT_EQ(kMissing, File("AUTOEXEC.OLD"));
  EXPECT_FALSE(drive.Exists("AUTOEXEC.$$$"));

  // An older backup stays as it was.
  drive.Write("AUTOEXEC.OLD", "old backup\n");
  result = Run({"C:\\TOOLS"});
  EXPECT_EQ(kNotModified, result.out);
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("old backup\n", File("AUTOEXEC.OLD"));
  EXPECT_EQ((std::vector<std::string>{"AUTOEXEC.BAT", "AUTOEXEC.OLD"}), drive.Files(""));
  // Write access is restored so that the next step fails only on the backup.
  chmod(drive.Host("AUTOEXEC.BAT").c_str(), 0644);

  // A read-only backup cannot be deleted to make way for the new one, so the run stops before
  // touching the boot file.
  chmod(drive.Host("AUTOEXEC.OLD").c_str(), 0444);
  result = Run({"C:\\TOOLS"});
  EXPECT_EQ(std::string("Unable to delete file \"C:\\AUTOEXEC.OLD\".\n") + kDenied, result.err);
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("PATH C:\\DOS\n", File("AUTOEXEC.BAT"));
  EXPECT_EQ("old backup\n", File("AUTOEXEC.OLD"));
  EXPECT_FALSE(drive.Exists("AUTOEXEC.$$$"));
  chmod(drive.Host("AUTOEXEC.OLD").c_str(), 0644);

  // With both files writable the run succeeds, and the older backup is replaced by the boot file's
  // previous text.
  result = Run({"C:\\TOOLS"});
  EXPECT_EQ(kModified, result.out);
  EXPECT_EQ("PATH C:\\DOS\n", File("AUTOEXEC.OLD"));
}

TEST_F(Envdirs, AnUnreadableBootFileIsNeverReplaced) {
  // A directory under the boot file's name cannot be read. The program reports this and writes
  // neither a temporary file nor a backup.
  drive.MakeDir("AUTOEXEC.BAT");
  RunResult result = Run({"C:\\TOOLS"});
  EXPECT_EQ(kNotModified, result.out);
  EXPECT_EQ("Error reading file \"C:\\AUTOEXEC.BAT\".\n", result.err);
  EXPECT_EQ(1, result.exitCode);
  EXPECT_FALSE(drive.Exists("AUTOEXEC.$$$"));
  EXPECT_FALSE(drive.Exists("AUTOEXEC.OLD"));
}

}  // namespace
