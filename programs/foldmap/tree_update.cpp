/*
 * Walks the folder tree from the current directory, depth first, to decide which folders holding
 * refolio.bat need rebuilding, and collects those rebuilds as jobs for RunRebuildJobs. UpdateTree
 * lists a folder through ListSignedFolder. One callback records the signature file's name and
 * time. The other passes every other entry to CountEntry, which folds its time into the folder's
 * DirState and walks subdirectories before the parent is judged. Jobs are therefore appended
 * children first, and AddJob links each child job that has no waiter yet to its nearest enclosing
 * job. Run carries the /A flag, the jobs, the pending messages and the WalkGuard for the whole
 * walk.
 */
#include "programs/foldmap/tree_update.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/attributes.h"
#include "platform/drives.h"
#include "platform/listing.h"
#include "platform/processors.h"
#include "platform/walk_guard.h"
#include "programs/foldmap/rebuild_jobs.h"
#include "shared/sitefiles.h"

namespace {

// A folder is judged only when this file exists in it; folders without it are still walked
// through.
const char kBatchName[] = "refolio.bat";
const char kNoCwd[] = "FOLDMAP Error:  Can't determine the current working directory.\n";

// Printed for any first argument other than the /A switch, after which the program exits with 0.
const char* const kHelp[] = {
    "FOLDMAP, Version 1.04",
    "",
    "Each directory has a signature file named \"????????._M?\" which is used",
    "to determine if the directory needs updating.  The signature file name contains",
    "a checksum of the file names and sizes in the directory.  It also indicates the",
    "relative distance (directory levels) to the \"icons\" directory.  If files are",
    "added, deleted, or renamed, or if the directory is moved, the signature file",
    "will no-longer match the directory's signature.",
    "",
    "This program traverses the directory tree, starting at the current directory,",
    "and checks for directories that need updating.  If a directory needs updating,",
    "it is updated by executing the \"refolio.bat\" file in that directory.",
    "Subdirectories are always checked and updated before their parent directories.",
    "A directory will be updated if one or more of the following conditions are met:",
    "",
    "1.  The directory does not have a signature file.",
    "2.  The directory's signature file does not match the directory's signature.",
    "3.  Any element in the directory has a modified date that is more recent than",
    "    the file creation date of the signature file.",
    "4.  Any \"index.htm\" file in a subdirectory has a modified date that is more",
    "    recent than the file creation date of the signature file.",
    "5.  Any of the directory's subdirectories are updated.",
    "",
    "The \"refolio.bat\" script updates its directory's signature file by running",
    "the separate signature utility.",
    "",
    "This program ignores directories that do not contain the file \"refolio.bat\",",
    "but it does process their subdirectories.  It completely ignores hidden files",
    "and subdirectories (doesn't process subdirectories in hidden directories).",
    "",
    "Usage:  FOLDMAP [/A]",
    "",
    " /A   Always executes \"refolio.bat\" in each directory, even if the directory",
    "      has not been modified.  Sets the environment variable \"_MOD\" to \"1\" if",
    "      the directory was modified, or \"0\" if it wasn't modified.",
    "",
    "Returns an exit code of 0 if one or more directories were updated, 1 if no",
    "directories needed to be updated, of 2 if an unrecoverable error occurred.",
};

// The settings and findings of one run.
struct Run {
  explicit Run(const char* start) : guard(start) {}
  bool always = false;           // /A
  std::vector<RebuildJob> jobs;  // the batch files to run, in the order of one after another
  std::string messages;          // the walk's messages since the last job found
  WalkGuard guard;               // each real directory is walked once, however linked
};

// An attribute read that fails counts as no directory, so a missing "icons" entry gives false.
bool IsDirectory(const std::string& path) {
  uint32_t attributes = GetAttributes(path.c_str());
  return attributes != kInvalidAttributes && (attributes & kAttrDirectory);
}

bool CurrentDir(std::string* dir) {
  char buffer[kMaxPath + 1];
  // A return of 0 from GetCurrentDir means failure; the buffer holds kMaxPath characters plus the
  // terminator.
  if (GetCurrentDir(buffer, sizeof buffer) == 0) return false;
  *dir = buffer;
  return true;
}

// Adds the run of a folder's batch file; the runs found below the folder
// (from `firstBelow` on) that no folder in between waits for wait for this
// one.
void AddJob(Run* run, const std::string& dir, const char* mod, size_t firstBelow) {
  // `job` is the index the new job gets once pushed. Only jobs from this folder's subtree lie from
  // `firstBelow` on, and only those still without a waiter are linked, so each one waits for its
  // nearest enclosing job. Example: with firstBelow 2, a grandchild's job 2 already waits for its
  // parent's job 3; this folder becomes job 4 and only job 3 gets waiter 4.
  size_t job = run->jobs.size();
  for (size_t below = firstBelow; below < job; ++below) {
    if (run->jobs[below].waiter == kNoWaiter) run->jobs[below].waiter = job;
  }
  RebuildJob added;
  added.dir = dir;
  added.mod = mod;
  // The warnings gathered since the previous job travel with this one; clearing afterwards leaves
  // the moved-from string empty for the next folder.
  added.before = std::move(run->messages);
  run->messages.clear();
  run->jobs.push_back(std::move(added));
}

void UpdateTree(Run* run, DirState* state, std::string path, int distance);

// Takes in one counted entry that is no signature file; walks it at once
// when it is a subdirectory.
void CountEntry(Run* run, DirState* state, const std::string& path, const FindData& entry,
                int distance) {
  bool isDir = (entry.attributes & kAttrDirectory) != 0;
  // Only files feed `newest`; a subdirectory adds just its index.htm time, through its own walk
  // below.
  if (!isDir && entry.writeTime > state->newest) state->newest = entry.writeTime;
  // Kept so the parent can weigh this folder's index.htm time against its own signature time.
  if (SameNoCase(entry.name, "index.htm")) state->indexTime = entry.writeTime;
  // Files stop here, and so does any directory the guard refuses to enter.
  if (!isDir || !run->guard.Enter((path + entry.name).c_str(), entry.attributes)) return;
  DirState sub;
  // A distance of -1 stays -1; otherwise each level adds one, so 2 here becomes 3 in the child.
  UpdateTree(run, &sub, path + entry.name, distance < 0 ? -1 : distance + 1);
  // A rebuilt child forces the parent's rebuild, which is why children are walked before the
  // parent is judged.
  if (sub.updated) state->updated = true;
  if (sub.indexTime > state->newest) state->newest = sub.indexTime;
}

void ListDirectory(Run* run, DirState* state, const std::string& path, int distance) {
  auto signature = [state](const FindData& entry) {
    state->signatureName = entry.name;
    state->signatureTime = entry.writeTime;
  };
  auto counted = [&](const FindData& entry) { CountEntry(run, state, path, entry, distance); };
  // The path already ends in a backslash, so this pattern lists the folder's own entries.
  ListSignedFolder((path + "*").c_str(), &state->checksum, signature, counted);
}

void UpdateTree(Run* run, DirState* state, std::string path, int distance) {
  // Names are appended directly to the path, so it must end in a backslash.
  if (path.empty() || path.back() != '\\') path += '\\';
  // Below the top, a nested icons directory restarts the distance at 0, and its warning waits in
  // `messages` until the next job.
  if (distance > 0 && IsDirectory(path + "icons")) {
    run->messages += "FOLDMAP Warning:  Another icons directory was found at\n";
    run->messages += "   \"" + path + "icons\".\n";
    distance = 0;
  }
  // The jobs added while walking below this folder are exactly those from this index on.
  size_t firstBelow = run->jobs.size();
  ListDirectory(run, state, path, distance);
  // The expected name depends on both the checksum and the distance, so a folder moved to another
  // level no longer matches.
  state->expectedName = ExpectedSignatureName(state->checksum, distance);
  // Example: a file written after the signature file's time raises `newest` above it and marks the
  // folder changed, even when the name still matches.
  bool changed = state->expectedName != state->signatureName || state->newest > state->signatureTime;
  bool needed = changed || state->updated;
  bool hasBatch = PathExists((path + kBatchName).c_str());
  // A folder without a batch file forces nothing above it.
  state->updated = hasBatch && needed;
  if (state->updated) {
    // Without /A the mod value is null, so no variable is set; with /A it is "1".
    AddJob(run, path, run->always ? "1" : nullptr, firstBelow);
  } else if (hasBatch && run->always) {
    // With /A a folder that holds the batch file runs even when unchanged, with mod "0".
    AddJob(run, path, "0", firstBelow);
  }
}

bool IsAlwaysSwitch(const char* arg) {
  // Accepts exactly "/A", "-A" or their lower-case forms; any longer text is no switch.
  return (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'A' || arg[1] == 'a') && arg[2] == '\0';
}

}  // namespace

int RunFoldmap(int argc, char** argv) {
  bool always = false;
  if (argc > 1) {
    // Anything else in first place prints the help; arguments after the first are never read.
    if (!IsAlwaysSwitch(argv[1])) {
      for (const char* line : kHelp) printf("%s\n", line);
      return 0;
    }
    always = true;
  }
  std::string start;
  if (!CurrentDir(&start)) {
    fputs(kNoCwd, stderr);
    return 2;
  }
  Run run(start.c_str());
  run.always = always;
  DirState state;
  UpdateTree(&run, &state, start, FindIconsDir());
  bool anyUpdated = false;
  for (const RebuildJob& job : run.jobs) {
    // A null mod or "1" marks a folder that needed its rebuild; "0" jobs exist only because of /A.
    if (!job.mod || job.mod[0] == '1') anyUpdated = true;
  }
  // A rebuild that failed is no success, though the others went on.
  if (!RunRebuildJobs(run.jobs, run.messages, ProcessorCount())) return 2;
  // Exit 0 when any folder needed rebuilding or whenever /A was given; otherwise 1 after reporting
  // that all is up to date.
  if (anyUpdated || run.always) return 0;
  printf("FOLDMAP:  All directories are up-to-date.\n");
  return 1;
}
