// dateren: adds the file date to slide image names.
#include <cstdio>

#include "programs/dateren/date_rename.h"
#include "shared/arguments.h"
#include "shared/wild_args.h"

// A host-path first argument is refused with exit 1 before the help check. After that, each
// argument is renamed on its own, and the exit code is always 0.
int main(int argc, char** argv) {
  WildArgs args(argc, argv);
  char** arg = args.Vector();
  if (args.Count() > 1 && IsHostPathArgument(arg[1])) {
    fputs(HostPathRefusal(arg[1]).c_str(), stderr);
    return 1;
  }
  if (args.Count() < 2 || arg[1][0] == '-' || arg[1][0] == '/') {
    PrintDaterenHelp(ProgramName(arg[0]).c_str());
    return 0;
  }
  for (int i = 1; i < args.Count(); ++i) RenameWithDate(arg[i]);
  return 0;
}
