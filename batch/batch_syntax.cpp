// Parsing a batch statement before expansion: a small recursive descent over
// the text as written. '&' (and a new line inside a block) binds loosest,
// '&&' and '||' tighter, left to right; the body of an "if" or a "for" runs to
// the end of the statement; "rem" ignores the rest of its line.
#include "batch/batch_syntax.h"

#include <cstring>

#include "batch/batch_for_options.h"
#include "batch/batch_parser.h"
#include "platform/ascii_case.h"

namespace weft_batch {

const char kSyntaxMessage[] = "The syntax of the command is incorrect.";

namespace {

// Commands of the Windows interpreter that weftcmd does not carry out, and
// programs of Windows whose Linux namesakes would do something else with
// the same words (Linux "timeout /t 5" or "ping -n 3" are no pause; "find"
// and "sort" read other arguments).
const char* const kRefusedCommands[] = {
    "assoc",  "break",   "cls",     "color",    "date",    "dpath",    "ftype",  "keys",
    "mklink", "path",    "prompt",  "start",    "time",    "title",    "ver",    "verify",
    "vol",    "timeout", "find",    "findstr",  "sort",    "more",     "expand", "tree",
    "print",  "ping",    "shutdown", "choice",  "xcopy",   "robocopy", "where",  "attrib",
    "chcp",   "subst",   "format",  "label",    "tasklist", "taskkill", "setx",  "forfiles",
    "comp",   "fc",
};

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Parser::Parser(const std::string& text, bool inBatch) : s_(text), inBatch_(inBatch) {}

ParseResult Parser::Statement(std::unique_ptr<Node>* node, ParseError* error) {
  SkipBlanks();
  while (Peek() == '@') {
    ++i_;
    SkipBlanks();
  }
  if (AtEnd()) return ParseResult::kEmpty;
  std::unique_ptr<Node> parsed = Sequence(nullptr);
  if (!failed_ && !AtEnd()) {
    if (Peek() == ')') Fail(kSyntaxMessage, "a ')' outside a block");
    else Fail(kSyntaxMessage);
  }
  if (more_) return ParseResult::kMore;
  if (failed_) {
    *error = error_;
    return ParseResult::kError;
  }
  *node = std::move(parsed);
  return ParseResult::kDone;
}

size_t Parser::LineAt(size_t offset) const {
  size_t lines = 0;
  for (size_t i = 0; i < offset && i < s_.size(); ++i) lines += s_[i] == '\n';
  return lines;
}

std::unique_ptr<Node> Parser::Fail(const std::string& message, const std::string& refused) {
  if (failed_) return nullptr;
  failed_ = true;
  error_.message = message;
  error_.refused = refused;
  error_.line = LineAt(i_);
  return nullptr;
}

std::unique_ptr<Node> Parser::NeedMore() {
  // Only an open block (or the set of a "for") may go on to the next line.
  if (depth_ == 0) return Fail(kSyntaxMessage);
  if (!failed_) more_ = true;
  failed_ = true;
  return nullptr;
}

std::unique_ptr<Node> Parser::Join(Node::Kind kind, std::unique_ptr<Node> first, std::unique_ptr<Node> second) {
  auto node = std::make_unique<Node>();
  node->kind = kind;
  node->line = first->line;
  node->first = std::move(first);
  node->second = std::move(second);
  return node;
}

bool Parser::AtCommandEnd() const { return AtEnd() || Peek() == '\n' || (depth_ > 0 && Peek() == ')'); }

// command { '&' command }, with `first` as its first command when given.
std::unique_ptr<Node> Parser::Sequence(std::unique_ptr<Node> first) {
  std::unique_ptr<Node> node = Conditional(std::move(first));
  while (node && Peek() == '&' && Peek(1) != '&') {
    ++i_;
    SkipBlanks();
    if (AtCommandEnd()) break;  // a '&' that ends the line joins nothing
    std::unique_ptr<Node> next = Conditional(nullptr);
    if (!next) return nullptr;
    node = Join(Node::Kind::kThen, std::move(node), std::move(next));
  }
  return node;
}

// command { ('&&' | '||') command }
std::unique_ptr<Node> Parser::Conditional(std::unique_ptr<Node> first) {
  std::unique_ptr<Node> node = first ? std::move(first) : Command();
  while (node && Peek() == Peek(1) && AtOperator()) {
    Node::Kind kind = Peek() == '&' ? Node::Kind::kAnd : Node::Kind::kOr;
    i_ += 2;
    SkipBlanks();
    std::unique_ptr<Node> next = Command();
    if (!next) return nullptr;
    node = Join(kind, std::move(node), std::move(next));
  }
  return node;
}

std::unique_ptr<Node> Parser::Command() {
  // Blocks, "if" and "for" bodies inside each other at the most: a deeper
  // statement is refused before its parse could exhaust the stack.
  constexpr int kMaxNesting = 200;
  if (nesting_ >= kMaxNesting) return Fail(kSyntaxMessage, "commands nested deeper than 200");
  ++nesting_;
  std::unique_ptr<Node> node = NestedCommand();
  --nesting_;
  return node;
}

std::unique_ptr<Node> Parser::NestedCommand() {
  SkipBlanks();
  bool quiet = false;
  while (Peek() == '@') {
    quiet = true;
    ++i_;
    SkipBlanks();
  }
  if (AtEnd()) return NeedMore();
  if (Peek() == '\n') return Fail(kSyntaxMessage);
  if (Peek() == '(') return Block();
  if (Peek() == ')') return Fail(kSyntaxMessage, "a ')' outside a block");
  if (AtOperator()) return Unexpected();
  size_t start = i_;
  std::string word = PeekWord();
  std::unique_ptr<Node> node;
  if (IsKeyword(word, "rem")) node = Remark();
  else if (IsKeyword(word, "if")) node = If();
  else if (IsKeyword(word, "for")) node = For();
  else if (IsKeyword(word, "else")) return Fail(kSyntaxMessage, "\"else\" after no \"if\" block on its line");
  else if (IsRefusedCommand(word)) return Fail(kSyntaxMessage, "the command \"" + word + "\"");
  else if (IsKeyword(word, "set") && IsPromptSet()) return Fail(kSyntaxMessage, "\"set /p\"");
  else node = Simple();
  if (node) {
    node->quiet = quiet;
    node->line = LineAt(start);
  }
  return node;
}

// "set /p": the word after "set" is "/p" (or "/P").
bool Parser::IsPromptSet() const {
  size_t at = i_ + 3;
  while (at < s_.size() && IsBlank(s_[at])) ++at;
  return at + 1 < s_.size() && s_[at] == '/' && UpperAscii(s_[at + 1]) == 'P' &&
         (at + 2 >= s_.size() || !isalnum(static_cast<unsigned char>(s_[at + 2])));
}

std::unique_ptr<Node> Parser::Unexpected() {
  std::string op(1, Peek());
  if (Peek(1) == Peek()) op += Peek();
  return Fail(op + " was unexpected at this time.");
}

// "WORD was unexpected at this time.", or the character ahead for no word.
std::unique_ptr<Node> Parser::Unexpected(const std::string& word) {
  return Fail((word.empty() ? std::string(1, Peek()) : word) + " was unexpected at this time.");
}

// The command word ahead (up to a blank, an operator or a parenthesis), not
// taken.
std::string Parser::PeekWord() const {
  size_t end = i_;
  while (end < s_.size() && !IsBlank(s_[end]) && !strchr("&|<>()\n", s_[end])) ++end;
  return s_.substr(i_, end - i_);
}

// "rem" takes the rest of its line as its text.
std::unique_ptr<Node> Parser::Remark() {
  auto node = std::make_unique<Node>();
  size_t end = s_.find('\n', i_);
  if (end == std::string::npos) end = s_.size();
  node->text = TrimBlanksAndTabs(s_.substr(i_, end - i_));
  i_ = end;
  return node;
}

// A token as written: up to a blank or one of `stops` outside double quotes;
// a new line, and inside a block a ')', end it too.
std::string Parser::Token(const char* stops) {
  size_t start = i_;
  bool quoted = false;
  for (; !AtEnd(); ++i_) {
    char c = s_[i_];
    if (c == '\n') break;
    if (c == '"') quoted = !quoted;
    if (!quoted && (IsBlank(c) || strchr(stops, c) || (depth_ > 0 && c == ')'))) break;
  }
  return s_.substr(start, i_ - start);
}

// A block: '(' statements, one a line or joined by '&', ')', then the
// redirections of the whole block.
std::unique_ptr<Node> Parser::Block() {
  auto node = std::make_unique<Node>();
  node->kind = Node::Kind::kBlock;
  node->line = LineAt(i_);
  ++i_;
  ++depth_;
  for (;;) {
    while (!AtEnd() && (IsBlank(Peek()) || Peek() == '\n')) ++i_;
    if (AtEnd()) return NeedMore();
    if (Peek() == ')') break;
    if (Peek() == ':') {  // a label or "::" comment line inside a block says nothing
      while (!AtEnd() && Peek() != '\n') ++i_;
      continue;
    }
    std::unique_ptr<Node> next = Sequence(nullptr);
    if (!next) return nullptr;
    if (!AtCommandEnd()) return Fail(kSyntaxMessage);
    node->first = node->first ? Join(Node::Kind::kThen, std::move(node->first), std::move(next)) : std::move(next);
  }
  ++i_;
  --depth_;
  SkipBlanks();
  while (!failed_ && (Peek() == '<' || Peek() == '>' || ((Peek() == '1' || Peek() == '2') && Peek(1) == '>'))) {
    std::string unused;
    if (Peek() != '<' && Peek() != '>') {
      unused = std::string(1, Peek());
      ++i_;
    }
    if (!Redirection(node.get(), &unused)) return Fail(kSyntaxMessage);
  }
  return node;
}

// A command's text up to an operator, with its redirections taken out.
std::unique_ptr<Node> Parser::Simple() {
  auto node = std::make_unique<Node>();
  std::string& text = node->text;
  bool quoted = false;
  pendingBlank_ = false;
  while (!AtEnd() && Peek() != '\n') {
    char c = s_[i_];
    if (c == '"') quoted = !quoted;
    if (!quoted && depth_ > 0 && c == ')') break;
    if (quoted || !strchr("^&|<>", c)) {
      // A redirection stood between words: one blank keeps them apart.
      if (pendingBlank_ && !text.empty() && !IsBlank(text.back()) && !IsBlank(c)) text += ' ';
      pendingBlank_ = false;
      text += c;
      ++i_;
      continue;
    }
    if (c == '^') {
      // The escaped character is taken as it is, whatever it is.
      if (i_ + 1 < s_.size() && s_[i_ + 1] != '\n') text += s_[i_ + 1];
      i_ += 2;
      continue;
    }
    if (c == '|' && Peek(1) != '|') return Fail("'|' (a pipe) is not supported; redirect to a file instead.", "a pipe");
    if (c == '&' || c == '|') break;
    if (!Redirection(node.get(), &text)) return Fail(kSyntaxMessage);
  }
  // Blanks before an operator or the end of the line are kept, as written
  // ("echo a >f" writes "a "); those before a block's ')' are not.
  size_t start = text.find_first_not_of(" \t");
  text = start == std::string::npos ? "" : text.substr(start);
  if (depth_ > 0 && Peek() == ')') text = TrimBlanksAndTabs(text);
  if (text.find_first_not_of(" \t") == std::string::npos) text.clear();
  return node;
}

// One redirection at '<' or '>': "<f", ">f", ">>f", "2>f", "2>&1". A handle
// digit written before it stands at the end of `text`.
bool Parser::Redirection(Node* node, std::string* text) {
  Redirect redirect;
  if (s_[i_] == '<') {
    redirect.kind = Redirect::Kind::kRead;
    redirect.handle = 0;
    ++i_;
  } else {
    size_t n = text->size();
    if (n > 0 && ((*text)[n - 1] == '1' || (*text)[n - 1] == '2') && (n == 1 || IsBlank((*text)[n - 2]))) {
      redirect.handle = (*text)[n - 1] - '0';
      text->pop_back();
    }
    ++i_;
    if (Peek() == '>') {
      redirect.kind = Redirect::Kind::kAppend;
      ++i_;
    }
    if (Peek() == '&' && (Peek(1) == '1' || Peek(1) == '2')) {
      redirect.kind = Redirect::Kind::kDuplicate;
      redirect.duplicateOf = Peek(1) - '0';
      i_ += 2;
      node->redirects.push_back(redirect);
      pendingBlank_ = true;
      SkipBlanks();
      return true;
    }
  }
  SkipBlanks();
  redirect.target = Token("&|<>");
  if (redirect.target.empty()) return false;
  node->redirects.push_back(redirect);
  pendingBlank_ = true;
  SkipBlanks();
  return true;
}

bool IsKeyword(const std::string& word, const char* keyword) { return SameNoCase(word, keyword); }

std::string TrimBlanksAndTabs(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool IsRefusedCommand(const std::string& word) {
  // An author's own batch file ("sort.bat") is no Windows command.
  size_t dot = word.rfind('.');
  std::string extension = dot == std::string::npos ? "" : word.substr(dot);
  if (IsKeyword(extension, ".bat") || IsKeyword(extension, ".cmd")) return false;
  std::string name = word.substr(0, word.find_first_of("./\\:(,;=\""));
  for (const char* refused : kRefusedCommands) {
    if (IsKeyword(name, refused)) return true;
  }
  return false;
}

ParseResult ParseStatement(const std::string& text, bool inBatch, std::unique_ptr<Node>* node,
                           ParseError* error) {
  Parser parser(text, inBatch);
  return parser.Statement(node, error);
}

std::unique_ptr<Node> ParseLine(const std::string& line, std::string* error) {
  std::unique_ptr<Node> node;
  ParseError parseError;
  ParseResult result = ParseStatement(line, false, &node, &parseError);
  error->clear();
  if (result == ParseResult::kMore) *error = kSyntaxMessage;
  if (result == ParseResult::kError) *error = parseError.message;
  return node;
}

std::vector<RawWord> SplitRawWords(const std::string& text) {
  std::vector<RawWord> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    RawWord word;
    word.start = i;
    bool quoted = false;
    for (; i < text.size() && (quoted || !IsBlank(text[i])); ++i) {
      if (text[i] == '"') quoted = !quoted;
    }
    word.text = text.substr(word.start, i - word.start);
    words.push_back(word);
  }
  return words;
}

}  // namespace weft_batch
