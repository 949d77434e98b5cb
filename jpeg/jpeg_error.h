// The error manager of the pipeline's decoder and encoder: the library's
// message goes to standard error and control returns to the caller through
// a jump, so one bad image costs only that image.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

struct JpegErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// Sets up the manager and returns its jpeg_error_mgr for cinfo.err. A fatal
// error prints the library's message and jumps to `jump`. Warnings (corrupt
// data, a premature end of the data, whose missing rest the library fills)
// are printed as the library prints them, the first one of an image, and
// counted in pub.num_warnings; the work goes on.
jpeg_error_mgr* InitJpegErrors(JpegErrorManager* manager);

// Prints the message and jumps to the manager's `jump` as a fatal error of
// the library does; for the pipeline's own limits.
[[noreturn]] void JpegFail(j_common_ptr cinfo, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Where the pipeline's messages go on the calling thread: standard error, or
// (with `text` set) the end of `text`, for a worker whose image's messages
// are printed later in their turn. Null goes back to standard error.
void CollectJpegMessages(std::string* text);

// Prints one line of the pipeline's (the newline is added) where the calling
// thread's messages go.
void JpegMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
