#include "shared/letter_case.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterCase, FoldedLetters) {
  const struct {
    uint32_t code;
    uint32_t folded;
  } cases[] = {
      {0xC5, 0xE5},      // A with ring above
      {0xE5, 0xE5},      // its small letter stays
      {0xD7, 0xD7},      // the multiplication sign between the capitals
      {0xDE, 0xFE},      // thorn, the last capital of Latin-1
      {0xDF, 0xDF},      // sharp s has no one-letter fold
      {0x178, 0xFF},     // Y with diaeresis, far from its small letter
      {0x100, 0x101},    // Latin Extended-A alternates capital and small
      {0x101, 0x101},
      {0x12E, 0x12F},
      {0x130, 0x130},    // capital I with dot: no one-letter fold
      {0x17F, 's'},      // long s
      {0x3A3, 0x3C3},    // sigma, and final sigma with it
      {0x3C2, 0x3C3},
      {0x410, 0x430},    // Cyrillic A
      {0x401, 0x451},    // Cyrillic IO
      {0x1E9E, 0xDF},    // capital sharp s
      {0x212A, 'k'},     // Kelvin sign
      {0xFF21, 0xFF41},  // fullwidth A
      {0x10400, 0x10428},
      {0x4E1C, 0x4E1C},  // a letter without case
      {0x10FFFF, 0x10FFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldedLetter(c.code), c.folded) << std::hex << c.code;
}

TEST(LetterCase, FoldedTexts) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"", ""},
      {"Plain ASCII [_] 09", "plain ascii [_] 09"},
      {"\xC3\x85sa", "\xC3\xA5sa"},                    // UTF-8 "Åsa"
      {"ZO\xC3\x8B", "zo\xC3\xAB"},                    // "ZOË"
      {"CAF\xC3\x89*", "caf\xC3\xA9*"},                // wildcards stay
      {"\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1"},  // Greek
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC"},  // no letter case
      {"\xC5sa", "\xC3\xA5sa"},                        // windows-1252 "Åsa"
      {"Zo\xEB", "zo\xC3\xAB"},                        // windows-1252 "Zoë"
      {"\x8A\x80", "\xC5\xA1\xE2\x82\xAC"},            // windows-1252 S caron, euro sign
      {"\xC3\x85 \xC5", "\xC3\xA3\xE2\x80\xA6 \xC3\xA5"},  // not all UTF-8: all windows-1252
  };
  for (const auto& c : cases) EXPECT_EQ(FoldedCase(c.text), c.folded) << c.text;
}

TEST(LetterCase, SameFoldedCase) {
  EXPECT_TRUE(SameFoldedCase("\xC3\x85sa", "\xC3\xA5SA"));      // "Åsa", "åSA"
  EXPECT_TRUE(SameFoldedCase("\xC3\x85sa", "\xC5sa"));          // UTF-8 and windows-1252
  EXPECT_TRUE(SameFoldedCase("Gr\xC3\x9C\xC3\x9F", "gr\xC3\xBC\xC3\x9F"));  // "GRÜß", "grüß"
  EXPECT_FALSE(SameFoldedCase("stra\xC3\x9F" "e", "strasse"));  // no letter becomes two
  EXPECT_FALSE(SameFoldedCase("\xC3\xA5sa", "asa"));            // accents count
  EXPECT_FALSE(SameFoldedCase("a", "a "));
}

TEST(LetterCase, HighBytes) {
  EXPECT_FALSE(HasHighBytes(""));
  EXPECT_FALSE(HasHighBytes("plain \x7F"));
  EXPECT_TRUE(HasHighBytes("caf\xC3\xA9"));
  EXPECT_TRUE(HasHighBytes("\x80"));
}

}  // namespace
