// "for": its body once for each item of a set (names, or the files and
// folders that wildcards match), for each folder of a tree (/R), for numbers
// (/L), and for the lines of files, of a string or of a command's output
// (/F), as "help for" describes them. The items are all found before the
// body first runs, so a body that makes files never feeds its own loop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch/batch_context.h"
#include "batch/batch_for_options.h"
#include "platform/attributes.h"
#include "platform/drives.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/listing.h"
#include "platform/names.h"
#include "platform/env.h"
#include "platform/std_handles.h"
#include "platform/temp_folder.h"

namespace weft_batch {
namespace {

const char kSyntaxError[] = "The syntax of the command is incorrect.";

// One pass of the body: the value of each variable it sets.
using Values = std::vector<std::string>;

bool IsSetDelimiter(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

// The items of a set: separated by blanks, ',', ';' or '='; quotes group
// and stay.
std::vector<std::string> SetItems(const std::string& set) {
  std::vector<std::string> items;
  size_t i = 0;
  while (i < set.size()) {
    while (i < set.size() && IsSetDelimiter(set[i])) ++i;
    if (i >= set.size()) break;
    size_t start = i;
    bool quoted = false;
    for (; i < set.size() && (quoted || !IsSetDelimiter(set[i])); ++i) {
      if (set[i] == '"') quoted = !quoted;
    }
    items.push_back(set.substr(start, i - start));
  }
  return items;
}

std::string WithoutQuotes(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '"') out += c;
  }
  return out;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// The entries of `folder` (with its separator, or "") that `name` matches:
// files, or folders with `folders`; never hidden ones, "." or "..".
void AddMatches(const std::string& folder, const std::string& name, bool folders, std::vector<Values>* out) {
  FindData data;
  FindState* find = FindFirst((folder + name).c_str(), &data);
  for (bool more = find != nullptr; more; more = FindNext(find, &data)) {
    bool dots = !strcmp(data.name, ".") || !strcmp(data.name, "..");
    if (dots || (data.attributes & (kAttrHidden | kAttrSystem))) continue;
    if (((data.attributes & kAttrDirectory) != 0) != folders) continue;
    out->push_back({folder + data.name});
  }
  if (find) FindClose(find);
}

std::string FolderOf(const std::string& path) { return path.substr(0, NameStart(path)); }

void SetValues(const std::string& set, bool folders, std::vector<Values>* out) {
  for (const std::string& item : SetItems(set)) {
    if (!HasWildcard(item)) {
      out->push_back({item});
      continue;
    }
    std::string plain = WithoutQuotes(item);
    AddMatches(FolderOf(plain), plain.substr(NameStart(plain)), folders, out);
  }
}

void TreeValues(const std::string& root, const std::string& set, bool folders, std::vector<Values>* out) {
  std::string full = GetFullPathString(root.empty() ? "." : root.c_str());
  while (full.size() > 3 && full.back() == '\\') full.pop_back();
  if (full.size() == 3) full.pop_back();  // "C:\" walks as "C:"
  std::vector<std::string> tree;
  TreeFolders(full, &tree);
  for (const std::string& folder : tree) {
    for (const std::string& item : SetItems(set)) {
      std::string plain = WithoutQuotes(item);
      if (HasWildcard(plain)) AddMatches(folder + "\\", plain, folders, out);
      else if (!folders) out->push_back({folder + "\\" + plain});
    }
  }
}

// "for /l (start,step,end)": the three numbers, 32-bit as in Windows.
struct NumberRange {
  int64_t start = 0, step = 0, end = 0;
  bool Endless() const { return step == 0 && start <= end; }
  bool Within(int64_t n) const { return step > 0 ? n <= end : step < 0 && n >= end; }
};

NumberRange ReadRange(const std::string& set) {
  std::vector<std::string> items = SetItems(set);
  int64_t numbers[3] = {0, 0, 0};
  for (size_t i = 0; i < items.size() && i < 3; ++i) {
    numbers[i] = static_cast<int32_t>(static_cast<uint32_t>(strtoll(items[i].c_str(), nullptr, 0)));
  }
  return {numbers[0], numbers[1], numbers[2]};
}

// The tokens of one line that the options ask for, one a variable; empty
// when the line gives none of them.
Values LineTokens(const std::string& line, const ForFileOptions& options) {
  const std::string& delims = options.delims;
  std::vector<std::pair<size_t, size_t>> tokens;  // start, end
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && delims.find(line[i]) != std::string::npos) ++i;
    if (i >= line.size()) break;
    size_t start = i;
    while (i < line.size() && delims.find(line[i]) == std::string::npos) ++i;
    tokens.push_back({start, i});
  }
  Values values;
  bool any = false;
  size_t restFrom = 0;
  for (int n : options.tokens) {
    size_t index = static_cast<size_t>(n - 1);
    bool found = index < tokens.size();
    values.push_back(found ? line.substr(tokens[index].first, tokens[index].second - tokens[index].first) : "");
    any = any || found;
    if (found) restFrom = index + 1;
  }
  if (options.rest) {
    if (options.tokens.empty()) restFrom = 0;
    else restFrom = static_cast<size_t>(options.tokens.back());
    std::string rest = restFrom < tokens.size() ? line.substr(tokens[restFrom].first) : "";
    any = any || !rest.empty();
    values.push_back(rest);
  }
  return any ? values : Values{};
}

void AddLines(const std::string& text, const ForFileOptions& options, int* skip, std::vector<Values>* out) {
  for (std::string line : TextLines(text)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (*skip > 0) {
      --*skip;
      continue;
    }
    if (line.empty() || (options.eol && line[0] == options.eol)) continue;
    Values values = LineTokens(line, options);
    if (!values.empty()) out->push_back(values);
  }
}

// The output of the command of "for /f ('command')", as the Windows
// interpreter gives it from an interpreter of its own: it runs here with its
// standard output in a temporary file, and what it sets, the folder it goes
// to and an "exit" end with it. Its syntax is read as written and its values
// expanded as the loop's own, so a value stays data there too.
bool CommandOutput(Frame* frame, const std::string& command, std::string* text) {
  std::unique_ptr<Node> node;
  ParseError error;
  ParseResult result = ParseStatement(command, frame->inBatch, &node, &error);
  if (result == ParseResult::kMore) error.message = kSyntaxError;
  if (result == ParseResult::kMore || result == ParseResult::kError) {
    ShowParseError(frame, error);
    return false;
  }
  std::string temp;
  StdRedirection output;
  fflush(stdout);
  if (!MakeRandomTempFile(GetTempFolder().c_str(), "for", &temp) || !output.ToFile(1, temp, StdRedirection::Mode::kWrite)) {
    fprintf(stderr, "%s\n", LastErrorText());
    if (!temp.empty()) DeleteFile(temp.c_str());
    return false;
  }
  State own;
  own.echo = false;
  own.errorLevel = frame->state->errorLevel;
  own.delayed = frame->state->delayed;
  own.driveDirs = frame->state->driveDirs;
  std::vector<std::string> noLines;
  Frame inner = *frame;
  inner.state = &own;
  inner.lines = &noLines;
  inner.next = 0;
  std::vector<std::string> variables = EnvironmentStrings();
  std::string folder = CurrentDir();
  if (node) RunNode(&own, &inner, *node);
  bool written = output.Restore();
  RestoreVariables(variables);
  SetCurrentDir(folder.c_str());
  bool read = written && ReadWholeFile(temp.c_str(), text);
  if (!written) fprintf(stderr, "%s\n", LastErrorText());
  DeleteFile(temp.c_str());
  if (inner.refused) {
    frame->stop = true;
    frame->refused = true;
  }
  return read && !inner.refused;
}

// The lines of "for /f": of a string, of a command's output, or of files.
// Which one the set is, the quotes as written tell, never a value.
bool FileValues(Frame* frame, const Node& node, const ForFileOptions& options, std::vector<Values>* out) {
  std::string source = TrimBlanksAndTabs(node.forSet);
  char first = source.empty() ? 0 : source[0];
  char stringQuote = options.useBackQuote ? '\'' : '"';
  char commandQuote = options.useBackQuote ? '`' : '\'';
  int skip = options.skip;
  if ((first == stringQuote || first == commandQuote) && source.size() >= 2 && source.back() == first) {
    std::string inner = source.substr(1, source.size() - 2);
    if (first == stringQuote) {
      AddLines(Expand(inner, *frame), options, &skip, out);
      return true;
    }
    std::string output;
    if (!CommandOutput(frame, inner, &output)) return false;
    AddLines(output, options, &skip, out);
    return true;
  }
  for (const std::string& item : SetItems(Expand(source, *frame))) {
    std::string name = WithoutQuotes(item);
    std::string text;
    if (!ReadWholeFile(name.c_str(), &text)) {
      fprintf(stderr, "The system cannot find the file %s.\n", name.c_str());
      return false;
    }
    AddLines(text, options, &skip, out);
  }
  return true;
}

// The values of each pass; false (after the message) when the loop cannot run.
bool LoopValues(Frame* frame, const Node& node, std::vector<Values>* out) {
  switch (node.forSwitch) {
    case 'R':
      TreeValues(Expand(node.forRoot, *frame, true), Expand(node.forSet, *frame), node.forFolders, out);
      return true;
    case 'F': {
      ForFileOptions options;
      std::string error;
      if (!ReadForOptions(Expand(node.forOptions, *frame), &options, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
      }
      return FileValues(frame, node, options, out);
    }
    default:
      SetValues(Expand(node.forSet, *frame), node.forFolders, out);
      return true;
  }
}

}  // namespace

void TreeFolders(const std::string& folder, std::vector<std::string>* out) {
  out->push_back(folder);
  std::vector<NamedEntry> entries;
  if (!ListNames((folder + "\\*").c_str(), true, &entries)) return;
  for (const NamedEntry& entry : entries) {
    if (entry.directory && !entry.link && !entry.hidden) TreeFolders(folder + "\\" + entry.name, out);
  }
}

// One pass of the body with the variables set; false when the loop ends.
bool RunPass(State* state, Frame* frame, const Node& node, const Values& values, int* code) {
  for (size_t i = 0; i < values.size(); ++i) frame->forVariables[static_cast<char>(node.forVariable + i)] = values[i];
  if (state->echo && !node.first->quiet) EchoCommand(Expand(node.text, *frame));
  *code = RunNode(state, frame, *node.first);
  return !Abandoned(*state, *frame);
}

int RunFor(State* state, Frame* frame, const Node& node) {
  std::vector<Values> passes;
  NumberRange range;
  if (node.forSwitch == 'L') {
    range = ReadRange(Expand(node.forSet, *frame));
    if (range.Endless()) return Refuse(frame, kSyntaxError, "a \"for /l\" loop that never ends");
  } else if (!LoopValues(frame, node, &passes)) {
    if (!frame->stop) state->errorLevel = 1;
    return 1;
  }
  if (!frame->problem.empty()) return RefuseExpansion(frame);
  std::map<char, std::string> outer = frame->forVariables;
  int code = 0;
  if (node.forSwitch == 'L') {
    // Numbers are counted as the body runs, never gathered first.
    for (int64_t n = range.start; range.Within(n); n += range.step) {
      if (!RunPass(state, frame, node, {std::to_string(n)}, &code)) break;
    }
  } else {
    for (const Values& values : passes) {
      if (!RunPass(state, frame, node, values, &code)) break;
    }
  }
  frame->forVariables = outer;
  return code;
}

}  // namespace weft_batch
