// "set /a": 32-bit integer expressions as "help set" lists them: ( ), the
// unary ! ~ -, * / %, + -, << >>, &, ^, |, the assignments = *= /= %= += -=
// &= ^= |= <<= >>=, and ',' between expressions. A name stands for its
// variable's number (0 when it is not set); numbers are decimal, 0x
// hexadecimal or 0 octal. On a command line the last value is printed.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch/batch_context.h"
#include "platform/env.h"

namespace weft_batch {
namespace {

// The Windows interpreter's messages and the error levels it sets for them.
struct ArithmeticError {
  const char* message;
  int level;
};
// Raised where an operand must start but none does, as in "1+" or "()".
const ArithmeticError kMissingOperand = {"Missing operand.", 1073750988};
const ArithmeticError kMissingOperator = {"Missing operator.", 1073750989};
const ArithmeticError kUnbalanced = {"Unbalanced parenthesis.", 1073750990};
// Raised for "09", where base 0 stops after the 0 and a digit follows, and for decimal values
// above 2147483647.
const ArithmeticError kInvalidNumber = {"Invalid number.  Numbers are limited to 32-bits of precision.", 1073750992};
const ArithmeticError kDivideByZero = {"Divide by zero error.", 1073750993};
// Parentheses and unary operators inside each other at the most, so that no
// expression exhausts the stack.
const ArithmeticError kTooDeep = {"The syntax of the command is incorrect.", 1};
constexpr int kMaxNesting = 200;

// False at the end of the text and at blanks, quotes, commas and operator characters, so "a+b"
// reads as two names; digits do count as name characters.
bool IsNameChar(char c) { return c && !strchr(" \t()!~-*/%+<>&^|=,\"", c); }

// Keeps the low 32 bits as a signed value: 2147483648 becomes -2147483648 and 4294967295 becomes
// -1.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

class Evaluator {
 public:
  // Only a reference is kept, so the text must outlive the evaluator, as SetArithmetic's local
  // does.
  explicit Evaluator(const std::string& text) : s_(text) {}

  // Evaluates every expression; false with `error` set on the first fault.
  bool Run(int32_t* last) {
    for (;;) {
      int32_t value = 0;
      if (!Assignment(&value)) return false;
      *last = value;
      SkipBlanks();
      if (Peek() == ',') {
        ++i_;
        continue;
      }
      // After a full expression only a comma may follow: ")" reads as unbalanced and anything
      // else, as in "1 2", as a missing operator.
      if (i_ < s_.size()) return Fail(Peek() == ')' ? kUnbalanced : kMissingOperator);
      return true;
    }
  }

  const ArithmeticError* error = nullptr;

 private:
  char Peek(size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t') ++i_;
  }
  bool Fail(const ArithmeticError& e) {
    if (!error) error = &e;
    return false;
  }

  // name op= expression, or a plain expression.
  bool Assignment(int32_t* value) {
    SkipBlanks();
    size_t start = i_;
    std::string name = Name();
    SkipBlanks();
    static const char* const kOps[] = {"<<=", ">>=", "*=", "/=", "%=", "+=", "-=", "&=", "^=", "|=", "="};
    for (const char* op : kOps) {
      size_t n = strlen(op);
      // No name, no match, or a lone "=" followed by another "=" means this operator does not
      // start an assignment.
      if (name.empty() || s_.compare(i_, n, op) != 0 || (n == 1 && Peek(1) == '=')) continue;
      i_ += n;
      int32_t right = 0;
      // The right side is itself an assignment, so "a=b=3" sets b to 3 and then a to 3.
      if (!Assignment(&right)) return false;
      int32_t result = right;
      // A compound operator drops its '=' and combines the variable's value with the right side:
      // with x at 5, "x+=2" stores and gives 7.
      if (n > 1 && !Apply(std::string(op, n - 1), Variable(name), right, &result)) return false;
      SetEnv(name.c_str(), std::to_string(result).c_str());
      *value = result;
      return true;
    }
    // Not an assignment: the name is given back and read again as an operand.
    i_ = start;
    return Binary(0, value);
  }

  std::string Name() {
    size_t start = i_;
    if (isdigit(static_cast<unsigned char>(Peek()))) return "";
    while (IsNameChar(Peek())) ++i_;
    return s_.substr(start, i_ - start);
  }

  static int32_t Variable(const std::string& name) {
    const char* value = GetEnv(name.c_str());
    // Base 0 reads stored "0x10" as 16 and "010" as 8; text that is not a number reads as 0, like
    // an unset name.
    return value ? Wrap(strtoll(value, nullptr, 0)) : 0;
  }

  bool Apply(const std::string& op, int32_t a, int32_t b, int32_t* out) {
    // Values are combined in 64 bits and wrapped, so -2147483648 / -1 gives -2147483648; shift
    // counts outside 0 to 31 give 0 for "<<" and the sign for ">>", as -8>>40 gives -1.
    if ((op == "/" || op == "%") && b == 0) return Fail(kDivideByZero);
    if (op == "*") *out = Wrap(static_cast<int64_t>(a) * b);
    else if (op == "/") *out = Wrap(static_cast<int64_t>(a) / b);
    else if (op == "%") *out = Wrap(static_cast<int64_t>(a) % b);
    else if (op == "+") *out = Wrap(static_cast<int64_t>(a) + b);
    else if (op == "-") *out = Wrap(static_cast<int64_t>(a) - b);
    else if (op == "<<") *out = b < 0 || b > 31 ? 0 : Wrap(static_cast<int64_t>(static_cast<uint32_t>(a) << b));
    else if (op == ">>") *out = b < 0 || b > 31 ? (a < 0 ? -1 : 0) : a >> b;
    else if (op == "&") *out = a & b;
    else if (op == "^") *out = a ^ b;
    else if (op == "|") *out = a | b;
    return true;
  }

  // Binary operators by level, loosest first.
  bool Binary(int level, int32_t* value) {
    static const char* const kLevels[][3] = {{"|", nullptr}, {"^", nullptr}, {"&", nullptr},
                                             {"<<", ">>", nullptr}, {"+", "-", nullptr}, {"*", "/", "%"}};
    if (level == 6) return Unary(value);
    if (!Binary(level + 1, value)) return false;
    // Operators of one level are taken left to right: "10-3-2" is (10-3)-2, or 5.
    for (;;) {
      SkipBlanks();
      const char* found = nullptr;
      for (const char* op : kLevels[level]) {
        if (!op) break;
        size_t n = strlen(op);
        // An operator followed by '=' is left for an assignment, so "a+b|=1" stops before "|" and
        // Run reports a missing operator.
        bool assignment = Peek(n) == '=' ;
        if (s_.compare(i_, n, op) == 0 && !assignment && !(n == 1 && (op[0] == '<' || op[0] == '>'))) found = op;
      }
      if (!found) return true;
      i_ += strlen(found);
      int32_t right = 0;
      if (!Binary(level + 1, &right) || !Apply(found, *value, right, value)) return false;
    }
  }

  bool Unary(int32_t* value) {
    // Every unary operator and every parenthesis passes through here, so long runs of "!" or "("
    // fail before the stack is exhausted.
    if (nesting_ >= kMaxNesting) return Fail(kTooDeep);
    ++nesting_;
    bool ok = NestedUnary(value);
    --nesting_;
    return ok;
  }

  bool NestedUnary(int32_t* value) {
    SkipBlanks();
    char c = Peek();
    if (c == '!' || c == '~' || c == '-' || c == '+') {
      ++i_;
      if (!Unary(value)) return false;
      if (c == '!') *value = *value == 0;
      if (c == '~') *value = ~*value;
      if (c == '-') *value = Wrap(-static_cast<int64_t>(*value));
      return true;
    }
    return Primary(value);
  }

  bool Primary(int32_t* value) {
    SkipBlanks();
    // Commas are allowed inside and the last value stands: "(a=1,2)" sets a and gives 2.
    if (Peek() == '(') {
      ++i_;
      if (!Assignment(value)) return false;
      while (Peek() == ',') {
        ++i_;
        if (!Assignment(value)) return false;
      }
      SkipBlanks();
      if (Peek() != ')') return Fail(kUnbalanced);
      ++i_;
      return true;
    }
    if (isdigit(static_cast<unsigned char>(Peek()))) return Number(value);
    std::string name = Name();
    if (name.empty()) return Fail(kMissingOperand);
    *value = Variable(name);
    return true;
  }

  bool Number(int32_t* value) {
    const char* start = s_.c_str() + i_;
    char* end = nullptr;
    errno = 0;
    long long number = strtoll(start, &end, 0);
    if (end == start || errno == ERANGE || number > 0xFFFFFFFFLL || IsNameChar(*end)) return Fail(kInvalidNumber);
    // Only hexadecimal may exceed 2147483647: "0xFFFFFFFF" wraps to -1, while 4294967295 written
    // in decimal fails.
    if (number > INT32_MAX && !(start[0] == '0' && (start[1] == 'x' || start[1] == 'X'))) return Fail(kInvalidNumber);
    i_ += static_cast<size_t>(end - start);
    *value = Wrap(number);
    return true;
  }

  const std::string& s_;
  size_t i_ = 0;
  int nesting_ = 0;
};

}  // namespace

int SetArithmetic(Invocation& call) {
  std::string text = TrimLeft(call.rest).substr(2);
  std::string expression;
  // Every double quote is removed, so set /a "x=1+2" evaluates x=1+2.
  for (char c : text) {
    if (c != '"') expression += c;
  }
  if (TrimBlanksAndTabs(expression).empty()) {
    fprintf(stderr, "The syntax of the command is incorrect.\n");
    return 1;
  }
  Evaluator evaluator(expression);
  int32_t last = 0;
  if (!evaluator.Run(&last)) {
    fflush(stdout);
    fprintf(stderr, "%s\n", evaluator.error->message);
    return evaluator.error->level;
  }
  // Only outside a batch file is the last value printed, with no newline after it.
  if (!call.frame->inBatch) printf("%d", last);
  return 0;
}

}  // namespace weft_batch
