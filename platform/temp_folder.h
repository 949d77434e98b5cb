// The folder for temporary files, as the Windows temporary-path call gives
// it, and what a program that shares it with other accounts needs there:
// folders of its own and names no other account can guess.
#pragma once

#include <string>

// The folder for temporary files as a full Windows path that this process
// and the programs it starts can write, never the current folder: TEMP, then
// TMP (when they name a writable folder: a Windows path, or a host folder
// when the value begins with '/'), then the host's temporary folder (TMPDIR
// or /tmp). A host folder is shown through the drive map; when no drive
// holds it, it gets a drive of its own ('T:' or another free letter, added
// to WEFTDRIVES so that started programs see it too); call this before
// starting threads. Empty only when no letter is free.
std::string GetTempFolder();

// A new folder "<parent>\<prefix>XXXXXX" that only this account may enter
// (mode 0700), its six letters and digits drawn by the system's
// temporary-folder call, so that no other account can guess the name and
// take it first. Its full Windows path; empty (the error set) when none
// can be made.
std::string MakePrivateFolder(const char* parent, const char* prefix);
// True when `path` names a folder itself, not a link to one, that belongs
// to this account and that no other account may read, write or enter.
bool IsPrivateFolder(const char* path);
// A fresh file "<folder>\<prefix>XXXXXX.tmp", created empty and readable by
// its owner only, its six letters and digits drawn by the system's
// temporary-file call: no other account can guess its name, nor use up the
// names. False (the error set) when none can be made.
bool MakeRandomTempFile(const char* folder, const char* prefix, std::string* path);
