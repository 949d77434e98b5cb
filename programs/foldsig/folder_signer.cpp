/*
 * Writes the signature of the current folder. One listing gives the folder's checksum and the
 * names of its existing signature files. Those files are deleted, and then an empty file is
 * created under the name ExpectedSignatureName builds from the checksum and the distance to the
 * nearest icons folder. RunFoldsig fixes that order, and any argument prints the help instead;
 * each failure prints a message with the system's reason and ends with exit code 2.
 */
#include "programs/foldsig/folder_signer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/listing.h"
#include "platform/names.h"
#include "shared/folder_signature.h"
#include "shared/report.h"
#include "shared/stream_written.h"

namespace {

const char* const kHelp[] = {
    "FOLDSIG, Tessarin Folder Signature, Version 1.00",
    "",
    "Writes the signature file of the current folder, which FOLDMAP reads to tell",
    "whether the folder changed since it was last rebuilt.  Run it last in the",
    "folder's \"refolio.bat\", after the folder was rebuilt.",
    "",
    "The signature file is a zero-length file named \"????????._M?\": a checksum of",
    "the names and sizes of the folder's entries (hidden ones and names beginning",
    "with \".\" left out) in eight hexadecimal digits, and the number of folder",
    "levels up to the nearest folder that holds \"icons\", modulo 10 (\"D\" when",
    "there is none).  Older signature files of the folder are removed.",
    "",
    "Usage:  FOLDSIG",
    "",
    "Returns an exit code of 0 when the signature file was written, or 2 when it",
    "could not be.",
};

// What the folder's listing gives: its checksum and the signature files found.
struct Listing {
  // Set by ListSignedFolder through the pointer that ListFolder passes to it.
  uint32_t checksum = 0;
  std::vector<std::string> signatures;
};

Listing ListFolder() {
  Listing listing;
  // The first callback records the name of each signature file seen; the second ignores the
  // entries it is given.
  ListSignedFolder(
      "*", &listing.checksum,
      [&listing](const FindData& entry) { listing.signatures.push_back(entry.name); },
      [](const FindData&) {});
  return listing;
}

// The message, with the system's reason on a line of its own below.
int Fail(const char* format, const std::string& name) {
  // format holds one %s for name and ends in a newline, so the reason lands on a line of its own.
  fprintf(stderr, format, name.c_str());
  fputs(ReasonLine().c_str(), stderr);
  return 2;
}

// The older signature files go first, so that the new one is the only one;
// the new file's time is now, later than every file it covers.
int WriteSignature(const Listing& listing, const std::string& name) {
  for (const std::string& old : listing.signatures) {
    // The first file that can't be deleted ends the run before the new signature is created.
    if (!DeleteFile(old.c_str())) return Fail("FOLDSIG Error:  Can't delete \"%s\".\n", old);
  }
  FILE* file = OpenFile(name.c_str(), "wb");
  // Opening for writing and closing at once leaves a zero-length file; a false StreamClosed result
  // counts as a failure just as a failed open does.
  if (!file || !StreamClosed(file)) return Fail("FOLDSIG Error:  Can't create \"%s\".\n", name);
  return 0;
}

}  // namespace

// Climbs one level per pass until a folder holds an icons subfolder and returns the levels
// climbed, or -1 once the root has been checked without one. Example: from C:\a\b with only
// C:\icons, it tries C:\a\b\icons, then C:\a\icons, then C:\icons, and returns 2.
int IconsDistanceOf(const std::string& folder) {
  std::string dir = folder;
  for (int level = 0;; ++level) {
    // The root keeps its trailing backslash, so none is added there.
    std::string icons = dir + (dir.back() == '\\' ? "" : "\\") + "icons";
    if (GetPathKind(icons.c_str()) == PathKind::kDirectory) return level;
    size_t cut = dir.find_last_of('\\');
    // No backslash left, or one that ends the string as the root's does, means there is no higher
    // folder to try.
    if (cut == std::string::npos || cut + 1 == dir.size()) return -1;
    dir = dir.substr(0, cut == 2 ? 3 : cut);
  }
}

int RunFoldsig(int argc, char**) {
  if (argc > 1) {
    // Any argument at all, not only /?, prints the help and succeeds.
    for (const char* line : kHelp) printf("%s\n", line);
    return 0;
  }
  char current[kMaxPath + 1];
  if (GetCurrentDir(current, sizeof current) == 0) {
    fputs("FOLDSIG Error:  Can't determine the current working directory.\n", stderr);
    return 2;
  }
  Listing listing = ListFolder();
  // The listing uses the relative pattern * and the distance uses the full path, both of the same
  // current folder.
  return WriteSignature(listing, ExpectedSignatureName(listing.checksum, IconsDistanceOf(current)));
}
