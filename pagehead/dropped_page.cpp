/*
 * Maps a dropped or copied item to its HTML page and wraps HTMLFile's reading and writing with
 * message boxes on failure. LoadFile takes a folder to its index page through IndexFileName and
 * any other path through PageNameString, creates a missing page, then reads it; SaveFile writes it
 * back. ShownText and PageText carry values between the head code page found by the last read and
 * the UTF-8 of the dialogs. ClipboardUrlToPath turns a file URL or a loopback HTTP URL into a
 * local path, and DropStatusText builds the status line after a drop.
 */
#include "pagehead/dropped_page.h"

#include <cstdio>
#include <cstring>

#include "pagehead/page_name.h"
#include "platform/attributes.h"
#include "platform/code_page.h"
#include "platform/message_box.h"
#include "shared/url/url.h"

namespace {

// A path whose attributes cannot be had counts as no folder, so it goes to PageNameString.
bool IsFolder(const char* path) {
  uint32_t attributes = GetAttributes(path);
  return attributes != kInvalidAttributes && (attributes & kAttrDirectory);
}

// Base and URL path joined with exactly one '\' between them.
String JoinBase(const char* base, const char* urlPath) {
  std::string joined = base;
  // From ClipboardUrlToPath the URL path always starts with '/': after a base ending in '\' that
  // slash is skipped, e.g. "C:\site\" and "/a.htm" join as "C:\site\a.htm".
  if (!joined.empty() && joined.back() == '\\') ++urlPath;
  else if (*urlPath != '/') joined += '\\';
  String tail = UrlToFileString(urlPath);
  // A null text from the conversion adds nothing.
  joined += tail.Text() ? tail.Text() : "";
  return String(joined.c_str());
}

}  // namespace

String IndexFileName(const char* dir) {
  static const char* const kNames[] = {"index.htm", "index.html", "welcome.htm", "welcome.html"};
  // The default holds when none of the names exists, e.g. "C:\site\index.htm".
  std::string chosen = std::string(dir) + "\\" + kNames[0];
  // The order of kNames is the order of preference; the first that exists wins.
  for (const char* name : kNames) {
    std::string candidate = std::string(dir) + "\\" + name;
    if (PathExists(candidate.c_str())) {
      chosen = candidate;
      break;
    }
  }
  if (chosen.size() > 259) chosen.resize(259);
  return String(chosen.c_str());
}

bool LoadFile(HTMLFile& file, const char* path, bool* created) {
  String page = IsFolder(path) ? IndexFileName(path) : PageNameString(path);
  CreateMissingPage(page.Text(), created);
  if (file.Read(page.Text())) return true;
  ShowMessageBox(file.ErrorText(), "File Read Error", kMbOk | kMbIconError);
  return false;
}

bool SaveFile(HTMLFile& file) {
  if (file.Write()) return true;
  // ErrorMessage puts the system's reason, when there is one, on a line after the error text.
  ShowMessageBox(file.ErrorMessage().c_str(), "File Write Error", kMbOk | kMbIconError);
  return false;
}

String ShownText(const HTMLFile& file, const char* value) {
  // A null value shows as empty.
  return String(ToUtf8(value ? value : "", file.HeadCodePage()).c_str());
}

bool PageText(const HTMLFile& file, const char* shown, String* text) {
  std::string converted, missing;
  if (FromUtf8(shown ? shown : "", file.HeadCodePage(), &converted, &missing)) {
    *text = String(converted.c_str());
    return true;
  }
  // `missing` holds the letter FromUtf8 could not convert; the value is not stored then.
  std::string message = "The letter \"" + missing + "\" cannot be stored in file \"" + file.InputName() +
                        "\": its head is in the windows-1252 code page, which has no such letter";
  ShowMessageBox(message.c_str(), "File Write Error", kMbOk | kMbIconError);
  return false;
}

String ClipboardUrlToPath(const char* text, const char* baseDir) {
  static const char kFile[] = "file:///";
  static const char kLoopback[] = "http://127.0.0.1/";
  if (strncmp(text, kFile, strlen(kFile)) == 0) return UrlToFileString(text + strlen("file://"));
  // Any other text gives an empty String.
  if (strncmp(text, kLoopback, strlen(kLoopback)) != 0) return String("");
  const char* urlPath = text + strlen(kLoopback) - 1;
  if (*baseDir) return JoinBase(baseDir, urlPath);
  return UrlToFileString(urlPath);
}

std::string DropStatusText(int count, const char* loadedText) {
  // A negative count stands for no drop count, so the loaded text is shown.
  if (count < 0) return loadedText;
  if (count == 0) return "No files were modified";
  if (count == 1) return "1 file was modified";
  char text[64];
  // The count is above 1 here, so the unsigned cast keeps its value.
  snprintf(text, sizeof text, "%u files were modified", static_cast<unsigned>(count));
  return text;
}
