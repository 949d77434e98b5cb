// infoed: the console editor of one page's head information.
#include <cstdio>

#include "platform/version.h"
#include "programs/infoed/infoed.h"
#include "shared/arguments.h"

WEFT_PROGRAM_VERSION("INFOED", "HTML File Information Editor", "1.16", nullptr);

int main(int argc, char** argv) {
  // A file named by its host path would be taken for an option; after /C
  // the file name is no option and is read as a path.
  if (argc > 1 && IsHostPathArgument(argv[1])) {
    fputs(HostPathRefusal(argv[1]).c_str(), stderr);
    return 1;
  }
  return EditFileInformation(argc, argv);
}
