/*
 * Routes the JPEG library's failures and every message. InitJpegErrors makes a fatal error print
 * its text and longjmp to the manager's jump buffer, which the caller must set with setjmp
 * beforehand. JpegFail does the same for the pipeline's own limits. Print sends each line to
 * standard error or to this thread's collecting string.
 */
#include "jpeg/jpeg_error.h"

#include <cstdarg>

namespace {

// Per thread, so a worker's collecting string takes only its own image's messages; null means
// standard error.
thread_local std::string* collected = nullptr;

// The library's own message text, sent where this thread's messages go.
void OutputMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  JpegMessage("%s", text);
}

[[noreturn]] void JumpToCaller(j_common_ptr cinfo) {
  // The cast holds because InitJpegErrors hands the library &manager->pub, the struct's first
  // member.
  longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

[[noreturn]] void ExitToCaller(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  JumpToCaller(cinfo);
}

void Print(const char* format, va_list args) {
  char line[JMSG_LENGTH_MAX + 200];
  vsnprintf(line, sizeof line, format, args);
  if (!collected) {
    fprintf(stderr, "%s\n", line);
    return;
  }
  *collected += line;
  *collected += '\n';
}

}  // namespace

jpeg_error_mgr* InitJpegErrors(JpegErrorManager* manager) {
  jpeg_std_error(&manager->pub);
  manager->pub.error_exit = ExitToCaller;
  manager->pub.output_message = OutputMessage;
  return &manager->pub;
}

void JpegFail(j_common_ptr cinfo, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Print(format, args);
  va_end(args);
  JumpToCaller(cinfo);
}

void CollectJpegMessages(std::string* text) { collected = text; }

void JpegMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Print(format, args);
  va_end(args);
}
