// The platform sources' side of file_replace.h: the replace step over host
// paths. Platform sources only.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace weft_host {

// The replace step of file_replace.h over host paths: puts the finished file
// `source` in the place of `target` (symbolic links followed, hard links
// kept, mode and owner carried over). The first form takes their lstat
// results (`found`: whether `target` exists).
bool PutInPlace(const std::string& source, const struct stat& st, const std::string& target,
                bool found, const struct stat& targetSt);
bool PutInPlace(const std::string& source, const std::string& target);

// The flushes to the disk that this process's replace steps and flushes
// ahead have made since it started, for tests.
uint64_t FlushesMade();

}  // namespace weft_host
