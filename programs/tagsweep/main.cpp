// tagsweep: run in a keyword directory, lists the pages elsewhere in the
// tree above it that carry the directory's name as a keyword, in the form
// of an alias list.
#include "platform/version.h"
#include "programs/tagsweep/tagsweep.h"
#include "shared/arguments.h"

WEFT_PROGRAM_VERSION("TAGSWEEP", "Tessarin Keyword Sweep", "1.00", nullptr);

int main(int argc, char** argv) {
  if (!IsHelpRequest(argc, argv)) return RunTagsweep();
  return PrintUsage({
      "Run in a directory whose name is a keyword: searches the tree above it for",
      "HTML files whose keywords hold that keyword, and lists those outside the",
      "directory, relative to it (an image of the same name in place of a slide",
      "page), in the form of an alias list.\n",
      "TAGSWEEP > symlinks.txt\n",
      "Other arguments are ignored.  Exit code = 0, or 2 when the list could not be",
      "written.",
  });
}
