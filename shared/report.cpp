#include "shared/report.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/env.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "shared/paths.h"
#include "shared/string.h"

int MaxSeverity = 0;

namespace {

constexpr size_t kTitleSize = 33;  // 32 characters and the zero byte

char logTitle[kTitleSize];
FILE* logStream = nullptr;
std::string logName;  // as WEFTLOG named it
bool logOpenAttempted = false;

// The program file's base name without its extension.
void DefaultTitle() {
  char program[kMaxPath + 1];
  if (!GetProgramFile(program, sizeof program)) return;
  char* base = BaseName(program);
  *Extension(base) = 0;
  CopyBounded(logTitle, base, kTitleSize);
}

void WriteRunHeader(FILE* log) {
  fprintf(log, "%s\n", "----------------------------------------");
  if (logTitle[0]) fprintf(log, "%s\n", logTitle);
  time_t now = static_cast<time_t>(UnixTimeNow());
  const char* date = ctime(&now);
  if (date) fputs(date, log);
  char dir[kMaxPath + 1];
  if (GetCurrentDir(dir, sizeof dir)) fprintf(log, "%s\n", dir);
  fputs("\n", log);
}

// Opens the log named by WEFTLOG, once per run. Only a run that begins with
// a warning or an error gets a header.
void OpenLog(ReportCode firstCode) {
  logOpenAttempted = true;
  if (!logTitle[0]) DefaultTitle();
  const char* name = GetEnv("WEFTLOG");
  if (!name) return;
  logName = name;
  logStream = OpenFile(name, "a");
  if (!logStream) {
    fprintf(stderr, "Error:  Can't open log file \"%s\".\n%s", name, ReasonLine().c_str());
    return;
  }
  if (firstCode != 0) WriteRunHeader(logStream);
}

// A log that cannot be written to (a full disk) is reported once, before
// the message that did not reach it, and not written to again in this run;
// the run goes on as without a log.
void LogWriteFailed() {
  fclose(logStream);
  logStream = nullptr;
  fprintf(stderr, "Error:  Can't write log file \"%s\".\n", logName.c_str());
}

void WriteLogLine(ReportCode code, const char* format, va_list args) {
  if (code != 0) {
    fprintf(logStream, "%04d:  ", code);
  } else {
    fputs("       ", logStream);
  }
  while (*format == '\n') ++format;
  vfprintf(logStream, format, args);
  // Several tools append to one log; each line reaches it at once.
  if (fflush(logStream) != 0 || ferror(logStream)) LogWriteFailed();
}

}  // namespace

int VReport(ReportCode code, const char* format, va_list args) {
  if (code / 1000 > MaxSeverity) MaxSeverity = code / 1000;
  if (!logStream && !logOpenAttempted) OpenLog(code);
  // The log first, so that a failure to write it is told before the message.
  va_list logArgs;
  va_copy(logArgs, args);
  if (logStream) WriteLogLine(code, format, logArgs);
  va_end(logArgs);
  return vfprintf(stderr, format, args);
}

int Report(ReportCode code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = VReport(code, format, args);
  va_end(args);
  return written;
}

int ReportText(ReportCode code, const char* text) { return Report(code, "%s", text); }

void ReportLines(ReportCode code, const std::string& lines) {
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    end = end == std::string::npos ? lines.size() : end + 1;
    Report(start == 0 ? code : 0, "%s", lines.substr(start, end - start).c_str());
    start = end;
  }
}

std::string ReasonLine() {
  const char* reason = LastErrorText();
  return *reason ? "        " + std::string(reason) + "\n" : "";
}

int ReportFailure(ReportCode code, const char* format, ...) {
  std::string reason = ReasonLine();
  va_list args;
  va_start(args, format);
  int written = VReport(code, format, args);
  va_end(args);
  ReportLines(0, reason);
  return written;
}

// For the tests (testing/log_title.h): the programs keep the default title.
void SetLogTitle(const char* text) {
  if (text) CopyBounded(logTitle, text, kTitleSize);
}

void CloseLog() {
  if (logStream) fclose(logStream);
  logStream = nullptr;
  logOpenAttempted = true;
}

void ResetReportForTests() {
  CloseLog();
  logOpenAttempted = false;
  logTitle[0] = 0;
  MaxSeverity = 0;
}
