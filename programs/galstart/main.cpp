// galstart: writes a directory's rebuild batch file "refolio.bat" in place of
// a placeholder file.
#include "platform/version.h"
#include "programs/galstart/rebuild_batch.h"
#include "shared/arguments.h"

// Gives the program's name, title and version strings to the platform's version macro.
WEFT_PROGRAM_VERSION("GALSTART", "Tessarin Rebuild Batch Writer", "1.00", nullptr);

int main(int argc, char** argv) {
  // Any call that is not a help request goes to WriteRebuildBatch, whose result (0, or 1 after an
  // error) is the exit code; a help request only prints the usage.
  if (!IsHelpRequest(argc, argv)) return WriteRebuildBatch(argc, argv);
  return PrintUsage({
      "Writes the rebuild batch file \"refolio.bat\" of a directory, whose one line",
      "runs the command, and then deletes the file that the path names (a",
      "placeholder made in the directory).  FOLDMAP runs these batch files.\n",
      "GALSTART /command path\n",
      " /command  The command after a \"/\"; quoted when it holds blanks, such as",
      "           \"/galleria & foldsig\".",
      " path      A file in the directory, deleted once the batch file is written.\n",
      "Errors are shown in a message box (on standard error without a display).",
      "Exit code = 0, or 1 after an error.",
  });
}
