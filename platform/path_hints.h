// What to tell a user whose path the Windows view cannot take as meant: a
// drive letter that no drive of the map holds, and a host path written
// where options begin with '/'.
#pragma once

#include <string>

// For a path that begins with a drive letter no drive holds ('P:\photos'
// while WEFTDRIVES maps only C:): lines that say so, name the drives that
// WEFTDRIVES maps and show how to map the letter, each indented as the
// explanation of a message is and ending in a new line. Empty for any
// other path. Drives that this process made for itself are left out.
std::string UnmappedDriveNote(const char* path);

// True when `text` is an absolute host path ("/home/ann/photos", not "/"
// alone) that names an existing file or folder. `drivePath` then receives
// the path as the programs see it, with '/' between its parts
// ("C:/home/ann/photos"), or "" when no drive holds it.
bool HostPathInDriveForm(const char* text, std::string* drivePath);
