// Response files in a private folder named after the server's process.
#include "programs/localweb/response_files.h"

#include <cstdlib>
#include <cstring>

#include "platform/attributes.h"
#include "platform/files.h"
#include "platform/listing.h"
#include "platform/process.h"
#include "platform/temp_folder.h"

namespace {

// The drawn part must be exactly this long: IsDrawnName refuses five or seven characters, so
// "a0Zb9" and "a0Zb9Q7" name no response folder.
constexpr size_t kDrawnLength = 6;  // the letters and digits the system draws

// The folder with a separator after it.
std::string WithSeparator(const std::string& folder) {
  // Adds a backslash only when the folder does not already end in one: "C:\Temp" becomes
  // "C:\Temp\", while "C:\Temp\" stays as it is.
  return folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\");
}

bool IsDrawnName(const char* text) {
  const char* kAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Both counts must be six. strspn stops at the first other character, as it does at the '-' of
  // "a0Zb-Q" after four. The length check refuses anything that follows the six.
  return strlen(text) == kDrawnLength && strspn(text, kAlphanumeric) == kDrawnLength;
}

}  // namespace

std::string ResponseFolderPrefix() { return "CGI" + std::to_string(CurrentProcessId()) + "-"; }

int ResponseFolderOwner(const char* name) {
  if (strncmp(name, "CGI", 3) != 0) return 0;
  const char* digits = name + 3;
  size_t count = strspn(digits, "0123456789");
  // At most nine digits keep atoi within an int, since 999999999 fits. Ten digits, as in
  // "CGI1234567890-", are refused.
  if (count == 0 || count > 9 || digits[count] != '-' || !IsDrawnName(digits + count + 1)) return 0;
  // atoi stops at the '-' checked above. A number of 0 reads the same as a name that is no
  // response folder.
  return atoi(digits);
}

std::string MakeResponseFolder(const std::string& tempFolder) {
  if (tempFolder.empty()) return "";
  return MakePrivateFolder(tempFolder.c_str(), ResponseFolderPrefix().c_str());
}

bool MakeResponseFile(const std::string& folder, std::string* path) {
  return !folder.empty() && MakeRandomTempFile(folder.c_str(), "CGI", path);
}

bool RemoveResponseFolder(const std::string& folder) {
  return !folder.empty() && RemoveTree(folder.c_str(), [](const std::string&, const std::string&) {});
}

int RemoveLeftResponseFolders(const std::string& tempFolder) {
  if (tempFolder.empty()) return 0;
  std::string base = WithSeparator(tempFolder);
  FindData data;
  FindState* state = FindFirst((base + "CGI*").c_str(), &data);
  if (!state) return 0;
  int removed = 0;
  do {
    int owner = ResponseFolderOwner(data.name);
    std::string folder = base + data.name;
    // continue jumps to the FindNext condition, so a skipped entry still moves the listing on.
    if (owner == 0 || !(data.attributes & kAttrDirectory) || ProcessIsRunning(owner)) continue;
    // Another account's folder of the same form is never touched.
    if (!IsPrivateFolder(folder.c_str())) continue;
    if (RemoveResponseFolder(folder)) ++removed;
  } while (FindNext(state, &data));
  FindClose(state);
  return removed;
}
