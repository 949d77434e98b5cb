// Slides written ahead: each new page is written to an unnamed file whose
// flush to the disk runs on other threads while the next pages are written,
// several at once, and takes its name in slide order once it is on the disk.
// The messages and the files are those of a run that writes one slide after
// another; a kill leaves each slide old or new.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>

#include "platform/file_replace.h"
#include "programs/viewreel/slide_replace.h"

// Slides whose flushes may be under way at once.
constexpr size_t kSlidesAhead = 16;

// The slides of one run written ahead and not yet in place, oldest first.
// Once a failure has ended the run, every slide still waiting is dropped.
class SlidesAhead {
 public:
  SlidesAhead() = default;
  // Slides not yet in place are dropped: Finish puts them in place.
  ~SlidesAhead();
  SlidesAhead(const SlidesAhead&) = delete;
  SlidesAhead& operator=(const SlidesAhead&) = delete;

  // The unnamed file that the slide `outputName` of the page `naturalPage`
  // is written ahead to, or null when it must be written in turn, after
  // CatchUp: an alias slide (a name other than its page's) reads a page that
  // a slide before it may write, and some file systems keep no unnamed
  // files.
  FILE* CreateOutput(const char* outputName, const char* naturalPage);

  // Takes over `file` (from CreateOutput), which holds the page of `slide`,
  // written whole when `written`: its flush starts, and it takes its place
  // after the slides before it, at the latest once more than kSlidesAhead
  // wait. A page not written whole ends the run after the slides before it
  // are in place. kSlideWritten (whatever becomes of it later), or
  // kSlideAborted when the run must end (reported).
  SlideResult Add(FILE* file, bool written, FinishedSlide slide);

  // Puts slides in place, oldest first, until no more than `keep` wait.
  // False when a failure ended the run (reported): the rest are dropped.
  bool CatchUp(size_t keep = 0);
  // Puts every slide in place; false when a failure ended the run.
  bool Finish() { return CatchUp(); }

  // Slides written and not yet in place.
  size_t Waiting() const { return waiting_.size(); }

 private:
  struct Pending {
    FILE* file = nullptr;
    FileFlush flush;
    FinishedSlide slide;
  };

  static SlideResult PutInPlace(Pending* pending);
  void DropAll();

  std::deque<Pending> waiting_;
  bool aborted_ = false;
};
