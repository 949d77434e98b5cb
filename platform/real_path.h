// Where a path really leads, every symbolic link resolved: for a caller
// that must not be led out of a folder by a link inside it.
#pragma once

#include <string>

// The full Windows path of the file or folder `path` names, with every
// symbolic link on the way resolved; empty when it does not exist or lies
// on no drive of the map.
std::string GetRealPath(const char* path);

// True when what `path` names lies inside `folder` (not the folder itself),
// each with every symbolic link resolved; false when either does not exist.
bool LiesInsideFolder(const char* path, const char* folder);
