// The index builder's scan tree: one node per start directory, subdirectory
// and catalogued record, all kept in one list in scan order; a node knows
// its parent, so a record's full path is rebuilt from its ancestors.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shared/entry.h"

struct DirEntry {
  std::string name;          // the start path, a subdirectory or a file name
  Entry* entry = nullptr;    // owned: the record's entry; none for directory nodes
  DirEntry* next = nullptr;  // the next node of the list
  DirEntry* parent = nullptr;
  // A directory record's thumbnail field, found while its directory was
  // listed (hasFolderThumbnails); else it is to be looked up when written.
  std::string folderThumbnails;
  bool hasFolderThumbnails = false;
  // A record's database line, made as soon as its entry was read; empty
  // when it is to be made when written.
  std::string line;
  // With the line: the key that the sort orders the record by first.
  std::string sortKey;
};

// The one list of nodes, appended at its tail.
class DirEntryList {
 public:
  DirEntryList() = default;
  ~DirEntryList();  // frees every node with its entry
  DirEntryList(const DirEntryList&) = delete;
  DirEntryList& operator=(const DirEntryList&) = delete;

  // Appends a node with the name; takes the entry (may be null).
  DirEntry* Append(std::string name, Entry* entry, DirEntry* parent);
  // Appends a node made elsewhere, with its entry (may be null); takes both.
  void Link(DirEntry* node, DirEntry* parent);

  DirEntry* head = nullptr;
  DirEntry* tail = nullptr;
  long count = 0;
  // The nodes that carry an entry, in list order, gathered as they come.
  std::vector<DirEntry*> records;
};

// Bytes of a record path buffer: 259 characters and the terminator.
constexpr size_t kRecordPathSize = 260;

// The node's full path: its ancestors' names from the start path down,
// joined with '\' (none doubled after a root such as "C:\"), then the
// node's own name; cut to size - 1 characters. Returns the buffer.
char* RecordPath(const DirEntry* node, char* buffer, size_t size);
