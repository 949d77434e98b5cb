// tagpick: the keyword picker dialog.
#include "platform/version.h"
#include "programs/tagpick/tagpick.h"
#include "shared/arguments.h"

WEFT_PROGRAM_VERSION("TAGPICK", "Keyword List Creator", "1.36", nullptr);

int main(int argc, char** argv) {
  // Anything IsHelpRequest does not take as a help request goes to RunKeywordPicker with argc and
  // argv untouched, and its exit code becomes main's. A help request prints the usage lines
  // instead and returns what PrintUsage returns.
  if (!IsHelpRequest(argc, argv)) return RunKeywordPicker(argc, argv);
  return PrintUsage({
      "Shows the keywords of a list file in a window: select keywords, then drop",
      "pages, images or folders on the window to add them to their pages.  One item",
      "dropped with nothing selected shows its keywords.\n",
      "TAGPICK [/W[folder]] [list [descriptions]]\n",
      " /W[folder]    Watches the clipboard: a copied page, or the URL of one",
      "               (\"file:///C:/site/a.htm\", or \"http://127.0.0.1/...\" below",
      "               the folder), asks before that page is changed.",
      " list          The keyword list (default \"tagpick.txt\"): a keyword a line,",
      "               then optionally tabs and its description.",
      " descriptions  A second file that adds descriptions to the keywords.\n",
      "The window needs a display.  Exit code = 0, or 1 when it cannot be shown.",
  });
}
