// The interpreter's own commands: echo, set, cd, exit, goto, call, pause,
// shift, setlocal and endlocal, pushd and popd, and the file commands. As in
// batch files, one that succeeds leaves the error level as it was, except the
// file commands, which set it to 0 or 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch/batch_context.h"
#include "platform/ascii_case.h"
#include "platform/attributes.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/env.h"
#include "platform/errors.h"

namespace weft_batch {
namespace {

const char kSyntaxError[] = "The syntax of the command is incorrect.";
const char kWithoutExtensions[] = "\"setlocal disableextensions\"";
// Setlocal levels a batch may open at the most, as Windows counts them.
constexpr size_t kMaxLocals = 32;

int SyntaxError() {
  fprintf(stderr, "%s\n", kSyntaxError);
  return 1;
}

int DoRem(Invocation&) { return 0; }

// "echo." "echo:" and "echo(" print what follows, also nothing or "off".
int DoEcho(Invocation& call) {
  // The rest starts with the character right after "echo", so "echo.hi" prints "hi" and "echo." an
  // empty line.
  const std::string& rest = call.rest;
  if (!rest.empty() && strchr(".:(", rest[0])) {
    printf("%s\n", rest.substr(1).c_str());
    return 0;
  }
  // For "echo hi" the rest is " hi"; its first character, the separator, is dropped before the
  // text is printed or tested for on and off.
  std::string text = rest.empty() ? "" : rest.substr(1);
  std::string word = TrimBlanksAndTabs(text);
  if (word.empty()) {
    printf("ECHO is %s.\n", call.state->echo ? "on" : "off");
  } else if (IsKeyword(word, "off") || IsKeyword(word, "on")) {
    call.state->echo = IsKeyword(word, "on");
  } else {
    printf("%s\n", text.c_str());
  }
  return 0;
}

// "set" alone or with a prefix lists the variables, sorted by name.
int ListVariables(const std::string& prefix) {
  std::vector<std::string> lines;
  // Only entries whose start matches the prefix are kept, then sorted by a comparison that ignores
  // case.
  for (const std::string& entry : EnvironmentStrings()) {
    if (StartsNoCase(entry, prefix)) lines.push_back(entry);
  }
  std::sort(lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  for (const std::string& line : lines) printf("%s\n", line.c_str());
  if (!lines.empty()) return 0;
  fprintf(stderr, "Environment variable %s not defined\n", prefix.c_str());
  return 1;
}

int DoSet(Invocation& call) {
  std::string text = TrimLeft(call.rest);
  // "/a" counts only when followed by the end, a blank, a tab or a quote.
  if (IsKeyword(text.substr(0, 2), "/a") && (text.size() == 2 || strchr(" \t\"", text[2]))) return SetArithmetic(call);
  if (!text.empty() && text[0] == '"') {
    // set "NAME=value": the quotes mark where the value ends.
    size_t last = text.rfind('"');
    // The value ends at the last quote: set "x=a b" rest gives x the value "a b"; a lone opening
    // quote is just dropped.
    text = last > 0 ? text.substr(1, last - 1) : text.substr(1);
  }
  // The first '=' splits name from value, so "x=a=b" gives x the value "a=b"; text with no '='
  // lists variables instead.
  size_t equals = text.find('=');
  if (equals == std::string::npos) return ListVariables(TrimBlanksAndTabs(text));
  std::string name = text.substr(0, equals);
  std::string value = text.substr(equals + 1);
  if (name.empty()) return SyntaxError();
  if (IsKeyword(name.substr(0, 2), "/p")) return Refuse(call.frame, kSyntaxError, "\"set /p\"");
  // An empty value passes null to SetEnv, as RestoreVariables does when it clears a name.
  if (SetEnv(name.c_str(), value.empty() ? nullptr : value.c_str())) return 0;
  fprintf(stderr, "%s\n", LastErrorText());
  return 1;
}

// Makes drive `letter` current, at the folder it had last.
}  // namespace

int SwitchDrive(State* state, char letter) {
  letter = UpperAscii(letter);
  std::string current = CurrentDir();
  auto it = state->driveDirs.find(letter);
  // A drive never visited opens at its root: with no entry for 'D' the target is "D:\".
  std::string target = it != state->driveDirs.end() ? it->second : std::string(1, letter) + ":\\";
  if (!SetCurrentDir(target.c_str())) {
    fprintf(stderr, "The system cannot find the drive specified.\n");
    return 1;
  }
  // The folder left is remembered under its drive letter only after the switch succeeds, so
  // switching back returns there.
  if (!current.empty()) state->driveDirs[UpperAscii(current[0])] = current;
  return 0;
}

namespace {

int DoChdir(Invocation& call) {
  State* state = call.state;
  std::string text = TrimBlanksAndTabs(call.rest);
  bool switchDrive = false;
  // "/D" must stand alone or be followed by a space.
  if (text.size() >= 2 && text[0] == '/' && UpperAscii(text[1]) == 'D' && (text.size() == 2 || text[2] == ' ')) {
    switchDrive = true;
    text = TrimLeft(text.substr(2));
  }
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  if (text.empty()) {
    printf("%s\n", CurrentDir().c_str());
    return 0;
  }
  std::string current = CurrentDir();
  std::string full = GetFullPathString(text.c_str());
  uint32_t attributes = full.empty() ? kInvalidAttributes : GetAttributes(full.c_str());
  if (attributes == kInvalidAttributes || !(attributes & kAttrDirectory)) {
    fprintf(stderr, "The system cannot find the path specified.\n");
    return 1;
  }
  bool otherDrive = !current.empty() && UpperAscii(full[0]) != UpperAscii(current[0]);
  if (otherDrive && !switchDrive) {
    state->driveDirs[UpperAscii(full[0])] = full;
    return 0;
  }
  if (!SetCurrentDir(full.c_str())) {
    fprintf(stderr, "The system cannot find the path specified.\n");
    return 1;
  }
  // With /D the folder left on the old drive is remembered for a later switch back.
  if (otherDrive) state->driveDirs[UpperAscii(current[0])] = current;
  return 0;
}

int DoExit(Invocation& call) {
  // The arguments are copied so dropping "/b" leaves the invocation's own list unchanged.
  Arguments args = call.args;
  bool batchOnly = !args.empty() && IsKeyword(args[0].plain, "/b");
  if (batchOnly) args.erase(args.begin());
  // With no code the current error level is kept; atoi gives 0 for a word that is not a number.
  int code = args.empty() ? call.state->errorLevel : atoi(args[0].plain.c_str());
  call.frame->stop = true;
  // "exit /b" ends only this frame inside a batch file; at the command line, and for plain "exit",
  // the interpreter ends.
  if (!batchOnly || !call.frame->inBatch) call.state->exitAll = true;
  call.state->errorLevel = code;
  return code;
}

bool IsLabelLine(const std::string& line, const std::string& label) {
  std::string text = TrimLeft(line);
  if (text.empty() || text[0] != ':') return false;
  // The label is the word after ':' up to a blank or tab, so ":loop here" matches "loop".
  size_t end = text.find_first_of(" \t", 1);
  return IsKeyword(text.substr(1, end == std::string::npos ? std::string::npos : end - 1), label.c_str());
}

// The line after the label, searched from the current line on and then from
// the top, as the Windows interpreter searches.
bool FindLabel(const Frame& frame, const std::string& label, size_t* next) {
  const std::vector<std::string>& lines = *frame.lines;
  for (size_t n = 0; n < lines.size(); ++n) {
    // The index wraps: with ten lines and next at 7 the lines are searched as 7, 8, 9, then 0
    // through 6; with no lines the loop never runs.
    size_t index = (frame.next + n) % lines.size();
    if (!IsLabelLine(lines[index], label)) continue;
    *next = index + 1;
    return true;
  }
  return false;
}

std::string LabelName(const std::string& word) {
  std::string label = word;
  // One leading colon is dropped, so "goto :x" and "goto x" find the same label.
  if (!label.empty() && label[0] == ':') label.erase(0, 1);
  return label;
}

int DoGoto(Invocation& call) {
  Frame* frame = call.frame;
  if (!frame->inBatch) {
    fprintf(stderr, "Invalid attempt to call batch label outside of batch script.\n");
    return 1;
  }
  std::string label = call.args.empty() ? "" : LabelName(call.args[0].plain);
  if (IsKeyword(label, "eof")) {
    frame->stop = true;
    return 0;
  }
  size_t next = 0;
  if (label.empty() || !FindLabel(*frame, label, &next)) {
    fprintf(stderr, "The system cannot find the batch label specified - %s\n", label.c_str());
    frame->stop = true;
    return 1;
  }
  frame->next = next;
  frame->jumped = true;
  return 0;
}

// "call :label args" runs the batch file from the label on as a batch of its
// own, up to its end, "exit /b" or "goto :eof".
int CallLabel(Invocation& call) {
  Frame* caller = call.frame;
  std::string label = LabelName(call.args[0].plain);
  if (!caller->inBatch) {
    fprintf(stderr, "Invalid attempt to call batch label outside of batch script.\n");
    return 1;
  }
  Frame frame;
  frame.state = call.state;
  frame.inBatch = true;
  // The new frame shares the caller's lines and path and searches from the caller's next line.
  frame.lines = caller->lines;
  frame.next = caller->next;
  frame.batchPath = caller->batchPath;
  if (!FindLabel(frame, label, &frame.next)) {
    fprintf(stderr, "The system cannot find the batch label specified - %s\n", label.c_str());
    return 1;
  }
  // The label word becomes %0, followed by the call's other words as written.
  for (const Argument& arg : call.args) frame.args.push_back(arg.written);
  size_t after = call.rest.find(call.args[0].written);
  // %* is the text after the label word's first occurrence, trimmed, so it leaves the label out.
  frame.allArgs = TrimBlanksAndTabs(call.rest.substr(after + call.args[0].written.size()));
  return RunFrame(call.state, &frame);
}

// "call command" expands the command's text once more, with the variables
// as they stand when it runs.
int DoCall(Invocation& call) {
  if (call.args.empty()) return 0;
  if (call.args[0].written[0] == ':') return CallLabel(call);
  const Snapshot* snapshot = call.frame->snapshot;
  // The snapshot is cleared so the command is expanded from the variables as they stand, then put
  // back so the enclosing block keeps its own.
  call.frame->snapshot = nullptr;
  int code = RunSimple(call.state, call.frame, TrimLeft(call.rest), true);
  call.frame->snapshot = snapshot;
  return code;
}

int DoPause(Invocation&) {
  printf("Press any key to continue . . . ");
  ReadKey();
  printf("\n");
  return 0;
}

int DoCopy(Invocation& call) { return CopyFiles(call.args, call.frame->inBatch); }
int DoMove(Invocation& call) { return MoveFiles(call.args, call.frame->inBatch); }
int DoDelete(Invocation& call) { return DeleteFiles(call.args); }
int DoMakeDir(Invocation& call) { return MakeDirectories(call.args); }
int DoRemoveDir(Invocation& call) { return RemoveDirectories(call.args); }
int DoRename(Invocation& call) { return RenameFiles(call.args); }
int DoType(Invocation& call) { return TypeFiles(call.args); }

// "shift" moves %1 to %0, %2 to %1...; "shift /n" starts at %n.
int DoShift(Invocation& call) {
  Frame* frame = call.frame;
  if (!frame->inBatch) return 0;
  size_t from = 0;
  if (!call.args.empty()) {
    const std::string& word = call.args[0].plain;
    // Only "/0" to "/8" are accepted; any other word is a syntax error.
    if (word.size() != 2 || word[0] != '/' || word[1] < '0' || word[1] > '8') return SyntaxError();
    from = static_cast<size_t>(word[1] - '0');
  }
  // Only a shift from %0 marks the batch file's name as shifted.
  if (from == 0) frame->nameShifted = true;
  // Erasing one entry moves each later one down: with a.bat x y z, "shift /2" leaves a.bat x z; a
  // start past the end changes nothing.
  if (from < frame->args.size()) frame->args.erase(frame->args.begin() + static_cast<long>(from));
  return 0;
}

// Puts the variables, the delayed expansion and the folder back as "setlocal"
// found them.
void RestoreLocal(State* state, const Local& local) {
  RestoreVariables(local.variables);
  state->delayed = local.delayed;
  if (!local.currentDir.empty()) SetCurrentDir(local.currentDir.c_str());
}

// "setlocal [enabledelayedexpansion|disabledelayedexpansion|enableextensions]":
// with an argument the error level tells whether it was known (0) or not (1).
int DoSetlocal(Invocation& call) {
  State* state = call.state;
  if (!call.frame->inBatch) return 0;
  // The level becomes 1 on any unknown word, yet the setlocal still takes place.
  int level = 0;
  // Later words win: "enabledelayedexpansion disabledelayedexpansion" leaves delayed expansion
  // off.
  bool delayed = state->delayed;
  for (const Argument& arg : call.args) {
    if (IsKeyword(arg.plain, "enabledelayedexpansion")) delayed = true;
    else if (IsKeyword(arg.plain, "disabledelayedexpansion")) delayed = false;
    else if (IsKeyword(arg.plain, "disableextensions")) return Refuse(call.frame, kSyntaxError, kWithoutExtensions);
    else if (!IsKeyword(arg.plain, "enableextensions")) level = 1;
  }
  if (state->locals.size() >= kMaxLocals) {
    fprintf(stderr, "Maximum setlocal recursion level reached.\n");
    return 1;
  }
  // The state before the change is saved, owned by this frame so that its end can restore it.
  state->locals.push_back({EnvironmentStrings(), state->delayed, CurrentDir(), call.frame});
  state->delayed = delayed;
  // With no arguments the error level is left as it was.
  if (!call.args.empty()) state->errorLevel = level;
  return 0;
}

int DoEndlocal(Invocation& call) {
  State* state = call.state;
  // Only the newest setlocal, and only when this frame opened it, is ended, so a called label
  // cannot end its caller's.
  if (state->locals.empty() || state->locals.back().owner != call.frame) return 0;
  RestoreLocal(state, state->locals.back());
  state->locals.pop_back();
  return 0;
}

// "pushd folder": the current folder is kept and the folder made current.
int DoPushd(Invocation& call) {
  std::string folder = TrimBlanksAndTabs(call.rest);
  folder.erase(std::remove(folder.begin(), folder.end(), '"'), folder.end());
  if (folder.empty()) return 0;
  std::string current = CurrentDir();
  std::string full = GetFullPathString(folder.c_str());
  uint32_t attributes = full.empty() ? kInvalidAttributes : GetAttributes(full.c_str());
  // The folder must exist and become current before the old one is kept, so a failed pushd leaves
  // the stack as it was.
  if (attributes == kInvalidAttributes || !(attributes & kAttrDirectory) || !SetCurrentDir(full.c_str())) {
    fprintf(stderr, "The system cannot find the path specified.\n");
    return 1;
  }
  call.state->pushed.push_back(current);
  return 0;
}

int DoPopd(Invocation& call) {
  std::vector<std::string>& pushed = call.state->pushed;
  if (pushed.empty()) return 0;
  std::string folder = pushed.back();
  // The entry is removed even when changing to it fails.
  pushed.pop_back();
  if (SetCurrentDir(folder.c_str())) return 0;
  fprintf(stderr, "The system cannot find the path specified.\n");
  return 1;
}

// The third field makes the result the error level even on success; aliases such as "md" and
// "mkdir" share one function.
const BuiltIn kBuiltIns[] = {
    {"rem", DoRem, false},         {"echo", DoEcho, false},         {"set", DoSet, false},
    {"cd", DoChdir, false},        {"chdir", DoChdir, false},       {"exit", DoExit, true},
    {"goto", DoGoto, false},       {"call", DoCall, true},          {"pause", DoPause, false},
    {"copy", DoCopy, true},        {"move", DoMove, true},          {"del", DoDelete, true},
    {"erase", DoDelete, true},     {"md", DoMakeDir, true},         {"mkdir", DoMakeDir, true},
    {"rd", DoRemoveDir, true},     {"rmdir", DoRemoveDir, true},    {"ren", DoRename, true},
    {"rename", DoRename, true},    {"type", DoType, true},          {"shift", DoShift, false},
    {"setlocal", DoSetlocal, false}, {"endlocal", DoEndlocal, false}, {"pushd", DoPushd, false},
    {"popd", DoPopd, false},       {"dir", ListDirectory, true},
};

}  // namespace

const BuiltIn* FindBuiltIn(const std::string& name) {
  // The table is searched in order and the first name that IsKeyword matches wins.
  for (const BuiltIn& builtIn : kBuiltIns) {
    if (IsKeyword(name, builtIn.name)) return &builtIn;
  }
  return nullptr;
}

void RestoreVariables(const std::vector<std::string>& variables) {
  // Every current variable is removed first, so names set after the snapshot do not survive.
  for (const std::string& entry : EnvironmentStrings()) {
    // The search starts after the first character, so a name that begins with '=' is kept whole.
    size_t equals = entry.find('=', 1);
    if (equals != std::string::npos) SetEnv(entry.substr(0, equals).c_str(), nullptr);
  }
  for (const std::string& entry : variables) {
    size_t equals = entry.find('=', 1);
    if (equals != std::string::npos) SetEnv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str());
  }
}

void EndLocals(State* state, const Frame* frame) {
  // Setlocals are undone newest first, stopping at the first one another frame owns.
  while (!state->locals.empty() && state->locals.back().owner == frame) {
    RestoreLocal(state, state->locals.back());
    state->locals.pop_back();
  }
}

}  // namespace weft_batch
