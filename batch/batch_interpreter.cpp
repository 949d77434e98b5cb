// The command interpreter: reads the statements of a batch file (a line, or
// the lines of a block in parentheses), and runs them, one batch file (or
// label call) per frame. The built-in commands, "for", "dir" and "set /a"
// have modules of their own.
#include "batch/batch_interpreter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch/batch_context.h"
#include "cmdline/cmdline.h"
#include "platform/ascii_case.h"
#include "platform/attributes.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/listing.h"
#include "platform/process.h"
#include "platform/program_search.h"
#include "platform/random.h"
#include "platform/std_handles.h"

namespace weft_batch {
namespace {

constexpr int kNotRecognised = 9009;
// Statements longer than this are refused, as Windows refuses lines; it also
// bounds how deep a parsed statement nests.
constexpr size_t kMaxLine = 8191;
// Batch files (and label calls) running inside each other at the most, so
// that one that calls itself ends with a message, not a crash.
constexpr int kMaxDepth = 256;
const char kSyntaxError[] = "The syntax of the command is incorrect.";

ExpansionScope ScopeOf(Frame& frame) {
  ExpansionScope scope;
  scope.inBatch = frame.inBatch;
  scope.args = &frame.args;
  scope.allArgs = frame.allArgs;
  scope.batchPath = frame.batchPath;
  scope.nameShifted = frame.nameShifted;
  scope.snapshot = frame.snapshot;
  scope.errorLevel = frame.state ? frame.state->errorLevel : 0;
  scope.forVariables = &frame.forVariables;
  scope.delayed = frame.state && frame.state->delayed;
  scope.problem = &frame.problem;
  return scope;
}

// Opens a redirection's file for one command: the standard handles point at
// it, as the layer opens files (never a FIFO or a device, but NUL), until
// Restore puts them back.
class Redirection {
 public:
  bool Apply(const std::vector<Redirect>& redirects, Frame& frame) {
    for (const Redirect& redirect : redirects) {
      if (redirect.kind == Redirect::Kind::kDuplicate) {
        if (!handles_.ToHandle(redirect.handle, redirect.duplicateOf)) return false;
      } else if (!Open(redirect, frame)) {
        return false;
      }
    }
    return true;
  }

  // Puts the handles back, after what the command wrote through them went
  // out; false (the cause in the last error) when a write through a
  // redirected output handle failed.
  bool Restore() { return handles_.Restore(); }

 private:
  bool Open(const Redirect& redirect, Frame& frame) {
    std::string name = Expand(redirect.target, frame, true);
    StdRedirection::Mode mode = redirect.kind == Redirect::Kind::kRead     ? StdRedirection::Mode::kRead
                                : redirect.kind == Redirect::Kind::kAppend ? StdRedirection::Mode::kAppend
                                                                           : StdRedirection::Mode::kWrite;
    bool null = IsKeyword(name, "nul") || IsKeyword(name, "nul:");
    std::string host;
    uint32_t attributes = GetAttributes(name.c_str());
    bool writing = redirect.kind != Redirect::Kind::kRead;
    bool refused = attributes != kInvalidAttributes && (attributes & (kAttrReadOnly | kAttrDirectory));
    if (!null && writing && refused) {
      fprintf(stderr, "Access is denied.\n");
      return false;
    }
    if (!null && (!HostPath(name.c_str(), &host) || host.empty())) {
      fprintf(stderr, "The system cannot find the path specified.\n");
      return false;
    }
    if (handles_.ToFile(redirect.handle, name, mode)) return true;
    fprintf(stderr, "%s\n", LastErrorText());
    return false;
  }

  StdRedirection handles_;
};


// A command's name and the rest of its text, both as written. A built-in's
// name may run straight into its argument: "echo.", "echo(", "cd..", "cd\",
// "del/q".
struct CommandParts {
  std::string name;
  std::string rest;
};

CommandParts SplitCommandWord(const std::string& text) {
  if (text.size() > 4 && IsKeyword(text.substr(0, 4), "echo") && strchr(".:(", text[4])) {
    return {text.substr(0, 4), text.substr(4)};
  }
  std::vector<RawWord> words = SplitRawWords(text);
  std::string word = words.empty() ? "" : words[0].text;
  if (!FindBuiltIn(word)) {
    size_t cut = word.find_first_of("./\\");
    std::string prefix = word.substr(0, cut);
    bool attached = cut != std::string::npos && cut > 0 && FindBuiltIn(prefix) &&
                    (word[cut] == '/' || IsKeyword(prefix, "cd") || IsKeyword(prefix, "chdir"));
    if (attached) return {prefix, text.substr(cut)};
  }
  return {word, text.substr(word.size())};
}

int NotRecognised(const std::string& name) {
  fprintf(stderr,
          "'%s' is not recognized as an internal or external command,\n"
          "operable program or batch file.\n",
          name.c_str());
  return kNotRecognised;
}

std::string TrimRight(const std::string& text) {
  size_t end = text.find_last_not_of(" \t");
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// The argument text after a batch file's name, as %* gives it.
std::string AllArguments(const std::vector<std::string>& args) {
  std::string all;
  for (size_t i = 1; i < args.size(); ++i) all += (i > 1 ? " " : "") + args[i];
  return all;
}

int RunBatchIn(State* state, const std::string& text, const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> lines = TextLines(text);
  Frame frame;
  frame.state = state;
  frame.inBatch = true;
  frame.lines = &lines;
  frame.args = args;
  frame.allArgs = AllArguments(args);
  frame.batchPath = path;
  return RunFrame(state, &frame);
}

// A batch file runs in this interpreter, so what it sets stays set; without
// "call" it ends the batch file that started it, as the Windows interpreter
// does. A program sees the command's own text as its command line.
int RunExternal(State* state, Frame* frame, const CommandParts& parts, const std::string& text, bool call) {
  std::string name = Expand(parts.name, *frame, true);
  ProgramFile file;
  if (!LocateProgram(name, &file)) return NotRecognised(name);
  if (file.batch) {
    std::string body;
    if (!ReadProgramFile(file, &body)) {
      fprintf(stderr, "The batch file cannot be found.\n");
      return 1;
    }
    std::vector<std::string> args = {Expand(parts.name, *frame)};
    for (const Argument& arg : ExpandWords(parts.rest, *frame)) args.push_back(arg.written);
    int code = RunBatchIn(state, body, file.path, args);
    if (!call) frame->stop = true;
    return code;
  }
  ProcessOptions options;
  options.commandLine = TrimRight(Expand(text, *frame));
  fflush(stdout);
  int code = RunProgramFile(file, name, SplitArguments(Expand(parts.rest, *frame)), options);
  if (code != kCannotStart) return code;
  fprintf(stderr, "%s\n", LastErrorText());
  return 1;
}

// A command whose output through its redirection did not all reach the
// file has failed, whatever it did besides: half a file is no success.
int RunCommand(State* state, Frame* frame, const Node& node) {
  Redirection redirection;
  if (!redirection.Apply(node.redirects, *frame)) {
    redirection.Restore();
    return state->errorLevel = 1;
  }
  int code = 0;
  if (node.kind == Node::Kind::kBlock) {
    if (node.first) code = RunNode(state, frame, *node.first);
  } else if (!node.text.empty()) {
    code = RunSimple(state, frame, node.text, false);
  }
  if (redirection.Restore()) return code;
  fprintf(stderr, "%s\n", LastErrorText());
  return state->errorLevel = 1;
}

bool PatternExists(const std::string& name) {
  // "folder\nul" stands for a folder that exists.
  if (name.size() >= 4 && IsKeyword(name.substr(name.size() - 4), "\\nul")) {
    std::string folder = name.substr(0, name.size() - 3);
    uint32_t attributes = GetAttributes(folder.c_str());
    return attributes != kInvalidAttributes && (attributes & kAttrDirectory);
  }
  if (IsKeyword(name, "nul")) return true;
  if (name.find_first_of("*?") == std::string::npos) return PathExists(name.c_str());
  FindData data;
  FindState* find = FindFirst(name.c_str(), &data);
  bool found = false;
  for (bool more = find != nullptr; more && !found; more = FindNext(find, &data)) {
    found = strcmp(data.name, ".") != 0 && strcmp(data.name, "..") != 0;
  }
  if (find) FindClose(find);
  return found;
}

bool IsNumber(const std::string& text) {
  size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// A number as the comparisons read one: decimal, 0x hexadecimal or 0 octal,
// with a sign. False for anything else, which then compares as a string.
bool ReadNumber(const std::string& text, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = strtoll(text.c_str(), &end, 0);
  return *end == '\0' && end != text.c_str() && isdigit(static_cast<unsigned char>(text.back()));
}

bool Compare(const Node& node, const std::string& left, const std::string& right) {
  long long a = 0, b = 0;
  int order = 0;
  if (node.compare != Node::Compare::kSame && ReadNumber(left, &a) && ReadNumber(right, &b)) {
    order = a < b ? -1 : a > b ? 1 : 0;
  } else {
    order = node.ignoreCase ? CompareNoCase(left, right) : left.compare(right);
  }
  switch (node.compare) {
    case Node::Compare::kSame:
    case Node::Compare::kEqu: return order == 0;
    case Node::Compare::kNeq: return order != 0;
    case Node::Compare::kLss: return order < 0;
    case Node::Compare::kLeq: return order <= 0;
    case Node::Compare::kGtr: return order > 0;
    case Node::Compare::kGeq: return order >= 0;
  }
  return false;
}

// The test of an "if", its operands expanded only now. False on a bad operand.
bool Test(const State& state, Frame& frame, const Node& node, bool* result) {
  switch (node.test) {
    case Node::Test::kExist:
      *result = PatternExists(Expand(node.left, frame, true));
      return true;
    case Node::Test::kErrorLevel: {
      std::string level = Expand(node.left, frame, true);
      if (!IsNumber(level)) return false;
      *result = state.errorLevel >= atoi(level.c_str());
      return true;
    }
    case Node::Test::kDefined:
      *result = GetEnv(Expand(node.left, frame, true).c_str()) != nullptr;
      return true;
    case Node::Test::kCompare:
      *result = Compare(node, Expand(node.left, frame), Expand(node.right, frame));
      return true;
  }
  return false;
}

bool EndsWithCaret(const std::string& line) {
  size_t carets = 0;
  for (size_t i = line.size(); i > 0 && line[i - 1] == '^'; --i) ++carets;
  return carets % 2 == 1;
}

// The next line of the frame; a '^' at its end joins the line after it.
std::string TakeLine(Frame* frame) {
  const std::vector<std::string>& lines = *frame->lines;
  std::string line = lines[frame->next++];
  while (EndsWithCaret(line) && frame->next < lines.size()) {
    line.pop_back();
    line += lines[frame->next++];
  }
  return line;
}

// Runs a parsed statement, with %NAME% and %1 as they are now for all of it,
// as the Windows interpreter expands them when it reads a statement; echo on
// shows `echoed` first.
void RunStatement(State* state, Frame* frame, const Node& node, const std::string* echoed) {
  Snapshot snapshot = TakeSnapshot(state->errorLevel, CurrentDir(), frame->args);
  frame->snapshot = &snapshot;
  frame->jumped = false;
  if (echoed) EchoCommand(Expand(*echoed, *frame));
  RunNode(state, frame, node);
  frame->snapshot = nullptr;
}

// Reads and runs the statement that starts at the frame's next line.
void RunBatchStatement(State* state, Frame* frame) {
  frame->statementLine = frame->next + 1;
  std::string text = TakeLine(frame);
  std::string trimmed = TrimLeft(text);
  if (trimmed.empty() || trimmed[0] == ':') return;
  std::unique_ptr<Node> node;
  ParseError error;
  ParseResult result = ParseStatement(text, true, &node, &error);
  while (result == ParseResult::kMore && frame->next < frame->lines->size() && text.size() <= kMaxLine) {
    text += "\n" + TakeLine(frame);
    result = ParseStatement(text, true, &node, &error);
  }
  if (text.size() > kMaxLine) {
    fprintf(stderr, "The input line is too long.\n");
    state->errorLevel = 1;
    frame->stop = true;
    return;
  }
  if (result == ParseResult::kMore) {
    error.message = kSyntaxError;
    error.refused = "a block whose ')' never comes";
    result = ParseResult::kError;
  }
  if (result == ParseResult::kError) {
    // A statement that cannot be read ends the batch file, as in Windows.
    ShowParseError(frame, error);
    frame->stop = true;
    return;
  }
  if (result == ParseResult::kEmpty) return;
  bool echo = state->echo && trimmed[0] != '@';
  RunStatement(state, frame, *node, echo ? &text : nullptr);
}

// Parses and runs one command line; a syntax error is shown and sets error
// level 1. `more` gives the next line while a block is open.
void RunText(State* state, Frame* frame, std::string line, bool (*more)(std::string*)) {
  std::unique_ptr<Node> node;
  ParseError error;
  ParseResult result = ParseStatement(line, false, &node, &error);
  std::string next;
  while (result == ParseResult::kMore && more && line.size() <= kMaxLine && more(&next)) {
    line += "\n" + next;
    result = ParseStatement(line, false, &node, &error);
  }
  if (line.size() > kMaxLine) {
    fprintf(stderr, "The input line is too long.\n");
    state->errorLevel = 1;
    return;
  }
  if (result == ParseResult::kMore) {
    error.message = kSyntaxError;
    result = ParseResult::kError;
  }
  if (result == ParseResult::kError) ShowParseError(frame, error);
  if (result == ParseResult::kDone) RunStatement(state, frame, *node, nullptr);
}

// Questions and programs read standard input where the interpreter left it;
// what is written goes out in the order it is written, also when standard
// output and error output are one file.
void Prepare() {
  SeedRandom(static_cast<unsigned>(UnixTimeNow()) ^ static_cast<unsigned>(CurrentProcessId()));
  setvbuf(stdin, nullptr, _IONBF, 0);
  setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

bool ReadLine(std::string* line) {
  line->clear();
  int c;
  while ((c = getc(stdin)) != EOF && c != '\n') *line += static_cast<char>(c);
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return c != EOF || !line->empty();
}

bool ReadMore(std::string* line) {
  if (IsConsoleInput()) {
    printf("More? ");
    fflush(stdout);
  }
  return ReadLine(line);
}

}  // namespace

bool Abandoned(const State& state, const Frame& frame) { return state.exitAll || frame.stop || frame.jumped; }

std::string TrimLeft(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? "" : text.substr(start);
}

std::string CurrentDir() {
  char buffer[kMaxPath + 1];
  return GetCurrentDir(buffer, sizeof buffer) ? buffer : "";
}

std::string Expand(const std::string& text, Frame& frame, bool dropQuotes) {
  return ExpandText(text, ScopeOf(frame), dropQuotes);
}

Arguments ExpandWords(const std::string& text, Frame& frame) {
  Arguments args;
  for (const RawWord& word : SplitRawWords(text)) {
    args.push_back({Expand(word.text, frame), Expand(word.text, frame, true)});
  }
  return args;
}

int Refuse(Frame* frame, const std::string& message, const std::string& what) {
  fflush(stdout);
  fprintf(stderr, "%s\n", message.c_str());
  if (frame->inBatch) {
    fprintf(stderr, "weftcmd does not carry out %s: %s, line %zu.\n", what.c_str(), frame->batchPath.c_str(),
            frame->line);
  } else {
    fprintf(stderr, "weftcmd does not carry out %s.\n", what.c_str());
  }
  frame->state->errorLevel = 1;
  frame->stop = true;
  frame->refused = true;
  return 1;
}

// Shows a failed parse: the interpreter's message, and for what weftcmd does
// not carry out, where it stands.
void ShowParseError(Frame* frame, const ParseError& error) {
  if (!error.refused.empty()) {
    frame->line = frame->statementLine + error.line;
    Refuse(frame, error.message, error.refused);
    return;
  }
  fflush(stdout);
  fprintf(stderr, "%s\n", error.message.c_str());
  frame->state->errorLevel = 1;
}

int RefuseExpansion(Frame* frame) {
  std::string problem = frame->problem;
  frame->problem.clear();
  const char kInvalid[] = "The following usage of the path operator in batch-parameter substitution is invalid: ";
  return Refuse(frame, kInvalid + problem, "this use of '%~'");
}

void EchoCommand(const std::string& text) {
  printf("\n%s>%s\n", CurrentDir().c_str(), text.c_str());
  fflush(stdout);
}

// One command's text, after its redirections: a built-in or a program.
int RunSimple(State* state, Frame* frame, const std::string& text, bool call) {
  CommandParts parts = SplitCommandWord(text);
  std::string name = Expand(parts.name, *frame, true);
  if (!frame->problem.empty()) return RefuseExpansion(frame);
  if (name.size() == 2 && name[1] == ':' && TrimBlanksAndTabs(parts.rest).empty()) {
    int code = SwitchDrive(state, name[0]);
    if (code) state->errorLevel = code;
    return code;
  }
  if (IsRefusedCommand(name)) return Refuse(frame, kSyntaxError, "the command \"" + name + "\"");
  const BuiltIn* builtIn = FindBuiltIn(name);
  if (!builtIn) {
    int code = RunExternal(state, frame, parts, text, call);
    if (!frame->problem.empty()) return RefuseExpansion(frame);
    return state->errorLevel = code;
  }
  Invocation invocation{state, frame, Expand(parts.rest, *frame), ExpandWords(parts.rest, *frame)};
  if (!frame->problem.empty()) return RefuseExpansion(frame);
  if (IsKeyword(name, "rem")) invocation.args.clear();
  int code = builtIn->run(invocation);
  if (builtIn->setsErrorLevel || code != 0) state->errorLevel = code;
  return code;
}

int RunNode(State* state, Frame* frame, const Node& node) {
  frame->line = frame->statementLine + node.line;
  switch (node.kind) {
    case Node::Kind::kCommand:
    case Node::Kind::kBlock:
      return RunCommand(state, frame, node);
    case Node::Kind::kFor:
      return RunFor(state, frame, node);
    case Node::Kind::kIf: {
      bool result = false;
      if (!Test(*state, *frame, node, &result)) {
        fprintf(stderr, "%s\n", kSyntaxError);
        return state->errorLevel = 1;
      }
      if (!frame->problem.empty()) return RefuseExpansion(frame);
      if (result != node.negate) return RunNode(state, frame, *node.first);
      return node.second ? RunNode(state, frame, *node.second) : 0;
    }
    case Node::Kind::kThen:
      RunNode(state, frame, *node.first);
      return Abandoned(*state, *frame) ? state->errorLevel : RunNode(state, frame, *node.second);
    case Node::Kind::kAnd:
    case Node::Kind::kOr: {
      int code = RunNode(state, frame, *node.first);
      if (Abandoned(*state, *frame) || (code == 0) != (node.kind == Node::Kind::kAnd)) return code;
      return RunNode(state, frame, *node.second);
    }
  }
  return 0;
}

int RunFrame(State* state, Frame* frame) {
  if (state->depth >= kMaxDepth) {
    fprintf(stderr, "Batch recursion exceeds stack limits.\n");
    state->exitAll = true;
    return state->errorLevel = 1;
  }
  ++state->depth;
  while (frame->next < frame->lines->size() && !frame->stop && !state->exitAll) RunBatchStatement(state, frame);
  EndLocals(state, frame);
  --state->depth;
  return state->errorLevel;
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<CommandWord> words;
  SplitCommandWords(std::string_view(text), kArgProgramArgv | kArgDoubledQuote, "", &words);
  std::vector<std::string> args;
  for (CommandWord& word : words) args.push_back(std::move(word.text));
  return args;
}

int RunLine(const std::string& commandLine) {
  Prepare();
  State state;
  Frame frame;
  frame.state = &state;
  RunText(&state, &frame, commandLine, nullptr);
  return state.errorLevel;
}

int RunBatchText(const std::string& text, const std::string& name, const std::vector<std::string>& args) {
  Prepare();
  State state;
  std::vector<std::string> batchArgs = {name};
  batchArgs.insert(batchArgs.end(), args.begin(), args.end());
  return RunBatchIn(&state, text, GetFullPathString(name.c_str()), batchArgs);
}

int RunFile(const std::string& path, const std::vector<std::string>& args) {
  ProgramFile file;
  std::string text;
  if (!LocateProgram(path, &file) || !file.batch || !ReadProgramFile(file, &text)) {
    fprintf(stderr, "The batch file cannot be found.\n");
    return 1;
  }
  Prepare();
  State state;
  std::vector<std::string> batchArgs = {path};
  batchArgs.insert(batchArgs.end(), args.begin(), args.end());
  return RunBatchIn(&state, text, file.path, batchArgs);
}

int RunInteractive() {
  Prepare();
  State state;
  Frame frame;
  frame.state = &state;
  bool terminal = IsConsoleInput();
  std::string line;
  for (;;) {
    if (terminal) {
      printf("\n%s>", CurrentDir().c_str());
      fflush(stdout);
    }
    if (!ReadLine(&line)) break;
    frame.stop = false;
    RunText(&state, &frame, line, ReadMore);
    if (state.exitAll) break;
  }
  return state.errorLevel;
}

}  // namespace weft_batch
