// tagquery as a user runs it: a database on standard input, the expression
// on the command line, the matching lines on standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "programs/tagquery/keyword_filter.h"
#include "shared/testing/full_output.h"
#include "shared/testing/usage_text.h"

namespace {

// The program built beside these tests.
const std::string kProgram = std::string(WEFT_BIN_DIR) + "/tagquery";

// The whole standard output expected when a single help argument is given.
const std::string kHelp = UsageText("tagquery");

// Expected on standard error, with exit code 1, whenever the expression is refused.
const char kSyntaxError[] = "Error:  expression syntax error.\n";

// A two-field line: the keywords are field 2, so "beach" and "sea" match it, ignoring case.
const std::string kKeywordLine = "C:\\x\\a.htm\tBeach, Sea";
// Nine fields; the keyword field is the fourth.
const std::string kIndexLine = "Boat\tC:\\p\\boat.jpg\tA boat\tBoat, Sea\t\t\t50\t0\t0002";
// Fields 3 to 6 are empty, so the keyword field is empty: "!x" matches this line, but "*" does
// not.
const std::string kEmptyKeywords = "Dir\tC:\\p\\index.htm\t\t\t\t\t50\t0\t0020";

// The input goes to standard input; each argument is passed separately, and several arguments are
// read together as one expression.
RunResult Query(const std::vector<std::string>& args, const std::string& input) {
  RunOptions options;
  options.input = input;
  return RunProgram(kProgram, args, options);
}

// One row of the filter table; every row also expects exit code 0 and nothing on standard error.
struct FilterCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
};

TEST(TagqueryTest, KeepsTheLinesThatMatch) {
  const FilterCase cases[] = {
      {"word", {"beach"}, kKeywordLine + "\n", kKeywordLine + "\n"},
      {"and not", {"beach & !sea"}, kKeywordLine + "\n", ""},
      {"words joined unquoted", {"boat", "&", "sea"}, kIndexLine + "\n", kIndexLine + "\n"},
      {"index field 4, not field 2", {"boat.jpg"}, kIndexLine + "\n", ""},
      {"three fields: field 2", {"b"}, "C:\\a.htm\tb\tc\n", "C:\\a.htm\tb\tc\n"},
      {"empty keywords and !x", {"!x"}, kEmptyKeywords + "\n", kEmptyKeywords + "\n"},
      {"empty keywords and *", {"*"}, kEmptyKeywords + "\n", ""},
      {"lines without TAB dropped", {"!x"}, "title line\n" + kKeywordLine + "\n\n",
       kKeywordLine + "\n"},
      {"last line without line feed", {"sea"}, kKeywordLine, kKeywordLine + "\n"},
      {"CR before line feed dropped", {"sea"}, kKeywordLine + "\r\n", kKeywordLine + "\n"},
      {"missing ')' at the end accepted", {"(beach"}, kKeywordLine + "\n", kKeywordLine + "\n"},
      {"an argument with '/' is expression text", {"/x"}, kKeywordLine + "\n", ""},
  };
  for (const FilterCase& c : cases) {
    // Each case runs its own program, so no case depends on another.
    RunResult result = Query(c.args, c.input);
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
  }
}

TEST(TagqueryTest, WholeLinesOfAnyLength) {
  // 200000 characters with "beach" only after them, so a line cut short by the reader would lose
  // its match and be dropped.
  std::string longKeywords(200000, 'k');
  std::string line = "C:\\long.htm\tz, " + longKeywords + ", beach";
  RunResult result = Query({"beach"}, line + "\n" + kKeywordLine + "\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, line + "\n" + kKeywordLine + "\n");
}

TEST(TagqueryTest, SyntaxErrorWhateverTheInput) {
  // An expression with text left over is refused before any line is read,
  // also when no line would have been evaluated.
  for (const std::string& input : {"no record\n" + kKeywordLine + "\n" + kKeywordLine + "\n",
                                  std::string("no record\n"), std::string()}) {
    // Each of these is refused as a syntax error, even with empty input.
    for (const char* expression : {"beach)", "\"beach\" x", "*sea"}) {
      RunResult result = Query({expression}, input);
      EXPECT_EQ(result.exitCode, 1) << expression;
      EXPECT_EQ(result.out, "") << expression;
      EXPECT_EQ(result.err, kSyntaxError) << expression;
    }
  }
  // A missing ')' at the end is accepted.
  RunResult result = Query({"(beach"}, kKeywordLine + "\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kKeywordLine + "\n");
}

TEST(TagqueryTest, HelpOnlyForOneHelpArgument) {
  // The help letter is taken in either case and with either prefix.
  for (const char* arg : {"/?", "-?", "/h", "-H"}) {
    RunResult result = Query({arg}, kKeywordLine + "\n");
    EXPECT_EQ(result.exitCode, 0) << arg;
    EXPECT_EQ(result.out, kHelp) << arg;
  }
  // Joined with another argument it is part of the expression: "/? | sea".
  RunResult result = Query({"/?", "|", "sea"}, kKeywordLine + "\n");
  EXPECT_EQ(result.out, kKeywordLine + "\n");
}

// With no arguments, the expression is the name of the working directory: "Beach" matches the
// keyword "Beach".
TEST(TagqueryTest, DefaultExpressionIsTheDirectoryName) {
  TempDrive drive;
  drive.MakeDir("photos/Beach");
  RunOptions options;
  options.input = kKeywordLine + "\n";
  // The working directory is set for the child process only.
  options.cwd = drive.Host("photos/Beach");
  RunResult result = RunProgram(kProgram, {}, options);
  EXPECT_EQ(result.out, kKeywordLine + "\n");

  // At a drive root the name is empty and nothing matches.
  options.cwd = drive.Host();
  result = RunProgram(kProgram, {}, options);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
}

TEST(TagqueryTest, FullDiskIsAnError) {
  RunOptions options;
  options.input = kKeywordLine + "\n";
  // Standard output goes to a full disk, so the write fails after the line matched.
  RunResult result = RunProgramToFullDisk(kProgram, {"beach"}, options);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "Error:  Can't write to output file.\n");
}

// With two or three fields the keyword field is field 2, with four or more it is field 4, and with
// no TAB nothing is found.
TEST(KeywordFieldTest, FieldByNumberOfFields) {
  struct Case {
    std::string line;
    bool found;
    std::string field;
  } cases[] = {
      {"no tab", false, ""},
      {"a\tb", true, "b"},
      {"a\tb\tc", true, "b"},
      {"a\tb\tc\td", true, "d"},
      {"a\tb\tc\td\te\tf", true, "d"},
      {"a\t\t\t", true, ""},
      {std::string("a\tb\nc", 5), true, "b"},
  };
  for (const Case& c : cases) {
    // Starts as "old" so each check shows that the field was overwritten.
    std::string field = "old";
    EXPECT_EQ(KeywordField(c.line.data(), c.line.size(), &field), c.found) << c.line;
    if (c.found) {
      EXPECT_EQ(field, c.field) << c.line;
    }
  }
}

}  // namespace
