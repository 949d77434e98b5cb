// The calls every back end's dialog shares: dialog units and the typing
// rules of its fields.
#include "platform/dialog_window.h"

#include <cstring>

namespace {

// MulDiv(units, base, divisor): rounded to the nearest, halves away from 0.
int ScaleUnits(int units, int base, int divisor) {
  // A 64-bit product keeps units times base from overflowing int. Adding or subtracting half the
  // divisor before the truncating division rounds halves away from zero: 6*13 = 78 gives (78+4)/8
  // = 10, and -78 gives (-78-4)/8 = -10.
  long long product = static_cast<long long>(units) * base;
  long long half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

// The divisors are 4 and 8 because a base unit spans 4 horizontal and 8 vertical dialog units.
int Dialog::DialogUnitsX(int units) const { return ScaleUnits(units, Metrics().baseUnitX, 4); }
int Dialog::DialogUnitsY(int units) const { return ScaleUnits(units, Metrics().baseUnitY, 8); }

char* GetItemText(const Dialog& dialog, int id, char* buffer, size_t size) {
  // With no room even for the terminator, nothing is written.
  if (size == 0) return buffer;
  std::string text = dialog.ItemText(id);
  size_t length = text.size() < size - 1 ? text.size() : size - 1;
  // In UTF-8 the cut moves back to a letter boundary; in windows-1252 each byte is already a whole
  // letter.
  if (dialog.FieldCodePage() == CodePage::kUtf8) length = WholeLettersWithin(text, length);
  memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return buffer;
}

TypedText FieldTakes(const std::string& kept, const std::string& typed, int limit, CodePage page) {
  TypedText result;
  std::string converted;
  // A failed conversion means a letter has no form in the code page: nothing is taken, and missing
  // names that letter.
  if (!FromUtf8(typed, page, &converted, &result.missing)) return result;
  if (limit <= 0) {
    result.taken = typed.size();
    return result;
  }
  size_t used = LengthIn(kept, page);
  // A kept text that is already past the limit leaves no room, rather than wrapping the unsigned
  // subtraction.
  size_t room = used < static_cast<size_t>(limit) ? limit - used : 0;
  // Letter by letter, as far as each fits whole.
  for (size_t i = 0; i < typed.size();) {
    size_t length = Utf8LetterLength(typed, i);
    size_t bytes = page == CodePage::kUtf8 ? length : 1;
    if (bytes > room) break;
    room -= bytes;
    i += length;
    result.taken = i;
  }
  return result;
}

int FieldLimit(int limit, size_t programTextLength) {
  // A limit of 0 stays none; only a longer program text raises the limit.
  if (limit <= 0 || programTextLength <= static_cast<size_t>(limit)) return limit;
  return static_cast<int>(programTextLength);
}

std::string MissingLetterMessage(const std::string& letter) {
  return "The letter \"" + letter +
         "\" cannot be typed here: this text is kept in the windows-1252 code page, "
         "which has no such letter.";
}
