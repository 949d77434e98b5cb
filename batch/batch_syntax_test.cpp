/*
 * Checks the batch-statement parser by turning each parsed tree into a compact string with
 * Describe and comparing it with an expected one. CheckTrees parses each line with ParseLine,
 * demands a tree and an empty error, and then compares the strings. Lines that must fail are
 * checked for a null result and their exact message, and a blank line is told apart by an empty
 * message. ParseStatement is called directly to see kMore, kEmpty and kError, and the line an
 * error stands on. SplitRawWords is checked for kept quotes and word offsets.
 */
#include "batch/batch_syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weft_batch {
namespace {

std::string Describe(const Node& node);

// Indexed by the value of Node::Compare, so its order must follow that enum. kSame gives "==" with
// no blanks, and each named comparison gives an upper-case word between blanks: kLss gives " LSS
// ", so "1 lss 2" renders "1 LSS 2".
const char* const kCompareText[] = {"==", " EQU ", " NEQ ", " LSS ", " LEQ ", " GTR ", " GEQ "};

// A read never shows a handle, while writes, appends and duplicates always show one. So ">out"
// renders " 1>out", and with the blank kept in the command text the expected string reads "[prog
// 1>out 2>&1]".
std::string DescribeRedirect(const Redirect& r) {
  switch (r.kind) {
    case Redirect::Kind::kRead: return " <" + r.target;
    case Redirect::Kind::kWrite: return " " + std::to_string(r.handle) + ">" + r.target;
    case Redirect::Kind::kAppend: return " " + std::to_string(r.handle) + ">>" + r.target;
    case Redirect::Kind::kDuplicate:
      return " " + std::to_string(r.handle) + ">&" + std::to_string(r.duplicateOf);
  }
  return "";
}

// "[text redirections]", "(a & b)", "(a && b)", "(a || b)",
// "if[not] exist X {body}", "if errorlevel N {body}", "if L==R {body}".
std::string Describe(const Node& node) {
  // Each kind renders the fields the parser fills for it. kIf, kFor and the operators always
  // dereference first, and operators also second, so those trees must carry them; only kBlock
  // allows a null first.
  switch (node.kind) {
    case Node::Kind::kCommand: {
      std::string out = "[" + node.text;
      for (const Redirect& r : node.redirects) out += DescribeRedirect(r);
      return out + "]";
    }
    case Node::Kind::kIf: {
      std::string out = node.negate ? "ifnot " : "if ";
      if (node.test == Node::Test::kExist) out += "exist " + node.left;
      if (node.test == Node::Test::kErrorLevel) out += "errorlevel " + node.left;
      if (node.test == Node::Test::kDefined) out += "defined " + node.left;
      if (node.test == Node::Test::kCompare) out += node.left + kCompareText[static_cast<int>(node.compare)] + node.right;
      // The "/i " goes before the whole text, "if" included, so a case-blind test reads "/i if a
      // EQU b {...}".
      if (node.ignoreCase) out = "/i " + out;
      out += " {" + Describe(*node.first) + "}";
      // The else part appears only when the parser set second.
      return node.second ? out + " else {" + Describe(*node.second) + "}" : out;
    }
    case Node::Kind::kBlock: {
      // An empty block "()" leaves first null and renders as "<>".
      std::string out = "<" + (node.first ? Describe(*node.first) : std::string()) + ">";
      for (const Redirect& r : node.redirects) out += DescribeRedirect(r);
      return out;
    }
    // /D is written before the switch letter, so "/d /r" renders "for/D/R". A non-empty forOptions
    // shows in brackets without its quotes, and forVariable shows as the bare letter, e.g. "for a
    // in (...)".
    case Node::Kind::kFor: {
      std::string out = "for";
      if (node.forFolders) out += "/D";
      if (node.forSwitch) out += std::string("/") + node.forSwitch;
      if (!node.forRoot.empty()) out += " " + node.forRoot;
      if (!node.forOptions.empty()) out += " [" + node.forOptions + "]";
      return out + " " + node.forVariable + " in (" + node.forSet + ") {" + Describe(*node.first) + "}";
    }
    // Every operator is put in parentheses so the grouping shows: "a & b && c" gives "([a ] & ([b
    // ] && [c]))", with '&' binding loosest.
    case Node::Kind::kThen: return "(" + Describe(*node.first) + " & " + Describe(*node.second) + ")";
    case Node::Kind::kAnd: return "(" + Describe(*node.first) + " && " + Describe(*node.second) + ")";
    case Node::Kind::kOr: return "(" + Describe(*node.first) + " || " + Describe(*node.second) + ")";
  }
  return "?";
}

struct ParseCase {
  const char* line;
  const char* tree;  // Describe() of the result, or the error message
};

// Declared here so the tests can call it before its definition further down.
void CheckTrees(const ParseCase* begin, const ParseCase* end);
// Takes the size of each test's array from its type, so the tests pass only the array.
template <size_t N>
void CheckTrees(const ParseCase (&cases)[N]) {
  CheckTrees(cases, cases + N);
}

TEST(BatchSyntax, OperatorsRedirectionsQuotesAndIf) {
  // A command keeps the blanks before an operator but not those at the line's start, hence "[a ]"
  // before "&&". A redirect taken out of the text leaves its blanks behind.
  const ParseCase cases[] = {
      {"echo a", "[echo a]"},
      {"  @@ echo  a  ", "[echo  a  ]"},
      {"echo a & echo b", "([echo a ] & [echo b])"},
      {"a && b || c", "(([a ] && [b ]) || [c])"},
      {"a & b && c", "([a ] & ([b ] && [c]))"},
      {"a && b & c", "(([a ] && [b ]) & [c])"},
      {"a &", "[a ]"},
      {"a & @b", "([a ] & [b])"},
      // Quotes protect every operator; the quotes stay in the text.
      {"echo \"a & b | c > d\" > \"o u t.txt\"", "[echo \"a & b | c > d\"  1>\"o u t.txt\"]"},
      {"prog >out 2>&1", "[prog  1>out 2>&1]"},
      {"prog 2>>err.txt <in.txt arg", "[prog arg 2>>err.txt <in.txt]"},
      {"prog 1>o 2> e", "[prog  1>o 2>e]"},
      {"echo a2>x", "[echo a2 1>x]"},  // a digit inside a word is no handle
      {">empty.txt", "[ 1>empty.txt]"},
      {"echo ^<b^> ^& ^| ^^", "[echo <b> & | ^]"},
      {"echo \"^&\"", "[echo \"^&\"]"},
      // %-references are not looked into: their values come later, as data.
      {"echo %Q% > %F%", "[echo %Q%  1>%F%]"},
      {"rem a & b > c | d", "[rem a & b > c | d]"},
      {"REM", "[REM]"},
      {"if exist x echo a & echo b", "if exist x {([echo a ] & [echo b])}"},
      {"if not exist \"a b\" md \"a b\"", "ifnot exist \"a b\" {[md \"a b\"]}"},
      {"IF ERRORLEVEL 2 goto end", "if errorlevel 2 {[goto end]}"},
      {"if \"%A%\"==\"b c\" echo y", "if \"%A%\"==\"b c\" {[echo y]}"},
      {"if a == b echo y > o", "if a==b {[echo y  1>o]}"},
      {"if not %X%==1 exit /b 1", "ifnot %X%==1 {[exit /b 1]}"},
      {"echo a && if exist b echo c || echo d", "([echo a ] && if exist b {([echo c ] || [echo d])})"},
  };
  CheckTrees(cases);
}

// Blocks over lines, "else", the forms of "if" and of "for".
TEST(BatchSyntax, BlocksElseAndFor) {
  // "else" is a keyword only after the ')' of an if body. In "if x==y echo a else echo b" it stays
  // part of the command text.
  const ParseCase cases[] = {
      {"(echo a\n  echo b\n\n) > o", "<([echo a] & [echo b])> 1>o"},
      {"(\n:: remark\nrem x ) y\necho a)", "<([rem x ) y] & [echo a])>"},
      {"(echo a) && (echo b) || echo c", "((<[echo a]> && <[echo b]>) || [echo c])"},
      {"if /i a EQU b (echo y) else echo n", "/i if a EQU b {<[echo y]>} else {[echo n]}"},
      {"if not defined X (echo y\n) else if 1 lss 2 (echo z)", "ifnot defined X {<[echo y]>} else {if 1 LSS 2 {<[echo z]>}}"},
      {"if x==y (echo a) & echo b", "if x==y {(<[echo a]> & [echo b])}"},
      {"if x==y echo a else echo b", "if x==y {[echo a else echo b]}"},
      {"for %a in (x \"y z\") do echo %a & echo b", "for a in (x \"y z\") {([echo %a ] & [echo b])}"},
      {"for /f \"tokens=1,2 delims=,\" %a in ('cmd (x)') do echo %a", "for/F [tokens=1,2 delims=,] a in ('cmd (x)') {[echo %a]}"},
      {"for /d /r C:\\x %d in (*) do @echo %d", "for/D/R C:\\x d in (*) {[echo %d]}"},
      {"for /l %n in (1,1,3) do (\n  echo %n\n)", "for/L n in (1,1,3) {<[echo %n]>}"},
  };
  CheckTrees(cases);
}

// A block or a set left open asks for the next line; a for variable is
// "%%v" in a batch file.
TEST(BatchSyntax, StatementsOverSeveralLines) {
  const struct {
    const char* text;
    ParseResult result;
  } cases[] = {
      {"if 1==1 (", ParseResult::kMore},
      {"if 1==1 (\necho a\n) else (", ParseResult::kMore},
      {"for %%i in (a\nb", ParseResult::kMore},
      {"for %%i in (a\nb) do echo %%i", ParseResult::kDone},
      {"for %i in (a) do echo %i", ParseResult::kError},
      {"echo a", ParseResult::kDone},
      {"  @ ", ParseResult::kEmpty},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Node> node;
    ParseError error;
    // Parsing is done as in a batch file, so "%i" fails where "%%i" is accepted. A block or a for
    // set left open yields kMore rather than an error.
    EXPECT_EQ(ParseStatement(c.text, true, &node, &error), c.result) << c.text;
  }
  std::unique_ptr<Node> node;
  ParseError error;
  // The refused command "date /t" is on the third line of the statement, so error.line is 2, the
  // count of lines before it. `refused` names the command word without its switch.
  ASSERT_EQ(ParseStatement("if 1==1 (\n  echo a\n  date /t\n)", true, &node, &error), ParseResult::kError);
  EXPECT_EQ(error.message, "The syntax of the command is incorrect.");
  EXPECT_EQ(error.refused, "the command \"date\"");
  EXPECT_EQ(error.line, 2u);
}

void CheckTrees(const ParseCase* begin, const ParseCase* end) {
  for (const ParseCase* c = begin; c != end; ++c) {
    std::string error;
    // A parse that succeeds must return a tree and leave the error string empty.
    std::unique_ptr<Node> node = ParseLine(c->line, &error);
    ASSERT_TRUE(node) << c->line << ": " << error;
    EXPECT_EQ(error, "") << c->line;
    EXPECT_EQ(Describe(*node), c->tree) << c->line;
  }
}

TEST(BatchSyntax, ErrorsAndEmptyLines) {
  const ParseCase cases[] = {
      {"a | b", "'|' (a pipe) is not supported; redirect to a file instead."},
      {"& a", "& was unexpected at this time."},
      {"|| a", "|| was unexpected at this time."},
      {"a && ", "The syntax of the command is incorrect."},
      {"a && & b", "& was unexpected at this time."},
      {"echo >", "The syntax of the command is incorrect."},
      {"echo a 2>", "The syntax of the command is incorrect."},
      {"if x", "The syntax of the command is incorrect."},
      {"if exist", "The syntax of the command is incorrect."},
      {"if exist x", "The syntax of the command is incorrect."},
      {"if a== echo", "The syntax of the command is incorrect."},
      {"if a==b & echo", "The syntax of the command is incorrect."},
      {"for %a in (x) echo", "echo was unexpected at this time."},
      {"for /x %a in (x) do y", "/x was unexpected at this time."},
      {"for %a in x do y", "The syntax of the command is incorrect."},
      {"else echo", "The syntax of the command is incorrect."},
      {"timeout /t 5", "The syntax of the command is incorrect."},
      {"(echo a", "The syntax of the command is incorrect."},
      {")", "The syntax of the command is incorrect."},
      {"", ""},
      {"   ", ""},
      {" @ ", ""},
  };
  // Both failures and lines without a command return null. Only the message differs: it is empty
  // for "", blanks or a lone '@'.
  for (const ParseCase& c : cases) {
    std::string error;
    EXPECT_EQ(ParseLine(c.line, &error), nullptr) << c.line;
    EXPECT_EQ(error, c.tree) << c.line;
  }
}

TEST(BatchSyntax, RawWordsKeepTheirQuotes) {
  std::vector<std::string> words;
  for (const RawWord& w : SplitRawWords("  copy \"a b\"  x\"y z\" /-Y  ")) words.push_back(w.text);
  EXPECT_EQ(words, (std::vector<std::string>{"copy", "\"a b\"", "x\"y z\"", "/-Y"}));
  // start is the offset in the original text. In "a  b" the second word starts after two blanks,
  // at 3.
  EXPECT_EQ(SplitRawWords("a  b")[1].start, 3u);
}

}  // namespace
}  // namespace weft_batch
