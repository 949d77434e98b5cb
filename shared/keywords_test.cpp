/*
 * Tests the keyword-list functions. They split a comma-separated list into trimmed items, look up
 * whole items with case ignored (letters beyond ASCII included), add and remove items in a String,
 * and evaluate and apply keyword expressions. The local helpers turn NextKeyword into a vector,
 * show a null String apart from an empty one, and run EvalKeywordExpression while keeping the text
 * its cursor left unread. Most tests loop over a table of cases and stream the inputs into each
 * failure message.
 */
#include "shared/keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stops at the first result of length zero, which is how the end of the list shows up here. Empty
// items inside the list never stop it, because NextKeyword skips them.
std::vector<std::string> Items(const char* list) {
  std::vector<std::string> items;
  const char* cursor = list;
  for (;;) {
    String item = NextKeyword(cursor);
    if (item.Length() == 0) break;
    items.push_back(item.Text());
  }
  return items;
}

// The "<null>" marker lets the AddKeyword and RemoveKeyword tables tell a null list from an empty
// one.
std::string Text(const String& s) { return s.IsNull() ? std::string("<null>") : std::string(s.Text()); }

// The evaluation runs on a copy of the pointer because the call moves its cursor. When rest is
// given it receives the unread remainder, e.g. " c" for "(a|b) c".
bool Eval(const char* list, const char* expression, std::string* rest = nullptr) {
  const char* cursor = expression;
  bool value = EvalKeywordExpression(list, cursor);
  if (rest) *rest = cursor;
  return value;
}

}  // namespace

// Blanks, tabs and newlines are trimmed at both ends of an item, blanks inside an item are kept,
// and empty or blank-only items are skipped.
TEST(KeywordList, NextKeywordTrimsAndSkipsEmptyItems) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Items("sea ,, sky ,sun"), (V{"sea", "sky", "sun"}));
  EXPECT_EQ(Items("  a\t,b\n"), (V{"a", "b"}));
  EXPECT_EQ(Items(", ,a, ,"), (V{"a"}));
  EXPECT_EQ(Items("two words , x"), (V{"two words", "x"}));
  EXPECT_EQ(Items(""), V{});
  EXPECT_EQ(Items(" , , "), V{});
}

// After "a" the cursor stands at index 3, the 'b', past both the comma and the blank. At the end
// it stays on the terminator, and every further call returns null.
TEST(KeywordList, NextKeywordLeavesCursorAtEnd) {
  const char* list = "a, b";
  const char* cursor = list;
  EXPECT_STREQ(NextKeyword(cursor).Text(), "a");
  EXPECT_EQ(cursor, list + 3);
  EXPECT_STREQ(NextKeyword(cursor).Text(), "b");
  EXPECT_EQ(*cursor, '\0');
  EXPECT_TRUE(NextKeyword(cursor).IsNull());
  EXPECT_EQ(*cursor, '\0');
  const char* blanks = " , ";
  cursor = blanks;
  EXPECT_TRUE(NextKeyword(cursor).IsNull());
}

// Only whole trimmed items match, with case ignored: a prefix such as "bird" or "se" does not. An
// empty word is never found, even next to empty items.
TEST(KeywordList, HasKeywordIgnoresCaseOfWholeItems) {
  EXPECT_TRUE(HasKeyword("birds, sea", "Birds"));
  EXPECT_TRUE(HasKeyword("birds, sea", "SEA"));
  EXPECT_FALSE(HasKeyword("birds, sea", "bird"));
  EXPECT_FALSE(HasKeyword("birds, sea", "se"));
  EXPECT_TRUE(HasKeyword("a, two words", "Two Words"));
  EXPECT_FALSE(HasKeyword("", "a"));
  EXPECT_FALSE(HasKeyword("a,,b", ""));
}

// Each case goes through both HasKeyword and a one-word expression, so the two must fold case
// alike across UTF-8 and windows-1252 spellings. The strasse case fails because folding never
// turns one letter into two.
TEST(KeywordList, LettersBeyondAsciiIgnoreCase) {
  const struct {
    const char* list;
    const char* word;
    bool listed;
  } cases[] = {
      {"\xC3\x85sa, sea", "\xC3\xA5sa", true},        // "åsa" in "Åsa, sea"
      {"\xC3\xA5sa", "\xC3\x85SA", true},
      {"\xC3\x85sa", "\xC5sa", true},                // windows-1252 "Åsa"
      {"\xC5sa", "\xC3\xA5sa", true},
      {"\xC3\x85sa", "asa", false},
      {"M\xC3\x9CNCHEN, Zo\xC3\xAB", "zo\xC3\x8B", true},
      {"M\xC3\x9CNCHEN", "m\xC3\xBCnchen", true},
      {"stra\xC3\x9F" "e", "strasse", false},
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasKeyword(c.list, c.word), c.listed) << c.list << " / " << c.word;
    const char* cursor = c.word;
    EXPECT_EQ(EvalKeywordExpression(c.list, cursor), c.listed) << c.list << " / " << c.word;
  }
  // A word already listed in another case is refused, one listed in another case is removed, and
  // the remaining item keeps its own spelling.
  String list("Zo\xC3\xAB, \xC3\x85sa");
  EXPECT_FALSE(AddKeyword(list, "ZO\xC3\x8B"));
  EXPECT_TRUE(RemoveKeyword(list, "\xC3\xA5SA"));
  EXPECT_STREQ(list.Text(), "Zo\xC3\xAB");
}

// A new word is appended after ", ". A null or empty list becomes the word alone. An empty word,
// or one already listed in any case, is refused and the list is left as it was.
TEST(KeywordList, AddKeyword) {
  struct Case {
    const char* list;  // null: the null String
    const char* word;
    bool added;
    const char* after;
  } cases[] = {
      {"birds, sea", "BIRDS", false, "birds, sea"},
      {"", "x", true, "x"},
      {nullptr, "x", true, "x"},
      {"a", "x", true, "a, x"},
      {"a, b", "c", true, "a, b, c"},
      {"a", "", false, "a"},
      {"", "", false, ""},
  };
  for (const Case& c : cases) {
    String list(c.list);
    EXPECT_EQ(AddKeyword(list, c.word), c.added) << c.word;
    EXPECT_EQ(Text(list), c.after) << c.word;
  }
}

// Only the first matching item goes. The separators and empty items that join it to its neighbours
// go with it, so one separator is left between them, e.g. "a, , ,b, c" minus b gives "a, c". A
// lone item leaves an empty String, not a null one.
TEST(KeywordList, RemoveKeyword) {
  struct Case {
    const char* list;
    const char* word;
    bool removed;
    const char* after;
  } cases[] = {
      {"sea, sky, sun", "sky", true, "sea, sun"},
      {"sea, sky, sun", "SUN", true, "sea, sky"},
      {"sea, sky, sun", "sea", true, "sky, sun"},
      {"sea", "sea", true, ""},
      {" sea ", "sea", true, ""},
      {"sea ,, sky ,sun", "sky", true, "sea ,sun"},
      {"sea ,, sky ,sun", "sun", true, "sea ,, sky"},
      // The removal runs up to the next item itself, past empty items.
      {"sea ,, sky ,sun", "sea", true, "sky ,sun"},
      {"a, ,b", "a", true, "b"},
      {"a, , ,b, c", "b", true, "a, c"},
      {"a, b, ", "b", true, "a"},
      {"a, b, a", "a", true, "b, a"},
      {"sea, sky", "sk", false, "sea, sky"},
      {"", "a", false, ""},
  };
  for (const Case& c : cases) {
    String list(c.list);
    EXPECT_EQ(RemoveKeyword(list, c.word), c.removed) << c.list << " - " << c.word;
    EXPECT_EQ(Text(list), c.after) << c.list << " - " << c.word;
  }
  String none;
  EXPECT_FALSE(RemoveKeyword(none, "a"));
  EXPECT_TRUE(none.IsNull());
}

TEST(KeywordList, EditingLeavesOtherHoldersAlone) {
  String list("a, b");
  String copy = list;
  EXPECT_TRUE(RemoveKeyword(list, "a"));
  EXPECT_STREQ(list.Text(), "b");
  EXPECT_STREQ(copy.Text(), "a, b");
  EXPECT_TRUE(AddKeyword(list, "c"));
  EXPECT_STREQ(copy.Text(), "a, b");
}

// NextToken stops before the first stop character and does not consume it. On a blank-only text it
// returns an empty, non-null String, where NextKeyword returns null.
TEST(KeywordList, NextTokenTrimsAndStopsOnStopCharacter) {
  const char* text = "  two words  & rest";
  const char* cursor = text;
  EXPECT_STREQ(NextToken(cursor, "&|").Text(), "two words");
  EXPECT_EQ(*cursor, '&');
  ++cursor;
  EXPECT_STREQ(NextToken(cursor, "&|").Text(), "rest");
  EXPECT_EQ(*cursor, '\0');
  const char* blank = "   ";
  cursor = blank;
  String empty = NextToken(cursor, ",");
  ASSERT_FALSE(empty.IsNull());
  EXPECT_STREQ(empty.Text(), "");
  EXPECT_EQ(*cursor, '\0');
}

// Words name keywords with case ignored, and '!' may repeat. '&' and '|' have equal precedence,
// read from the left. Double quotes hold a word and its blanks are trimmed. '#' holds when some
// item does not start with '_', and '*' holds when the list has any item. An empty expression is
// false.
TEST(KeywordExpression, Values) {
  struct Case {
    const char* list;
    const char* expression;
    bool value;
  } cases[] = {
      {"a", "a", true},
      {"a", "A", true},
      {"a", "b", false},
      {"a", "", false},
      {"a", "!a", false},
      {"a", "!b", true},
      {"a", "!!a", true},
      // Equal precedence, from the left: (a | b) & c.
      {"a", "a|b&c", false},
      {"a", "a|(b&c)", true},
      {"c", "a&b|c", true},
      {"a, c", "a & c", true},
      {"a, b", "a & !b", false},
      // Blanks are not skipped at a term's start: this reads the word "!b".
      {"c", "c & !b", false},
      {"c, !b", "c & !b", true},
      {"two words", "\"two words\"", true},
      {"two, words", "\"two words\"", false},
      {"x", "\" x \"", true},
      {"x", "\"x", true},
      {"x", "\"\"", false},
      {"_x, _y", "#", false},
      {"_x, Y", "#", true},
      {"", "#", false},
      {"_x", "*", true},
      {"", "*", false},
      {"a", "(a", true},
      {"a", "(b|a)&!(c)", true},
      {"a", "a|", true},
      {"a", "!(a|b)|!(c)", true},
      {"a", "!(!a)", true},
      {"a", "! a", false},
      {"b", "(a|(b&!c))&b", true},
      {"", "a|b", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Eval(c.list, c.expression), c.value) << "[" << c.list << "] " << c.expression;
  }
}

// After a quoted word, '#' or '*', only an operator at the very next character continues the
// expression; a blank ends it. A ')' with no open group also ends it.
TEST(KeywordExpression, CursorStopsWhereTheExpressionEnds) {
  struct Case {
    const char* expression;
    const char* rest;
  } cases[] = {
      {"a|b", ""},
      {"(a|b) c", " c"},
      {"a) b", ") b"},
      {"\"a\" & b", " & b"},  // a blank after a quoted word ends it
      {"# | a", " | a"},
      {"*&a", ""},
  };
  for (const Case& c : cases) {
    std::string rest;
    Eval("a", c.expression, &rest);
    EXPECT_EQ(rest, c.rest) << c.expression;
  }
}

// An expression parses when evaluation leaves nothing unread, so '#' and '*' must stand alone.
// BadKeywordOperation returns the first failing operation whole, prefix included: "?b)" comes back
// ahead of the later "!d)", and the trailing "h)" of the first list is not reported.
TEST(KeywordExpression, ParsesWhenNothingIsLeftOver) {
  struct Case {
    const char* expression;
    bool parses;
  } cases[] = {
      {"", true},          {"a", true},      {"(a|b", true},  // a missing ')' at the end is accepted
      {"a & !b", true},    {"two words", true}, {"\"a b\"|#", true},
      {"a)", false},       {"(a|b) c", false}, {"\"a\" & b", false},
      {"#x", false},       {"*a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeywordExpressionParses(c.expression), c.parses) << c.expression;
  }
  EXPECT_TRUE(BadKeywordOperation("+a, -b, ?c&d, =e, !(f|g), h)").IsNull());
  EXPECT_STREQ(BadKeywordOperation("+a, ?b), =c, !d)").Text(), "?b)");
  EXPECT_STREQ(BadKeywordOperation("!#x").Text(), "!#x");
}

// Reads a single term and stops before the operator that follows. An unquoted word runs up to an
// operator or ')' with its blanks, so "x y" is one word, and a quoted word ends at its closing
// quote.
TEST(KeywordExpression, TermReadsOneTerm) {
  struct Case {
    const char* expression;
    bool value;
    const char* rest;
  } cases[] = {
      {"a|b", true, "|b"},
      {"!(b|a)&c", false, "&c"},
      {"\"a\"b", true, "b"},
      {"#|x", true, "|x"},
      {"x y)z", false, ")z"},
  };
  for (const Case& c : cases) {
    const char* cursor = c.expression;
    EXPECT_EQ(EvalKeywordTerm("a", cursor), c.value) << c.expression;
    EXPECT_STREQ(cursor, c.rest) << c.expression;
  }
}

TEST(KeywordExpression, EveryTermIsEvaluated) {
  // The term after a decided '|' is still read: the cursor passes all of it.
  const char* expression = "a|(b&c)|d";
  const char* cursor = expression;
  EXPECT_TRUE(EvalKeywordTerm("a", cursor));
  EXPECT_EQ(*cursor, '|');
  cursor = expression;
  EXPECT_TRUE(EvalKeywordExpression("a", cursor));
  EXPECT_EQ(*cursor, '\0');
}

// Operations are separated by commas. '+' or a bare word adds, '-' removes, and "-*" clears.
// "?expr" lets the rest run only when the expression holds, and remembers its text for a following
// "=word", which removes the keyword named by that text and adds word. "!expr" stops the rest when
// the expression holds. The result tells whether the list changed.
TEST(KeywordOperations, Apply) {
  struct Case {
    const char* list;
    const char* operations;
    bool changed;
    const char* after;
  } cases[] = {
      {"a", "?z,=y,+w", false, "a"},
      {"a", "-a,-*", true, ""},
      {"", "-*", false, ""},
      {"a", "-*,+b", true, "b"},
      {"a, old, b", "?old,=new", true, "a, b, new"},
      {"a", "?old,=new", false, "a"},
      {"a", "=new", false, "a"},
      {"a, _locked", "!_locked,+seen", false, "a, _locked"},
      {"a", "!_locked,+seen", true, "a, seen"},
      {"a", "+ b ,- a", true, "b"},
      {"a", "b, c", true, "a, b, c"},
      {"a", "A", false, "a"},
      {"a", "+,-,+ ", false, "a"},
      {"a", "-b", false, "a"},
      {"a, old", "? old ,= new", true, "a, new"},
      // The pending text is the whole expression, which names no keyword.
      {"a, b", "?a&b,=c", true, "a, b, c"},
      {"a", "+b,!b,+c", true, "a, b"},
      {"", "", false, ""},
  };
  for (const Case& c : cases) {
    String list(c.list);
    EXPECT_EQ(ApplyKeywordOps(list, c.operations), c.changed) << c.list << " / " << c.operations;
    EXPECT_EQ(Text(list), c.after) << c.list << " / " << c.operations;
  }
  String none;
  EXPECT_TRUE(ApplyKeywordOps(none, "+x"));
  EXPECT_STREQ(none.Text(), "x");
}

TEST(KeywordDeathTest, MissingArgumentsAreReportedByName) {
  String list("a");
  EXPECT_EXIT(HasKeyword(nullptr, "a"), testing::ExitedWithCode(3), "pKeywordList");
  EXPECT_EXIT(HasKeyword("a", nullptr), testing::ExitedWithCode(3), "pWord");
  EXPECT_EXIT(AddKeyword(list, nullptr), testing::ExitedWithCode(3), "pWord");
  EXPECT_EXIT(ApplyKeywordOps(list, nullptr), testing::ExitedWithCode(3), "pOperations");
  const char* none = nullptr;
  EXPECT_EXIT(EvalKeywordExpression("a", none), testing::ExitedWithCode(3), "pExpression");
}

// 100000 unclosed groups must still give a's value, as the missing-')' rule allows. 100001
// negations is an odd count, so the result is false.
TEST(KeywordExpression, DeepNestingIsEvaluated) {
  std::string groups(100000, '(');
  groups += "a";
  std::string negations(100001, '!');
  negations += "a";
  EXPECT_TRUE(Eval("a", groups.c_str()));
  EXPECT_FALSE(Eval("a", negations.c_str()));
}
