#include "platform/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/errors.h"
#include "platform/testing/test_support.h"

namespace {

// The whole file as the reader gives it, in reads of `block` bytes.
std::string ReadAllOf(FileReader* reader, size_t block) {
  std::string text;
  char buffer[64];
  for (size_t n; (n = reader->Read(buffer, block)) > 0;) text.append(buffer, n);
  return text;
}

struct TextCase {
  const char* content;
  const char* text;  // as text mode reads it
};

// CRs before LFs go, wherever the reads happen to cut the file.
const TextCase kTextCases[] = {
    {"a\r\nb\r\n", "a\nb\n"},
    {"a\rb\r", "a\rb\r"},
    {"a\r\r\nb", "a\r\nb"},
    {"\r\n\r\n", "\n\n"},
    {"\r\r\r\n", "\r\r\n"},
    {"\r", "\r"},
    {"plain\n", "plain\n"},
    {"", ""},
};

TEST(FileReader, TextModeDropsEachReturnBeforeALineFeedAcrossReads) {
  TempDrive drive;
  for (const TextCase& c : kTextCases) {
    drive.Write("t.htm", c.content);
    for (size_t block : {2, 3, 4, 64}) {
      FileReader reader;
      ASSERT_TRUE(reader.Open("C:\\t.htm", true));
      EXPECT_EQ(ReadAllOf(&reader, block), c.text) << c.content << " in blocks of " << block;
    }
    FileReader binary;
    ASSERT_TRUE(binary.Open("C:\\T.HTM", false));
    EXPECT_EQ(ReadAllOf(&binary, 64), c.content);
  }
}

TEST(FileReader, BinarySkipMovesOnAndPastTheEnd) {
  TempDrive drive;
  drive.Write("b.gif", "0123456789");
  FileReader reader;
  ASSERT_TRUE(reader.Open("C:\\b.gif", false));
  char buffer[4];
  ASSERT_EQ(reader.Read(buffer, 2), 2u);
  ASSERT_TRUE(reader.Skip(5));
  ASSERT_EQ(reader.Read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  ASSERT_TRUE(reader.Skip(100));
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 0u);
}

TEST(FileReader, OpensOnlyRegularFiles) {
  TempDrive drive;
  drive.MakeDir("folder");
  ASSERT_EQ(mkfifo(drive.Host("pipe.htm").c_str(), 0666), 0);
  FileReader reader;
  EXPECT_FALSE(reader.Open("C:\\missing.htm", true));
  EXPECT_EQ(LastErrorCode(), kErrorFileNotFound);
  EXPECT_FALSE(reader.Open("C:\\folder", true));
  EXPECT_EQ(LastErrorCode(), kErrorAccessDenied);
  EXPECT_FALSE(reader.Open("C:\\pipe.htm", false));
  EXPECT_FALSE(reader.IsOpen());
  char buffer[8];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 0u);
}

}  // namespace
