// Whole reads, writes and copies over host descriptors, with the retries and
// the error records that every platform source needs of them.
#include "platform/host_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors_host.h"

namespace weft_host {
namespace {

// One read, again after an interruption: bytes read, 0 at the end, -1 on a
// failure (recorded).
ssize_t ReadSome(int fd, char* buffer, size_t size) {
  // Retries only on EINTR; any other failure is recorded through SetErrno before -1 comes back, so
  // callers just pass the result on.
  for (;;) {
    ssize_t n = read(fd, buffer, size);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    SetErrno(errno);
    return -1;
  }
}

}  // namespace

bool ReadAll(int fd, std::string* text, off_t size) {
  text->clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ReadSome(fd, buffer, sizeof buffer);
    // A result of 0 ends the read as a success; with -1 the error is already recorded.
    if (n <= 0) return n == 0;
    text->append(buffer, static_cast<size_t>(n));
    // Stops early only when this read came back short and the total equals the hint. With size 10,
    // one read of 10 ends it; with size 65536 the buffer fills, so one more read must return 0.
    if (static_cast<size_t>(n) < sizeof buffer && size >= 0 && text->size() == static_cast<size_t>(size)) {
      return true;
    }
  }
}

bool ReadWholeHostFile(const std::string& host, std::string* text) {
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    SetErrno(errno);
    return false;
  }
  bool read = ReadAll(fd, text);
  close(fd);
  return read;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) {
      SetErrno(errno);
      return false;
    }
    // A partial write moves past the bytes taken and writes the rest.
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const std::string& text) { return WriteAll(fd, text.data(), text.size()); }

bool CopyAll(int in, int out) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ReadSome(in, buffer, sizeof buffer);
    if (n <= 0) return n == 0;
    if (!WriteAll(out, buffer, static_cast<size_t>(n))) return false;
  }
}

std::string HostParent(const std::string& host) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a/b/" the last '/' is at 4, giving "/a/b"; for "/a" it is at 0, giving "/".
  return slash == 0 ? "/" : host.substr(0, slash);
}

std::string RealHostPath(const std::string& host) {
  // An empty path resolves as the root; the buffer realpath allocates is copied, then freed.
  char* real = realpath(host.empty() ? "/" : host.c_str(), nullptr);
  std::string text = real ? real : "";
  free(real);
  return text;
}

bool IsWithinHostFolder(const std::string& path, const std::string& folder) {
  // The root needs its own case: the boundary check would want a '/' after "/" and reject "/x".
  // For folder "/a", "/ab" fails it.
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace weft_host
