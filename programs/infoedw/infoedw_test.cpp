// infoedw as a user runs it: scripted dialogs on pages in a folder mapped as
// drive C:, with the transcript and the pages compared exactly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"

namespace {

// The page most tests start from: it has a title, a description and keywords, but no sort order
// meta and nothing for field 104.
const char kPage[] =
    "<HTML>\n<HEAD>\n<TITLE>Old</TITLE>\n"
    "<META NAME=\"DESCRIPTION\" CONTENT=\"Sea view\">\n"
    "<META NAME=\"KEYWORDS\" CONTENT=\"sunset, sea\">\n"
    "</HEAD>\n<BODY>\n</BODY>\n</HTML>\n";

// What "show" prints for kPage, with fields in the dialog's order and then the buttons. Fields 103
// and 104 are empty because kPage has no such meta. Tests cut this apart to compare partial
// transcripts.
const char kShown[] =
    "  101: Old\n  103: \n  104: \n  102: Sea view\n  105: sunset, sea\n"
    "  1: OK\n  2: Cancel\n  9: Help\n";

class InfoedwTest : public ::testing::Test {
 protected:
  // Runs infoedw on the temporary drive and feeds it the script's actions. The transcript lands in
  // log.txt, which Log reads. script.txt also stays on the drive, as the Files listings below
  // expect.
  RunResult Run(const std::vector<std::string>& args, const std::string& script) {
    return RunDialogScript(drive, "infoedw", args, script);
  }
  std::string Log() { return drive.Read("log.txt"); }
  TempDrive drive;
};

// Runs of spaces in the typed title collapse to one. An empty description drops its meta line. A
// sort order of 7 adds a SORTORDER meta after the keywords. The untouched keywords keep their
// line.
TEST_F(InfoedwTest, OkStoresTheChangedFieldsOnly) {
  drive.Write("a.htm", kPage);
  RunResult result = Run({"C:\\a.htm"},
                         "show\nset 101 New   title\nset 102 \nset 103 7\nclick 1\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Log(), std::string("Dialog \"\"\nCaption: a.htm\n> show\n") + kShown +
                       "> set 101 New   title\n> set 102 \n> set 103 7\n> click 1\nEndDialog 1\n");
  EXPECT_EQ(drive.Read("a.htm"),
            "<HTML>\n<HEAD>\n<TITLE>New title</TITLE>\n"
            "<META NAME=\"KEYWORDS\" CONTENT=\"sunset, sea\">\n"
            "<META NAME=\"SORTORDER\" CONTENT=\"7\">\n"
            "</HEAD>\n<BODY>\n</BODY>\n</HTML>\n");
}

// The three cases are OK with nothing changed, Cancel after an edit, and a script that ends
// without a click. All three end with EndDialog 0 and leave the page byte for byte.
TEST_F(InfoedwTest, OkWithoutChangesAndCancelWriteNothing) {
  for (const char* script : {"click 1\n", "set 101 Other\nclick 2\n", "set 101 Other\n"}) {
    drive.Write("a.htm", kPage);
    // The log is emptied each pass so that find sees only this run.
    drive.Write("log.txt", "");
    RunResult result = Run({"a.htm"}, script);
    EXPECT_EQ(result.exitCode, 0) << script;
    EXPECT_EQ(drive.Read("a.htm"), kPage) << script;
    EXPECT_NE(Log().find("EndDialog 0\n"), std::string::npos) << Log();
  }
}

// photo.jpg stands for photo.htm, which is made for the dialog. Cancel removes it again, so only
// the three files are left.
TEST_F(InfoedwTest, AnImageEditsItsPageWhichCancelTakesAwayAgain) {
  drive.Write("photo.jpg", "jpeg");
  EXPECT_EQ(Run({"photo.jpg"}, "set 101 Beach\nclick 2\n").exitCode, 0);
  EXPECT_EQ(drive.Files(), (std::vector<std::string>{"log.txt", "photo.jpg", "script.txt"}));
  EXPECT_EQ(Log(), "Dialog \"\"\nCaption: photo.htm\n> set 101 Beach\n> click 2\nEndDialog 0\n");

  // The case of the name carries over: PHOTO.JPG gives PHOTO.HTM. A made page has HEAD and BODY
  // but no HTML element.
  EXPECT_EQ(Run({"PHOTO.JPG"}, "set 101 Beach\nclick 1\n").exitCode, 0);
  EXPECT_EQ(drive.Read("PHOTO.HTM"),
            "<HEAD>\n<TITLE>Beach</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
}

TEST_F(InfoedwTest, TypedTextKeepsThePagesCodePage) {
  // A windows-1252 head shows converted, and what is typed is stored in
  // windows-1252 beside the old letters; a UTF-8 head stays UTF-8.
  drive.Write("latin.htm", "<HEAD>\n<TITLE>Gr\xFC\xDF" "e</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(Run({"latin.htm"}, "show\nset 101 Gr\xC3\xBC\xC3\x9F" "e f\xC3\xBCr\nclick 1\n").exitCode, 0);
  // "show" gives the windows-1252 title converted to UTF-8.
  EXPECT_NE(Log().find("  101: Gr\xC3\xBC\xC3\x9F" "e\n"), std::string::npos) << Log();
  EXPECT_EQ(drive.Read("latin.htm"), "<HEAD>\n<TITLE>Gr\xFC\xDF" "e f\xFCr</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");

  drive.Write("utf8.htm", "<HEAD>\n<TITLE>Gr\xC3\xBC\xC3\x9F" "e</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(Run({"utf8.htm"}, "set 101 Gr\xC3\xBC\xC3\x9F" "e f\xC3\xBCr\nclick 1\n").exitCode, 0);
  EXPECT_EQ(drive.Read("utf8.htm"),
            "<HEAD>\n<TITLE>Gr\xC3\xBC\xC3\x9F" "e f\xC3\xBCr</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
}

// The letter is refused with a warning, and the rest of the text still goes in ("Erds"). The title
// changed, so OK ends with EndDialog 1.
TEST_F(InfoedwTest, ALetterWithoutAWindows1252FormIsRefused) {
  drive.Write("latin.htm", "<HEAD>\n<TITLE>Gr\xFC\xDF" "e</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
  EXPECT_EQ(Run({"latin.htm"}, "set 101 Erd\xC5\x91s\nclick 1\n").exitCode, 0);
  EXPECT_EQ(Log(), "Dialog \"\"\nCaption: latin.htm\n> set 101 Erd\xC5\x91s\n"
                   "MessageBox \"latin.htm\" icon=warning buttons=OK\n"
                   "The letter \"\xC5\x91\" cannot be typed here: this text is kept in the "
                   "windows-1252 code page, which has no such letter.\nAnswer: OK\n"
                   "> click 1\nEndDialog 1\n");
  EXPECT_EQ(drive.Read("latin.htm"), "<HEAD>\n<TITLE>Erds</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
}

// For an ASCII page the title is stored as UTF-8, where é takes 2 bytes. So 127 fit in 254 bytes,
// and a 128th would need 256 and is dropped whole. In a windows-1252 page each é is one byte, so
// all 150 fit.
TEST_F(InfoedwTest, TypingStopsAtTheLastWholeLetterThatFits) {
  std::string typed, kept;
  for (int i = 0; i < 150; ++i) typed += "\xC3\xA9";  // é
  for (int i = 0; i < 127; ++i) kept += "\xC3\xA9";
  struct Case {
    const char* page;
    std::string title;  // as stored
    bool full;          // typing stopped
  } const cases[] = {
      {"<HEAD>\n<TITLE>x</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n", kept, true},  // 254 bytes of UTF-8
      {"<HEAD>\n<TITLE>\xE9</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n", std::string(150, '\xE9'), false},
  };
  for (const Case& c : cases) {
    drive.Write("a.htm", c.page);
    drive.Write("log.txt", "");
    EXPECT_EQ(Run({"a.htm"}, "set 101 " + typed + "\nclick 1\n").exitCode, 0);
    EXPECT_EQ(drive.Read("a.htm"), "<HEAD>\n<TITLE>" + c.title + "</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n");
    // Whether "(field 101 is full)" was logged must match the case's full flag.
    EXPECT_EQ(Log().find("(field 101 is full)\n") != std::string::npos, c.full) << Log();
  }
}

// Fields longer than their sizes of old show the page's whole value, take
// edits up to its length and give back all of it; the fields not edited
// stay as they were.
TEST_F(InfoedwTest, LongValuesAreShownAndSavedWhole) {
  // The 'q' sits at index 200 and becomes 'r' in changed, so the edit keeps the length at 337.
  const std::string title = std::string(200, 'a') + "q" + std::string(136, 'b');  // 337
  const std::string description = std::string(600, 'd');
  // The page holds "k&amp;k". Show gives it decoded, and the save writes it encoded again, as
  // page(changed) expects.
  const std::string keywords = std::string(1395, 'k') + ", k&k";
  auto page = [&](const std::string& t) {
    return "<HEAD>\n<TITLE>" + t + "</TITLE>\n<META NAME=\"DESCRIPTION\" CONTENT=\"" + description +
           "\">\n<META NAME=\"KEYWORDS\" CONTENT=\"" + std::string(1395, 'k') + ", k&amp;k\">\n</HEAD>\n<BODY>\n";
  };
  const std::string changed = std::string(200, 'a') + "r" + std::string(136, 'b');
  drive.Write("a.htm", page(title));
  EXPECT_EQ(Run({"a.htm"}, "show\nset 101 " + changed + "\nclick 1\n").exitCode, 0);
  EXPECT_NE(Log().find("  101: " + title + "\n  103: \n  104: \n  102: " + description + "\n  105: " + keywords +
                       "\n"),
            std::string::npos) << Log();
  EXPECT_EQ(drive.Read("a.htm"), page(changed));

  // One letter more than the page held does not go in.
  drive.Write("log.txt", "");
  // The field takes at most the 337 letters the page held, so the added 'x' is refused. The value
  // then equals what was stored, so OK ends with EndDialog 0 and the page is unchanged.
  EXPECT_EQ(Run({"a.htm"}, "set 101 " + changed + "x\nclick 1\n").exitCode, 0);
  EXPECT_NE(Log().find("(field 101 is full)\n> click 1\nEndDialog 0\n"), std::string::npos) << Log();
  EXPECT_EQ(drive.Read("a.htm"), page(changed));
}

// A save that fails leaves the page as it was and the dialog open with what
// was typed; the box gives the reason, the system's on a line of its own.
// The user may then put right what can be, and save.
TEST_F(InfoedwTest, AFailedSaveKeepsTheDialogAndTheTypedText) {
  drive.Write("a.htm", kPage);
  chmod(drive.Host("a.htm").c_str(), 0444);
  RunResult result = Run({"a.htm"}, "set 101 New\nclick 1\nshow\nclick 2\n");
  chmod(drive.Host("a.htm").c_str(), 0644);
  // The exit code stays 1 for the failed save, even though the dialog ends with Cancel.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Log(), std::string("Dialog \"\"\nCaption: a.htm\n> set 101 New\n> click 1\n"
                               "MessageBox \"File Write Error\" icon=error buttons=OK\n"
                               "Can't replace file \"a.htm\"\nAccess is denied.\nAnswer: OK\n> show\n") +
                       "  101: New" + std::string(kShown).substr(std::string(kShown).find('\n')) +
                       "> click 2\nEndDialog 0\n");
  EXPECT_EQ(drive.Read("a.htm"), kPage);
  // The failed save leaves no other file behind on the drive.
  EXPECT_EQ(drive.Files(), (std::vector<std::string>{"a.htm", "log.txt", "script.txt"}));

  // A title that does not fit the page's HTML is refused the same way; a
  // shorter one then goes in.
  drive.Write("log.txt", "");
  // Each '&' is written as "&amp;", so 255 of them take 1275 characters, above the 1023 allowed.
  // "Fits" then saves, and the run exits 0.
  result = Run({"a.htm"}, "set 101 " + std::string(255, '&') + "\nclick 1\nset 101 Fits\nclick 1\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(Log().find("MessageBox \"File Write Error\" icon=error buttons=OK\n"
                       "The title is too long for file \"a.htm\" (at most 1023 characters in HTML)\n"
                       "Answer: OK\n> set 101 Fits\n> click 1\nEndDialog 1\n"),
            std::string::npos) << Log();
  std::string expected = kPage;
  expected.replace(expected.find("Old"), 3, "Fits");
  EXPECT_EQ(drive.Read("a.htm"), expected);
}

// Unlike a page made for an image, an existing page stays on Cancel.
TEST_F(InfoedwTest, ExistingPagesAreNeverTakenAway) {
  drive.Write("a.htm", kPage);
  EXPECT_EQ(Run({"a.htm"}, "click 2\n").exitCode, 0);
  EXPECT_EQ(drive.Read("a.htm"), kPage);
}

// Without a file argument no dialog is shown and the log holds nothing.
TEST_F(InfoedwTest, WithoutAnArgumentNothingRuns) {
  RunResult result = Run({}, "click 1\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Log(), "");
}

// A folder named like a page cannot be read. The read error box is the log's first entry, no
// dialog follows, and the exit code is 1.
TEST_F(InfoedwTest, AnUnreadablePageEndsWithTheReadErrorBox) {
  drive.MakeDir("dir.htm");
  RunResult result = Run({"dir.htm"}, "click 1\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Log().rfind("MessageBox \"File Read Error\" icon=error buttons=OK\n", 0), 0u) << Log();
  EXPECT_EQ(Log().find("Dialog"), std::string::npos);
}

TEST_F(InfoedwTest, WithoutDisplayOrScriptNothingIsShownOrLeftBehind) {
  drive.Write("photo.jpg", "jpeg");
  RunOptions options;
  options.unset = {"WEFTDIALOGSCRIPT", "DISPLAY"};
  // Runs the binary directly, with neither dialog script nor display. It fails before anything is
  // written, so no page is made and no log or script file appears.
  RunResult result = RunProgram(std::string(WEFT_BIN_DIR) + "/infoedw", {"photo.jpg"}, options);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "INFOEDW: no display to show the dialog on\n");
  EXPECT_EQ(drive.Files(), (std::vector<std::string>{"photo.jpg"}));
}

}  // namespace
