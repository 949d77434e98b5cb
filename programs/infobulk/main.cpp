// infobulk: the drop-target editor of many pages' head information.
#include "platform/version.h"
#include "programs/infobulk/infobulk.h"
#include "shared/arguments.h"

WEFT_PROGRAM_VERSION("INFOBULK", "HTML Multi-File Info Editor", "1.46", nullptr);

int main(int argc, char** argv) {
  // Only a help request prints the usage; every other command line opens the dialog, because
  // RunInfoDropTarget skips arguments other than /K and /W.
  if (!IsHelpRequest(argc, argv)) return RunInfoDropTarget(argc, argv);
  // The value PrintUsage returns becomes the exit code.
  return PrintUsage({
      "Changes the title, description, sort order and keywords of many HTML files at",
      "once: type edit strings and keyword operations into the window, then drop",
      "pages, images or folders on it.  Each dropped item's page gets the changes.",
      "One item dropped on empty fields loads its page into them.\n",
      "INFOBULK [/K] [/W[folder]]\n",
      " /K          One item dropped on empty fields loads only its keywords.",
      " /W[folder]  Watches the clipboard: a copied page, or the URL of one",
      "             (\"file:///C:/site/a.htm\", or \"http://127.0.0.1/...\" below the",
      "             folder), asks before that page is changed.\n",
      "The window needs a display.  Exit code = 0, or 1 when it cannot be shown.",
  });
}
