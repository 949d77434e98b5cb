// Message box styles and answers, and what a style means for the back ends
// that show boxes: its buttons in the order shown, its default answer, the
// names of its icon and answers, and the transcript entry of one box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Buttons (low four bits of the style).
constexpr uint32_t kMbOk = 0x0;  // also any value not listed here
constexpr uint32_t kMbOkCancel = 0x1;
constexpr uint32_t kMbAbortRetryIgnore = 0x2;
constexpr uint32_t kMbYesNoCancel = 0x3;
constexpr uint32_t kMbYesNo = 0x4;  // like Abort/Retry/Ignore: Esc does nothing
constexpr uint32_t kMbRetryCancel = 0x5;
// Icons.
constexpr uint32_t kMbIconError = 0x10;     // a white cross on red
constexpr uint32_t kMbIconQuestion = 0x20;  // "?" on blue
constexpr uint32_t kMbIconWarning = 0x30;  // exclamation
constexpr uint32_t kMbIconInformation = 0x40;  // "i" on blue
// Default button (the first one unless said).
constexpr uint32_t kMbDefaultButton2 = 0x100;
constexpr uint32_t kMbDefaultButton3 = 0x200;
// The box takes the focus from other programs' windows, and stays above them.
constexpr uint32_t kMbSetForeground = 0x10000;
constexpr uint32_t kMbTopmost = 0x40000;

// Answers.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;  // also Esc and the close box, where the box has Cancel
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The answers of the style's buttons, in the order Windows shows them.
std::vector<int> MessageBoxButtons(uint32_t style);
// The default button's answer (the first button when the style names a
// button it does not have).
int MessageBoxDefaultAnswer(uint32_t style);
// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"; "?" for others.
const char* MessageBoxAnswerName(int answer);
// The answer named (letter case ignored) when it is one of the style's
// buttons, else 0.
int MessageBoxAnswerNamed(const char* name, uint32_t style);
// The lines a transcript gets for one box.
std::string MessageBoxTranscript(const char* text, const char* caption, uint32_t style, int answer);
