/*
 * Tests the query compiler on its byte code, and the evaluator against a FakeStore and real Entry
 * objects. FakeStore upper-cases names on the way in and on lookup. It counts every HasAttribute
 * and GetAttribute call, and gives null for values written "<null>". BYTES builds an expected code
 * string from a literal with its embedded zero bytes.
 */
#include "shared/query/query.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shared/entry.h"
#include "shared/string.h"

namespace {

// A store of named texts; names are compared without regard to case, and an
// attribute that is present with a null value is written as "<null>".
class FakeStore : public AttributeStore {
 public:
  FakeStore(std::initializer_list<std::pair<const std::string, std::string>> values) {
    for (const auto& [name, value] : values) values_[Upper(name)] = value;
  }
  bool HasAttribute(const char* name) override {
    ++calls;
    return values_.count(Upper(name)) > 0;
  }
  const char* GetAttribute(const char* name) override {
    ++calls;
    auto it = values_.find(Upper(name));
    // An attribute written "<null>" is present to HasAttribute, but GetAttribute gives null for
    // it.
    if (it == values_.end() || it->second == "<null>") return nullptr;
    return it->second.c_str();
  }
  int calls = 0;

 private:
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
  }
  std::map<std::string, std::string> values_;
};

// The store is taken by value, so each call starts from its own copy and its own call count.
bool Match(const char* expression, FakeStore store) { return Query(expression).Matches(&store); }

std::string Code(const char* expression) { return Query(expression).Code(); }
// sizeof counts the literal's own terminator, and dropping just that byte keeps every embedded
// '\0', where a const char* would stop at the first one.
std::string Bytes(const char* bytes, size_t size) { return std::string(bytes, size - 1); }
#define BYTES(literal) Bytes(literal, sizeof literal)

}  // namespace

// The numbers are the Code values; each one replaces the '?' placeholder at index 3, right after
// "\1a\0".
TEST(QueryCompile, Operators) {
  struct Case {
    const char* expression;
    int code;
  } cases[] = {
      {"a = b", 3},   {"a == b", 3},  {"a != b", 4},  {"a <> b", 4},  {"a >< b", 4},
      {"a < b", 5},   {"a <= b", 6},  {"a =< b", 6},  {"a > b", 7},   {"a >= b", 8},
      {"a => b", 8},  {"a >> b", 9},  {"a >>> b", 10}, {"a << b", 11}, {"a <<< b", 12},
      {"a ~ b", 13},  {"a ~= b", 13}, {"a & b", 15},  {"a && b", 15}, {"a , b", 15},
      {"a | b", 16},  {"a || b", 16},
  };
  for (const Case& c : cases) {
    std::string expected = BYTES("\1a\0?\1b\0\0");
    expected[3] = static_cast<char>(c.code);
    EXPECT_EQ(Code(c.expression), expected) << c.expression;
  }
}

// Codes are written in octal: \16 is kNot (14), \21 and \22 open and close a group, \17 is kAnd.
// "\x31" keeps the digit 1 apart from the code \1 before it.
TEST(QueryCompile, OperandsAndGroups) {
  struct Case {
    const char* expression;
    std::string code;
  } cases[] = {
      {"", BYTES("\0")},
      {"   ", BYTES("\0")},
      {"TITLE", BYTES("\1TITLE\0\0")},
      {"!ALIAS", BYTES("\16\1ALIAS\0\0")},
      {"!(a)", BYTES("\16\21\1a\0\22\0")},
      {"two words  = x", BYTES("\1two words\0\3\1x\0\0")},
      {"t = 'a b '", BYTES("\1t\0\3\2a b \0\0")},
      {"t = \"it's\"", BYTES("\1t\0\3\2it's\0\0")},
      {"t = 'a' 'b' ", BYTES("\1t\0\3\2a b\0\0")},
      {"NAME = O'Brien", BYTES("\1NAME\0\3\1OBrien\0\0")},
      {"t = 'a=(b)'", BYTES("\1t\0\3\2a=(b)\0\0")},
      {"t = a\tb\x01", BYTES("\1t\0\3\1ab\0\0")},
      {"a = 1 ; b", BYTES("\1a\0\3\1\x31\0\0")},
      {"a) | b", BYTES("\1a\0\0")},
      {"(a)) | b", BYTES("\21\1a\0\22\0")},
      {"((a", BYTES("\21\21\1a\0\0")},
      {"t = caf\xe9", BYTES("\1t\0\3\1caf\xe9\0\0")},
  };
  for (const Case& c : cases) EXPECT_EQ(Code(c.expression), c.code) << c.expression;
}

// 501 operands take 3 bytes each, 500 ands take one byte each, and kEnd takes one: 1503 + 500 + 1
// = 2004.
TEST(QueryCompile, OneCharacterOperandsFit) {
  // Each one-character operand takes three bytes of code.
  EXPECT_EQ(Code("a&b&c&d"), BYTES("\1a\0\17\1b\0\17\1c\0\17\1d\0\0"));
  std::string many;
  for (int i = 0; i < 500; ++i) many += "a,";
  many += "a";
  Query query(many.c_str());
  EXPECT_EQ(query.Code().size(), 501u * 3 + 500 + 1);
  FakeStore store{{"a", ""}};
  EXPECT_TRUE(query.Matches(&store));
}

TEST(QueryMatch, PresenceAndLogic) {
  FakeStore store{{"TITLE", "Beach"}, {"A", ""}, {"ALIAS", "1"}};
  struct Case {
    const char* expression;
    bool value;
  } cases[] = {
      {"TITLE", true},
      {"title", true},
      {"B", false},
      {"", false},
      {"!B", true},
      {"!!TITLE", true},
      {"!ALIAS & (A | B)", false},
      {"!B & (A | B)", true},
      {"!(ALIAS & B)", true},
      {"A | B & C", false},  // equal precedence, from the left
      {"A | (B & C)", true},
      {"B & C | A", true},
      {"a = 1 ; b", false},
      {"A ; B", true},
      {"A) & B", true},
      {"(A", true},
      {"()", false},
      {"& A", false},
      {"TITLE = = Beach", false},
      {"TITLE =", false},
      {"(((A)))", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Match(c.expression, store), c.value) << c.expression;
}

// "A | B | C & D" is read as ((A|B)|C)&D, which fails at D, yet each of the four names is asked
// exactly once.
TEST(QueryMatch, EveryTermIsAsked) {
  FakeStore store{{"A", ""}};
  Query query("A | B | C & D");
  EXPECT_FALSE(query.Matches(&store));
  EXPECT_EQ(store.calls, 4);
}

// A missing value fails even a numeric !=, yet matches "= ''" as empty text. "V = " has no operand
// and fails. Quoting '10' forces a text comparison, so "10.0" no longer equals it.
TEST(QueryMatch, Comparisons) {
  struct Case {
    const char* expression;
    const char* value;  // of the attribute V; "<null>" for none
    bool result;
  } cases[] = {
      {"V < 10", "9", true},
      {"V < 10", "10.5", false},
      {"V < 10", "abc", false},
      {"V < 10", "<null>", false},
      {"V < '10'", "9", false},  // texts: '9' sorts after '10'
      {"V > '10'", "9", true},
      {"V = 5", "5.0", true},
      {"V != 5", "5.0", false},
      {"V >= -1.5", "-1.5", true},
      {"V <= 3", "-", true},  // both read as 0
      {"V = ", "", false},  // no comparison text
      {"V = x", "X", true},
      {"V != x", "y", true},
      {"V = x", "<null>", false},
      {"V = ''", "<null>", true},
      {"V < b", "A", true},
      {"V >= B", "b", true},
      {"V >> ea", "the SEA", true},
      {"V >> z", "sea", false},
      {"V >>> 'sea'", "sea, sand", true},
      {"V >>> 'sea'", "the sea", true},
      {"V >>> 'sea'", "red-sea", false},
      {"V >>> 'sea'", "seaside", false},
      {"V >>> 'sea'", "seaside, sea", true},
      {"V >>> sea", "SEA", true},
      {"V >>> 'sea'", "<null>", false},
      {"V << 'img'", "IMG_0001", true},
      {"V << 'img'", "image", false},
      {"V <<< 'img'", "IMG_0001", true},
      {"V <<< 'img'", "image", false},
      {"V <<< 'img'", "img-2", false},
      {"V <<< 'img'", "img", true},
      {"V ~ 'IMG*'", "img_7.jpg", true},
      {"V ~= '*.jpg'", "a.png", false},
      {"V ~ '*'", "<null>", true},
      {"V = 10", "10", true},
      {"V = '10'", "10.0", false},
      {"V = 1.0.0", "1", true},  // read as numbers as far as they go
  };
  for (const Case& c : cases) {
    FakeStore store{{"V", c.value}};
    EXPECT_EQ(Match(c.expression, store), c.result) << c.expression << " on " << c.value;
  }
}

// Letters beyond ASCII match whatever their case, in UTF-8 and in the
// windows-1252 of older pages alike; the word boundaries of >>> and <<< stay
// those of ASCII.
TEST(QueryMatch, LettersBeyondAscii) {
  // Word boundaries stay ASCII: bytes of a letter beyond ASCII are not word characters, so 'zo'
  // matches as a word before one, while the <<< case fails because '-' follows the prefix. An
  // ASCII query skips folding, so the Kelvin sign does not match 'k'.
  struct Case {
    const char* expression;
    const char* value;
    bool result;
  } cases[] = {
      {"V = '\xC3\xA5sa'", "\xC3\x85sa", true},                 // 'åsa' on "Åsa"
      {"V = '\xC3\x85SA'", "\xC3\xA5sa", true},
      {"V = 'asa'", "\xC3\x85sa", false},                       // accents count
      {"V ~ 'Caf\xC3\xA9*'", "CAF\xC3\x89 au lait", true},      // 'Café*'
      {"V ~ 'Caf\xC3\xA9*'", "Cafe au lait", false},
      {"V ~ 'Caf\xE9*'", "Caf\xC3\xA9 au lait", true},          // windows-1252 query
      {"V ~ 'Caf\xC3\xA9*'", "CAF\xC9", true},                   // windows-1252 value
      {"V >> '\xC3\xAB'", "ZO\xC3\x8B", true},                  // 'ë' in "ZOË"
      {"V >>> 'zo\xC3\xAB'", "Bilder von ZO\xC3\x8B, 2023", true},
      {"V >>> 'zo'", "zo\xC3\xAB", true},                        // 'ë' is no word letter
      {"V << '\xCF\x83'", "\xCE\xA3\xCE\xAC\xCE\xBC\xCE\xBF\xCF\x82", true},  // Greek
      {"V <<< 'M\xC3\xBC'", "m\xC3\x9C-nchen", false},
      {"V < '\xC3\xB6'", "\xC3\x84", true},                      // 'Ä' before 'ö'
      {"V > '\xC3\xB6'", "\xC3\x84", false},
      {"V != '\xC3\xA5'", "\xC3\x85", false},
      {"V = '\xE6\x9D\xB1\xE4\xBA\xAC'", "\xE6\x9D\xB1\xE4\xBA\xAC", true},  // no letter case
      {"V ~ '*'", "\xFF\xFE", true},
      // A plain ASCII text compares byte by byte, as it always did.
      {"V ~ 'Caf?'", "Caf\xE9", true},
      {"V ~ 'Caf?" "?'", "Caf\xC3\xA9", true},  // split: no trigraph
      {"V = 'k'", "\xE2\x84\xAA", false},  // the Kelvin sign
  };
  for (const Case& c : cases) {
    FakeStore store{{"V", c.value}};
    EXPECT_EQ(Match(c.expression, store), c.result) << c.expression << " on " << c.value;
  }
}

// On an Entry a bare word is answered from its keywords with the same folding, and TITLE compares
// the title.
TEST(QueryMatch, KeywordsBeyondAscii) {
  Entry entry;
  entry.SetTitle("Zo\xC3\xAB");
  entry.SetKeywords("\xC3\x85sa, Strand");
  const struct {
    const char* expression;
    bool value;
  } cases[] = {
      {"\xC3\x85sa", true},            // "Åsa"
      {"\xC3\xA5sa", true},            // "åsa"
      {"\xC3\xA5SA & strand", true},
      {"\xC5sa", true},                // windows-1252 "Åsa"
      {"asa", false},
      {"TITLE = 'ZO\xC3\x8B'", true},
      {"TITLE = 'Zo\xEB'", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Query(c.expression).Matches(&entry), c.value) << c.expression;
}

// Quotes only change the operand code, and EvalTerm takes either code as a name.
TEST(QueryMatch, QuotedNameIsAnAttributeName) {
  FakeStore store{{"two words", "x"}};
  EXPECT_TRUE(Match("'two words' = x", store));
  EXPECT_TRUE(Match("two words", store));
}

// Groups live on the Evaluator's vector rather than in recursion, and kEnd closes the unclosed
// ones. 100001 is an odd count of '!', so the result is false.
TEST(QueryMatch, DeepNestingIsEvaluated) {
  std::string expression(100000, '(');
  expression += "A";
  std::string negated(100001, '!');
  negated += "A";
  FakeStore store{{"A", ""}};
  EXPECT_TRUE(Query(expression.c_str()).Matches(&store));
  EXPECT_FALSE(Query(negated.c_str()).Matches(&store));
}

// Presence terms go to Entry's HasAttribute, which answers them from the keywords, so the bare
// THUMBWIDTH is false while "THUMBWIDTH = 120", which reads its value, is true.
TEST(QueryMatch, OnEntries) {
  Entry entry;
  entry.SetTitle("IMG_0001");
  entry.SetKeywords("beach, Sea");
  entry.SetFileInfo("3 files; {100, 640, 480, 3, 3, 12, 0}");
  entry.thumbWidth = 120;
  struct Case {
    const char* expression;
    bool value;
  } cases[] = {
      {"TITLE <<< 'img'", true},
      {"beach & sea", true},
      {"beach & !sand", true},
      {"COUNT > 10", true},
      {"SIZE = 300", true},
      {"THUMBWIDTH = 120", true},
      {"THUMBWIDTH", false},
      {"#", true},
      {"KEYWORDS >>> 'beach'", false},  // KEYWORDS is a keyword test, no text
      {"SORTORDER < 100", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Query(c.expression).Matches(&entry), c.value) << c.expression;
}

TEST(QueryDeathTest, MissingArgumentsAreReportedByName) {
  EXPECT_EXIT(Query(nullptr), testing::ExitedWithCode(3), "pExpression");
  Query query("a");
  EXPECT_EXIT(query.Matches(nullptr), testing::ExitedWithCode(3), "pAttributeStore");
}
