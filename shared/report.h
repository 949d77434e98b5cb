// Messages of the console site tools: each goes to standard error and, when
// the environment variable WEFTLOG names a file, is appended to that log,
// which collects the runs of many tools (each run's header names its program
// by the program file's base name). The run's highest severity becomes
// the program's exit code. A log that cannot be opened, or written to (a
// full disk), is reported once on standard error, and the run goes on
// without it. Only the main thread reports: worker threads hand what they
// found back to it, which reports it in order.
#pragma once

#include <cstdarg>
#include <string>

// The first argument of every message: 0 continues the message before, 1000
// is a warning, 2000 an error (one output was not made), 3000 a fatal error.
// The severity of a code is code / 1000.
using ReportCode = int;

// The highest severity reported in this run (0 at start); each program that
// reports through this module ends with it as its exit code.
extern int MaxSeverity;

// Formats and reports one message; returns the number of characters written
// to standard error.
int Report(ReportCode code, const char* format, ...) __attribute__((format(printf, 2, 3)));
int VReport(ReportCode code, const char* format, va_list args);
// Report(code, "%s", text).
int ReportText(ReportCode code, const char* text);

// Reports a message of several lines (each ending in a new line): the first
// with `code`, each further one as a message of code 0, so that the log
// indents it.
void ReportLines(ReportCode code, const std::string& lines);

// The line that explains the last failed system call (LastErrorText) under
// a message, indented as an explaining sentence is; empty when the reason
// is not known.
std::string ReasonLine();
// Reports a failure: the message, then the reason line as it was before
// the message was reported (reporting may meet failures of its own, such as
// the first message's look for the program's own file).
int ReportFailure(ReportCode code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Closes the log file, if open; later messages of this run are not logged.
void CloseLog();

// For tests only: closes the log and returns the module to its state at
// program start (no title, no log attempt yet, MaxSeverity 0).
void ResetReportForTests();
