// Reading a file by OpenFile's rules straight from its descriptor into a
// buffer of the caller's, without a C stream: for readers of many small files
// on several threads, where opening and closing a stream take a lock that
// every thread shares, and its buffer an allocation of its own.
#pragma once

#include <cstddef>

class FileReader {
 public:
  FileReader() = default;
  ~FileReader() { Close(); }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Opens `path` as OpenFile(path, text ? "r" : "rb") does: never a
  // directory or anything but a regular file. False, with the error set
  // (errors.h), when it cannot; a reader already open is closed first.
  bool Open(const char* path, bool text);
  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to `size` bytes (at least 2) into `buffer` from where the
  // reader stands; 0 at the end of the file or when it cannot be read on. In
  // text mode a CR that stands before an LF is dropped, as OpenFile's text
  // streams drop it.
  size_t Read(char* buffer, size_t size);
  // Moves `n` bytes on from where the reader stands, as a seek does (also
  // past the end, which the next read tells); binary mode only. False when
  // the reader cannot be moved.
  bool Skip(long n);
  void Close();

 private:
  size_t ReadText(char* buffer, size_t size);
  size_t DropReturns(char* buffer, size_t total, bool ended);

  int fd_ = -1;
  bool text_ = false;
  bool heldReturn_ = false;  // a CR read last, not yet known to stand before an LF
};
