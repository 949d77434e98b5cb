// What the parts of the interpreter share: its state, the frame of the batch
// file (or label call) being run, and the calls between its modules (the
// statements in batch_interpreter.cpp, the built-in commands, "for", "dir"
// and "set /a").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_expansion.h"
#include "batch/batch_file_commands.h"
#include "batch/batch_syntax.h"

namespace weft_batch {

struct Frame;

// What "setlocal" keeps for its "endlocal".
struct Local {
  std::vector<std::string> variables;  // "NAME=value"
  bool delayed = false;
  std::string currentDir;
  const Frame* owner = nullptr;  // the frame whose end ends it too
};

struct State {
  bool echo = true;
  int errorLevel = 0;
  bool exitAll = false;                   // "exit": the interpreter ends
  int depth = 0;                          // batch frames running
  std::map<char, std::string> driveDirs;  // current folder of each other drive
  bool delayed = false;                   // !NAME! expansion (setlocal enabledelayedexpansion)
  std::vector<Local> locals;              // setlocal
  std::vector<std::string> pushed;        // pushd
};

// One batch file, or one "call :label" into it, being run.
struct Frame {
  State* state = nullptr;
  std::vector<std::string> args;  // %0, %1...
  std::string allArgs;            // %*
  std::string batchPath;          // the batch file's full path
  bool nameShifted = false;
  bool inBatch = false;
  const std::vector<std::string>* lines = nullptr;
  size_t next = 0;           // the next line to run
  size_t statementLine = 0;  // the line (from 1) the statement running starts on
  size_t line = 0;           // the line (from 1) of the command running
  bool stop = false;         // the frame ends: exit /b, goto :eof, a batch file chained, a refusal
  bool jumped = false;       // goto: the rest of the current statement is passed over
  std::map<char, std::string> forVariables;
  const Snapshot* snapshot = nullptr;  // while a block or "for" read at once runs
  std::string problem;                 // an expansion that could not be carried out
  bool refused = false;                // the frame ended on what weftcmd does not carry out
};

bool Abandoned(const State& state, const Frame& frame);

// A command's text expanded as it runs now (see batch_expansion.h).
std::string Expand(const std::string& text, Frame& frame, bool dropQuotes = false);
Arguments ExpandWords(const std::string& text, Frame& frame);

// Refuses what weftcmd does not carry out: the message on standard error,
// the file and line named, error level 1, and the batch file ends.
int Refuse(Frame* frame, const std::string& message, const std::string& what);
// Shows a statement that could not be parsed; refuses what weftcmd does not
// carry out.
void ShowParseError(Frame* frame, const ParseError& error);

// A command that cannot run as written: an expansion weftcmd cannot make.
int RefuseExpansion(Frame* frame);

std::string CurrentDir();
// Makes drive `letter` current, at the folder it had last.
int SwitchDrive(State* state, char letter);
std::string TrimLeft(const std::string& text);

int RunNode(State* state, Frame* frame, const Node& node);
int RunSimple(State* state, Frame* frame, const std::string& text, bool call);
int RunFrame(State* state, Frame* frame);
// Prints a command as echo on shows it, before it runs.
void EchoCommand(const std::string& text);

// The built-in commands (batch_builtins.cpp): null when `name` is none.
struct Invocation {
  State* state;
  Frame* frame;
  std::string rest;  // the text after the command's name, expanded, as written
  Arguments args;    // its words, expanded
};
struct BuiltIn {
  const char* name;
  int (*run)(Invocation&);
  bool setsErrorLevel;  // the result becomes the error level even on success
};
const BuiltIn* FindBuiltIn(const std::string& name);

// "setlocal" ended by the end of its frame.
void EndLocals(State* state, const Frame* frame);
// The variables made exactly `variables` ("NAME=value" each).
void RestoreVariables(const std::vector<std::string>& variables);

int RunFor(State* state, Frame* frame, const Node& node);  // batch_for.cpp
// The folder and every folder below it, each before those below it; links
// to folders are not followed, hidden folders are passed by.
void TreeFolders(const std::string& folder, std::vector<std::string>* out);
int ListDirectory(Invocation& call);                     // batch_dir.cpp
int SetArithmetic(Invocation& call);                     // batch_arithmetic.cpp

}  // namespace weft_batch
