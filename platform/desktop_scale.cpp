// The desktop's resolution, read once from the X display, and the sizes
// that follow it.
#include "platform/desktop_scale.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>

namespace weft_desktop {

namespace {

// Resolutions taken as meant; anything else is a broken setting.
bool PlausibleDpi(double dpi) { return dpi >= 48 && dpi <= 480; }

// Xft.dpi from the X resources of the display (xrdb); 0 when not set.
double ResourceDpi() {
  const char* resources = XResourceManagerString(fl_display);
  if (!resources) return 0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    dpi = strtod(value.addr, nullptr);
  }
  if (database) XrmDestroyDatabase(database);
  return PlausibleDpi(dpi) ? dpi : 0;
}

double ScreenDpi() {
  float horizontal = 0, vertical = 0;
  Fl::screen_dpi(horizontal, vertical);
  return PlausibleDpi(vertical) ? vertical : 96;
}

}  // namespace

double DesktopDpi() {
  static const double dpi = [] {
    fl_open_display();
    double resource = ResourceDpi();
    return resource ? resource : ScreenDpi();
  }();
  return dpi;
}

int ScaledPixels(int pixels) { return static_cast<int>(std::lround(pixels * DesktopDpi() / 96)); }

// 8 pt at 96 dpi is 11 pixels; other scales take that size times the
// scale, so that a desktop at twice the resolution gets twice the font.
int DialogFontSize() {
  static const int size = ScaledPixels(11);
  return size;
}

}  // namespace weft_desktop
