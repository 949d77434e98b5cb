// The postpage run over its files: each news slide is written anew beside
// itself and then put in the old file's place.
#include "platform/path_hints.h"
#include "programs/postpage/post_run.h"

#include <cstdio>
#include <string>

#include "platform/drives.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "programs/postpage/news_slide.h"
#include "shared/paths.h"
#include "shared/report.h"
#include "shared/stream_written.h"
#include "shared/string.h"

namespace {

// Each entry is printed followed by a newline, so an entry that ends in "\n" leaves a blank line
// after it.
const char* const kHelpLines[] = {
    "POSTPAGE, Format Newsgroup Header, Version 1.04\n",
    "Formats the header of a newsgroup message which is contained as preformatted",
    "text in an HTML slide file.  If the slide file does not contain a preformatted",
    "newsgroup message, the slide file will not be modified.\n",
    "Usage:  postpage <slide file> [<slide file> [<slide file> [...]]]\n",
    "  <slide file>    The name of an HTML slide file that was created by the",
    "                  \"viewreel\" utility (may have wildcards).\n",
    "Exit Codes:",
    "  0   Success.  All files were processed -- no errors occurred.",
    "  1   An error occurred in one or more files.  All files were processed.",
    "  2   An unrecoverable error occurred which caused the program to abort.",
    "      Some files were not processed.",
};

// The formatted slide is written in the slide's own folder, so that putting
// it in place is one rename.
std::string TempPathBeside(const char* file) {
  // The string keeps the folder part of the slide's name, so "sub\b.htm" gives "sub\TEMP.$$$" and
  // a bare "a.htm" gives "TEMP.$$$" in the current folder.
  return std::string(file, BaseName(file)) + "TEMP.$$$";
}

bool SameFile(const char* a, const char* b) {
  std::string fullA = GetFullPathString(a), fullB = GetFullPathString(b);
  // If the full path can't be found, the files are taken as different. Otherwise names that differ
  // only in case, such as "temp.$$$" and "TEMP.$$$", count as the same file.
  return !fullA.empty() && CompareNoCase(fullA.c_str(), fullB.c_str()) == 0;
}

// kFileError marks the run as failed but goes on to the next file. kAbort ends the whole run.
enum class Outcome { kUnchanged, kFormatted, kFileError, kAbort };

Outcome ReportReadError(const char* file) {
  printf("Can't read file \"%s\".\n", file);
  return Outcome::kFileError;
}

// Writes the formatted copy of the open slide to the temporary file and puts
// it in the slide's place.
Outcome FormatOpenSlide(const char* file, FILE* input) {
  std::string temp = TempPathBeside(file);
  // A slide named like the temporary file would be overwritten by its own copy. It is reported as
  // a failed create, with an empty reason line.
  bool sameFile = SameFile(file, temp.c_str());
  FILE* output = sameFile ? nullptr : CreateReplacement(temp.c_str(), "w");
  if (!output) {
    std::string reason = sameFile ? "" : ReasonLine();
    fclose(input);
    fprintf(stderr, "Can't create temporary file \"%s\".\n%s", temp.c_str(), reason.c_str());
    return Outcome::kAbort;
  }
  // ferror is read before fclose, because the stream can't be asked once it is closed.
  bool written = FormatNewsHeader(input, output);
  bool readFailed = ferror(input) != 0;
  // StreamClosed comes first in the && so the output is closed even when FormatNewsHeader has
  // already failed.
  written = StreamClosed(output) && written;
  // The reason is read right after the output is closed, before fclose(input) and
  // DiscardReplacement run.
  std::string reason = ReasonLine();
  fclose(input);
  // After any write or read failure the temporary file is removed, so no half-written copy is left
  // behind.
  if (!written || readFailed) DiscardReplacement(temp.c_str());
  if (!written) {
    fprintf(stderr, "Error writing temporary file \"%s\".\n%s", temp.c_str(), reason.c_str());
    return Outcome::kAbort;
  }
  // A slide that could not be read to its end keeps its old text.
  if (readFailed) return ReportReadError(file);
  // When the replace fails, the temporary file is kept and named in the message so the formatted
  // text is not lost. The run stops here and later files are not touched.
  if (!ReplaceFile(temp.c_str(), file)) {
    fprintf(stderr, "Unable to replace file \"%s\".\n", file);
    fputs(ReasonLine().c_str(), stderr);
    fprintf(stderr, "Output is in temporary file \"%s\".\n", temp.c_str());
    return Outcome::kAbort;
  }
  return Outcome::kFormatted;
}

Outcome FormatSlideFile(const char* file) {
  FILE* input = OpenFile(file, "r");
  if (!input) {
    printf("Can't open file \"%s\".\n", file);
    fputs(UnmappedDriveNote(file).c_str(), stdout);
    return Outcome::kFileError;
  }
  // IsNewsSlide reads from the stream, so rewind is needed before formatting to start again at the
  // first line.
  bool news = IsNewsSlide(input);
  if (!news) {
    // A read error while checking the slide counts as a file error, not as a slide that was left
    // unchanged.
    bool readFailed = ferror(input) != 0;
    fclose(input);
    return readFailed ? ReportReadError(file) : Outcome::kUnchanged;
  }
  rewind(input);
  return FormatOpenSlide(file, input);
}

}  // namespace

void PrintPostpageHelp() {
  for (const char* line : kHelpLines) printf("%s\n", line);
}

// Formatted files are named on stdout. A file error changes only the exit code, while an abort
// returns at once and leaves the remaining files unprocessed.
int FormatSlideFiles(int count, char** files) {
  int exitCode = kPostOk;
  for (int i = 0; i < count; ++i) {
    switch (FormatSlideFile(files[i])) {
      case Outcome::kUnchanged: break;
      case Outcome::kFormatted: printf("%s\n", files[i]); break;
      case Outcome::kFileError: exitCode = kPostFileError; break;
      case Outcome::kAbort: return kPostAborted;
    }
  }
  return exitCode;
}
