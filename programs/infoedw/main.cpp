// infoedw: the dialog editor of one page's head information.
#include "platform/version.h"
#include "programs/infoedw/infoedw.h"
#include "shared/arguments.h"

WEFT_PROGRAM_VERSION("INFOEDW", "HTML File Info Editor", "1.38", nullptr);

// Any call that is not a help request goes to EditFileInformationDialog with the raw arguments,
// and its result is the exit code. A help request prints the usage text below instead.
int main(int argc, char** argv) {
  if (!IsHelpRequest(argc, argv)) return EditFileInformationDialog(argc, argv);
  return PrintUsage({
      "Edits the title, sort order, forwarding URL, description and keywords of one",
      "HTML file in a window.  An image or other file stands for its \".htm\" page,",
      "which is made when it is missing (and taken away again on Cancel).  OK writes",
      "what changed; Cancel writes nothing.\n",
      "INFOEDW file\n",
      "The window needs a display.  Exit code = 0, or 1 when the page could not be",
      "read or written or the window cannot be shown.",
  });
}
