// The slide builder run as a user runs it, in a site on a temporary drive.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/attributes.h"
#include "platform/files.h"
#include "platform/filetime.h"
#include "platform/testing/test_support.h"
#include "programs/viewreel/testing/slide_fixture.h"
#include "shared/testing/exif_jpeg.h"
#include "shared/testing/long_heads.h"
#include "shared/testing/usage_text.h"

namespace {

// Fixture for running the built program on a site held on a temporary drive. gtest builds one per
// test, so each test starts with an empty icons directory and an empty pics directory.
class ViewreelTest : public testing::Test {
 protected:
  // Both directories exist before any test body runs. A test that needs the icons directory gone
  // must remove it itself, as FramesetErrorLeavesTheSlidesToBeWritten does.
  ViewreelTest() {
    drive.MakeDir("site/icons");
    drive.MakeDir("site/pics");
  }

  // Runs the viewreel binary from WEFT_BIN_DIR with site/pics as its working directory and WEFTLOG
  // removed from its environment, so a value set in the test runner's environment does not reach
  // the program.
  RunResult Run(const std::vector<std::string>& args) const {
    RunOptions options;
    options.cwd = drive.Host("site/pics");
    options.unset = {"WEFTLOG"};
    return RunProgram(std::string(WEFT_BIN_DIR) + "/viewreel", args, options);
  }
  // The file helpers name files relative to site/pics, the directory the program works in.
  void Write(const std::string& name, const std::string& content) const {
    drive.Write("site/pics/" + name, content);
  }
  std::string Read(const std::string& name) const { return drive.Read("site/pics/" + name); }
  bool Exists(const std::string& name) const { return drive.Exists("site/pics/" + name); }
  std::vector<std::string> Files() const { return drive.Files("site/pics"); }
  // Overwrites the whole configuration file on each call, so keys from an earlier Config call do
  // not carry over. Config("") leaves an empty file.
  void Config(const std::string& lines) const { drive.Write("site/icons/weft.ini", lines); }

  // Asks only for the last-write time; the other two time slots are passed as null.
  FileTime WriteTime(const std::string& name) const {
    FileTime time = 0;
    GetFileTimes(drive.Win("site/pics/" + name).c_str(), nullptr, nullptr, &time);
    return time;
  }

  // Host paths go to POSIX calls and to the working directory. Win paths go to the platform file
  // calls (DeleteFile, SetAttributes, GetFileTimes).
  TempDrive drive;
};

// The part of a page between two texts.
std::string Between(const std::string& page, const std::string& from, const std::string& to) {
  // Returns the text after the first `from` up to the next `to`, e.g. Between("x<B>y</B>", "<B>",
  // "</B>") gives "y". When `from` is missing, a marker naming it is returned so a failing EXPECT
  // shows what was absent. When `to` is missing, find gives npos and substr takes the rest of the
  // page.
  size_t start = page.find(from);
  if (start == std::string::npos) return "<no " + from + ">";
  start += from.size();
  return page.substr(start, page.find(to, start) - start);
}

// The picture part of a slide: from the first centered block up to the bold title that follows it.
std::string Picture(const std::string& page) { return Between(page, "<CENTER>\n", "<B>"); }

// Every help case compares the program's whole standard output with this text.
const std::string kHelp = UsageText("viewreel");

// --- Command line ------------------------------------------------------------------

TEST_F(ViewreelTest, UnknownOptionShowsTheHelpEvenAfterValidOnes) {
  // An image is present so that a slide could be written. The final Files check shows that showing
  // the help wrote none.
  Write("a.gif", GifOf(10, 10));
  // Each list ends in an argument the program answers with its help: "/Q", "/?", a lone "-" or a
  // lone "/". The help and exit code 0 come even when valid options such as /S or /B come first.
  // args.back() labels a failing case.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/S:640,480", "/Q"}, {"/?"}, {"-"}, {"/B", "/"}}) {
    RunResult result = Run(args);
    EXPECT_EQ(result.exitCode, 0) << args.back();
    EXPECT_EQ(result.out, kHelp) << args.back();
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"a.gif"});
}

TEST_F(ViewreelTest, ArgumentWithoutSlashIsRefused) {
  Write("a.gif", GifOf(10, 10));
  // The bare word "pics" is what the error names, even though /Q follows it. The run exits with 1,
  // prints nothing on standard output, and writes no slide.
  RunResult result = Run({"/V", "pics", "/Q"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "Error:  Illegal command line parameter \"pics\".\n        Program aborted.\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"a.gif"});
}

TEST_F(ViewreelTest, OptionLettersAndValuesTakeEverySpelling) {
  Write("a.gif", GifOf(200, 150));
  // The first spelling sets the reference page. The size check shows that /S took effect, so the
  // later byte-for-byte comparisons mean something.
  ASSERT_EQ(Run({"/S:640,480"}).exitCode, 0);
  std::string expected = Read("a.htm");
  EXPECT_NE(expected.find("WIDTH=\"400\" HEIGHT=\"300\""), std::string::npos);
  // Lowercase letter, no colon, and a dash for the slash must each give the same page. The page is
  // deleted before each run, so every spelling creates its slide rather than updating one.
  for (const char* spelling : {"/s:640,480", "/S640,480", "-s640,480"}) {
    DeleteFile(drive.Win("site/pics/a.htm").c_str());
    ASSERT_EQ(Run({spelling}).exitCode, 0) << spelling;
    EXPECT_EQ(Read("a.htm"), expected) << spelling;
  }
}

// --- Options against the configuration --------------------------------------------

TEST_F(ViewreelTest, ConfigurationKeyWinsOverTheOption) {
  Write("a.gif", GifOf(350, 250));
  // With only the option, the tag carries the image's own 350 by 250 and no link to the full
  // image.
  Run({"/S:640,480"});
  EXPECT_EQ(Picture(Read("a.htm")),
            "<IMG BORDER=2 VSPACE=3 WIDTH=\"350\" HEIGHT=\"250\" SRC=\"a.gif\"><BR>\n");

  // The configured box replaces the option's box: the size becomes 700 by 500 and the picture is
  // wrapped in a link to itself.
  Config("scale=800,600\n");
  Run({"/S:640,480"});
  EXPECT_EQ(Picture(Read("a.htm")),
            "<A HREF=\"a.gif\"><IMG BORDER=2 VSPACE=3 WIDTH=\"700\" HEIGHT=\"500\" "
            "SRC=\"a.gif\"></A><BR>\n");

  // A height beside the box: the box still decides.
  Config("scale=800,600\nscale=400\n");
  Run({});
  // With both keys given, the box's width still appears.
  EXPECT_NE(Picture(Read("a.htm")).find("WIDTH=\"700\""), std::string::npos);
  // A height alone gives a HEIGHT attribute and no WIDTH.
  Config("scale=400\n");
  Run({});
  // Even with only a height configured, the picture is wrapped in a link to the image.
  EXPECT_EQ(Picture(Read("a.htm")),
            "<A HREF=\"a.gif\"><IMG BORDER=2 VSPACE=3 HEIGHT=\"400\" SRC=\"a.gif\"></A><BR>\n");
}

// A photograph whose EXIF orientation shows it on its side is sized as
// shown, in the picture's tag, the scaling and the FILEINFO, in every mode.
TEST_F(ViewreelTest, OrientedPhotographsAreSizedAsShown) {
  // Eight 1600 by 1200 JPEGs, one for each EXIF orientation value from 1 to 8. The third argument
  // of WithOrientation is true for 5 to 8.
  for (int o = 1; o <= 8; ++o) {
    Write("o" + std::to_string(o) + ".jpg", WithOrientation(JpegFrameOf(1600, 1200), o, o > 4));
  }
  Config("scale=800,600\n");
  ASSERT_EQ(Run({}).exitCode, 0);
  for (int o = 1; o <= 8; ++o) {
    std::string name = "o" + std::to_string(o);
    std::string page = Read(name + ".htm");
    // Orientations 5 to 8 are the ones shown on their side, so their shown size is 1200 by 1600.
    bool sideways = o >= 5;
    // Upright slides show at 800 by 600, half of 1600 by 1200, matching "50%". Sideways ones show
    // at 400 by 533, a third of 1200 by 1600, matching "33%".
    std::string size = sideways ? "WIDTH=\"400\" HEIGHT=\"533\"" : "WIDTH=\"800\" HEIGHT=\"600\"";
    std::string picture = "<BR>\n<A HREF=\"" + name + ".jpg\"><IMG BORDER=2 VSPACE=3 " + size +
                          " SRC=\"" + name + ".jpg\"></A><BR>\n";
    EXPECT_NE(Picture(page).find(picture), std::string::npos) << name << "\n" << page;
    EXPECT_NE(page.find(sideways ? "(scaled to 33% " : "(scaled to 50% "), std::string::npos) << name;
    // FILEINFO starts with the shown width and height and repeats them in the closing braces, so
    // both places must swap for sideways images.
    std::string info = sideways ? "1200&times;1600, 1KB; {" : "1600&times;1200, 1KB; {";
    EXPECT_NE(page.find("<META NAME=\"FILEINFO\" CONTENT=\"" + info), std::string::npos) << name;
    EXPECT_NE(page.find(sideways ? ", 1200, 1600}" : ", 1600, 1200}"), std::string::npos) << name;
  }
  // Frame mode passes the shown size to writeImgTag: 1600,1200 for orientation 1, and 1200,1600
  // for 6 and 8.
  Config("slides=frameset\n");
  ASSERT_EQ(Run({}).exitCode, 0);
  EXPECT_NE(Read("o1.htm").find("writeImgTag(self,'o1.jpg',1600,1200);"), std::string::npos);
  EXPECT_NE(Read("o6.htm").find("writeImgTag(self,'o6.jpg',1200,1600);"), std::string::npos);
  EXPECT_NE(Read("o8.htm").find("writeImgTag(self,'o8.jpg',1200,1600);"), std::string::npos);
}

// Names and titles with letters beyond ASCII (UTF-8 on the disk) read right
// in the slide's body whatever charset a browser guesses; the page head keeps
// the bytes the editors wrote, and a windows-1252 title stays as it is.
TEST_F(ViewreelTest, LettersBeyondAsciiAreReferencesInTheSlide) {
  // Three slides: a UTF-8 name with its own page, "old" whose page title is a single byte beyond
  // ASCII and not UTF-8, and a UTF-8 name with no page.
  Write("Caf\xC3\xA9.jpg", JpegFrameOf(40, 30));
  Write("Caf\xC3\xA9.htm",
        "<HTML>\n<HEAD>\n<TITLE>\xC3\x85sa &amp; Bo</TITLE>\n"
        "<META NAME=\"DESCRIPTION\" CONTENT=\"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e\">\n</HEAD>\n</HTML>\n");
  Write("old.jpg", JpegFrameOf(40, 30));
  Write("old.htm", "<HTML>\n<HEAD>\n<TITLE>Caf\xE9</TITLE>\n</HEAD>\n</HTML>\n");
  Write("na\xC3\xAFve.jpg", JpegFrameOf(40, 30));
  ASSERT_EQ(Run({}).exitCode, 0);
  std::string cafe = Read("Caf\xC3\xA9.htm");
  // The head keeps the UTF-8 bytes of the title and description as written, and the title gains
  // its position.
  EXPECT_NE(cafe.find("<TITLE>\xC3\x85sa &amp; Bo (3 of 3)</TITLE>\n"), std::string::npos) << cafe;
  EXPECT_NE(cafe.find("CONTENT=\"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e\""), std::string::npos) << cafe;
  // The image source percent-encodes the UTF-8 bytes of the name.
  EXPECT_NE(cafe.find("SRC=\"Caf%C3%A9.jpg\""), std::string::npos) << cafe;
  // In the body each UTF-8 letter becomes a numeric reference to its code point, while the &amp;
  // already in the title stays as written.
  EXPECT_NE(cafe.find("<B>&#197;sa &amp; Bo</B> <SMALL>[Caf&#233;.jpg]</SMALL>"), std::string::npos)
      << cafe;
  EXPECT_NE(cafe.find("<CENTER>\nCr&#232;me br&#251;l&#233;e\n</CENTER>"), std::string::npos) << cafe;
  std::string old = Read("old.htm");
  // A byte that is not valid UTF-8 is kept unchanged in both head and body.
  EXPECT_NE(old.find("<TITLE>Caf\xE9 (1 of 3)</TITLE>"), std::string::npos) << old;
  EXPECT_NE(old.find("<B>Caf\xE9</B> <SMALL>[old.jpg]</SMALL>"), std::string::npos) << old;
  // A picture without a page is titled by its file name.
  std::string naive = Read("na\xC3\xAFve.htm");
  // A slide without a page takes its file name as title, with its UTF-8 bytes kept in the head.
  EXPECT_NE(naive.find("<TITLE>na\xC3\xAFve.jpg (2 of 3)</TITLE>"), std::string::npos) << naive;
  // In the body the file name is the title, so no bracketed file name follows it.
  EXPECT_NE(naive.find("<B>na&#239;ve.jpg</B><BR>\n"), std::string::npos) << naive;
  // The link to the next slide percent-encodes the UTF-8 name just as SRC does.
  EXPECT_NE(naive.find("HREF=\"Caf%C3%A9.htm\""), std::string::npos) << naive;
}

TEST_F(ViewreelTest, FrameModeFollowsTheSlidesAndJavascriptKeys) {
  Write("a.gif", GifOf(10, 10));
  // /R asks for frame mode, but javascript=no keeps it off: no frameset is written and the slide
  // has no SCRIPT.
  Config("javascript=no\n");
  ASSERT_EQ(Run({"/R"}).exitCode, 0);
  EXPECT_FALSE(Exists("frameset.htm"));
  EXPECT_EQ(Read("a.htm").find("SCRIPT"), std::string::npos);

  // The slide is removed so the next run creates it in frame mode.
  DeleteFile(drive.Win("site/pics/a.htm").c_str());
  // The capitalised value turns on frame mode without /R, writing both the frameset and frame
  // slides that call into the input frame.
  Config("slides=Frameset\n");
  ASSERT_EQ(Run({}).exitCode, 0);
  EXPECT_TRUE(Exists("frameset.htm"));
  EXPECT_NE(Read("a.htm").find("parent.inputFrame.writeImgTag"), std::string::npos);

  // "window": frame slides without a frameset.
  DeleteFile(drive.Win("site/pics/frameset.htm").c_str());
  Config("slides=window\n");
  ASSERT_EQ(Run({}).exitCode, 0);
  EXPECT_FALSE(Exists("frameset.htm"));
  EXPECT_NE(Read("a.htm").find("parent.inputFrame.writeImgTag"), std::string::npos);
}

TEST_F(ViewreelTest, FramesetOnlyAndSlidesOnly) {
  Write("a.gif", GifOf(10, 10));
  // /RS writes only the frameset and /RI only the slides. Files checks each against the whole
  // directory listing.
  Run({"/RS"});
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.gif", "frameset.htm"}));
  DeleteFile(drive.Win("site/pics/frameset.htm").c_str());
  Run({"/RI"});
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.gif", "a.htm"}));
}

TEST_F(ViewreelTest, FramesetErrorLeavesTheSlidesToBeWritten) {
  // With the icons directory gone, the frameset fails with exit code 2, but the slide is still
  // written.
  ASSERT_TRUE(RemoveDir(drive.Win("site/icons").c_str()));
  Write("a.gif", GifOf(10, 10));
  RunResult result = Run({"/R"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err,
            "Error:  Can't find the icons directory.  Frameset file was not written.\n");
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.gif", "a.htm"}));
}

TEST_F(ViewreelTest, DirectoryWithoutImagesSaysSo) {
  Write("notes.txt", "x");
  // A text file is not an image, so /V2 reports an empty set. Plain /V prints nothing for the same
  // directory.
  RunResult result = Run({"/V2"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "No image files were found.\n");
  EXPECT_EQ(Run({"/V"}).out, "");
}

// --- Up to date ---------------------------------------------------------------------

TEST_F(ViewreelTest, UpdateOnlyIfNecessarySkipsUnchangedSlides) {
  Write("a.gif", GifOf(10, 10));
  Write("b.gif", GifOf(20, 10));
  // /U only works together with frame mode (/R), as the last checks show. /V2 prints one line per
  // slide and one line per action.
  RunResult first = Run({"/R", "/U", "/V2"});
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.out, "a.htm:\n  Creating \"a.htm\"\nb.htm:\n  Creating \"b.htm\"\n");
  std::string a = Read("a.htm"), b = Read("b.htm");
  // Both contents and write times are kept, to show the second run does not touch the files at
  // all.
  FileTime aTime = WriteTime("a.htm"), bTime = WriteTime("b.htm");

  RunResult second = Run({"/R", "/U", "/V2"});
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.out,
            "a.htm:\n  File is already up to date.\nb.htm:\n  File is already up to date.\n");
  EXPECT_EQ(Read("a.htm"), a);
  EXPECT_EQ(WriteTime("a.htm"), aTime);
  EXPECT_EQ(WriteTime("b.htm"), bTime);

  // A hand edit gives the slide a new date: it is written again.
  FileTime edited = aTime + 60 * 10000000ull;
  SetFileTimes(drive.Win("site/pics/a.htm").c_str(), nullptr, nullptr, &edited);
  RunResult third = Run({"/R", "/U", "/V2"});
  // Only the moved slide is written again, and b.htm keeps its old time.
  EXPECT_EQ(third.out,
            "a.htm:\n  Updating existing file.\nb.htm:\n  File is already up to date.\n");
  EXPECT_EQ(WriteTime("b.htm"), bTime);

  // Without /U, or outside the frame mode, every slide is written.
  EXPECT_EQ(Run({"/R", "/V"}).out,
            "a.htm:\n  Updating existing file.\nb.htm:\n  Updating existing file.\n");
  EXPECT_EQ(Run({"/U", "/V"}).out,
            "a.htm:\n  Updating existing file.\nb.htm:\n  Updating existing file.\n");
}

// --- Alias slides --------------------------------------------------------------------

class AliasTest : public ViewreelTest {
 protected:
  // A second directory, trips, holds an index, x.jpg with a page carrying a text block, and y.jpg
  // without a page. The alias list in pics names both images around a line that starts with ':'.
  AliasTest() {
    drive.Write("site/trips/index.htm", "<HTML><HEAD><TITLE>Trips</TITLE></HEAD></HTML>");
    drive.Write("site/trips/x.jpg", GifOf(30, 20));
    drive.Write("site/trips/x.htm",
                "<HTML><HEAD><TITLE>Apple</TITLE></HEAD><BODY>\n"
                "<!-- BEGIN TEXT -->About the apple<!-- END TEXT -->\n</BODY></HTML>\n");
    drive.Write("site/trips/y.jpg", GifOf(30, 20));
    Write("m.gif", GifOf(10, 10));
    Write("symlinks.txt", "../trips/x.jpg\n: a comment\n../trips/y.jpg\n");
  }
};

TEST_F(AliasTest, AliasEntriesGetNumberedSlidesWhereverTheyStand) {
  // Slides run x, m, y. Alias slides take the names $000001$ and $000002$ in that order. Their
  // messages give the source page with backslashes, and the line starting with ':' produces no
  // slide.
  RunResult result = Run({"/V", "/F"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "Deleting alias files...  0 files deleted.\n"
            "..\\trips\\x.htm:\n"
            "  Creating \"$000001$.htm\" from \"..\\trips\\x.htm\"\n"
            "  Using existing text in HTML file.\n"
            "m.htm:\n"
            "  Creating \"m.htm\"\n"
            "..\\trips\\y.htm:\n"
            "  Creating \"$000002$.htm\" from \"..\\trips\\y.htm\"\n");
  // index.htm is written in pics beside the slides.
  EXPECT_EQ(Files(), (std::vector<std::string>{"$000001$.htm", "$000002$.htm", "index.htm",
                                                "m.gif", "m.htm", "symlinks.txt"}));
  std::string first = Read("$000001$.htm");
  EXPECT_NE(first.find("<TITLE>Apple (1 of 3)</TITLE>\n"), std::string::npos);
  // An alias slide records its source page in an ALIAS meta, copies that page's text block, and
  // links to the source directory's index under that index's title.
  EXPECT_NE(first.find("<META NAME=\"ALIAS\" CONTENT=\"../trips/x.htm\">\n"), std::string::npos);
  EXPECT_EQ(Between(first, "</CENTER>\n", "</BODY>"),
            "<!-- BEGIN TEXT -->About the apple<!-- END TEXT -->\n");
  EXPECT_EQ(Between(first, "<SMALL>1 of 3</SMALL>\n", "</CENTER>"),
            "<P>Main set is <A HREF=\"../trips/index.htm\">Trips</A>\n");
  // The image source of an alias slide is the relative path from the alias list.
  EXPECT_NE(first.find("<IMG BORDER=2 VSPACE=3 SRC=\"../trips/x.jpg\">"), std::string::npos);

  // The first slide is the home; the forwarding index leads to the first
  // image of this directory.
  std::string middle = Read("m.htm");
  // m is the second of three slides, so both Prev and Home lead to the first alias slide, and Next
  // leads to the second.
  EXPECT_EQ(Between(middle, "<CENTER>\n", "<BR>\n"),
            "&lt;&lt;&nbsp; <A HREF=\"$000001$.htm\">Prev</A>&nbsp; &nbsp;|&nbsp; &nbsp;"
            "<A HREF=\"$000001$.htm\">Home</A>&nbsp; &nbsp;|&nbsp; &nbsp;"
            "<A HREF=\"$000002$.htm\">Next</A> &nbsp;&gt;&gt;");
  // The forwarding index names m.gif, the first image that lives in pics, rather than an alias.
  EXPECT_NE(Read("index.htm").find("<META NAME=\"FORWARD\" CONTENT=\"m.gif\">"),
            std::string::npos);
}

TEST_F(AliasTest, OldAliasSlidesAreDeletedBeforeTheNewOnes) {
  // The first run writes both alias slides. A hand-made page with an ALIAS meta and a page without
  // one are then added, and the list is cut to y alone.
  ASSERT_EQ(Run({}).exitCode, 0);
  Write("$000009$.htm", "<HTML><HEAD><META NAME=\"ALIAS\"></HEAD></HTML>");
  Write("own.htm", "<HTML><HEAD><TITLE>Mine</TITLE></HEAD></HTML>");
  Write("symlinks.txt", "../trips/y.jpg\n");
  RunResult result = Run({"/V"});
  // The count comes before any slide message, on the first line of output.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1),
            "Deleting alias files...  3 files deleted.\n");
  // The planted alias page goes with the earlier alias slides. own.htm, without an ALIAS meta,
  // stays. The single entry is numbered from $000001$ again.
  EXPECT_EQ(Files(), (std::vector<std::string>{"$000001$.htm", "m.gif", "m.htm", "own.htm",
                                                "symlinks.txt"}));
  EXPECT_NE(Read("$000001$.htm").find("CONTENT=\"../trips/y.htm\""), std::string::npos);

  // Without an alias list the pages stay.
  DeleteFile(drive.Win("site/pics/symlinks.txt").c_str());
  // With no symlinks.txt the run deletes nothing, so the alias slide from the previous run is
  // still there.
  Run({"/V"});
  EXPECT_TRUE(Exists("$000001$.htm"));
}

TEST_F(AliasTest, FrameModeWritesNoAliasSlides) {
  // Frame mode writes no alias slides and no index.htm. The frameset's page array lists the source
  // pages directly, in slide order.
  ASSERT_EQ(Run({"/R"}).exitCode, 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"frameset.htm", "m.gif", "m.htm", "symlinks.txt"}));
  std::string frameset = Read("frameset.htm");
  EXPECT_EQ(Between(frameset, "pages=", "// -->"),
            "3\npage=new Array(pages);\n"
            "page[0]=\"../trips/x.htm\"\npage[1]=\"m.htm\"\npage[2]=\"../trips/y.htm\"\n");
}

// --- Names that are taken ---------------------------------------------------------

TEST_F(ViewreelTest, SlideThatWouldReplaceAnotherPageIsSkipped) {
  // a.gif and a.jpg would both take a.htm, and index.png would replace index.htm, a page written
  // by hand.
  Write("a.gif", GifOf(10, 10));
  Write("a.jpg", GifOf(20, 20));
  Write("index.png", "png");
  Write("index.htm", "<HTML><HEAD><TITLE>Mine</TITLE></HEAD></HTML>");
  RunResult result = Run({});
  // Each skipped slide gives a warning and the run exits with 1.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "Warning:  Slide for \"a.jpg\" would replace the slide \"a.htm\" of \"a.gif\".  "
            "Slide was not written.\n"
            "Warning:  Slide for \"index.png\" would replace \"index.htm\".  "
            "Slide was not written.\n");
  // The page written by hand is left byte for byte.
  EXPECT_EQ(Read("index.htm"), "<HTML><HEAD><TITLE>Mine</TITLE></HEAD></HTML>");
  // The slide left is a sequence of one.
  std::string page = Read("a.htm");
  EXPECT_NE(page.find("<TITLE>a.gif (1 of 1)</TITLE>"), std::string::npos);
  EXPECT_NE(page.find("SRC=\"a.gif\""), std::string::npos);

  // In frame mode a slide named frameset.htm would replace the frameset: the slide is skipped and
  // the frameset is written.
  Write("frameset.jpg", GifOf(5, 5));
  result = Run({"/R"});
  EXPECT_NE(result.err.find("Warning:  Slide for \"frameset.jpg\" would replace "
                            "\"frameset.htm\".  Slide was not written.\n"),
            std::string::npos);
  EXPECT_NE(Read("frameset.htm").find("<FRAMESET"), std::string::npos);
}

// --- Buttons and failures --------------------------------------------------------------

TEST_F(ViewreelTest, ButtonsNeedAllFiveIcons) {
  // Two images, so one slide has a previous link and the other a next link.
  Write("a.gif", GifOf(10, 10));
  Write("b.gif", GifOf(10, 10));
  // Only four of the five icons are present, so /B falls back to text links with exit code 1.
  // /H:My_Home.html gives a Home link to My_Home.htm.
  for (const char* icon : {"prev", "next", "home", "noprev"}) {
    drive.Write(std::string("site/icons/") + icon + ".gif", GifOf(8, 8));
  }
  RunResult result = Run({"/B", "/H:My_Home.html"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Warning:  Button icons were not found -- using text links.\n");
  EXPECT_NE(Read("a.htm").find("<A HREF=\"My_Home.htm\">Home</A>"), std::string::npos);

  // With nonext added, /B uses icons. The last slide shows the prev and home icons as links, and
  // nonext without a link. /H with no value links home to index.htm.
  drive.Write("site/icons/nonext.gif", GifOf(8, 8));
  result = Run({"/B", "/H"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Between(Read("b.htm"), "<CENTER>\n", "\n"),
            "<A HREF=\"a.htm\"><IMG BORDER=0 SRC=\"../icons/prev.gif\"></A>"
            "&nbsp; &nbsp; &nbsp; &nbsp;"
            "<A HREF=\"index.htm\"><IMG BORDER=0 SRC=\"../icons/home.gif\"></A>"
            "&nbsp; &nbsp; &nbsp; &nbsp;<IMG SRC=\"../icons/nonext.gif\"><BR>");
}

TEST_F(ViewreelTest, TitleOptionNamesEverySlide) {
  // /T:Old_Town turns the underscore into a space, and with /M the title carries no position.
  Write("a.gif", GifOf(10, 10));
  Write("index.htm", "<HTML><HEAD><TITLE>Harbour</TITLE></HEAD></HTML>");
  Run({"/T:Old_Town", "/M"});
  EXPECT_NE(Read("a.htm").find("<TITLE>Old Town</TITLE>"), std::string::npos);
  // /T with no value takes each slide's title from index.htm, adds the position, and shows the
  // file name beside the bold title.
  Run({"/T"});
  EXPECT_NE(Read("a.htm").find("<TITLE>Harbour (1 of 1)</TITLE>"), std::string::npos);
  EXPECT_NE(Read("a.htm").find("<B>Harbour</B> <SMALL>[a.gif]</SMALL>"), std::string::npos);
}

// A rebuild never shortens a head field: what the page-head editors wrote,
// what a user typed by hand beyond their limits, and a value of a megabyte
// all come back as they were written.
TEST_F(ViewreelTest, RebuiltSlidesKeepLongHeadFieldsWhole) {
  // All five icons are present so /B runs without the fallback warning and the exit code is 0.
  for (const char* icon : {"prev", "next", "home", "noprev", "nonext"}) {
    drive.Write(std::string("site/icons/") + icon + ".gif", GifOf(8, 8));
  }
  struct Case {
    const char* image;
    std::string title, description, keywords;
    std::string slideTitle;  // as the rebuilt slide writes it
  };
  // Titles of 250 and 301 characters come back with no position added, as slideTitle shows. Short
  // titles gain "(n of 4)".
  const std::string editorTitle(250, 't');
  const std::string handTitle = "Harbour " + std::string(300, 'h');
  // The descriptions reach 1 << 20 characters (a megabyte) and the keyword lists reach 3000.
  const Case cases[] = {
      {"a.gif", "Harbour", DescriptionOf(500), KeywordListOf(1000), "Harbour (2 of 4)"},
      {"b.gif", editorTitle, DescriptionOf(600), KeywordListOf(40), editorTitle},
      {"c.gif", handTitle, DescriptionOf(1 << 20), KeywordListOf(3000), handTitle},
      {"d.gif", "Dock", DescriptionOf(40), KeywordListOf(40), "Dock (1 of 4)"},
  };
  for (const Case& c : cases) {
    Write(c.image, GifOf(64, 48));
    // std::string(c.image, 1) takes the first character: "a.gif" becomes "a", so its page is
    // a.htm.
    Write(std::string(c.image, 1) + ".htm",
          "<HTML>\n<HEAD>\n<TITLE>" + c.title + "</TITLE>\n<META NAME=\"DESCRIPTION\" CONTENT=\"" +
              c.description + "\">\n<META NAME=\"KEYWORDS\" CONTENT=\"" + c.keywords +
              "\">\n</HEAD>\n<BODY>\n<!-- BEGIN TEXT -->\nOurs.\n<!-- END TEXT -->\n</BODY>\n</HTML>\n");
  }
  // The second run rebuilds from the first run's output, so each field must also survive being
  // read back from a slide.
  for (int run = 0; run < 2; ++run) {
    RunResult result = Run({"/B", "/H"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const Case& c : cases) {
      std::string slide = Read(std::string(c.image, 1) + ".htm");
      EXPECT_EQ(HeadFieldOf(slide, "TITLE"), c.slideTitle) << c.image << " run " << run;
      EXPECT_EQ(HeadFieldOf(slide, "DESCRIPTION"), c.description) << c.image << " run " << run;
      EXPECT_EQ(HeadFieldOf(slide, "KEYWORDS"), c.keywords) << c.image << " run " << run;
      // The text block between the markers is kept in both runs.
      EXPECT_NE(slide.find("<!-- BEGIN TEXT -->\nOurs.\n<!-- END TEXT -->"), std::string::npos);
    }
  }

  // The road of a user who gives a slide its head with the editor.
  const std::string description = DescriptionOf(450);
  const std::string keywords = KeywordListOf(898);
  RunOptions options;
  options.cwd = drive.Host("site/pics");
  ASSERT_EQ(RunProgram("infoed", {"d.htm", "/D:" + description}, options).exitCode, 0);
  ASSERT_EQ(RunProgram("infoed", {"d.htm", "/K:" + keywords}, options).exitCode, 0);
  std::string edited = Read("d.htm");
  ASSERT_EQ(Run({"/B", "/H"}).exitCode, 0);
  std::string slide = Read("d.htm");
  EXPECT_EQ(HeadFieldOf(slide, "DESCRIPTION"), HeadFieldOf(edited, "DESCRIPTION"));
  EXPECT_EQ(HeadFieldOf(slide, "KEYWORDS"), HeadFieldOf(edited, "KEYWORDS"));
  // All 898 characters of the keyword list survive the rebuild.
  EXPECT_EQ(HeadFieldOf(slide, "KEYWORDS").size(), 898u);
}

TEST_F(ViewreelTest, OldSlideThatCannotBeReplacedEndsTheRun) {
  Write("a.gif", GifOf(10, 10));
  Write("b.gif", GifOf(10, 10));
  const std::string old = "<HTML><HEAD><TITLE>Alpha</TITLE></HEAD></HTML>";
  Write("a.htm", old);
  // A read-only old slide cannot be deleted: the run ends with exit code 3, and b.htm is not
  // written.
  ASSERT_TRUE(SetAttributes(drive.Win("site/pics/a.htm").c_str(), kAttrReadOnly));
  RunResult result = Run({});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.err,
            "\nError:  Can't delete the old slide file (\"a.htm\").\n        Access is denied.\n"
            "        Program aborted.\n");
  // The old slide keeps its content, and no temporary or new file is left, as Files shows.
  EXPECT_EQ(Read("a.htm"), old);
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.gif", "a.htm", "b.gif"}));
}

// Slides are flushed to the disk side by side and take their names in slide
// order: when one cannot be replaced, the run ends there as a run of one
// slide after another ends, every slide before it new and every slide after
// it as it was, whatever was already written of them.
TEST_F(ViewreelTest, ARunEndedPartwayKeepsTheSlidesBeforeAndLeavesThoseAfter) {
  // name pads to two digits, e.g. 5 gives "p05", so the names sort in slide order.
  auto name = [](int i) { return "p" + std::string(i < 10 ? "0" : "") + std::to_string(i); };
  auto old = [&](int i) { return "<HTML><HEAD><TITLE>Old " + name(i) + "</TITLE></HEAD></HTML>"; };
  for (int i = 0; i < 40; ++i) {
    Write(name(i) + ".gif", GifOf(10, 10));
    Write(name(i) + ".htm", old(i));
  }
  // Making p25.htm read-only ends the run at slide 26 of 40.
  ASSERT_TRUE(SetAttributes(drive.Win("site/pics/p25.htm").c_str(), kAttrReadOnly));
  RunResult result = Run({});
  EXPECT_EQ(result.exitCode, 3);
  // Nothing goes to standard output; the error is all.
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "\nError:  Can't delete the old slide file (\"p25.htm\").\n        Access is denied.\n"
            "        Program aborted.\n");
  for (int i = 0; i < 40; ++i) {
    std::string slide = Read(name(i) + ".htm");
    if (i < 25) {
      // Slides before p25 are new. Positions 1 to 9 get a leading space, e.g. i = 0 gives "Old p00
      // ( 1 of 40)".
      EXPECT_NE(slide.find("<TITLE>Old " + name(i) + " (" + (i < 9 ? " " : "") +
                           std::to_string(i + 1) + " of 40)</TITLE>"),
                std::string::npos) << slide;
    } else {
      // Slides from p25 on are unchanged, even those whose pages were already written ahead.
      EXPECT_EQ(slide, old(i)) << i;
    }
  }
  // 40 images and 40 pages: no temporary or unnamed file is left behind.
  EXPECT_EQ(Files().size(), 80u);
}

// A temporary name that another program holds costs each slide, reported in
// slide order with the name each message has always given: the temporary
// file's for a slide being updated, the slide's own for a new one.
TEST_F(ViewreelTest, ATemporaryNameInUseCostsEachSlideInOrder) {
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    std::string name = "q" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    Write(name + ".gif", GifOf(10, 10));
    // Every third slide (0, 3, ..., 18) has an existing page, and its message names temp.$$$. The
    // new slides' messages name their own page.
    if (i % 3 == 0) Write(name + ".htm", "<HTML><HEAD><TITLE>" + name + "</TITLE></HEAD></HTML>");
    expected += "Error:  Can't create file \"" + (i % 3 == 0 ? std::string("temp.$$$") : name + ".htm") +
                "\".  Slide was not written.\n";
  }
  // Another program's file takes the temporary name. It is opened and locked with flock for the
  // whole run and closed right after.
  Write("temp.$$$", "theirs");
  std::vector<std::string> before = Files();
  int theirs = open(drive.Host("site/pics/temp.$$$").c_str(), O_RDONLY);
  ASSERT_GE(theirs, 0);
  ASSERT_EQ(flock(theirs, LOCK_EX), 0);
  RunResult result = Run({});
  close(theirs);
  // Each slide is reported and skipped, the run ends with exit code 2, and the directory and the
  // other file's content are unchanged.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, expected);
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Read("temp.$$$"), "theirs");
}

// The "defaultorder" key is the order that a slide head leaves unwritten; a
// number beyond int means the same order as the same text in a page head.
TEST_F(ViewreelTest, DefaultOrderKeyDecidesWhichSlideHeadsKeepTheirOrder) {
  // Each case gives the configuration, the SORTORDER of the existing page, and the line expected
  // in the rebuilt slide.
  struct Case {
    const char* config;
    const char* pageOrder;
    const char* line;  // the SORTORDER line of the rebuilt slide, "" for none
  } const cases[] = {
      {"", "10", "<META NAME=\"SORTORDER\" CONTENT=\"10\">\n"},
      {"defaultorder=10\n", "10", ""},
      {"defaultorder= 10x\n", "50", "<META NAME=\"SORTORDER\" CONTENT=\"50\">\n"},
      {"defaultorder=3000000000\n", "3000000000", ""},
  };
  Write("a.gif", GifOf(16, 16));
  for (const Case& c : cases) {
    // Config overwrites the key each time, and a.htm is rewritten, so every case starts from its
    // own page.
    Config(c.config);
    Write("a.htm", std::string("<HTML>\n<HEAD>\n<TITLE>A</TITLE>\n<META NAME=\"SORTORDER\" "
                               "CONTENT=\"") + c.pageOrder + "\">\n</HEAD>\n</HTML>\n");
    ASSERT_EQ(Run({}).exitCode, 0) << c.config;
    std::string slide = Read("a.htm");
    size_t at = slide.find("<META NAME=\"SORTORDER\"");
    // Takes the SORTORDER meta line through its newline, or "" when the slide has none.
    std::string line =
        at == std::string::npos ? "" : slide.substr(at, slide.find('\n', at) + 1 - at);
    EXPECT_EQ(line, c.line) << c.config << slide;
  }
}

}  // namespace

namespace {

// A rebuilt slide keeps the entities of its head as they were written:
// named ones the suite does not decode and references beyond 126 alike.
TEST_F(ViewreelTest, RebuiltSlidesKeepTheirEntities) {
  // The head mixes a named entity, decimal and hex references above 126, and &amp;.
  Write("a.gif", GifOf(16, 16));
  Write("a.htm",
        "<HTML>\n<HEAD>\n<TITLE>Caf&eacute; Cr&#232;me &amp; tea</TITLE>\n"
        "<META NAME=\"DESCRIPTION\" CONTENT=\"br&#xFB;l&#233;e &copy;\">\n"
        "<META NAME=\"KEYWORDS\" CONTENT=\"na&#239;ve\">\n</HEAD>\n<BODY>\n</BODY>\n</HTML>\n");
  ASSERT_EQ(Run({}).exitCode, 0);
  std::string slide = Read("a.htm");
  // The title keeps every entity as written and gains its position.
  EXPECT_NE(slide.find("<TITLE>Caf&eacute; Cr&#232;me &amp; tea (1 of 1)</TITLE>"), std::string::npos) << slide;
  EXPECT_NE(slide.find("CONTENT=\"br&#xFB;l&#233;e &copy;\""), std::string::npos) << slide;
  EXPECT_NE(slide.find("CONTENT=\"na&#239;ve\""), std::string::npos) << slide;
}

}  // namespace
