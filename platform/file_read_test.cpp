#include "platform/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/testing/test_support.h"

namespace {

// The whole file as the reader gives it, in reads of `block` bytes.
std::string ReadAllOf(FileReader* reader, size_t block) {
  std::string text;
  char buffer[64];
  for (size_t n; (n = reader->Read(buffer, block)) > 0;) text.append(buffer, n);
  return text;
}

// What OpenFile's text stream gives: the reader must give the same.
std::string ReadAsStream(const char* path) {
  std::string text;
  FILE* file = OpenFile(path, "r");
  if (!file) return "(none)";
  for (int c; (c = fgetc(file)) != EOF;) text += static_cast<char>(c);
  fclose(file);
  return text;
}

// Files whose CRs stand before LFs, alone, in runs and at the end, so that
// reads of every size cut between a CR and what follows it.
const char* const kTextContents[] = {
    "a\r\nb\r\n", "a\rb\r", "a\r\r\nb", "\r\n\r\n", "\r\r\r\n", "\r", "plain\n", "",
};

TEST(FileReader, TextModeReadsAsOpenFilesTextStreamsWhereverReadsEnd) {
  TempDrive drive;
  for (const char* content : kTextContents) {
    drive.Write("t.htm", content);
    std::string expected = ReadAsStream("C:\\t.htm");
    for (size_t block : {2, 3, 4, 64}) {
      FileReader reader;
      ASSERT_TRUE(reader.Open("C:\\t.htm", true));
      EXPECT_EQ(ReadAllOf(&reader, block), expected) << content << " in blocks of " << block;
    }
    FileReader binary;
    ASSERT_TRUE(binary.Open("C:\\T.HTM", false));
    EXPECT_EQ(ReadAllOf(&binary, 64), content);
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
