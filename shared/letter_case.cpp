/*
 * Folds letter case beyond ASCII. FoldedLetter looks a code point up in a sorted table of runs,
 * and FoldedCase re-encodes the text as UTF-8, reading malformed input as windows-1252. It then
 * lowers single bytes that are not read as a sequence and folds each decoded code point.
 * SameFoldedCase compares two folded texts.
 */
#include "shared/letter_case.h"

#include <algorithm>
#include <iterator>

#include "platform/ascii_case.h"
#include "platform/code_page.h"
#include "shared/letter_case_table.h"
#include "shared/utf8.h"

uint32_t FoldedLetter(uint32_t code) {
  const auto* end = std::end(kLetterCaseRuns);
  // lower_bound finds the first run whose last code is not below code. The code folds only when it
  // lies in that run and on the run's step.
  const auto* run = std::lower_bound(std::begin(kLetterCaseRuns), end, code,
                                     [](const LetterCaseRun& r, uint32_t c) { return r.last < c; });
  if (run == end || code < run->first || (code - run->first) % run->step != 0) return code;
  // distance may be negative, so the sum is taken in signed arithmetic.
  return static_cast<uint32_t>(static_cast<int32_t>(code) + run->distance);
}

bool HasHighBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string FoldedCase(std::string_view text) {
  std::string utf8 = Utf8OrWindows1252(text);
  std::string folded;
  folded.reserve(utf8.size());
  // c_str() ends the text with a terminator, which no sequence runs over.
  const char* p = utf8.c_str();
  for (size_t i = 0; i < utf8.size();) {
    uint32_t code = 0;
    size_t length = Utf8Sequence(p + i, &code);
    if (length == 0) {
      folded += LowerAscii(p[i++]);
      continue;
    }
    AppendUtf8(&folded, FoldedLetter(code));
    i += length;
  }
  return folded;
}

bool SameFoldedCase(std::string_view a, std::string_view b) { return FoldedCase(a) == FoldedCase(b); }
