// associate: registers file types, their commands, icons and new-file
// entries in the registry.
#include <cstdio>

#include "platform/env.h"
#include "platform/version.h"
#include "programs/associate/associate.h"
#include "shared/arguments.h"

WEFT_PROGRAM_VERSION("ASSOCIATE", "Associates a command with a file name extension", "2.07", nullptr);

namespace {

// The words before the first that is no option are options, the command
// file of /F too: one that names a host file or folder is refused. What
// follows them (a command and its parameters) is data.
const char* HostPathAmongOptions(int argc, char** argv) {
  for (int i = 1; i < argc && (argv[i][0] == '/' || argv[i][0] == '-'); ++i) {
    if (IsHostPathArgument(argv[i])) return argv[i];
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* hostPath = HostPathAmongOptions(argc, argv)) {
    fputs(HostPathRefusal(hostPath).c_str(), stderr);
    return 1;
  }
  return RunAssociations(GetCommandLineText());
}
