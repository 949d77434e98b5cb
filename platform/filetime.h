// The times of files on disk as Windows file times. The time values and
// their conversions are time_convert.h's, which comes with this header.
#pragma once

#include "platform/time_convert.h"

// Null pointers leave a time unread or unchanged.
bool GetFileTimes(const char* path, FileTime* creation, FileTime* access, FileTime* write);
bool SetFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                  const FileTime* write);
