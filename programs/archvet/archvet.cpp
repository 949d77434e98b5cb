/*
 * Runs the archvet command. The /? and /! arguments print help texts. Otherwise
 * TakeBackupArguments fills a BackupRun with the options and the state of each path named, and the
 * code prints either the one-line row of /S or the report that ComposeBackupReport builds. In the
 * run's state, category 0 holds all files and categories from 1 up hold the important filespecs.
 * The exit code is 0 when nothing needs backing up or a /S row was printed, 1 when a backup is
 * needed or /S prints only its headings, and 2 when the path is refused or standard output could
 * not be written.
 */
#include "programs/archvet/archvet.h"

#include <cstdio>
#include <cstring>

#include "platform/path_hints.h"
#include "shared/arguments.h"
#include "shared/backup_report.h"
#include "shared/filter_errors.h"
#include "shared/stream_written.h"

namespace {

// PrintLines writes these lines with puts, which adds each newline, so an entry ending in \n
// leaves a blank line after it.
const char* const kHelpLines[] = {
    "Checks if one or more directories need to be backed up.  Scans each directory",
    "and all its subdirectories for files that are not archived (archive attr set).",
    "Reports the number of unarchived files and additional statistical information.\n",
    "ARCHVET [/C:size] [/L | /S] [/M:size] [/I:filespec [/I:filespec [...]]]",
    "       [/U:filespec [/U:filespec [...]]] [path [path [path [...]]]]\n",
    " /C:size    Specifies the size of a disk allocation unit (cluster), in bytes.",
    " /L         Formats the output in a multi-line format suitable for log files.",
    "            If no files need backing up, no output will be generated.",
    " /S         Formats the output in a single-line format suitable for log files.",
    "            If no files need backing up, no output will be generated.",
    "            Prints the column headings if no path parameters are specified.",
    " /M:size    Specifies the minimum size of an \"important\" file, in bytes.",
    " /I:fspec   Specifies a filespec which defines \"important\" files.",
    "            Additional information will be printed for each important filespec.",
    "            Type ARCHVET /! for additional information.",
    " /U:fspec   Specifies a filespec which defines \"unimportant\" files.",
    "            This negates the effect of the /I option for the specified files.",
    "            Type ARCHVET /! for additional information.",
    " path       The starting directory of the search tree (default = current).\n",
    "Returns exit code 0 if all files are backed up, or 1 if backup is needed.",
};

const char* const kConfigHelpLines[] = {
    "ARCHVET looks for a file called \"ARCHVET.INI\" in the directory of the first",
    "path parameter and in all its parent directories.  That file can list",
    "important and unimportant filespecs in the following format:\n",
    "  [Important Files]",
    "  filespec",
    "  filespec",
    "  ...\n",
    "  [Unimportant Files]",
    "  [path\\]filespec",
    "  [path\\]filespec",
    "  ...\n",
    "Each filespec has the following form:\n",
    "  [*][text][*][.[*][text][*]]\n",
    "where '*' stands for zero or more characters.  A filespec without an extension",
    "has an implicit extension of \".*\".  The path of an unimportant filespec is an",
    "\"ends with\" comparison with the directory of each file, so \"TEMP\\*.*\"",
    "matches the files of every directory called TEMP.",
};

// Takes the line count from the array type, so any fixed array of lines can be passed.
template <size_t N>
void PrintLines(const char* const (&lines)[N]) {
  for (const char* line : lines) puts(line);
}

// The size columns of a row: FormatSize without " bytes".
const char* Size(double bytes, char (&buffer)[kSizeTextSize]) {
  return FormatSize(bytes, buffer, false);
}

void PrintAge(double days) {
  if (days == 0) {
    fputs("    -", stdout);
  } else {
    printf("%5.0f", days);
  }
}

}  // namespace

void PrintColumnHeadings() {
  puts(" NOT ARCHIVED");
  puts(" Last Modified");
  puts("   (Days Ago)                        ---- IMPORTANT ----");
  puts(" Imp. All  Wgt.                      NOT ARCHIVED  TOTAL   NOT ARCHIVED   TOTAL");
  puts(" Max. Max. Ave.  Directory Name      Files  Bytes  Files   Files  Bytes   Bytes");
  puts(" ---- ---- ----  ------------------  -----  -----  -----   -----  -----   -----");
}

// Sums the important categories (index 1 and up) for the first column and the important counts and
// bytes, then prints one row with the all-files figures of category 0 beside them.
void PrintSingleLine(const BackupRun& run) {
  const BackupState& state = run.state;
  const BackupCategory& all = state.categories[0];
  int32_t count = 0;
  int32_t files = 0;
  double sum = 0;
  double bytes = 0;
  double max = 0;
  for (int i = 1; i < state.categoryCount; ++i) {
    const BackupCategory& category = state.categories[i];
    count += category.notArchivedCount;
    sum += category.sumAges;
    bytes += category.notArchivedBytes;
    files += category.fileCount;
    if (category.maxAge > max) max = category.maxAge;
  }
  // Files outside the important categories weigh one hundredth.
  double weighted = 0;
  if (all.notArchivedCount > 0) {
    double restSum = all.sumAges - sum;
    double restCount = all.notArchivedCount - count;
    // Example: a.doc is important and 10 days old, and b.jpg is 30 days old and not important.
    // That gives sum 10, restSum 30, restCount 1, so (10 + 0.3) / 1.01 ≈ 10.2, printed as 10. With
    // no important files the result is 0.4 / 0.02 = 20, the plain average. The guard above keeps
    // the divisor above zero.
    weighted = (sum + 0.01 * restSum) / (count + 0.01 * restCount);
  }
  PrintAge(max);
  PrintAge(all.maxAge);
  PrintAge(weighted);
  // Three buffers, because all three Size calls are evaluated before printf reads any of them.
  char important[kSizeTextSize], notArchived[kSizeTextSize], total[kSizeTextSize];
  // The names are padded or cut to exactly 18 characters so the columns stay under the headings.
  printf("  %-18.18s%7d%7s%7d %7d%7s %7s\n", run.names, count, Size(bytes, important), files,
         all.notArchivedCount, Size(all.notArchivedBytes, notArchived),
         Size(all.totalBytes, total));
}

// Gives the exit code once help has been ruled out; whether the output reached stdout is judged by
// the caller.
int CheckBackups(int argc, char** argv) {
  // 2, as for a report that was not written: a batch file that checks for
  // 1 still backs up.
  if (RefusedHostPath(argc, argv)) return 2;
  BackupRun run;
  TakeBackupArguments(argc, argv, &run);
  // /S never prints the multi-line report. With no path it prints the headings and returns 1; with
  // paths it prints the row only when a backup is needed and returns 0 either way.
  if (run.singleLine) {
    if (!run.pathSeen) {
      PrintColumnHeadings();
      return 1;
    }
    if (run.state.BackupNeeded()) PrintSingleLine(run);
    return 0;
  }
  // Only the multi-line forms fall back to the current directory when no path was given.
  if (!run.pathSeen) CheckCurrentDirectory(&run);
  // The log form stays silent when nothing needs backing up, even for a tree with no files, so it
  // never reaches the message below.
  if (run.logForm && !run.state.BackupNeeded()) return 0;
  if (run.state.categories[0].fileCount == 0) {
    fputs("No files were found.\n", stderr);
    // A path on a drive of no map names nothing: say which drives there are.
    for (int i = 1; i < argc; ++i) fputs(UnmappedDriveNote(argv[i]).c_str(), stderr);
    return 0;
  }
  // The three spaces indent the lines under each heading of the report, as in "   20 days ave".
  BackupReport report = ComposeBackupReport(run, "   ", run.logForm);
  printf("%s\n", report.text.c_str());
  if (run.logForm) putchar('\n');
  return run.state.BackupNeeded() ? 1 : 0;
}

int RunBackupCheck(int argc, char** argv) {
  // Help is recognized as the first argument only, or in whatever form IsHelpRequest accepts;
  // elsewhere "/?" reaches TakeBackupArguments like any other argument.
  if ((argc > 1 && strcmp(argv[1], "/?") == 0) || IsHelpRequest(argc, argv)) {
    PrintLines(kHelpLines);
    return 0;
  }
  if (argc > 1 && strcmp(argv[1], "/!") == 0) {
    PrintLines(kConfigHelpLines);
    return 0;
  }
  int code = CheckBackups(argc, argv);
  // A report that never reached its log must not pass for one that did; 2
  // still tells a batch file's "if errorlevel 1" to back up.
  if (!StreamWritten(stdout)) return OutputWriteFailed();
  return code;
}
