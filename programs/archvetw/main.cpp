// archvetw: checks whether one or more directory trees need a backup and
// says so in a message box. It reads its command line whole, as the text
// after the program's name: here the arguments joined by blanks.
#include <string>

#include "platform/version.h"
#include "programs/archvetw/archvetw.h"
#include "shared/arguments.h"

WEFT_PROGRAM_VERSION("ARCHVETW", "Tessarin Backup Checker", "1.00", nullptr);

namespace {

int PrintArchvetwUsage() {
  return PrintUsage({
      "Checks, as ARCHVET does, whether the files of one or more directory trees",
      "(default: the current directory) are backed up, and shows its report in a",
      "message box whose caption says \"BACKUP NEEDED\" or \"All files are backed up\".",
      "It takes the options and paths of ARCHVET (\"ARCHVET /?\" lists them).\n",
      "ARCHVETW [options] [path ...]\n",
      "Exit code = 0 if all files are backed up, 1 if a backup is needed.",
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (IsHelpRequest(argc, argv)) return PrintArchvetwUsage();
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return RunBackupCheckWindow(line.c_str());
}
