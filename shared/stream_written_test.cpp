// Whether a file's writes reached it, and why not: the reason of a failed
// flush or close is kept, and a failure whose reason is gone shows none.
#include "shared/stream_written.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/testing/test_support.h"

namespace {

TEST(StreamWritten, FailuresKeepTheirReasonOrNone) {
  TempDrive drive;
  FILE* file = OpenFile("a.txt", "w");
  ASSERT_NE(file, nullptr);
  fputs("text", file);
  EXPECT_TRUE(StreamClosed(file));
  EXPECT_EQ(drive.Read("a.txt"), "text");

  // A full disk met when the buffered text is written.
  file = fopen("/dev/full", "w");
  ASSERT_NE(file, nullptr);
  fputs("text", file);
  EXPECT_FALSE(StreamClosed(file));
  EXPECT_STREQ(LastErrorText(), "There is not enough space on the disk.");

  // A write that failed before: why is no longer known, and an older
  // failure is not shown in its place.
  ASSERT_FALSE(DeleteFile("gone.txt"));
  file = fopen("/dev/full", "w");
  ASSERT_NE(file, nullptr);
  setvbuf(file, nullptr, _IONBF, 0);
  fputs("text", file);
  EXPECT_FALSE(StreamWritten(file));
  EXPECT_STREQ(LastErrorText(), "");
  EXPECT_FALSE(StreamClosed(file));
}

}  // namespace
