/*
 * Parses the tagscan command line, turns the start directory into a full path, and runs the
 * keyword tree scan so that the database lines go to standard output. Options and the single path
 * may come in any order. A help request stops parsing at once. The outcome becomes the exit code:
 * 0 on success, 1 for command line or path errors or when paths were skipped, 2 when the scan
 * fails, and OutputWriteFailed's code when output could not be written.
 */
#include "programs/tagscan/tagscan.h"

#include <cstdio>
#include <string>

#include "platform/drives.h"
#include "platform/path_hints.h"
#include "programs/tagscan/keyword_tree.h"
#include "shared/arguments.h"
#include "shared/chars.h"
#include "shared/filter_errors.h"
#include "shared/stream_written.h"

namespace {


// Each entry is printed with puts, which adds a line feed, so an entry ending in "\n" is followed
// by a blank line.
const char* const kHelp[] = {
    "TAGSCAN, Make an HTML Keyword Database, Version 1.23\n",
    "This utility scans the specified directory and all its subdirectories for HTML",
    "files that have keywords.  Each file that contains keywords is printed to",
    "standard output in the form \"<pathname><tab><keyword list>\" followed by a",
    "newline.  This output can be directed to a file, or piped to another utility",
    "such as \"TAGQUERY\".\n",
    "TAGSCAN [/A] [/N] [/P] [/I:file | /X:file] [drive | path]\n",
    "  /A       Scan all subdirectories, including ones without index files.",
    "           If \"/A\" is not specified, then directories that don't contain an",
    "           index file will be excluded, and subdirectories will not be scanned.",
    "  /N       Do not include hidden keywords in the database.",
    "  /P       Exclude directories with the keyword \"__private\" in their index.",
    "  /I:file  Include only directories which contain \"file\".",
    "  /X:file  Exclude directories which contain \"file\".",
    "  drive    The drive to scan (e.g. \"C:\").",
    "  path     Path to starting directory of tree to scan (default = current).",
    "\nIf a directory is excluded from scanning by using the /P, /I, or /X options,",
    "the index file for that directory is still scanned.  All other files and",
    "subdirectories in that directory are not scanned.  If the /I and /X files both",
    "exist, the /X file takes precidence, and the subdirectory is excluded.",
};

// kHelpShown means the help has already been printed, so the caller only returns 0.
enum ArgsResult { kRun, kHelpShown, kTwoPaths };

// The value of "/X:file" or "/Xfile".
const char* OptionValue(const char* arg) { return arg[2] == ':' ? arg + 3 : arg + 2; }

// Only the first character decides whether an argument is an option ('/' or '-'), and only the
// second decides which option it is, so "/Abc" acts as /A. An unknown letter, "/?", or a bare "-"
// (second character '\0') prints the help and returns at once, even if paths follow. A second path
// returns kTwoPaths as soon as it is seen.
ArgsResult ParseArgs(int argc, char** argv, KeywordScanOptions* options, std::string* start) {
  bool haveStart = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '/' && arg[0] != '-') {
      if (haveStart) return kTwoPaths;
      *start = arg;
      haveStart = true;
      continue;
    }
    // ToUpper makes "/a" and "/A" the same option.
    switch (ToUpper(arg[1])) {
      case 'A': options->allDirectories = true; break;
      case 'N': options->visibleOnly = true; break;
      case 'P': options->checkPrivate = true; break;
      case 'I': options->includeFile = OptionValue(arg); break;
      case 'X': options->excludeFile = OptionValue(arg); break;
      default:
        for (const char* line : kHelp) puts(line);
        return kHelpShown;
    }
  }
  return kRun;
}

// "X:" alone names the drive's root.
std::string StartPath(const std::string& start) {
  // Example: "D:" becomes "D:\", while "D:x" and "D:\x" are returned unchanged.
  if (start.size() == 2 && IsAlpha(start[0]) && start[1] == ':') return start + "\\";
  return start;
}

}  // namespace

int RunTagscan(int argc, char** argv) {
  // Checked before any option is parsed, so a refused path wins over help and the other errors.
  if (RefusedHostPath(argc, argv)) return 1;
  KeywordScanOptions options;
  // Without a path argument, the scan starts at the current directory.
  std::string start = ".";
  switch (ParseArgs(argc, argv, &options, &start)) {
    case kHelpShown:
      return 0;
    case kTwoPaths:
      fputs("Error:  Starting directory was specified twice on command line.\n", stderr);
      return 1;
    case kRun:
      break;
  }
  char full[kMaxPath];
  // The scan gets the full path, which is the prefix of every line it writes.
  if (!GetFullPath(StartPath(start).c_str(), full, sizeof full)) {
    fputs("Error:  Illegal path specified on command line.\n", stderr);
    fputs(UnmappedDriveNote(start.c_str()).c_str(), stderr);
    return 1;
  }
  KeywordScanResult result;
  // ScanKeywordTree returns false only when its reading pool fails to finish, and that case is
  // reported as out of memory.
  if (!ScanKeywordTree(full, options, stdout, &result)) {
    fputs("Error:  Out of memory.\n", stderr);
    return 2;
  }
  // writeFailed covers a failed line write during the walk; StreamWritten checks stdout as a whole
  // after the last line.
  if (result.writeFailed || !StreamWritten(stdout)) return OutputWriteFailed();
  // Skipped overlong paths still give exit code 1, even though every line that fitted was written.
  return result.pathsSkipped ? 1 : 0;
}
