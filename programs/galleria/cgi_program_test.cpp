// The built galleria answering CGI requests from an index database, and
// writing searchable and sequence index pages, as a user runs it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/test_support.h"
#include "shared/testing/full_output.h"

namespace {

namespace fs = std::filesystem;

// Appears verbatim in the head of every page below, right after the title.
const char kGenerator[] =
    "<META NAME=\"GENERATOR\" CONTENT=\"Tessarin Index Builder, v2.10 by Dunmarrow\">\n";

// The constructors that every searchable page defines before its hlink and slide arrays.
const char kConstructors[] =
    "function HLink(title, href, thumbnail, width, height, description, keywords) {\n"
    "  this.title=title;\n"
    "  this.href=href;\n"
    "  this.thumbnail=thumbnail;\n"
    "  this.width=width;\n"
    "  this.height=height;\n"
    "  this.description=description;\n"
    "  this.keywords=keywords;\n"
    "}\n\n"
    "function Slide(title, href, description, keywords) {\n"
    "  this.title=title;\n"
    "  this.href=href;\n"
    "  this.description=description;\n"
    "  this.keywords=keywords;\n"
    "}\n\n";

// Opens each sequence page's script: it cuts the page's URL after its last slash or backslash and
// reads the start page from up to eight characters after the #, defaulting to 1.
const char kStartScript[] =
    "basePath = location.href;\n"
    "i = basePath.lastIndexOf('/');\n"
    "j = basePath.lastIndexOf('\\\\');\n"
    "if (j > i) i = j;\n"
    "basePath = basePath.substring(0, i+1);\n"
    "startPage = parseInt(location.hash.substring(1,9));\n"
    "if (isNaN(startPage)) startPage = 1;\n"
    "backLink = document.referrer;\n";

// The warning block that every result page carries for browsers without scripts.
const char kNoScriptBlock[] =
    "<NOSCRIPT>\n"
    "<P><TABLE BORDER=4 WIDTH=\"100%\" BGCOLOR=YELLOW><TR><TD><CENTER>\n"
    "<FONT SIZE=5 COLOR=RED><STRONG>Warning: JavaScript is not available!</STRONG></FONT><BR>\n"
    "<FONT COLOR=BLACK>Please enable JavaScript or use a browser that supports JavaScript to "
    "display this document.</FONT>\n"
    "</CENTER></TD></TR></TABLE></P>\n"
    "</NOSCRIPT>\n\n";

// One database line: title, path and the remaining fields, which rest already holds joined by
// tabs.
std::string Record(const std::string& title, const std::string& path, const std::string& rest) {
  return title + "\t" + path + "\t" + rest + "\n";
}

// All five entries carry the keyword sea, yet the expected pages show only four of them: Beach and
// Sunset as slides, Harbour as a link and Rome as a set. Video appears in none, and a count of 1
// gives four pages. Beach's thumbnail field is a path relative to its folder followed by
// :width,height, which shows up as /photos/trip/thumbs/tn_beach_jpg.jpg at 96 by 72.
const std::string kDatabase =
    Record("Beach", "C:\\site\\trip\\beach.jpg",
           "Sand & sea\tsea, sand\t\tthumbs\\tn_beach_jpg.jpg:96,72\t50\t0\t0002") +
    Record("Harbour", "C:\\site\\trip\\harbour.htm", "\tsea, boat\t\t\t40\t0\t0001") +
    Record("Rome", "C:\\site\\rome\\index.htm", "City\tcity, sea\t\tthumb.jpg:80,60\t50\t0\t0020") +
    Record("Sunset", "C:\\site\\trip\\sunset.jpg", "\tsea\t\t\t50\t0\t0002") +
    Record("Video", "C:\\site\\trip\\video.htm", "\tsea\t\t\t50\t0\t0004");

// C:\site is served under /photos, so C:\site\trip\beach.jpg becomes /photos/trip/beach.htm. The
// config parameter picks one of the named sections, and without one the result page is used.
const char kCgiIni[] =
    "slides=window\n"
    "indexdb=index.db\n"
    "workingdir=C:\\site\n"
    "startdir=C:\\site\n"
    "starturl=/photos\n"
    "cgiurl=/cgi-bin/galleria\n"
    "cachedir=C:\\site\n"
    "[search]\n"
    "index=searchable\n"
    "[sequence]\n"
    "index=sequence\n"
    "[shuffled]\n"
    "shuffle=yes\n";

// A copy of the program in C:\cgi-bin with its "weftcgi.ini", the site in
// C:\site with its icons and index database.
class CgiProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.MakeDir("cgi-bin");
    program = drive.Host("cgi-bin/galleria");
    // A copy rather than a link, so the program's own folder is C:\cgi-bin, which is where
    // weftcgi.ini is written.
    fs::copy_file(ProgramPath("galleria"), program, fs::copy_options::overwrite_existing);
    drive.Write("cgi-bin/weftcgi.ini", kCgiIni);
    for (const char* name : {"slides.htm", "search.htm", "controls.htm", "index.js"}) {
      // Empty files are enough, since the expected pages only refer to them by URL.
      drive.Write(std::string("site/icons/") + name, "");
    }
    drive.Write("site/index.db", kDatabase);
  }
  RunResult Request(const std::string& query) {
    RunOptions options;
    options.cwd = drive.Host("cgi-bin");
    // A GET request carries its whole query in QUERY_STRING.
    options.env = {{"REQUEST_METHOD", "GET"}, {"QUERY_STRING", query}};
    // Values from the environment the tests run in must not reach the program.
    options.unset = {"WEFTLOG", "CONTENT_LENGTH"};
    return RunProgram(program, {}, options);
  }
  // The head of a page of CGI output up to its FILEINFO line.
  static std::string Head(const std::string& fileInfo) {
    // The title is the site folder's name, and fileInfo is the summary the page carries in its
    // FILEINFO meta line.
    return std::string("Content-type:  text/html\n\n<HTML>\n<HEAD>\n<TITLE>site</TITLE>\n") +
           kGenerator + "<META NAME=\"FILEINFO\" CONTENT=\"" + fileInfo + "\">\n" +
           "<META HTTP-EQUIV=\"Content-Script-Type\" CONTENT=\"text/javascript\">\n";
  }
  // The sequence page of the query "sea" (the section [sequence]).
  static std::string SequencePage() {
    // Only the two images, Beach and Sunset, become pages; Harbour and Rome are left out along
    // with Video.
    return Head("0 slides, 0 bytes; {0, 0, 0, 0, 0, 0, 0}; FRAMESET") +
           "\n<SCRIPT LANGUAGE=\"JavaScript1.1\">\n<!--\n" + kStartScript +
           "\npages=2\n"
           "page=new Array(pages);\n"
           "page[0]=\"/photos/trip/beach.htm\";\n"
           "page[1]=\"/photos/trip/sunset.htm\";\n"
           "// -->\n</SCRIPT>\n"
           "</HEAD>\n\n"
           "<FRAMESET COLS=\"100,*\" onLoad=\"if (contentStale) "
           "parent.inputFrame.displayCurrentPage()\">\n"
           "  <FRAME SRC=\"/photos/icons/controls.htm\" NAME=\"inputFrame\">\n"
           "  <FRAME SRC=\"javascript:'<BODY></BODY>'\" NAME=\"contentFrame\">\n"
           "</FRAMESET>\n"
           "</HTML>\n";
  }
  // A formatted result page: its summary, slide array, listings and page links.
  static std::string ResultPage(const std::string& fileInfo, const std::string& slides,
                                const std::string& listings, const std::string& pageLinks) {
    // The back link points at ../index.htm under the label [root]. Listings and page links go
    // between the two rules at the end of the body.
    return Head(fileInfo) +
           "<SCRIPT LANGUAGE=\"JavaScript1.1\" SRC=\"/photos/icons/index.js\"></SCRIPT>\n" +
           "<SCRIPT LANGUAGE=\"JavaScript1.1\">\n<!--\n" + "iconDir=\"/photos/icons\";\n" +
           slides + "// -->\n</SCRIPT>\n" + "</HEAD>\n\n" + "<BODY>\n" +
           "<CENTER>\nBack to\n<A HREF=\"../index.htm\">[root]</A>\n</CENTER>\n\n\n" +
           kNoScriptBlock +
           "<HR>\n<CENTER>\n<BIG><BIG><BIG><B>site</B></BIG></BIG></BIG>\n</CENTER>\n<HR>\n" +
           "\n<P>\n" + listings + "<P>\n<HR>\n" + pageLinks +
           "\n<P>\n" + "</BODY>\n" + "</HTML>\n";
  }
  // The site is left as it was, but for the result cache.
  void ExpectSiteUntouched(bool withCache) {
    // The sorted files of C:\site; cache.db sorts first when it is present.
    std::vector<std::string> files = {"icons/controls.htm", "icons/index.js",
                                      "icons/search.htm", "icons/slides.htm", "index.db"};
    if (withCache) files.insert(files.begin(), "cache.db");
    EXPECT_EQ(drive.Files("site"), files);
  }

  TempDrive drive;
  std::string program;
};

TEST_F(CgiProgramTest, ResultPagesOfAQuery) {
  // Two results per page, with an id, so the result set is kept in cache.db for the later pages.
  RunResult first = Request("query=sea&count=2&id=s1");
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.err, "");
  // Page 1 shows Beach as slide 0 with its thumbnail and Harbour as a plain link; the link to page
  // 2 and the Next link both carry first=2.
  EXPECT_EQ(first.out,
            ResultPage("0 slides, 0 bytes; {0, 0, 0, 0, 0, 0, 0}",
                       "pages=1;\npage=new Array(pages);\npage[0]=\"/photos/trip/beach.htm\";\n",
                       "<TABLE BORDER=0>\n"
                       "<TR VALIGN=BOTTOM><TD><A HREF=\"javascript:SlideLink(0)\"><IMG "
                       "SRC=\"/photos/trip/thumbs/tn_beach_jpg.jpg\" WIDTH=96 HEIGHT=72></A></TD>"
                       "<TD><A HREF=\"javascript:SlideLink(0)\">Beach</A></TD><TD WIDTH=16>&nbsp;"
                       "</TD><TD>Sand &amp; sea</TD></TR>\n"
                       "<TR VALIGN=BOTTOM><TD></TD><TD><A HREF=\"/photos/trip/harbour.htm\">"
                       "Harbour</A></TD></TR>\n"
                       "</TABLE>\n",
                       "<STRONG>Result Pages:</STRONG>&nbsp;\n"
                       " <STRONG>1</STRONG>\n"
                       " <A HREF=\"/cgi-bin/galleria?query=sea&amp;id=s1&amp;first=2&amp;count=2\">"
                       "2</A>&nbsp;&nbsp;\n"
                       " <STRONG><A HREF=\"/cgi-bin/galleria?query=sea&amp;id=s1&amp;first=2&amp;"
                       "count=2\">[Next >>]</A></STRONG>"));
  // The id made the program write cache.db beside the database, and nothing else changed.
  ExpectSiteUntouched(true);

  // From first=2, Rome comes as a set with its thumbnail and Sunset under Singles, and FILEINFO
  // now counts one set; Prev and the link to page 1 carry first=0.
  RunResult second = Request("query=sea&count=2&id=s1&first=2");
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(second.out,
            ResultPage("0 slides in 1 set, 0 bytes; {0, 0, 0, 0, 0, 0, 1}",
                       "pages=1;\npage=new Array(pages);\npage[0]=\"/photos/trip/sunset.htm\";\n",
                       "<TABLE>\n<TR>\n"
                       "<TD><A HREF=\"/photos/rome/index.htm\"><IMG SRC=\"/photos/rome/thumb.jpg\" "
                       "WIDTH=80 HEIGHT=60></A></TD>\n"
                       "<TD><A HREF=\"/photos/rome/index.htm\">Rome</A><BR><SMALL>City</SMALL>"
                       "</TD>\n"
                       "</TR>\n</TABLE>\n"
                       "<H3>Singles</H3>\n"
                       "<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=0>\n"
                       "<TR VALIGN=TOP><TD><A HREF=\"javascript:SlideLink(0)\">Sunset</A></TD>"
                       "</TR>\n"
                       "</TABLE>\n",
                       "<STRONG>Result Pages:</STRONG>&nbsp;\n"
                       " <STRONG><A HREF=\"/cgi-bin/galleria?query=sea&amp;id=s1&amp;first=0&amp;"
                       "count=2\">[<< Prev]</A></STRONG>&nbsp;&nbsp;\n"
                       " <A HREF=\"/cgi-bin/galleria?query=sea&amp;id=s1&amp;first=0&amp;count=2\">"
                       "1</A>\n"
                       " <STRONG>2</STRONG>"));
}

TEST_F(CgiProgramTest, RequestTextReachesThePageOnlyFormEncoded) {
  // A form-encoded query that contains a quoted script tag; at one result per page it yields three
  // pages.
  RunResult run = Request("query=sea+%7C+TITLE+%3D+%22%3Cscript%3E%22&count=1&type=f");
  EXPECT_EQ(run.exitCode, 0);
  // Only the page links are compared, from their heading up to the paragraph that follows them.
  size_t links = run.out.find("<STRONG>Result Pages:</STRONG>");
  ASSERT_NE(links, std::string::npos) << run.out;
  // Every link repeats the query exactly as it arrived, still encoded, together with type=f;
  // first=1 goes to page 2 and to Next, and first=2 goes to page 3.
  EXPECT_EQ(run.out.substr(links, run.out.find("\n<P>\n", links) - links),
            "<STRONG>Result Pages:</STRONG>&nbsp;\n"
            " <STRONG>1</STRONG>\n"
            " <A HREF=\"/cgi-bin/galleria?query=sea+%7C+TITLE+%3D+%22%3Cscript%3E%22&amp;type=f"
            "&amp;first=1&amp;count=1\">2</A>\n"
            " <A HREF=\"/cgi-bin/galleria?query=sea+%7C+TITLE+%3D+%22%3Cscript%3E%22&amp;type=f"
            "&amp;first=2&amp;count=1\">3</A>&nbsp;&nbsp;\n"
            " <STRONG><A HREF=\"/cgi-bin/galleria?query=sea+%7C+TITLE+%3D+%22%3Cscript%3E%22&amp;"
            "type=f&amp;first=1&amp;count=1\">[Next >>]</A></STRONG>");
  // The decoded tag appears nowhere in the output.
  EXPECT_EQ(run.out.find("<script>"), std::string::npos);
  // Without an id no cache is kept.
  ExpectSiteUntouched(false);
}

TEST_F(CgiProgramTest, SearchablePageOfTheResults) {
  // The [search] section turns the results into a searchable page, whose script arrays feed the
  // search frame.
  RunResult run = Request("config=search&type=f&query=sea");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  // Harbour becomes an hlink, and Beach and Sunset become slides. Keywords are wrapped in commas
  // with the spaces after commas removed. The keyword array lists each one once, sorted: boat,
  // sand, sea.
  EXPECT_EQ(run.out,
            Head("0 slides, 0 bytes; {0, 0, 0, 0, 0, 0, 0}") +
                "\n<SCRIPT LANGUAGE=\"JavaScript1.1\">\n<!--\n\n" + kConstructors +
                "bodyOptions=\"\";\n"
                "indexDescription=\"\";\n"
                "indexThumbnail=\"\";\n"
                "backLink=\"../index.htm\";\n"
                "\nhlinks=1;\n"
                "hlink=new Array(hlinks);\n"
                "hlink[0]=new HLink(\"Harbour\", \"/photos/trip/harbour.htm\", \"\", 0, 0, \"\", "
                "\",sea,boat,\");\n"
                "\nslides=2;\n"
                "slide=new Array(slides);\n"
                "slide[0]=new Slide(\"Beach\", \"/photos/trip/beach.htm\", \"Sand &amp; sea\", "
                "\",sea,sand,\");\n"
                "slide[1]=new Slide(\"Sunset\", \"/photos/trip/sunset.htm\", \"\", \",sea,\");\n"
                "\npages=0;\n"
                "page=new Array(slides);\n"
                "\nkeyword=new Array(\"boat\", \"sand\", \"sea\");\n"
                "\n// -->\n</SCRIPT>\n"
                "</HEAD>\n\n"
                "<FRAMESET ROWS=\"60,*\">\n"
                "  <FRAME SRC=\"/photos/icons/search.htm\" NAME=\"searchFrame\" SCROLLING=NO>\n"
                "  <FRAME SRC=\"javascript:'<BODY></BODY>'\" NAME=\"contentFrame\">\n"
                "</FRAMESET>\n"
                "</HTML>\n");
  // No id was given, so no cache is written.
  ExpectSiteUntouched(false);
}

TEST_F(CgiProgramTest, SequencePageOfTheImages) {
  RunResult run = Request("config=sequence&query=sea");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, SequencePage());
}

// A folder of the host on no mapped drive, removed with its files after.
class HostFolder {
 public:
  HostFolder() {
    char name[] = "/tmp/weftbin.XXXXXX";
    // mkdtemp replaces the XXXXXX in name; if it fails, path_ stays empty and the destructor
    // removes nothing.
    if (mkdtemp(name)) path_ = name;
  }
  ~HostFolder() {
    // Errors are collected rather than thrown, so the destructor never throws.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would remove the same folder twice.
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// However the program is installed, the request in C:\cgi-bin gets its page
// from the settings of its own "weftcgi.ini", and no file is written there.
TEST_F(CgiProgramTest, AnswersWhereverTheProgramIsInstalled) {
  // Lies outside the TempDrive, so a program there has no drive letter.
  HostFolder bin;  // the program's folder, on no mapped drive
  std::string built = fs::absolute(ProgramPath("galleria")).string();
  // Each case builds on the one before.
  struct Case {
    const char* label;
    std::function<void()> install;
    std::vector<std::string> cgiBin;  // the files of C:\cgi-bin, before and after
  } const cases[] = {
      {"a link in cgi-bin to the built program",
       [&] { fs::create_symlink(built, program); },
       {"galleria", "weftcgi.ini"}},
      {"a copy off the drives with its settings beside it",
       [&] {
         // The copy and its settings move to bin, leaving C:\cgi-bin empty while it stays the
         // working directory.
         program = bin.Path("galleria");
         fs::copy_file(built, program, fs::copy_options::overwrite_existing);
         fs::copy_file(drive.Host("cgi-bin/weftcgi.ini"), bin.Path("weftcgi.ini"),
                       fs::copy_options::overwrite_existing);
         // Once this file is removed, the copy beside the program is the only settings file left.
         fs::remove(drive.Host("cgi-bin/weftcgi.ini"));
       },
       {}},
      {"a link in cgi-bin beside its own settings, the real file beside others",
       [&] {
         // The real file's folder now holds different settings. Every case still expects the
         // sequence page, so the settings read must be those beside the link in C:\cgi-bin.
         std::ofstream(bin.Path("weftcgi.ini"), std::ios::trunc) << "slides=simple\n";
         drive.Write("cgi-bin/weftcgi.ini", kCgiIni);
         // Points at the copy that the second case put in bin.
         fs::create_symlink(bin.Path("galleria"), program);
       },
       {"galleria", "weftcgi.ini"}},
  };
  for (const Case& c : cases) {
    // Each pass clears the previous program from C:\cgi-bin and resets program to that path before
    // installing.
    fs::remove(drive.Host("cgi-bin/galleria"));
    program = drive.Host("cgi-bin/galleria");
    c.install();
    // Stops the test if the install left C:\cgi-bin other than expected.
    ASSERT_EQ(drive.Files("cgi-bin"), c.cgiBin) << c.label;
    RunResult run = Request("config=sequence&query=sea");
    EXPECT_EQ(run.exitCode, 0) << c.label;
    EXPECT_EQ(run.err, "") << c.label;
    EXPECT_EQ(run.out, SequencePage()) << c.label;
    // The request wrote nothing into C:\cgi-bin.
    EXPECT_EQ(drive.Files("cgi-bin"), c.cgiBin) << c.label;
    ExpectSiteUntouched(false);
  }
}

TEST_F(CgiProgramTest, ShuffledResultsStayInOneOrderAcrossPages) {
  std::vector<std::string> titles;
  for (const char* first : {"0", "1", "2", "3"}) {
    // The same id ties all four one-result pages to one cached result set.
    RunResult run = Request(std::string("config=shuffled&id=r1&count=1&first=") + first);
    EXPECT_EQ(run.exitCode, 0);
    for (const char* title : {"Beach", "Harbour", "Rome", "Sunset"}) {
      // A title counts when it appears as link text, that is, followed directly by </A>.
      if (run.out.find(std::string(">") + title + "</A>") != std::string::npos) {
        titles.push_back(title);
      }
    }
  }
  // Sorting removes the shuffled order, so the check is that each of the four results appeared
  // exactly once across the pages; it fails if the order changed between requests.
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"Beach", "Harbour", "Rome", "Sunset"}));
}

TEST_F(CgiProgramTest, HugeFirstAndCountArgumentsStayInRange) {
  // Past the last result the page lists nothing; its page arithmetic must
  // not overflow (a count is cut to the 1000 entries a page can hold).
  const std::string base = "\n <A HREF=\"/cgi-bin/galleria?query=sea&amp;first=";
  struct Case {
    // The request's query string.
    const char* query;
    // Everything the page holds after the last listing heading.
    std::string end;
  } cases[] = {
      {"query=sea&count=1&first=2147483647",
       "<P>\n<HR>\n<STRONG>Result Pages:</STRONG>&nbsp;\n"
       " <STRONG><A HREF=\"/cgi-bin/galleria?query=sea&amp;first=2147483645&amp;count=1\">"
       "[<< Prev]</A></STRONG>&nbsp;&nbsp;" +
           base + "0&amp;count=1\">1</A>" + base + "1&amp;count=1\">2</A>" + base +
           "2&amp;count=1\">3</A>" + base + "3&amp;count=1\">4</A>\n<P>\n</BODY>\n</HTML>\n"},
      {"query=sea&count=2&first=99999999999999999999",
       "<P>\n<HR>\n<STRONG>Result Pages:</STRONG>&nbsp;\n"
       " <STRONG><A HREF=\"/cgi-bin/galleria?query=sea&amp;first=2147483644&amp;count=2\">"
       "[<< Prev]</A></STRONG>&nbsp;&nbsp;" +
           base + "0&amp;count=2\">1</A>" + base + "2&amp;count=2\">2</A>\n<P>\n</BODY>\n</HTML>\n"},
      {"query=sea&count=2147483647&first=2147483647", "</BODY>\n</HTML>\n"},
  };
  // A first far past the four results still yields a Prev link near 2147483647 and links to every
  // page. A first beyond the int range is cut rather than wrapped. A count of 2147483647 puts all
  // results on one page, so nothing is listed and no page links follow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    RunResult run = Request(c.query);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // rfind takes the last heading, and the 20 skipped below is that marker's length, so only what
    // follows it is compared.
    size_t heading = run.out.rfind("</CENTER>\n<HR>\n\n<P>\n");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_EQ(run.out.substr(heading + 20), c.end);
  }
}

TEST_F(CgiProgramTest, PageThatCannotBeWrittenIsAnError) {
  // Each of the three page kinds: the default result page, the searchable section and the sequence
  // section.
  for (const char* query : {"query=sea", "config=search&query=sea", "config=sequence&query=sea"}) {
    RunOptions options;
    options.cwd = drive.Host("cgi-bin");
    options.env = {{"REQUEST_METHOD", "GET"}, {"QUERY_STRING", query}};
    options.unset = {"WEFTLOG", "CONTENT_LENGTH"};
    // The output goes where writing fails; each page kind must end with exit code 3 and this one
    // error line.
    RunResult run = RunProgramToFullDisk(program, {}, options);
    EXPECT_EQ(run.exitCode, 3) << query;
    EXPECT_EQ(run.err, "Error:  Can't write to output file.\n") << query;
  }
}

// A word typed into a form as it comes: in UTF-8 or, from a form whose page
// declares no character set, in windows-1252; letters beyond ASCII in any
// case. The page links carry the query in UTF-8.
TEST_F(CgiProgramTest, QueriesBeyondAsciiFindTheirEntries) {
  // Replaces the database with three entries whose titles or keywords hold letters beyond ASCII.
  // The third has only sea as its keyword, so the queries reach it through its title.
  drive.Write("site/index.db",
              Record("\xC3\x85sa p\xC3\xA5 stranden", "C:\\site\\trip\\asa.htm",
                     "\t\xC3\x85sa, sea\t\t\t50\t0\t0001") +
                  Record("Zo\xC3\xAB", "C:\\site\\trip\\zoe.htm", "\tZo\xC3\xAB\t\t\t50\t0\t0001") +
                  Record("Caf\xC3\xA9 au lait", "C:\\site\\trip\\cafe.htm", "\tsea\t\t\t50\t0\t0001"));
  // Paired queries give the same word as UTF-8 escapes and as single-byte escapes, and in
  // differing case.
  const struct {
    const char* query;
    const char* found;  // the one page found
  } cases[] = {
      {"%C3%85sa", "asa.htm"},
      {"%C3%A5sa", "asa.htm"},
      {"%C5sa", "asa.htm"},
      {"%E5SA", "asa.htm"},
      {"Zo%C3%AB", "zoe.htm"},
      {"ZO%CB", "zoe.htm"},
      {"TITLE+%7E+%27Caf%C3%A9*%27", "cafe.htm"},
      {"TITLE+%7E+%27caf%E9*%27", "cafe.htm"},
  };
  const std::string link = "<A HREF=\"/photos/trip/";
  for (const auto& c : cases) {
    RunResult run = Request(std::string("query=") + c.query);
    EXPECT_EQ(run.exitCode, 0) << c.query;
    EXPECT_EQ(run.err, "") << c.query;
    // The first page link must name the expected file, and no second link may follow it.
    size_t found = run.out.find(link);
    ASSERT_NE(found, std::string::npos) << c.query << run.out;
    EXPECT_EQ(run.out.compare(found + link.size(), strlen(c.found), c.found), 0) << c.query;
    EXPECT_EQ(run.out.find(link, found + 1), std::string::npos) << c.query;
  }
  // Two single-byte words joined by | find two entries at one per page, and the link to page 2
  // re-encodes both as UTF-8 escapes.
  RunResult two = Request("query=%C5sa+%7C+Zo%EB&count=1");
  EXPECT_NE(two.out.find("\"/cgi-bin/galleria?query=%C3%85sa+%7C+Zo%C3%AB&amp;first=1&amp;count=1\">2</A>"),
            std::string::npos)
      << two.out;
}

TEST_F(CgiProgramTest, MissingDatabaseEndsTheRequest) {
  // Without the database the request gets no page at all, only the error and exit code 3.
  fs::remove(drive.Host("site/index.db"));
  RunResult run = Request("query=sea");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Error:  Can't open index database file.\n");
}

// --- Static searchable and sequence pages --------------------------------------

std::string Page(const std::string& title, const std::string& meta = "") {
  // A minimal page whose title and meta lines the program reads for titles, descriptions and
  // keywords.
  return "<HTML>\n<HEAD>\n<TITLE>" + title + "</TITLE>\n" + meta +
         "</HEAD>\n<BODY>\n</BODY>\n</HTML>\n";
}

// A GIF header just long enough to carry a size: the signature, then width and height as
// little-endian 16-bit values, then three zero bytes. Example: 640 gives 0x80 and then 0x02.
std::string Gif(int width, int height) {
  std::string gif = "GIF89a";
  for (int v : {width, height}) {
    gif += static_cast<char>(v & 0xFF);
    gif += static_cast<char>(v >> 8);
  }
  // Giving the length keeps the embedded zero bytes, which a plain literal would cut off.
  return gif + std::string("\0\0\0", 3);
}

// C:\site\icons and the gallery C:\site\trip: a page, two images (one with
// its slide page and thumbnail), a subfolder with an index page and one
// without.
class FramesetIndexProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.Write("site/icons/search.htm", "");
    drive.Write("site/icons/controls.htm", "");
    // The searchable page keeps this page's travel keyword and leaves out _draft.
    drive.Write("site/trip/about.htm",
                Page("About the trip",
                     "<META NAME=\"DESCRIPTION\" CONTENT=\"Two weeks &amp; more\">\n"
                     "<META NAME=\"KEYWORDS\" CONTENT=\"travel, _draft\">\n"));
    // Gives beach.gif its own slide page, so that slide takes this page's title and keywords.
    drive.Write("site/trip/beach.htm",
                Page("Beach \"north\"", "<META NAME=\"KEYWORDS\" CONTENT=\"sea, Travel\">\n"));
    drive.Write("site/trip/beach.gif", Gif(640, 480));
    drive.Write("site/trip/thumbs/tn_beach_gif.jpg", Gif(96, 72));
    // With no page of its own, this image becomes a slide titled pic.gif that links to PIC.HTM.
    drive.Write("site/trip/PIC.GIF", Gif(640, 480));
    drive.Write("site/trip/rome/index.htm", Page("Rome"));
    // An empty subfolder without an index page gets no hlink, unlike rome.
    drive.MakeDir("site/trip/misc");
  }
  // weft.ini in the icons folder holds the settings. With no CGI variables set, galleria writes
  // the folder's index.htm rather than answering a request.
  RunResult Galleria(const std::string& weftIni, const std::string& dir = "site/trip") {
    drive.Write("site/icons/weft.ini", weftIni);
    RunOptions options;
    options.cwd = drive.Host(dir);
    options.unset = {"WEFTLOG", "REQUEST_METHOD", "QUERY_STRING"};
    return RunProgram("galleria", {}, options);
  }
  std::string Index() { return drive.Read("site/trip/index.htm"); }

  TempDrive drive;
};

TEST_F(FramesetIndexProgramTest, SearchablePage) {
  RunResult run = Galleria("slides=window\nindex=searchable\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // No index.new is left behind after a successful run.
  EXPECT_FALSE(drive.Exists("site/trip/index.new"));
  // hlinks lists about.htm and rome, slides lists beach and PIC, and the keyword array merges
  // travel and Travel into one entry next to sea.
  EXPECT_EQ(Index(),
            std::string("<HTML>\n<HEAD>\n<TITLE>trip</TITLE>\n") + kGenerator +
                "<META NAME=\"FILEINFO\" CONTENT=\"0 slides in 1 set, 0 bytes; "
                "{0, 0, 0, 0, 0, 0, 1}\">\n"
                "<META HTTP-EQUIV=\"Content-Script-Type\" CONTENT=\"text/javascript\">\n"
                "\n<SCRIPT LANGUAGE=\"JavaScript1.1\">\n<!--\n\n" + kConstructors +
                "bodyOptions=\"\";\n"
                "indexDescription=\"\";\n"
                "indexThumbnail=\"\";\n"
                "backLink=\"../index.htm\";\n"
                "\nhlinks=2;\n"
                "hlink=new Array(hlinks);\n"
                "hlink[0]=new HLink(\"About the trip\", \"about.htm\", \"\", 0, 0, "
                "\"Two weeks &amp; more\", \",travel,\");\n"
                "hlink[1]=new HLink(\"Rome\", \"rome/index.htm\", \"\", 0, 0, \"\", \"\");\n"
                "\nslides=2;\n"
                "slide=new Array(slides);\n"
                "slide[0]=new Slide(\"Beach &quot;north&quot;\", \"beach.htm\", \"\", "
                "\",sea,Travel,\");\n"
                "slide[1]=new Slide(\"pic.gif\", \"PIC.HTM\", \"\", \"\");\n"
                "\npages=0;\n"
                "page=new Array(slides);\n"
                "\nkeyword=new Array(\"sea\", \"travel\");\n"
                "\n// -->\n</SCRIPT>\n"
                "</HEAD>\n\n"
                "<FRAMESET ROWS=\"60,*\">\n"
                "  <FRAME SRC=\"../icons/search.htm\" NAME=\"searchFrame\" SCROLLING=NO>\n"
                "  <FRAME SRC=\"javascript:'<BODY></BODY>'\" NAME=\"contentFrame\">\n"
                "</FRAMESET>\n"
                "</HTML>\n");
}

TEST_F(FramesetIndexProgramTest, SearchablePageTextsCannotEndItsScript) {
  // Texts that try to close the script. The title's escaped tag stays escaped, the description's
  // tag comes out entity-escaped, and its trailing backslash is doubled.
  drive.Write("site/trip/about.htm",
              Page("Ends &lt;/SCRIPT&gt; here",
                   "<META NAME=\"DESCRIPTION\" CONTENT=\"a </script> b\\\">\n"
                   "<META NAME=\"KEYWORDS\" CONTENT=\"&lt;/script&gt;&lt;script&gt;"
                   "alert(1)&lt;/script&gt;, sea\">\n"));
  RunResult run = Galleria("slides=window\nindex=searchable\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  std::string page = Index();
  // Keywords come out decoded, with each </ written as <\/ inside the script strings.
  EXPECT_NE(page.find("hlink[0]=new HLink(\"Ends &lt;/SCRIPT&gt; here\", \"about.htm\", \"\", 0, 0, "
                      "\"a &lt;/script&gt; b\\\\\", "
                      "\",<\\/script><script>alert(1)<\\/script>,sea,\");\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("\nkeyword=new Array(\"<\\/script><script>alert(1)<\\/script>\", \"sea\", "
                      "\"Travel\");\n"),
            std::string::npos)
      << page;
  // The page's own closing tag is the only one.
  EXPECT_EQ(page.find("</script>"), std::string::npos);
  // find and rfind agree only when </SCRIPT> occurs exactly once.
  EXPECT_EQ(page.find("</SCRIPT>"), page.rfind("</SCRIPT>"));
}

TEST_F(FramesetIndexProgramTest, SequencePageListsOnlyTheImages) {
  // Only beach and PIC, the two images, are listed, each by its slide page.
  RunResult run = Galleria("slides=window\nindex=sequence\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Index(),
            std::string("<HTML>\n<HEAD>\n<TITLE>trip</TITLE>\n") + kGenerator +
                "<META NAME=\"FILEINFO\" CONTENT=\"0 slides, 0 bytes; {0, 0, 0, 0, 0, 0, 0}; "
                "FRAMESET\">\n"
                "<META HTTP-EQUIV=\"Content-Script-Type\" CONTENT=\"text/javascript\">\n"
                "\n<SCRIPT LANGUAGE=\"JavaScript1.1\">\n<!--\n" + kStartScript +
                "\npages=2\n"
                "page=new Array(pages);\n"
                "page[0]=\"beach.htm\";\n"
                "page[1]=\"PIC.HTM\";\n"
                "// -->\n</SCRIPT>\n"
                "</HEAD>\n\n"
                "<FRAMESET COLS=\"100,*\" onLoad=\"if (contentStale) "
                "parent.inputFrame.displayCurrentPage()\">\n"
                "  <FRAME SRC=\"../icons/controls.htm\" NAME=\"inputFrame\">\n"
                "  <FRAME SRC=\"javascript:'<BODY></BODY>'\" NAME=\"contentFrame\">\n"
                "</FRAMESET>\n"
                "</HTML>\n");
}

// The frames load the icons directory's files by URLs relative to the page,
// so that the site works opened from its files and under any web root.
TEST_F(FramesetIndexProgramTest, FrameUrlsAreRelativeToThePagesFolder) {
  // dir is the folder the program runs in, relative to the drive, and frame is the line its index
  // page must contain.
  struct Case {
    const char* dir;
    const char* index;
    const char* frame;
  } cases[] = {
      {"site", "searchable", "  <FRAME SRC=\"icons/search.htm\" NAME=\"searchFrame\" SCROLLING=NO>\n"},
      {"site", "sequence", "  <FRAME SRC=\"icons/controls.htm\" NAME=\"inputFrame\">\n"},
      {"site/trip/rome", "searchable",
       "  <FRAME SRC=\"../../icons/search.htm\" NAME=\"searchFrame\" SCROLLING=NO>\n"},
      {"site/trip/rome", "sequence", "  <FRAME SRC=\"../../icons/controls.htm\" NAME=\"inputFrame\">\n"},
  };
  for (const Case& c : cases) {
    // From site the icons folder is a child; from site/trip/rome it is two levels up.
    RunResult run = Galleria(std::string("slides=window\nindex=") + c.index + "\n", c.dir);
    EXPECT_EQ(run.exitCode, 0) << c.dir << " " << c.index;
    EXPECT_EQ(run.err, "") << c.dir << " " << c.index;
    std::string page = drive.Read(std::string(c.dir) + "/index.htm");
    EXPECT_NE(page.find(c.frame), std::string::npos) << c.dir << " " << c.index << "\n" << page;
  }
}

TEST_F(FramesetIndexProgramTest, SearchablePageNeedsItsSearchFrame) {
  // Without search.htm the searchable page is refused: exit code 3, the existing index.htm left
  // unchanged, and no index.new left behind.
  fs::remove(drive.Host("site/icons/search.htm"));
  drive.Write("site/trip/index.htm", "old");
  RunResult run = Galleria("slides=window\nindex=searchable\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Error:  Can't find the icons directory.  Index file was not written.\n");
  EXPECT_EQ(Index(), "old");
  EXPECT_FALSE(drive.Exists("site/trip/index.new"));
}

}  // namespace
