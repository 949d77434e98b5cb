// unpost: saves the attachments of saved mail and news messages.
#include <cstdio>

#include "platform/version.h"
#include "programs/unpost/unpost.h"
#include "programs/unpost/unpost_options.h"
#include "shared/arguments.h"

WEFT_PROGRAM_VERSION("UNPOST", "Mail Message Decoder", "1.10", nullptr);

int main(int argc, char** argv) {
  // Switches are read from the raw command line, where a host path would
  // be a row of them; the words a shell gave are looked at first.
  if (RefusedHostPath(argc, argv)) return 1;
  if (!IsHelpRequest(argc, argv)) return DecodeMessages();
  PrintUsage(stdout);
  return 0;
}
