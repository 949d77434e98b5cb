/*
 * Writes one HTML slide page for an image or movie, plus the forwarding index and the pieces a
 * page head is built from. WriteSlide gathers a Slide from the request: the image sizes, and the
 * existing page, opened once for its head and body attributes and later for its text. It skips the
 * slide when IsUpToDate finds nothing to change, then opens its output from SlidesAhead or as the
 * temporary file. WritePage emits the head, navigation, picture, caption and text through a
 * PageOutput, whose error flag collects every failed write. PlaceSlide then passes the file to
 * SlidesAhead, or closes it and puts it in place of the old page.
 */
#include "programs/viewreel/slide_writer.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "platform/assert.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "programs/viewreel/slide_settings.h"
#include "programs/viewreel/write_ahead.h"
#include "shared/banner.h"
#include "shared/chars.h"
#include "shared/entry_factory.h"
#include "shared/file_section.h"
#include "shared/head_writer.h"
#include "shared/htmltext.h"
#include "shared/image_size.h"
#include "shared/paths.h"
#include "shared/report.h"
#include "shared/sitefiles.h"
#include "shared/url/url.h"

namespace {

// FileInfoText builds its text in a buffer of this size; Append truncates anything longer.
constexpr size_t kFileInfoSize = 96;  // 95 characters and the terminator
constexpr size_t kTitleMax = 255;  // a numbered title, as the page-head editors keep titles
constexpr char kScriptStart[] = "<SCRIPT LANGUAGE=\"JavaScript1.1\">\n<!--";
constexpr char kScriptEnd[] = "// -->\n</SCRIPT>";
constexpr char kScriptType[] =
    "<META HTTP-EQUIV=\"Content-Script-Type\" CONTENT=\"text/javascript\">\n";

bool HasText(const char* text) { return text && *text; }
// Every %s receives a string, never null.
const char* TextOr(const char* text) { return text ? text : ""; }

// A page being written: every failed write sets the error flag, which is
// tested when the page is closed.
class PageOutput {
 public:
  // The file is borrowed: PageOutput never closes it, and closing stays with the code the file
  // goes to next.
  explicit PageOutput(FILE* file) : file_(file) {}

  void WriteHTML(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    // A failed write sets error_ for good, but later writes are still attempted.
    if (vfprintf(file_, format, args) < 0) error_ = true;
    va_end(args);
  }
  void Put(const char* text) {
    if (fputs(text, file_) < 0) error_ = true;
  }
  void Check(bool ok) {
    if (!ok) error_ = true;
  }

  FILE* File() const { return file_; }
  // Helpers that write to File() directly get this pointer, so their failures count against the
  // same page.
  bool* ErrorFlag() { return &error_; }
  bool Error() const { return error_; }

 private:
  FILE* file_;
  bool error_ = false;
};

// The DOS form of a file time: local time, two-second steps, 1980 to 2107.
bool DosTime(FileTime time, SystemTime* fields) {
  // A zero time means none.
  if (time == 0) return false;
  *fields = FileTimeToSystem(FileTimeToLocal(time));
  // Years outside the DOS range give no time, and SlideTime then yields 0.
  if (fields->year < 1980 || fields->year > 2107) return false;
  // Seconds are rounded down to an even number, e.g. 12:30:45 becomes 12:30:44.
  fields->second &= ~1;
  fields->milliseconds = 0;
  return true;
}

// Appends a formatted piece to the text in buffer, within its size.
void Append(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void Append(char* buffer, size_t size, const char* format, ...) {
  size_t used = strlen(buffer);
  // A full buffer takes nothing more; buffer must already hold a terminated string.
  if (used + 1 >= size) return;
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the piece to the room left and keeps the terminator.
  vsnprintf(buffer + used, size - used, format, args);
  va_end(args);
}

// A trailing "(" blanks digits " of " digits ")" starting at open.
bool IsPageNumberGroup(const char* open) {
  // Accepts "(3 of 12)" or "( 3 of 12)", the form NumberedTitle writes; anything after the ")"
  // rejects the group.
  const char* p = open + 1;
  while (*p == ' ') ++p;
  if (!IsDigit(*p)) return false;
  while (IsDigit(*p)) ++p;
  if (strncmp(p, " of ", 4) != 0) return false;
  p += 4;
  if (!IsDigit(*p)) return false;
  while (IsDigit(*p)) ++p;
  return strcmp(p, ")") == 0;
}

// The size of a file open for reading, its position moved to the end.
uint32_t FileSize(FILE* file) {
  // A failed seek or tell gives 0, and sizes above UINT32_MAX bytes are held at UINT32_MAX.
  long size = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : 0;
  if (size < 0) return 0;
  return static_cast<uint64_t>(size) > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

// One opening of the image serves its pixel size and its file size.
ImageFacts ReadImageFacts(const char* imageFile) {
  ImageFacts facts;
  FILE* file = OpenFile(imageFile, "rb");
  if (!file) return facts;
  // An unreadable size leaves both dimensions 0, which later code takes as unknown.
  if (!ImageSizeOf(file, &facts.width, &facts.height)) facts.width = facts.height = 0;
  // The file size is taken after ImageSizeOf, because FileSize leaves the position at the end.
  facts.size = FileSize(file);
  fclose(file);
  return facts;
}

FileTime WriteTimeOf(const char* path) {
  FileTime write = 0;
  // A failure gives 0, which DosTime treats as no time.
  if (!GetFileTimes(path, nullptr, nullptr, &write)) return 0;
  return write;
}

// What one slide is made of, gathered before the page is written.
struct Slide {
  const SlideRequest* request = nullptr;
  // The page's entry: its head comes from the existing page, or its title from the image name.
  std::unique_ptr<Entry> entry;
  String body;  // the existing page's BODY attributes (null: none)
  ImageFacts facts;
  bool movie = false;
  EmbedPaths embed;
  // Set by WritePage when movie.js is linked; the movie link tags written after that use the
  // script.
  bool withScript = false;
  // True when the output name differs from the image's own page, e.g. $000001$.htm for an image
  // elsewhere.
  bool alias = false;
  String imageUrl;
  // The existing page, open for reading; WriteSlide closes it on every path.
  FILE* existing = nullptr;
  int percent = 0;  // of a scaled picture, 0 when not scaled
  // The .txt file whose text went into the page; null when there is none.
  String textFileUsed;
};

void PrepareSlide(const SlideRequest& request, Slide* slide) {
  slide->request = &request;
  // Any file that is not an image is treated as a movie.
  slide->movie = !IsImageFile(request.imageFile);
  if (slide->movie) FindMovieImages(request.imageFile, &slide->embed, &slide->facts.iconsDepth);
  // Facts are copied one by one, so the icons depth that FindMovieImages just set is kept.
  ImageFacts facts = ReadImageFacts(request.imageFile);
  slide->facts.size = facts.size;
  slide->facts.width = facts.width;
  slide->facts.height = facts.height;
  // One opening of the page serves its head and, read again from its start,
  // the rest of the existing slide.
  slide->existing = OpenFile(request.naturalPage, "r");
  slide->entry.reset(MakePageEntryFrom(request.naturalPage, slide->existing,
                                       TitleFromFileNameString(request.imageFile), &slide->body));
  // Rewound so that WriteTextBlock searches the old page from its start.
  if (slide->existing) rewind(slide->existing);
  // A run-wide title replaces the page's own.
  if (request.title) slide->entry->SetTitle(request.title);
  // An old " (n of m)" is cut so NumberedTitle does not add a second one, e.g. "Beach (2 of 5)"
  // becomes "Beach".
  if (slide->entry->title) CutPageNumber(slide->entry->title);
  // Case matters here: an output name and natural name that differ only in case count as an alias.
  slide->alias = strcmp(request.outputName, request.naturalPage) != 0;
  slide->imageUrl = FileToUrlString(request.imageFile);
}

bool HasKeywords(const Slide& slide) { return HasText(slide.entry->keywords); }

// The existing slide stays when its FILEINFO (with its own date) and its
// BODY are what this run would write.
bool IsUpToDate(const Slide& slide) {
  // Only frame mode with updateOnlyIfNecessary can keep a page, and only a page that exists.
  if (!slide.existing || !slideSettings.frames || !slideSettings.updateOnlyIfNecessary) return false;
  if (!HasText(slide.entry->fileInfo)) return false;
  // The natural page carries the date WriteSlide gave it, so an unchanged image and page rebuild
  // the same text.
  String info = FileInfoText(WriteTimeOf(slide.request->naturalPage), slide.facts,
                             HasKeywords(slide));
  // Any difference in sizes, date or markers means the page is rewritten.
  if (strcmp(TextOr(info), slide.entry->fileInfo) != 0) return false;
  if (!slideSettings.hasSlideBody) return true;
  // With slideBody configured, the old BODY must match it exactly, case included.
  return !slide.body.IsNull() && slideSettings.slideBody == slide.body.Text();
}

void WriteBody(PageOutput* out, const Slide& slide) {
  // The configured slideBody wins even when it is empty; without it, the old page's attributes are
  // kept.
  const char* attributes = slideSettings.hasSlideBody ? slideSettings.slideBody.c_str() : slide.body.Text();
  if (HasText(attributes)) {
    out->WriteHTML("<BODY %s>\n", attributes);
  } else {
    out->Put("<BODY>\n");
  }
}

void WriteButtonNavigation(PageOutput* out, const SlideRequest& request, bool sequence,
                           bool homePart) {
  const ButtonIcons& icons = slideSettings.icons;
  if (sequence) {
    // The first slide gets the dimmed noPrev icon instead of a link.
    if (request.previous) {
      out->WriteHTML("<A HREF=\"%s\"><IMG BORDER=0 SRC=\"%s\"></A>&nbsp; &nbsp; &nbsp; &nbsp;",
                     request.previous, TextOr(icons.prev));
    } else {
      out->WriteHTML("<IMG SRC=\"%s\">&nbsp; &nbsp; &nbsp; &nbsp;", TextOr(icons.noPrev));
    }
  }
  // The home link is a URL already.
  if (homePart) {
    out->WriteHTML("<A HREF=\"%s\"><IMG BORDER=0 SRC=\"%s\"></A>", TextOr(request.home),
                   TextOr(icons.home));
  }
  if (!sequence) return;
  if (request.next) {
    out->WriteHTML("&nbsp; &nbsp; &nbsp; &nbsp;<A HREF=\"%s\"><IMG BORDER=0 SRC=\"%s\"></A>",
                   request.next, TextOr(icons.next));
  } else {
    out->WriteHTML("&nbsp; &nbsp; &nbsp; &nbsp;<IMG SRC=\"%s\">", TextOr(icons.noNext));
  }
}

void WriteTextNavigation(PageOutput* out, const SlideRequest& request, bool sequence,
                         bool homePart) {
  if (sequence) {
    if (request.previous) {
      out->WriteHTML("&lt;&lt;&nbsp; <A HREF=\"%s\">Prev</A>&nbsp; &nbsp;|&nbsp; &nbsp;",
                     request.previous);
    } else {
      out->Put("<FONT COLOR=GRAY>&lt;&lt;&nbsp; Prev</FONT>&nbsp; &nbsp;|&nbsp; &nbsp;");
    }
  }
  if (homePart) out->WriteHTML("<A HREF=\"%s\">Home</A>", TextOr(request.home));
  if (!sequence) return;
  if (request.next) {
    out->WriteHTML("&nbsp; &nbsp;|&nbsp; &nbsp;<A HREF=\"%s\">Next</A> &nbsp;&gt;&gt;",
                   request.next);
  } else {
    out->Put("&nbsp; &nbsp;|&nbsp; &nbsp;<FONT COLOR=GRAY>Next &nbsp;&gt;&gt;</FONT>");
  }
}

// Previous, home and next, outside the frame mode. A single slide that is
// its own home gets no line at all.
void WriteNavigation(PageOutput* out, const SlideRequest& request) {
  // In frame mode slides get no navigation line.
  if (slideSettings.frames) return;
  bool sequence = request.count > 1;
  String self = FileToUrlString(request.outputName);
  // Home is compared as exact URL text against this slide's own URL.
  bool homePart = sequence || strcmp(TextOr(request.home), TextOr(self)) != 0;
  // For example, a lone slide a.htm whose home is a.htm gets nothing.
  if (!sequence && !homePart) return;
  if (request.buttons) {
    WriteButtonNavigation(out, request, sequence, homePart);
  } else {
    WriteTextNavigation(out, request, sequence, homePart);
  }
  out->Put("<BR>\n");
}

void WriteMovieNotice(PageOutput* out, const EmbedPaths& embed) {
  out->Put("<P>\n<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 ALIGN=CENTER>\n<TR>\n");
  // Each side icon is optional. FindMovieImages copies smovie1 into smovie2 when only the first
  // exists, so the notice stays balanced.
  if (!embed.smovie1.IsNull()) {
    out->WriteHTML("  <TD><IMG SRC=\"%s\"></TD>\n", LocalUrl(embed.smovie1).Text());
    out->Put("  <TD WIDTH=16>&nbsp;</TD>\n");
  }
  out->Put("  <TH><BIG>This&nbsp;is&nbsp;a&nbsp;Movie&nbsp;File.&nbsp;\n");
  out->Put(
      "      Click&nbsp;the&nbsp;image&nbsp;below&nbsp;to&nbsp;view&nbsp;the&nbsp;movie.</BIG>"
      "</TD>\n");
  if (!embed.smovie2.IsNull()) {
    out->Put("  <TD WIDTH=16>&nbsp;</TD>\n");
    out->WriteHTML("  <TD><IMG SRC=\"%s\"></TD>\n", LocalUrl(embed.smovie2).Text());
  }
  out->Put("</TR>\n</TABLE>\n<P>\n");
}

void WriteMoviePicture(PageOutput* out, const Slide& slide) {
  WriteMovieNotice(out, slide.embed);
  const char* poster = slide.embed.poster.Text();
  // A poster image, from beside the movie or from the icons, serves as the link; without one, a
  // grey Click Here box does.
  if (poster) {
    // MovieLinkTag opens the <A> that the Put below closes; its failure goes to the same error
    // flag.
    out->Check(MovieLinkTag(out->File(), slide.imageUrl, slide.withScript));
    out->WriteHTML("<IMG SRC=\"%s\"", LocalUrl(poster).Text());
    uint32_t width = 0, height = 0;
    // WIDTH and HEIGHT are written only when the poster's size can be read.
    if (ImageSize(poster, &width, &height)) out->WriteHTML(" WIDTH=%u HEIGHT=%u", width, height);
    out->Put(" BORDER=0></A>\n");
  } else {
    out->Put("<TABLE BORDER=4 CELLPADDING=40 BGCOLOR=GRAY>\n<TR><TH>");
    out->Check(MovieLinkTag(out->File(), slide.imageUrl, slide.withScript));
    out->Put("<FONT SIZE=6 COLOR=WHITE>Click Here<BR>To View</FONT></A></TH></TR>\n</TABLE>\n");
  }
  out->Put("<P>\n");
}

// The frame mode's picture: drawn by the controls frame when it is there.
void WriteFramePicture(PageOutput* out, const Slide& slide) {
  // A MARGIN in the slide body passes two extra zero arguments to writeImgTag.
  const char* margin = slideSettings.slideBody.find("MARGIN") != std::string::npos ? ",0,0" : "";
  const char* url = slide.imageUrl.Text();
  // With index links, the picture leads to index.htm in the whole window.
  if (slide.request->indexLinks) out->Put("<A HREF=\"index.htm\" TARGET=\"_top\">");
  out->Put(kScriptStart);
  out->Put("\n");
  if (HasKeywords(slide) && MarkerDepth() > 0) out->WriteHTML("markerDepth=%d;\n", MarkerDepth());
  // With the controls frame loaded, the picture is drawn by it; otherwise a plain IMG is written
  // and contentStale is set true.
  out->Put("if (parent.inputFrameLoaded) {\n");
  out->WriteHTML("  parent.inputFrame.writeImgTag(self,'%s',%u,%u%s);\n", TextOr(url),
                 slide.facts.width, slide.facts.height, margin);
  out->Put("  parent.contentStale=false;\n}\nelse {\n");
  out->WriteHTML("  document.write('<IMG SRC=\"%s\">');\n", TextOr(url));
  out->Put("  parent.contentStale=true;\n}\n");
  out->Put(kScriptEnd);
  // Browsers without scripts get the plain image.
  out->WriteHTML("<NOSCRIPT><IMG SRC=\"%s\"></NOSCRIPT>", TextOr(url));
  if (slide.request->indexLinks) out->Put("</A>");
  out->Put("\n<BR>\n");
}

// Fitted into the box, linked to the full image when its size changed.
void WriteBoxedPicture(PageOutput* out, Slide* slide) {
  uint32_t width = slide->facts.width, height = slide->facts.height;
  // percent is kept for the caption's scale note.
  slide->percent = ScaleToFit(&width, &height, slideSettings.scaleWidth, slideSettings.scaleHeight);
  const char* url = TextOr(slide->imageUrl);
  // Only a resized picture links to the full image.
  if (slide->percent != 100) out->WriteHTML("<A HREF=\"%s\">", url);
  // Unknown dimensions leave out WIDTH and HEIGHT.
  if (width && height) {
    out->WriteHTML("<IMG BORDER=2 VSPACE=3 WIDTH=\"%u\" HEIGHT=\"%u\" SRC=\"%s\">", width, height,
                   url);
  } else {
    out->WriteHTML("<IMG BORDER=2 VSPACE=3 SRC=\"%s\">", url);
  }
  if (slide->percent != 100) out->Put("</A>");
  out->Put("<BR>\n");
}

void WritePlainPicture(PageOutput* out, Slide* slide) {
  const char* url = TextOr(slide->imageUrl);
  // Fitting into a box needs both box dimensions. A height text alone scales the image in HTML.
  // Otherwise the picture links to the next slide, and the last slide's picture links nowhere.
  if (slideSettings.scaleWidth && slideSettings.scaleHeight) {
    WriteBoxedPicture(out, slide);
  } else if (!slideSettings.scaleHeightText.empty()) {
    out->WriteHTML("<A HREF=\"%s\">", url);
    out->WriteHTML("<IMG BORDER=2 VSPACE=3 HEIGHT=\"%s\" SRC=\"%s\">",
                   slideSettings.scaleHeightText.c_str(), url);
    out->Put("</A><BR>\n");
  } else {
    const char* next = slide->request->next;
    if (next) out->WriteHTML("<A HREF=\"%s\">", next);
    out->WriteHTML("<IMG BORDER=2 VSPACE=3 SRC=\"%s\">", url);
    if (next) out->Put("</A>");
    out->Put("<BR>\n");
  }
}

void WritePicture(PageOutput* out, Slide* slide) {
  if (slide->movie) {
    WriteMoviePicture(out, *slide);
  } else if (slideSettings.frames) {
    WriteFramePicture(out, *slide);
  } else {
    WritePlainPicture(out, slide);
  }
}

void WriteCaption(PageOutput* out, const Slide& slide) {
  const char* title = TextOr(slide.entry->title);
  // A movie's title also links to the movie.
  if (slide.movie) out->Check(MovieLinkTag(out->File(), slide.imageUrl, slide.withScript));
  out->WriteHTML("<B>%s</B>", TextOr(HtmlEncodePageString(title)));
  if (slide.movie) out->Put("</A>");
  const char* baseName = BaseName(slide.request->imageFile);
  // The file name follows in brackets when the title differs from it, case ignored.
  if (CompareNoCase(title, baseName) != 0) {
    out->WriteHTML(" <SMALL>[%s]</SMALL>", TextOr(Utf8ReferencesString(baseName)));
  }
  if (!slide.movie) {
    // In frame mode the controls frame's script writes the scale note.
    if (slideSettings.frames) {
      out->WriteHTML("\n%s\n", kScriptStart);
      out->Put("if (parent.inputFrameLoaded)\n  parent.inputFrame.writeImgScale(self);\n");
      out->Put(kScriptEnd);
    } else if (slide.percent != 0 && slide.percent != 100) {
      out->WriteHTML(
          "<BR>\n<SMALL>(scaled to %d%% of actual size -- click image for unscaled image)"
          "</SMALL>",
          slide.percent);
    }
  }
  const SlideRequest& request = *slide.request;
  // "n of m" appears only outside frame mode and only with more than one slide.
  if (request.count > 1 && !slideSettings.frames) {
    out->WriteHTML("<BR>\n<SMALL>%d of %d</SMALL>", request.number, request.count);
  }
  out->Put("\n");
}

// An alias slide names the set its image belongs to.
void WriteMainSetLink(PageOutput* out, const Slide& slide) {
  if (!slide.alias) return;
  char dir[kMaxPath + 1];
  // The directory of the image's own page.
  DirPart(slide.request->naturalPage, dir, sizeof dir);
  std::unique_ptr<Entry> set(MakeDirectoryEntryUnlessHidden(dir, false));
  // A hidden or unreadable directory gives no link.
  if (!set) return;
  out->WriteHTML("<P>Main set is <A HREF=\"%s\">%s</A>\n", TextOr(set->href),
                 TextOr(HtmlEncodePageString(set->title)));
}

void Verbose(const char* text) {
  if (slideSettings.verbose) fputs(text, stdout);
}

// The first of: the old page's marked text, its preformatted text, the
// image's ".txt" file, the description.
void WriteTextBlock(PageOutput* out, Slide* slide) {
  if (slide->existing) {
    // Marked text comes first, then a preformatted block, each copied from the old page into the
    // new one.
    if (CopySectionFrom(out->ErrorFlag(), slide->existing, out->File(), "<!-- BEGIN TEXT -->",
                        "<!-- END TEXT -->", "\n")) {
      Verbose("  Using existing text in HTML file.\n");
      return;
    }
    if (CopySectionFrom(out->ErrorFlag(), slide->existing, out->File(), "<PRE>", "</PRE>",
                        "\n")) {
      Verbose("  Using preformatted text in HTML file.\n");
      return;
    }
  }
  // The image's .txt file is used only when text conversion is on.
  if (slide->request->textConversion) {
    // The file used is recorded so it can be deleted once the slide is in place.
    slide->textFileUsed = WriteTextFileAsPre(slide->request->imageFile, out->File(),
                                             out->ErrorFlag());
    if (!slide->textFileUsed.IsNull()) {
      Verbose("  Using preformatted text in TXT file.\n");
      return;
    }
  }
  // Only after those comes the entry's description, HTML-encoded.
  if (HasText(slide->entry->description)) {
    out->WriteHTML("<P>\n<CENTER>\n%s\n</CENTER>\n",
                   HtmlEncodePageString(slide->entry->description).Text());
  }
}

void WritePage(PageOutput* out, Slide* slide, FileTime date) {
  out->Put("<HTML>\n");
  String aliasTarget;
  // An alias slide's head names the natural page it stands for.
  if (slide->alias) aliasTarget = FileToUrlString(slide->request->naturalPage);
  const SlideRequest& request = *slide->request;
  out->Check(SlideHead(out->File(), slide->entry.get(), request.number, request.count,
                       slide->facts, date, aliasTarget));
  // Frame mode pages declare their script type.
  if (slideSettings.frames) out->Put(kScriptType);
  // The movie script must be linked here, before the picture and caption, because withScript
  // decides their link tags.
  if (slide->movie && slideSettings.javascript) {
    String script = IconsPathString("movie.js", false);
    if (!script.IsNull()) {
      out->WriteHTML("<SCRIPT LANGUAGE=\"JavaScript1.1\" SRC=\"%s\"></SCRIPT>\n",
                     LocalUrl(script).Text());
      slide->withScript = true;
    }
  }
  out->Put("</HEAD>\n\n");
  WriteBody(out, *slide);
  out->Put("<CENTER>\n");
  WriteNavigation(out, request);
  WritePicture(out, slide);
  WriteCaption(out, *slide);
  WriteMainSetLink(out, *slide);
  out->Put("</CENTER>\n");
  // The text block reads the old page, so existing is closed only after WritePage.
  WriteTextBlock(out, slide);
  out->Put("</BODY>\n</HTML>\n");
}

// Every slide, a new one too, is written to the temporary file first and
// takes its name only when it is complete.
FILE* CreateOutput(const Slide& slide, bool updating) {
  const SlideRequest& request = *slide.request;
  // A new slide is also written under the temporary name.
  FILE* file = CreateReplacement(kTempName, "w");
  // An update names the temporary file in its error, and a new slide names its own file. Either
  // way the slide is skipped and the run goes on.
  if (updating) {
    if (!file) {
      ReportFailure(2000, "Error:  Can't create file \"%s\".  Slide was not written.\n", kTempName);
      return nullptr;
    }
    Verbose("  Updating existing file.\n");
    return file;
  }
  if (!file) {
    ReportFailure(2000, "Error:  Can't create file \"%s\".  Slide was not written.\n",
                  request.outputName);
    return nullptr;
  }
  if (slideSettings.verbose) {
    printf("  Creating \"%s\"", request.outputName);
    if (slide.alias) printf(" from \"%s\"", request.naturalPage);
    printf("\n");
  }
  return file;
}

// What becomes of a slide written whole to `file`: it is handed to `ahead`
// when it was written ahead, else closed and put in place.
SlideResult PlaceSlide(FILE* file, bool written, FinishedSlide slide, SlidesAhead* ahead) {
  // ahead takes the file over, including its closing.
  if (ahead) return ahead->Add(file, written, std::move(slide));
  // fclose is checked because buffered output can fail at close.
  bool closed = fclose(file) == 0;
  if (!closed || !written) {
    Report(3000, "\nError:  Can't write to the new slide file (\"%s\").\n", slide.WrittenName());
    // The old slide stays; only the temporary file goes.
    return Abort(kTempName);
  }
  return PutSlideInPlace(slide);
}

}  // namespace

// --- Pieces ----------------------------------------------------------------------

String LocalUrl(const char* path) {
  // Null or empty paths give a null URL, which FindButtons takes as a missing icon.
  if (!path || !*path) return String();
  char relative[kMaxPath + 1];
  // A path that cannot be made relative is used whole.
  if (!RelativePath(".", path, relative, sizeof relative, true)) return FileToUrlString(path);
  return FileToUrlString(relative);
}

String FileInfoText(FileTime date, const ImageFacts& facts, bool hasKeywords) {
  // An image of size 0, or one that could not be read, has no file info.
  if (facts.size == 0) return String();
  char text[kFileInfoSize] = {};
  // KB are rounded up: 1025 bytes give (1025+1023)>>10 = 2.
  uint32_t kb = static_cast<uint32_t>((static_cast<uint64_t>(facts.size) + 1023) >> 10);
  // For example, 640 by 480 at 51200 bytes gives "640&times;480, 50KB; {51200, 640, 480}".
  if (facts.width && facts.height) {
    Append(text, sizeof text, "%u&times;%u, %uKB; {%u, %u, %u}", facts.width, facts.height, kb,
           facts.size, facts.width, facts.height);
  } else {
    Append(text, sizeof text, "%uKB; {%u}", kb, facts.size);
  }
  SystemTime time;
  // The date part is added only in frame mode, and only for a time that DosTime accepts.
  if (!slideSettings.frames || !DosTime(date, &time)) return String(text);
  Append(text, sizeof text, "; %d %02d/%02d/%02d %02d:%02d:%02d", 4, time.month, time.day,
         time.year % 100, time.hour, time.minute, time.second);
  // The icons depth is appended only from 0 to 99.
  if (facts.iconsDepth >= 0 && facts.iconsDepth <= 99) {
    Append(text, sizeof text, " %d", facts.iconsDepth);
  }
  // The marker depth and the L flag apply only to pages with keywords.
  if (hasKeywords && MarkerDepth() > 0) Append(text, sizeof text, " M%d", MarkerDepth());
  if (hasKeywords && slideSettings.slideIndexLinks) Append(text, sizeof text, " L");
  return String(text);
}

FileTime SlideTime(FileTime writeTime) {
  SystemTime time;
  // The time is rounded to the DOS form and back, so a file time set from it gives the same
  // FileInfo text later; out of range gives 0.
  if (!DosTime(writeTime, &time)) return 0;
  return LocalToFileTime(SystemToFileTime(time));
}

String NumberedTitle(const char* title, int number, int count) {
  // The number's width follows count: 5 gives 1 digit, 12 gives 2 and 150 gives 3.
  int width = count >= 100 ? 3 : count > 9 ? 2 : 1;
  char group[64];
  // For example, number 3 of 12 gives " ( 3 of 12)".
  snprintf(group, sizeof group, " (%*d of %d)", width, number, count);
  std::string text(TextOr(title));
  // A title that would pass kTitleMax characters is kept without its number.
  if (text.size() + strlen(group) > kTitleMax) return String(text.c_str());
  return String((text + group).c_str());
}

void CutPageNumber(char* title) {
  char* open = strrchr(title, '(');
  // The group must follow a space and must not start the title, so "(3 of 5)" alone is kept; all
  // spaces before it are cut.
  if (!open || open == title || open[-1] != ' ' || !IsPageNumberGroup(open)) return;
  while (open > title && open[-1] == ' ') --open;
  *open = '\0';
}

bool SlideHead(FILE* file, const Entry* entry, int number, int count, const ImageFacts& facts,
               FileTime date, const char* aliasTarget) {
  if (!entry) AssertionFailed("pEntry", __FILE__, __LINE__);
  String title;
  // Titles are numbered only when they have text, count is above 0, pageNumbers is set and the
  // page is outside frame mode; WriteForwardIndex passes -1 to avoid this.
  if (HasText(entry->title) && count > 0 && slideSettings.pageNumbers && !slideSettings.frames) {
    title = NumberedTitle(entry->title, number, count);
  } else if (entry->title) {
    title = entry->title;
  }
  String fileInfo = FileInfoText(date, facts, HasText(entry->keywords));
  return WriteHead(file, false, title, VersionBanner(), entry->description, entry->keywords,
                   entry->sortOrder, fileInfo, aliasTarget);
}

int ScaleToFit(uint32_t* width, uint32_t* height, uint32_t boxWidth, uint32_t boxHeight) {
  // Any zero size or box side leaves the size alone and returns 100.
  if (!*width || !*height || !boxWidth || !boxHeight) return 100;
  // Factors are tried largest first: 200, 100, 50, 33 and 25 percent.
  static const uint32_t kFactors[][2] = {{2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};
  // If none fits, the smallest is used anyway.
  const uint32_t* factor = kFactors[4];
  for (const uint32_t* candidate : kFactors) {
    uint64_t w = static_cast<uint64_t>(*width) * candidate[0] / candidate[1];
    uint64_t h = static_cast<uint64_t>(*height) * candidate[0] / candidate[1];
    // For example, 800 by 600 into 640 by 480: 200% and 100% are too big, and 50% gives 400 by
    // 300, which fits.
    if (boxWidth >= w && boxHeight >= h) {
      factor = candidate;
      break;
    }
  }
  *width = static_cast<uint32_t>(static_cast<uint64_t>(*width) * factor[0] / factor[1]);
  *height = static_cast<uint32_t>(static_cast<uint64_t>(*height) * factor[0] / factor[1]);
  // The percent truncates, so 1/3 gives 33.
  return static_cast<int>(factor[0] * 100 / factor[1]);
}

String MovieIcon(const char* name, const char* movieExt) {
  // A type-specific icon is tried first, e.g. smovie1_mov for a .mov, then the plain name.
  std::string specific = std::string(name) + "_" + TextOr(movieExt);
  String path = IconsPathString(specific.c_str(), false);
  if (!path.IsNull()) return path;
  return IconsPathString(name, false);
}

void FindMovieImages(const char* movieFile, EmbedPaths* paths, int* iconsDepth) {
  const char* ext = Extension(BaseName(movieFile));
  // The dot is skipped when present.
  if (*ext == '.') ++ext;
  paths->smovie1 = MovieIcon("smovie1", ext);
  paths->smovie2 = MovieIcon("smovie2", ext);
  if (!paths->smovie1.IsNull() && paths->smovie2.IsNull()) paths->smovie2 = paths->smovie1;
  char poster[kSitePathSize];
  // An image beside the movie is preferred as the poster.
  if (FindImageFile(poster, movieFile)) {
    paths->poster = poster;
    paths->posterFromIcons = false;
  } else {
    paths->poster = MovieIcon("smovie", ext);
    paths->posterFromIcons = !paths->poster.IsNull();
  }
  // iconsDepth is set only when an icons file is used; otherwise it keeps its value.
  if (paths->posterFromIcons || !paths->smovie1.IsNull()) *iconsDepth = FindIconsDir();
}

bool MovieLinkTag(FILE* file, const char* href, bool withScript) {
  const char* url = TextOr(href);
  // Returns false when the write fails.
  if (!withScript) return fprintf(file, "<A HREF=\"%s\">", url) >= 0;
  // MovieLink is called only when the script has defined it; otherwise the click follows the href.
  return fprintf(file,
                 "<A HREF=\"%s\" onClick=\"return typeof MovieLink == 'function' ? "
                 "MovieLink('%s') : true;\">",
                 url, url) >= 0;
}

String WriteTextFileAsPre(const char* imageFile, FILE* output, bool* error) {
  // The .txt file beside the image; if there is none, the null result sends the caller on to the
  // description.
  String path = ChangeExtensionString(imageFile, ".txt");
  FILE* input = path.IsNull() ? nullptr : OpenFile(path, "r");
  if (!input) return String();
  bool ok = fputs("<PRE>\n", output) >= 0;
  for (int ch; (ch = fgetc(input)) != EOF;) {
    switch (ch) {
      // Each write happens before ok is tested, so one failure does not stop the copy.
      case '&': ok = fputs("&amp;", output) >= 0 && ok; break;
      case '<': ok = fputs("&lt;", output) >= 0 && ok; break;
      case '>': ok = fputs("&gt;", output) >= 0 && ok; break;
      default: ok = fputc(ch, output) != EOF && ok; break;
    }
  }
  ok = fputs("</PRE>\n", output) >= 0 && ok;
  fclose(input);
  if (!ok) *error = true;
  // The path is returned even after a write error, which goes to *error.
  return path;
}

// --- The slide -------------------------------------------------------------------

SlideResult WriteSlide(const SlideRequest& request, SlidesAhead* ahead) {
  Slide slide;
  PrepareSlide(request, &slide);
  // IsUpToDate requires existing, so the page is open here.
  if (IsUpToDate(slide)) {
    if (slideSettings.verbose >= 2) printf("%s:\n  File is already up to date.\n", request.naturalPage);
    fclose(slide.existing);
    return kSlideUpToDate;
  }
  if (slideSettings.verbose) printf("%s:\n", request.naturalPage);

  // An alias never replaces its natural page, so only a non-alias with an existing page counts as
  // updating.
  bool updating = slide.existing && !slide.alias;
  // The ahead writer may decline a file; the slide is then written directly.
  FILE* file = ahead ? ahead->CreateOutput(request.outputName, request.naturalPage) : nullptr;
  SlidesAhead* writtenAhead = file ? ahead : nullptr;
  if (!file) {
    // What this slide reports comes after what the slides before it report.
    if (ahead && !ahead->CatchUp()) {
      // If catching up fails, the run ends here.
      if (slide.existing) fclose(slide.existing);
      return kSlideAborted;
    }
    file = CreateOutput(slide, updating);
  }
  if (!file) {
    if (slide.existing) fclose(slide.existing);
    return kSlideNotWritten;
  }
  // The slide carries the instant of its writing, and keeps it as its
  // modification time, so the up-to-date test sees no change later.
  FileTime date = 0;
  // Only frame mode dates its slides: the created file's write time rounded by SlideTime, or the
  // current time when that fails.
  if (slideSettings.frames) {
    date = SlideTime(writtenAhead ? UnnamedWriteTime(file) : WriteTimeOf(kTempName));
    if (date == 0) date = SlideTime(FileTimeNow());
  }

  PageOutput out(file);
  WritePage(&out, &slide, date);
  // The old page is closed only after WritePage has copied its text.
  if (slide.existing) fclose(slide.existing);
  FinishedSlide finished{request.outputName, updating, date, slide.alias, slide.textFileUsed};
  // Any write error on the page reaches PlaceSlide as not written.
  return PlaceSlide(file, !out.Error(), std::move(finished), writtenAhead);
}

// --- Forwarding index ---------------------------------------------------------------

void WriteForwardIndex(const char* target, const char* title) {
  std::unique_ptr<Entry> entry(MakeDirectoryEntryAlways("."));
  if (!entry) AssertionFailed("pEntry", __FILE__, __LINE__);
  if (title) entry->SetTitle(title);
  FILE* file = CreateReplacement(kTempName, "w");
  // A failed creation leaves the old index without any message.
  if (!file) return;
  PageOutput out(file);
  out.Put("<HTML>\n");
  // Count -1 keeps the title unnumbered, and the empty facts mean no file info.
  out.Check(SlideHead(file, entry.get(), 0, -1, ImageFacts(), 0, nullptr));
  out.Check(WriteMetaLine(file, HeadMeta::kForward, TextOr(target)));
  out.Put("</HEAD>\n\n<BODY>\n");
  out.WriteHTML("<H1 ALIGN=CENTER>%s</H1>\n", TextOr(HtmlEncodePageString(entry->title)));
  out.Put("<CENTER>\n");
  if (HasText(entry->description)) {
    out.WriteHTML("<P>%s\n", HtmlEncodePageString(entry->description).Text());
  }
  out.WriteHTML("<P>Click <A HREF=\"%s\">Here</A> to view the first picture.\n", TextOr(target));
  out.Put("</CENTER>\n</BODY>\n</HTML>\n");
  // The page's write result goes to CommitReplacement together with the temporary and final names.
  CommitReplacement(file, !out.Error(), kTempName, "index.htm");
}
