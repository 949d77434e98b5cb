// The desktop's scale: its resolution, sizes in pixels at it, and the
// dialog font. Shared by the desktop sources only.
#pragma once

#include <FL/Enumerations.H>

namespace weft_desktop {

// The desktop's resolution in dots per inch: the X resource Xft.dpi, with
// which desktops ask for a scale, else the screen's own.
double DesktopDpi();
// A size in pixels at 96 dots per inch, at the desktop's resolution.
int ScaledPixels(int pixels);

// A sans font near 8 pt at the desktop's resolution, for every control.
constexpr Fl_Font kDialogFont = FL_HELVETICA;
int DialogFontSize();

}  // namespace weft_desktop
