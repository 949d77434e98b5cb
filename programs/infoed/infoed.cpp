/*
 * Edits the head of one HTML page from the command line. ParseInfoedCommand turns the arguments
 * into an InfoedCommand: an optional /C, a file name, and at most one option, whose value may take
 * in every argument after it. EditFileInformation checks that command, maps the name to its page,
 * and reads the page into the shared `page`. It then applies the one option through ApplyOption
 * or, when no option was given, prompts through EditInteractively. The page is written only when
 * something changed, and the report is printed only after the write succeeds.
 */
#include "programs/infoed/infoed.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "pagehead/edit_string.h"
#include "pagehead/html_file.h"
#include "pagehead/page_name.h"
#include "platform/drives.h"
#include "platform/path_hints.h"
#include "shared/chars.h"
#include "shared/keywords.h"

namespace {

// Used as the fprintf format together with command.badOption, so each of these messages carries
// exactly one %s.
const char kInvalidOption[] = "Error:  command-line option \"%s\" is invalid.\n";
const char kCreateTooLate[] = "Error:  command-line option \"%s\" must appear before the file name.\n";

// The one page head the program works with.
HTMLFile page;

// IsCreateOption accepts only the exact two-character "/C" or "-C" in either case, so "/Cx" is not
// taken as /C.
bool IsOption(const char* argument) { return argument[0] == '/' || argument[0] == '-'; }

bool IsCreateOption(const char* argument) {
  return IsOption(argument) && ToUpper(argument[1]) == 'C' && argument[2] == 0;
}

void PrintHelp() {
  fputs(
      "INFOED, HTML File Information Editor, Version 1.16.\n\n"
      "INFOED [/C] filename [/T:title | /D:description | /S:sortorder | /F:forwardURL |\n"
      "                     /K:keywordlist | /M:ops | /B:body]\n\n"
      "  filename           The name of the file to be modified.  If the file is not\n"
      "                     an HTML file, the corresponding HTML file will be changed.\n"
      "  /C                 Create file if it doesn't exist.\n"
      "  /T:title           Set title to \"title\".\n"
      "  /D:description     Set description to \"description\".\n"
      "  /S:sortorder       Set sort order to \"sortorder\".\n"
      "  /F:forwardURL      Set forward URL to \"forwardURL\".\n"
      "  /K:keywordlist     Set keyword list to \"keywordlist\" (comma seperated list).\n"
      "  /M:ops             Modify keyword list using \"ops\" (comma seperated list).\n"
      "  /B:body            Set body tag parameters to \"body\".  Use single quotes\n"
      "                     (') where double quotes (\") are needed in \"body\" text.\n\n"
      "Special operators may be used as in INFOEDW.EXE with the following\n"
      "restrictions (imposed by the command line interpreter, COMMAND.COM):\n"
      "1.  Text containing <, >, or | must appear in quotes.\n"
      "    Example:  INFOED index.htm /D:\"> appended text\"\n"
      "2.  Each occurence of % must be doubled (%%).\n"
      "    Example:  INFOED index.htm /T:%%FILENAME%%\n\n"
      "If no options are given, mode will be interactive.\n",
      stdout);
}

// The report of a change: "<page>:  <field> = "<value>".".
std::string ReportLine(const char* pageName, const char* field, const char* value) {
  // Example: ReportLine("a.htm", "Title", "Home") gives a.htm:  Title = "Home". followed by a line
  // end.
  return std::string(pageName) + ":  " + field + " = \"" + value + "\".\n";
}

// Applies the command's option; true when it counts as a change, with the
// report line in `report`.
bool ApplyOption(const InfoedCommand& command, const char* pageName, std::string* report) {
  const char* value = command.value;
  // T, D, S, F and K always count as a change, even when the value stays the same; only M and B
  // can return false.
  switch (command.letter) {
    case 'T': {
      // Title and description go through EditString, so their operators work on the current value;
      // S, F and K store the value exactly as typed.
      String title = EditString(page.Title(), value, pageName);
      page.SetTitle(title);
      *report = ReportLine(pageName, "Title", title);
      return true;
    }
    case 'D': {
      String description = EditString(page.Description(), value, pageName);
      page.SetDescription(description);
      *report = ReportLine(pageName, "Description", description);
      return true;
    }
    case 'S':
      page.SetSortOrder(value);
      *report = ReportLine(pageName, "Sort Order", value);
      return true;
    case 'F':
      page.SetForward(value);
      *report = ReportLine(pageName, "Forward URL", value);
      return true;
    case 'K':
      page.SetKeywords(value);
      *report = ReportLine(pageName, "Keywords", value);
      return true;
    case 'M': {
      String list = page.Keywords();
      // An operation list that leaves the keywords unchanged returns false, so nothing is written
      // and "No changes were made." is printed.
      if (!ApplyKeywordOps(list, value)) return false;
      const char* text = Chars(list);
      page.SetKeywords(text);
      *report = ReportLine(pageName, "Keywords", text);
      return true;
    }
    default: {  // 'B'
      std::string body(value);
      // Example: /B:bgcolor='red' becomes bgcolor="red", because the shell cannot pass double
      // quotes inside the value.
      for (char& c : body) {
        if (c == '\'') c = '"';
      }
      // A body equal to the current one is not treated as a change.
      if (body == page.Info().Text(kBody)) return false;
      page.SetBody(body.c_str());
      *report = ReportLine(pageName, "Body", body.c_str());
      return true;
    }
  }
}

// One typed line without its line end, whole (a value too long for its
// field is refused when the page is written, never cut); empty at the end of
// the input.
std::string ReadTypedLine() {
  std::string line;
  // At end of input with nothing read, the result is empty, just like an empty line, so every
  // prompt still left is taken as "no change".
  for (int c = fgetc(stdin); c != EOF && c != '\n'; c = fgetc(stdin)) {
    line.push_back(static_cast<char>(c));
  }
  // Strips the carriage return of a CRLF line end: "abc\r\n" is read as "abc".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void PrintValues(const char* before) {
  const HTMLFileInfo& info = page.Info();
  // `before` goes only in front of the first line; the call made after the prompts passes "\n" to
  // set the listing apart from them.
  printf("%sTitle:        %s\n", before, info.Text(kTitle));
  printf("Description:  %s\n", info.Text(kDescription));
  printf("Sort Order:   %s\n", info.Text(kSortOrder));
  printf("Forward URL:  %s\n\n", info.Text(kForward));
}

// Prompts for the four values; true when any was typed.
bool EditInteractively() {
  PrintValues("");
  printf("Press Enter for no change.\n");
  struct Prompt {
    const char* text;
    bool (HTMLFile::*set)(const char*);
  };
  // Only these four values are prompted for; keywords and body can be changed only through
  // options. Each non-empty line counts as a change, whatever the setter returns.
  static const Prompt prompts[] = {
      {"New Title:  ", &HTMLFile::SetTitle},
      {"New Description:  ", &HTMLFile::SetDescription},
      {"New Sort Order:  ", &HTMLFile::SetSortOrder},
      {"New Forward URL:  ", &HTMLFile::SetForward},
  };
  bool changed = false;
  for (const Prompt& prompt : prompts) {
    fputs(prompt.text, stdout);
    fflush(stdout);
    std::string line = ReadTypedLine();
    if (line.empty()) continue;
    (page.*prompt.set)(line.c_str());
    changed = true;
  }
  PrintValues("\n");
  return changed;
}

}  // namespace

// Example: /T:My Home Page reaches argv as "/T:My", "Home", "Page" and is joined back into "My
// Home Page"; with "/T:" followed by "Home", no leading space is added because `joined` starts
// empty.
String JoinArguments(const char* rest, int argc, char** argv, int next) {
  std::string joined(rest);
  for (int i = next; i < argc; ++i) {
    if (!joined.empty()) joined += ' ';
    joined += argv[i];
  }
  return String(joined.c_str());
}

InfoedCommand ParseInfoedCommand(int argc, char** argv) {
  InfoedCommand command;
  int next = 1;
  // When the first argument is an option other than /C, help is printed instead, so the file name
  // has to come before any other option.
  if (next < argc && IsOption(argv[next])) {
    if (!IsCreateOption(argv[next])) {
      command.help = true;
      return command;
    }
    command.create = true;
    ++next;
  }
  if (next >= argc) {
    command.help = true;
    return command;
  }
  command.fileName = argv[next++];
  // With no option, the command is returned before `letter` is set, and EditFileInformation then
  // edits interactively.
  if (next >= argc) return command;
  const char* option = argv[next++];
  // Until a known letter is found, the command stays marked as an invalid option, so every early
  // return below reports this argument.
  command.badOption = option;
  command.error = kInvalidOption;
  // An argument that does not start with / or -, or a lone "/" or "-", is invalid.
  if (!IsOption(option) || option[1] == 0) return command;
  // The colon is optional: "/T:x" and "/Tx" both give the value "x".
  const char* rest = option[2] == ':' ? option + 3 : option + 2;
  char letter = ToUpper(option[1]);
  switch (letter) {
    case 'T':
    case 'D':
    case 'K':
    case 'M':
    case 'B':
      command.value = JoinArguments(rest, argc, argv, next);
      break;
    case 'S':
    case 'F':
      command.value = String(rest);
      break;
    // /C placed after the file name gets its own message instead of "invalid".
    case 'C':
      command.error = kCreateTooLate;
      return command;
    default:
      return command;
  }
  command.letter = letter;
  command.error = nullptr;
  command.badOption = nullptr;
  return command;
}

int EditFileInformation(int argc, char** argv) {
  InfoedCommand command = ParseInfoedCommand(argc, argv);
  if (command.help) {  // no file name, or a first option other than /C
    PrintHelp();
    return 0;
  }
  if (command.error) {
    fprintf(stderr, command.error, command.badOption);
    return 1;
  }
  // A condition that does not parse would stop or pass the operations
  // silently: it is refused before the page is touched.
  if (command.letter == 'M') {
    // A non-null result is the text of the operation that does not parse, and it is printed under
    // the message.
    String bad = BadKeywordOperation(command.value);
    if (!bad.IsNull()) {
      fprintf(stderr, "Error:  expression syntax error.\n            %s\n", bad.Text());
      return 1;
    }
  }
  char fileName[kMaxPath + 1];
  CopyBounded(fileName, command.fileName, sizeof fileName);
  // A file name that is not an HTML page is mapped here to its page, which is the one read and
  // written.
  String pageName = PageNameString(fileName);
  // With /C, a missing page is created before it is read, so the read below finds it.
  if (command.create) CreateMissingPage(pageName);
  if (!page.Read(pageName)) {
    fprintf(stderr, "Error:  %s.\n", page.ErrorText());
    fputs(UnmappedDriveNote(fileName).c_str(), stderr);
    return 1;
  }
  std::string report;
  // When an option letter is set, that one option is applied; otherwise the four values are
  // prompted for.
  bool changed = command.letter ? ApplyOption(command, pageName, &report) : EditInteractively();
  if (!changed) {
    printf("No changes were made.\n");
    return 0;
  }
  if (!page.Write()) {
    fprintf(stderr, "Error:  %s.\n", page.ErrorText());
    // The system's reason is printed only when it is non-empty.
    if (*page.SystemReason()) fprintf(stderr, "        %s\n", page.SystemReason());
    return 1;
  }
  // The change is reported once it is stored.
  fputs(command.letter ? report.c_str() : "Changes have been saved.\n", stdout);
  return 0;
}
