// Expansion of a command's text when it runs: %NAME% (with ":~n,m"
// substrings and ":a=b" substitution), %0-%9 and %* of a batch file, the
// modifiers of arguments and for variables (%~dp0, %~nx1, %%~fi...), the
// variables of the "for" loops around it, and with delayed expansion !NAME!.
//
// Everything is replaced in one pass over the text as written, so a value
// that holds '%' or '!' is never expanded again: values stay data.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace weft_batch {

// What %NAME% and %1 saw when a block or a "for" statement was read: as in
// the Windows interpreter, each command of it sees them as they were then.
struct Snapshot {
  std::map<std::string, std::string> variables;  // by upper-cased name
  int errorLevel = 0;
  std::string currentDir;
  std::vector<std::string> args;
};

// Where the values of one expansion come from.
struct ExpansionScope {
  bool inBatch = false;
  const std::vector<std::string>* args = nullptr;  // %0, %1...
  std::string allArgs;                             // %*
  std::string batchPath;                           // the file's full path, for %~f0
  bool nameShifted = false;                        // %0 is an argument now ("shift")
  const Snapshot* snapshot = nullptr;              // null: the variables as they stand
  int errorLevel = 0;
  const std::map<char, std::string>* forVariables = nullptr;
  bool delayed = false;                            // !NAME! is expanded
  std::string* problem = nullptr;                  // set when a '%~' cannot be read
};

// The text expanded. With `dropQuotes` the double quotes of the text (never
// those of a value) are left out.
std::string ExpandText(const std::string& text, const ExpansionScope& scope, bool dropQuotes = false);

// The ":~n,m" or ":a=b" edit of a value ("~0,3", "x=y"); false when `edit`
// is neither.
bool EditValue(const std::string& value, const std::string& edit, std::string* out);

// The value of a variable, or the interpreter's own ERRORLEVEL and CD where
// none is set. False when there is none.
bool LiveVariable(const std::string& name, int errorLevel, std::string* value);

// An argument or for variable with its modifiers applied: `modifiers` are the
// letters between '~' and the variable ("dp", "nx", "f"), `searchIn` the
// variable of "$PATH:" or empty.
std::string ApplyModifiers(const std::string& value, const std::string& modifiers, const std::string& searchIn);

// The snapshot of the variables, the error level, the folder and the
// arguments as they stand.
Snapshot TakeSnapshot(int errorLevel, const std::string& currentDir, const std::vector<std::string>& args);

}  // namespace weft_batch
