#include "programs/pagebase/index_db_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/names.h"
#include "programs/pagebase/progress.h"
#include "shared/chars.h"
#include "shared/dir_names.h"
#include "shared/image_size.h"
#include "shared/index_db.h"
#include "shared/line_reader.h"
#include "shared/paths.h"
#include "shared/report.h"
#include "shared/sitefiles.h"
#include "shared/string.h"
#include "shared/task_pool.h"

namespace {

const char* TitleOf(const DirEntry* node) {
  return node->entry && node->entry->title ? node->entry->title : "";
}

// A directory record's thumbnail field as its directory's listing gave it;
// null when it is to be looked up.
const char* FolderThumbnailsOf(const DirEntry* node) {
  return node->hasFolderThumbnails ? node->folderThumbnails.c_str() : nullptr;
}

int ComparePaths(const char* a, const char* b) {
  int order = CompareNoCase(a, b);
  return order ? order : strcmp(a, b);
}

int CompareRecordPaths(const DirEntry* a, const DirEntry* b) {
  char pathA[kRecordPathSize], pathB[kRecordPathSize];
  return ComparePaths(RecordPath(a, pathA, sizeof pathA), RecordPath(b, pathB, sizeof pathB));
}

// Appends one thumbnail item "name:width,height" after a ';'. An item is
// left out when its name and 12 characters do not fit the space left.
void AppendThumbnailItem(char* buffer, const char* name, long width, long height) {
  size_t used = strlen(buffer);
  size_t left = kThumbnailFieldSize - used;
  if (strlen(name) + 12 >= left) return;
  int written = snprintf(buffer + used, left, "%s%s:%ld,%ld", used ? ";" : "", name, width, height);
  if (written < 0 || static_cast<size_t>(written) >= left) buffer[used] = '\0';
}

bool IsFile(const char* path) { return GetPathKind(path) == PathKind::kFile; }

// Appends the item of the folder thumbnail `name` in `dir`, with its size.
void AppendFolderThumbnail(const std::string& dir, const char* name, char* buffer) {
  std::string path = JoinDirName(dir, name);
  uint32_t width = 0, height = 0;
  if (!ImageSize(path.c_str(), &width, &height)) width = height = 0;
  AppendThumbnailItem(buffer, name, width, height);
}

// The folder thumbnails beside a directory record's index page.
void FolderThumbnailItems(const char* recordPath, char* buffer) {
  char dir[kRecordPathSize];
  DirPart(recordPath, dir, sizeof dir);
  for (const char* const* name = FolderThumbNames(); *name; ++name) {
    if (IsFile(JoinDirName(dir, *name).c_str())) AppendFolderThumbnail(dir, *name, buffer);
  }
}

// The thumbnail field of an entry whose node has these folder thumbnails.
char* EntryThumbnailField(const Entry* entry, const char* folderThumbnails, const char* recordPath,
                          char* buffer) {
  *buffer = '\0';
  if (folderThumbnails) return CopyBounded(buffer, folderThumbnails, kThumbnailFieldSize);
  if (IsIndexName(recordPath)) {
    FolderThumbnailItems(recordPath, buffer);
    return buffer;
  }
  if (entry && entry->thumbnail && *entry->thumbnail) {
    AppendThumbnailItem(buffer, entry->thumbnail, entry->thumbWidth, entry->thumbHeight);
  }
  return buffer;
}

bool WriteRecord(const DirEntry* node, FILE* out) {
  if (!node->line.empty()) return fwrite(node->line.data(), 1, node->line.size(), out) == node->line.size();
  char path[kRecordPathSize];
  RecordPath(node, path, sizeof path);
  std::string line;
  AppendRecordLine(node->entry, path, FolderThumbnailsOf(node), &line);
  return fwrite(line.data(), 1, line.size(), out) == line.size();
}

// --- Merge -------------------------------------------------------------------

// One old database line: title, path and the rest, split at the first two TABs.
struct OldLine {
  const char* title = nullptr;
  const char* path = nullptr;
  const char* rest = nullptr;
  const char* baseName = nullptr;
};

bool IsBlank(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (!IsSpace(text[i])) return false;
  }
  return true;
}

class OldDatabase {
 public:
  OldDatabase(FILE* in, const char* start, MergeCounts* counts);

  // Reads up to the next line that stays: blank, damaged and overlong lines
  // are warned about and skipped, lines of the scanned tree are dropped.
  // False at the end of the input.
  bool ReadKept();
  const OldLine& Line() const { return line_; }

 private:
  bool Split(char* text, size_t length);
  bool InScannedTree(const char* path) const;
  void Skip(const char* what);

  LineReader reader_;
  std::string prefix_;  // the start path without its trailing '\'
  MergeCounts* counts_;
  OldLine line_;
};

OldDatabase::OldDatabase(FILE* in, const char* start, MergeCounts* counts)
    : reader_(in), prefix_(start), counts_(counts) {
  while (!prefix_.empty() && prefix_.back() == '\\') prefix_.pop_back();
}

void OldDatabase::Skip(const char* what) {
  EndProgressLine();
  Report(1000, "Warning:  Line %ld of the input database is %s; it was skipped.\n", reader_.Number(),
         what);
  ++counts_->skipped;
}

bool OldDatabase::Split(char* text, size_t length) {
  if (IsBlank(text, length)) {
    Skip("blank");
    return false;
  }
  char* pathTab = strchr(text, '\t');
  char* restTab = pathTab ? strchr(pathTab + 1, '\t') : nullptr;
  if (!restTab) {
    Skip("damaged (fewer than three fields)");
    return false;
  }
  *pathTab = '\0';
  *restTab = '\0';
  line_.title = text;
  line_.path = pathTab + 1;
  line_.rest = restTab + 1;
  line_.baseName = BaseName(line_.path);
  return true;
}

// Only the scanned start directory's own records are replaced: the same
// folders on another drive are another tree.
bool OldDatabase::InScannedTree(const char* path) const {
  if (CompareNoCaseN(path, prefix_.c_str(), prefix_.size()) != 0) return false;
  char next = path[prefix_.size()];
  return next == '\\' || next == '\0';
}

bool OldDatabase::ReadKept() {
  while (reader_.Next()) {
    if (!Split(reader_.Text(), reader_.Length())) continue;
    if (!InScannedTree(line_.path)) return true;
    ++counts_->deleted;
  }
  counts_->readFailed = reader_.Failed();
  return false;
}

bool WriteOldLine(const OldLine& line, FILE* out) {
  return fprintf(out, "%s\t%s\t%s\n", line.title, line.path, line.rest) >= 0;
}

// The database order between a new record and an old line: title, then
// name. The path takes no part, so an old line stays before every new record
// that sorts equal to it.
int CompareWithOldLine(const DirEntry* node, const OldLine& line) {
  int order = CompareNoCase(TitleOf(node), line.title);
  if (order) return order;
  return CompareNoCase(node->name.c_str(), line.baseName);
}

}  // namespace

std::vector<DirEntry*> CollectRecords(const DirEntryList& list) { return list.records; }

int CompareIndexRecords(const DirEntry* a, const DirEntry* b) {
  int order = CompareNoCase(TitleOf(a), TitleOf(b));
  if (order) return order;
  order = CompareNoCase(a->name.c_str(), b->name.c_str());
  if (order) return order;
  // The last key makes the order complete, so every run writes the same file.
  return CompareRecordPaths(a, b);
}

std::string IndexSortKey(const Entry* entry) { return NoCaseKey(entry && entry->title ? entry->title : ""); }

namespace {

// A record with its title lower-cased once: most records differ in their
// titles, which then compare as plain bytes, as CompareNoCase would order
// them.
struct Keyed {
  std::string title;
  DirEntry* node;
};

bool KeyedBefore(const Keyed& a, const Keyed& b) {
  int order = a.title.compare(b.title);
  return order ? order < 0 : CompareIndexRecords(a.node, b.node) < 0;
}

// Records below this many are sorted in one piece.
constexpr size_t kLeastSortedSideBySide = 4096;
constexpr size_t kSortParts = 8;  // a power of two

// Sorts the parts of `keyed` side by side, then merges them two by two, the
// merges of a round side by side too: the order is complete, so the result
// is the one a single sort gives. False when memory ran out.
bool SortSideBySide(std::vector<Keyed>* keyed) {
  auto at = [keyed](size_t part) { return keyed->begin() + static_cast<long>(keyed->size() * part / kSortParts); };
  TaskPool pool(TaskPool::SuitableThreads(kSortParts - 1));
  for (size_t part = 0; part < kSortParts; ++part) {
    pool.Add([&at, part] { std::sort(at(part), at(part + 1), KeyedBefore); });
  }
  for (size_t width = 1; width < kSortParts; width *= 2) {
    if (!pool.Wait()) return false;
    for (size_t part = 0; part < kSortParts; part += 2 * width) {
      pool.Add([&at, part, width] { std::inplace_merge(at(part), at(part + width), at(part + 2 * width), KeyedBefore); });
    }
  }
  return pool.Wait();
}

}  // namespace

bool SortIndex(std::vector<DirEntry*>* records) {
  // A record whose line was made with its entry has its key made then too.
  std::vector<Keyed> keyed;
  keyed.reserve(records->size());
  for (DirEntry* node : *records) {
    keyed.push_back({node->line.empty() ? IndexSortKey(node->entry) : std::move(node->sortKey), node});
  }
  if (keyed.size() < kLeastSortedSideBySide) {
    std::sort(keyed.begin(), keyed.end(), KeyedBefore);
  } else if (!SortSideBySide(&keyed)) {
    return false;
  }
  for (size_t i = 0; i < keyed.size(); ++i) (*records)[i] = keyed[i].node;
  return true;
}

char* FolderThumbnailField(const std::string& dir, const std::vector<ListedName>& names,
                           char* buffer) {
  *buffer = '\0';
  for (const char* const* name = FolderThumbNames(); *name; ++name) {
    const ListedName* listed = FindListed(names, *name);
    if (listed && !listed->IsDirectory()) AppendFolderThumbnail(dir, *name, buffer);
  }
  return buffer;
}

char* ThumbnailField(const DirEntry* node, const char* recordPath, char* buffer) {
  return EntryThumbnailField(node->entry, FolderThumbnailsOf(node), recordPath, buffer);
}

void AppendRecordLine(const Entry* entry, const char* recordPath, const char* folderThumbnails,
                      std::string* line) {
  char thumbnails[kThumbnailFieldSize];
  IndexRecord record;
  record.title = entry->title;
  record.path = recordPath;
  record.description = entry->description;
  record.keywords = entry->keywords;
  record.fileInfo = entry->fileInfo;
  record.thumbnails = EntryThumbnailField(entry, folderThumbnails, recordPath, thumbnails);
  record.sortOrder = entry->sortOrder;
  record.alias = entry->alias;
  record.kind = entry->kind;
  AppendIndexRecord(line, record);
}

bool WriteIndex(const std::vector<DirEntry*>& records, FILE* out, long* written) {
  *written = 0;
  // The lines made with their records go out a large piece at a time: a
  // call of the stream for each line would cost more than its copy.
  constexpr size_t kPiece = 1 << 16;
  std::string piece;
  piece.reserve(kPiece + 4096);
  auto flush = [&piece, out] {
    bool ok = fwrite(piece.data(), 1, piece.size(), out) == piece.size();
    piece.clear();
    return ok;
  };
  for (const DirEntry* node : records) {
    if (node->line.empty()) {
      if (!flush() || !WriteRecord(node, out)) return false;
    } else {
      piece += node->line;
      if (piece.size() >= kPiece && !flush()) return false;
    }
    ++*written;
  }
  return flush();
}

bool MergeIndex(const std::vector<DirEntry*>& records, const char* start, FILE* in, FILE* out,
                MergeCounts* counts) {
  OldDatabase old(in, start, counts);
  bool held = old.ReadKept();
  size_t next = 0;
  while (held || next < records.size()) {
    if (held && (next == records.size() || CompareWithOldLine(records[next], old.Line()) >= 0)) {
      // On a tie the old line goes first.
      if (!WriteOldLine(old.Line(), out)) return false;
      held = old.ReadKept();
      continue;
    }
    if (!WriteRecord(records[next++], out)) return false;
    ++counts->added;
  }
  return true;
}
