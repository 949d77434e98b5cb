/*
 * Builds start-up banners and page generator text from a program's compiled-in version block.
 * ProgramVersionInfo wraps the block and answers sub-block queries without regard to case,
 * treating a null or all-null block as none. WriteValue and WriteCopyright print only the values
 * present, and PrintBanner chains them after it puts the upper-case program name into a static
 * buffer. The no-argument PrintBanner takes that name from the first word of the process command
 * line, falling back to the program's own file.
 */
#include "shared/banner.h"

#include <cstdio>
#include <cstring>

#include "platform/drives.h"
#include "platform/env.h"
#include "shared/chars.h"
#include "shared/paths.h"
#include "shared/string.h"

namespace {

// These are the only sub-block paths QueryValue answers; it compares them without regard to case.
constexpr char kInternalName[] = "\\StringFileInfo\\040904E4\\InternalName";
constexpr char kFileDescription[] = "\\StringFileInfo\\040904E4\\FileDescription";
constexpr char kFileVersion[] = "\\StringFileInfo\\040904E4\\FileVersion";
constexpr char kLegalCopyright[] = "\\StringFileInfo\\040904E4\\LegalCopyright";

bool IsEmptyBlock(const ProgramVersionBlock& block) {
  return !block.internalName && !block.fileDescription && !block.fileVersion &&
         !block.legalCopyright;
}

// Writes the value as "<before>%.*s" when it is present.
void WriteValue(const ProgramVersionInfo& info, const char* subBlock, const char* before) {
  size_t length = 0;
  const char* value = info.QueryValue(subBlock, &length);
  // Each prefix is printed only with its value: a block with just a name prints that name alone.
  if (value) printf("%s%.*s", before, static_cast<int>(length), value);
}

// The copyright on a line of its own, the copyright sign as "(c)".
void WriteCopyright(const ProgramVersionInfo& info) {
  size_t length = 0;
  const char* value = info.QueryValue(kLegalCopyright, &length);
  if (!value) return;
  putchar('\n');
  // The loop stops at the reported length or at an earlier zero byte. Each byte it matches becomes
  // three characters, so two such bytes print "(c)(c)".
  for (size_t i = 0; i < length && value[i]; ++i) {
    unsigned char byte = static_cast<unsigned char>(value[i]);
    if (byte == 0xA9) {
      fputs("(c)", stdout);
    } else {
      putchar(byte);
    }
  }
}

}  // namespace

ProgramVersionInfo::ProgramVersionInfo() : ProgramVersionInfo(&ProgramVersion()) {}

// A block whose four fields are all null counts as no block, so every query on it returns null.
ProgramVersionInfo::ProgramVersionInfo(const ProgramVersionBlock* block)
    : data_(block && !IsEmptyBlock(*block) ? block : nullptr) {}

const char* ProgramVersionInfo::QueryValue(const char* subBlock, size_t* length) const {
  if (!data_ || !subBlock) return nullptr;
  const char* value = nullptr;
  if (CompareNoCase(subBlock, kInternalName) == 0) value = data_->internalName;
  if (CompareNoCase(subBlock, kFileDescription) == 0) value = data_->fileDescription;
  if (CompareNoCase(subBlock, kFileVersion) == 0) value = data_->fileVersion;
  if (CompareNoCase(subBlock, kLegalCopyright) == 0) value = data_->legalCopyright;
  // The length is written only when a value is found, so a caller's variable is otherwise left as
  // it was.
  if (value && length) *length = strlen(value);
  return value;
}

size_t ProgramVersionInfo::QueryString(const char* subBlock, char* buffer, size_t size) const {
  size_t length = 0;
  const char* value = QueryValue(subBlock, &length);
  if (!value || size == 0) return 0;
  // Keeps room for the terminator: a 4-character value into a size of 5 copies 4 characters, and
  // into a size of 3 copies 2.
  if (length >= size) length = size - 1;
  memcpy(buffer, value, length);
  buffer[length] = 0;
  return length;
}

char* ProgramNameOf(const char* programFile, char (&buffer)[kProgramNameSize]) {
  CopyBounded(buffer, programFile ? BaseName(programFile) : "", kProgramNameSize);
  *Extension(buffer) = 0;
  UpperCase(buffer);
  return buffer;
}

const char* PrintBanner(const ProgramVersionInfo& info, const char* programFile) {
  // Static, so the returned name outlives the call; the next call overwrites it.
  static char name[kProgramNameSize];
  ProgramNameOf(programFile, name);
  WriteValue(info, kInternalName, "");
  WriteValue(info, kFileDescription, ", ");
  WriteValue(info, kFileVersion, ", Version ");
  WriteCopyright(info);
  // This newline ends the banner even when nothing else was printed, so an empty block yields a
  // lone newline.
  putchar('\n');
  return name;
}

std::string VersionBanner(const ProgramVersionInfo& info) {
  size_t descriptionLength = 0, versionLength = 0;
  const char* description = info.QueryValue(kFileDescription, &descriptionLength);
  const char* version = info.QueryValue(kFileVersion, &versionLength);
  std::string banner(description ? description : "", description ? descriptionLength : 0);
  banner += ", v";
  banner.append(version ? version : "", version ? versionLength : 0);
  banner += " by Dunmarrow";
  return banner;
}

const char* VersionBanner() {
  // Built on the first call from the running program's block; later calls return the same pointer.
  static const std::string banner = VersionBanner(ProgramVersionInfo());
  return banner.c_str();
}

namespace {

// The first argument of a command line by the Windows rules: quoted up to the
// next '"', else up to the first blank or tab.
void FirstArgument(const char* commandLine, char* buffer, size_t size) {
  const char* start = commandLine;
  const char* end;
  if (*start == '"') {
    ++start;
    end = strchr(start, '"');
    if (!end) end = start + strlen(start);
  } else {
    end = start + strcspn(start, " \t");
  }
  size_t n = end - start;
  if (n >= size) n = size - 1;
  memcpy(buffer, start, n);
  buffer[n] = 0;
}

}  // namespace

const char* PrintBanner() {
  // The name the program was started by; its own file when that is unknown.
  char programFile[kMaxPath + 1] = "";
  const char* commandLine = GetCommandLineText();
  if (commandLine) FirstArgument(commandLine, programFile, sizeof programFile);
  // GetProgramFile is tried only when the command line gave no first word.
  if (!programFile[0] && !GetProgramFile(programFile, sizeof programFile)) programFile[0] = 0;
  return PrintBanner(ProgramVersionInfo(), programFile);
}
