/*
 * Starts a frame page. It finds the icons directory, takes the frame URL from it, opens the index
 * output together with its page entry, and then writes the HTML opening and head.
 */
#include "programs/galleria/frame_page.h"

#include "programs/galleria/index_page_output.h"
#include "programs/galleria/index_run.h"
#include "programs/galleria/site_url.h"
#include "shared/banner.h"
#include "shared/entry.h"
#include "shared/head_writer.h"
#include "shared/report.h"
#include "shared/sitefiles.h"

FILE* OpenFramePage(const char* kitPage, bool noTest, String* frameUrl, Entry** pageEntry) {
  char path[kSitePathSize];
  if (!IconsPath(kitPage, path, noTest)) {
    ReportText(3000, "Error:  Can't find the icons directory.  Index file was not written.\n");
    return nullptr;
  }
  *frameUrl = IconsFrameUrl(path);
  FILE* out = OpenIndexOutput(pageEntry);
  if (!out) {
    // OpenIndexOutput sets the page entry even when it returns null, so the entry is freed here.
    // Callers therefore hold an entry only alongside an open stream.
    delete *pageEntry;
    *pageEntry = nullptr;
  }
  return out;
}

void WriteFramePageHead(FILE* out, Entry* pageEntry, const char* fileInfo) {
  WriteHTML(out, "<HTML>\n");
  // A failed head write is recorded in OutputError, which CommitIndexOutput checks, instead of
  // stopping the page here.
  if (!WriteEntryHead(out, false, pageEntry, VersionBanner(), fileInfo, nullptr)) {
    OutputError = true;
  }
  WriteHTML(out, "<META HTTP-EQUIV=\"Content-Script-Type\" CONTENT=\"text/javascript\">\n");
}
