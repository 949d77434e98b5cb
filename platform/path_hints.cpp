/*
 * Builds two hints for paths the Windows view cannot take. UnmappedDriveNote reads the drive map
 * and drops the drives this process made for itself. It then writes a note naming the mapped
 * drives, plus an export line that adds the missing letter. HostPathInDriveForm checks that a
 * slash-led text names something on the host and converts it to its drive path with forward
 * slashes.
 */
#include "platform/path_hints.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/drives.h"
#include "platform/drives_host.h"
#include "platform/own_drive.h"

using namespace weft_host;

namespace {

constexpr char kIndent[] = "        ";
constexpr char kQuoteIndent[] = "            ";

// The drives of the map that the user gave, without those this process made.
std::vector<Drive> UserDrives() {
  std::vector<Drive> drives = CurrentDrives();
  std::erase_if(drives, [](const Drive& drive) { return IsDriveOfItsOwn(drive.letter); });
  return drives;
}

// An empty folder is shown as "/", as for the map that holds only C=/.
std::string HostFolderText(const Drive& drive) { return drive.folder.empty() ? "/" : drive.folder; }

// 'C: to "/"', 'C: to "/a" and D: to "/b"', ...
std::string MappedText(const std::vector<Drive>& drives) {
  std::string text;
  for (size_t i = 0; i < drives.size(); ++i) {
    // Two drives are joined with " and "; three read 'C: to "/a", D: to "/b" and E: to "/c"'.
    if (i > 0) text += i + 1 == drives.size() ? " and " : ", ";
    text += std::string(1, drives[i].letter) + ": to \"" + HostFolderText(drives[i]) + "\"";
  }
  return text;
}

// The map with the letter added for a folder, as the variable is written.
std::string MapExample(const std::vector<Drive>& drives, char letter) {
  std::string value;
  // Each drive keeps a trailing ';', so the new letter follows directly:
  // "C=/a;D=/b;P=/path/to/folder".
  for (const Drive& drive : drives) value += std::string(1, drive.letter) + "=" + HostFolderText(drive) + ";";
  return value + letter + "=/path/to/folder";
}

}  // namespace

std::string UnmappedDriveNote(const char* path) {
  Drive drive;
  // Only a character followed by ':' can start a drive path. "1:" passes this check and is turned
  // away by the range test below.
  if (!path || !path[0] || path[1] != ':') return "";
  char letter = UpperAscii(path[0]);
  if (letter < 'A' || letter > 'Z' || FindDrive(letter, &drive)) return "";
  std::vector<Drive> drives = UserDrives();
  std::string note = std::string(kIndent) + "Drive " + letter + ": is not mapped: WEFTDRIVES maps ";
  note += drives.empty() ? std::string("no drive") : MappedText(drives);
  note += ".\n" + std::string(kIndent) + "Map the drive to its host folder first, for example:\n";
  note += std::string(kQuoteIndent) + "export WEFTDRIVES=\"" + MapExample(drives, letter) + "\"\n";
  return note;
}

bool HostPathInDriveForm(const char* text, std::string* drivePath) {
  // Texts made only of slashes, such as "/" or "//", are refused before any file check, as they
  // are options or the bare root.
  if (!text || text[0] != '/' || text[strspn(text, "/")] == '\0') return false;
  struct stat st;
  // lstat does not follow a final link. A false return leaves drivePath untouched, since it is
  // cleared only after this check.
  if (lstat(text, &st) != 0) return false;
  drivePath->clear();
  if (WindowsPath(text, drivePath)) std::replace(drivePath->begin(), drivePath->end(), '\\', '/');
  return true;
}
