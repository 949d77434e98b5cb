// The parser of batch statements, shared by its two sources: the commands,
// operators, blocks and redirections (batch_syntax.cpp), and "if" and "for"
// (batch_statements.cpp).
#pragma once

#include <memory>
#include <string>

#include "batch/batch_syntax.h"

namespace weft_batch {

extern const char kSyntaxMessage[];  // "The syntax of the command is incorrect."

bool IsBlank(char c);

class Parser {
 public:
  Parser(const std::string& text, bool inBatch);
  ParseResult Statement(std::unique_ptr<Node>* node, ParseError* error);

 private:
  bool AtEnd() const { return i_ >= s_.size(); }
  char Peek(size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(s_[i_])) ++i_;
  }
  bool AtOperator() const { return Peek() == '&' || Peek() == '|'; }
  bool AtCommandEnd() const;
  size_t LineAt(size_t offset) const;

  std::unique_ptr<Node> Fail(const std::string& message, const std::string& refused = "");
  std::unique_ptr<Node> NeedMore();
  std::unique_ptr<Node> Join(Node::Kind kind, std::unique_ptr<Node> first, std::unique_ptr<Node> second);
  std::unique_ptr<Node> Unexpected();
  std::unique_ptr<Node> Unexpected(const std::string& word);

  std::unique_ptr<Node> Sequence(std::unique_ptr<Node> first);
  std::unique_ptr<Node> Conditional(std::unique_ptr<Node> first);
  std::unique_ptr<Node> Command();
  std::unique_ptr<Node> NestedCommand();
  std::unique_ptr<Node> Remark();
  std::unique_ptr<Node> Block();
  std::unique_ptr<Node> Simple();
  bool Redirection(Node* node, std::string* text);
  bool IsPromptSet() const;
  std::string PeekWord() const;
  std::string Token(const char* stops);

  // batch_statements.cpp
  std::unique_ptr<Node> If();
  bool IfTest(Node* node);
  bool Comparison(Node* node);
  std::unique_ptr<Node> Body(Node* node);
  std::unique_ptr<Node> For();
  bool ForSwitches(Node* node);
  bool ForVariable(Node* node);
  bool ForSet(Node* node);

  const std::string& s_;
  bool inBatch_;
  size_t i_ = 0;
  int depth_ = 0;             // blocks open
  int nesting_ = 0;           // commands being parsed inside each other
  bool pendingBlank_ = false;  // a redirection stood between words
  bool failed_ = false;
  bool more_ = false;         // the text ended inside a block
  ParseError error_;
};

}  // namespace weft_batch
