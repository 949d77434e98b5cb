#include "shared/stream_written.h"

#include "platform/errors.h"

bool StreamWritten(FILE* stream) {
  if (fflush(stream) != 0) {
    NoteStreamFailure();
    return false;
  }
  if (!ferror(stream)) return true;
  // An earlier write failed, and why is no longer known.
  ClearLastError();
  return false;
}

bool StreamClosed(FILE* stream) {
  bool written = StreamWritten(stream);
  if (fclose(stream) == 0) return written;
  if (written) NoteStreamFailure();
  return false;
}
