// postpage: formats the newsgroup message kept in slide pages.
#include <cstdio>

#include "platform/version.h"
#include "programs/postpage/post_run.h"
#include "shared/arguments.h"
#include "shared/wild_args.h"

WEFT_PROGRAM_VERSION("POSTPAGE", "Format Newsgroup Header", "1.04", nullptr);

int main(int argc, char** argv) {
  WildArgs args(argc, argv);
  char** arg = args.Vector();
  // A first argument that IsHostPathArgument accepts is refused before the help check, so it gets
  // exit code kPostFileError and not the help text.
  if (args.Count() > 1 && IsHostPathArgument(arg[1])) {
    fputs(HostPathRefusal(arg[1]).c_str(), stderr);
    return kPostFileError;
  }
  // Only the first argument is checked for '-' or '/', so an option that follows a file name is
  // taken as another file name.
  if (args.Count() < 2 || arg[1][0] == '-' || arg[1][0] == '/') {
    PrintPostpageHelp();
    return kPostOk;
  }
  // Both the count and the pointer skip argv[0], so FormatSlideFiles sees only file names.
  return FormatSlideFiles(args.Count() - 1, arg + 1);
}
