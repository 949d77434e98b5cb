// The batch language as site authors write it, feature by feature: each case
// a batch file with the output, error output and error level the Windows
// interpreter gives for it (as "help if", "help for", "help set", "help call"
// and the rest describe it), in C:\w holding a.txt "A", b.txt "B" and
// sub\c.txt "C".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/testing/interpreter_fixture.h"

namespace {

struct Case {
  std::string batch;  // after "@echo off"
  std::string out;
  std::string err;
  int code;
  std::string args = "";  // the batch file's arguments, as written
  std::string input = "";
};

class BatchLanguage : public BatchFixture {
 protected:
  // Runs each case in C:\w as above, with the files `more` (names below
  // C:\w, with their contents) beside them.
  void Check(const std::vector<Case>& cases, const Files& more = {}) {
    for (const Case& c : cases) {
      drive_.Write("w/a.txt", "A");
      drive_.Write("w/b.txt", "B");
      drive_.Write("w/sub/c.txt", "C");
      for (const auto& [name, text] : more) drive_.Write("w/" + name, text);
      Outcome outcome = Run("@echo off\n" + c.batch, c.input, {}, c.args);
      EXPECT_EQ(outcome.out, c.out) << c.batch;
      EXPECT_EQ(outcome.err, c.err) << c.batch;
      EXPECT_EQ(outcome.code, c.code) << c.batch;
      Run("@echo off\ncd \\\nrd /s /q C:\\w\nmd C:\\w\n");
    }
  }
};

// What weftcmd says when it refuses a line: the interpreter's message, then
// what it does not carry out and where.
std::string Refused(const std::string& what, int line) {
  return "The syntax of the command is incorrect.\nweftcmd does not carry out " + what + ": C:\\t.bat, line " +
         std::to_string(line) + ".\n";
}

// A block runs only when its test says so; an "else" runs otherwise; a
// block's %NAME% are read with the block, before any of it runs.
TEST_F(BatchLanguage, BlocksAndElse) {
  Check({
      {"if \"%1\"==\"clean\" (\n  del a.txt\n  echo cleaned\n)\ntype a.txt\n", "A", "", 0},
      {"if \"%1\"==\"clean\" (\n  del a.txt\n  echo cleaned\n)\nif exist a.txt echo kept\n", "cleaned\n", "", 0,
       "clean"},
      {"if exist nothing (\n  cd ..\n  rd /s /q w\n)\ncd\n", "C:\\w\n", "", 0},
      {"if 1==2 (echo a) else echo b\n", "b\n", "", 0},
      {"if 1==1 (echo a) else (echo b)\n", "a\n", "", 0},
      {"if exist a.txt (\n  echo yes\n) else (\n  echo no\n)\n", "yes\n", "", 0},
      {"if exist z.txt (\n  echo yes\n) else (\n  echo no\n)\n", "no\n", "", 0},
      {"if 1==2 (echo a) else if 2==2 (echo b) else (echo c)\n", "b\n", "", 0},
      {"(\n  echo one\n  echo two\n) > out.txt\ntype out.txt\n", "one\ntwo\n", "", 0},
      {"(echo x) && echo y\n", "x\ny\n", "", 0},
      {"if 1==1 (\n  rem a remark ( with ) parentheses\n  :: a comment\n  echo in\n)\n", "in\n", "", 0},
      {"set V=before\nif 1==1 (\n  set V=after\n  echo %V%\n)\necho %V%\n", "before\nafter\n", "", 0},
      // "help set": never shown without delayed expansion, shown with it.
      {"set VAR=before\nif \"%VAR%\" == \"before\" (\n  set VAR=after\n"
       "  if \"%VAR%\" == \"after\" @echo If you see this, it worked\n)\n",
       "", "", 0},
      {"setlocal enabledelayedexpansion\nset VAR=before\nif \"%VAR%\" == \"before\" (\n  set VAR=after\n"
       "  if \"!VAR!\" == \"after\" @echo If you see this, it worked\n)\n",
       "If you see this, it worked\n", "", 0},
      // "else" on a line of its own is no part of the "if" before it.
      {"if 1==2 (\n  echo a\n)\nelse (\n  del a.txt\n)\n", "", Refused("\"else\" after no \"if\" block on its line", 5), 1},
      {"echo start\nif 1==1 (\n  echo a\n", "start\n", Refused("a block whose ')' never comes", 3), 1},
  });
}

// A block that is never run deletes nothing, and neither does the line
// after an "else" written apart.
TEST_F(BatchLanguage, UnsafeBlocksLeaveTheFilesAlone) {
  drive_.Write("w/keep.txt", "K");
  drive_.Write("w/x/inner.txt", "I");
  Outcome outcome = Run(
      "@echo off\nif \"%1\"==\"clean\" (\n  del keep.txt\n)\nif exist nothing (\n  cd x\n  rd /s/q .\n)\n"
      "if exist nothing (echo no) else (echo else ran)\n");
  EXPECT_EQ(outcome.out, "else ran\n");
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(Tree(), (Files{{"keep.txt", "K"}, {"x/", ""}, {"x/inner.txt", "I"}}));
}

TEST_F(BatchLanguage, ShiftAndArguments) {
  Check({
      {":loop\nif \"%~1\"==\"\" goto done\necho [%~1]\nshift\ngoto loop\n:done\necho end %0\n",
       "[one]\n[two words]\n[three]\nend three\n", "", 0, "one \"two words\" three"},
      {"shift /2\necho %0 %1 %2 %3\n", "C:\\t.bat a c d\n", "", 0, "a b c d"},
      {"shift\necho %*\n", "a \"b c\" d\n", "", 0, "a \"b c\" d"},
      {"echo [%~1] [%~d1] [%~p1] [%~n1] [%~x1] [%~nx1] [%~dp1]\n",
       "[C:\\w\\sub\\photo one.jpg] [C:] [\\w\\sub\\] [photo one] [.jpg] [photo one.jpg] [C:\\w\\sub\\]\n", "", 0,
       "\"C:\\w\\sub\\photo one.jpg\""},
      {"echo [%~f1] [%~dp0] [%~nx0] [%~f0] [%~z1] [%~x2]\n", "[C:\\w\\a.txt] [C:\\] [t.bat] [C:\\t.bat] [1] []\n", "", 0,
       "a.txt noext"},
      {"echo [%~$PATH:1] [%~dp$PATH:1] [%~$PATH:2]\n", "[C:\\bin\\show] [C:\\bin\\] []\n", "", 0, "show none"},
      {"cd sub\necho %~dp0log.txt\n", "C:\\log.txt\n", "", 0},
      {"echo before\necho %~q1\necho after\n", "before\n",
       "The following usage of the path operator in batch-parameter substitution is invalid: %~q1\n"
       "weftcmd does not carry out this use of '%~': C:\\t.bat, line 3.\n",
       1},
  });
}

TEST_F(BatchLanguage, SubstringsSubstitutionAndDelayedExpansion) {
  Check({
      {"set S=Hello World\necho [%S:~0,5%] [%S:~6%] [%S:~-5%] [%S:~0,-6%] [%S:~-5,2%] [%S:~20%]\n",
       "[Hello] [World] [World] [Hello] [Wo] []\n", "", 0},
      {"set S=Hello World\necho [%S:o=0%] [%S:*o=%] [%S:WORLD=There%] [%S: =%]\n",
       "[Hell0 W0rld] [ World] [Hello There] [HelloWorld]\n", "", 0},
      {"set V=x \necho [%V%]\n", "[x ]\n", "", 0},
      // "help set": only the last name, then every name with delayed expansion.
      {"set LIST=\nfor %%i in (a b c) do set LIST=%LIST% %%i\necho [%LIST%]\n", "[ c]\n", "", 0},
      {"setlocal enabledelayedexpansion\nset LIST=\nfor %%i in (a b c) do set LIST=!LIST! %%i\necho [!LIST!]\n",
       "[ a b c]\n", "", 0},
      // A '!' without its pair goes; "! [!" names a variable " [".
      {"setlocal enabledelayedexpansion\necho Hi!\necho [!S:~1,2!] Hi! [!S!]\nset S=abc\necho !S:~1,2! !S:b=X!\n",
       "Hi\n[] HiS]\nbc aXc\n", "", 0},
      {"echo !NOT_EXPANDED!\n", "!NOT_EXPANDED!\n", "", 0},
      // DATE as "Sun 12/13/2026", TIME as " 8:05:09.25", RANDOM below 32768.
      {"echo [%DATE:~3,1%%DATE:~6,1%%DATE:~9,1%%TIME:~2,1%%TIME:~5,1%%TIME:~8,1%]\n"
       "if %RANDOM% LSS 32768 if %RANDOM% GEQ 0 echo random %CMDEXTVERSION%\n",
       "[ //::.]\nrandom 2\n", "", 0},
  });
}

// Values from variables and for loops are data: never syntax, never expanded
// again.
TEST_F(BatchLanguage, ExpandedValuesStayData) {
  drive_.Write("w/x&y.txt", "XY");
  const std::string kValue = "a & echo injected > pwned.txt ^& !S! %S% %%i";
  Outcome outcome = Run(
      "@echo off\nsetlocal enabledelayedexpansion\nset S=s\necho !V!\n"
      "for %%f in (x*.txt) do echo [%%f] & type \"%%f\"\nfor /f \"delims=\" %%i in (\"!V!\") do echo %%i\n"
      "for /f \"delims=\" %%i in ('echo %V%') do echo %%i\n",
      "", {"V=" + kValue});
  EXPECT_EQ(outcome.out, kValue + "\n[x&y.txt] \nXY" + kValue + "\n" + kValue + "\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_FALSE(drive_.Exists("w/pwned.txt"));
}

TEST_F(BatchLanguage, SetlocalEndlocalPushdPopd) {
  Check({
      {"set A=outer\nsetlocal\nset A=inner\nset B=new\nendlocal\necho [%A%] [%B%]\n", "[outer] []\n", "", 0},
      {"setlocal\nset X=42\nendlocal & set Y=%X%\necho [%X%] [%Y%]\n", "[] [42]\n", "", 0},
      {"call :sub\necho [%S%]\ngoto :eof\n:sub\nsetlocal\nset S=1\ngoto :eof\n", "[]\n", "", 0},
      {"setlocal foo\necho %ERRORLEVEL%\nsetlocal enableextensions\necho %ERRORLEVEL%\n", "1\n0\n", "", 0},
      {"md a\\b\npushd a\\b\necho %CD%\npushd \"C:\\w\\sub\"\necho %CD%\npopd\necho %CD%\npopd\necho %CD%\npopd\n",
       "C:\\w\\a\\b\nC:\\w\\sub\nC:\\w\\a\\b\nC:\\w\n", "", 0},
      {"pushd nope\necho %ERRORLEVEL% %CD%\n", "1 C:\\w\n", "The system cannot find the path specified.\n", 1},
  });
}

TEST_F(BatchLanguage, IfForms) {
  Check({
      {"if /i \"abc\"==\"ABC\" echo same\nif \"abc\"==\"ABC\" echo never\nif /I not a==A echo never\n", "same\n", "", 0},
      {"if defined PATH echo path\nif not defined NOPE echo nope\n", "path\nnope\n", "", 0},
      {"if 10 GTR 9 echo numbers\nif \"10\" GTR \"9\" echo never\nif 0x10 equ 16 echo hex\nif a LSS b echo lss\n"
       "if 2 LEQ 2 echo leq\nif 3 GEQ 4 echo never\nif abc NEQ ABC echo neq\nif /i abc NEQ ABC echo never\n",
       "numbers\nhex\nlss\nleq\nneq\n", "", 0},
      {"nothing-here 2>nul\nif %ERRORLEVEL% NEQ 0 echo failed %ERRORLEVEL%\nif not errorlevel 1 echo never\n",
       "failed 9009\n", "", 9009},
      {"if exist sub\\nul echo folder\nif exist a.txt\\nul echo never\nif exist none\\nul echo never\n", "folder\n", "",
       0},
      {"if a==b\necho never\n", "", "The syntax of the command is incorrect.\n", 1},
  });
}

TEST_F(BatchLanguage, ForSetsTreesAndNumbers) {
  Check({
      {"for %%i in (b a \"c d\",e;f) do echo [%%i]\n", "[b]\n[a]\n[\"c d\"]\n[e]\n[f]\n", "", 0},
      {"for %%f in (*.txt sub\\*) do echo %%f %%~nf %%~xf %%~ff\n",
       "a.txt a .txt C:\\w\\a.txt\nb.txt b .txt C:\\w\\b.txt\nsub\\c.txt c .txt C:\\w\\sub\\c.txt\n", "", 0},
      {"for /d %%d in (*) do echo [%%d] [%%~nxd]\n", "[sub] [sub]\n", "", 0},
      {"for /r %%f in (*.txt) do echo %%f\n", "C:\\w\\a.txt\nC:\\w\\b.txt\nC:\\w\\sub\\c.txt\n", "", 0},
      {"for /r sub %%f in (*) do echo %%f\nfor /d /r %%d in (*) do echo %%d\n", "C:\\w\\sub\\c.txt\nC:\\w\\sub\n", "", 0},
      {"for /l %%n in (1,2,7) do echo %%n\nfor /l %%n in (5,-2,1) do echo %%n\nfor /l %%n in (1,1,0) do echo never\n",
       "1\n3\n5\n7\n5\n3\n1\n", "", 0},
      {"for /l %%n in (1,0,2) do echo %%n\n", "", Refused("a \"for /l\" loop that never ends", 2), 1},
      {"for %%i in (1 2) do (\n  echo a%%i\n  echo b%%i\n)\n", "a1\nb1\na2\nb2\n", "", 0},
      {"for %%i in (1 2 3) do (\n  if %%i==2 goto out\n  echo %%i\n)\n:out\necho done\n", "1\ndone\n", "", 0},
      {"for %%i in (x) do for %%j in (1 2) do echo %%i%%j\n", "x1\nx2\n", "", 0},
      {"for %%i in (a) do echo %%j\n", "%j\n", "", 0},
      {"for %%i in (a) echo %%i\n", "", "echo was unexpected at this time.\n", 1},
  });
}

TEST_F(BatchLanguage, ForLinesOfFilesStringsAndCommands) {
  Check({
      {"for /f \"tokens=2,3 delims=,\" %%a in (\"x,y,z\") do echo %%a-%%b\n", "y-z\n", "", 0},
      {"for /f \"tokens=1* delims==\" %%a in (data.txt) do echo [%%a] [%%b]\n", "[name] [Sea]\n[name] [Lake Side]\n",
       "", 0},
      {"for /f \"skip=1 tokens=2\" %%a in (data.txt) do echo [%%a]\n", "[Side]\n", "", 0},
      {"for /f \"eol=n delims=\" %%a in (data.txt) do echo [%%a]\n", "[; a remark]\n", "", 0},
      {"for /f \"usebackq delims=\" %%a in (\"my data.txt\") do echo [%%a]\n", "[first line]\n[second]\n", "", 0},
      {"for /f \"tokens=*\" %%a in (\"   lead  trail\") do echo [%%a]\n", "[lead  trail]\n", "", 0},
      {"for /f %%a in ('dir /b *.txt') do echo got %%a\n", "got a.txt\ngot b.txt\ngot data.txt\ngot my\n", "", 0},
      {"for /f \"usebackq tokens=1,2\" %%a in (`echo one two`) do echo %%b %%a\n", "two one\n", "", 0},
      // The command runs as in an interpreter of its own: what it sets, the
      // folder it goes to and its "exit" end with it.
      {"for /f \"delims=\" %%a in ('set X^=1 ^& cd sub ^& cd ^& exit 3') do echo [%%a]\n"
       "echo [%X%] %CD%\n",
       "[C:\\w\\sub]\n[] C:\\w\n", "", 0},
      {"for /f %%a in ('timeout /t 1') do echo %%a\necho never\n", "", Refused("the command \"timeout\"", 2), 1},
      {"for /f %%a in (none.txt) do echo %%a\necho %ERRORLEVEL%\n", "1\n", "The system cannot find the file none.txt.\n",
       1},
      {"for /f \"tokens=1 bogus\" %%a in (data.txt) do echo %%a\necho never\n", "",
       "\"bogus\" was unexpected at this time.\n", 1},
  }, {{"data.txt", "; a remark\nname=Sea\n\nname=Lake Side\r\n"}, {"my data.txt", "first line\nsecond\n"}});
}

TEST_F(BatchLanguage, SetArithmetic) {
  Check({
      {"set /a x=2+3*4\necho %x%\n", "14\n", "", 0},
      {"set /a \"y=(1+2)<<2\", z=17 %% 5\necho %y% %z%\n", "12 2\n", "", 0},
      {"set n=5\nset /a n+=1, m=n*2, h=0x10+010, d=-7/2\necho %n% %m% %h% %d%\n", "6 12 24 -3\n", "", 0},
      {"set /a u=nope+1, v=!0, w=~0, b=6^&3, o=6^|3, e=6^^3\necho %u% %v% %w% %b% %o% %e%\n", "1 1 -1 2 7 5\n", "", 0},
      {"set /a q=1/0\necho %ERRORLEVEL%\n", "1073750993\n", "Divide by zero error.\n", 1073750993},
      {"set /a q=1+\n", "", "Missing operand.\n", 1073750988},
      {"set /a q=(1+2\n", "", "Unbalanced parenthesis.\n", 1073750990},
      {"set /a q=" + std::string(300, '(') + "1" + std::string(300, ')') + "\n", "",
       "The syntax of the command is incorrect.\n", 1},
  });
}

TEST_F(BatchLanguage, EchoSwitchesAndFileCommands) {
  Check({
      {"echo:\necho(\necho(hello\necho:off\necho.on\n", "\n\nhello\noff\non\n", "", 0},
      {"echo a b >f.txt\ntype f.txt\n", "a b \n", "", 0},
      {"rd /s/q sub\ndel /f/q a.txt\ndir /b\n", "b.txt\n", "", 0},
      {"md new\\\necho %ERRORLEVEL%\nif exist new\\nul echo made\n", "0\nmade\n", "", 0},
      {"copy nul empty.txt\nfor %%f in (empty.txt) do echo [%%~zf]\n", "        1 file(s) copied.\n[0]\n", "", 0},
  });
}

TEST_F(BatchLanguage, DirBare) {
  Check({
      {"dir /b\n", "a.txt\nb.txt\nsub\nz.jpg\n", "", 0},
      {"dir /b *.txt > list.txt\ntype list.txt\n", "a.txt\nb.txt\nlist.txt\n", "", 0},
      {"dir /b /a-d\n", "a.txt\nb.txt\nz.jpg\n", "", 0},
      {"dir /b/ad sub\n", "", "File Not Found\n", 1},
      {"dir /b /ad\n", "sub\n", "", 0},
      {"dir /b /s *.jpg\n", "C:\\w\\z.jpg\nC:\\w\\sub\\d.jpg\n", "", 0},
      {"dir /b /o-n\n", "z.jpg\nsub\nb.txt\na.txt\n", "", 0},
      {"dir /b /o:gs\n", "sub\na.txt\nb.txt\nz.jpg\n", "", 0},
      {"dir /b sub\n", "c.txt\nd.jpg\n", "", 0},
      {"dir /b *.none\necho %ERRORLEVEL%\n", "1\n", "File Not Found\n", 1},
      {"dir\necho never\n", "", Refused("\"dir\" without /b", 2), 1},
      {"dir /b /w\n", "", Refused("\"dir /w\"", 2), 1},
  }, {{"sub/d.jpg", "JJ"}, {"z.jpg", "ZZZ"}});
}

// What weftcmd does not carry out stops the batch file before any of its
// statement runs, and never runs a Linux program of the same name.
TEST_F(BatchLanguage, UnknownConstructsStopBeforeTheirLine) {
  Check({
      {"echo before\ntimeout /t 5\necho after\n", "before\n", Refused("the command \"timeout\"", 3), 1},
      {"date /t > today.txt\n", "", Refused("the command \"date\"", 2), 1},
      {"echo a & cls\n", "", Refused("the command \"cls\"", 2), 1},
      {"if 1==1 (\n  echo in\n  title Rebuilding\n)\n", "", Refused("the command \"title\"", 4), 1},
      {"set C=timeout\necho before\n%C% /t 1\necho after\n", "before\n", Refused("the command \"timeout\"", 4), 1},
      {"for %%i in (a) do sort.exe %%i\n", "", Refused("the command \"sort.exe\"", 2), 1},
      {"echo @echo own %%1>sort.bat\ncall sort.bat x\n", "own x\n", "", 0},
      {"setlocal disableextensions\necho after\n", "", Refused("\"setlocal disableextensions\"", 2), 1},
      // A statement nested too deep to read is refused, not a crash.
      {std::string(300, '(') + "echo hi" + std::string(300, ')') + "\necho after\n", "",
       Refused("commands nested deeper than 200", 2), 1},
  });
}

// Echo on shows each command before what it prints, errors included, also
// when both outputs go to one file.
TEST_F(BatchLanguage, ErrorsFollowTheirEchoedLine) {
  drive_.Write("t.bat", "type nope.txt\necho done\nfor %%i in (1 2) do echo %%i\n");
  ProcessOptions options;
  options.workingDir = "C:\\w";
  int code = RunCommandLine("C:\\t.bat >C:\\all.txt 2>&1", options);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(drive_.Read("all.txt"),
            "\nC:\\w>type nope.txt\nThe system cannot find the file specified.\n"
            "\nC:\\w>echo done\ndone\n"
            "\nC:\\w>for %i in (1 2) do echo %i\n\nC:\\w>echo 1\n1\n\nC:\\w>echo 2\n2\n");
}

}  // namespace
