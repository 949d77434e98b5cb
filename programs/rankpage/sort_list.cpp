/*
 * Sets the sort order of pages from a list file. AssignSortOrders reads the list a line at a time.
 * ParseSortLine strips each line's comment and an optional number and increment prefix, and the
 * prefix updates the running SortListState. SetFileSortOrder then writes the current number into
 * the page head of each existing file. After each file the number moves by the increment, clamped
 * to int range, and the one HTMLFile at file scope is read and written for each page in turn.
 */
#include "programs/rankpage/sort_list.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "pagehead/html_file.h"
#include "pagehead/page_name.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/path_hints.h"
#include "shared/chars.h"
#include "shared/paths.h"
#include "shared/report.h"
#include "shared/string.h"

namespace {

// Lines of the list are taken to this many characters.
constexpr size_t kLineLimit = 260;

// The one page head the program works with, reused for every page.
HTMLFile page;

// Saturates instead of wrapping, so INT_MAX plus an increment of 1 stays INT_MAX and the running
// number never wraps around.
int ClampToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Reads the text before the colon. A leading "+" adds to the current number, "-" subtracts from
// it, and leading digits replace it; digits after a comma set the increment. With number 7, "+3"
// gives 10, while ",2" changes only the increment.
void ApplyPrefix(const char* prefix, SortListState* state) {
  if (*prefix == '+')
    state->number = ClampToInt(static_cast<long long>(state->number) + ParseNumber(prefix + 1));
  else if (*prefix == '-')
    state->number = ClampToInt(static_cast<long long>(state->number) - ParseNumber(prefix + 1));
  else if (IsDigit(*prefix))
    state->number = ParseNumber(prefix);
  if (const char* comma = strchr(prefix, ',')) state->increment = ParseNumber(comma + 1);
}

// One line of the list, cut to kLineLimit characters; false at the end.
bool ReadListLine(FILE* list, std::string* line) {
  line->clear();
  int c = fgetc(list);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = fgetc(list)) {
    // Characters past kLineLimit are still read but not kept, so the next call starts on the next
    // line.
    if (line->size() < kLineLimit) line->push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace

char* ParseSortLine(char* line, SortListState* state) {
  // The comment is cut first, so a colon inside a comment is never taken as a prefix; everything
  // from the first '/' on is dropped.
  if (char* comment = strchr(line, '/')) *comment = 0;
  size_t length = strlen(line);
  while (length > 0 && IsSpace(line[length - 1])) line[--length] = 0;
  char* name = line;
  if (char* colon = strchr(line, ':')) {
    *colon = 0;
    ApplyPrefix(line, state);
    name = colon + 1;
  }
  while (IsSpace(*name)) ++name;
  return name;
}

void SetFileSortOrder(const char* path, int number) {
  char listed[kMaxPath + 1];
  CopyBounded(listed, path, sizeof listed);
  String name = PageNameString(listed);
  CreateMissingPage(name);
  if (!page.Read(name)) {
    Report(2000, "Error:  %s.\n", page.ErrorText());
    return;
  }
  char text[16];
  snprintf(text, sizeof text, "%d", number);
  // The number is formatted as "%d" text and compared with the stored sort order, so a page that
  // already has it is neither rewritten nor printed.
  if (strcmp(text, page.Info().Text(kSortOrder)) == 0) return;
  page.SetSortOrder(text);
  if (page.Write()) {
    printf("%3d: %s\n", number, path);
    return;
  }
  Report(1000, "Warning:  %s.\n", page.ErrorText());
  if (*page.SystemReason()) Report(0, "        %s\n", page.SystemReason());
}

int AssignSortOrders(const char* listName) {
  FILE* list = OpenFile(listName, "r");
  if (!list) {
    Report(2000, "Can't open file \"%s\".\n", listName);
    ReportLines(0, UnmappedDriveNote(listName));
    return MaxSeverity;
  }
  SortListState state;
  std::string line;
  while (ReadListLine(list, &line)) {
    char* name = ParseSortLine(line.data(), &state);
    // A line holding only a prefix, such as "100:", still sets the number for the next named file.
    if (!*name) continue;
    if (!FileExists(name)) {
      Report(1000, "Warning:  File \"%s\" does not exist.\n", name);
      continue;
    }
    SetFileSortOrder(name, state.number);
    // The number advances after each existing file, even when its page could not be read or
    // written.
    state.number = ClampToInt(static_cast<long long>(state.number) + state.increment);
  }
  fclose(list);
  return MaxSeverity;
}

void PrintRankpageHelp() {
  fputs(
      "RANKPAGE, Automatic HTML File Sort Order Setter, Version 1.02.\n\n"
      "Takes a sorted list of file names and assigns an incremental sort order number\n"
      "to each HTML file in the list.  Errors are logged to the Tessarin log file.\n\n"
      "RANKPAGE [sortfile]\n\n"
      "  sortfile      Name of the file which contains the pre-sorted list of file\n"
      "                names.\n\n"
      "Each line of the sortfile is in the following format:\n\n"
      "  [[sortorder][,increment]:][filename][//comment]\n\n"
      "Where,\n"
      "  sortorder     The sort order value to be assigned to the next file.\n"
      "  increment     The amount by which the sort order will be incremented after\n"
      "                assigning it to each subsequent file (default = 1).\n"
      "  filename      The name of the file to be assigned the next sort order value.\n"
      "                If this is not an HTML file, the HTML file with the same base\n"
      "                name will be used.\n"
      "  comment       A comment.\n",
      stdout);
}
