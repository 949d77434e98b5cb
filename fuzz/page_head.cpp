// The page-head reader and writer over fuzzed pages: the head is read, the
// fields the input chooses are set, and the page is written back: a write
// either succeeds, and the page reads again, or leaves it byte for byte.
#include <string>

#include "fuzz/fuzz_input.h"
#include "pagehead/html_file.h"
#include "platform/files.h"

namespace {

using Setter = bool (HTMLFile::*)(const char*);
constexpr Setter kSetters[] = {&HTMLFile::SetTitle,     &HTMLFile::SetDescription,
                               &HTMLFile::SetKeywords,  &HTMLFile::SetSortOrder,
                               &HTMLFile::SetForward,   &HTMLFile::SetBody};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzDrive();
  FuzzInput input(data, size);
  uint8_t fields = input.Byte();
  std::string values[kHeadFieldCount];
  for (std::string& value : values) value = input.Text();
  std::string page = input.Rest();
  WriteFuzzFile("page.htm", page);

  HTMLFile file;
  if (file.Read("page.htm")) {
    for (int field = 0; field < kHeadFieldCount; ++field) {
      if (fields & (1 << field)) (file.*kSetters[field])(values[field].c_str());
    }
    bool written = file.Write("page.htm");
    std::string after;
    FuzzCheck(ReadWholeFile("page.htm", &after), "page still there");
    FuzzCheck(written || after == page, "a refused write leaves the page as it was");
    HTMLFile again;
    FuzzCheck(!written || again.Read("page.htm"), "a written page reads again");
  }
  ClearFuzzDrive();
  return 0;
}
