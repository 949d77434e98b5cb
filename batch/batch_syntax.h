// The syntax of one batch-file statement or command line: commands joined by
// '&', '&&' and '||', their redirections, quoting, '^' escapes, blocks in
// parentheses over several lines, and the structure of "if" (with "else") and
// "for".
//
// The syntax is found on the line's text as written, before any %-expansion,
// and each piece is expanded only when its command runs. So an expanded value
// (a CGI script's %QUERY_STRING% holding '>', '&', '|' or '"') is never read as
// syntax: it cannot add a command, a redirection or an "if" body; it stays
// data. This differs from the Windows interpreter on purpose.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace weft_batch {

// One redirection of a command's standard handle.
struct Redirect {
  enum class Kind { kRead, kWrite, kAppend, kDuplicate };
  Kind kind = Kind::kWrite;
  int handle = 1;         // 0 input, 1 output, 2 error output
  std::string target;     // the file as written (kDuplicate: empty)
  int duplicateOf = -1;   // kDuplicate: the handle copied ("2>&1": 1)
};

// A parsed statement: a line, or several when a block in parentheses runs
// over them (the lines joined by '\n', which separates commands inside a
// block as '&' does). A command holds its text as written, with the
// redirections and the escaping '^' taken out; an "if" holds its test, its
// body and its "else" body; a "for" its switch, variable, set and body; a
// block its commands and the redirections after its ')'.
struct Node {
  enum class Kind { kCommand, kIf, kThen, kAnd, kOr, kBlock, kFor };  // kThen: '&'
  enum class Test { kExist, kErrorLevel, kCompare, kDefined };
  // "==", then EQU NEQ LSS LEQ GTR GEQ.
  enum class Compare { kSame, kEqu, kNeq, kLss, kLeq, kGtr, kGeq };
  Kind kind = Kind::kCommand;

  std::string text;                   // kCommand; kFor: the body as written, for echo
  std::vector<Redirect> redirects;    // kCommand, kBlock
  bool quiet = false;                 // kCommand, kFor: '@' before it

  bool negate = false;                // kIf
  bool ignoreCase = false;            // kIf: /I
  Test test = Test::kExist;           // kIf
  Compare compare = Compare::kSame;   // kIf, kCompare
  std::string left, right;            // kIf: operands as written (right: kCompare only)

  char forSwitch = 0;                 // kFor: 0, 'D', 'R', 'L' or 'F'
  bool forFolders = false;            // kFor: /D (also with /R)
  std::string forRoot;                // kFor /R: the folder as written, or empty
  std::string forOptions;             // kFor /F: the options, quotes taken off
  char forVariable = 0;               // kFor: the letter, case kept
  std::string forSet;                 // kFor: the set as written, inside its parentheses

  size_t line = 0;                    // lines before the node's start in the statement

  // kIf: body in first, "else" body in second (or null); kFor: body in first;
  // kBlock: its commands in first (null for "()"); operators: both sides.
  std::unique_ptr<Node> first, second;
};

// How a statement came out of the parser. kMore: a block is still open at
// the end of the text; the next line belongs to the statement.
enum class ParseResult { kDone, kEmpty, kError, kMore };

// What a parse failed on: the message (the Windows interpreter's own, or a
// refusal of what weftcmd does not carry out, then `refused` says what) and
// the line of the statement it stands on (0 for the first).
struct ParseError {
  std::string message;
  std::string refused;
  size_t line = 0;
};

// Parses one statement. `inBatch`: a for variable is written "%%v", as in a
// batch file; else "%v", as on a command line.
ParseResult ParseStatement(const std::string& text, bool inBatch, std::unique_ptr<Node>* node,
                           ParseError* error);

// Parses one line (a command line: "%v" for variables). Null with an empty
// `error` for a line without a command (blank, or only '@'); null with the
// message on a syntax error or on a block left open.
std::unique_ptr<Node> ParseLine(const std::string& line, std::string* error);

// A command of the Windows interpreter that weftcmd does not carry out, or a
// program of Windows whose Linux namesake does something else: refused, never
// run as a program. `word` is the command word as written ("date/t",
// "timeout.exe").
bool IsRefusedCommand(const std::string& word);

// A word of a command's text as written: blanks outside double quotes
// separate words; the quotes stay in the word.
struct RawWord {
  std::string text;
  size_t start = 0;  // its offset in the text
};
std::vector<RawWord> SplitRawWords(const std::string& text);

// Command names, keywords and switches compare without regard to letter case.
bool IsKeyword(const std::string& word, const char* keyword);
// The text without the blanks and tabs at either end.
std::string TrimBlanksAndTabs(const std::string& text);

}  // namespace weft_batch
