// A finished slide takes its place: the new page, complete under the
// temporary name, replaces the old slide in one step and keeps its date, and
// the text file it took its text from goes; a failed replace is reported and
// ends the run.
#pragma once

#include <string>

#include "platform/filetime.h"
#include "shared/string.h"

// The temporary file every page of viewreel is written to before it takes
// its name; a killed run's leftover is made afresh by the next run.
constexpr char kTempName[] = "temp.$$$";

enum SlideResult {
  kSlideWritten,
  kSlideUpToDate,
  kSlideNotWritten,  // could not be created; reported, the run goes on
  kSlideAborted,     // a replacement failed; reported, the run must end (exit 3)
};

// A slide written whole, waiting to take its place.
struct FinishedSlide {
  std::string outputName;  // the slide's own name
  bool updating = false;   // it replaces an existing page of that name
  FileTime date = 0;       // the write time it keeps (0: the one it has)
  bool alias = false;      // an alias slide, which never deletes a text file
  String textFileUsed;     // the ".txt" file its text came from, if any

  // The name its messages give the new file: the temporary one while an
  // existing page stays in its place.
  const char* WrittenName() const { return updating ? kTempName : outputName.c_str(); }
};

// Ends the slide run after the message that says why: reports "Program
// aborted." and removes the temporary file `temp` (none when null).
SlideResult Abort(const char* temp);

// Puts the slide, complete under kTempName, in the place of its old page,
// gives it its date and deletes its text file where the run asks for that.
// kSlideWritten, or kSlideAborted when the replace failed (reported).
SlideResult PutSlideInPlace(const FinishedSlide& slide);
