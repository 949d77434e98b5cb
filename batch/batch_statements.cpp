// Parsing "if" (with /I, NOT, EXIST, DEFINED, ERRORLEVEL, "==" and the
// comparisons EQU NEQ LSS LEQ GTR GEQ, a block body and "else") and "for"
// (its switches, variable, set and body), and the options of "for /f".
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "batch/batch_for_options.h"
#include "batch/batch_parser.h"
#include "platform/ascii_case.h"

namespace weft_batch {
namespace {

// Pairs each comparison keyword, written in lower case, with its Node::Compare; Comparison matches
// it through IsKeyword, so any letter case is accepted.
struct CompareWord {
  const char* word;
  Node::Compare compare;
};

const CompareWord kCompareWords[] = {
    {"equ", Node::Compare::kEqu}, {"neq", Node::Compare::kNeq}, {"lss", Node::Compare::kLss},
    {"leq", Node::Compare::kLeq}, {"gtr", Node::Compare::kGtr}, {"geq", Node::Compare::kGeq},
};

}  // namespace

// Parses "if" with `i_` at the keyword. A body without '(' is a whole Sequence and runs to the end
// of the statement. A block body with no "else" after it is handed to Sequence as the first
// command, so "if a==b (x) & y" puts y inside the if as well. Callees record their own errors, so
// a null from them is passed on unchanged.
std::unique_ptr<Node> Parser::If() {
  auto node = std::make_unique<Node>();
  node->kind = Node::Kind::kIf;
  // The caller matched "if" through PeekWord, so these two characters are the keyword.
  i_ += 2;
  if (!IfTest(node.get())) return Fail(kSyntaxMessage);
  SkipBlanks();
  // A test with nothing after it, as in "if a==b" or "if a==b & x", is refused here.
  if (AtCommandEnd() || AtOperator()) return Fail(kSyntaxMessage);
  if (Peek() != '(') {
    node->first = Sequence(nullptr);
    return node->first ? std::move(node) : nullptr;
  }
  std::unique_ptr<Node> block = Block();
  if (!block) return nullptr;
  SkipBlanks();
  if (!IsKeyword(PeekWord(), "else")) {
    node->first = Sequence(std::move(block));
    return node->first ? std::move(node) : nullptr;
  }
  node->first = std::move(block);
  // "else" was matched by PeekWord, so exactly four characters are skipped.
  i_ += 4;
  SkipBlanks();
  if (AtCommandEnd() || AtOperator()) return Fail(kSyntaxMessage);
  node->second = Sequence(nullptr);
  return node->second ? std::move(node) : nullptr;
}

// [/I] [NOT] then EXIST name, DEFINED name, ERRORLEVEL n or a comparison.
bool Parser::IfTest(Node* node) {
  // Takes /I and NOT in either order, each at most once; a repeated one ends the loop and is left
  // to be read as an operand.
  for (;;) {
    SkipBlanks();
    std::string word = PeekWord();
    if (IsKeyword(word, "/i") && !node->ignoreCase) {
      node->ignoreCase = true;
    } else if (IsKeyword(word, "not") && !node->negate) {
      node->negate = true;
    } else {
      break;
    }
    i_ += word.size();
  }
  std::string word = PeekWord();
  const struct {
    const char* word;
    Node::Test test;
  } kTests[] = {
      {"exist", Node::Test::kExist}, {"errorlevel", Node::Test::kErrorLevel}, {"defined", Node::Test::kDefined}};
  for (const auto& test : kTests) {
    if (!IsKeyword(word, test.word)) continue;
    node->test = test.test;
    i_ += word.size();
    SkipBlanks();
    // The operand ends at a blank or an operator, so "if exist & x" gives an empty name and the
    // test fails.
    node->left = Token("&|<>");
    return !node->left.empty();
  }
  return Comparison(node);
}

// "left==right" (blanks allowed around "=="), or "left OP right".
bool Parser::Comparison(Node* node) {
  node->test = Node::Test::kCompare;
  // '=' is a stop, so "a==b" gives left "a"; a quoted left such as "a b" keeps its blank because
  // Token tracks double quotes.
  node->left = Token("=&|<>");
  SkipBlanks();
  if (node->left.empty()) return false;
  if (Peek() == '=' && Peek(1) == '=') {
    i_ += 2;
  } else {
    std::string word = PeekWord();
    bool found = false;
    // The keywords differ from each other, so at most one of them matches even though the loop
    // does not break.
    for (const CompareWord& compare : kCompareWords) {
      if (!IsKeyword(word, compare.word)) continue;
      node->compare = compare.compare;
      found = true;
    }
    // A blank must follow the keyword: in "a equ" at the end of the text, Peek(3) is '\0', and the
    // comparison fails.
    if (!found || !IsBlank(Peek(3))) return false;
    i_ += 3;
  }
  SkipBlanks();
  node->right = Token("&|<>");
  return !node->right.empty();
}

// for [/D] [/R [folder]] [/L] [/F ["options"]] %%v in (set) do body
std::unique_ptr<Node> Parser::For() {
  auto node = std::make_unique<Node>();
  node->kind = Node::Kind::kFor;
  i_ += 3;
  // Fail keeps only the first error, so a message already set by ForSwitches (e.g. "/X was
  // unexpected at this time.") survives this general one.
  if (failed_ || !ForSwitches(node.get()) || !ForVariable(node.get())) return Fail(kSyntaxMessage);
  SkipBlanks();
  std::string word = PeekWord();
  if (!IsKeyword(word, "in")) return Unexpected(word);
  i_ += 2;
  SkipBlanks();
  if (Peek() != '(') return Fail(kSyntaxMessage);
  if (!ForSet(node.get())) return nullptr;
  SkipBlanks();
  word = PeekWord();
  if (!IsKeyword(word, "do")) return Unexpected(word);
  i_ += 2;
  SkipBlanks();
  if (AtCommandEnd() || AtOperator()) return Fail(kSyntaxMessage);
  size_t start = i_;
  node->first = Sequence(nullptr);
  if (!node->first) return nullptr;
  // The body's source text, from after "do" to where Sequence stopped, trimmed of blanks and tabs.
  node->text = TrimBlanksAndTabs(s_.substr(start, i_ - start));
  return node;
}

// Accepts /D and /R in either order, or /L or /F alone. Traces: "/D /R" passes because R sees
// forFolders with no switch; "/R /D" passes because D sees forSwitch 'R'; "/L /D" and "/D /D"
// fail.
bool Parser::ForSwitches(Node* node) {
  for (;;) {
    SkipBlanks();
    if (Peek() != '/') return true;
    std::string word = PeekWord();
    // Any switch not exactly two characters long, such as "/DR", gets letter 0 and is refused.
    char letter = word.size() == 2 ? static_cast<char>(toupper(static_cast<unsigned char>(word[1]))) : 0;
    bool alone = node->forSwitch == 0 && !node->forFolders;
    if (letter == 'D' && (alone || node->forSwitch == 'R') && !node->forFolders) {
      node->forFolders = true;
    } else if ((letter == 'R' && (alone || (node->forFolders && node->forSwitch == 0))) ||
               ((letter == 'L' || letter == 'F') && alone)) {
      node->forSwitch = letter;
    } else {
      Fail(word + " was unexpected at this time.");
      return false;
    }
    i_ += word.size();
    SkipBlanks();
    // /R takes an optional folder, read only when the next text is neither the variable nor
    // another switch.
    if (letter == 'R' && Peek() != '%' && Peek() != '/') node->forRoot = Token("&|<>");
    if (letter != 'F' || Peek() == '%') continue;
    std::string options = Token("&|<>");
    std::string plain;
    // Double quotes are dropped, so the token "delims=, tokens=2" is stored without its quotes.
    // Token ignores blanks inside quotes, so the whole quoted run is one token.
    for (char c : options) {
      if (c != '"') plain += c;
    }
    node->forOptions = plain;
    ForFileOptions read;
    std::string error;
    // Options containing '%' or '!' are not checked here.
    bool literal = plain.find_first_of("%!") == std::string::npos;
    if (literal && !ReadForOptions(plain, &read, &error)) {
      Fail(error);
      return false;
    }
  }
}

// "%%v" in a batch file, "%v" on a command line.
bool Parser::ForVariable(Node* node) {
  if (failed_) return false;
  SkipBlanks();
  size_t at = i_;
  if (Peek() != '%') return false;
  ++at;
  if (inBatch_) {
    if (at >= s_.size() || s_[at] != '%') return false;
    ++at;
  }
  // In a batch, "%%a " gives 'a'. Only one character may follow the percent signs, so "%%ab" fails
  // at the next check.
  if (at >= s_.size() || IsBlank(s_[at]) || s_[at] == '%' || s_[at] == '\n') return false;
  if (at + 1 < s_.size() && !IsBlank(s_[at + 1])) return false;
  node->forVariable = s_[at];
  i_ = at + 1;
  return true;
}

// The set inside its parentheses, which may run over several lines; a '^'
// outside double quotes escapes the character after it ("^&" in the command
// of "for /f").
bool Parser::ForSet(Node* node) {
  ++i_;
  std::string& set = node->forSet;
  char quote = 0;
  // Under /F, single quotes and backquotes also open quoted runs; a ')' inside any quoted run does
  // not end the set.
  const char* quotes = node->forSwitch == 'F' ? "\"'`" : "\"";
  for (; !AtEnd(); ++i_) {
    char c = s_[i_];
    // A caret escapes even inside ' or ` quotes, but not inside double quotes.
    if (quote != '"' && c == '^' && i_ + 1 < s_.size()) {
      set += s_[++i_];
      continue;
    }
    if (quote) {
      if (c == quote) quote = 0;
    } else if (strchr(quotes, c)) {
      quote = c;
    } else if (c == ')') {
      break;
    }
    // New lines become blanks, so a set spread over several lines reads as one line.
    set += c == '\n' ? ' ' : c;
  }
  if (AtEnd()) {
    // With depth_ above zero, NeedMore reports kMore instead of a syntax error.
    ++depth_;  // a set left open goes on on the next line
    NeedMore();
    return false;
  }
  ++i_;
  return true;
}

namespace {

// These names mark where a "delims=" value stops.
const char* const kOptionNames[] = {"eol=", "skip=", "delims=", "tokens=", "usebackq"};

bool StartsOption(const std::string& text, size_t at) {
  for (const char* name : kOptionNames) {
    if (StartsNoCase(std::string_view(text).substr(at), name)) return true;
  }
  return false;
}

// "1,3-5,*": the token numbers, each 1 to 31.
bool ReadTokens(const std::string& text, ForFileOptions* options) {
  options->tokens.clear();
  options->rest = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '*') {
      options->rest = true;
      // A '*' counts only as the last character.
      return i + 1 == text.size();
    }
    char* end = nullptr;
    long from = strtol(text.c_str() + i, &end, 10);
    size_t next = static_cast<size_t>(end - text.c_str());
    // next == i means strtol read no digits.
    if (next == i || from < 1 || from > 31) return false;
    long to = from;
    if (next < text.size() && text[next] == '-') {
      to = strtol(text.c_str() + next + 1, &end, 10);
      if (static_cast<size_t>(end - text.c_str()) == next + 1 || to < from || to > 31) return false;
      next = static_cast<size_t>(end - text.c_str());
    }
    for (long n = from; n <= to; ++n) options->tokens.push_back(static_cast<int>(n));
    if (next < text.size() && text[next] == '*') {
      options->rest = true;
      return next + 1 == text.size();
    }
    if (next < text.size() && text[next] != ',') return false;
    i = next + 1;
  }
  return !options->tokens.empty() || options->rest;
}

}  // namespace

bool ReadForOptions(const std::string& text, ForFileOptions* options, std::string* error) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    size_t end = text.find_first_of(" \t", i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    if (StartsNoCase(word, "delims=")) {
      // The delimiters run to the next option, blanks included.
      size_t stop = i + 7;
      // The delimiters end at a blank directly followed by another option name. "delims=,
      // tokens=2" gives ","; "delims= x" gives " x", because x starts no option.
      while (stop < text.size() && !(IsBlank(text[stop]) && stop + 1 < text.size() && StartsOption(text, stop + 1))) {
        ++stop;
      }
      options->delims = text.substr(i + 7, stop - i - 7);
      i = stop;
      continue;
    }
    bool ok = true;
    if (StartsNoCase(word, "eol=")) {
      // The eol character is the one right after '='. For a bare "eol=" it is the following blank,
      // and `end` moves past it, so "eol= skip=1" sets eol to ' '.
      options->eol = end > i + 4 ? text[i + 4] : (i + 4 < text.size() ? text[i + 4] : 0);
      if (word.size() > 5) ok = false;
      if (word.size() == 4 && i + 4 < text.size()) ++end;  // "eol= " takes the blank
    } else if (StartsNoCase(word, "skip=")) {
      char* last = nullptr;
      long skip = strtol(word.c_str() + 5, &last, 10);
      // skip needs digits that fill the whole word and a value that is not negative; a bare
      // "skip=" fails.
      ok = word.size() > 5 && *last == '\0' && skip >= 0;
      options->skip = static_cast<int>(skip);
    } else if (StartsNoCase(word, "tokens=")) {
      ok = ReadTokens(word.substr(7), options);
    } else if (IsKeyword(word, "usebackq")) {
      options->useBackQuote = true;
    } else {
      ok = false;
    }
    if (!ok) {
      *error = "\"" + text.substr(i) + "\" was unexpected at this time.";
      return false;
    }
    i = end;
  }
  return true;
}

}  // namespace weft_batch
