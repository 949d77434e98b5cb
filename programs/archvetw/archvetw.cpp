/*
 * Splits one line of command text into arguments and runs the backup check, answering in a message
 * box. RunBackupCheckWindow splits the line with SplitWindowCommandLine, puts a program name first
 * and calls CheckBackups. CheckBackups reads the arguments into a BackupRun, falls back to the
 * current directory and picks the box's text, caption and icon from the result. The exit code is 2
 * for a host path, 1 when a backup is needed, else 0.
 */
#include "programs/archvetw/archvetw.h"

#include <cstring>

#include "platform/message_box.h"
#include "shared/arguments.h"
#include "shared/backup_report.h"

namespace {

constexpr size_t kMaxArguments = 19;

// A token that ends at the next blank: an option, or a filespec whose first
// character among blank, '\', '/', ':', '*' and '?' is a wildcard.
bool EndsAtBlank(const char* token) {
  if (token[0] == '/' || token[0] == '-') return true;
  // For anything else, the first blank, separator, ':' or wildcard decides. "C:\My Docs x" stops
  // at ':', so the whole rest is one path with its blanks; "*.htm x" stops at '*' and ends at the
  // blank.
  const char* stop = strpbrk(token, " \\/:*?");
  return stop && (*stop == '*' || *stop == '?');
}

}  // namespace

std::vector<std::string> SplitWindowCommandLine(const char* line) {
  std::vector<std::string> arguments;
  const char* at = line;
  while (*at == ' ') ++at;
  // Text after the 19th argument is not read.
  while (*at && arguments.size() < kMaxArguments) {
    if (!EndsAtBlank(at)) {
      arguments.emplace_back(at);
      break;
    }
    const char* blank = strchr(at, ' ');
    if (!blank) {
      arguments.emplace_back(at);
      break;
    }
    arguments.emplace_back(at, blank);
    at = blank;
    while (*at == ' ') ++at;
  }
  return arguments;
}

int CheckBackups(int argc, char** argv) {
  if (const char* hostPath = FindHostPathArgument(argc, argv)) {
    std::string text = HostPathRefusal(hostPath);
    text.pop_back();  // a message box ends its text itself
    ShowMessageBox(text.c_str(), "Error", kMbOk | kMbIconError);
    return 2;
  }
  BackupRun run;
  TakeBackupArguments(argc, argv, &run);
  if (!run.pathSeen) CheckCurrentDirectory(&run);
  bool needed = run.state.BackupNeeded();
  if (run.logForm && !needed) return 0;
  if (run.state.categories[0].fileCount == 0) {
    ShowMessageBox("No files were found.", run.names, kMbOk | kMbIconInformation);
    return 0;
  }
  BackupReport report = ComposeBackupReport(run, "     ", false);
  std::string caption = std::string(run.names) +
                        (needed ? ":  BACKUP NEEDED" : ":  All files are backed up");
  ShowMessageBox(report.text.c_str(), caption.c_str(),
                 kMbOk | (report.agesAdded ? kMbIconWarning : kMbIconInformation));
  return needed ? 1 : 0;
}

int RunBackupCheckWindow(const char* line) {
  std::vector<std::string> arguments = SplitWindowCommandLine(line);
  std::vector<char*> argv;
  static char programName[] = "archvetw";
  argv.push_back(programName);
  // These pointers point into `arguments`, which must not change before CheckBackups returns.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return CheckBackups(static_cast<int>(argv.size() - 1), argv.data());
}
