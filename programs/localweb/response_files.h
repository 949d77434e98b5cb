// The files that hold CGI programs' output until it is sent. They lie in a
// folder of the server's own below the temporary folder, which only the
// server's account may enter, each with a name drawn at random: in a
// temporary folder that other accounts share (/tmp), none of them can read
// the output, guess a name or use the names up. The folder is named after
// the server's process ("CGI<process>-XXXXXX"), so that a later start
// recognises the folder of a server that was killed and removes it, and
// never touches that of a server that still runs.
#pragma once

#include <string>

// The prefix of this server's folder's name: "CGI", its process number, '-'.
std::string ResponseFolderPrefix();
// The process a response folder's name belongs to; 0 when the name is not one.
int ResponseFolderOwner(const char* name);
// Makes this server's folder below `tempFolder`; its full path, or empty
// when it cannot be made.
std::string MakeResponseFolder(const std::string& tempFolder);
// A fresh response file in this server's `folder`; false when none can be
// made.
bool MakeResponseFile(const std::string& folder, std::string* path);
// Removes this server's folder with what is left in it; false when
// anything stayed.
bool RemoveResponseFolder(const std::string& folder);
// Removes from `tempFolder` the response folders of servers that no longer
// run, where they are this account's own; returns how many went.
int RemoveLeftResponseFolders(const std::string& tempFolder);
