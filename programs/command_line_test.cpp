// Every program's command line, run as a newcomer first runs it: "--help"
// (and "/?", where it asks for the usage) in an empty folder, with or
// without a display, prints the usage text of the program's "usage.txt"
// and does nothing else; a path written as a host path where options begin with
// '/', or on a drive that no map holds, is answered with what to write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "shared/testing/usage_text.h"

namespace {

using Files = std::vector<std::string>;

// The programs for which "/?" means something else: a run of the current
// folder (archvetw, tagsweep), a command (galstart), a page or a list
// (infoedw, tagpick), or nothing (infobulk takes no such option).
const char* const kSlashQuestionIsNoHelp[] = {"archvetw", "galstart", "infobulk",
                                              "infoedw",  "tagpick",  "tagsweep"};

bool AnswersSlashQuestion(const std::string& program) {
  return std::none_of(std::begin(kSlashQuestionIsNoHelp), std::end(kSlashQuestionIsNoHelp),
                      [&program](const char* name) { return program == name; });
}

// Every folder of programs/ is a program.
std::vector<std::string> Programs() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(WEFT_SOURCE_DIR) + "/programs")) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs a program in the drive C:, as at a console of its own. The registry
// and the temporary folder are the drive's, so that a file either would
// make shows.
// With `display`, DISPLAY names one where no X server answers: a program
// that tried to open a window would say so.
RunResult RunAtConsole(const TempDrive& drive, const std::string& program, const std::vector<std::string>& args,
                       const char* display = nullptr) {
  RunOptions options;
  options.cwd = drive.Host();
  options.unset = {"WEFTDIALOGSCRIPT", "WEFTDIALOGLOG", "WEFTLOG", "COMSPEC"};
  if (display) {
    options.env["DISPLAY"] = display;
  } else {
    options.unset.push_back("DISPLAY");
  }
  options.env["WEFTREGISTRY"] = drive.Host("registry.txt");
  options.env["TEMP"] = drive.Host("temp");
  options.env["TMP"] = drive.Host("temp");
  options.timeoutSeconds = 20;
  return RunProgram(program, args, options);
}

TEST(CommandLine, HelpRequestsPrintTheUsageAndDoNothingElse) {
  std::vector<std::string> programs = Programs();
  ASSERT_EQ(programs.size(), 31u);
  for (const std::string& program : programs) {
    std::string usage = UsageText(program);
    ASSERT_FALSE(usage.empty()) << program << ": no usage.txt";
    struct Request {
      const char* argument;
      const char* display;  // one where no X server answers, or none
    } const requests[] = {{"--help", nullptr}, {"--help", ":97"}, {"/?", nullptr}};
    for (const Request& request : requests) {
      std::string label = program + " " + request.argument + (request.display ? " (display)" : "");
      if (std::string(request.argument) == "/?" && !AnswersSlashQuestion(program)) continue;
      TempDrive drive;
      RunResult result = RunAtConsole(drive, program, {request.argument}, request.display);
      EXPECT_EQ(result.exitCode, 0) << label;
      EXPECT_EQ(result.out, usage) << label;
      EXPECT_EQ(result.err, "") << label;
      EXPECT_EQ(drive.Files(), Files{}) << label;
    }
  }
}

// The folder "photos" of the drive holds a page, a picture, a message and a
// batch file; each program is given one of them by its host path.
TEST(CommandLine, HostPathsAreRefusedWithTheirDriveForm) {
  struct Case {
    const char* program;
    std::vector<std::string> args;  // "%" stands for the host path of "photos"
    int exitCode;
    const char* drivePath;
    const char* out;  // before the message box's or the program's own lines
  } const cases[] = {
      {"pagebase", {"%"}, 3, "C:/photos", ""},
      {"tagscan", {"%"}, 1, "C:/photos", ""},
      {"manivet", {"/P", "%"}, 1, "C:/photos", ""},
      {"archvet", {"%"}, 2, "C:/photos", ""},
      {"foldmeld", {"/C", "%", "C:/copy"}, 1, "C:/photos", ""},
      {"envdirs", {"%"}, 1, "C:/photos", "Your AUTOEXEC.BAT file was not modified.\n"},
      {"infoed", {"%/a.htm", "/T:Sea"}, 1, "C:/photos/a.htm", ""},
      {"postpage", {"%/a.htm"}, 1, "C:/photos/a.htm", ""},
      {"dateren", {"%/a.jpg"}, 1, "C:/photos/a.jpg", ""},
      {"unpost", {"%/m.msg"}, 1, "C:/photos/m.msg", ""},
      {"weftcmd", {"%/x.bat"}, 1, "C:/photos/x.bat", ""},
      {"associate", {"/F", "%/x.bat"}, 1, "C:/photos/x.bat", ""},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    for (const char* name : {"a.htm", "a.jpg", "m.msg", "x.bat"}) drive.Write(std::string("photos/") + name, "x");
    Files before = drive.Files();
    std::vector<std::string> args;
    std::string hostPath;
    for (std::string arg : c.args) {
      if (arg[0] == '%') {
        arg = drive.Host("photos") + arg.substr(1);
        hostPath = arg;
      }
      args.push_back(arg);
    }
    RunResult result = RunAtConsole(drive, c.program, args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.program;
    EXPECT_EQ(result.out, c.out) << c.program;
    EXPECT_EQ(result.err, "Error:  \"" + hostPath + "\" is a host path, and options begin with '/'.\n"
                          "        Write it with its drive:\n            " + c.drivePath + "\n")
        << c.program;
    EXPECT_EQ(drive.Files(), before) << c.program;
    EXPECT_EQ(drive.Read("photos/a.htm"), "x") << c.program;
  }
  // A host path that no drive holds says so; a window's program says it in
  // its message box, which prints on standard error without a display.
  TempDrive drive;
  drive.MakeDir("c");
  drive.MakeDir("photos");
  RunOptions options;
  options.env["WEFTDRIVES"] = "C=" + drive.Host("c");
  options.unset = {"DISPLAY", "WEFTDIALOGSCRIPT", "WEFTLOG"};
  RunResult result = RunProgram("archvetw", {drive.Host("photos")}, options);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "Error\nError:  \"" + drive.Host("photos") +
                            "\" is a host path, and options begin with '/'.\n"
                            "        No drive of WEFTDRIVES holds it: map a drive to its folder and write\n"
                            "        the path with that drive.\n");
}

// Without a drive Q: in the map, a path on it is answered with the map and
// how to add the drive, below each program's own message.
TEST(CommandLine, AnUnmappedDriveNamesTheMapAndHowToAddIt) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int exitCode;
    const char* message;  // the program's own message, before the note
    bool onStandardOutput;
  } const cases[] = {
      {"pagebase", {"Q:"}, 3, "Error:  Illegal path specified on command line.\n", false},
      {"tagscan", {"Q:\\photos"}, 1, "Error:  Illegal path specified on command line.\n", false},
      {"manivet", {"Q:\\photos"}, 1, "Error:  Can't open directory \"Q:\\photos\".\n", false},
      {"foldmeld", {"Q:\\a", "C:\\b"}, 1, "\nError:  Invalid path \"Q:\\a\".\n", false},
      {"infoed", {"Q:\\a.htm", "/T:Sea"}, 1, "Error:  Can't open file \"Q:\\a.htm\".\n", false},
      {"rankpage", {"Q:\\list.txt"}, 2, "Can't open file \"Q:\\list.txt\".\n", false},
      {"dateren", {"Q:\\a.jpg"}, 0, "Can't open file \"Q:\\a.jpg\".\n", false},
      {"unpost", {"Q:\\m.msg"}, 3, "File not found - Q:\\m.msg\n", false},
      {"weftcmd", {"Q:\\x.bat"}, 1, "The batch file cannot be found.\n", false},
      {"envdirs", {"Q:\\tools"}, 1, "", false},
      {"postpage", {"Q:\\a.htm"}, 1, "Can't open file \"Q:\\a.htm\".\n", true},
      {"archvet", {"Q:\\photos"}, 0, "No files were found.\n", false},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    std::string note = "        Drive Q: is not mapped: WEFTDRIVES maps C: to \"" + drive.Host() + "\".\n"
                       "        Map the drive to its host folder first, for example:\n"
                       "            export WEFTDRIVES=\"C=" + drive.Host() + ";Q=/path/to/folder\"\n";
    RunResult result = RunAtConsole(drive, c.program, c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.program;
    EXPECT_EQ(c.onStandardOutput ? result.out : result.err, c.message + note) << c.program;
    EXPECT_EQ(drive.Files(), Files{}) << c.program;
  }
}

}  // namespace
