// infobulk as a user runs it: scripted drops and clipboard copies on pages in
// a folder mapped as drive C:, with the transcript and the pages compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "shared/testing/long_heads.h"

namespace {

// A head with title, keywords and sort order but no description. Most tests compare a page against
// it to show that the page was left untouched.
const char kPage[] =
    "<HEAD>\n<TITLE>Old</TITLE>\n"
    "<META NAME=\"KEYWORDS\" CONTENT=\"sea\">\n"
    "<META NAME=\"SORTORDER\" CONTENT=\"12\">\n"
    "</HEAD>\n<BODY>\n</BODY>\n";

// The first transcript line of every run: the caption of the dialog when it opens.
const char kStart[] = "Dialog \"HTML Multi-File Info Editor 1.43\"\n";

// Transcripts from successive runs share log.txt, so a test that runs the program again either
// empties it first or searches it with find instead of comparing it whole.
class InfobulkTest : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args, const std::string& script) {
    return RunDialogScript(drive, "infobulk", args, script);
  }
  std::string Log() { return drive.Read("log.txt"); }
  TempDrive drive;
};

// A single page dropped on empty fields makes ApplyToFile fill them and return -1, which
// ShowStatus shows as "File loaded". The description field stays empty because kPage has none.
// Each "timer" step restores the idle caption, and "click 1" (Close) ends the dialog with 0.
TEST_F(InfobulkTest, OnePageOnEmptyFieldsFillsThem) {
  drive.Write("a.htm", kPage);
  EXPECT_EQ(Run({}, "timer\ndrop C:\\a.htm\nshow\ntimer\nclick 1\n").exitCode, 0);
  EXPECT_EQ(Log(), std::string(kStart) +
                       "> timer\nCaption: Drop HTML Files Here to Modify File Information\n"
                       "> drop C:\\a.htm\nCaption: a.htm\nCaption: File loaded\n"
                       "> show\n  101: Old\n  103: 12\n  102: \n  105: sea\n  1: Close\n"
                       "  106: &Clear\n"
                       "> timer\nCaption: Drop HTML Files Here to Modify File Information\n"
                       "> click 1\nEndDialog 0\n");
  EXPECT_EQ(drive.Read("a.htm"), kPage);

  // With /k, FillFields skips title, description and sort order, so only the keywords field is
  // filled and the caption says "Keywords loaded".
  Run({"/k"}, "drop C:\\a.htm\nshow\n");
  EXPECT_NE(Log().find("Caption: Keywords loaded\n> show\n  101: \n  103: \n  102: \n  105: sea\n"),
            std::string::npos) << Log();
}

// With two items, count is 2, so ApplyToFile returns 0 for each before it would fill the fields;
// the sum of 0 is shown as "No files were modified".
TEST_F(InfobulkTest, TwoPagesOnEmptyFieldsChangeNothing) {
  drive.Write("a.htm", kPage);
  drive.Write("b.htm", kPage);
  Run({}, "drop C:\\a.htm|C:\\b.htm\n");
  EXPECT_EQ(Log(), std::string(kStart) +
                       "> drop C:\\a.htm|C:\\b.htm\nCaption: a.htm\nCaption: b.htm\n"
                       "Caption: No files were modified\nEndDialog 0\n");
}

// One set of fields reaches a page, a picture and a folder. %FILENAME% becomes each item's own
// name, "0" clears the sort order, and "+sun" adds a keyword. The picture and the folder get pages
// created for them, and the three items add up to 3.
TEST_F(InfobulkTest, FieldsApplyToEveryDroppedItem) {
  drive.Write("a.htm", kPage);
  drive.Write("Beach.JPG", "jpeg");
  drive.MakeDir("folder");
  Run({}, "set 101 %FILENAME%\nset 103 0\nset 105 +sun\ndrop C:\\a.htm|C:\\Beach.JPG|C:\\folder\n");
  EXPECT_NE(Log().find("Caption: 3 files were modified\n"), std::string::npos) << Log();
  // The SORTORDER line is gone because a sort order starting with '0' is stored as empty.
  EXPECT_EQ(drive.Read("a.htm"),
            "<HEAD>\n<TITLE>a.htm</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"sea, sun\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
  // A picture's page takes the picture's name with .htm, while the title keeps the picture's own
  // extension.
  EXPECT_EQ(drive.Read("Beach.htm"),
            "<HEAD>\n<TITLE>Beach.JPG</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"sun\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(drive.Read("folder/index.htm"),
            "<HEAD>\n<TITLE>folder</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"sun\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
}

// "+SEA" on a list that already holds "sea" changes nothing, so EditPage returns false and neither
// page is written. Clear then empties all four fields.
TEST_F(InfobulkTest, AnUnchangedKeywordListWritesNothing) {
  drive.Write("a.htm", kPage);
  drive.Write("b.htm", kPage);
  Run({}, "set 105 +SEA\ndrop C:\\a.htm|C:\\b.htm\nclick 106\nshow\n");
  EXPECT_NE(Log().find("Caption: No files were modified\n> click 106\n> show\n  101: \n  103: \n"
                       "  102: \n  105: \n"),
            std::string::npos) << Log();
  EXPECT_EQ(drive.Read("a.htm"), kPage);
}

// /W makes the dialog watch the clipboard. Each "answer" is queued ahead of the clipboard step
// whose box it answers. A file URL maps to a path with its drive, while an http URL maps to a path
// below the base folder. Text that is not a URL produces no line at all, because ReadClipboard
// returns before ApplyToFile.
TEST_F(InfobulkTest, AClipboardUrlAsksBeforeChangingThePage) {
  drive.Write("pics/a.htm", kPage);
  Run({"/W"}, "set 103 5\nanswer No\nclipboard file:///C:/pics/a.htm\nanswer Yes\n"
              "clipboard http://127.0.0.1/pics/a.htm\nclipboard not a url\n");
  EXPECT_EQ(Log(), std::string(kStart) +
                       "> set 103 5\n> answer No\n> clipboard file:///C:/pics/a.htm\n"
                       "Caption: a.htm\n"
                       "MessageBox \"INFOBULK\" icon=question buttons=Yes No topmost foreground\n"
                       "Modify file information for file\n\"C:\\pics\\a.htm\"?\nAnswer: No\n"
                       "Caption: No files were modified\n"
                       "> answer Yes\n> clipboard http://127.0.0.1/pics/a.htm\n"
                       "Caption: a.htm\n"
                       "MessageBox \"INFOBULK\" icon=question buttons=Yes No topmost foreground\n"
                       "Modify file information for file\n\"\\pics\\a.htm\"?\nAnswer: Yes\n"
                       "Caption: 1 file was modified\n"
                       "> clipboard not a url\nEndDialog 0\n");
  // Only the sort order changed, from 12 to the typed 5; the first copy, answered No, wrote
  // nothing.
  EXPECT_EQ(drive.Read("pics/a.htm"),
            "<HEAD>\n<TITLE>Old</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"sea\">\n"
            "<META NAME=\"SORTORDER\" CONTENT=\"5\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
}

// A head in windows-1252 and the same head in UTF-8.
const char kLatinPage[] =
    "<HEAD>\n<TITLE>Gr\xFC\xDF" "e</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"M\xFC" "ll\">\n"
    "</HEAD>\n<BODY>\n</BODY>\n";
const char kUtf8Page[] =
    "<HEAD>\n<TITLE>Gr\xC3\xBC\xC3\x9F" "e</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"M\xC3\xBC" "ll\">\n"
    "</HEAD>\n<BODY>\n</BODY>\n";

TEST_F(InfobulkTest, EachPageKeepsItsCodePage) {
  // Fields filled from a windows-1252 page show its letters; given to a
  // UTF-8 page they arrive in UTF-8.
  drive.Write("latin.htm", kLatinPage);
  drive.Write("plain.htm", kPage);
  // With the sort-order field left empty, plain.htm keeps its own sort order of 12, while the
  // filled title replaces its title and the keyword is added after "sea".
  Run({}, "drop C:\\latin.htm\nshow\nset 103 \ndrop C:\\plain.htm\n");
  EXPECT_NE(Log().find("> show\n  101: Gr\xC3\xBC\xC3\x9F" "e\n  103: \n  102: \n  105: M\xC3\xBC" "ll\n"),
            std::string::npos) << Log();
  EXPECT_EQ(drive.Read("latin.htm"), kLatinPage);
  EXPECT_EQ(drive.Read("plain.htm"),
            "<HEAD>\n<TITLE>Gr\xC3\xBC\xC3\x9F" "e</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"sea, M\xC3\xBC" "ll\">\n"
            "<META NAME=\"SORTORDER\" CONTENT=\"12\">\n</HEAD>\n<BODY>\n</BODY>\n");

  // Typed letters join each page's own: one byte in windows-1252, two in
  // UTF-8.
  drive.Write("utf8.htm", kUtf8Page);
  drive.Write("log.txt", "");
  Run({}, "set 101 + f\xC3\xBCr\nset 105 +Stra\xC3\x9F" "e\ndrop C:\\latin.htm|C:\\utf8.htm\n");
  // Both pages count, each written in its own code page.
  EXPECT_NE(Log().find("Caption: 2 files were modified\n"), std::string::npos) << Log();
  EXPECT_EQ(drive.Read("latin.htm"),
            "<HEAD>\n<TITLE>Gr\xFC\xDF" "e f\xFCr</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"M\xFC" "ll, Stra\xDF" "e\">\n</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(drive.Read("utf8.htm"),
            "<HEAD>\n<TITLE>Gr\xC3\xBC\xC3\x9F" "e f\xC3\xBCr</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"M\xC3\xBC" "ll, Stra\xC3\x9F" "e\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
}

// The typed letter has no windows-1252 form, so PageText fails for latin.htm: its box is shown, it
// counts 0, and the file is untouched. utf8.htm still takes the letter, so the total is 1.
TEST_F(InfobulkTest, AWindows1252PageGetsNoLetterItCannotHold) {
  drive.Write("latin.htm", kLatinPage);
  drive.Write("utf8.htm", kUtf8Page);
  Run({}, "set 101 + Erd\xC5\x91s\ndrop C:\\latin.htm|C:\\utf8.htm\n");
  EXPECT_EQ(Log(), std::string(kStart) +
                       "> set 101 + Erd\xC5\x91s\n> drop C:\\latin.htm|C:\\utf8.htm\n"
                       "Caption: latin.htm\n"
                       "MessageBox \"File Write Error\" icon=error buttons=OK\n"
                       "The letter \"\xC5\x91\" cannot be stored in file \"C:\\latin.htm\": its head is "
                       "in the windows-1252 code page, which has no such letter\nAnswer: OK\n"
                       "Caption: utf8.htm\nCaption: 1 file was modified\nEndDialog 0\n");
  EXPECT_EQ(drive.Read("latin.htm"), kLatinPage);
  EXPECT_EQ(drive.Read("utf8.htm"),
            "<HEAD>\n<TITLE>Gr\xC3\xBC\xC3\x9F" "e Erd\xC5\x91s</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"M\xC3\xBC" "ll\">\n</HEAD>\n<BODY>\n</BODY>\n");
}

// Help requests map as follows: 101 and 106 go to their own topics, 0 stands for the dialog and
// goes to topic 100, and -1 (a label) is not in the table and goes to 0.
TEST_F(InfobulkTest, HelpRequestsNameTheTopicOfTheControl) {
  Run({}, "help 101\nhelp 106\nhelp 0\nhelp -1\n");
  EXPECT_EQ(Log(), std::string(kStart) +
                       "> help 101\nHelp infobulk.hlp topic 101\n"
                       "> help 106\nHelp infobulk.hlp topic 106\n"
                       "> help 0\nHelp infobulk.hlp topic 100\n"
                       "> help -1\nHelp infobulk.hlp topic 0\n"
                       "EndDialog 0\n");
}

// Pages made for dropped pictures and folders are files changed, whatever
// the fields; a page that cannot be written is none.
TEST_F(InfobulkTest, CreatedPagesCountAsModifiedFailedWritesDoNot) {
  drive.Write("a.jpg", "jpeg");
  drive.Write("b.jpg", "jpeg");
  drive.MakeDir("folder");
  drive.Write("c.htm", kPage);
  // First drop: the fields are empty and there are four items, so only the three created pages
  // count, giving 3. Second drop: "-nothing" removes no keyword, so c.htm is not written, while
  // d.htm is created even though d.jpg was never written, giving 1.
  Run({}, "drop C:\\a.jpg|C:\\b.jpg|C:\\folder|C:\\c.htm\nset 105 -nothing\ndrop C:\\c.htm|C:\\d.jpg\n");
  EXPECT_NE(Log().find("Caption: c.htm\nCaption: 3 files were modified\n"), std::string::npos) << Log();
  EXPECT_NE(Log().find("Caption: d.jpg\nCaption: 1 file was modified\n"), std::string::npos) << Log();
  for (const char* page : {"a.htm", "b.htm", "folder/index.htm", "d.htm"}) {
    // A created page has an empty head and body, because no field changed it.
    EXPECT_EQ(drive.Read(page), "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n") << page;
  }
  EXPECT_EQ(drive.Read("c.htm"), kPage);

  drive.Write("log.txt", "");
  // A page without a head is refused with a File Write Error box, counts as none, and is left byte
  // for byte as it was.
  drive.Write("bare.htm", "<P>No head\n");
  Run({}, "set 102 New\ndrop C:\\bare.htm\n");
  EXPECT_EQ(Log(), std::string(kStart) +
                       "> set 102 New\n> drop C:\\bare.htm\nCaption: bare.htm\n"
                       "MessageBox \"File Write Error\" icon=error buttons=OK\n"
                       "Bad header format in file \"C:\\bare.htm\"\nAnswer: OK\n"
                       "Caption: No files were modified\nEndDialog 0\n");
  EXPECT_EQ(drive.Read("bare.htm"), "<P>No head\n");
}

// A title (300 characters), description (600) and keyword list (1,398)
// longer than the fields of old.
const std::string kLongTitle = std::string(150, 'a') + "zzz" + std::string(147, 'b');
const std::string kLongDescription = std::string(300, 'c') + "ddd" + std::string(297, 'e');
// Keywords kw001 to kw200 joined with ", ": 200 × 5 + 199 × 2 = 1398 characters.
const std::string kLongKeywords = NumberedKeywords(200);

// The fields' edits apply to the whole values of a page that holds them
// longer than the fields of old: the result is written whole, or refused
// with the length the page allows, the page untouched.
TEST_F(InfobulkTest, LongValuesAreEditedWhole) {
  const std::string page = PageWithHead(kLongTitle, kLongDescription, kLongKeywords);
  struct Case {
    std::string script;
    // The page's limits equal these lengths: removing "zzz" leaves 297 of 300, "+z" would make
    // 301, and "-kw001" takes away 7 characters ("kw001, ").
    std::string written;  // empty: refused with `error`
    std::string error;
  } cases[] = {
      {"set 101 -zzz\n", PageWithHead(std::string(150, 'a') + std::string(147, 'b'), kLongDescription, kLongKeywords), ""},
      {"set 101 +z\n", "", "The title is too long for file \"C:\\p.htm\" (at most 300 characters)"},
      {"set 102 -ddd\n", PageWithHead(kLongTitle, std::string(300, 'c') + std::string(297, 'e'), kLongKeywords), ""},
      {"set 102 <x\n", "", "The description is too long for file \"C:\\p.htm\" (at most 600 characters)"},
      {"set 105 -kw001\n", PageWithHead(kLongTitle, kLongDescription, kLongKeywords.substr(7)), ""},
      {"set 105 +kw201\n", "", "The keywords are too long for file \"C:\\p.htm\" (at most 1398 characters)"},
      {"set 105 -kw200,+kw201\n", PageWithHead(kLongTitle, kLongDescription, kLongKeywords.substr(0, 1391) + ", kw201"), ""},
  };
  // Every case starts from the same page and an empty log.
  for (const Case& c : cases) {
    drive.Write("p.htm", page);
    drive.Write("log.txt", "");
    Run({}, c.script + "drop C:\\p.htm\n");
    if (c.written.empty()) {
      EXPECT_NE(Log().find("MessageBox \"File Write Error\" icon=error buttons=OK\n" + c.error +
                           "\nAnswer: OK\nCaption: No files were modified\n"),
                std::string::npos) << Log();
      EXPECT_EQ(drive.Read("p.htm"), page) << c.script;
    } else {
      EXPECT_NE(Log().find("Caption: 1 file was modified\n"), std::string::npos) << Log();
      EXPECT_EQ(drive.Read("p.htm"), c.written) << c.script;
    }
  }

  // Dropped on empty fields the page fills them whole; dropped again with
  // a sort order typed, it keeps every value and gets the sort order.
  drive.Write("p.htm", page);
  drive.Write("log.txt", "");
  // Filling puts every value in whole, past the typed limits of 255, 511 and 1023. On the second
  // drop, the fields hold the page's own values, so only the typed sort order changes anything.
  Run({}, "drop C:\\p.htm\nshow\nset 103 5\ndrop C:\\p.htm\n");
  EXPECT_NE(Log().find("> show\n  101: " + kLongTitle + "\n  103: \n  102: " + kLongDescription + "\n  105: " +
                       kLongKeywords + "\n"),
            std::string::npos) << Log();
  std::string expected = page;
  // A replacement of length 0 inserts the sort-order line just before </HEAD>.
  expected.replace(expected.find("</HEAD>"), 0, "<META NAME=\"SORTORDER\" CONTENT=\"5\">\n");
  EXPECT_EQ(drive.Read("p.htm"), expected);
}

// Without a display or a dialog script, RunDialog fails, so the program exits with 1 and names its
// dialog on stderr.
TEST(InfobulkNoDisplay, WithoutDisplayOrScriptTheDialogCannotBeShown) {
  TempDrive drive;
  RunOptions options;
  options.unset = {"WEFTDIALOGSCRIPT", "DISPLAY"};
  RunResult result = RunProgram(std::string(WEFT_BIN_DIR) + "/infobulk", {}, options);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "HTML Multi-File Info Editor 1.43: no display to show the dialog on\n");
}

}  // namespace
