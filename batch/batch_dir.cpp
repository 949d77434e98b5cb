// "dir /b": the names a pattern or folder holds, one a line, with /S (full
// paths, every folder below too), /A (which attributes: "/a", "/a-d", "/a:h")
// and /O (the order: N E S D G, '-' reversing). The listing with volume,
// dates and totals is not built: "dir" without /B is refused.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "batch/batch_context.h"
#include "platform/ascii_case.h"
#include "platform/attributes.h"
#include "platform/drives.h"
#include "platform/listing.h"

namespace weft_batch {
namespace {

const char kSyntaxError[] = "The syntax of the command is incorrect.";

// An attribute condition of /A: the attribute set, or with '-' not set.
struct AttributeTest {
  uint32_t attribute;
  bool set;
};

struct DirOptions {
  bool bare = false, subfolders = false;
  bool allAttributes = false;        // /A alone
  std::vector<AttributeTest> tests;  // /A:...
  std::string order;                 // /O: letters, '-' before one reverses it
};

uint32_t AttributeOf(char letter) {
  switch (UpperAscii(letter)) {
    case 'D': return kAttrDirectory;
    case 'R': return kAttrReadOnly;
    case 'H': return kAttrHidden;
    case 'A': return kAttrArchive;
    case 'S': return kAttrSystem;
    case 'L': return kAttrReparsePoint;
    default: return 0;
  }
}

// One switch ("/b", "/a-d", "/o:-n"); false on one not built.
bool ReadSwitch(const std::string& word, DirOptions* options) {
  char letter = word.size() > 1 ? UpperAscii(word[1]) : 0;
  std::string value = word.substr(std::min<size_t>(2, word.size()));
  if (!value.empty() && value[0] == ':') value.erase(0, 1);
  if ((letter == 'B' || letter == 'S') && word.size() == 2) {
    (letter == 'B' ? options->bare : options->subfolders) = true;
    return true;
  }
  if (letter == 'A') {
    options->allAttributes = value.empty();
    options->tests.clear();
    for (size_t i = 0; i < value.size(); ++i) {
      bool set = value[i] != '-';
      if (!set && ++i >= value.size()) return false;
      uint32_t attribute = AttributeOf(value[i]);
      if (!attribute) return false;
      options->tests.push_back({attribute, set});
    }
    return true;
  }
  if (letter == 'O') {
    options->order = value.empty() ? "GN" : value;
    for (char c : value) {
      if (!strchr("NESDGnesdg-", c)) return false;
    }
    return true;
  }
  return false;
}

bool Shown(const FindData& data, const DirOptions& options) {
  if (!strcmp(data.name, ".") || !strcmp(data.name, "..")) return false;
  if (options.allAttributes) return true;
  if (options.tests.empty()) return !(data.attributes & (kAttrHidden | kAttrSystem));
  for (const AttributeTest& test : options.tests) {
    if (((data.attributes & test.attribute) != 0) != test.set) return false;
  }
  return true;
}

std::string Extension(const char* name) {
  const char* dot = strrchr(name, '.');
  return dot ? dot : "";
}

// The order of two entries by the letters of /O.
bool Before(const FindData& a, const FindData& b, const std::string& order) {
  for (size_t i = 0; i < order.size(); ++i) {
    bool reverse = order[i] == '-';
    if (reverse && ++i >= order.size()) break;
    int cmp = 0;
    switch (UpperAscii(order[i])) {
      case 'N': cmp = CompareNoCase(a.name, b.name); break;
      case 'E': cmp = CompareNoCase(Extension(a.name), Extension(b.name)); break;
      case 'S': cmp = a.size < b.size ? -1 : a.size > b.size; break;
      case 'D': cmp = a.writeTime < b.writeTime ? -1 : a.writeTime > b.writeTime; break;
      case 'G': cmp = static_cast<int>(!(a.attributes & kAttrDirectory)) - !(b.attributes & kAttrDirectory); break;
    }
    if (cmp != 0) return reverse ? cmp > 0 : cmp < 0;
  }
  return false;
}

// Prints what `name` matches in `folder` (with its separator, or ""); with
// `full` the folder's full path before each name. Returns how many.
int ListOne(const std::string& folder, const std::string& name, const DirOptions& options, bool full) {
  std::vector<FindData> entries;
  FindData data;
  FindState* find = FindFirst((folder + name).c_str(), &data);
  for (bool more = find != nullptr; more; more = FindNext(find, &data)) {
    if (Shown(data, options)) entries.push_back(data);
  }
  if (find) FindClose(find);
  if (!options.order.empty()) {
    std::stable_sort(entries.begin(), entries.end(),
                     [&options](const FindData& a, const FindData& b) { return Before(a, b, options.order); });
  }
  std::string prefix = full ? folder : "";
  for (const FindData& entry : entries) printf("%s%s\n", prefix.c_str(), entry.name);
  return static_cast<int>(entries.size());
}

int ListName(const std::string& given, const DirOptions& options) {
  uint32_t attributes = GetAttributes(given.c_str());
  bool folder = attributes != kInvalidAttributes && (attributes & kAttrDirectory) &&
                given.find_first_of("*?") == std::string::npos;
  std::string pattern = folder ? given + (given.back() == '\\' || given.back() == ':' ? "*" : "\\*") : given;
  size_t nameStart = NameStart(pattern);
  std::string name = pattern.substr(nameStart);
  if (!options.subfolders) return ListOne(pattern.substr(0, nameStart), name, options, false);
  std::string top = GetFullPathString(nameStart ? pattern.substr(0, nameStart).c_str() : ".");
  while (top.size() > 3 && top.back() == '\\') top.pop_back();
  if (top.size() == 3) top.pop_back();
  std::vector<std::string> tree;
  TreeFolders(top, &tree);
  int count = 0;
  for (const std::string& each : tree) count += ListOne(each + "\\", name, options, true);
  return count;
}

}  // namespace

int ListDirectory(Invocation& call) {
  DirOptions options;
  std::vector<std::string> names;
  for (const Argument& arg : call.args) {
    if (arg.written.empty() || arg.written[0] != '/') {
      names.push_back(arg.plain);
      continue;
    }
    for (size_t start = 0; start < arg.plain.size();) {
      size_t end = arg.plain.find('/', start + 1);
      std::string word = arg.plain.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!ReadSwitch(word, &options)) return Refuse(call.frame, kSyntaxError, "\"dir " + word + "\"");
      start = end == std::string::npos ? arg.plain.size() : end;
    }
  }
  if (!options.bare) return Refuse(call.frame, kSyntaxError, "\"dir\" without /b");
  if (names.empty()) names.push_back("*");
  int count = 0;
  for (const std::string& name : names) count += ListName(name, options);
  if (count > 0) return 0;
  fflush(stdout);
  fprintf(stderr, "File Not Found\n");
  return 1;
}

}  // namespace weft_batch
