// The replace step over POSIX calls: temporary files claimed with a lock so
// that a leftover of a killed run can be told from one still being written,
// fsync before the rename, and symbolic and hard links kept intact.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/attributes_host.h"
#include "platform/drives_host.h"
#include "platform/errors.h"
#include "platform/errors_host.h"
#include "platform/file_replace_host.h"
#include "platform/files_host.h"
#include "platform/rewrite_temp.h"
#include "platform/time_convert_host.h"

using namespace weft_host;

namespace {

// The temporary files this process writes: host path -> a descriptor that
// holds the file's lock until the file is put in place or discarded, and
// whether the file is on the disk already (flushed ahead).
struct Claim {
  int lock = -1;
  bool flushed = false;
};

struct Claims {
  std::mutex mutex;
  std::map<std::string, Claim> locks;
};

Claims& TheClaims() {
  static Claims claims;
  return claims;
}

void Release(const std::string& host) {
  Claims& claims = TheClaims();
  std::lock_guard<std::mutex> hold(claims.mutex);
  auto found = claims.locks.find(host);
  if (found == claims.locks.end()) return;
  close(found->second.lock);
  claims.locks.erase(found);
}

void ClaimName(const std::string& host, int fd, bool flushed = false) {
  Release(host);
  Claims& claims = TheClaims();
  std::lock_guard<std::mutex> hold(claims.mutex);
  claims.locks[host] = Claim{fd, flushed};
}

// The claim of a temporary file; its lock is -1 when it has none.
Claim ClaimOf(const std::string& host) {
  Claims& claims = TheClaims();
  std::lock_guard<std::mutex> hold(claims.mutex);
  auto found = claims.locks.find(host);
  return found == claims.locks.end() ? Claim() : found->second;
}

// Creates the temporary file anew and claims it; -1 on failure.
int CreateLocked(const std::string& host) {
  int lock = -1;
  int fd = CreateLockedTemp(host, &lock);
  if (fd >= 0) ClaimName(host, lock);
  return fd;
}

// Every flush of a new version to the disk, counted for tests.
std::atomic<uint64_t> flushesMade{0};

int FlushToDisk(int fd) {
  flushesMade.fetch_add(1, std::memory_order_relaxed);
  return fsync(fd);
}

bool IsWriteMode(const char* mode) { return mode && mode[0] == 'w'; }

bool IsBinaryMode(const char* mode) {
  for (const char* p = mode; *p; ++p) {
    if (*p == 'b') return true;
  }
  return false;
}

// The host path of a Windows path, each component looked up without regard
// to case; `st` is the lstat of an existing path.
bool LookUp(const char* path, std::string* host, bool* found, struct stat* st) {
  WinPath resolved;
  if (!ResolvePath(path, &resolved) || !HostOf(resolved, host, found, st)) return false;
  if (resolved.parts.empty()) {
    SetError(kErrorAccessDenied);
    return false;
  }
  return true;
}

// The host path of the temporary name `temp` of a file opened with `mode`,
// and whether a file of that name is there. False when the mode writes
// nothing or the path leads nowhere.
bool TemporaryHost(const char* temp, const char* mode, std::string* host, bool* found) {
  if (!IsWriteMode(mode)) {
    SetError("The parameter is incorrect.");
    return false;
  }
  struct stat st;
  return LookUp(temp, host, found, &st);
}

// Frees the temporary name `host` (`found`: a file has it) for a new file of
// this process: its earlier claim is released and a killed run's leftover
// removed. False when another program holds the name.
bool FreeTemporaryName(const std::string& host, bool found) {
  Release(host);
  return !found || weft_host::RemoveLeftover(host);
}

// The file a replacement is written to: the target itself, or for a symbolic
// link the file the link names. `exists` tells whether there is one.
struct Destination {
  std::string host;
  bool exists = false;
  struct stat st = {};
};

// Fills in the destination of a host path whose lstat is `st` (`found`
// tells whether it exists).
bool ResolveDestination(const std::string& host, bool found, const struct stat& st,
                        Destination* out) {
  out->host = host;
  out->exists = found;
  if (!found) return true;
  out->st = st;
  if (!S_ISLNK(st.st_mode)) return true;
  char* real = realpath(host.c_str(), nullptr);
  if (!real || stat(real, &out->st) != 0) {
    int error = errno;
    free(real);
    SetErrno(error);
    return false;
  }
  out->host = real;
  free(real);
  return true;
}

bool MayReplace(const Destination& destination) {
  if (!destination.exists) return true;
  const struct stat& st = destination.st;
  if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR)) return true;
  SetError(kErrorAccessDenied);
  return false;
}

bool WriteFully(int fd, const char* data, size_t size, off_t at) {
  while (size > 0) {
    ssize_t n = pwrite(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetErrno(n < 0 ? errno : ENOSPC);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

// Writes the finished temporary file into the target's own inode, so that
// every name of a hard-linked file shows the new version. The temporary file
// keeps the whole new version until the target is flushed.
bool WriteInPlace(const std::string& temp, const std::string& target) {
  int in = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  int out = in < 0 ? -1 : open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0 || out < 0) {
    SetErrno(errno);
    if (in >= 0) close(in);
    return false;
  }
  // Room for a longer version is taken first, so that a full disk refuses
  // it before a byte of the old one is overwritten.
  struct stat inStatus, outStatus;
  if (fstat(in, &inStatus) == 0 && fstat(out, &outStatus) == 0 && inStatus.st_size > outStatus.st_size &&
      fallocate(out, FALLOC_FL_KEEP_SIZE, 0, inStatus.st_size) != 0 && errno == ENOSPC) {
    SetErrno(errno);
    close(in);
    close(out);
    return false;
  }
  char buffer[65536];
  off_t at = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) SetErrno(errno);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteFully(out, buffer, static_cast<size_t>(n), at)) {
      ok = false;
      break;
    }
    at += n;
  }
  if (ok && (ftruncate(out, at) != 0 || FlushToDisk(out) != 0)) {
    SetErrno(errno);
    ok = false;
  }
  close(in);
  if (close(out) != 0 && ok) {
    SetErrno(errno);
    ok = false;
  }
  return ok;
}

// Most new files already have the old one's owner and mode: nothing to carry.
bool SameOwnerAndMode(const struct stat& a, const struct stat& b) {
  return a.st_uid == b.st_uid && a.st_gid == b.st_gid && (a.st_mode & 07777) == (b.st_mode & 07777);
}

// Flushes the temporary file (the file named `temp`, whose status is `st`)
// unless it was flushed ahead, and gives it the old file's owner and mode.
bool PrepareTemporary(const std::string& temp, const struct stat& st,
                      const Destination& destination) {
  Claim claim = ClaimOf(temp);
  int fd = claim.lock;
  bool own = fd < 0;
  if (!own && !StillOurs(fd, st)) return false;
  if (own) fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetErrno(errno);
    return false;
  }
  bool ok = claim.flushed || FlushToDisk(fd) == 0;
  if (!ok) SetErrno(errno);
  if (ok && destination.exists && !SameOwnerAndMode(st, destination.st)) {
    CarryOwnerAndMode(fd, destination.st);
  }
  if (own) close(fd);
  if (ok && destination.exists) CopyHiddenFlag(destination.host, temp);
  return ok;
}

}  // namespace

// One flush started by FileFlush::Start: a descriptor of its own for the
// file, and the flush's errno once it has ended.
struct FlushState {
  static constexpr int kPending = -1;
  int fd = -1;
  int result = kPending;
};

namespace {

// Flushes files to the disk on a few threads of their own, so that the disk
// takes several files' flushes together where one after another each would
// wait for the last. A flush's result is held in its state, which the
// FileFlush that started it owns.
class Flusher {
 public:
  void Start(const std::shared_ptr<FlushState>& state) {
    std::lock_guard<std::mutex> hold(mutex_);
    queue_.push_back(state);
    if (queue_.size() <= idle_ || threads_ == kThreads) {
      queued_.notify_one();
      return;
    }
    ++threads_;
    std::thread([this] { Work(); }).detach();
  }

  // The flush's errno (0: on the disk) once it has ended.
  int Wait(const FlushState& state) {
    std::unique_lock<std::mutex> hold(mutex_);
    finished_.wait(hold, [&] { return state.result != FlushState::kPending; });
    return state.result;
  }

 private:
  // Flushes in flight at once: more gain nothing on the disks measured.
  static constexpr int kThreads = 8;

  void Work() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
      ++idle_;
      queued_.wait(hold, [&] { return !queue_.empty(); });
      --idle_;
      std::shared_ptr<FlushState> state = std::move(queue_.front());
      queue_.pop_front();
      hold.unlock();
      int error = FlushToDisk(state->fd) == 0 ? 0 : errno;
      close(state->fd);
      hold.lock();
      state->result = error;
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable queued_, finished_;
  std::deque<std::shared_ptr<FlushState>> queue_;
  int threads_ = 0;
  size_t idle_ = 0;
};

Flusher& TheFlusher() {
  static Flusher* flusher = new Flusher;  // its threads may still wait while the process ends
  return *flusher;
}

// Folders whose file system keeps no unnamed files: asked once.
struct UnnamedRefusals {
  std::mutex mutex;
  std::set<std::string> folders;
};

UnnamedRefusals& TheRefusals() {
  static UnnamedRefusals refusals;
  return refusals;
}

bool RefusesUnnamed(const std::string& folder) {
  UnnamedRefusals& refusals = TheRefusals();
  std::lock_guard<std::mutex> hold(refusals.mutex);
  return refusals.folders.count(folder) != 0;
}

void NoteRefusal(const std::string& folder) {
  UnnamedRefusals& refusals = TheRefusals();
  std::lock_guard<std::mutex> hold(refusals.mutex);
  refusals.folders.insert(folder);
}

// An unnamed file gets its name through its descriptor's entry in /proc.
bool CanNameUnnamed() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

std::string FolderOf(const std::string& host) {
  size_t slash = host.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : host.substr(0, slash);
}

// The temporary file is in place (or gone into the target): its name is
// free again.
bool Done(const std::string& temp) {
  Release(temp);
  return true;
}

}  // namespace

namespace weft_host {

bool PutInPlace(const std::string& source, const struct stat& st, const std::string& target,
                bool found, const struct stat& targetSt) {
  if (!S_ISREG(st.st_mode)) {
    SetError(kErrorAccessDenied);
    return false;
  }
  Destination destination;
  if (!ResolveDestination(target, found, targetSt, &destination) || !MayReplace(destination)) {
    return false;
  }
  if (destination.exists && destination.st.st_dev == st.st_dev &&
      destination.st.st_ino == st.st_ino) {
    return Done(source);  // the same file under another letter case
  }
  if (!PrepareTemporary(source, st, destination)) return false;
  if (destination.exists && destination.st.st_nlink > 1) {
    if (!WriteInPlace(source, destination.host)) return false;
    unlink(source.c_str());
    return Done(source);
  }
  if (rename(CallPath(source), CallPath(destination.host)) == 0) return Done(source);
  if (errno != EXDEV) {
    SetErrno(errno);
    return false;
  }
  const struct stat* old = destination.exists ? &destination.st : nullptr;
  if (!CopyIntoPlace(source, destination.host, true, old)) return false;
  unlink(source.c_str());
  return Done(source);
}

bool PutInPlace(const std::string& source, const std::string& target) {
  struct stat st, targetSt;
  if (lstat(CallPath(source), &st) != 0) {
    SetErrno(errno);
    return false;
  }
  bool found = lstat(CallPath(target), &targetSt) == 0;
  if (!found && errno != ENOENT) {
    SetErrno(errno);
    return false;
  }
  return PutInPlace(source, st, target, found, targetSt);
}

}  // namespace weft_host

FILE* CreateReplacement(const char* temp, const char* mode) {
  std::string host;
  bool found = false;
  if (!TemporaryHost(temp, mode, &host, &found) || !FreeTemporaryName(host, found)) return nullptr;
  int fd = CreateLocked(host);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, IsBinaryMode(mode) ? "wb" : "w");
  if (!file) {
    SetErrno(errno);
    close(fd);
    unlink(host.c_str());
    Release(host);
  }
  return file;
}

bool ReplaceFile(const char* temp, const char* target) {
  std::string source, host;
  bool found = false, targetFound = false;
  struct stat st, targetSt;
  if (!LookUp(temp, &source, &found, &st) || !LookUp(target, &host, &targetFound, &targetSt)) {
    return false;
  }
  if (!found) {
    SetError(kErrorFileNotFound);
    return false;
  }
  return PutInPlace(source, st, host, targetFound, targetSt);
}

bool DiscardReplacement(const char* temp) {
  std::string host;
  bool found = false;
  struct stat st;
  if (!LookUp(temp, &host, &found, &st)) return false;
  bool removed = !found || unlink(host.c_str()) == 0;
  if (!removed) SetErrno(errno);
  Release(host);
  return removed;
}

bool RemoveLeftoverReplacement(const char* temp) {
  std::string host;
  bool found = false;
  struct stat st;
  if (!LookUp(temp, &host, &found, &st)) return false;
  return !found || RemoveLeftover(host);
}

bool CommitReplacement(FILE* file, bool written, const char* temp, const char* target) {
  written = ferror(file) == 0 && written;
  written = fclose(file) == 0 && written;
  if (written && ReplaceFile(temp, target)) return true;
  DiscardReplacement(temp);
  return false;
}

bool IsReplaceable(const char* target) {
  std::string host;
  bool found = false;
  struct stat st;
  if (!LookUp(target, &host, &found, &st)) return false;
  Destination destination;
  return ResolveDestination(host, found, st, &destination) && MayReplace(destination);
}

FILE* CreateUnnamedReplacement(const char* temp, const char* mode) {
  std::string host;
  bool found = false;
  if (!TemporaryHost(temp, mode, &host, &found)) return nullptr;
  std::string folder = FolderOf(host);
  if (!CanNameUnnamed() || RefusesUnnamed(folder)) {
    SetErrno(EOPNOTSUPP);
    return nullptr;
  }
  int fd = open(CallPath(folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Older kernels and some file systems say so in these ways.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) NoteRefusal(folder);
    SetErrno(errno);
    return nullptr;
  }
  // Locked from the start, so that once named it is never taken for a
  // killed run's leftover.
  FILE* file = flock(fd, LOCK_EX | LOCK_NB) == 0 ? fdopen(fd, IsBinaryMode(mode) ? "wb" : "w")
                                                 : nullptr;
  if (!file) {
    SetErrno(errno);
    close(fd);
  }
  return file;
}

FileTime UnnamedWriteTime(FILE* file) {
  struct stat st;
  return fstat(fileno(file), &st) == 0 ? ToFileTime(st.st_mtim) : 0;
}

FileFlush::FileFlush() = default;
FileFlush::~FileFlush() = default;
FileFlush::FileFlush(FileFlush&& other) noexcept = default;
FileFlush& FileFlush::operator=(FileFlush&& other) noexcept = default;

bool FileFlush::Start(FILE* file) {
  if (fflush(file) != 0 || ferror(file)) {
    SetErrno(errno ? errno : EIO);
    return false;
  }
  auto state = std::make_shared<FlushState>();
  state->fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
  if (state->fd < 0) {
    SetErrno(errno);
    return false;
  }
  state_ = state;
  TheFlusher().Start(state);
  return true;
}

bool FileFlush::Started() const { return state_ != nullptr; }

bool FileFlush::Finish() {
  int error = state_ ? TheFlusher().Wait(*state_) : EIO;
  if (error == 0) return true;
  SetErrno(error);
  return false;
}

bool NameReplacement(FILE* file, FileFlush flush, const char* temp) {
  // A failed flush is never retried: a second one may report success for
  // what never reached the disk.
  bool flushed = flush.Started();
  if (flushed && !flush.Finish()) {
    fclose(file);
    return false;
  }
  int fd = fileno(file);
  std::string host;
  bool found = false;
  struct stat st;
  bool named = LookUp(temp, &host, &found, &st) && FreeTemporaryName(host, found);
  if (named) {
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    named = linkat(AT_FDCWD, self, AT_FDCWD, CallPath(host), AT_SYMLINK_FOLLOW) == 0;
    if (!named && errno == EEXIST) SetError(kErrorSharingViolation);  // made again meanwhile
    else if (!named) SetErrno(errno);
  }
  // The claim holds the lock in a descriptor of its own once the file is
  // closed.
  int lock = named ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
  if (named && lock < 0) {
    SetErrno(errno);
    unlink(CallPath(host));
    named = false;
  }
  if (named) ClaimName(host, lock, flushed);
  fclose(file);
  return named;
}

void DiscardUnnamed(FILE* file) { fclose(file); }

namespace weft_host {

uint64_t FlushesMade() { return flushesMade.load(std::memory_order_relaxed); }

}  // namespace weft_host
