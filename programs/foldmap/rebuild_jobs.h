// The rebuild batch files that foldmap's walk found to run, in the order in
// which one run after another takes them (each folder after the folders
// below it), and their running: one after another, or side by side on
// several processors, where every folder still waits for all the folders
// below it, and what each run prints and logs comes out in the order of
// one after another.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// No folder above has a batch file to run.
constexpr size_t kNoWaiter = static_cast<size_t>(-1);

struct RebuildJob {
  std::string dir;            // the folder, ending in '\'
  const char* mod = nullptr;  // "_MOD" for the run with /A ("1" or "0"), else none
  std::string before;         // what the walk wrote to standard error before this run
  size_t waiter = kNoWaiter;  // the run of the nearest folder above, which waits for this one
};

// Runs the jobs on up to `workers` processors, each only after every job
// whose waiter it is; with one worker in their order, their output going
// straight out. Then writes `after` (the walk's last messages) to standard
// error. False when a batch file could not be run or ended with an error
// level other than 0.
bool RunRebuildJobs(const std::vector<RebuildJob>& jobs, const std::string& after, size_t workers);
