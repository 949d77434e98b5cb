// The times of files on disk, read through the file's listing data and set
// on the host file.
#include "platform/filetime.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/attributes.h"
#include "platform/drives_host.h"
#include "platform/errors_host.h"
#include "platform/time_convert_host.h"

bool GetFileTimes(const char* path, FileTime* creation, FileTime* access, FileTime* write) {
  FindData data;
  if (!GetFileInfo(path, &data)) return false;
  if (creation) *creation = data.creationTime;
  if (access) *access = data.accessTime;
  if (write) *write = data.writeTime;
  return true;
}

// The host keeps no settable creation time, so a creation time is accepted
// and left as it is.
bool SetFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                  const FileTime* write) {
  (void)creation;
  std::string host;
  if (!weft_host::HostOfPath(path, &host)) return false;
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (access) times[0] = weft_host::ToTimespec(*access);
  if (write) times[1] = weft_host::ToTimespec(*write);
  if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) {
    weft_host::SetErrno(errno);
    return false;
  }
  return true;
}
