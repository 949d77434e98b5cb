// Dialog windows for the dialog programs: controls, commands, timers, message
// boxes, the clipboard, dropped files, layout and pop-up tips, behind one
// small interface (dialog_window.h), shown by the back end that the
// environment chooses.
//
// Back ends, chosen when a dialog or message box is shown:
// - WEFTDIALOGSCRIPT names a script file: the dialog runs headless, driven
//   by the script step by step, and WEFTDIALOGLOG (when set) names a
//   transcript file to which it appends what it shows. Its metrics are fixed
//   (see kScriptedMetrics), so layouts come out the same everywhere.
// - Otherwise, with DISPLAY naming an X display that can be opened: a real
//   window on the desktop.
// - With neither, the dialog cannot be shown (a message on standard error,
//   RunDialog gives -1), and message boxes print their text on standard
//   error and take their default answer.
//
// Script, one step a line (empty lines and lines starting with '#' skipped;
// in texts "\n", "\t" and "\\" stand for LF, TAB and a backslash):
//   set <id> <text>       the user types <text> into control <id> in place of
//                         its text, letter by letter: what the field refuses
//                         (past its limit; without a form in its code page)
//                         is left out as on the desktop
//   click <id>            the user presses button <id>
//   select <id> <index>   the user selects list entry <index> (from 0)
//   unselect <id> <index> the user deselects it
//   rightclick <id> <index>  the user right-clicks list entry <index>
//   resize <width> <height>  the user drags the window to this client size
//                         (pixels; not below the minimum size)
//   help <id>             the user asks for help on control <id> (F1)
//   drop <path>|<path>... files dropped on the dialog, '|' between them
//   clipboard <text>      <text> is put on the clipboard
//   timer                 the timer due first passes
//   answer <button>       the next message box is answered so (OK, Cancel,
//                         Yes, No, ...); answers queue up in script order
//   show                  the transcript gets every control's text
//   close                 the user closes the window (as Cancel, id 2)
// When the script runs out the window is closed the same way.
#pragma once

#include "platform/dialog_window.h"

// Runs the dialog modally; the result of EndDialog, 2 when the window was
// closed, -1 when it cannot be shown.
int RunDialog(const DialogSpec& spec, DialogHandler handler);
