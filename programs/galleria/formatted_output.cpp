/*
 * Builds the gallery's index page or pages from a listing of entries. WriteSingleIndex and
 * WritePagedIndex first check the icons directory. WritePage then opens a pending output, writes a
 * head covering the whole listing and a body for one slice, and the caller commits the output
 * under its final name. The head chooses script tags and numbers slides. The body comes from a
 * template, or is assembled from a BODY tag, nav bar, script warning, heading and listings,
 * reusing the previous index.htm's BODY tag and heading section where it has them.
 */
#include "programs/galleria/formatted_output.h"

#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "programs/galleria/body_template.h"
#include "programs/galleria/entry_pieces.h"
#include "programs/galleria/index_page_output.h"
#include "programs/galleria/index_run.h"
#include "programs/galleria/index_settings.h"
#include "programs/galleria/layouts.h"
#include "programs/galleria/navigation.h"
#include "programs/galleria/script_text.h"
#include "programs/galleria/site_url.h"
#include "shared/banner.h"
#include "shared/entry.h"
#include "shared/file_section.h"
#include "shared/head_writer.h"
#include "shared/htmltext.h"
#include "shared/paths.h"
#include "shared/report.h"
#include "shared/sitefiles.h"

namespace {

// Thumbnails up to this height, inclusive, sit beside the title in the Standard table heading;
// taller ones switch to the centred text heading.
constexpr int kMaxThumbHeadingHeight = 150;
// Anything the old page holds between these markers is copied into the new page, so a hand-written
// heading survives every rebuild.
constexpr char kHeadingStart[] = "<!-- BEGIN HEADING -->";
constexpr char kHeadingEnd[] = "<!-- END HEADING -->";
constexpr char kScriptOpen[] = "<SCRIPT LANGUAGE=\"JavaScript1.1\">\n<!--\n";

bool HasText(const char* text) { return text && *text; }
bool IsImage(const Entry* entry) { return (entry->kind & kEntryImage) != 0; }
bool IsFrameset(const Entry* entry) {
  // Image entries are never framesets; other entries count as one only when their file info
  // contains FRAMESET.
  return !IsImage(entry) && entry->fileInfo && strstr(entry->fileInfo, "FRAMESET");
}

// The slide window needs the icons directory ("slides.htm" lives there).
bool IconsDirReady() {
  // Only the slide window needs the directory; every other slides mode passes without looking.
  if (indexSettings.slides != SlidesMode::Window) return true;
  char path[kSitePathSize];
  if (IconsPath("slides.htm", path, true)) return true;
  Report(3000, "Error:  Can't find the icons directory.  Index file was not written.\n");
  return false;
}

// One complete page for the entries from `first`, `count` of them; the head
// covers all entries.
FILE* WritePage(Entry** all, int total, int first, int count, bool clearKeywords) {
  // A null stream means nothing was opened, and both callers then return 1; the page entry is
  // deleted on either path.
  Entry* pageEntry = nullptr;
  FILE* out = OpenIndexOutput(&pageEntry);
  if (out) {
    // Later pages of a paged index drop the keywords, so only index.htm carries them.
    if (clearKeywords) pageEntry->SetKeywords(nullptr);
    WriteHTML(out, "<HTML>\n");
    WriteIndexHead(out, pageEntry, all, total);
    // The head was given all `total` entries, so file info and slide numbers cover the whole
    // listing while this body lists only the slice.
    WriteIndexBody(out, pageEntry, all + first, count);
    WriteHTML(out, "</HTML>\n");
  }
  delete pageEntry;
  return out;
}

// Deletes index{n}.htm upward from the page after the last one written and stops at the first
// delete that fails; with pages 1 to 3 written and index4, index5 and index7 present, index4 and
// index5 go, and index7 stays because index6 is missing.
void DeleteStalePages(int pagesWritten) {
  char name[32];
  for (int page = pagesWritten + 1;; ++page) {
    snprintf(name, sizeof name, "index%d.htm", page);
    if (!DeleteFile(name)) return;
  }
}

// --- Head --------------------------------------------------------------------

struct EntryCounts {
  int images = 0;
  int framesets = 0;
  int rest = 0;
};

// Each entry falls into exactly one bucket, images first.
EntryCounts CountEntries(Entry* const* entries, int count) {
  EntryCounts counts;
  for (int i = 0; i < count; ++i) {
    if (IsImage(entries[i])) {
      ++counts.images;
    } else if (IsFrameset(entries[i])) {
      ++counts.framesets;
    } else {
      ++counts.rest;
    }
  }
  return counts;
}

// Script-opened links need index.js for ordinary entries and framesets, and the slide window needs
// it for framesets and images; an all-image listing with LinkMode::Open gets no tag even though
// UsesScript is true.
bool NeedsIndexScript(const EntryCounts& counts) {
  bool open = indexSettings.links == LinkMode::Open;
  bool window = indexSettings.slides == SlidesMode::Window;
  return (open && counts.rest > 0) || ((open || window) && counts.framesets > 0) ||
         (window && counts.images > 0);
}

void WriteScriptTag(FILE* out) {
  char path[kSitePathSize];
  // Without an icons directory the page refers to index.js beside itself.
  String url = IconsPath("index.js", path, true) ? PathToUrl(path) : String("index.js");
  WriteHTML(out, "<SCRIPT LANGUAGE=\"JavaScript1.1\" SRC=\"%s\"></SCRIPT>\n", Chars(url));
}

// Numbers the images in listing order; with `out`, writes the slide array.
void NumberSlides(FILE* out, Entry** entries, int count) {
  // The counter advances only on images: for a.jpg, a page, then PIC.JPG, the images get 0 and 1,
  // and the page's slideIndex is left as it was. Each slide's page is its href with a .htm
  // extension, so PIC.JPG gives PIC.HTM.
  int number = 0;
  for (int i = 0; i < count; ++i) {
    Entry* entry = entries[i];
    if (!IsImage(entry)) continue;
    if (out) {
      String page = ChangeExtensionString(entry->href, ".htm");
      WriteHTML(out, "page[%d]=\"%s\";\n", number, Chars(ScriptText(page)));
    }
    entry->slideIndex = number++;
  }
}

void WriteSlideArray(FILE* out, Entry** entries, int count, int images) {
  char dir[kSitePathSize];
  String iconDir = FindIconsDir(dir) >= 0 ? PathToUrl(dir) : String(".");
  WriteHTML(out, "%s", kScriptOpen);
  WriteHTML(out, "iconDir=\"%s\";\n", Chars(ScriptText(iconDir)));
  // `images` is counted with the same IsImage test NumberSlides uses, so pages equals the number
  // of page[] lines written next.
  WriteHTML(out, "pages=%d;\n", images);
  WriteHTML(out, "page=new Array(pages);\n");
  NumberSlides(out, entries, count);
  WriteHTML(out, "// -->\n</SCRIPT>\n");
}

// --- Body --------------------------------------------------------------------

void WriteBodyTag(FILE* out, FILE* oldPage) {
  // Precedence: the attributes setting (the word none, in any case, gives a bare tag), then the
  // old page's tag, then backgnd.gif, then backgnd.jpg, then a bare tag.
  const char* attributes = indexSettings.bodyAttributes;
  if (HasText(attributes)) {
    if (CompareNoCase(attributes, "none") == 0) {
      WriteHTML(out, "<BODY>\n");
    } else {
      WriteHTML(out, "<BODY %s>\n", attributes);
    }
    return;
  }
  // The start marker needs a space after BODY, so an old bare <BODY> is never copied and the
  // choice falls through to the background files.
  if (oldPage && CopySectionFrom(&OutputError, oldPage, out, "<BODY ", ">", "\n")) return;
  if (FileExists("backgnd.gif")) {
    WriteHTML(out, "<BODY BACKGROUND=\"backgnd.gif\">\n");
  } else if (FileExists("backgnd.jpg")) {
    WriteHTML(out, "<BODY BACKGROUND=\"backgnd.jpg\">\n");
  } else {
    WriteHTML(out, "<BODY>\n");
  }
}

void WriteScriptWarning(FILE* out) {
  WriteHTML(out, "<NOSCRIPT>\n");
  // WriteHTML formats its text printf style, so %% puts a single % into the page.
  WriteHTML(out, "<P><TABLE BORDER=4 WIDTH=\"100%%\" BGCOLOR=YELLOW><TR><TD><CENTER>\n");
  WriteHTML(out,
            "<FONT SIZE=5 COLOR=RED><STRONG>Warning: JavaScript is not available!</STRONG>"
            "</FONT><BR>\n");
  WriteHTML(out,
            "<FONT COLOR=BLACK>Please enable JavaScript or use a browser that supports "
            "JavaScript to display this document.</FONT>\n");
  WriteHTML(out, "</CENTER></TD></TR></TABLE></P>\n");
  WriteHTML(out, "</NOSCRIPT>\n\n");
}

String HeadingDescription(const Entry* pageEntry) {
  String escaped = HtmlEncodePageString(pageEntry->description);
  // URLs are linked in the already escaped text, and only when weblinks is set.
  return indexSettings.weblinks ? LinkUrlsString(escaped) : escaped;
}

void WriteTableHeading(FILE* out, Entry* pageEntry, bool afterNavBar) {
  if (afterNavBar) WriteHTML(out, "<P>\n");
  WriteHTML(out, "<TABLE BORDER=4 WIDTH=\"100%%\" BGCOLOR=\"#E0E0E0\">\n");
  WriteHTML(out, "<TR><TD><FONT COLOR=\"#000000\">%s<FONT SIZE=5><B>%s</B></FONT>",
            Chars(EntryThumbTag(pageEntry, "BORDER=2 HSPACE=8 VSPACE=4 ALIGN=LEFT")),
            Chars(HtmlEncodePageString(pageEntry->title)));
  if (HasText(pageEntry->description)) {
    WriteHTML(out, "<BR>\n  %s", Chars(HeadingDescription(pageEntry)));
  }
  WriteHTML(out, "</FONT></TD></TR>\n</TABLE>\n");
}

void WriteCentredHeading(FILE* out, Entry* pageEntry) {
  WriteHTML(out, "<HR>\n<CENTER>\n<BIG><BIG><BIG><B>%s</B></BIG></BIG></BIG>",
            Chars(HtmlEncodePageString(pageEntry->title)));
  if (HasText(pageEntry->description)) {
    WriteHTML(out, "<BR>\n%s", Chars(HeadingDescription(pageEntry)));
  }
  WriteHTML(out, "\n</CENTER>\n<HR>\n");
}

// The old page's hand-written heading section when it has one (searched for
// over the whole old page, wherever its BODY tag was), else the configured one.
void WriteHeading(FILE* out, FILE* oldPage, Entry* pageEntry, bool afterNavBar) {
  if (oldPage && CopySectionFrom(&OutputError, oldPage, out, kHeadingStart, kHeadingEnd, "\n")) {
    return;
  }
  switch (indexSettings.heading) {
    case HeadingMode::Title:
      // No newline here: WriteIndexBody follows every heading with "\n<P>\n".
      WriteHTML(out, "<H1 ALIGN=CENTER>%s</H1>", Chars(HtmlEncodePageString(pageEntry->title)));
      return;
    case HeadingMode::Standard:
      // For example, a 150-pixel thumbnail gets the table, while a 200-pixel one or any thumbnail
      // with tables off gets the centred text.
      if (indexSettings.tables && pageEntry->thumbnail &&
          pageEntry->thumbHeight <= kMaxThumbHeadingHeight) {
        WriteTableHeading(out, pageEntry, afterNavBar);
        return;
      }
      [[fallthrough]];
    case HeadingMode::Text:
      WriteCentredHeading(out, pageEntry);
      return;
  }
}

}  // namespace

bool UsesScript() {
  BacklinkMode backlink = indexSettings.backlink;
  // Custom and None backlinks need no script.
  return indexSettings.links == LinkMode::Open || indexSettings.slides == SlidesMode::Window ||
         backlink == BacklinkMode::Smart || backlink == BacklinkMode::Close ||
         backlink == BacklinkMode::Back;
}

void WriteIndexHead(FILE* out, Entry* pageEntry, Entry** entries, int count) {
  String fileInfo = SlideCounts(entries, count);
  if (!WriteEntryHead(out, false, pageEntry, VersionBanner(), fileInfo, nullptr)) {
    // A failed head write only raises OutputError; the rest of the head is still written.
    OutputError = true;
  }
  if (UsesScript()) {
    WriteHTML(out, "<META HTTP-EQUIV=\"Content-Script-Type\" CONTENT=\"text/javascript\">\n");
  }
  EntryCounts counts = CountEntries(entries, count);
  if (NeedsIndexScript(counts)) WriteScriptTag(out);
  // Window mode with images writes the array and numbers slides in one pass. Other modes except
  // Simple number without an array, and Simple leaves slideIndex untouched.
  if (indexSettings.slides == SlidesMode::Window && counts.images > 0) {
    WriteSlideArray(out, entries, count, counts.images);
  } else if (indexSettings.slides != SlidesMode::Simple) {
    NumberSlides(nullptr, entries, count);
  }
  WriteHTML(out, "</HEAD>\n\n");
}

void WriteIndexBody(FILE* out, Entry* pageEntry, Entry** entries, int count) {
  // A template that fails to open falls back to the built-in body below.
  if (HasText(indexSettings.templatePath) &&
      OpenTemplate(indexSettings.templatePath, out, pageEntry, entries, count,
                   indexSettings.templateName)) {
    return;
  }
  // The new page stays a separate pending output until commit, so the previous index.htm is still
  // readable here. It may be absent, and both readers below take the null stream.
  FILE* oldPage = OpenFile("index.htm", "r");
  WriteBodyTag(out, oldPage);
  // Whether a nav bar was written decides the blank lines here and the <P> before a table heading.
  bool navBar = WriteNavBar(out, pageEntry, true);
  if (navBar) WriteHTML(out, "\n\n");
  if (UsesScript()) WriteScriptWarning(out);
  WriteHeading(out, oldPage, pageEntry, navBar);
  WriteHTML(out, "\n<P>\n");
  WriteIndexListings(out, entries, count);
  WritePageLinks(out, "<P>\n<HR>\n", "\n<P>\n");
  WriteHTML(out, "</BODY>\n");
  if (oldPage) fclose(oldPage);
}

int WriteSingleIndex(Entry** entries, int count) {
  // Checked before any output opens, so a missing icons directory leaves no file behind.
  if (!IconsDirReady()) return 1;
  FILE* out = WritePage(entries, count, 0, count, false);
  if (!out) return 1;
  return CommitIndexOutput(out, "index.htm");
}

int WritePagedIndex(Entry** entries, int count, int pageSize) {
  if (!IconsDirReady()) return 1;
  if (pageSize < 1) pageSize = 1;
  int page = 1;
  // 64 bits, so that a step of the largest page size cannot overflow.
  for (int64_t next = 0; page == 1 || next < count; next += pageSize, ++page) {
    int first = static_cast<int>(next);  // below count here
    // Set before each page is written, so that page's links are drawn for the current slice.
    pagingState.first = first;
    pagingState.pageSize = pageSize;
    pagingState.total = count;
    // With 25 entries and 10 per page, first runs 0, 10, 20 and onPage 10, 10, 5, giving
    // index.htm, index2.htm and index3.htm; the loop ends with page at 4, so DeleteStalePages(3)
    // starts at index4.htm. The page == 1 test writes index.htm even for an empty listing.
    int onPage = count - first < pageSize ? count - first : pageSize;
    FILE* out = WritePage(entries, count, first, onPage, page > 1);
    if (!out) return 1;
    char name[32];
    if (page == 1) {
      snprintf(name, sizeof name, "index.htm");
    } else {
      snprintf(name, sizeof name, "index%d.htm", page);
    }
    int result = CommitIndexOutput(out, name);
    // A failed commit stops at once, before stale pages are removed.
    if (result != 0) return result;
  }
  DeleteStalePages(page - 1);
  return 0;
}
