// Host descriptors read and written whole, and host paths cut at their
// folder or resolved, for the platform sources:
// every call goes on after an interrupted system call and records why it
// failed (errors.h). Platform sources only.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace weft_host {

// Reads `fd` from where it stands to its end into `text`. `size`, when
// known, is the file's size at its open: a read that comes back short just
// there is the end, which spares the call that would only say so (a file
// that grew or shrank is read on to its end all the same).
bool ReadAll(int fd, std::string* text, off_t size = -1);
// Reads the host file whole (never blocking on a FIFO's open).
bool ReadWholeHostFile(const std::string& host, std::string* text);
// Writes every byte; a write that takes none fails as a full disk does.
bool WriteAll(int fd, const char* data, size_t size);
bool WriteAll(int fd, const std::string& text);
// Copies what `in` holds, from where it stands to its end, onto `out`.
bool CopyAll(int in, int out);

// The folder of a host path: the text before its last '/' ("/" for a name
// in the root, "." for a name without a folder).
std::string HostParent(const std::string& host);

// The host path with every symbolic link resolved; empty when it cannot be
// (it does not exist, or a folder on the way cannot be entered).
std::string RealHostPath(const std::string& host);
// True when `path` is `folder` or lies below it (both real host paths).
bool IsWithinHostFolder(const std::string& path, const std::string& folder);

}  // namespace weft_host
