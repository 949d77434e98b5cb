// Windows message boxes, also for programs without a window of their own.
// With WEFTDIALOGSCRIPT the box takes the next answer from that file; else,
// with an X display (DISPLAY), it is a modal window on the desktop; with
// neither it prints its caption and text on standard error and takes its
// default answer. WEFTDIALOGLOG names a transcript file to which every box
// appends what it showed and how it was answered.
//
// Script: one answer a line ("OK", "Cancel", "Abort", "Retry", "Ignore",
// "Yes", "No"; letter case ignored); empty lines and lines beginning with '#'
// are skipped. When the answers run out, or an answer is not one of the box's
// buttons, the default answer is taken.
#pragma once

#include <cstdint>

#include "platform/message_box_style.h"

// Shows `text` under `caption` with the buttons and icon of `style`
// (message_box_style.h); returns the answer.
int ShowMessageBox(const char* text, const char* caption, uint32_t style);
