// infoedw: shows a page's title, sort order, forwarding URL, description and
// keywords in a dialog and writes the page when OK changed something; the
// typed text is stored in the page's own code page. A page that cannot be
// written keeps the dialog open, with what was typed, and a box says why.
#include "programs/infoedw/infoedw.h"

#include <cstring>
#include <string>

#include "pagehead/html_file.h"
#include "pagehead/page_name.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "shared/paths.h"
#include "shared/string.h"

namespace {

HTMLFile file;
bool saveFailed = false;  // the last OK could not write the page

enum { kIdTitle = 101, kIdDescription = 102, kIdSortOrder = 103, kIdForward = 104,
       kIdKeywords = 105, kIdHelp = 9 };

const DialogSpec kEditInfoDialog = {
    "",
    {{-1, ControlKind::kStatic, "&Title:", 8, 13, 52, 8},
     {kIdTitle, ControlKind::kEdit, "", 60, 9, 116, 12, false, 255},
     {-1, ControlKind::kStatic, "&Sort Order:", 8, 34, 52, 8},
     {kIdSortOrder, ControlKind::kNumberEdit, "", 60, 30, 40, 12, false, 9},
     {-1, ControlKind::kStatic, "&Forward URL:", 8, 56, 52, 8},
     {kIdForward, ControlKind::kEdit, "", 60, 52, 116, 12, false, 511},
     {-1, ControlKind::kStatic, "&Description:", 8, 78, 52, 8},
     {kIdDescription, ControlKind::kMultiLineEdit, "", 60, 73, 176, 36, false, 511},
     {-1, ControlKind::kStatic, "&Keywords:", 8, 124, 52, 8},
     {kIdKeywords, ControlKind::kMultiLineEdit, "", 60, 120, 176, 36, false, 1023},
     {kIdOk, ControlKind::kButton, "OK", 186, 6, 50, 14},
     {kIdCancel, ControlKind::kButton, "Cancel", 186, 26, 50, 14},
     {kIdHelp, ControlKind::kButton, "Help", 186, 46, 50, 14, true}},
    false,
    false,
    true};

struct Field {
  int id;
  String (HTMLFile::*get)() const;
  bool (HTMLFile::*set)(const char*);
};

const Field kFields[] = {
    {kIdTitle, &HTMLFile::Title, &HTMLFile::SetTitle},
    {kIdDescription, &HTMLFile::Description, &HTMLFile::SetDescription},
    {kIdSortOrder, &HTMLFile::SortOrder, &HTMLFile::SetSortOrder},
    {kIdForward, &HTMLFile::Forward, &HTMLFile::SetForward},
    {kIdKeywords, &HTMLFile::Keywords, &HTMLFile::SetKeywords},
};

// Every field whose text differs from the page's value is stored in
// `edited`; false when none does. A field is read whole: one the page held
// longer than its size of old shows, and gives back, all of it.
bool StoreChangedFields(const Dialog& dialog, HTMLFile& edited) {
  bool stored = false;
  for (const Field& field : kFields) {
    std::string text = dialog.ItemText(field.id);
    if (text == Chars((file.*field.get)())) continue;
    (edited.*field.set)(text.c_str());
    stored = true;
  }
  return stored;
}

// OK: the changed fields are written to the page, and the dialog ends. A
// page that cannot be written (read-only, a full disk, a value too long for
// it) is left as it was; the dialog stays with everything typed, and a box
// gives the reason, the system's on a line of its own.
void Save(Dialog& dialog) {
  HTMLFile edited = file;
  if (!StoreChangedFields(dialog, edited)) return dialog.EndDialog(0);
  if (edited.Write()) return dialog.EndDialog(1);
  saveFailed = true;
  dialog.MessageBox(edited.ErrorMessage().c_str(), "File Write Error", kMbOk | kMbIconError);
}

void EditInfoDialogProc(Dialog& dialog, const DialogEvent& event) {
  if (event.kind == DialogEvent::kInit) {
    dialog.SetCaption(BaseName(file.InputName()));
    // The fields speak the page's code page: a windows-1252 head stays so.
    dialog.SetFieldCodePage(file.HeadCodePage());
    for (const Field& field : kFields) dialog.SetItemText(field.id, (file.*field.get)().Text());
    return;
  }
  if (event.kind != DialogEvent::kCommand || event.code != 0) return;
  if (event.id == kIdCancel) dialog.EndDialog(0);
  if (event.id == kIdOk) Save(dialog);
}

// The page name: the argument cut to 260 characters, with the page ending.
String PageOf(const char* argument) {
  char cut[261];
  size_t length = strlen(argument) < 260 ? strlen(argument) : 260;
  memcpy(cut, argument, length);
  cut[length] = '\0';
  return PageNameString(cut);
}

}  // namespace

int EditFileInformationDialog(int argc, char** argv) {
  if (argc < 2) return 0;
  String page = PageOf(argv[1]);
  bool created = false;
  CreateMissingPage(page.Text(), &created);
  if (!file.Read(page.Text())) {
    ShowMessageBox(file.ErrorMessage().c_str(), "File Read Error", kMbOk | kMbIconError);
    if (created) DeleteFile(page.Text());
    return 1;
  }
  // The page is written by OK; a dialog that ends otherwise leaves it as
  // it was, and one whose last save failed ends with the failure's code.
  int result = RunDialog(kEditInfoDialog, EditInfoDialogProc);
  if (result == 1) return 0;
  if (created) DeleteFile(page.Text());
  return result < 0 || saveFailed ? 1 : 0;
}
