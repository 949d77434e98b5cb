#include "shared/entry_factory.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/errors.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "platform/names.h"
#include "shared/chars.h"
#include "shared/head_fields.h"
#include "shared/htmltext.h"
#include "shared/image_size.h"
#include "shared/paths.h"
#include "shared/sitefiles.h"
#include "shared/string.h"
#include "shared/tag_edit.h"
#include "shared/url/url.h"

namespace {

constexpr int kNameSize = 17;   // tag and META names: 16 characters
constexpr size_t kHrefSize = 256;  // a forwarded href: 255 characters
// Text outside a title is kept to this many characters (it only matters to
// a stray "</TITLE>"); a title and a META value are kept whole up to the
// largest tag the reader takes.
constexpr size_t kStrayText = 255;
constexpr int kLongestTag = kLongestHeadTag;

bool HasText(const char* text) { return text && *text; }

// An attribute name as the tag parser compares it.
bool IsAttributeNamed(const char* attribute, const char* name) {
  return CompareNoCaseN(attribute, name, kAttributeNameSize - 1) == 0;
}

// A head field as the writer stores it: lines joined, entities decoded; a
// reference to a character that is no plain printable one stays as written,
// so that a page rebuilt from its entry keeps it.
String HeadText(char* text) { return HtmlDecodeKeepingString(JoinLines(text)); }

// A target of its own: a scheme or drive, or a rooted path.
bool IsAbsoluteTarget(const char* target) {
  return strchr(target, ':') || target[0] == '/' || target[0] == '\\';
}

// A page's file name as its title, lower-cased when it is all capitals.
String FileNameTitle(const char* path) {
  String title(BaseName(path));
  if (title.Text() && !HasLowerCase(title)) {
    LowerCase(title);
  }
  return title;
}

// The thumbnail of an image as its URL, and its pixel size.
void SetThumbnailFrom(Entry* entry, const char* thumbPath) {
  SetImageThumbnail(entry, thumbPath, FileToUrlString(thumbPath));
}

void AttachImageThumbnail(Entry* entry, const char* imagePath) {
  char thumb[kSitePathSize];
  if (FindThumbnail(thumb, imagePath)) SetThumbnailFrom(entry, thumb);
}

// A page entry: its href `href`, its fields from its head as `scan` reads
// them into it, its title by the fallback rules when the head gave none.
template <typename Scan>
Entry* NewPageEntry(const char* path, const char* href, const char* fallbackTitle, Scan scan) {
  Entry* entry = new Entry;
  entry->kind = kEntryPage;
  entry->SetHref(href);
  scan(entry);
  if (HasText(entry->title)) return entry;
  entry->SetTitle(HasText(fallbackTitle) ? String(fallbackTitle) : FileNameTitle(path));
  return entry;
}

// A page entry from its head, read from `reader` (not open: the page could
// not be opened); its href `href`.
Entry* PageEntryRead(const char* path, const char* href, FileReader* reader,
                     const char* fallbackTitle, String* bodyHolder) {
  return NewPageEntry(path, href, fallbackTitle, [&](Entry* entry) {
    if (reader->IsOpen()) InfoParser(reader, entry, bodyHolder).Scan();
  });
}

// The page that describes an image: its name with ".htm", when it exists and
// is no directory.
Entry* DescribingPageEntry(const char* imagePath) {
  String page = ChangeExtensionString(imagePath, ".htm");
  if (page.IsNull()) return nullptr;
  // A page that opens is one, and one that is not found is none; only where
  // opening fails otherwise must the lookup tell whether there is a page
  // that cannot be read.
  FileReader reader;
  if (!reader.Open(page, true) &&
      (LastErrorCode() == kErrorFileNotFound || GetPathKind(page) != PathKind::kFile)) {
    return nullptr;
  }
  // The entry stands for the image. A FORWARD in the page's head finds its
  // target beside the image as beside the page (they share their folder),
  // and the href is the image's all the same.
  String href = FileToUrlString(imagePath);
  Entry* entry = PageEntryRead(page, href, &reader, nullptr, nullptr);
  if (!entry->href || strcmp(entry->href, href) != 0) entry->SetHref(href);
  return entry;
}

}  // namespace

// --- Page-head reader ---------------------------------------------------------

InfoParser::InfoParser(FILE* stream, Entry* entry, String* bodyHolder)
    : HTMLStreamParser(stream, tagBuffer_, kTagBufferSize), entry_(entry),
      bodyHolder_(bodyHolder) {
  tagBuffer_[0] = '\0';
  GrowTagsUpTo(kLongestTag);
}

InfoParser::InfoParser(FileReader* reader, Entry* entry, String* bodyHolder)
    : HTMLStreamParser(reader, tagBuffer_, kTagBufferSize), entry_(entry),
      bodyHolder_(bodyHolder) {
  tagBuffer_[0] = '\0';
  GrowTagsUpTo(kLongestTag);
}

void InfoParser::OnText(int ch) {
  size_t limit = inTitle_ ? static_cast<size_t>(kLongestTag) : kStrayText;
  if (text_.size() < limit) text_ += static_cast<char>(ch);
}

void InfoParser::OnComment(int) {}

void InfoParser::ClearText() {
  text_.clear();
  inTitle_ = false;
}

void InfoParser::OnTag(char* tag) {
  char name[kNameSize];
  TagParser(tag, BufferSize()).TagName(name, sizeof name);
  UpperCase(name);
  if (strcmp(name, "TITLE") == 0) {
    ClearText();
    inTitle_ = true;
  } else if (strcmp(name, "/TITLE") == 0) {
    entry_->SetTitle(HeadText(text_.data()));
    ClearText();
  } else if (strcmp(name, "META") == 0) {
    OnMeta(tag);
    ClearText();
  } else if (strcmp(name, "BODY") == 0) {
    OnBody(tag);
    Stop();
  } else if (strcmp(name, "/HEAD") == 0) {
    // A caller that wants the BODY attributes reads on to the BODY tag.
    if (!bodyHolder_) Stop();
  }
}

// A tag's NAME (cut to 16 characters) and CONTENT are each its first
// attribute of that name, read in one pass over its attributes.
void InfoParser::OnMeta(char* tag) {
  TagParser parser(tag, BufferSize());
  char name[kNameSize] = "";
  bool named = false, hasContent = false;
  // A value is never longer than its tag.
  size_t valueSize = strlen(tag) + 1;
  if (value_.size() < valueSize) value_.resize(valueSize);
  if (attributeValue_.size() < valueSize) attributeValue_.resize(valueSize);
  char* value = value_.data();
  char* read = attributeValue_.data();
  char attribute[kAttributeNameSize];
  while ((!named || !hasContent) && parser.NextAttribute(attribute, read, static_cast<int>(valueSize))) {
    if (!named && IsAttributeNamed(attribute, "NAME")) {
      CopyBounded(name, read, sizeof name);
      named = true;
    } else if (!hasContent && IsAttributeNamed(attribute, "CONTENT")) {
      memcpy(value, read, strlen(read) + 1);
      hasContent = true;
    }
  }
  HeadMeta field = HeadMetaOf(name);
  // The head writer gives the marker a CONTENT; older pages have none.
  if (field == HeadMeta::kAlias) entry_->alias = 1;
  if (!hasContent) return;
  switch (field) {
    case HeadMeta::kDescription: entry_->SetDescription(HeadText(value)); break;
    case HeadMeta::kKeywords: entry_->SetKeywords(HeadText(value)); break;
    case HeadMeta::kFileInfo: entry_->SetFileInfo(value); break;
    case HeadMeta::kSortOrder: entry_->sortOrder = ParseNumber(value); break;
    case HeadMeta::kForward: ApplyForward(entry_, value); break;
    default: break;
  }
}

// The BODY tag's attributes: after "<BODY" and its blanks, without the '>'.
void InfoParser::OnBody(const char* tag) {
  if (!bodyHolder_) return;
  size_t length = strlen(tag);
  const char* start = tag + (length < 5 ? length : 5);
  while (IsSpace(*start)) ++start;
  String attributes(start);
  size_t kept = attributes.Length();
  if (kept > 0 && attributes[kept - 1] == '>') attributes[kept - 1] = '\0';
  *bodyHolder_ = attributes;
}

// --- Text helpers ---------------------------------------------------------------

char* JoinLines(char* text) {
  if (!text) return text;
  char* out = text;
  for (const char* in = text; *in;) {
    if (*in != '\n') {
      *out++ = *in++;
      continue;
    }
    *out++ = ' ';
    for (++in; IsSpace(*in); ++in) {
    }
  }
  *out = '\0';
  return text;
}

void ApplyForward(Entry* entry, const char* target) {
  if (!entry || !HasText(target)) return;
  char href[kHrefSize];
  if (IsAbsoluteTarget(target)) {
    CopyBounded(href, target, sizeof href);
  } else {
    CopyBounded(href, entry->href ? entry->href : "", sizeof href);
    char* base = BaseName(href);
    CopyBounded(base, target, sizeof href - static_cast<size_t>(base - href));
  }
  entry->SetHref(href);
  if (IsPageName(href)) return;
  entry->kind = IsImageOrUserFile(href) ? kEntryImage : kEntryFile;
}

// --- Factory ----------------------------------------------------------------------

void SetImageThumbnail(Entry* entry, const char* thumbPath, const char* field) {
  entry->SetThumbnail(field);
  uint32_t width = 0, height = 0;
  if (ImageSize(thumbPath, &width, &height) && width <= INT_MAX && height <= INT_MAX) {
    entry->thumbWidth = static_cast<int>(width);
    entry->thumbHeight = static_cast<int>(height);
  }
}

Entry* MakePageEntry(const char* path, const char* fallbackTitle, String* bodyHolder) {
  FileReader reader;
  reader.Open(path, true);
  return PageEntryRead(path, FileToUrlString(path), &reader, fallbackTitle, bodyHolder);
}

Entry* MakePageEntryFrom(const char* path, FILE* stream, const char* fallbackTitle,
                         String* bodyHolder) {
  return NewPageEntry(path, FileToUrlString(path), fallbackTitle, [&](Entry* entry) {
    if (stream) InfoParser(stream, entry, bodyHolder).Scan();
  });
}

Entry* MakeImageEntry(const char* path, bool readPage, bool findThumb) {
  Entry* entry = readPage ? DescribingPageEntry(path) : nullptr;
  // Only an image described by its page gets its thumbnail here.
  if (entry && findThumb) AttachImageThumbnail(entry, path);
  if (!entry) entry = MakeFileEntry(path);
  entry->kind = kEntryImage;
  return entry;
}

Entry* MakeFileEntry(const char* path) {
  Entry* entry = new Entry;
  entry->SetHref(FileToUrlString(path));
  entry->SetTitle(TitleFromFileNameString(path));
  return entry;
}

Entry* MakeDirectoryEntry(const char* dir, bool always) {
  char indexPage[kSitePathSize];
  bool hasIndex = FindIndexPage(indexPage, dir);
  if (!hasIndex && !always) return nullptr;
  char name[kSitePathSize];
  DirDisplayName(dir, name, sizeof name);
  char thumb[kSitePathSize];
  bool hasThumb = FolderThumbsOn() && FindFolderThumb(thumb, dir);

  Entry* entry;
  if (hasIndex) {
    entry = MakePageEntry(indexPage, name);
    entry->kind = kEntryIndexedDirectory;
  } else {
    entry = new Entry;
    entry->kind = kEntryDirectory;
    entry->SetHref(FileToUrlString(dir));
    entry->SetTitle(name);
  }
  if (hasThumb) SetThumbnailFrom(entry, thumb);
  return entry;
}

Entry* MakeDirectoryEntryAlways(const char* dir) { return MakeDirectoryEntry(dir, true); }

Entry* MakeDirectoryEntryUnlessHidden(const char* dir, bool always) {
  if (IsHiddenDir(dir)) return nullptr;
  return MakeDirectoryEntry(dir, always);
}

Entry* MakeEntry(const char* name, bool isDirectory, int flags) {
  if (isDirectory) {
    if (!(flags & (kListAllDirs | kListIndexedDirs))) return nullptr;
    return MakeDirectoryEntryUnlessHidden(name, (flags & kListAllDirs) != 0);
  }
  if (IsSpecialName(name)) return nullptr;
  if (IsPageName(name)) return (flags & kListPages) ? MakePageEntry(name) : nullptr;
  if (IsImageOrUserFile(name)) {
    if (!(flags & kListImages)) return nullptr;
    return MakeImageEntry(name, (flags & kListImagePages) != 0,
                          (flags & kListImagePageThumbs) != 0);
  }
  return (flags & kListFiles) ? MakeFileEntry(name) : nullptr;
}
