/*
 * Small helpers that each program calls while reading its command line: a check for a first
 * argument of "--help", a usage printer that puts the banner before the given lines, and the
 * finding and refusing of host paths. HostPathInDriveForm both recognizes a host path and gives
 * its drive form, which the refusal message offers.
 */
#include "shared/arguments.h"

#include <cstdio>
#include <cstring>

#include "platform/path_hints.h"
#include "shared/banner.h"

bool IsHelpRequest(int argc, char** argv) { return argc > 1 && strcmp(argv[1], "--help") == 0; }

int PrintUsage(std::initializer_list<const char*> lines) {
  PrintBanner();
  putchar('\n');
  for (const char* line : lines) puts(line);
  return 0;
}

bool IsHostPathArgument(const char* argument) {
  std::string drivePath;
  return HostPathInDriveForm(argument, &drivePath);
}

const char* FindHostPathArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (IsHostPathArgument(argv[i])) return argv[i];
  }
  return nullptr;
}

bool RefusedHostPath(int argc, char** argv) {
  const char* hostPath = FindHostPathArgument(argc, argv);
  if (hostPath) fputs(HostPathRefusal(hostPath).c_str(), stderr);
  return hostPath != nullptr;
}

std::string HostPathRefusal(const char* argument) {
  std::string drivePath;
  HostPathInDriveForm(argument, &drivePath);
  std::string text = "Error:  \"" + std::string(argument) + "\" is a host path, and options begin with '/'.\n";
  // An empty drive form means no mapped drive holds the path, so the message asks for a drive
  // mapping instead of offering a path to write.
  if (drivePath.empty()) {
    return text + "        No drive of WEFTDRIVES holds it: map a drive to its folder and write\n"
                  "        the path with that drive.\n";
  }
  return text + "        Write it with its drive:\n            " + drivePath + "\n";
}
