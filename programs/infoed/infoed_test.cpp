// infoed as a user runs it, on pages in a folder mapped as drive C:.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "shared/testing/full_output.h"
#include "shared/testing/long_heads.h"
#include "programs/infoed/infoed.h"
#include "shared/testing/usage_text.h"

namespace {

// Usage text the Help test expects on stdout, byte for byte.
const std::string kHelp = UsageText("infoed");

// The page most tests start from. The title holds the entity &amp;, which reports show decoded as
// "Old & gold". The SCRIPT holds a literal "<TITLE>" and an "a<b", so any edit that landed inside
// the script would show up in the whole-file comparisons.
const char kPage[] =
    "<HTML>\n<HEAD>\n<!-- made by hand -->\n<TITLE>Old &amp; gold</TITLE>\n"
    "<META NAME=\"DESCRIPTION\" CONTENT=\"Sea view\">\n"
    "<META NAME=\"KEYWORDS\" CONTENT=\"sunset, sea\">\n"
    "<META NAME=\"SORTORDER\" CONTENT=\"12\">\n"
    "<SCRIPT>if (a<b) document.write(\"<TITLE>\");</SCRIPT>\n"
    "</HEAD>\n<BODY BGCOLOR=white>\n<P>Text</P>\n</BODY>\n</HTML>\n";

// kPage with one piece replaced.
std::string Changed(const std::string& from, const std::string& to) {
  // Only the first occurrence of `from` is replaced. If `from` is absent, find gives npos and
  // std::string::replace throws std::out_of_range, so the test fails loudly rather than comparing
  // against an unchanged page.
  std::string page = kPage;
  page.replace(page.find(from), from.size(), to);
  return page;
}

// Each test gets a fresh TempDrive. The program sees its folder as drive C:, so relative names
// such as "page.htm" resolve inside it.
class InfoedTest : public ::testing::Test {
 protected:
  // Starts the built infoed from WEFT_BIN_DIR. `input` becomes its standard input, which the
  // interactive tests use; the result carries the exit code, stdout and stderr.
  RunResult Run(const std::vector<std::string>& args, const std::string& input = "") {
    RunOptions options;
    options.input = input;
    return RunProgram(std::string(WEFT_BIN_DIR) + "/infoed", args, options);
  }
  // Inode, modification seconds and nanoseconds joined with ':', or "missing" when stat fails.
  // Equal stamps before and after a run mean the file was neither rewritten in place (mtime) nor
  // replaced by a new file (inode), which byte comparison alone cannot show.
  std::string Stamp(const std::string& relative) {
    struct stat st;
    if (stat(drive.Host(relative).c_str(), &st) != 0) return "missing";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + ":" +
           std::to_string(st.st_mtim.tv_nsec);
  }
  // Runs a command that must change page.htm, with its one report line.
  void ExpectChange(const std::vector<std::string>& args, const std::string& report,
                    const std::string& page) {
    // Rewritten on every call so each command starts from kPage, whatever an earlier call did.
    drive.Write("page.htm", kPage);
    RunResult r = Run(args);
    // The last argument labels each failure, since one test makes many calls.
    EXPECT_EQ(0, r.exitCode) << args.back();
    EXPECT_EQ(report, r.out) << args.back();
    EXPECT_EQ("", r.err) << args.back();
    EXPECT_EQ(page, drive.Read("page.htm")) << args.back();
  }
  // Runs a command that must change nothing.
  void ExpectNoChange(const std::vector<std::string>& args) {
    drive.Write("page.htm", kPage);
    std::string before = Stamp("page.htm");
    RunResult r = Run(args);
    EXPECT_EQ(0, r.exitCode) << args.back();
    EXPECT_EQ("No changes were made.\n", r.out) << args.back();
    EXPECT_EQ("", r.err) << args.back();
    EXPECT_EQ(before, Stamp("page.htm")) << args.back();
    EXPECT_EQ(kPage, drive.Read("page.htm"));
  }
  TempDrive drive;
};

// JoinArguments(prefix, argc, argv, first) joins argv[first..argc-1] with single spaces after the
// prefix, with a space only when the prefix is non-empty. first == argc gives "". The result is
// not capped: 1500 x's plus " more text" (10 characters) is 1510.
TEST(InfoedCommandLine, JoinArguments) {
  char a0[] = "infoed", a1[] = "p.htm", a2[] = "/D:+", a3[] = "more", a4[] = "text";
  char* argv[] = {a0, a1, a2, a3, a4};
  EXPECT_STREQ("+ more text", JoinArguments("+", 5, argv, 3));
  EXPECT_STREQ("more text", JoinArguments("", 5, argv, 3));
  EXPECT_STREQ("", JoinArguments("", 5, argv, 5));
  std::string longText(1500, 'x');
  EXPECT_EQ(1510u, JoinArguments(longText.c_str(), 5, argv, 3).Length());
}

// A value too long for its field, typed or given, is refused with the
// field's limit; the page stays as it was.
TEST_F(InfoedTest, ValuesTooLongAreRefused) {
  // The second keyword case passes as text but not as HTML. 990 k's plus " a&b, c&d, e&f, g&h,
  // i&j" is 1014 characters, under 1023. Each of the five '&' grows by four as &amp;, giving 1034,
  // hence "in HTML". The title case joins to 200 + 1 + 100 = 301 > 255. The description case
  // answers Enter for the title, then types 600 d's.
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char* error;
  } cases[] = {
      {{"page.htm", "/K:" + std::string(1100, 'k')}, "",
       "Error:  The keywords are too long for file \"page.htm\" (at most 1023 characters).\n"},
      {{"page.htm", "/K:" + std::string(990, 'k'), "a&b,", "c&d,", "e&f,", "g&h,", "i&j"}, "",
       "Error:  The keywords are too long for file \"page.htm\" (at most 1023 characters in HTML).\n"},
      {{"page.htm", "/T:" + std::string(200, 't'), std::string(100, 'u')}, "",
       "Error:  The title is too long for file \"page.htm\" (at most 255 characters).\n"},
      {{"page.htm"}, "\n" + std::string(600, 'd') + "\n\n\n",
       "Error:  The description is too long for file \"page.htm\" (at most 511 characters).\n"},
  };
  // stderr is searched rather than compared, so the message may come with other text. Files() must
  // still list only page.htm, so no temporary or backup file is left behind after a refusal.
  for (const Case& c : cases) {
    drive.Write("page.htm", kPage);
    RunResult r = Run(c.args, c.input);
    EXPECT_EQ(1, r.exitCode) << c.error;
    EXPECT_NE(std::string::npos, r.err.find(c.error)) << r.err;
    EXPECT_EQ(kPage, drive.Read("page.htm")) << c.error;
    EXPECT_EQ(std::vector<std::string>{"page.htm"}, drive.Files());
  }
}

// No arguments, /?, an unknown option before any file, /C without a file, and the dash form -c all
// print usage and exit 0.
TEST_F(InfoedTest, Help) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"/?"}, {"/X", "page.htm"}, {"/C"}, {"-c"}}) {
    RunResult r = Run(args);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(kHelp, r.out);
    EXPECT_EQ("", r.err);
  }
}

TEST_F(InfoedTest, EachOptionChangesItsField) {
  // The report echoes the two spaces as typed, while the page stores "New title" with one.
  ExpectChange({"page.htm", "/T:New  title"}, "page.htm:  Title = \"New  title\".\n",
               Changed("Old &amp; gold", "New title"));
  // Separate arguments are joined with spaces. A typed '&' is written as &amp; but reported plain.
  ExpectChange({"page.htm", "/t", "Joined", "&", "more"}, "page.htm:  Title = \"Joined & more\".\n",
               Changed("Old &amp; gold", "Joined &amp; more"));
  // A leading '<' prepends to the current title; the report shows the decoded result.
  ExpectChange({"page.htm", "/T:<Photo: "}, "page.htm:  Title = \"Photo: Old & gold\".\n",
               Changed("Old &amp; gold", "Photo: Old &amp; gold"));
  // A leading '+' appends with one space between.
  ExpectChange({"page.htm", "/D:+", "more", "text"},
               "page.htm:  Description = \"Sea view more text\".\n",
               Changed("Sea view", "Sea view more text"));
  // '?old=new' replaces text; "sea" matched "Sea", so the match ignores case. The option also
  // works with '-' instead of '/'.
  ExpectChange({"page.htm", "-D?sea=Lake"}, "page.htm:  Description = \"Lake view\".\n",
               Changed("Sea view", "Lake view"));
  // Sort order takes only its own argument, so "ignored" is dropped.
  ExpectChange({"page.htm", "/S:7", "ignored"}, "page.htm:  Sort Order = \"7\".\n",
               Changed("\"12\"", "\"7\""));
  // /S takes its own argument only: here the empty value removes the element.
  ExpectChange({"page.htm", "/S", "12"}, "page.htm:  Sort Order = \"\".\n",
               Changed("<META NAME=\"SORTORDER\" CONTENT=\"12\">\n", ""));
  // A missing field gets a new META line, placed here after the existing METAs and ahead of the
  // SCRIPT.
  ExpectChange({"page.htm", "/F:../next.htm"}, "page.htm:  Forward URL = \"../next.htm\".\n",
               Changed("<SCRIPT>", "<META NAME=\"FORWARD\" CONTENT=\"../next.htm\">\n<SCRIPT>"));
  // Keyword arguments are joined like other text, giving "dunes, sky".
  ExpectChange({"page.htm", "/K:dunes,", "sky"}, "page.htm:  Keywords = \"dunes, sky\".\n",
               Changed("sunset, sea", "dunes, sky"));
  // /M edits the list item by item: '+' adds dunes at the end, '-' removes sea.
  ExpectChange({"page.htm", "/M:+dunes,-sea"}, "page.htm:  Keywords = \"sunset, dunes\".\n",
               Changed("sunset, sea", "sunset, dunes"));
  // The whole BODY attribute list is replaced. Single quotes become double quotes, an unquoted
  // value stays unquoted, and names keep the case typed.
  ExpectChange({"page.htm", "/B:bgcolor='black'", "text=red"},
               "page.htm:  Body = \"bgcolor=\"black\" text=red\".\n",
               Changed("<BODY BGCOLOR=white>", "<BODY bgcolor=\"black\" text=red>"));
}

TEST_F(InfoedTest, OptionsThatChangeNothing) {
  // "Sunset" counts as already present against "sunset", so keyword matching ignores case here.
  ExpectNoChange({"page.htm", "/M:+Sunset"});
  // The same attribute text as the page holds is no change, so the file keeps its stamp.
  ExpectNoChange({"page.htm", "/B:BGCOLOR=white"});
  // The body text repeated: the second run changes nothing.
  drive.Write("page.htm", kPage);
  // The first run rewrites BGCOLOR=white as bgcolor="white". The second run compares the same
  // normalized text and writes nothing.
  EXPECT_EQ(0, Run({"page.htm", "/B:bgcolor='white'"}).exitCode);
  std::string written = drive.Read("page.htm");
  EXPECT_EQ(Changed("<BODY BGCOLOR=white>", "<BODY bgcolor=\"white\">"), written);
  std::string before = Stamp("page.htm");
  RunResult r = Run({"page.htm", "/B:bgcolor='white'"});
  EXPECT_EQ("No changes were made.\n", r.out);
  EXPECT_EQ(before, Stamp("page.htm"));

  // Body text beyond the 511 characters a page keeps is refused, never cut:
  // the page stays as it was.
  std::string longBody = "/B:onLoad='" + std::string(600, 'x') + "'";
  r = Run({"page.htm", longBody});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Error:  The BODY attributes are too long for file \"page.htm\" (at most 511 characters).\n",
            r.err);
  EXPECT_EQ(before, Stamp("page.htm"));
}

TEST_F(InfoedTest, ImagePagesAndTheFileNameMacro) {
  drive.Write("photo.htm", "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n");
  // An image name stands for the page beside it with the .htm ending. %FILENAME% expands to that
  // page's name, and a new TITLE goes right after <HEAD>.
  RunResult r = Run({"photo.jpg", "/T:%FILENAME%"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("photo.htm:  Title = \"photo.htm\".\n", r.out);
  EXPECT_EQ("<HEAD>\n<TITLE>photo.htm</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n", drive.Read("photo.htm"));

  drive.Write("sub/IMG_7.HTM", "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n");
  // The report keeps the path and case as typed, with the ending in matching case (.HTM).
  // %FILENAME% expands to the lower-case base name "img_7.htm".
  r = Run({"C:/sub/IMG_7.JPG", "/D:Shot %FILENAME%"});
  EXPECT_EQ("C:/sub/IMG_7.HTM:  Description = \"Shot img_7.htm\".\n", r.out);
  EXPECT_EQ("<HEAD>\n<META NAME=\"DESCRIPTION\" CONTENT=\"Shot img_7.htm\">\n</HEAD>\n<BODY>\n</BODY>\n",
            drive.Read("sub/IMG_7.HTM"));

  // Only the base name's extension is replaced.
  drive.Write("my.pics/notes.htm", "<HEAD>\n</HEAD>\n<BODY>\n</BODY>\n");
  // A name without an ending gets ".htm". The dot in the folder name "my.pics" is not taken as an
  // ending, and the backslash stays as typed in the report.
  r = Run({"my.pics\\notes", "/S:3"});
  EXPECT_EQ("my.pics\\notes.htm:  Sort Order = \"3\".\n", r.out);
  EXPECT_FALSE(drive.Exists("my.htm"));
}

TEST_F(InfoedTest, CreateMode) {
  // /C before the file name creates a missing page as a bare HEAD/BODY skeleton and then applies
  // the edit.
  RunResult r = Run({"/C", "new.htm", "/T:New"});
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ("new.htm:  Title = \"New\".\n", r.out);
  EXPECT_EQ("<HEAD>\n<TITLE>New</TITLE>\n</HEAD>\n<BODY>\n</BODY>\n", drive.Read("new.htm"));

  // Without /C, a missing page is an error and nothing is created.
  r = Run({"other.htm", "/T:New"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Error:  Can't open file \"other.htm\".\n", r.err);

  // A page that exists but cannot be read is not replaced by a skeleton.
  drive.MakeDir("dir.htm");
  // dir.htm exists as a folder. Even with -c it is reported as unopenable, and the file list shows
  // no page written in its place.
  r = Run({"-c", "dir.htm", "/T:New"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("Error:  Can't open file \"dir.htm\".\n", r.err);
  EXPECT_EQ((std::vector<std::string>{"new.htm"}), drive.Files());
}

// Every case must fail with exit 1 before anything is written. That includes the create-mode
// cases, whose new.htm must not appear. Syntax errors echo the offending rest of the expression on
// a line indented twelve spaces.
TEST_F(InfoedTest, BadOptionsTouchNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"page.htm", "x"}, "Error:  command-line option \"x\" is invalid.\n"},
      {{"page.htm", "/Q:x"}, "Error:  command-line option \"/Q:x\" is invalid.\n"},
      {{"page.htm", "/"}, "Error:  command-line option \"/\" is invalid.\n"},
      {{"page.htm", "/C"}, "Error:  command-line option \"/C\" must appear before the file name.\n"},
      {{"/C", "new.htm", "/X"}, "Error:  command-line option \"/X\" is invalid.\n"},
      // A condition with text left over would stop or pass the operations silently.
      {{"page.htm", "/M:?sea),=shore"}, "Error:  expression syntax error.\n            ?sea)\n"},
      {{"page.htm", "-m", "+a,", "!\"_x\"", "y"},
       "Error:  expression syntax error.\n            !\"_x\" y\n"},
      {{"/C", "new.htm", "/M:!#x"}, "Error:  expression syntax error.\n            !#x\n"},
  };
  drive.Write("page.htm", kPage);
  std::string before = Stamp("page.htm");
  for (const Case& c : cases) {
    RunResult r = Run(c.args);
    EXPECT_EQ(1, r.exitCode) << c.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ(c.err, r.err);
  }
  EXPECT_EQ(before, Stamp("page.htm"));
  EXPECT_EQ(std::vector<std::string>{"page.htm"}, drive.Files());
}

TEST_F(InfoedTest, FailedWritesReportNoChange) {
  // A page with no HEAD cannot take a new META and is refused unchanged.
  drive.Write("bare.htm", "<P>No head\n");
  RunResult r = Run({"bare.htm", "/D:New"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Error:  Bad header format in file \"bare.htm\".\n", r.err);
  EXPECT_EQ("<P>No head\n", drive.Read("bare.htm"));

  drive.Write("page.htm", kPage);
  // With the page read-only, the error carries the system's reason on its own line indented eight
  // spaces. The file list shows no leftover temporary file.
  chmod(drive.Host("page.htm").c_str(), 0444);
  r = Run({"page.htm", "/T:New"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Error:  Can't replace file \"page.htm\".\n        Access is denied.\n", r.err);
  EXPECT_EQ(kPage, drive.Read("page.htm"));
  EXPECT_EQ((std::vector<std::string>{"bare.htm", "page.htm"}), drive.Files());
  // Write permission is given back before the fixture ends.
  chmod(drive.Host("page.htm").c_str(), 0644);
}

// A page on a full disk: the new page cannot be written, and the message
// says why.
TEST_F(InfoedTest, AFullDiskIsReportedWithItsReason) {
  drive.Write("seed/page.htm", kPage);
  drive.MakeDir("disk");
  RunOptions options;
  // WEFTDRIVES maps drive letters to host folders: C: to the fixture's folder, D: to "disk".
  options.env["WEFTDRIVES"] = "C=" + drive.Host() + ";D=" + drive.Host("disk");
  RunResult r = RunProgramOnFullDrive(std::string(WEFT_BIN_DIR) + "/infoed", {"D:\\page.htm", "/T:New"},
                                      drive.Host("disk"), options, drive.Host("seed"));
  // On hosts where no full drive can be mounted, the test is skipped rather than failed.
  if (r.exitCode == kNoFullDrive) GTEST_SKIP() << "no full disk can be mounted here";
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Error:  Error writing file \"D:\\page.htm\".\n        There is not enough space on the disk.\n", r.err);
}

TEST_F(InfoedTest, Interactive) {
  drive.Write("page.htm", kPage);
  // The CR of the CR LF line ending is dropped and the run of spaces collapses to one. The empty
  // second line keeps the description, and "7" sets the sort order. Input ends before the Forward
  // URL prompt, which then counts as no change. Answers come from stdin unechoed, so all four
  // prompts share one output line.
  RunResult r = Run({"page.htm"}, "A   new title\r\n\n7\n");  // ends before the last answer
  EXPECT_EQ(0, r.exitCode);
  EXPECT_EQ(
      "Title:        Old & gold\n"
      "Description:  Sea view\n"
      "Sort Order:   12\n"
      "Forward URL:  \n\n"
      "Press Enter for no change.\n"
      "New Title:  New Description:  New Sort Order:  New Forward URL:  \n"
      "Title:        A new title\n"
      "Description:  Sea view\n"
      "Sort Order:   7\n"
      "Forward URL:  \n\n"
      "Changes have been saved.\n",
      r.out);
  EXPECT_EQ("", r.err);
  std::string expected = Changed("Old &amp; gold", "A new title");
  // Replaces the four characters "12" with their quotes by "7" with its quotes.
  expected.replace(expected.find("\"12\""), 4, "\"7\"");
  EXPECT_EQ(expected, drive.Read("page.htm"));

  // Enter on every prompt changes nothing; typed text is taken as it is,
  // without edit strings.
  drive.Write("page.htm", kPage);
  std::string before = Stamp("page.htm");
  // Four empty answers leave every field as it was, so nothing is written.
  r = Run({"page.htm"}, "\n\n\n\n");
  EXPECT_EQ(0, r.exitCode);
  EXPECT_NE(std::string::npos, r.out.find("\nNo changes were made.\n"));
  EXPECT_EQ(before, Stamp("page.htm"));
  // An edit string such as "-*" typed at a prompt is stored literally as the title.
  r = Run({"page.htm"}, "-*\n");
  EXPECT_NE(std::string::npos, r.out.find("\nTitle:        -*\n"));
}

}  // namespace

namespace {

// Pages as they come on a Linux site: through a symbolic link, with a
// second name (hard link), with entities the editor does not decode, with
// CR LF line ends, and a UTF-16 page it cannot edit.
TEST_F(InfoedTest, PagesAreEditedWhereTheyAreAndAsTheyAre) {
  drive.Write("real/page.htm", kPage);
  drive.Link("site/page.htm", "../real/page.htm");
  ASSERT_EQ(0, Run({"C:\\site\\page.htm", "/T:Linked"}).exitCode);
  EXPECT_EQ(Changed("Old &amp; gold", "Linked"), drive.Read("real/page.htm"));
  EXPECT_EQ(std::vector<std::string>{"page.htm"}, drive.Files("site"));
  struct stat st;
  ASSERT_EQ(0, lstat(drive.Host("site/page.htm").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  drive.Write("page.htm", kPage);
  // A second hard link to the same file. After the edit, other.htm shows the new text and shares
  // page.htm's inode, so the page was rewritten in place rather than replaced.
  ASSERT_EQ(0, link(drive.Host("page.htm").c_str(), drive.Host("other.htm").c_str()));
  ASSERT_EQ(0, Run({"page.htm", "/D:Both names"}).exitCode);
  EXPECT_EQ(Changed("Sea view", "Both names"), drive.Read("other.htm"));
  // Only the inode part of each stamp is compared.
  EXPECT_EQ(Stamp("page.htm").substr(0, Stamp("page.htm").find(':')),
            Stamp("other.htm").substr(0, Stamp("other.htm").find(':')));

  // Entities the editor leaves encoded, and CR LF line ends, both of which must survive an edit.
  const std::string accents =
      "<HTML>\r\n<HEAD>\r\n<TITLE>Caf&eacute; &copy;</TITLE>\r\n"
      "<META NAME=\"DESCRIPTION\" CONTENT=\"Cr&#232;me&nbsp;br&#xFB;l&#233;e\">\r\n"
      "</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";
  drive.Write("accents.htm", accents);
  RunResult r = Run({"accents.htm", "/T:+ (2)"});
  EXPECT_EQ(0, r.exitCode) << r.err;
  std::string expected = accents;
  // Only the appended " (2)" is new. &eacute;, &copy; and every CR LF are written back as they
  // were.
  expected.replace(expected.find("&copy;"), 6, "&copy; (2)");
  EXPECT_EQ(expected, drive.Read("accents.htm"));
  r = Run({"accents.htm", "/K:sea"});
  EXPECT_EQ(0, r.exitCode) << r.err;
  // The new KEYWORDS META goes just before </HEAD> and takes the page's CR LF ending.
  expected.replace(expected.find("</HEAD>"), 0, "<META NAME=\"KEYWORDS\" CONTENT=\"sea\">\r\n");
  EXPECT_EQ(expected, drive.Read("accents.htm"));

  // A byte-order mark and each ASCII character followed by a zero byte. The editor refuses such a
  // page for its NUL bytes and leaves it byte for byte.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<HTML><HEAD><TITLE>T</TITLE></HEAD></HTML>")) utf16 += std::string{c, '\0'};
  drive.Write("wide.htm", utf16);
  r = Run({"wide.htm", "/T:New"});
  EXPECT_EQ(1, r.exitCode);
  EXPECT_EQ("Error:  Can't edit file \"wide.htm\" (it holds NUL bytes).\n", r.err);
  EXPECT_EQ(utf16, drive.Read("wide.htm"));
}

}  // namespace

namespace {

// A page whose title (300 characters), description (600) and keyword list
// (200 keywords, 1,398 characters) are longer than the editors' fields, as
// another tool or an older version wrote them.
const std::string kLongTitle = std::string(150, 'a') + "zzz" + std::string(147, 'b');
// 300 + 3 + 297 = 600 characters, with "ddd" at the middle.
const std::string kLongDescription = std::string(300, 'c') + "ddd" + std::string(297, 'e');
// 200 keywords of five characters plus 199 ", " separators: 1000 + 398 = 1398 characters.
const std::string kLongKeywords = NumberedKeywords(200);

// An edit of a value longer than its field applies to the whole value: the
// result is written whole, or refused, with the length the page allows
// named, when it grows past what the page held; the other fields stay.
TEST_F(InfoedTest, LongValuesAreEditedWhole) {
  const std::string page = PageWithHead(kLongTitle, kLongDescription, kLongKeywords);
  const std::string cutTitle = std::string(150, 'a') + std::string(147, 'b');
  const std::string cutDescription = std::string(300, 'c') + std::string(297, 'e');
  const std::string fewerKeywords = kLongKeywords.substr(7);  // without "kw001, "
  // The limit for growth is what the page already held, not the field size. Removing kw001 (7
  // characters with its separator) leaves 1391. Adding ", kw201" brings it back to exactly 1398,
  // which is accepted, while adding kw201 alone would reach 1405 and is refused. A 1391-character
  // /K value passes although it exceeds 1023.
  struct Case {
    std::vector<std::string> args;
    std::string written;  // empty: refused with `error`
    std::string error;
  } cases[] = {
      {{"p.htm", "/T:-zzz"}, PageWithHead(cutTitle, kLongDescription, kLongKeywords), ""},
      {{"p.htm", "/T:?zzz=yyy"}, PageWithHead(std::string(150, 'a') + "yyy" + std::string(147, 'b'),
                                           kLongDescription, kLongKeywords), ""},
      {{"p.htm", "/T:Short"}, PageWithHead("Short", kLongDescription, kLongKeywords), ""},
      {{"p.htm", "/T:+z"}, "", "The title is too long for file \"p.htm\" (at most 300 characters)"},
      {{"p.htm", "/D:-ddd"}, PageWithHead(kLongTitle, cutDescription, kLongKeywords), ""},
      {{"p.htm", "/D:<x"}, "", "The description is too long for file \"p.htm\" (at most 600 characters)"},
      {{"p.htm", "/M:-kw001"}, PageWithHead(kLongTitle, kLongDescription, fewerKeywords), ""},
      {{"p.htm", "/M:-kw001,+kw201"}, PageWithHead(kLongTitle, kLongDescription, fewerKeywords + ", kw201"), ""},
      {{"p.htm", "/M:+kw201"}, "", "The keywords are too long for file \"p.htm\" (at most 1398 characters)"},
      {{"p.htm", "/K:" + fewerKeywords}, PageWithHead(kLongTitle, kLongDescription, fewerKeywords), ""},
  };
  for (const Case& c : cases) {
    drive.Write("p.htm", page);
    RunResult r = Run(c.args);
    // An empty `written` marks a refusal: exit 1, the error alone on stderr, and the page
    // unchanged.
    if (c.written.empty()) {
      EXPECT_EQ(1, r.exitCode) << c.args[1];
      EXPECT_EQ("", r.out);
      EXPECT_EQ("Error:  " + c.error + ".\n", r.err) << c.args[1];
      EXPECT_EQ(page, drive.Read("p.htm")) << c.args[1];
    } else {
      EXPECT_EQ(0, r.exitCode) << c.args[1] << ": " << r.err;
      EXPECT_EQ(c.written, drive.Read("p.htm")) << c.args[1];
    }
    // No temporary file may remain after either outcome.
    EXPECT_EQ(std::vector<std::string>{"p.htm"}, drive.Files());
  }
  // The interactive prompts show the whole values.
  drive.Write("p.htm", page);
  RunResult r = Run({"p.htm"}, "\n\n\n\n");
  // find returning 0 means stdout begins with the full 300-character title and 600-character
  // description.
  EXPECT_EQ(0, r.out.find("Title:        " + kLongTitle + "\nDescription:  " + kLongDescription + "\n"));
}

// The record that pagebase, which reads heads as every site tool does,
// makes of C:\page.htm: title, description and keywords.
std::string PagebaseRecord() {
  // Runs pagebase with no arguments and scans its output lines for C:\page.htm's record.
  RunResult r = RunProgram(std::string(WEFT_BIN_DIR) + "/pagebase", {}, RunOptions());
  for (size_t start = 0; start < r.out.size();) {
    size_t end = r.out.find('\n', start);
    std::string line = r.out.substr(start, end - start);
    // A last line without '\n' runs to the end of the output, and start jumps past it to end the
    // loop.
    start = end == std::string::npos ? r.out.size() : end + 1;
    std::vector<std::string> fields;
    // The loop runs while `at` does not pass the line's end, so a trailing tab yields a final
    // empty field and an empty line yields one empty field.
    for (size_t at = 0; at <= line.size();) {
      size_t tab = line.find('\t', at);
      if (tab == std::string::npos) tab = line.size();
      fields.push_back(line.substr(at, tab - at));
      at = tab + 1;
    }
    // Field 1 is the path. Fields 0, 2 and 3 hold title, description and keywords, as the expected
    // records in `edits` show.
    if (fields.size() > 3 && fields[1] == "C:\\page.htm") return fields[0] + "|" + fields[2] + "|" + fields[3];
  }
  return "(no record)";
}

// Heads with tags whose quotes the scanner and browsers read differently,
// small and followed by a long body: each edit lands where pagebase reads
// it, or is refused with "Bad header format" and the page left byte for
// byte. Never a META or TITLE in the body, never a second TITLE.
TEST_F(InfoedTest, QuoteBrokenHeadsAreEditedWhereReadOrRefused) {
  // pagebase lists pages that have keywords.
  const std::string rest =
      "<TITLE>Old</TITLE>\n<META NAME=\"DESCRIPTION\" CONTENT=\"Desc\">\n"
      "<META NAME=\"KEYWORDS\" CONTENT=\"kw\">\n</HEAD>\n";
  std::string longBody = "<BODY>\n";
  // 200 paragraphs, making the page far longer than the short body.
  for (int i = 0; i < 200; ++i) longBody += "<P CLASS=\"para\">Line " + std::to_string(i) + " of the page.</P>\n";
  longBody += "</BODY>\n";
  struct Head {
    const char* name;
    std::string head;
    bool placed;
  } heads[] = {
      {"'>' inside a quoted value", "<HEAD>\n<META NAME=\"AUTHOR\" CONTENT=\"Ann > Bob\">\n", true},
      {"a quote opened and never closed", "<HEAD>\n<META NAME=\"AUTHOR\" CONTENT=\"Ann>\n", false},
      {"a quote inside an unquoted value", "<HEAD>\n<META NAME=AUTHOR CONTENT=Ann's>\n", false},
      {"the charset tag of one editor", "<HEAD>\n<meta charset=big5\" />\n", false},
      {"a quote left open at the end", "<HEAD>\n", true},
  };
  struct Edit {
    const char* option;
    const char* record;  // what pagebase reads after it
  } edits[] = {
      {"/T:New & more", "New & more|Desc|kw"},
      {"/D:New & more", "Old|New & more|kw"},
      {"/K:new, more", "Old|Desc|new, more"},
  };
  for (const Head& h : heads) {
    for (const std::string& body : {std::string("<BODY>\n<P>Text</P>\n</BODY>\n"), longBody}) {
      std::string page = h.head + rest + body;
      // For this head, the body is a BODY tag whose quote never closes. Both passes of the body
      // loop then build the same page and differ only in label.
      if (std::string(h.name) == "a quote left open at the end") page = h.head + rest + "<BODY BGCOLOR=\"white>\n";
      for (const Edit& e : edits) {
        // The short body is 28 characters, so more than 100 marks the long one.
        std::string label = std::string(h.name) + (body.size() > 100 ? ", long body: " : ": ") + e.option;
        drive.Write("page.htm", page);
        RunResult r = Run({"page.htm", e.option});
        // Heads the editor cannot place must fail with Bad header format and leave the page byte
        // for byte.
        if (!h.placed) {
          EXPECT_EQ(1, r.exitCode) << label;
          EXPECT_EQ("Error:  Bad header format in file \"page.htm\".\n", r.err) << label;
          EXPECT_EQ(page, drive.Read("page.htm")) << label;
          continue;
        }
        EXPECT_EQ(0, r.exitCode) << label << ": " << r.err;
        EXPECT_EQ(e.record, PagebaseRecord()) << label;
        std::string written = drive.Read("page.htm");
        // The first and last "<TITLE>" coincide, so the page holds at most one title.
        EXPECT_EQ(written.find("<TITLE>"), written.rfind("<TITLE>")) << label;
        // Everything from </HEAD> on must be untouched, so no TITLE or META was put into the body.
        EXPECT_EQ(written.substr(written.find("</HEAD>")), page.substr(page.find("</HEAD>"))) << label;
      }
    }
  }
}

}  // namespace
