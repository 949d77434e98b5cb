// Temporary files claimed by their lock, over POSIX calls.
#include "platform/rewrite_temp.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/drives_host.h"
#include "platform/errors.h"
#include "platform/errors_host.h"

namespace weft_host {

// A symbolic link makes the O_NOFOLLOW open fail with ELOOP, and the link itself is then unlinked.
// O_NONBLOCK keeps the open of a FIFO from waiting.
bool RemoveLeftover(const std::string& host) {
  int fd = open(CallPath(host), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return true;
  if (fd < 0 && errno != ELOOP) {
    SetErrno(errno);
    return false;
  }
  if (fd >= 0) {
    struct stat st;
    // A non-blocking exclusive flock fails while another program holds the lock on the file.
    bool busy = fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (busy) {
      close(fd);
      SetError(kErrorSharingViolation);
      return false;
    }
  }
  // The descriptor, and with it the lock, is kept until after the unlink. A file already gone
  // counts as removed.
  bool removed = unlink(CallPath(host)) == 0 || errno == ENOENT;
  if (!removed) SetErrno(errno);
  if (fd >= 0) close(fd);
  return removed;
}

int CreateLockedTemp(const std::string& host, int* lock, mode_t mode) {
  int fd = open(CallPath(host), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    if (errno == EEXIST) SetError(kErrorSharingViolation);
    else SetErrno(errno);
    return -1;
  }
  *lock = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (*lock < 0 || flock(*lock, LOCK_EX | LOCK_NB) != 0) {
    SetError(kErrorSharingViolation);
    if (*lock >= 0) close(*lock);
    *lock = -1;
    close(fd);
    return -1;
  }
  return fd;
}

bool StillOurs(int fd, const struct stat& st) {
  struct stat own;
  // Device and inode together identify the file.
  if (fstat(fd, &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino) return true;
  SetError(kErrorSharingViolation);
  return false;
}

void CarryOwnerAndMode(int fd, const struct stat& old) {
  // If the owner cannot be changed, the group alone is tried; passing (uid_t)-1 leaves the owner
  // as it is.
  bool owner = fchown(fd, old.st_uid, old.st_gid) == 0;
  bool group = owner || fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
  // The setuid, setgid and sticky bits are carried only when the owner was carried.
  mode_t mode = old.st_mode & (owner ? 07777 : 0777);
  // Without the old group, its permissions would go to another group.
  if (!group) mode &= ~static_cast<mode_t>(S_IRWXG);
  fchmod(fd, mode);
}

}  // namespace weft_host
