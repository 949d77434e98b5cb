// The command interpreter as batch files use it: each case is a batch file
// run through RunCommandLine in a folder C:\w of a temporary drive, with its
// standard input, output and error output redirected to files.
#include "batch/batch_interpreter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "batch/testing/interpreter_fixture.h"
#include "platform/process.h"
#include "platform/testing/test_support.h"

namespace {

using Interpreter = BatchFixture;

// The error output for a command that cannot be found; in every case below that uses it, the error
// level becomes 9009.
const char kNotRecognised[] =
    "'nothing-here' is not recognized as an internal or external command,\n"
    "operable program or batch file.\n";

// One batch file run as C:\t.bat from C:\w: its text, the characters fed to its standard input,
// and the output, error output and error level expected at its end.
struct LanguageCase {
  const char* batch;
  const char* input;
  std::string out;
  std::string err;
  int code;
};

// Each case checks the operators, goto and call labels, %-expansion and the error level. With echo
// on, a command is shown as a blank line followed by "C:\w>" and the command, which is why the
// "echo hi" case's output starts with "\n".
TEST_F(Interpreter, OperatorsLabelsExpansionAndErrorLevels) {
  const LanguageCase cases[] = {
      // Blanks before '&' belong to the command, as written.
      {"@echo off\necho a & echo b\n", "", "a \nb\n", "", 0},
      {"@echo off\nmd x && echo made\nmd x && echo again\nmd x || echo failed\n", "", "made\nfailed\n",
       "A subdirectory or file x already exists.\nA subdirectory or file x already exists.\n", 1},
      // %ERRORLEVEL% is read with its line, before any of it runs; with
      // delayed expansion !ERRORLEVEL! is read when its command runs.
      {"@echo off\nnothing-here || echo missing %ERRORLEVEL%\n", "", "missing 0\n", kNotRecognised, 9009},
      {"@echo off\nsetlocal enabledelayedexpansion\nnothing-here || echo missing !ERRORLEVEL!\n", "",
       "missing 9009\n", kNotRecognised, 9009},
      {"@echo off\ngoto two\n:one\necho one\ngoto :eof\n:two\necho two & goto one & echo never\n", "",
       "two \none\n", "", 0},
      {"@echo off\ngoto nowhere\necho never\n", "", "",
       "The system cannot find the batch label specified - nowhere\n", 1},
      {"@echo off\ncall :sub x \"y z\"\necho back %ERRORLEVEL%\ngoto :eof\n:SUB\necho in %0 %1 %2\nexit /b 4\n",
       "", "in :sub x \"y z\"\nback 4\n", "", 4},
      {"@echo off\nset \"Q=a & b\"\necho [%Q%] [%q%]\nset Q=\necho [%Q%]\n", "", "[a & b] [a & b]\n[]\n", "", 0},
      {"@echo off\necho 100%% %0 [%9] [%NOPE%] 50%\n", "", "100% C:\\t.bat [] [] 50\n", "", 0},
      {"@echo off\nif errorlevel 1 echo one\nnothing-here 2>nul\nif errorlevel 9009 echo big\n"
       "if not errorlevel 9010 echo below\nexit /b 0\n",
       "", "big\nbelow\n", "", 0},
      {"@echo off\necho out & nothing-here 2>&1\n", "", std::string("out \n") + kNotRecognised, "",
       9009},
      {"@echo off\necho one>a.txt\necho two >>a.txt\ntype a.txt\ntype a.txt >nul\n", "", "one\ntwo \n", "", 0},
      {"@echo off\nshow \"a b\" c^&d \"e&f\" >s.txt\ntype s.txt\n", "", "[a b]\n[c&d]\n[e&f]\n", "", 0},
      {"echo hi\n@echo off\necho quiet\n", "", "\nC:\\w>echo hi\nhi\nquiet\n", "", 0},
      {"@echo off\necho.\necho\necho. x\ncd..\ncd\necho %CD%\n", "", "\nECHO is off.\n x\nC:\\\nC:\\\n", "", 0},
      {"@echo off\npause\necho after\n", "k", "Press any key to continue . . . \nafter\n", "", 0},
      {"@echo off\nexit 7\necho never\n", "", "", "", 7},
      {"@echo off\nset /p x=Name? \n", "", "",
       "The syntax of the command is incorrect.\nweftcmd does not carry out \"set /p\": C:\\t.bat, line 2.\n", 1},
      {"@echo off\necho before\necho a | more\necho after\n", "", "before\n",
       "'|' (a pipe) is not supported; redirect to a file instead.\n"
       "weftcmd does not carry out a pipe: C:\\t.bat, line 3.\n",
       1},
      // A batch file that calls itself for ever ends with a message.
      {"@echo off\ncall :again\n:again\ncall :again\n", "", "", "Batch recursion exceeds stack limits.\n", 1},
      {"@echo off\nC:\\t.bat\n", "", "", "Batch recursion exceeds stack limits.\n", 1},
      {"@echo off\nif \"%NOPE%\"==\"\" echo empty\nif not a==b echo differ\nif exist ..\\t.bat echo there\n"
       "if exist *.none echo none\nif exist ..\\*.bat echo batch\n",
       "", "empty\ndiffer\nthere\nbatch\n", "", 0},
  };
  // The cases run one after another in the same folder. C:\w is not reset between them here,
  // unlike the FileCommands loop.
  for (const LanguageCase& c : cases) {
    Outcome outcome = Run(c.batch, c.input);
    // Streaming the batch text into each failure message shows which of the many cases failed.
    EXPECT_EQ(outcome.out, c.out) << c.batch;
    EXPECT_EQ(outcome.err, c.err) << c.batch;
    EXPECT_EQ(outcome.code, c.code) << c.batch;
  }
}

// A value holds '>', '&', '|' and quotes: it is written out, compared and
// used as a file name as it stands, and never runs or redirects anything.
TEST_F(Interpreter, ExpandedValuesStayData) {
  // The value holds a quote, '&', '>', '|' and '<'. If it were read again as syntax, it would end
  // the quoted "if" operand, start an "echo injected" command and redirect it into pwned.txt.
  const char kValue[] = "x\" & echo injected > pwned.txt & \"x | y < z";
  drive_.Write("w/a&b.txt", "in a&b\n");
  // The third argument gives the batch variables as NAME=value. F names a file whose own name
  // holds '&'.
  Outcome outcome = Run(
      "@echo off\necho %Q%\nif \"%Q%\"==\"x\" echo same\necho [%Q%]>out1.txt\nset R=%Q%\necho %R%>>out1.txt\n"
      "type \"%F%\"\n",
      "", {std::string("Q=") + kValue, "F=a&b.txt"});
  // Only two lines reach standard output: the plain echo of the value and the text of a&b.txt. The
  // "if" never prints "same", and both other echoes are redirected into out1.txt.
  EXPECT_EQ(outcome.out, std::string(kValue) + "\nin a&b\n");
  EXPECT_EQ(outcome.err, "");
  // The redirection written after %Q% still applies. "set R=%Q%" copies the whole value, quotes
  // and all, so both lines in out1.txt hold the value unchanged.
  EXPECT_EQ(drive_.Read("w/out1.txt"), "[" + std::string(kValue) + "]\n" + kValue + "\n");
  // If the '>' inside the value had acted as a redirection, this file would exist.
  EXPECT_FALSE(drive_.Exists("w/pwned.txt"));
}

// One file-command case: the commands placed after "@echo off", the input answering any prompts,
// the expected outputs and error level, and the tree of C:\w expected afterwards.
struct FileCase {
  const char* batch;
  const char* input;
  const char* out;
  const char* err;
  int code;
  Files after;  // C:\w afterwards; before: a.txt "A", b.txt "B", sub\c.txt "C"
};

TEST_F(Interpreter, FileCommands) {
  // A name ending in '/' with empty text stands for a folder. This is how Tree() reports C:\w
  // before any command runs.
  const Files kBefore = {{"a.txt", "A"}, {"b.txt", "B"}, {"sub/", ""}, {"sub/c.txt", "C"}};
  const FileCase cases[] = {
      {"copy a.txt new.txt", "", "        1 file(s) copied.\n", "", 0,
       {{"a.txt", "A"}, {"b.txt", "B"}, {"new.txt", "A"}, {"sub/", ""}, {"sub/c.txt", "C"}}},
      {"copy *.TXT sub", "", "a.txt\nb.txt\n        2 file(s) copied.\n", "", 0,
       {{"a.txt", "A"}, {"b.txt", "B"}, {"sub/", ""}, {"sub/a.txt", "A"}, {"sub/b.txt", "B"}, {"sub/c.txt", "C"}}},
      {"copy /-Y a.txt b.txt", "n", "Overwrite b.txt? (Yes/No/All): No\n        0 file(s) copied.\n", "", 0, kBefore},
      {"copy a.txt b.txt /-Y", "xy", "Overwrite b.txt? (Yes/No/All): Yes\n        1 file(s) copied.\n", "", 0,
       {{"a.txt", "A"}, {"b.txt", "A"}, {"sub/", ""}, {"sub/c.txt", "C"}}},
      // In a batch file copy overwrites without asking unless told to ask.
      {"copy a.txt b.txt", "", "        1 file(s) copied.\n", "", 0,
       {{"a.txt", "A"}, {"b.txt", "A"}, {"sub/", ""}, {"sub/c.txt", "C"}}},
      {"copy /-Y a.txt b.txt", "", "Overwrite b.txt? (Yes/No/All): No\n        0 file(s) copied.\n", "", 0, kBefore},
      {"copy sub\\c.txt", "", "        1 file(s) copied.\n", "", 0,
       {{"a.txt", "A"}, {"b.txt", "B"}, {"c.txt", "C"}, {"sub/", ""}, {"sub/c.txt", "C"}}},
      {"copy missing.txt x", "", "        0 file(s) copied.\n", "The system cannot find the file specified.\n", 1,
       kBefore},
      {"copy a.txt A.TXT", "", "        0 file(s) copied.\n", "The file cannot be copied onto itself.\n", 1, kBefore},
      {"copy *.txt all.dat", "", "a.txt\nb.txt\n        1 file(s) copied.\n", "", 0,
       {{"a.txt", "A"}, {"all.dat", "AB"}, {"b.txt", "B"}, {"sub/", ""}, {"sub/c.txt", "C"}}},
      {"copy *.txt *.bak", "", "a.txt\nb.txt\n        2 file(s) copied.\n", "", 0,
       {{"a.bak", "A"}, {"a.txt", "A"}, {"b.bak", "B"}, {"b.txt", "B"}, {"sub/", ""}, {"sub/c.txt", "C"}}},
      {"copy /x a.txt b.txt", "", "", "Invalid switch - /x\n", 1, kBefore},
      {"move a.txt sub", "", "        1 file(s) moved.\n", "", 0,
       {{"b.txt", "B"}, {"sub/", ""}, {"sub/a.txt", "A"}, {"sub/c.txt", "C"}}},
      {"move /-Y b.txt sub\\c.txt", "y", "Overwrite sub\\c.txt? (Yes/No/All): Yes\n        1 file(s) moved.\n", "", 0,
       {{"a.txt", "A"}, {"sub/", ""}, {"sub/c.txt", "B"}}},
      {"copy *.txt sub >nul\nmove /-Y *.txt sub", "a",
       "a.txt\nOverwrite sub\\a.txt? (Yes/No/All): All\nb.txt\n        2 file(s) moved.\n", "", 0,
       {{"sub/", ""}, {"sub/a.txt", "A"}, {"sub/b.txt", "B"}, {"sub/c.txt", "C"}}},
      {"move sub other", "", "        1 dir(s) moved.\n", "", 0,
       {{"a.txt", "A"}, {"b.txt", "B"}, {"other/", ""}, {"other/c.txt", "C"}}},
      {"move *.txt one.txt", "", "", "Cannot move multiple files to a single file.\n", 1, kBefore},
      {"del a.txt & del *.TXT", "", "", "", 0, {{"sub/", ""}, {"sub/c.txt", "C"}}},
      {"del nope.txt", "", "", "Could Not Find C:\\w\\nope.txt\n", 1, kBefore},
      {"del sub", "y", "C:\\w\\sub\\*, Are you sure (Y/N)? Yes\n", "", 0,
       {{"a.txt", "A"}, {"b.txt", "B"}, {"sub/", ""}}},
      {"del *", "n", "C:\\w\\*, Are you sure (Y/N)? No\n", "", 0, kBefore},
      {"del /q sub\\*.*", "", "", "", 0, {{"a.txt", "A"}, {"b.txt", "B"}, {"sub/", ""}}},
      {"del /s c.txt", "", "Deleted file - C:\\w\\sub\\c.txt\n", "", 0, {{"a.txt", "A"}, {"b.txt", "B"}, {"sub/", ""}}},
      {"md x\\y\\z \"s p\"", "", "", "", 0,
       {{"a.txt", "A"}, {"b.txt", "B"}, {"s p/", ""}, {"sub/", ""}, {"sub/c.txt", "C"}, {"x/", ""}, {"x/y/", ""},
        {"x/y/z/", ""}}},
      {"mkdir SUB", "", "", "A subdirectory or file SUB already exists.\n", 1, kBefore},
      {"rd sub", "", "", "The directory is not empty.\n", 1, kBefore},
      {"rd /s sub", "n", "sub, Are you sure (Y/N)? No\n", "", 0, kBefore},
      {"rmdir /s /q sub", "", "", "", 0, {{"a.txt", "A"}, {"b.txt", "B"}}},
      {"rd a.txt & rd nope", "", "", "The directory name is invalid.\nThe system cannot find the file specified.\n", 1,
       kBefore},
      {"ren a.txt z.txt", "", "", "", 0, {{"b.txt", "B"}, {"sub/", ""}, {"sub/c.txt", "C"}, {"z.txt", "A"}}},
      {"rename *.txt *.bak", "", "", "", 0, {{"a.bak", "A"}, {"b.bak", "B"}, {"sub/", ""}, {"sub/c.txt", "C"}}},
      {"ren a.txt b.txt", "", "", "A duplicate file name exists, or the file cannot be found.\n", 1, kBefore},
      {"ren a.txt sub\\z.txt", "", "", "The syntax of the command is incorrect.\n", 1, kBefore},
      {"type a.txt b.txt sub\\c.txt", "", "ABC", "", 0, kBefore},
      {"type *.txt", "", "AB", "\na.txt\n\n\n\nb.txt\n\n\n", 0, kBefore},
      {"type nope", "", "", "The system cannot find the file specified.\n", 1, kBefore},
  };
  // Each case starts from the same three files. They are written first, and the case's own
  // commands may delete or change them.
  for (const FileCase& c : cases) {
    drive_.Write("w/a.txt", "A");
    drive_.Write("w/b.txt", "B");
    drive_.Write("w/sub/c.txt", "C");
    // The "@echo off" prefix keeps the echoed commands out of the output, so out holds only what
    // the commands print.
    Outcome outcome = Run(std::string("@echo off\n") + c.batch + "\n", c.input);
    EXPECT_EQ(outcome.out, c.out) << c.batch;
    EXPECT_EQ(outcome.err, c.err) << c.batch;
    EXPECT_EQ(outcome.code, c.code) << c.batch;
    // Tree() lists the contents of C:\w in name order, folders first as "name/". A case that
    // creates, moves or deletes the wrong file fails here, even when its messages match.
    EXPECT_EQ(Tree(), c.after) << c.batch;
    Run("@echo off\nrd /s /q C:\\w\nmd C:\\w\n");
  }
}

// "*.*" matches "noext", which has no dot, and "Photo.JPG", but not ".hidden", so it copies 2
// files. "p?oto.jpg" matches "Photo.JPG" regardless of case, with '?' standing for exactly one
// character.
TEST_F(Interpreter, WildcardsFollowTheWindowsRules) {
  drive_.Write("w/noext", "N");
  drive_.Write("w/Photo.JPG", "P");
  drive_.Write("w/.hidden", "H");
  drive_.MakeDir("w/to");
  Outcome outcome = Run("@echo off\ncopy *.* to\ncopy p?oto.jpg to\\one.jpg\n");
  EXPECT_EQ(outcome.out, "noext\nPhoto.JPG\n        2 file(s) copied.\nPhoto.JPG\n        1 file(s) copied.\n");
  // Tree("to") lists only the entries under C:\w\to, named with the "to/" prefix.
  EXPECT_EQ(Tree("to"), (Files{{"to/Photo.JPG", "P"}, {"to/noext", "N"}, {"to/one.jpg", "P"}}));
}

TEST_F(Interpreter, OverlongLinesAreRefused) {
  // "echo " plus 8186 characters makes a line of 8191 characters, which runs. The second line is
  // one character longer before its " & echo ran".
  std::string line = "echo " + std::string(8186, 'x');
  Outcome outcome = Run("@echo off\n" + line + "\n" + line + "x & echo ran\necho next\n");
  // The first line prints its 8186 x's. Neither "ran" nor "next" appears, so the overlong line is
  // refused before any of it runs, and the batch file ends there with error level 1.
  EXPECT_EQ(outcome.out, line.substr(5) + "\n");
  EXPECT_EQ(outcome.err, "The input line is too long.\n");
  EXPECT_EQ(outcome.code, 1);
}

TEST_F(Interpreter, ReadOnlyFilesNeedForce) {
  drive_.Write("w/ro.txt", "R");
  // Mode 0444 makes ro.txt read-only on the host, so writes and plain del are refused.
  chmod(drive_.Host("w/ro.txt").c_str(), 0444);
  Outcome outcome = Run(
      "@echo off\necho x >ro.txt\necho y >>ro.txt\ndel ro.txt\nif exist ro.txt type ro.txt\ndel /f ro.txt\n"
      "if not exist ro.txt echo gone\n");
  // "R" comes from "type ro.txt". It proves that neither redirection nor the plain del changed or
  // removed the file; "gone" follows "del /f".
  EXPECT_EQ(outcome.out, "Rgone\n");
  // The first two denials come from the ">" and ">>" redirections. The plain del names the file
  // and is then denied.
  EXPECT_EQ(outcome.err, "Access is denied.\nAccess is denied.\nro.txt\nAccess is denied.\n");
}

// rd /s removes a symbolic link to a folder, never what the link shows.
TEST_F(Interpreter, RemovingATreeNeverFollowsLinks) {
  // precious.txt lies outside C:\w, at the drive's root. Tree(), which lists only C:\w, cannot see
  // it.
  drive_.Write("keep/precious.txt", "P");
  drive_.Write("w/tree/a/b.txt", "B");
  // One link sits deep inside the tree to be removed. The other is itself the target of a plain
  // rd.
  ASSERT_EQ(symlink(drive_.Host("keep").c_str(), drive_.Host("w/tree/a/link").c_str()), 0);
  ASSERT_EQ(symlink(drive_.Host("keep").c_str(), drive_.Host("w/top").c_str()), 0);
  Outcome outcome = Run("@echo off\nrd /s /q tree\nrd top\n");
  EXPECT_EQ(outcome.err, "");
  // Both the tree and the top-level link are gone, yet the folder both links point to keeps its
  // file.
  EXPECT_EQ(Tree(), Files{});
  EXPECT_EQ(drive_.Read("keep/precious.txt"), "P");
}

// A redirection names a file: a FIFO or a device (but NUL), also through a
// link, is refused at once with a message, so nothing waits for a reader or
// a writer that never comes, nor reads a device without end; the line goes
// on as after any redirection that failed.
TEST_F(Interpreter, RedirectionsRefuseFifosAndDevices) {
  drive_.Write("w/a.txt", "A");
  ASSERT_EQ(mkfifo(drive_.Host("w/pipe").c_str(), 0644), 0);
  // to-pipe is a link to the FIFO, so the check must look through links.
  drive_.Link("w/to-pipe", "pipe");
  // With D: mapped to /dev, D:\full and D:\zero name the devices /dev/full and /dev/zero.
  Keep("WEFTDRIVES", ("C=" + drive_.Host() + ";D=/dev").c_str());
  const std::string kRefused = "The system cannot open the file (not a regular file).\n";
  const struct Case {
    const char* line;
    const char* out;
    std::string err;
    int code;
  } cases[] = {
      {"echo x > pipe", "", kRefused, 1},
      {"echo x >> pipe & echo after", "after\n", kRefused, 1},
      {"type a.txt > to-pipe || echo refused", "refused\n", kRefused, 1},
      {"type a.txt < pipe", "", kRefused, 1},
      {"show x 2> pipe", "", kRefused, 1},
      {"echo x > D:\\full", "", kRefused, 1},
      {"type a.txt < D:\\zero", "", kRefused, 1},
      {"echo x > nul & type a.txt < nul", "A", "", 0},
  };
  for (const Case& c : cases) {
    // The batch file is rewritten for each case at the drive's root, as C:\t.bat.
    drive_.Write("t.bat", std::string("@echo off\n") + c.line + "\n");
    ProcessOptions options;
    options.workingDir = "C:\\w";
    // The 20000 ms limit keeps a run that waits on the FIFO from holding the test for ever.
    options.timeLimitMs = 20000;
    // The batch file's own streams are plain files. Only its inner redirections meet the FIFO or a
    // device, and the refusal message lands in err.txt.
    int code = RunCommandLine("C:\\t.bat <nul >C:\\out.txt 2>C:\\err.txt", options);
    EXPECT_EQ(code, c.code) << c.line;
    EXPECT_EQ(drive_.Read("out.txt"), c.out) << c.line;
    EXPECT_EQ(drive_.Read("err.txt"), c.err) << c.line;
  }
  // No case reads, writes or truncates a.txt, even through a refused redirection.
  EXPECT_EQ(drive_.Read("w/a.txt"), "A");
}

// Each case traces the splitting rules. Two backslashes before a quote give one backslash, and the
// quote then opens a group, so a\\"b c" gives a\b c. Backslashes not followed by a quote stay as
// written. "" alone gives one empty argument, while an empty text gives none.
TEST(SplitArguments, WindowsRules) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\\\"a", {"\"a"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\b\\\\c", {"a\\b\\\\c"}},
      {"\"a \"\"q\"\" b\"", {"a \"q\" b"}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(weft_batch::SplitArguments(c.text), c.args) << c.text;
}

// Arguments quoted by the C runtime's rules, as a command line hands them to
// a program, come back whole from the program's splitter, however many
// quotes and backslashes they hold.
TEST(SplitArguments, GivesBackRuntimeQuotedArguments) {
  // The list holds the hard cases: an empty argument, a trailing backslash, a lone quote, a lone
  // backslash, backslashes before a quote, and characters special to the interpreter.
  const std::vector<std::string> arguments = {
      "plain", "", "two words", "tab\there", "say \"hi\"", "a\"b", "C:\\dir with space\\",
      "back\\\\\"quote", "a\\b c", "\\\\server\\share", "\"", "\\", "\\\"", "100% & <x>",
  };
  std::string line;
  // All the arguments are joined with single spaces into one line, and the splitter must give back
  // the same list in order.
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + QuoteArgument(argument);
  EXPECT_EQ(weft_batch::SplitArguments(line), arguments) << line;
  for (const std::string& argument : arguments) {
    std::vector<std::string> one = {argument};
    // Each argument is also tried alone between leading blanks and a trailing tab, which the
    // splitter must drop without producing extra empty arguments.
    EXPECT_EQ(weft_batch::SplitArguments("  " + QuoteArgument(argument) + "\t"), one) << argument;
  }
}

}  // namespace
