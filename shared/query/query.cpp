/*
 * Compiles a query text into a byte code and evaluates that code against an AttributeStore.
 * CompileQuery turns operators, parentheses and operands into one-byte codes, each operand
 * followed by its zero-terminated text, and stops at the end, at a ';' or at an unmatched ')'.
 * Evaluator walks the code once, and each term is a name alone (a presence test) or a name, a
 * comparison and an operand. Query keeps the compiled code from construction, and Matches builds a
 * new Evaluator for each call.
 */
#include "shared/query/query.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/assert.h"
#include "shared/chars.h"
#include "shared/entry.h"
#include "shared/letter_case.h"
#include "shared/string.h"

namespace {

// Byte codes; an operand code is followed by its zero-terminated text.
enum Code : unsigned char {
  kEnd = 0, kOperand = 1, kQuotedOperand = 2,
  kEqual = 3, kNotEqual = 4, kLess = 5, kLessEqual = 6, kGreater = 7, kGreaterEqual = 8,
  kContains = 9, kContainsWord = 10, kBeginsWith = 11, kBeginsWithWord = 12, kWildcard = 13,
  kNot = 14, kAnd = 15, kOr = 16, kOpen = 17, kClose = 18,
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }
// Blanks do not end an operand, so "two words" is one name. The terminator is excluded here
// because ReadOperand's loop tests it itself.
bool EndsOperand(char c) { return c && strchr("~=<>!&|(),;", c); }
bool IsOperandCode(unsigned char c) { return c == kOperand || c == kQuotedOperand; }
// Relies on kEqual through kWildcard being consecutive. EvalTerm also relies on the six orderings
// kEqual..kGreaterEqual coming first.
bool IsComparison(unsigned char c) { return c >= kEqual && c <= kWildcard; }

// --- Compiling -------------------------------------------------------------

// Reads an operator at p; returns its code and moves p past it, or returns
// kEnd without moving when p does not start an operator.
unsigned char ReadOperator(const char*& p) {
  // p[2] is read only after p[1] has matched, so no read goes past the terminator.
  auto next = [&p](char c) { return p[1] == c; };
  const char* start = p;
  unsigned char code = kEnd;
  int length = 1;
  switch (*p) {
    case '<':
      if (next('<')) { code = p[2] == '<' ? kBeginsWithWord : kBeginsWith; length = p[2] == '<' ? 3 : 2; }
      else if (next('=')) { code = kLessEqual; length = 2; }
      else if (next('>')) { code = kNotEqual; length = 2; }
      else code = kLess;
      break;
    case '>':
      if (next('=')) { code = kGreaterEqual; length = 2; }
      else if (next('<')) { code = kNotEqual; length = 2; }
      else if (next('>')) { code = p[2] == '>' ? kContainsWord : kContains; length = p[2] == '>' ? 3 : 2; }
      else code = kGreater;
      break;
    case '=':
      code = next('<') ? kLessEqual : next('>') ? kGreaterEqual : kEqual;
      // "==" is kEqual with length 2, and "=<" and "=>" mirror "<=" and ">=".
      length = next('<') || next('=') || next('>') ? 2 : 1;
      break;
    case '!':
      code = next('=') ? kNotEqual : kNot;
      length = next('=') ? 2 : 1;
      break;
    case '~':
      code = kWildcard;
      length = next('=') ? 2 : 1;
      break;
    case '&':
    case '|':
      code = *p == '&' ? kAnd : kOr;
      length = next(*p) ? 2 : 1;
      break;
    case ',':
      code = kAnd;
      break;
    default:
      return kEnd;
  }
  p = start + length;
  return code;
}

// Appends the operand at p (its code and text) and moves p past it.
void ReadOperand(const char*& p, std::string& code) {
  // The code depends only on whether the first character is a quote. Later quoted stretches join
  // the same operand, so "'a' 'b'" compiles to one quoted text, "a b".
  code += static_cast<char>(IsQuote(*p) ? kQuotedOperand : kOperand);
  size_t start = code.size();
  size_t keep = start;  // blanks after the last quoted stretch are cut back to here
  while (*p && !EndsOperand(*p)) {
    if (!IsQuote(*p)) {
      // Bytes below 32 are dropped, tab included, so "a\tb" becomes "ab".
      if (static_cast<unsigned char>(*p) >= 32) code += *p;
      if (!IsBlank(*p)) keep = code.size();
      ++p;
      continue;
    }
    char quote = *p++;
    while (*p && *p != quote) {
      if (static_cast<unsigned char>(*p) >= 32) code += *p;
      ++p;
    }
    if (*p) ++p;
    // Blanks inside quotes are content, so 'a b ' keeps its trailing blank.
    keep = code.size();
  }
  while (code.size() > keep && code.back() == ' ') code.pop_back();
  code += '\0';
}

std::string CompileQuery(const char* p) {
  std::string code;
  int depth = 0;
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (!*p || *p == ';') break;
    if (*p == '(') {
      ++depth;
      code += static_cast<char>(kOpen);
      ++p;
    } else if (*p == ')') {
      // An unmatched ')' ends the query, so "a) | b" compiles to a alone. An unclosed '(' stays
      // open, and the evaluator closes it at kEnd.
      if (depth == 0) break;
      --depth;
      code += static_cast<char>(kClose);
      ++p;
    } else if (unsigned char op = ReadOperator(p)) {
      code += static_cast<char>(op);
    } else {
      ReadOperand(p, code);
    }
  }
  code += static_cast<char>(kEnd);
  return code;
}

// --- Evaluating ------------------------------------------------------------

bool IsNumberText(const char* text) { return strspn(text, "0123456789.-") == strlen(text); }

bool Ordered(int comparison, unsigned char op) {
  switch (op) {
    case kEqual: return comparison == 0;
    case kNotEqual: return comparison != 0;
    case kLess: return comparison < 0;
    case kLessEqual: return comparison <= 0;
    case kGreater: return comparison > 0;
    default: return comparison >= 0;
  }
}

bool IsWordCharacter(char c) { return IsAlnum(c) || c == '-'; }

// Every case-insensitive hit is tried, so "seaside, sea" still finds the later "sea". A hit counts
// when no word character sits on either side of it, and a hit on the terminator ends the search.
bool ContainsWord(const char* value, const char* text) {
  size_t length = strlen(text);
  for (const char* at = FindNoCase(value, text); at; at = *at ? FindNoCase(at + 1, text) : nullptr) {
    bool startsWord = at == value || !IsWordCharacter(at[-1]);
    if (startsWord && !IsWordCharacter(at[length])) return true;
  }
  return false;
}

bool CompareNumbers(const char* value, const char* text, unsigned char op) {
  // A missing or non-numeric value fails every comparison, != included. atof reads as far as a
  // number goes, so "1.0.0" equals 1.
  if (!value || !IsNumberText(value)) return false;
  double a = atof(value), b = atof(text);
  return Ordered(a < b ? -1 : a > b ? 1 : 0, op);
}

// The text comparisons with ASCII letter case ignored.
bool CompareCaseless(const char* value, const char* text, unsigned char op) {
  size_t length = strlen(text);
  switch (op) {
    case kContains: return FindNoCase(value, text) != nullptr;
    case kContainsWord: return ContainsWord(value, text);
    case kBeginsWith: return CompareNoCaseN(value, text, length) == 0;
    case kBeginsWithWord:
      // The byte after the prefix must not be a word character, so "img-2" fails and "img" itself
      // passes.
      return CompareNoCaseN(value, text, length) == 0 && !IsWordCharacter(value[length]);
    case kWildcard: return WildcardMatch(value, text);
    default: return Ordered(CompareNoCase(value, text), op);
  }
}

// A text with letters beyond ASCII is compared with the value both folded
// ("åsa" finds "Åsa"); a plain ASCII text compares byte by byte as it always
// did, whatever the value holds.
bool CompareTexts(const char* value, const char* text, unsigned char op) {
  // A missing attribute compares as empty, so "V = ''" matches it.
  if (!value) value = "";
  if (!HasHighBytes(text)) return CompareCaseless(value, text, op);
  std::string foldedValue = FoldedCase(value);
  std::string foldedText = FoldedCase(text);
  return CompareCaseless(foldedValue.c_str(), foldedText.c_str(), op);
}

class Evaluator {
 public:
  // code_ points into code's buffer, so code must outlive the Evaluator unchanged; Matches builds
  // one per call.
  Evaluator(const std::string& code, AttributeStore* store)
      : code_(reinterpret_cast<const unsigned char*>(code.c_str())), store_(store) {}

  // Terms joined by and/or, of equal precedence, from the left; every term is
  // evaluated. Groups are kept on a stack of their own, so that deep nesting
  // in a request cannot exhaust the program's stack.
  bool EvalOr() {
    // groups[0] stands for the whole query and is never popped.
    std::vector<Group> groups(1);
    for (;;) {
      // Negations before a '(' stay with the group and are applied when it closes.
      bool negate = ReadNegations();
      if (code_[pos_] == kOpen) {
        ++pos_;
        groups.push_back(Group{false, kEnd, negate});
        continue;
      }
      Combine(groups.back(), EvalTerm() != negate);
      for (;;) {
        unsigned char c = code_[pos_];
        if (c == kAnd || c == kOr) {
          groups.back().op = c;
          ++pos_;
          break;
        }
        // Any other byte ends the top level, such as kEnd or a stray second '=' after a failed
        // term.
        if (groups.size() == 1) return groups.back().value;
        // kEnd closes open groups one per pass without being consumed, so "((a" gives a's value.
        // Only a real kClose is stepped over.
        if (c == kClose) ++pos_;
        Group done = groups.back();
        groups.pop_back();
        Combine(groups.back(), done.value != done.negate);
      }
    }
  }

 private:
  struct Group {
    bool value;
    unsigned char op;  // kEnd before the first term, else kAnd or kOr
    bool negate;       // the group stands after an odd number of '!'
  };

  // Terms are evaluated before they get here, so every store lookup happens even when the result
  // is already decided.
  static void Combine(Group& group, bool term) {
    if (group.op == kEnd) group.value = term;
    else if (group.op == kAnd) group.value = group.value && term;
    else group.value = group.value || term;
  }

  bool ReadNegations() {
    bool negate = false;
    while (code_[pos_] == kNot) {
      negate = !negate;
      ++pos_;
    }
    return negate;
  }

  const char* ReadText() {
    const char* text = reinterpret_cast<const char*>(code_ + pos_);
    pos_ += strlen(text) + 1;
    return text;
  }

  // A term that does not start with an operand, as in "()" or "& A", is false and consumes
  // nothing.
  bool EvalTerm() {
    if (!IsOperandCode(code_[pos_])) return false;
    ++pos_;
    const char* name = ReadText();
    unsigned char op = code_[pos_];
    if (!IsComparison(op)) return store_->HasAttribute(name);
    ++pos_;
    unsigned char operand = code_[pos_];
    if (!IsOperandCode(operand)) return false;
    ++pos_;
    const char* text = ReadText();
    const char* value = store_->GetAttribute(name);
    // Numbers are compared only for an unquoted numeric operand with an ordering; '10' in quotes,
    // or >>, compares as text.
    if (operand == kOperand && op <= kGreaterEqual && IsNumberText(text)) {
      return CompareNumbers(value, text, op);
    }
    return CompareTexts(value, text, op);
  }

  const unsigned char* code_;
  size_t pos_ = 0;
  AttributeStore* store_;
};

}  // namespace

Query::Query(const char* expression) {
  if (!expression) AssertionFailed("pExpression", __FILE__, __LINE__);
  code_ = CompileQuery(expression);
}

Query::~Query() = default;

bool Query::Matches(AttributeStore* store) const {
  if (!store) AssertionFailed("pAttributeStore", __FILE__, __LINE__);
  // An empty query matches nothing.
  if (code_[0] == kEnd) return false;
  return Evaluator(code_, store).EvalOr();
}
