#include "programs/viewreel/slide_replace.h"

#include <cstdio>
#include <string>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "programs/viewreel/slide_settings.h"
#include "shared/paths.h"
#include "shared/report.h"

namespace {

bool RemoveFile(const char* path) { return DeleteFile(path) || !FileExists(path); }

// The new page takes the old one's place in one step; the old stays until
// then, and a failed replace leaves the new page under its temporary name.
// Only a failed replace asks why: an old slide that may not be replaced
// (read-only, or no file) is reported as such and the new page discarded.
SlideResult ReplaceOldSlide(const char* outputName) {
  if (ReplaceFile(kTempName, outputName)) return kSlideWritten;
  std::string reason = ReasonLine();
  if (!IsReplaceable(outputName)) {
    Report(3000, "\nError:  Can't delete the old slide file (\"%s\").\n", outputName);
    ReportLines(0, reason);
    return Abort(kTempName);
  }
  Report(3000, "\nError:  Can't rename the new slide file to \"%s\".\n", outputName);
  ReportLines(0, reason);
  Report(0, "        The new slide file is named \"%s\".\n", kTempName);
  return Abort(nullptr);
}

// The text file goes only once the slide that holds its text is in place.
void DeleteTextFile(const FinishedSlide& slide) {
  if (!slideSettings.deleteTextFiles || slide.alias || slide.textFileUsed.IsNull()) return;
  const char* path = slide.textFileUsed.Text();
  if (slideSettings.verbose) printf("  Deleting text file \"%s\".\n", path);
  if (!RemoveFile(path)) Report(1000, "Warning:  Can't delete the text file \"%s\".\n", path);
}

}  // namespace

SlideResult Abort(const char* temp) {
  Report(0, "        Program aborted.\n");
  if (temp) DiscardReplacement(temp);
  return kSlideAborted;
}

SlideResult PutSlideInPlace(const FinishedSlide& slide) {
  const char* outputName = slide.outputName.c_str();
  if (ReplaceOldSlide(outputName) == kSlideAborted) return kSlideAborted;
  if (slide.date) SetFileTimes(outputName, nullptr, nullptr, &slide.date);
  DeleteTextFile(slide);
  return kSlideWritten;
}
