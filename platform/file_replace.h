// The one way programs put a new version of a file in place. The new text is
// written under a temporary name beside the file; the replace step flushes it
// to disk, gives it the old file's mode and owner and renames it over the old
// file in one step, so that a crash, a kill or a full disk leaves either the
// old file or the whole new one, never neither.
#pragma once

#include <cstdio>
#include <memory>

#include "platform/filetime.h"

// Opens the temporary file `temp` for writing the new version of a file
// (fopen mode "w", "wb" or "wt"). A file of that name that a killed run left
// behind is removed and made afresh; one that another running program is still
// writing is refused (null; LastErrorText says so). The name stays claimed by
// this process until ReplaceFile or DiscardReplacement take it, or the
// process ends.
FILE* CreateReplacement(const char* temp, const char* mode);

// Puts the finished file `temp` in the place of `target`:
// - the new file is flushed to disk first;
// - it takes the old file's owner and mode (never wider: permissions of a
//   group it could not be given are dropped) and its hidden flag;
// - it is renamed over the old file in one step; across devices it is first
//   copied beside the old file, then renamed;
// - a target that is a symbolic link is followed, and the file it names is
//   replaced; the link stays;
// - a target with several names (hard links) has the new content written
//   into it, so that every name shows the new version;
// - a read-only target or a directory is never replaced.
// A missing target is created. On failure the target is as it was and
// `temp` stays; LastErrorText says why.
bool ReplaceFile(const char* temp, const char* target);

// False when `target` exists and the replace step would refuse it: a
// read-only file, or no file at all (a directory). A missing target can be
// made.
bool IsReplaceable(const char* target);

// Deletes the temporary file of a new version that is not wanted, and
// releases its name.
bool DiscardReplacement(const char* temp);

// Removes what a killed run left under the temporary name `temp` (a link of
// that name goes itself, never what it names). A file that a running
// program, this one included, is still writing stays, and so does anything
// but a file. True when nothing is left under the name.
bool RemoveLeftoverReplacement(const char* temp);

// Closes `file` (opened by CreateReplacement of `temp`) and, when it was
// written whole (`written`, no stream error and a clean close), puts it in
// the place of `target`. Otherwise, or when the replace fails, the temporary
// file is deleted and `target` stays as it was. True when the new version
// is in place.
bool CommitReplacement(FILE* file, bool written, const char* temp, const char* target);

// --- New versions flushed ahead ---------------------------------------------
// A program that puts many new files in place one after another (a folder's
// slides) need not wait for each to reach the disk before it writes the
// next. It writes each new version to an unnamed file in the folder of its
// temporary name and starts its flush; the flushes of several files run side
// by side on threads of their own, and the disk takes them together. In its
// own order the program then names each file with its flush, which waits for
// the flush to end, after which ReplaceFile(temp, target) puts it in place
// without flushing it again. A kill at any moment leaves every target old or
// new: an unnamed file vanishes with the process, and the temporary name only
// ever holds a whole file that is on the disk.

// An unnamed file for writing (mode "w", "wb" or "wt") in the folder of the
// temporary name `temp`, locked as CreateReplacement's files are. Null on
// failure, and at once where the folder's file system keeps no unnamed files:
// the program then writes through CreateReplacement.
FILE* CreateUnnamedReplacement(const char* temp, const char* mode);
// The write time of `file` (from CreateUnnamedReplacement), 0 when unknown.
FileTime UnnamedWriteTime(FILE* file);

struct FlushState;

// The flush of one file to the disk, running on another thread. Its result
// is held here, by the file's own flush and nowhere else: a later file never
// takes it over (as one that gets the same descriptor number could), and it
// goes when this does. Empty until Start; moved, never copied.
class FileFlush {
 public:
  FileFlush();
  ~FileFlush();
  FileFlush(FileFlush&& other) noexcept;
  FileFlush& operator=(FileFlush&& other) noexcept;
  FileFlush(const FileFlush&) = delete;
  FileFlush& operator=(const FileFlush&) = delete;

  // Writes what `file` holds buffered and starts flushing it to the disk on
  // another thread, which keeps a descriptor of its own for the file until
  // the flush ends, so `file` may be closed at any time. False when the
  // buffered text could not be written (LastErrorText says why).
  bool Start(FILE* file);
  bool Started() const;
  // Waits until the flush has ended; false when it failed or was never
  // started (LastErrorText says why).
  bool Finish();

 private:
  std::shared_ptr<FlushState> state_;
};

// Gives `file` the name `temp` once `flush`, the file's own, has ended (what
// a killed run left under that name is removed; one that another running
// program writes is refused) and closes it. ReplaceFile(temp, target) then
// puts it in place as it does CreateReplacement's files, flushing it only
// when `flush` was never started. On failure, a failed flush included, the
// file is closed and gone. The flush's result goes with `flush`.
bool NameReplacement(FILE* file, FileFlush flush, const char* temp);
// Closes an unnamed file that is not wanted: it is gone (its flush, when one
// runs, ends on its own).
void DiscardUnnamed(FILE* file);
