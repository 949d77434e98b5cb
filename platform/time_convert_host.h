// The platform sources' side of time_convert.h: host times as Windows file
// times and back. Platform sources only.
#pragma once

#include <time.h>

#include "platform/time_convert.h"

namespace weft_host {

FileTime ToFileTime(const struct timespec& time);
struct timespec ToTimespec(FileTime time);

}  // namespace weft_host
