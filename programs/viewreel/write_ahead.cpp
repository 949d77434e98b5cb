/*
 * Queues finished slides, each held in an unnamed file whose flush to the disk has already been
 * started, and puts them in place oldest first. Add starts a slide's flush, queues it, then drains
 * the queue until no more than kSlidesAhead wait. CatchUp drains further, and Finish drains the
 * queue completely. PutInPlace waits for a slide's flush, gives the file the temporary name and
 * hands the slide to PutSlideInPlace. Once any step ends the run, aborted_ stays set and every
 * slide still waiting is discarded without ever getting a name.
 */
#include "programs/viewreel/write_ahead.h"

#include <cstring>
#include <utility>

#include "shared/report.h"

SlidesAhead::~SlidesAhead() { DropAll(); }

FILE* SlidesAhead::CreateOutput(const char* outputName, const char* naturalPage) {
  // A name other than its page's is an alias slide: null makes the caller write it in turn.
  if (strcmp(outputName, naturalPage) != 0) return nullptr;
  return CreateUnnamedReplacement(kTempName, "w");
}

SlideResult SlidesAhead::Add(FILE* file, bool written, FinishedSlide slide) {
  Pending pending;
  // On failure the file is discarded and the slides before it are put in place first. If that
  // already ended the run, its own report stands and this one is not given.
  if (!written || !pending.flush.Start(file)) {
    DiscardUnnamed(file);
    if (!CatchUp()) return kSlideAborted;
    // Set before the report so that any later CatchUp drops whatever still waits.
    aborted_ = true;
    Report(3000, "\nError:  Can't write to the new slide file (\"%s\").\n", slide.WrittenName());
    return Abort(nullptr);
  }
  pending.file = file;
  pending.slide = std::move(slide);
  waiting_.push_back(std::move(pending));
  // Only slides beyond kSlidesAhead are put in place, e.g. with 17 waiting the oldest one goes.
  return CatchUp(kSlidesAhead) ? kSlideWritten : kSlideAborted;
}

bool SlidesAhead::CatchUp(size_t keep) {
  // Stops as soon as aborted_ is set, leaving the rest to DropAll below.
  while (waiting_.size() > keep && !aborted_) {
    Pending pending = std::move(waiting_.front());
    waiting_.pop_front();
    // kSlideNotWritten does not end the run; the next slide is tried.
    if (PutInPlace(&pending) == kSlideAborted) aborted_ = true;
  }
  if (!aborted_) return true;
  DropAll();
  return false;
}

// A slide, once on the disk, takes the temporary name and from there its
// own, with the messages that a slide written in turn gives.
SlideResult SlidesAhead::PutInPlace(Pending* pending) {
  const FinishedSlide& slide = pending->slide;
  // The flush started in Add must finish before the file takes a name.
  if (!pending->flush.Finish()) {
    DiscardUnnamed(pending->file);
    Report(3000, "\nError:  Can't write to the new slide file (\"%s\").\n", slide.WrittenName());
    return Abort(nullptr);
  }
  // The flush is moved in. A name that cannot be taken costs only this slide, with code 2000.
  if (!NameReplacement(pending->file, std::move(pending->flush), kTempName)) {
    Report(2000, "Error:  Can't create file \"%s\".  Slide was not written.\n", slide.WrittenName());
    return kSlideNotWritten;
  }
  return PutSlideInPlace(slide);
}

void SlidesAhead::DropAll() {
  // Each waiting file is discarded without a name, so none reaches the disk as a slide.
  for (Pending& pending : waiting_) DiscardUnnamed(pending.file);
  waiting_.clear();
}
