/*
 * Builds and frees the scan list: Append and Link add each node at the tail, count it and gather
 * it into records when it carries an entry. RecordPath rebuilds a node's path by recursing to the
 * root first, so names come out from the start path down.
 */
#include "programs/pagebase/dir_entry.h"

#include <cstring>

#include <utility>

namespace {

// Appends the node's path at *length, its ancestors first; never past size - 1.
void AppendPath(const DirEntry* node, char* buffer, size_t size, size_t* length) {
  if (node->parent) {
    AppendPath(node->parent, buffer, size, length);
    // The separator is added only when text before it does not already end in '\' (so "C:\" gets
    // none) and room stays for the terminator.
    if (*length > 0 && buffer[*length - 1] != '\\' && *length + 1 < size) buffer[(*length)++] = '\\';
  }
  // Every step caps *length at size - 1, so this never underflows.
  size_t room = size - 1 - *length;
  size_t nameLength = node->name.size();
  if (nameLength > room) nameLength = room;
  memcpy(buffer + *length, node->name.data(), nameLength);
  *length += nameLength;
}

}  // namespace

DirEntryList::~DirEntryList() {
  while (head) {
    DirEntry* node = head;
    head = node->next;
    delete node->entry;
    delete node;
    --count;
  }
  tail = nullptr;
}

DirEntry* DirEntryList::Append(std::string name, Entry* entry, DirEntry* parent) {
  DirEntry* node = new DirEntry;
  node->name = std::move(name);
  node->entry = entry;
  Link(node, parent);
  return node;
}

void DirEntryList::Link(DirEntry* node, DirEntry* parent) {
  node->parent = parent;
  node->next = nullptr;
  if (tail) {
    tail->next = node;
  } else {
    head = node;
  }
  tail = node;
  ++count;
  if (node->entry) records.push_back(node);
}

char* RecordPath(const DirEntry* node, char* buffer, size_t size) {
  if (size == 0) return buffer;
  size_t length = 0;
  AppendPath(node, buffer, size, &length);
  buffer[length] = '\0';
  return buffer;
}
