// Whether a program's output reached its stream: buffered writes show a
// full disk or a closed file only when they are flushed.
#pragma once

#include <cstdio>

// Flushes the stream; true when that and every write before it succeeded.
// Otherwise the last error (LastErrorText) says why, where that is known.
bool StreamWritten(FILE* stream);
// Flushes and closes a stream that a file was written through; true when
// every write and the close succeeded. Otherwise the last error says why,
// where that is known.
bool StreamClosed(FILE* stream);
