/*
 * Tests the report module against standard error, the WEFTLOG log and MaxSeverity. Each ReportTest
 * case starts as a fresh run: it resets the module, points WEFTLOG at a log on a temporary drive
 * and captures standard error, and the first Report then opens the log. AfterHeader checks a run
 * header's shape and strips it, so expectations compare only the logged messages; the header's
 * date is matched by pattern, except where the clock and time zone are fixed. The SiteToolLog test
 * runs built tools as separate processes and checks their exit codes and logs.
 */
#include "shared/report.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/files.h"
#include "platform/filetime.h"
#include "platform/testing/test_support.h"
#include "shared/testing/log_title.h"

namespace {

// Must match the dash line that WriteRunHeader writes, followed by its new line.
const char kDashes[] = "----------------------------------------\n";

// Each test starts as a fresh run, inside a temporary drive, with WEFTLOG
// naming "C:\logs\weft.log" unless the test changes it.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the log stream, title, open attempt and MaxSeverity left by an earlier test, so that
    // this test's first Report opens the log anew and reads the WEFTLOG set below.
    ResetReportForTests();
    drive_.MakeDir("logs");
    SetEnv("WEFTLOG", "C:\\logs\\weft.log");
    testing::internal::CaptureStderr();
  }
  void TearDown() override {
    // Tests that already read standard error have ended the capture; StopCapture then does
    // nothing, so the capture is ended exactly once.
    StopCapture();
    ResetReportForTests();
    SetEnv("WEFTLOG", nullptr);
  }
  std::string StopCapture() {
    if (!capturing_) return "";
    capturing_ = false;
    return testing::internal::GetCapturedStderr();
  }
  std::string Log() const { return drive_.Read("logs/weft.log"); }

  TempDrive drive_;
  bool capturing_ = true;
};

// Splits a run header off the log: dashes, title (when given), date line,
// directory line, empty line. Returns the rest, or "?" when the shape is off.
std::string AfterHeader(const std::string& log, const std::string& title,
                        const std::string& dir) {
  // The title line is present only when the title is non-empty, as WriteRunHeader skips an empty
  // title.
  std::string head = kDashes + (title.empty() ? "" : title + "\n");
  if (log.compare(0, head.size(), head) != 0) return "?";
  size_t dateEnd = log.find('\n', head.size());
  if (dateEnd == std::string::npos) return "?";
  std::string date = log.substr(head.size(), dateEnd - head.size());
  // The date line without ctime's new line, which the find above stops before, e.g. "Sun Sep  9
  // 01:46:40 2001" with the day padded by a space.
  static const std::regex ctimeForm(
      "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
  if (!std::regex_match(date, ctimeForm)) return "?";
  // The directory line, then the empty line that ends the header.
  std::string tail = dir + "\n\n";
  if (log.compare(dateEnd + 1, tail.size(), tail) != 0) return "?";
  return log.substr(dateEnd + 1 + tail.size());
}

}  // namespace

TEST_F(ReportTest, WarningStartsTheRunWithAHeader) {
  SetLogTitle("Gallery rebuild");
  drive_.MakeDir("site");
  drive_.Chdir("site");
  const std::string first = "Warning:  File \"a.htm\" does not exist.\n";
  EXPECT_EQ(Report(1000, "Warning:  File \"%s\" does not exist.\n", "a.htm"),
            static_cast<int>(first.size()));
  // In the log a code 0 line gets seven spaces in place of a code, so these twelve spaces become
  // nineteen.
  Report(0, "            %s %d\n", "line", 7);
  // WriteLogLine skips the format's leading new lines, so they reach standard error but not the
  // log.
  Report(2000, "\n\nError:  Can't read \"%s\".\n", "b.htm");
  ReportText(0, "        Program aborted -- no changes were made.\n");
  EXPECT_EQ(StopCapture(),
            "Warning:  File \"a.htm\" does not exist.\n"
            "            line 7\n"
            "\n\nError:  Can't read \"b.htm\".\n"
            "        Program aborted -- no changes were made.\n");
  EXPECT_EQ(AfterHeader(Log(), "Gallery rebuild", "C:\\site"),
            "1000:  Warning:  File \"a.htm\" does not exist.\n"
            "                   line 7\n"
            "2000:  Error:  Can't read \"b.htm\".\n"
            "               Program aborted -- no changes were made.\n");
  EXPECT_EQ(MaxSeverity, 2);
}

TEST_F(ReportTest, HeaderDateIsTheClocksLocalTime) {
  ScopedEnvironment zone;
  // With TZ at UTC0, ctime's local time is UTC: 1000000000 seconds after the epoch is Sun Sep  9
  // 01:46:40 2001.
  zone.Set("TZ", "UTC0");
  FixedClock clock(UnixToFileTime(1000000000));
  SetLogTitle("dated");
  Report(1000, "Warning:  x\n");
  StopCapture();
  // No directory was entered, so the header's directory line is the drive's root, C:\.
  EXPECT_EQ(Log(), std::string(kDashes) + "dated\nSun Sep  9 01:46:40 2001\nC:\\\n\n1000:  Warning:  x\n");
}

TEST_F(ReportTest, FirstMessageOfCodeZeroGivesNoHeader) {
  // OpenLog sees code 0 and writes no header; the warning after it gets none either, since the log
  // is opened once per run.
  Report(0, "Reading %s\n", "weft.ini");
  Report(1000, "Warning:  Odd key.\n");
  StopCapture();
  EXPECT_EQ(Log(), "       Reading weft.ini\n1000:  Warning:  Odd key.\n");
  EXPECT_EQ(MaxSeverity, 1);
}

TEST_F(ReportTest, LogIsAppendedAndReopenedOnlyOncePerRun) {
  drive_.Write("logs/weft.log", "earlier run\n");
  SetLogTitle("one");
  Report(3000, "Error:  First.\n");
  // Clearing logOpenAttempted lets the next Report open the log again, so the second run appends
  // its own header.
  ResetReportForTests();  // a second run of some tool
  SetLogTitle("two");
  Report(1000, "Warning:  Second.\n");
  StopCapture();
  std::string log = Log();
  // 12 is the length of "earlier run\n", which the appending open keeps.
  ASSERT_EQ(log.compare(0, 12, "earlier run\n"), 0);
  std::string rest = AfterHeader(log.substr(12), "one", "C:\\");
  // 22 is the length of "3000:  Error:  First.\n".
  ASSERT_EQ(rest.compare(0, 22, "3000:  Error:  First.\n"), 0) << rest;
  EXPECT_EQ(AfterHeader(rest.substr(22), "two", "C:\\"), "1000:  Warning:  Second.\n");
}

TEST_F(ReportTest, TitleIsCutTo32Characters) {
  // The 33-byte title buffer keeps 32 characters: "A title that is much longer than" is exactly
  // 32.
  SetLogTitle("A title that is much longer than thirty-two characters");
  SetLogTitle(nullptr);  // leaves it unchanged
  Report(1000, "Warning:  x\n");
  StopCapture();
  EXPECT_EQ(AfterHeader(Log(), "A title that is much longer than", "C:\\"),
            "1000:  Warning:  x\n");
}

TEST_F(ReportTest, DefaultTitleIsTheProgramName) {
  // Map the host root as D: so that the test program itself lies on a drive.
  SetEnv("WEFTDRIVES", ("C=" + drive_.Host() + ";D=/").c_str());
  Report(2000, "Error:  y\n");
  StopCapture();
  // No title was set, so DefaultTitle takes the test program's base name without its extension.
  EXPECT_EQ(AfterHeader(Log(), "weftshared_tests", "C:\\"), "2000:  Error:  y\n");
}

TEST_F(ReportTest, NoLogWithoutWeftlog) {
  SetEnv("WEFTLOG", nullptr);
  Report(1000, "Warning:  only here\n");
  EXPECT_EQ(StopCapture(), "Warning:  only here\n");
  EXPECT_EQ(drive_.Files(), std::vector<std::string>{});
  EXPECT_EQ(MaxSeverity, 1);
}

TEST_F(ReportTest, LogThatCannotBeOpenedCostsOneLine) {
  // Opening a directory fails; the error and its reason are printed once, and logOpenAttempted
  // keeps the second Report from trying again.
  SetEnv("WEFTLOG", "C:\\logs");  // a directory
  Report(1000, "Warning:  a\n");
  Report(1000, "Warning:  b\n");
  EXPECT_EQ(StopCapture(),
            "Error:  Can't open log file \"C:\\logs\".\n"
            "        Access is denied.\n"
            "Warning:  a\n"
            "Warning:  b\n");
  EXPECT_EQ(MaxSeverity, 1);
}

TEST_F(ReportTest, NothingIsLoggedAfterCloseLog) {
  // A code 0 first message opens the log without a header.
  Report(0, "one\n");
  CloseLog();
  // CloseLog leaves logOpenAttempted set, so this Report does not reopen the log.
  Report(1000, "Warning:  two\n");
  EXPECT_EQ(StopCapture(), "one\nWarning:  two\n");
  EXPECT_EQ(Log(), "       one\n");
}

TEST_F(ReportTest, MaxSeverityIsTheHighestCodeOverThousand) {
  SetEnv("WEFTLOG", nullptr);
  struct Case { std::vector<int> codes; int severity; };
  // Severity is code / 1000 in integer division: 2999 gives 2 and 999 gives 0, and code 0 never
  // raises it.
  const Case cases[] = {
      {{}, 0},
      {{0, 0}, 0},
      {{1000, 0, 1000}, 1},
      {{1000, 1000, 2000}, 2},
      {{3000, 1000, 0}, 3},
      {{1000, 2999}, 2},
      {{999}, 0},
  };
  for (const Case& c : cases) {
    // Each case is its own run, starting at MaxSeverity 0.
    ResetReportForTests();
    for (int code : c.codes) Report(code, "m\n");
    EXPECT_EQ(MaxSeverity, c.severity) << c.codes.size();
  }
}

// --- The site tools' log, installed off the drives ------------------------------

// The built programs lie on no drive of the map (C: is only the temporary
// drive): the run header still names each by its program file.
TEST(SiteToolLog, RunHeaderNamesTheProgramWhereverItLies) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* file;  // written in C:\site first
    const char* content;
    int exitCode;
    const char* messages;  // the log after its header
  } const cases[] = {
      {"galleria", {}, "../icons/weft.ini", "template=none.tpl\n", 2,
       "2000:  Error:  Can't open template file \"none.tpl\".\n"},
      {"viewreel", {"pics"}, nullptr, nullptr, 1,
       "3000:  Error:  Illegal command line parameter \"pics\".\n"
       "               Program aborted.\n"},
      {"pagebase", {"a", "b"}, nullptr, nullptr, 3,
       "3000:  Error:  Starting directory was specified twice on command line.\n"},
      {"vetalias", {}, "symlinks.txt", "missing.jpg\n", 1,
       "1000:  Warning:  Bad path in \"symlinks.txt\" file -- file does not exist:\n"
       "                   missing.jpg\n"},
      {"rankpage", {"list.txt"}, "list.txt", "nope.htm\n", 1,
       "1000:  Warning:  File \"nope.htm\" does not exist.\n"},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    drive.MakeDir("site");
    if (c.file) drive.Write(std::string("site/") + c.file, c.content);
    RunOptions options;
    // The tool's working directory is the drive's site folder, which the header names as C:\site.
    options.cwd = drive.Host("site");
    options.env["WEFTLOG"] = "C:\\weft.log";
    RunResult run = RunProgram(c.program, c.args, options);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.program;
    // Each program's base name must appear as the header title, and the log after the header must
    // equal the case's messages.
    EXPECT_EQ(AfterHeader(drive.Read("weft.log"), c.program, "C:\\site"), c.messages)
        << c.program << "\n" << drive.Read("weft.log");
  }
}

namespace {

// A failure is reported with the reason of the call that failed, below the
// message and each line logged on its own: the first message's own lookups
// (the program's file, for the log's title) do not take its place.
TEST_F(ReportTest, FailuresAreReportedWithTheirReason) {
  // The failed delete sets the last error that ReportFailure must show.
  ASSERT_FALSE(DeleteFile("C:\\gone.txt"));
  // ReportFailure reads the reason before VReport, whose first call opens the log and looks up the
  // program file; those calls could replace the last error.
  ReportFailure(2000, "Error:  Can't delete \"%s\".\n", "gone.txt");
  // The second line is reported with code 0, so the log indents it by seven spaces.
  ReportLines(1000, "Warning:  two\n        lines\n");
  EXPECT_EQ(StopCapture(),
            "Error:  Can't delete \"gone.txt\".\n"
            "        The system cannot find the file specified.\n"
            "Warning:  two\n"
            "        lines\n");
  EXPECT_EQ(AfterHeader(Log(), "weftshared_tests", "C:\\"),
            "2000:  Error:  Can't delete \"gone.txt\".\n"
            "               The system cannot find the file specified.\n"
            "1000:  Warning:  two\n"
            "               lines\n");
  EXPECT_EQ(MaxSeverity, 2);
}

}  // namespace
