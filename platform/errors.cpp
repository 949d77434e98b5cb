// The last error of the platform calls, one per thread: the code and its
// text, both set together by the call that failed.
#include "platform/errors.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/errors_host.h"

namespace {

// A code of 0 with empty text means no failure is recorded; the setters below always write both
// fields together.
struct LastError {
  long code = 0;
  std::string text;
};

// Each thread keeps its own copy, so a failure on one thread never overwrites what another thread
// reads back.
thread_local LastError lastError;

struct ErrorText {
  long code;
  const char* text;
};

// Windows' wording of the codes the platform calls report.
const ErrorText kTexts[] = {
    {kErrorFileNotFound, "The system cannot find the file specified."},
    {kErrorPathNotFound, "The system cannot find the path specified."},
    {kErrorAccessDenied, "Access is denied."},
    {kErrorNotEnoughMemory, "Not enough memory resources are available to process this command."},
    {kErrorNotSameDevice, "The system cannot move the file to a different disk drive."},
    {kErrorWriteProtect, "The media is write protected."},
    {kErrorSharingViolation,
     "The process cannot access the file because it is being used by another process."},
    {kErrorFileExists, "The file exists."},
    {kErrorOpenFailed, "The system cannot open the file."},
    {kErrorDiskFull, "There is not enough space on the disk."},
    {kErrorDirNotEmpty, "The directory is not empty."},
    {kErrorInsufficientBuffer, "The data area passed to a system call is too small."},
    {kErrorAlreadyExists, "Cannot create a file when that file already exists."},
    {kErrorFilenameTooLong, "The filename or extension is too long."},
};

// Linear search of the table; a code with no entry gets empty text. For example, kErrorGenFailure
// (31) has no entry, so SetError(31L) leaves the text empty.
const char* TextOf(long code) {
  for (const ErrorText& entry : kTexts) {
    if (entry.code == code) return entry.text;
  }
  return "";
}

// The Windows code for the failures programs see most; 0 for the others.
long WindowsCode(int error) {
  // Several errno values share one code: EACCES, EPERM and EISDIR all become access denied (5).
  switch (error) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kErrorAccessDenied;
    case EEXIST: return kErrorAlreadyExists;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case ENOSPC: return kErrorDiskFull;
    case ENAMETOOLONG: return kErrorFilenameTooLong;
    case EMFILE:
    case ENFILE: return kErrorOpenFailed;
    case EROFS: return kErrorWriteProtect;
    case EXDEV: return kErrorNotSameDevice;
    case EBUSY: return kErrorSharingViolation;
    case ENOMEM: return kErrorNotEnoughMemory;
    default: return 0;
  }
}

}  // namespace

namespace weft_host {

void SetError(long code) {
  lastError.code = code;
  lastError.text = TextOf(code);
}

// Any non-empty text is recorded as kErrorGenFailure; empty text sets code 0, which is the same as
// clearing.
void SetError(const std::string& text) {
  lastError.code = text.empty() ? 0 : kErrorGenFailure;
  lastError.text = text;
}

// ENOENT becomes code 2 with Windows' wording; an unmapped value such as EIO keeps strerror's text
// under code 31.
void SetErrno(int error) {
  long code = WindowsCode(error);
  if (code != 0) {
    SetError(code);
  } else {
    SetError(strerror(error));
  }
}

}  // namespace weft_host

const char* LastErrorText() { return lastError.text.c_str(); }

long LastErrorCode() { return lastError.code; }

// With errno left at 0, WindowsCode would give 0 and strerror(0) would be recorded as a failure,
// so EIO is used instead.
void NoteStreamFailure() { weft_host::SetErrno(errno != 0 ? errno : EIO); }

// Code 0 has no table entry, so both the code and the text end up cleared.
void ClearLastError() { weft_host::SetError(0L); }
