// Files read by their descriptors: opened by OpenFile's rules, read with
// read(2) into the caller's buffer.
#include "platform/file_read.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors_host.h"
#include "platform/files_host.h"

using namespace weft_host;

namespace {

// One read, going on after an interruption: a regular file gives fewer bytes
// than asked only at its end. 0 at the end and on an error.
size_t ReadOnce(int fd, char* buffer, size_t size) {
  for (;;) {
    ssize_t n = read(fd, buffer, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) {
      SetErrno(errno);
      return 0;
    }
  }
}

}  // namespace

bool FileReader::Open(const char* path, bool text) {
  Close();
  fd_ = OpenFileDescriptor(path, text ? "r" : "rb");
  text_ = text;
  heldReturn_ = false;
  return fd_ >= 0;
}

bool FileReader::Skip(long n) {
  if (fd_ < 0 || text_) return false;
  if (lseek(fd_, n, SEEK_CUR) >= 0) return true;
  SetErrno(errno);
  return false;
}

void FileReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

size_t FileReader::Read(char* buffer, size_t size) {
  if (fd_ < 0 || size < 2) return 0;
  return text_ ? ReadText(buffer, size) : ReadOnce(fd_, buffer, size);
}

// A CR is dropped when an LF follows it; one that ends what was read waits
// for the next read (or the end of the file) to tell.
size_t FileReader::ReadText(char* buffer, size_t size) {
  for (;;) {
    size_t held = heldReturn_ ? 1 : 0;
    if (held) buffer[0] = '\r';
    size_t n = ReadOnce(fd_, buffer + held, size - held);
    heldReturn_ = false;
    size_t kept = DropReturns(buffer, held + n, n == 0);
    // Only a CR that waits for its next character can leave nothing to give.
    if (kept > 0 || !heldReturn_) return kept;
  }
}

// In place: each CR before an LF goes; a last CR is held back unless the
// file has ended. Returns the bytes kept.
size_t FileReader::DropReturns(char* buffer, size_t total, bool ended) {
  char* first = static_cast<char*>(memchr(buffer, '\r', total));
  if (!first) return total;
  size_t kept = static_cast<size_t>(first - buffer);
  for (size_t i = kept; i < total; ++i) {
    char c = buffer[i];
    if (c == '\r' && i + 1 < total && buffer[i + 1] == '\n') continue;
    if (c == '\r' && i + 1 == total && !ended) {
      heldReturn_ = true;
      break;
    }
    buffer[kept++] = c;
  }
  return kept;
}
