/*
 * Checks the Windows file calls against a scratch drive. Most tests write host files through a
 * TempDrive, call OpenFile, ReadWholeFile, DeleteFile, MoveFile or CopyFile with Windows paths in
 * various letter cases, and compare the streams, texts, errors and listings that result. The
 * OtherDevice fixture points WEFTDRIVES at two folders on different devices. This lets moves and
 * copies go down the cross-device path, and it skips when no second device is found.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/files_host.h"
#include "platform/filetime.h"
#include "platform/listing.h"
#include "platform/testing/test_support.h"

namespace {

// Reads through fgetc so that every byte passes through the stream's buffer and the cookie read
// functions. A 0xFF byte comes back as 255, not EOF, and a '\0' byte is kept.
std::string ReadStream(FILE* file) {
  std::string text;
  int c;
  while ((c = fgetc(file)) != EOF) text += static_cast<char>(c);
  return text;
}

struct TextModeCase {
  const char* content;
  const char* text;  // as read in text mode
};

// Traced through DropCarriageReturns, "a\r\r\nb" keeps the first CR because a CR follows it, and
// drops the second because an LF follows it. The result is "a\r\nb".
const TextModeCase kTextModeCases[] = {
    {"a\r\nb\r\n", "a\nb\n"},
    {"a\rb\r", "a\rb\r"},  // a CR that is not before an LF stays
    {"a\r\r\nb", "a\r\nb"},
    {"\r\n\r\n", "\n\n"},
    {"plain\n", "plain\n"},
    {"", ""},
};

TEST(TextMode, ReadingDropsCarriageReturnBeforeLineFeed) {
  TempDrive drive;
  for (const auto& c : kTextModeCases) {
    drive.Write("t.txt", c.content);
    // 't' is accepted and ignored: only 'b' chooses binary reading, so "r" and "rt" must read
    // alike.
    for (const char* mode : {"r", "rt"}) {
      FILE* file = OpenFile("C:\\t.txt", mode);
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(ReadStream(file), c.text) << c.content;
      fclose(file);
    }
    // "rb" goes to the binary reader, which hands back the bytes on disk unchanged.
    FILE* file = OpenFile("C:\\t.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadStream(file), c.content);
    fclose(file);
  }
}

TEST(TextMode, TellAndSeekCountTheCharactersRead) {
  TempDrive drive;
  // On disk this is 10 bytes; the text reader serves "ab\ncd\nef", which is 8 characters.
  drive.Write("t.txt", "ab\r\ncd\r\nef");
  FILE* file = OpenFile("C:\\t.txt", "r");
  ASSERT_NE(file, nullptr);
  char line[16];
  ASSERT_NE(fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "ab\n");
  long afterFirst = ftell(file);
  // 3 counts "ab\n" as served, not the 4 bytes "ab\r\n" on disk.
  EXPECT_EQ(afterFirst, 3);
  ASSERT_NE(fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "cd\n");
  ASSERT_EQ(fseek(file, afterFirst, SEEK_SET), 0);
  ASSERT_NE(fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "cd\n");
  ASSERT_EQ(fseek(file, 0, SEEK_END), 0);
  EXPECT_EQ(ftell(file), 8);
  // From the end at 8, stepping back 2 lands on 6, which is the start of "ef".
  ASSERT_EQ(fseek(file, -2, SEEK_CUR), 0);
  EXPECT_EQ(ReadStream(file), "ef");
  rewind(file);
  EXPECT_EQ(ReadStream(file), "ab\ncd\nef");
  EXPECT_EQ(fputc('x', file), EOF);  // a reading stream takes no writes
  fclose(file);
}

TEST(TextMode, LongTextReadsAndSeeksPastTheStreamBuffer) {
  TempDrive drive;
  std::string content, text;
  // 300 lines make a text many times the 512-byte buffer of the text stream. The positions 511,
  // 512 and 513 straddle its first refill, and seeking to the text's size leaves nothing to read.
  for (int line = 0; line < 300; ++line) {
    std::string words = "line " + std::to_string(line) + " of the text";
    content += words + "\r\n";
    text += words + "\n";
  }
  drive.Write("long.txt", content);
  FILE* file = OpenFile("C:\\long.txt", "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadStream(file), text);
  for (long position : {0L, 511L, 512L, 513L, 2000L, static_cast<long>(text.size())}) {
    ASSERT_EQ(fseek(file, position, SEEK_SET), 0) << position;
    EXPECT_EQ(ftell(file), position);
    EXPECT_EQ(ReadStream(file), text.substr(static_cast<size_t>(position))) << position;
  }
  fclose(file);
}

TEST(TextMode, WritingNeverAddsCarriageReturn) {
  TempDrive drive;
  // Writing goes through fdopen without translation, so "wt" and "wb" write the same bytes. The
  // "w" open truncates, so each mode starts from an empty file.
  for (const char* mode : {"w", "wt", "wb"}) {
    FILE* file = OpenFile("C:\\out.txt", mode);
    ASSERT_NE(file, nullptr);
    fputs("a\nb\r\n", file);
    fclose(file);
    EXPECT_EQ(drive.Read("out.txt"), "a\nb\r\n") << mode;
  }
  // "a" opens with O_APPEND, so the write lands after what the earlier mode left.
  FILE* file = OpenFile("C:\\out.txt", "a");
  ASSERT_NE(file, nullptr);
  fputs("c\n", file);
  fclose(file);
  EXPECT_EQ(drive.Read("out.txt"), "a\nb\r\nc\n");
}

TEST(OpenFile, RefusesDirectoriesAndSpecialFilesWithoutBlocking) {
  TempDrive drive;
  drive.MakeDir("dir");
  ASSERT_EQ(mkfifo(drive.Host("pipe").c_str(), 0666), 0);
  // Each open must return rather than hang on the FIFO. With O_NONBLOCK, an open for writing fails
  // with ENXIO, which OpenRegular reports as EACCES. An open for reading succeeds but is closed
  // once fstat shows a FIFO.
  for (const char* mode : {"r", "rb", "w", "a", "r+"}) {
    EXPECT_EQ(OpenFile("C:\\dir", mode), nullptr) << mode;
    EXPECT_EQ(OpenFile("C:\\pipe", mode), nullptr) << mode;
  }
  std::string text;
  EXPECT_FALSE(ReadWholeFile("C:\\pipe", &text));
  EXPECT_FALSE(ReadWholeFile("C:\\dir", &text));
  EXPECT_FALSE(CopyFile("C:\\pipe", "C:\\copy", false));
  EXPECT_FALSE(DeleteFile("C:\\dir"));
  EXPECT_TRUE(PathExists("C:\\dir"));
  // These fail for different reasons: a missing file, a missing folder, an unknown drive letter, a
  // mode ParseMode rejects, and a name with '?'.
  EXPECT_EQ(OpenFile("C:\\missing.txt", "r"), nullptr);
  EXPECT_EQ(OpenFile("C:\\nodir\\new.txt", "w"), nullptr);
  EXPECT_EQ(OpenFile("Q:\\x.txt", "w"), nullptr);
  EXPECT_EQ(OpenFile("C:\\x.txt", "z"), nullptr);
  EXPECT_EQ(OpenFile("C:\\bad?name", "w"), nullptr);
  // Only the FIFO is left: none of the failed opens or copies created a file.
  EXPECT_EQ(drive.Files(), std::vector<std::string>{"pipe"});
}

// A folder just listed keeps its names, and a file it listed as a regular
// one is opened without a status first: a listed file read so is read
// whole, and one replaced by a FIFO since the listing is still refused
// without blocking.
TEST(OpenFile, ListedFilesAreOpenedAtOnceAndChecked) {
  TempDrive drive;
  drive.Write("page.htm", "<p>\r\nhead\n");
  drive.Write("gone.htm", "x");
  drive.MakeDir("dir");
  FindData data;
  // The listing is what makes the folder keep its names, so the later opens take the open-first
  // path.
  FindState* listing = FindFirst("C:\\*", &data);
  ASSERT_NE(listing, nullptr);
  FindClose(listing);
  ASSERT_EQ(unlink(drive.Host("gone.htm").c_str()), 0);
  // The kept names still list gone.htm as a regular file, but a FIFO now stands there. The
  // open-first path opens it without blocking, fstat sees it is not regular, and the open is
  // closed again.
  ASSERT_EQ(mkfifo(drive.Host("gone.htm").c_str(), 0666), 0);
  std::string text;
  EXPECT_TRUE(ReadWholeFile("C:\\page.htm", &text));
  EXPECT_EQ(text, "<p>\r\nhead\n");
  FILE* file = OpenFile("C:\\page.htm", "r");
  ASSERT_NE(file, nullptr);
  char line[16];
  EXPECT_STREQ(fgets(line, sizeof line, file), "<p>\n");
  fclose(file);
  EXPECT_EQ(OpenFile("C:\\gone.htm", "r"), nullptr);
  EXPECT_FALSE(ReadWholeFile("C:\\gone.htm", &text));
  EXPECT_EQ(OpenFile("C:\\dir", "r"), nullptr);
}

TEST(Files, TextLinesSplitAtLineFeeds) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n\nb\r", {"a", "", "b"}},
      {"a\rb\n\n", {"a\rb", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLines(c.text), c.lines) << c.text;
}

TEST(Files, ReadWholeFileIsBinary) {
  TempDrive drive;
  std::string content("a\r\nb\0c", 6);
  drive.Write("bin", content);
  std::string text;
  // "BIN" differs from the host name "bin" only in letter case. The exact-name open misses, and
  // the lookup finds the file. The CRLF and the '\0' byte come back as written.
  ASSERT_TRUE(ReadWholeFile("C:\\BIN", &text));
  EXPECT_EQ(text, content);
  EXPECT_FALSE(ReadWholeFile("C:\\none", &text));
}

// Content of `size` bytes with every byte value.
std::string Bytes(size_t size) {
  std::string bytes(size, '\0');
  // Without i / 256 the pattern would repeat every 256 bytes. With it, byte 256 is (1792 + 1) &
  // 0xFF = 1 rather than 0, so a block read from a wrong offset shows up.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

TEST(Files, WholeFilesOfEverySizeAreReadToTheEnd) {
  TempDrive drive;
  // The sizes sit at the text buffer (512), the binary buffer (4096) and 64 KiB boundaries. Size 0
  // must give an empty text, not a failure.
  for (size_t size : {0, 1, 511, 512, 4096, 65535, 65536, 65537, 200000}) {
    std::string content = Bytes(size);
    drive.Write("f.bin", content);
    std::string text;
    ASSERT_TRUE(ReadWholeFile("C:\\f.bin", &text)) << size;
    EXPECT_EQ(text, content) << size;
    FILE* file = OpenFile("C:\\f.bin", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadStream(file), content) << size;
    fclose(file);
  }
}

TEST(Files, FilesWhoseSizeSaysNothingAreReadToTheEnd) {
  // Kernel files report a size of 0 (or a page) whatever they hold.
  TempDrive drive;
  // This adds drive P over /proc and keeps the drives already set.
  std::string drives = std::string(getenv("WEFTDRIVES")) + ";P=/proc";
  setenv("WEFTDRIVES", drives.c_str(), 1);
  std::string text;
  ASSERT_TRUE(ReadWholeFile("P:\\self\\status", &text));
  EXPECT_NE(text.find("Name:"), std::string::npos);
  // A final '\n' shows the read went on until end of file, not only as far as the reported size.
  EXPECT_EQ(text.back(), '\n');
  FILE* file = OpenFile("P:\\self\\status", "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadStream(file).substr(0, 5), "Name:");
  fclose(file);
}

TEST(Files, BinaryReadingSeeksAndTellsPastItsBuffer) {
  TempDrive drive;
  const std::string content = Bytes(20000);
  drive.Write("f.bin", content);
  FILE* file = OpenFile("C:\\f.bin", "rb");
  ASSERT_NE(file, nullptr);
  char block[6000];
  // After this small fread the stream has buffered ahead. ftell therefore has to subtract the
  // unread buffered bytes from the position BinarySeek keeps for the descriptor.
  ASSERT_EQ(fread(block, 1, 10, file), 10u);
  EXPECT_EQ(std::string(block, 10), content.substr(0, 10));
  EXPECT_EQ(ftell(file), 10);
  // A relative seek of 5000 from 10 lands on 5010, and buffered bytes must not be counted twice.
  ASSERT_EQ(fseek(file, 5000, SEEK_CUR), 0);
  EXPECT_EQ(ftell(file), 5010);
  ASSERT_EQ(fread(block, 1, sizeof block, file), sizeof block);
  EXPECT_EQ(std::string(block, sizeof block), content.substr(5010, sizeof block));
  // 5010 + 6000 = 11010, which is the first byte after the block.
  EXPECT_EQ(fgetc(file), static_cast<unsigned char>(content[11010]));
  EXPECT_EQ(ungetc('x', file), 'x');
  EXPECT_EQ(fgetc(file), 'x');
  // 20000 - 3 = 19997.
  ASSERT_EQ(fseek(file, -3, SEEK_END), 0);
  EXPECT_EQ(ftell(file), 19997);
  EXPECT_EQ(ReadStream(file), content.substr(19997));
  EXPECT_TRUE(feof(file));
  EXPECT_FALSE(ferror(file));
  EXPECT_EQ(ftell(file), 20000);
  ASSERT_EQ(fseek(file, 100, SEEK_SET), 0);
  EXPECT_EQ(fgetc(file), static_cast<unsigned char>(content[100]));
  EXPECT_EQ(ftell(file), 101);
  ASSERT_EQ(fseek(file, 0, SEEK_END), 0);
  EXPECT_EQ(ftell(file), 20000);
  ASSERT_EQ(fseek(file, 100, SEEK_SET), 0);
  EXPECT_EQ(fputc('x', file), EOF);  // a reading stream takes no writes
  EXPECT_EQ(fclose(file), 0);
}

TEST(Files, DeleteCreateAndRemoveDirectories) {
  TempDrive drive;
  drive.Write("a.txt", "x");
  EXPECT_TRUE(DeleteFile("C:\\A.TXT"));
  EXPECT_FALSE(drive.Exists("a.txt"));
  // The file is gone, so the second delete fails in its lstat.
  EXPECT_FALSE(DeleteFile("C:\\a.txt"));
  EXPECT_TRUE(CreateDir("C:\\New"));
  // "NEW" resolves to the existing "New" in another letter case, so mkdir finds it already there.
  EXPECT_FALSE(CreateDir("C:\\NEW"));
  EXPECT_FALSE(CreateDir("C:\\none\\sub"));
  drive.Write("New/f", "x");
  // rmdir's EEXIST or ENOTEMPTY is reported as ENOTEMPTY, whose text is checked next.
  EXPECT_FALSE(RemoveDir("C:\\new"));
  EXPECT_STREQ(LastErrorText(), "The directory is not empty.");
  // This fails because the path names a file, which RemoveDir refuses with "The directory name is
  // invalid."
  EXPECT_FALSE(RemoveDir("C:\\new\\f"));
  EXPECT_TRUE(DeleteFile("C:\\new\\F"));
  EXPECT_TRUE(RemoveDir("C:\\new"));
  EXPECT_FALSE(drive.Exists("New"));
}

TEST(MoveFile, RefusesAnExistingTargetUnlessAskedToReplace) {
  TempDrive drive;
  drive.Write("from.txt", "new");
  drive.Write("To.txt", "old");
  // "to.txt" resolves to the existing "To.txt", so without replace the move stops before any
  // rename.
  EXPECT_FALSE(MoveFile("C:\\from.txt", "C:\\to.txt"));
  EXPECT_STREQ(LastErrorText(), "Cannot create a file when that file already exists.");
  EXPECT_EQ(drive.Read("from.txt"), "new");
  EXPECT_EQ(drive.Read("To.txt"), "old");
  ASSERT_TRUE(MoveFile("C:\\from.txt", "C:\\to.txt", true));
  // The rename uses the host name that was found, so the target keeps its letter case "To.txt".
  EXPECT_EQ(drive.Files(), std::vector<std::string>{"To.txt"});
  EXPECT_EQ(drive.Read("To.txt"), "new");
  EXPECT_FALSE(MoveFile("C:\\from.txt", "C:\\other.txt"));
}

TEST(MoveFile, RenamesAndMovesDirectories) {
  TempDrive drive;
  drive.Write("a/x.htm", "x");
  drive.MakeDir("b");
  ASSERT_TRUE(MoveFile("C:\\a\\x.htm", "C:\\b\\y.htm"));
  EXPECT_EQ(drive.Files(), std::vector<std::string>{"b/y.htm"});
  // Source and target are the same file with the same name, so RenameToWrittenCase succeeds
  // without a rename.
  ASSERT_TRUE(MoveFile("C:\\b\\Y.HTM", "C:\\b\\Y.HTM"));
  // A change of letter case only renames the file.
  ASSERT_TRUE(MoveFile("C:\\b\\y.htm", "C:\\B\\Y.HTM"));
  EXPECT_EQ(drive.Files(), std::vector<std::string>{"b/Y.HTM"});
  // Without replace, an existing target refuses the move. With replace, a directory source is
  // still refused, because a directory never replaces anything.
  EXPECT_FALSE(MoveFile("C:\\b", "C:\\a"));
  EXPECT_FALSE(MoveFile("C:\\b", "C:\\a", true));
  ASSERT_TRUE(MoveFile("C:\\b", "C:\\c"));
  EXPECT_EQ(drive.Files(), std::vector<std::string>{"c/Y.HTM"});
}

TEST(CopyFile, CopiesAndHonoursFailIfExists) {
  TempDrive drive;
  drive.Write("a.txt", "data");
  drive.Write("b.txt", "old");
  FileTime write = UnixToFileTime(1200000000);
  ASSERT_TRUE(SetFileTimes("C:\\a.txt", nullptr, nullptr, &write));
  // With failIfExists, "B.TXT" matches "b.txt", so the copy fails and the old content stays.
  EXPECT_FALSE(CopyFile("C:\\a.txt", "C:\\B.TXT", true));
  EXPECT_EQ(drive.Read("b.txt"), "old");
  ASSERT_TRUE(CopyFile("C:\\a.txt", "C:\\B.TXT", false));
  EXPECT_EQ(drive.Read("b.txt"), "data");
  ASSERT_TRUE(CopyFile("C:\\a.txt", "C:\\c.txt", true));
  EXPECT_EQ(drive.Files(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  FileTime copied = 0;
  ASSERT_TRUE(GetFileTimes("C:\\c.txt", nullptr, nullptr, &copied));
  // The copy takes its write time from the source, because CopyIntoPlace sets the times on the
  // temporary copy before renaming it.
  EXPECT_EQ(copied, write);
  // "A.txt" is a.txt itself, which gives a sharing violation before anything is opened.
  EXPECT_FALSE(CopyFile("C:\\a.txt", "C:\\A.txt", false));
  EXPECT_EQ(drive.Read("a.txt"), "data");
  EXPECT_FALSE(CopyFile("C:\\none.txt", "C:\\d.txt", false));
}

void WriteHostFile(const std::string& path, const std::string& text) {
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  fputs(text.c_str(), file);
  fclose(file);
}

bool HostExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// A second drive on another device, when this machine has one to offer.
class OtherDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/dev/shm/weftdev.XXXXXX";
    // When /dev/shm is missing or on the same device as the drive, the test is skipped. A folder
    // made here is still removed by TearDown, since other_ is already set.
    if (!mkdtemp(folder)) GTEST_SKIP() << "no second device";
    other_ = folder;
    struct stat a, b;
    if (stat(drive_.Host().c_str(), &a) != 0 || stat(other_.c_str(), &b) != 0 || a.st_dev == b.st_dev) {
      GTEST_SKIP() << "no second device";
    }
    // This replaces the drives entirely: C is the test drive and D is the other device.
    setenv("WEFTDRIVES", ("C=" + drive_.Host() + ";D=" + other_).c_str(), 1);
  }
  void TearDown() override {
    if (other_.empty()) return;
    // Each name is tried as a file and as a folder; one of the two calls fails harmlessly.
    for (const char* name : {"/moved.txt", "/target.txt", "/d"}) {
      unlink((other_ + name).c_str());
      rmdir((other_ + name).c_str());
    }
    rmdir(other_.c_str());
  }
  // A read that fails gives "", which makes a missing file compare unequal to any expected text.
  std::string OtherRead(const std::string& name) {
    std::string text;
    ReadWholeFile(("D:\\" + name).c_str(), &text);
    return text;
  }
  TempDrive drive_;
  std::string other_;
};

TEST_F(OtherDevice, MoveAndReplaceCopyThenRemove) {
  drive_.Write("a.txt", "moved");
  FileTime write = UnixToFileTime(1300000000);
  ASSERT_TRUE(SetFileTimes("C:\\a.txt", nullptr, nullptr, &write));
  // The rename fails with EXDEV, so the file is copied into place beside the target and then the
  // source is unlinked.
  ASSERT_TRUE(MoveFile("C:\\a.txt", "D:\\moved.txt"));
  EXPECT_FALSE(drive_.Exists("a.txt"));
  EXPECT_EQ(OtherRead("moved.txt"), "moved");
  FileTime moved = 0;
  ASSERT_TRUE(GetFileTimes("D:\\moved.txt", nullptr, nullptr, &moved));
  EXPECT_EQ(moved, write);

  drive_.Write("b.txt", "again");
  // The target exists and replace is not set, so AlreadyExists is returned before any copy, and
  // the source stays.
  EXPECT_FALSE(MoveFile("C:\\b.txt", "D:\\moved.txt"));
  EXPECT_TRUE(drive_.Exists("b.txt"));
  ASSERT_TRUE(MoveFile("C:\\b.txt", "D:\\moved.txt", true));
  EXPECT_EQ(OtherRead("moved.txt"), "again");

  FILE* file = OpenFile("D:\\target.txt", "w");
  ASSERT_NE(file, nullptr);
  fputs("old", file);
  fclose(file);
  drive_.Write("t.tmp", "new");
  ASSERT_TRUE(ReplaceFile("C:\\t.tmp", "D:\\target.txt"));
  EXPECT_EQ(OtherRead("target.txt"), "new");
  EXPECT_FALSE(drive_.Exists("t.tmp"));

  // Directories are not carried across devices.
  drive_.MakeDir("d");
  // A directory rename that fails with EXDEV is reported, and no copy is attempted.
  EXPECT_FALSE(MoveFile("C:\\d", "D:\\d"));
  EXPECT_TRUE(drive_.Exists("d"));
  // No copy is left behind beside the targets.
  std::vector<std::string> names;
  FindData data;
  FindState* state = FindFirst("D:\\*", &data);
  ASSERT_NE(state, nullptr);
  do names.push_back(data.name);
  while (FindNext(state, &data));
  FindClose(state);
  EXPECT_EQ(names, (std::vector<std::string>{"moved.txt", "target.txt"}));
}

// The copy written beside a target on another device is a temporary file
// like the others: one that a killed run left is removed by the next copy
// to the same place, one that another program is writing is never touched.
TEST_F(OtherDevice, LeftoverCopiesAreRemovedByTheNextCopy) {
  const std::string target = other_ + "/target.txt";
  const std::string copy = weft_host::CopyFileFor(target);
  // "/.weft-copy-" is 12 characters. The rest of the name is a hash of the target's last part, so
  // the same target always gives the same name and a different target gives a different one.
  EXPECT_EQ(copy.substr(0, other_.size() + 12), other_ + "/.weft-copy-");
  EXPECT_EQ(copy, weft_host::CopyFileFor(target));
  EXPECT_NE(copy, weft_host::CopyFileFor(other_ + "/moved.txt"));

  // This puts an unlocked file where the copy goes, as a killed run would leave it.
  WriteHostFile(copy, "half a copy of a killed run");
  drive_.Write("a.txt", "new");
  ASSERT_TRUE(MoveFile("C:\\a.txt", "D:\\target.txt"));
  EXPECT_EQ(OtherRead("target.txt"), "new");
  EXPECT_FALSE(HostExists(copy));

  // Held by a running program: the copy is refused and the file stays.
  WriteHostFile(copy, "being written");
  int held = open(copy.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // An exclusive flock on the copy's path stands for a program still writing it.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  drive_.Write("b.txt", "newer");
  // The copy must fail with a sharing violation and leave both the target and the held file as
  // they were.
  EXPECT_FALSE(CopyFile("C:\\b.txt", "D:\\target.txt", false));
  EXPECT_STREQ(LastErrorText(),
               "The process cannot access the file because it is being used by another process.");
  EXPECT_EQ(OtherRead("target.txt"), "new");
  EXPECT_EQ(ReadHostFile(copy), "being written");
  // Closing the descriptor releases the lock, so the next copy can clear the file and finish.
  close(held);
  ASSERT_TRUE(CopyFile("C:\\b.txt", "D:\\target.txt", false));
  EXPECT_EQ(OtherRead("target.txt"), "newer");
  EXPECT_FALSE(HostExists(copy));
}

}  // namespace
