/*
 * Writes and reads the text lines of the index and keyword databases. Every writer sends each text
 * through the same filter, which turns TAB, CR and LF into blanks so that a line keeps its
 * TAB-separated fields. AppendIndexRecord builds an index line in a string, and WriteIndexRecord
 * writes that line with one fwrite. ParseIndexLine cuts a line in place and points the record's
 * texts into it, so the line must outlive the record. ReadIndexRecord does this to each line that
 * the LineReader hands out.
 */
#include "shared/index_db.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "shared/chars.h"
#include "shared/keywords.h"
#include "shared/line_reader.h"

namespace {

bool IsLineBreakOrTab(char c) { return c == '\t' || c == '\r' || c == '\n'; }

bool WriteSeparator(FILE* out, char c) { return putc(c, out) != EOF; }

// The index database is looked for here and up to four directories above.
constexpr const char* kUpLevels[] = {"", "..\\", "..\\..\\", "..\\..\\..\\", "..\\..\\..\\..\\"};

// Reads a decimal number as atoi does (no number gives 0).
int DecimalField(const char* text) { return static_cast<int>(strtol(text, nullptr, 10)); }

// Appends text with each TAB, CR and LF as a blank.
void AppendFieldText(std::string* line, const char* text) {
  if (!text) return;
  while (*text) {
    // strcspn measures the run up to the next TAB, CR, LF or the end; "a\tb" appends "a", then one
    // blank for the TAB, then "b".
    size_t run = strcspn(text, "\t\r\n");
    line->append(text, run);
    text += run;
    for (; IsLineBreakOrTab(*text); ++text) line->push_back(' ');
  }
}

}  // namespace

bool WriteFieldText(FILE* out, const char* text) {
  if (!text) return true;
  while (*text) {
    size_t run = strcspn(text, "\t\r\n");
    // A text that begins with a break gives a run of zero, and the fwrite is skipped.
    if (run && fwrite(text, 1, run, out) != run) return false;
    text += run;
    // Each TAB, CR or LF becomes a blank, so the line keeps its fields.
    for (; IsLineBreakOrTab(*text); ++text) {
      if (putc(' ', out) == EOF) return false;
    }
  }
  return true;
}

void AppendIndexRecord(std::string* line, const IndexRecord& record) {
  const char* texts[] = {record.title,    record.path,     record.description,
                         record.keywords, record.fileInfo, record.thumbnails};
  for (const char* text : texts) {
    AppendFieldText(line, text);
    line->push_back('\t');
  }
  // There is room for two ints of 11 characters each, up to eight hex digits, the TABs, the line
  // feed and the terminator.
  char numbers[48];
  // kind is passed as unsigned to match %04X; a kind of 10 prints as "000A".
  snprintf(numbers, sizeof numbers, "%d\t%d\t%04X\n", record.sortOrder, record.alias,
           static_cast<unsigned>(record.kind));
  line->append(numbers);
}

bool WriteIndexRecord(FILE* out, const IndexRecord& record) {
  std::string line;
  AppendIndexRecord(&line, record);
  return fwrite(line.data(), 1, line.size(), out) == line.size();
}

bool WriteKeywordLine(FILE* out, const char* path, const char* keywords) {
  return WriteFieldText(out, path) && WriteSeparator(out, '\t') && WriteFieldText(out, keywords) &&
         WriteSeparator(out, '\n');
}

bool ParseIndexLine(char* line, IndexRecord* record) {
  char* fields[kIndexFieldCount];
  char* cursor = line;
  for (int i = 0; i < kIndexFieldCount; ++i) {
    fields[i] = cursor;
    // The ninth field is not cut, so it runs to the end of the line and keeps any TABs inside it.
    if (i == kFieldKind) break;
    char* tab = strchr(cursor, '\t');
    // With fewer than eight TABs this returns false, but the TABs already replaced stay cut.
    if (!tab) return false;
    *tab = '\0';
    cursor = tab + 1;
  }
  // The check comes before any assignment, so a false return leaves the record untouched; an empty
  // ninth field also fails.
  if (!IsXDigit(*fields[kFieldKind])) return false;
  record->title = fields[kFieldTitle];
  record->path = fields[kFieldPath];
  record->description = fields[kFieldDescription];
  record->keywords = fields[kFieldKeywords];
  record->fileInfo = fields[kFieldFileInfo];
  record->thumbnails = fields[kFieldThumbnails];
  record->sortOrder = DecimalField(fields[kFieldSortOrder]);
  record->alias = DecimalField(fields[kFieldAlias]);
  record->kind = static_cast<int>(strtol(fields[kFieldKind], nullptr, 16));
  return true;
}

FILE* OpenIndexDatabase(const char* name, const char* mode, std::string* path) {
  // The first directory where OpenFile succeeds wins, so a database in the current directory hides
  // any above it.
  for (const char* up : kUpLevels) {
    std::string candidate = std::string(up) + name;
    if (FILE* stream = OpenFile(candidate.c_str(), mode)) {
      if (path) *path = candidate;
      return stream;
    }
  }
  return nullptr;
}

bool ReadIndexRecord(LineReader& lines, IndexRecord* record) {
  return lines.Next() && ParseIndexLine(lines.Text(), record);
}

String VisibleKeywords(const char* list) {
  if (!list) return String();
  std::string joined;
  const char* cursor = list;
  for (String item = NextKeyword(cursor); !item.IsNull(); item = NextKeyword(cursor)) {
    if (item.Text()[0] == '_') continue;
    if (!joined.empty()) joined += ", ";
    joined += item.Text();
  }
  // A list whose keywords are all hidden gives the null String, not an empty text.
  return joined.empty() ? String() : String(joined.c_str());
}
