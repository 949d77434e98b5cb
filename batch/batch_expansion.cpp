// Expansion of %-references, for variables and !NAME!, as the Windows
// interpreter documents them ("help set", "help for", "help call").
#include "batch/batch_expansion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/attributes.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/env.h"
#include "platform/filetime.h"
#include "platform/listing.h"
#include "platform/random.h"

namespace weft_batch {
namespace {

// The letters accepted in the run between '~' and the variable; both ForVariable and Argument scan
// the longest run of them.
const char kModifierLetters[] = "fdpnxsatz";

// Snapshot keys are stored through this, so a lookup matches a name in any case.
std::string Upper(const std::string& text) {
  std::string out;
  for (char c : text) out += UpperAscii(c);
  return out;
}

// Each end is checked on its own, so "\"a b" and "a b\"" both become "a b".
std::string WithoutQuotes(const std::string& value) {
  std::string out = value;
  if (!out.empty() && out.front() == '"') out.erase(0, 1);
  if (!out.empty() && out.back() == '"') out.pop_back();
  return out;
}

// The attributes as "drahscotl" shows them, '-' for each one not set.
std::string AttributeText(uint32_t attributes) {
  // Positions 5 to 7 are never set here, so they always show '-'.
  std::string text = "---------";
  if (attributes & kAttrDirectory) text[0] = 'd';
  if (attributes & kAttrReadOnly) text[1] = 'r';
  if (attributes & kAttrArchive) text[2] = 'a';
  if (attributes & kAttrHidden) text[3] = 'h';
  if (attributes & kAttrSystem) text[4] = 's';
  if (attributes & kAttrReparsePoint) text[8] = 'l';
  return text;
}

// A file's time as the interpreter shows it: "MM/DD/YYYY hh:mm AM".
std::string TimeText(FileTime time) {
  SystemTime t = FileTimeToSystem(FileTimeToLocal(time));
  // Converts to a 12-hour clock: hour 0 shows as 12 AM, 12 as 12 PM, 13 as 1 PM.
  int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char text[40];
  snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d %s", t.month, t.day, t.year, hour, t.minute,
           t.hour < 12 ? "AM" : "PM");
  return text;
}

// The first folder of the variable `searchIn` (folders separated by ';')
// that holds `name`: the name's full path there, or "".
std::string SearchFolders(const std::string& name, const std::string& searchIn) {
  const char* folders = GetEnv(searchIn.c_str());
  std::string list = folders ? folders : "";
  // `start <= size` also visits the piece after a trailing ';'. Empty pieces, including the one
  // from an unset or empty variable, are skipped, so "C:\bin;;" tries only "C:\bin".
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string folder = WithoutQuotes(list.substr(start, end - start));
    start = end + 1;
    if (folder.empty()) continue;
    // Adds a separator unless the folder already ends with one: "C:\" + "a.exe" gives "C:\a.exe".
    std::string path = folder + (folder.back() == '\\' ? "" : "\\") + name;
    if (PathExists(path.c_str())) return GetFullPathString(path.c_str());
  }
  return "";
}

// The path pieces the letters ask for, from the full path.
std::string PathPieces(const std::string& full, const std::string& modifiers) {
  bool d = modifiers.find('d') != std::string::npos, p = modifiers.find('p') != std::string::npos;
  bool n = modifiers.find('n') != std::string::npos, x = modifiers.find('x') != std::string::npos;
  // With no path letter, such as "f", "s" or none at all, the full path comes back whole.
  if (!d && !p && !n && !x) return full;
  size_t nameStart = NameStart(full);
  std::string name = full.substr(nameStart);
  // The last dot splits the name: "C:\a\arc.tar.gz" gives d "C:", p "\a\", n "arc.tar", x ".gz". A
  // name without a dot gives nothing for x.
  size_t dot = name.rfind('.');
  std::string out;
  if (d) out += full.substr(0, 2);
  if (p) out += full.substr(2, nameStart - 2);
  if (n) out += dot == std::string::npos ? name : name.substr(0, dot);
  if (x && dot != std::string::npos) out += name.substr(dot);
  return out;
}

// A case-insensitive search from `from`; npos when `part` no longer fits in the rest of `text`.
size_t FindNoCase(const std::string& text, const std::string& part, size_t from) {
  for (size_t i = from; i + part.size() <= text.size(); ++i) {
    if (SameNoCase(std::string_view(text).substr(i, part.size()), part)) return i;
  }
  return std::string::npos;
}

// The whole text must parse: "3" and "-2" pass, while "3x" and "" fail. strtol still accepts a
// leading sign or blanks.
bool ReadInteger(const std::string& text, long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = strtol(text.c_str(), &end, 10);
  return *end == '\0';
}

// `spec` is "start[,count]". Traced on "abcdef": "2,3" gives "cde", "-2" gives "ef", "1,-2" (end
// 6-2=4) gives "bcd", and "4,-3" (end 3 <= start 4) gives "".
bool Substring(const std::string& value, const std::string& spec, std::string* out) {
  size_t comma = spec.find(',');
  long start = 0, count = 0;
  if (!ReadInteger(spec.substr(0, comma), &start)) return false;
  bool hasCount = comma != std::string::npos;
  if (hasCount && !ReadInteger(spec.substr(comma + 1), &count)) return false;
  long size = static_cast<long>(value.size());
  // A negative start counts back from the end and stops at 0, and a start past the end is pulled
  // back to it, so these edits never fail on range.
  if (start < 0) start = std::max(0L, size + start);
  if (start > size) start = size;
  long end = !hasCount ? size : count < 0 ? size + count : std::min(size, start + count);
  *out = end <= start ? "" : value.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  return true;
}

// `spec` is "from=to", matched without regard to case. On "Hello World", "o=0" gives "Hell0
// W0rld", and "*lo=X" replaces everything through the first match, giving "X World".
bool Substitute(const std::string& value, const std::string& spec, std::string* out) {
  size_t equals = spec.find('=');
  if (equals == std::string::npos) return false;
  std::string from = spec.substr(0, equals), to = spec.substr(equals + 1);
  bool throughFirst = !from.empty() && from[0] == '*';
  if (throughFirst) from.erase(0, 1);
  // An empty pattern, "=x" or "*=x", leaves the value unchanged. No match at all also yields the
  // value whole, since `at` stays 0.
  if (from.empty()) {
    *out = value;
    return true;
  }
  out->clear();
  size_t at = 0;
  for (size_t found = FindNoCase(value, from, 0); found != std::string::npos; found = FindNoCase(value, from, at)) {
    *out += throughFirst ? to : value.substr(at, found - at) + to;
    at = found + from.size();
    if (throughFirst) break;
  }
  *out += value.substr(at);
  return true;
}

// The interpreter's own DATE ("Sun 12/13/2026"), TIME (" 8:05:09.25"),
// RANDOM (0 to 32767) and CMDEXTVERSION, where no variable of that name is
// set.
bool ClockVariable(const std::string& name, std::string* value) {
  // Only these four names are built in; for any other name it returns false and leaves `value`
  // untouched.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  char text[40];
  if (SameNoCase(name, "random")) {
    *value = std::to_string(Random() % 32768);
    return true;
  }
  if (SameNoCase(name, "cmdextversion")) {
    *value = "2";
    return true;
  }
  bool date = SameNoCase(name, "date");
  if (!date && !SameNoCase(name, "time")) return false;
  SystemTime t = FileTimeToSystem(FileTimeToLocal(FileTimeNow()));
  // `dayOfWeek % 7` keeps the index inside kDays. Time uses a space-padded hour and centiseconds
  // (milliseconds / 10).
  if (date) snprintf(text, sizeof text, "%s %02d/%02d/%04d", kDays[t.dayOfWeek % 7], t.month, t.day, t.year);
  else snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.milliseconds / 10);
  *value = text;
  return true;
}

// The expansion of one pass: reads the text and appends to `out`.
class Expander {
 public:
  Expander(const std::string& text, const ExpansionScope& scope, bool dropQuotes)
      : s_(text), scope_(scope), dropQuotes_(dropQuotes) {}

  // Each handler leaves `i_` on the last character it consumed, and the loop's ++i_ then moves
  // past it.
  std::string Run() {
    for (i_ = 0; i_ < s_.size(); ++i_) {
      char c = s_[i_];
      // Only the text's own quotes are dropped. Values go straight into `out_` and are never
      // scanned again.
      if (c == '"' && dropQuotes_) continue;
      if (c == '%') Percent();
      else if (c == '!' && scope_.delayed) Delayed();
      else out_ += c;
    }
    return out_;
  }

 private:
  // Yields '\0' past the end, so look-ahead never reads outside the text.
  char At(size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

  // In a batch file "%%" starts a for variable or stands for one '%'. At the prompt a for variable
  // is "%i". Digits, '~' and '*' after '%' are batch arguments.
  void Percent() {
    char next = At(i_ + 1);
    if (scope_.inBatch && next == '%') {
      if (ForVariable(i_ + 2)) return;
      out_ += '%';
      ++i_;
      return;
    }
    if (!scope_.inBatch && ForVariable(i_ + 1)) return;
    if (scope_.inBatch && (isdigit(static_cast<unsigned char>(next)) || next == '~' || next == '*')) {
      if (Argument()) return;
    }
    size_t close = s_.find('%', i_ + 1);
    // A '%' with no closing partner is dropped in a batch file but kept at the prompt.
    if (close == std::string::npos || close == i_ + 1) {
      if (!scope_.inBatch) out_ += '%';
      return;
    }
    std::string value;
    if (Variable(s_.substr(i_ + 1, close - i_ - 1), &value)) out_ += value;
    else if (!scope_.inBatch) out_ += s_.substr(i_, close - i_ + 1);
    i_ = close;
  }

  // !NAME! by the variable as it stands now; a '!' without its pair goes.
  void Delayed() {
    size_t close = s_.find('!', i_ + 1);
    if (close == std::string::npos) return;
    std::string value;
    // Passes `percent` false, so !NAME! always reads the live variables, never the snapshot.
    if (NamedValue(s_.substr(i_ + 1, close - i_ - 1), false, &value)) out_ += value;
    i_ = close;
  }

  // A for variable at `at` ("i" or "~nxi"), when one of that letter is set:
  // appended, and the text read past it.
  bool ForVariable(size_t at) {
    const std::map<char, std::string>* vars = scope_.forVariables;
    // With no for variables set, "%%i" falls back to Percent's handling as a literal '%' followed
    // by text.
    if (!vars || vars->empty() || at >= s_.size()) return false;
    std::string modifiers, searchIn;
    size_t end = 0;
    if (s_[at] != '~') {
      auto found = vars->find(s_[at]);
      if (found == vars->end()) return false;
      out_ += found->second;
      i_ = at;
      return true;
    }
    // The longest run of modifier letters that leaves a variable after it.
    size_t run = at + 1;
    while (run < s_.size() && strchr(kModifierLetters, s_[run])) ++run;
    if (At(run) == '$') {
      size_t colon = s_.find(':', run);
      // In "~$PATH:i" the letter after the colon must be a set for variable; otherwise the text is
      // not a for variable.
      if (colon == std::string::npos || !vars->count(At(colon + 1))) return false;
      modifiers = s_.substr(at + 1, run - at - 1);
      searchIn = s_.substr(run + 1, colon - run - 1);
      end = colon + 1;
    } else {
      // Steps back from the end of the run to the nearest set variable. With only 'f' set, "~f" is
      // variable f with no modifiers, and with 'i' set, "~fi" is f applied to i.
      for (end = run; end > at && !(end < s_.size() && vars->count(s_[end])); --end) {
      }
      if (end == at) return false;
      modifiers = s_.substr(at + 1, end - at - 1);
    }
    out_ += ApplyModifiers(vars->at(s_[end]), modifiers, searchIn);
    i_ = end;
    return true;
  }

  // %0-%9, %* and %~[modifiers]N.
  bool Argument() {
    char next = At(i_ + 1);
    if (next == '*') {
      out_ += scope_.allArgs;
      ++i_;
      return true;
    }
    if (next != '~') {
      out_ += ArgumentValue(static_cast<size_t>(next - '0'));
      ++i_;
      return true;
    }
    size_t run = i_ + 2;
    while (run < s_.size() && strchr(kModifierLetters, s_[run])) ++run;
    std::string searchIn;
    size_t digit = run;
    if (At(run) == '$') {
      size_t colon = s_.find(':', run);
      if (colon != std::string::npos) {
        searchIn = s_.substr(run + 1, colon - run - 1);
        digit = colon + 1;
      }
    }
    if (!isdigit(static_cast<unsigned char>(At(digit)))) {
      // Only the first unreadable '%~' is recorded, up to the next blank.
      if (scope_.problem && scope_.problem->empty()) {
        size_t end = s_.find_first_of(" \t", i_);
        *scope_.problem = s_.substr(i_, end == std::string::npos ? std::string::npos : end - i_);
      }
      // The "%~" and its modifier letters are dropped, and the character after them is read
      // normally: "%~q" leaves "q".
      i_ = digit - 1;
      return true;
    }
    size_t n = static_cast<size_t>(At(digit) - '0');
    std::string value = ArgumentValue(n);
    // Until a shift, %0 is the batch file's full path, so %~dp0 gives its folder.
    if (n == 0 && !scope_.nameShifted && !scope_.batchPath.empty()) value = scope_.batchPath;
    // The modifiers are only the letters between '~' and `run`; a "$VAR:" part is passed
    // separately as `searchIn`.
    out_ += ApplyModifiers(value, s_.substr(i_ + 2, run - i_ - 2), searchIn);
    i_ = digit;
    return true;
  }

  std::string ArgumentValue(size_t n) const {
    // A snapshot's arguments win over the live ones; a missing argument is "".
    const std::vector<std::string>* args = scope_.snapshot ? &scope_.snapshot->args : scope_.args;
    return args && n < args->size() ? (*args)[n] : "";
  }

  // %NAME% or %NAME:edit%, from the snapshot when there is one.
  bool Variable(const std::string& name, std::string* value) { return NamedValue(name, true, value); }

  // Splits at the first ':'. If the base is unset, or the edit is not a valid one, the whole text
  // with its colon is looked up as a name of its own.
  bool NamedValue(const std::string& name, bool percent, std::string* value) {
    size_t colon = name.find(':');
    std::string base = name.substr(0, colon);
    std::string plain;
    bool found = LiveOrSnapshotHas(base, percent, &plain);
    if (colon == std::string::npos) {
      *value = plain;
      return found;
    }
    if (!found) return LiveOrSnapshotHas(name, percent, value);
    return EditValue(plain, name.substr(colon + 1), value) || LiveOrSnapshotHas(name, percent, value);
  }

  // A name that holds ':' but no edit is a name of its own.
  bool LiveOrSnapshotHas(const std::string& name, bool percent, std::string* value) {
    return percent && scope_.snapshot ? SnapshotValue(name, value) : LiveVariable(name, scope_.errorLevel, value);
  }

  // The clock names are read from the current time, not from the snapshot.
  bool SnapshotValue(const std::string& name, std::string* value) const {
    const Snapshot& snapshot = *scope_.snapshot;
    auto found = snapshot.variables.find(Upper(name));
    if (found != snapshot.variables.end()) {
      *value = found->second;
      return true;
    }
    if (IsKeywordName(name, "ERRORLEVEL")) *value = std::to_string(snapshot.errorLevel);
    else if (IsKeywordName(name, "CD")) *value = snapshot.currentDir;
    else return ClockVariable(name, value);
    return true;
  }

  static bool IsKeywordName(const std::string& name, const char* keyword) { return SameNoCase(name, keyword); }

  // Held by reference, so the caller's text and scope must outlive the Expander.
  const std::string& s_;
  const ExpansionScope& scope_;
  bool dropQuotes_;
  size_t i_ = 0;
  std::string out_;
};

}  // namespace

std::string ExpandText(const std::string& text, const ExpansionScope& scope, bool dropQuotes) {
  // A text with nothing to expand or drop is returned as is, without a pass.
  if (text.find_first_of(scope.delayed ? "%!\"" : "%\"") == std::string::npos) return text;
  return Expander(text, scope, dropQuotes).Run();
}

bool EditValue(const std::string& value, const std::string& edit, std::string* out) {
  // A leading '~' selects a substring. "~" alone fails, because ReadInteger rejects the empty
  // start.
  if (!edit.empty() && edit[0] == '~') return Substring(value, edit.substr(1), out);
  return Substitute(value, edit, out);
}

bool LiveVariable(const std::string& name, int errorLevel, std::string* value) {
  if (name.empty()) return false;
  // A set variable wins over the built-in ERRORLEVEL, CD and clock names.
  const char* set = GetEnv(name.c_str());
  if (set) {
    *value = set;
    return true;
  }
  if (SameNoCase(name, "errorlevel")) {
    *value = std::to_string(errorLevel);
    return true;
  }
  if (!SameNoCase(name, "cd")) return ClockVariable(name, value);
  char buffer[kMaxPath + 1];
  *value = GetCurrentDir(buffer, sizeof buffer) ? buffer : "";
  return true;
}

std::string ApplyModifiers(const std::string& value, const std::string& modifiers, const std::string& searchIn) {
  std::string plain = WithoutQuotes(value);
  // Without modifiers or a search, only the surrounding quotes are removed.
  if (modifiers.empty() && searchIn.empty()) return plain;
  std::string full = searchIn.empty() ? GetFullPathString(plain.c_str()) : SearchFolders(plain, searchIn);
  if (full.empty()) return "";
  FindData data;
  bool exists = GetFileInfo(full.c_str(), &data);
  std::string out;
  auto add = [&out](const std::string& piece) { out += (out.empty() ? "" : " ") + piece; };
  // Pieces join with spaces in the order attributes, time, size, path. The a, t and z pieces are
  // left out when the file does not exist.
  if (modifiers.find('a') != std::string::npos && exists) add(AttributeText(data.attributes));
  if (modifiers.find('t') != std::string::npos && exists) add(TimeText(data.writeTime));
  if (modifiers.find('z') != std::string::npos && exists) add(std::to_string(data.size));
  // The path is added when there is a path letter, or when none of a, t, z is given. So "~z" gives
  // only the size, "~zf" the size and then the full path, and "~$PATH:i" the found path.
  bool path = modifiers.find_first_of("fdpnxs") != std::string::npos ||
              modifiers.find_first_of("atz") == std::string::npos;
  if (path) add(PathPieces(full, modifiers));
  return out;
}

Snapshot TakeSnapshot(int errorLevel, const std::string& currentDir, const std::vector<std::string>& args) {
  Snapshot snapshot;
  for (const std::string& entry : EnvironmentStrings()) {
    // The search starts at index 1, so an entry whose name begins with '=' keeps that '=' in its
    // name.
    size_t equals = entry.find('=', 1);
    if (equals == std::string::npos) continue;
    // emplace keeps the first of two entries whose names differ only in case.
    snapshot.variables.emplace(Upper(entry.substr(0, equals)), entry.substr(equals + 1));
  }
  snapshot.errorLevel = errorLevel;
  snapshot.currentDir = currentDir;
  snapshot.args = args;
  return snapshot;
}

}  // namespace weft_batch
