// The back end of a dialog, chosen by the environment.
#include "platform/dialog.h"

#include <cstdio>

#include "platform/desktop.h"
#include "platform/env.h"
#include "platform/scripted_dialog.h"
#include "platform/version.h"

namespace {

// Names the dialog in a message: its caption, else the program.
const char* DialogName(const DialogSpec& spec) {
  if (spec.caption && *spec.caption) return spec.caption;
  const char* program = ProgramVersion().internalName;
  return program ? program : "";
}

}  // namespace

int RunDialog(const DialogSpec& spec, DialogHandler handler) {
  const char* script = GetEnv("WEFTDIALOGSCRIPT");
  if (script && *script) return weft_scripted::RunScriptedDialog(spec, handler, script);
  if (weft_desktop::DesktopAvailable()) return weft_desktop::RunDesktopDialog(spec, handler);
  fprintf(stderr, "%s: no display to show the dialog on\n", DialogName(spec));
  return -1;
}
