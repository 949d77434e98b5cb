// How a started program runs: its folder, environment, output files,
// command line and limits, for the calls that start programs (process.h)
// and the child processes that carry them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a started program runs. Empty fields inherit from this process.
struct ProcessOptions {
  std::string workingDir;                // Windows path; empty: the current directory
  std::vector<std::string> environment;  // "NAME=value" added or replacing (name
                                         // without regard to case; "NAME=" sets
                                         // the empty value); a bare "NAME" removes
  std::string outputFile;                // Windows path standard output is written
                                         // to (created or replaced); empty: inherited
  std::string errorFile;                 // the same for standard error
  std::string commandLine;               // the command line as one text that the
                                         // program sees (GetCommandLineText); empty:
                                         // rebuilt from its arguments
  // Limits for programs run on behalf of others (0: none). Past either, the
  // program and everything it started are ended at once.
  int timeLimitMs = 0;        // wall-clock time from the start
  uint64_t outputLimit = 0;   // bytes that may be written to any one file
};
