// Letter case beyond ASCII, for the searches: the catalogue search and
// keyword expressions take "åsa" for "Åsa" and "ZOË" for "Zoë", as the
// search frame of a searchable index does in the browser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The letter that `code` folds to: its simple case fold, else its lower
// case where that is one letter; `code` itself when it has neither.
uint32_t FoldedLetter(uint32_t code);
// True when the text has a byte beyond ASCII (only then can folding differ
// from ASCII's).
bool HasHighBytes(std::string_view text);
// The text in UTF-8 with every letter folded: ASCII letters lower-cased, the
// others by FoldedLetter. A text that is not well-formed UTF-8 is read as
// windows-1252, as the pages of an older site are written.
std::string FoldedCase(std::string_view text);
// True when the texts are equal but for letter case (FoldedCase).
bool SameFoldedCase(std::string_view a, std::string_view b);
