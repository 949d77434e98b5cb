// tagpick as a user runs it: a keyword list and pages in a folder mapped as
// drive C:, the dialog driven by a script, the transcript and the pages
// compared exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "shared/testing/long_heads.h"

namespace {

// Headings (unindented) over keywords, descriptions, operation lines.
const char kList[] =
    "# The gallery's keywords\n"
    "Places\tWhere it was\n"
    " Beach\tSand\\nand sea\n"
    "\tWaves too\n"
    " Sea\n"
    " Mountain\n"
    "People\n"
    " Ann\n"
    "?beach,+sea\n"
    "?mountain,!ann,+hiking\n";

// Its head already holds "sun" and "BEACH", which differ in case from the list entries. So the
// tests show keywords matched without regard to case: BEACH selects the Beach entry, and adding
// Beach or Sun leaves the page as it is.
const char kPage[] =
    "<HEAD>\n<TITLE>A</TITLE>\n"
    "<META NAME=\"KEYWORDS\" CONTENT=\"sun, BEACH\">\n"
    "</HEAD>\n<BODY>\n</BODY>\n";

// This is the first transcript line of every run, the dialog spec's caption, and the start-up
// layout lines follow it before any scripted step.
const char kStart[] = "Dialog \"Keyword List Creator 1.34\"\n";

// Each test gets a fresh TempDrive as drive C:. Run starts tagpick through RunDialogScript with
// the given arguments and script, and the transcript lands in log.txt on that drive.
class TagpickTest : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args, const std::string& script) {
    return RunDialogScript(drive, "tagpick", args, script);
  }
  std::string Log() { return drive.Read("log.txt"); }
  // The transcript from the first step on (after the start-up layout).
  std::string Steps() {
    std::string log = Log();
    // Scripted steps are logged as "> step", so the steps begin at the first newline followed by
    // "> ". The + 1 drops that newline and keeps the "> ", and a run with no step gives an empty
    // string.
    size_t first = log.find("\n> ");
    return first == std::string::npos ? "" : log.substr(first + 1);
  }
  TempDrive drive;
};

TEST_F(TagpickTest, StartLaysOutTheListAndShowsThePromptAfterTheTimer) {
  // " Sunset " is 8 characters, 48 pixels, so the column is 48 + 3 × 5 = 63. The window takes its
  // minimum width of 270 + 60 = 330, leaving a 220-pixel list beside the 102-pixel button area in
  // the 322-pixel client, with the buttons at 322 − 81 = 241.
  drive.Write("tagpick.txt", "Beach\nSunset\n");
  RunResult result = Run({}, "show\ntimer\nclick 2\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out + result.err, "");
  // Fixed metrics: 6 pixels a character, 5 on average, 13 a line. The
  // window is as wide as its longest caption, the drop prompt, needs (45
  // characters and 60 pixels of title bar), wider than the short list.
  EXPECT_EQ(Log(), std::string(kStart) +
                       "Minimum 330x134\n"
                       "Column width 101: 63\n"
                       "Window 330x134\n"
                       "Move 101: 12,13 220x81\n"
                       "Move 2: 241,10 75x23\n"
                       "Move 102: 241,42 75x23\n"
                       "Move 1: 241,75 75x23\n"
                       "> show\n"
                       "  101:\n    [ ]  Beach \n    [ ]  Sunset \n"
                       "  2: Close\n  102: C&lear\n  1: &Copy\n"
                       "> timer\nCaption: Drop HTML Files Here to Add Selected Keywords\n"
                       "> click 2\nEndDialog 0\n");
}

TEST_F(TagpickTest, ALongListKeepsTheDialogSizeAndScrolls) {
  std::string list;
  for (int i = 0; i < 60; ++i) list += "keyword" + std::to_string(i) + "\n";
  drive.Write("many.txt", list);
  // Sixty lines make the list taller than the work area, so the window keeps its size and no size
  // event follows: there is no Window line and no Move lines. The column still widens for "
  // keyword59 ", 11 × 6 + 15 = 81.
  Run({"many.txt"}, "");
  EXPECT_EQ(Log(), std::string(kStart) +
                       "Minimum 330x134\nColumn width 101: 81\nEndDialog 0\n");
}

TEST_F(TagpickTest, AWideListWidensTheWindowBeyondTheCaptions) {
  drive.Write("tagpick.txt", std::string(60, 'k') + "\nSea\n");
  // The sixty k's plus the two added blanks make 62 characters, so the column is 372 + 15 = 387.
  // The list is 488 − 8 − 102 = 378 wide, and the buttons sit at 480 − 81 = 399.
  Run({}, "");
  // The entry " kkk...k " is 62 characters: 372 pixels, 6 of frames, 102
  // of buttons and 8 of window frame.
  EXPECT_EQ(Log(), std::string(kStart) +
                       "Minimum 330x134\nColumn width 101: 387\nWindow 488x134\n"
                       "Move 101: 12,13 378x81\n"
                       "Move 2: 399,10 75x23\nMove 102: 399,42 75x23\nMove 1: 399,75 75x23\n"
                       "EndDialog 0\n");
}

TEST_F(TagpickTest, ResizingMovesTheListAndButtons) {
  drive.Write("tagpick.txt", "Beach\nSunset\n");
  // At 400 × 300 the button area takes 102 pixels of width and 26 of height, so the list is 298 ×
  // 274 and the buttons sit at 400 − 81 = 319. The 50 × 50 request gets the same moves as the
  // minimum 330 × 134 window at start-up.
  Run({}, "resize 400 300\nresize 50 50\n");
  EXPECT_EQ(Steps(), "> resize 400 300\n"
                     "Move 101: 12,13 298x274\n"
                     "Move 2: 319,10 75x23\nMove 102: 319,42 75x23\nMove 1: 319,75 75x23\n"
                     "> resize 50 50\n"  // no smaller than the captions allow
                     "Move 101: 12,13 220x81\n"
                     "Move 2: 241,10 75x23\nMove 102: 241,42 75x23\nMove 1: 241,75 75x23\n"
                     "EndDialog 0\n");
}

TEST_F(TagpickTest, HeadingsCannotStaySelectedOperationLinesSelectMore) {
  drive.Write("tagpick.txt", kList);
  // Places is a heading, so the selection handling clears it again, and selecting Beach brings in
  // Sea through the "?beach,+sea" line. Clear then deselects every entry, whatever the operation
  // lines say.
  Run({}, "select 101 0\nselect 101 1\nshow\nunselect 101 2\nclick 1\nclick 102\nshow\n");
  EXPECT_EQ(Steps(),
            "> select 101 0\n> select 101 1\n> show\n"
            "  101:\n    [ ]  Places \n    [x]   Beach \n    [x]   Sea \n    [ ]   Mountain \n"
            "    [ ]  People \n    [ ]   Ann \n"
            "  2: Close\n  102: C&lear\n  1: &Copy\n"
            "> unselect 101 2\n> click 1\n> click 102\n> show\n"
            "  101:\n    [ ]  Places \n    [ ]   Beach \n    [ ]   Sea \n    [ ]   Mountain \n"
            "    [ ]  People \n    [ ]   Ann \n"
            "  2: Close\n  102: C&lear\n  1: &Copy\n"
            "EndDialog 0\n");
}

TEST_F(TagpickTest, WithoutIndentedKeywordsEveryEntryIsSelectable) {
  drive.Write("tagpick.txt", "Places\nBeach\n");
  // With no indented line headings mode stays off, so the unindented Places can stay selected.
  Run({}, "select 101 0\nshow\n");
  EXPECT_NE(Log().find("    [x]  Places \n"), std::string::npos) << Log();
}

TEST_F(TagpickTest, DroppedPagesGetTheSelectedKeywords) {
  drive.Write("tagpick.txt", kList);
  drive.Write("a.htm", kPage);
  drive.Write("b.htm", "<HEAD>\n<TITLE>B</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
  drive.Write("pics/Dune.JPG", "jpeg");
  // Selecting Beach also selects Sea, so each page gets both. a.htm already has BEACH and gains
  // only Sea, b.htm gets a new KEYWORDS line after its title, and the picture gets a new Dune.htm
  // beside it that holds just the keywords. All three count as modified.
  Run({}, "select 101 1\ndrop C:\\a.htm|C:\\b.htm|C:\\pics\\Dune.JPG\ntimer\n");
  EXPECT_EQ(Steps(), "> select 101 1\n"
                     "> drop C:\\a.htm|C:\\b.htm|C:\\pics\\Dune.JPG\n"
                     "Caption: a.htm\nCaption: b.htm\nCaption: Dune.JPG\n"
                     "Caption: 3 files were modified\n"
                     "> timer\nCaption: Drop HTML Files Here to Add Selected Keywords\n"
                     "EndDialog 0\n");
  EXPECT_EQ(drive.Read("a.htm"),
            "<HEAD>\n<TITLE>A</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"sun, BEACH, Sea\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(drive.Read("b.htm"),
            "<HEAD>\n<TITLE>B</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"Beach, Sea\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(drive.Read("pics/Dune.htm"),
            "<HEAD>\n<META NAME=\"KEYWORDS\" CONTENT=\"Beach, Sea\">\n</HEAD>\n<BODY>\n</BODY>\n");
}

TEST_F(TagpickTest, ListsAndPagesKeepTheirCodePages) {
  // A windows-1252 list shows its letters; its keywords go to each page in
  // the page's own code page, and a page's keywords select the entries
  // whatever its code page.
  drive.Write("tagpick.txt", "M\xFC" "ll\tAbf\xE4" "lle\nSee\n");
  drive.Write("latin.htm", "<HEAD>\n<TITLE>L\xE4nd</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
  drive.Write("utf8.htm", "<HEAD>\n<TITLE>B</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
  // latin.htm's title holds the byte \xE4, while utf8.htm holds only ASCII. The list shows the
  // first entry's \xFC as \xC3\xBC, and selecting an entry hides the shown tip. After Clear,
  // dropping latin.htm alone selects that entry from the page's own \xFC keyword.
  Run({}, "show\nrightclick 101 0\nselect 101 0\ndrop C:\\latin.htm|C:\\utf8.htm\n"
          "click 102\ndrop C:\\latin.htm\nshow\n");
  EXPECT_EQ(Steps(),
            "> show\n  101:\n    [ ]  M\xC3\xBC" "ll \n    [ ]  See \n  2: Close\n  102: C&lear\n  1: &Copy\n"
            "> rightclick 101 0\nTip 101 0: Abf\xC3\xA4" "lle\n"
            "> select 101 0\nTip hidden\n"
            "> drop C:\\latin.htm|C:\\utf8.htm\nCaption: latin.htm\nCaption: utf8.htm\n"
            "Caption: 2 files were modified\n"
            "> click 102\n> drop C:\\latin.htm\nCaption: latin.htm\nCaption: Keywords loaded\n> show\n"
            "  101:\n    [x]  M\xC3\xBC" "ll \n    [ ]  See \n  2: Close\n  102: C&lear\n  1: &Copy\n"
            "EndDialog 0\n");
  // The same keyword goes to latin.htm as the single byte \xFC and to utf8.htm as the two bytes
  // \xC3\xBC.
  EXPECT_EQ(drive.Read("latin.htm"),
            "<HEAD>\n<TITLE>L\xE4nd</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"M\xFC" "ll\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(drive.Read("utf8.htm"),
            "<HEAD>\n<TITLE>B</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"M\xC3\xBC" "ll\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
}

TEST_F(TagpickTest, AWindows1252PageGetsNoKeywordItCannotHold) {
  const char kLatin[] = "<HEAD>\n<TITLE>L\xE4nd</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n";
  drive.Write("tagpick.txt", "Erd\xC5\x91s\n");
  drive.Write("latin.htm", kLatin);
  // The keyword's \xC5\x91 cannot go into the windows-1252 head, so it is refused with a message
  // box, the count stays 0 and latin.htm keeps its bytes.
  Run({}, "select 101 0\ndrop C:\\latin.htm\n");
  EXPECT_EQ(Steps(), "> select 101 0\n> drop C:\\latin.htm\nCaption: latin.htm\n"
                     "MessageBox \"File Write Error\" icon=error buttons=OK\n"
                     "The letter \"\xC5\x91\" cannot be stored in file \"C:\\latin.htm\": its head is in "
                     "the windows-1252 code page, which has no such letter\nAnswer: OK\n"
                     "Caption: No files were modified\nEndDialog 0\n");
  EXPECT_EQ(drive.Read("latin.htm"), kLatin);
}

TEST_F(TagpickTest, APageThatHasTheKeywordsAlreadyIsLeftAlone) {
  drive.Write("tagpick.txt", "Beach\nSun\n");
  drive.Write("a.htm", kPage);
  // The page already has both keywords, as BEACH and sun, so nothing changes and the file is not
  // written.
  Run({}, "select 101 0\nselect 101 1\ndrop C:\\a.htm\n");
  EXPECT_NE(Log().find("Caption: a.htm\nCaption: No files were modified\n"), std::string::npos)
      << Log();
  EXPECT_EQ(drive.Read("a.htm"), kPage);
}

TEST_F(TagpickTest, OnePageDroppedWithNothingSelectedShowsItsKeywords) {
  drive.Write("tagpick.txt", kList);
  drive.Write("a.htm", kPage);
  drive.Write("b.htm", kPage);
  // One page dropped with nothing selected selects the entries of its keywords. BEACH selects
  // Beach, sun matches no entry, and Sea stays off because no operation line is applied. With two
  // pages and nothing selected, no keywords are loaded and neither page changes.
  Run({}, "drop C:\\a.htm\nshow\nclick 102\ndrop C:\\a.htm|C:\\b.htm\nshow\n");
  EXPECT_EQ(Steps(),
            "> drop C:\\a.htm\nCaption: a.htm\nCaption: Keywords loaded\n> show\n"
            "  101:\n    [ ]  Places \n    [x]   Beach \n    [ ]   Sea \n    [ ]   Mountain \n"
            "    [ ]  People \n    [ ]   Ann \n"
            "  2: Close\n  102: C&lear\n  1: &Copy\n"
            "> click 102\n"
            "> drop C:\\a.htm|C:\\b.htm\nCaption: a.htm\nCaption: b.htm\n"
            "Caption: No files were modified\n> show\n"
            "  101:\n    [ ]  Places \n    [ ]   Beach \n    [ ]   Sea \n    [ ]   Mountain \n"
            "    [ ]  People \n    [ ]   Ann \n"
            "  2: Close\n  102: C&lear\n  1: &Copy\n"
            "EndDialog 0\n");
  EXPECT_EQ(drive.Read("a.htm"), kPage);
  EXPECT_EQ(drive.Read("b.htm"), kPage);
}

TEST_F(TagpickTest, ACopiedUrlAsksBeforeAddingTheKeywords) {
  drive.Write("tagpick.txt", kList);
  drive.Write("site/pics/a.htm", kPage);
  drive.Write("site/pics/b.htm", kPage);
  Run({"/Wc:\\site"},
      "clipboard http://127.0.0.1/pics/a.htm\nshow\nclick 102\nselect 101 3\n"
      "answer No\nclipboard file:///C:/site/pics/a.htm\n"
      "answer Yes\nclipboard http://127.0.0.1/pics/b.htm\nclipboard file:///C:/nowhere.htm\n");
  EXPECT_EQ(Steps(),
            "> clipboard http://127.0.0.1/pics/a.htm\nCaption: Keywords loaded\n> show\n"
            "  101:\n    [ ]  Places \n    [x]   Beach \n    [ ]   Sea \n    [ ]   Mountain \n"
            "    [ ]  People \n    [ ]   Ann \n"
            "  2: Close\n  102: C&lear\n  1: &Copy\n"
            "> click 102\n> select 101 3\n> answer No\n"
            "> clipboard file:///C:/site/pics/a.htm\n"
            "MessageBox \"TAGPICK\" icon=question buttons=Yes No topmost foreground\n"
            "Add selected keywords to file\n\"C:\\site\\pics\\a.htm\"?\nAnswer: No\n"
            "Foreground 0x100\nCaption: No files were modified\n"
            "> answer Yes\n> clipboard http://127.0.0.1/pics/b.htm\n"
            "MessageBox \"TAGPICK\" icon=question buttons=Yes No topmost foreground\n"
            "Add selected keywords to file\n\"c:\\site\\pics\\b.htm\"?\nAnswer: Yes\n"
            "Foreground 0x100\nCaption: 1 file was modified\n"
            "> clipboard file:///C:/nowhere.htm\n"
            "EndDialog 0\n");
  // The answer for a.htm was No, so it keeps its bytes.
  EXPECT_EQ(drive.Read("site/pics/a.htm"), kPage);
  // After Clear only Mountain is selected. The "?mountain,!ann,+hiking" line adds hiking since Ann
  // is not selected, so b.htm gains Mountain and hiking. The missing nowhere.htm is passed over
  // without a question.
  EXPECT_EQ(drive.Read("site/pics/b.htm"),
            "<HEAD>\n<TITLE>A</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"sun, BEACH, Mountain, hiking\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n");
}

TEST_F(TagpickTest, WithoutTheClipboardOptionCopiesAreIgnored) {
  drive.Write("tagpick.txt", kList);
  drive.Write("a.htm", kPage);
  // Without /W the clipboard step brings no caption and no question.
  Run({}, "clipboard file:///C:/a.htm\n");
  EXPECT_EQ(Steps(), "> clipboard file:///C:/a.htm\nEndDialog 0\n");
}

TEST_F(TagpickTest, ARightClickShowsTheDescriptionAsATip) {
  drive.Write("list.txt", kList);
  drive.Write("more.txt", " Mountain\tHigh\\tsteep\n Beach\tNot this one\n");
  // more.txt gives Mountain a description but does not replace Beach's own. Ann has none, so its
  // right click shows nothing, and a second right click on a shown tip hides it. A heading's
  // description shows as well.
  Run({"list.txt", "more.txt"},
      "rightclick 101 1\nrightclick 101 1\nrightclick 101 5\nrightclick 101 3\nselect 101 5\n"
      "rightclick 101 0\n");
  EXPECT_EQ(Steps(), "> rightclick 101 1\nTip 101 1: Sand\\nand sea\\nWaves too\n"
                     "> rightclick 101 1\nTip hidden\n"
                     "> rightclick 101 5\n"
                     "> rightclick 101 3\nTip 101 3: High\\tsteep\n"
                     "> select 101 5\nTip hidden\n"
                     "> rightclick 101 0\nTip 101 0: Where it was\n"
                     "EndDialog 0\n");
}

// None of these runs shows the dialog, so click 2 never happens. A list that cannot be opened
// gives a warning box. A list with no keyword line, whether it holds only a comment, an operation
// and a description or just an empty line after /W, shows nothing. The exit code is 0 either way.
TEST_F(TagpickTest, NoKeywordsNoDialog) {
  struct Case {
    std::vector<std::string> args;
    const char* list;  // written as list.txt; null: none
    std::string log;
  } cases[] = {
      {{"missing.txt"}, nullptr,
       "MessageBox \"Error\" icon=warning buttons=OK\nCan't open keyword list file.\nAnswer: OK\n"},
      {{}, nullptr,
       "MessageBox \"Error\" icon=warning buttons=OK\nCan't open keyword list file.\nAnswer: OK\n"},
      {{"list.txt"}, "# nothing\n?a,+b\n\tdescription\n", ""},
      {{"/W", "list.txt"}, "\n", ""},
  };
  for (const Case& c : cases) {
    if (c.list) drive.Write("list.txt", c.list);
    RunResult result = Run(c.args, "click 2\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out + result.err, "");
    EXPECT_EQ(Log(), c.log);
  }
}

std::string KeywordsPage(const std::string& keywords) {
  return "<HEAD>\n<TITLE>A</TITLE>\n<META NAME=\"KEYWORDS\" CONTENT=\"" + keywords +
         "\">\n</HEAD>\n<BODY>\n</BODY>\n";
}

// A keyword list longer than the field of old (200 keywords, 1,398
// characters) takes the selection whole: the result is written whole, or
// refused with the length the page allows and the page left as it was.
TEST_F(TagpickTest, LongKeywordListsAreEditedWhole) {
  // Selecting "-kw001" takes kw001 off a page. The 200 keywords fill the 1398 characters allowed.
  // Beach alone would add the 7 characters of ", Beach" and is refused. With -kw001 it also drops
  // the 7 of "kw001, " and fits exactly, while -kw001 alone shortens the list.
  drive.Write("tagpick.txt", "Beach\n-kw001\n");
  const std::string keywords = NumberedKeywords(200);
  struct Case {
    std::string script;
    std::string written;  // empty: refused
  } cases[] = {
      {"select 101 0\n", ""},
      {"select 101 0\nselect 101 1\n", keywords.substr(7) + ", Beach"},
      {"select 101 1\n", keywords.substr(7)},
  };
  for (const Case& c : cases) {
    drive.Write("p.htm", KeywordsPage(keywords));
    // p.htm is restored and log.txt emptied before each case, so Steps and the page show only that
    // case's run.
    drive.Write("log.txt", "");
    Run({}, c.script + "drop C:\\p.htm\n");
    if (c.written.empty()) {
      EXPECT_NE(Steps().find("Caption: p.htm\nMessageBox \"File Write Error\" icon=error buttons=OK\n"
                             "The keywords are too long for file \"C:\\p.htm\" (at most 1398 characters)\n"
                             "Answer: OK\nCaption: No files were modified\n"),
                std::string::npos) << Steps();
      EXPECT_EQ(drive.Read("p.htm"), KeywordsPage(keywords));
    } else {
      EXPECT_NE(Steps().find("Caption: 1 file was modified\n"), std::string::npos) << Steps();
      EXPECT_EQ(drive.Read("p.htm"), KeywordsPage(c.written)) << c.script;
    }
  }
}

// Pages made for dropped pictures are files changed, also with nothing
// selected.
TEST_F(TagpickTest, CreatedPagesCountAsModified) {
  drive.Write("tagpick.txt", "Beach\n");
  drive.Write("a.jpg", "jpeg");
  drive.Write("b.jpg", "jpeg");
  // Two pictures are dropped with nothing selected. Each gets a new, empty page head, which counts
  // as a change, and no keywords are loaded because more than one item was dropped.
  Run({}, "drop C:\\a.jpg|C:\\b.jpg\n");
  EXPECT_NE(Steps().find("Caption: b.jpg\nCaption: 2 files were modified\n"), std::string::npos) << Steps();
  EXPECT_EQ(drive.Read("a.htm"), "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(drive.Read("b.htm"), "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n");
}

TEST(TagpickNoDisplay, WithoutDisplayOrScriptTheDialogCannotBeShown) {
  TempDrive drive;
  drive.Write("tagpick.txt", "Beach\n");
  RunOptions options;
  // With neither a dialog script nor a display the dialog cannot start, so tagpick exits with 1
  // and names the dialog's caption on standard error.
  options.unset = {"WEFTDIALOGSCRIPT", "DISPLAY"};
  RunResult result = RunProgram(std::string(WEFT_BIN_DIR) + "/tagpick", {}, options);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Keyword List Creator 1.34: no display to show the dialog on\n");
}

}  // namespace
