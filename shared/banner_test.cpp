/*
 * Tests the banner helpers against version blocks built in the test: the printed banner and the
 * returned name, the program name made from file paths, value and string queries, and the
 * generator text. Banner captures standard output around one PrintBanner call. Two tests use the
 * test program's own version block, which it lacks.
 */
#include "shared/banner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Banner(const ProgramVersionBlock* block, const char* file, std::string* name) {
  testing::internal::CaptureStdout();
  *name = PrintBanner(ProgramVersionInfo(block), file);
  return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Banner, WritesTheVersionValuesThatArePresent) {
  struct Case { ProgramVersionBlock block; const char* banner; };
  const Case cases[] = {
      {{"GALLERIA", "Tessarin Index Builder", "2.10", nullptr},
       "GALLERIA, Tessarin Index Builder, Version 2.10\n"},
      {{"VIEWREEL", "Slides", "1.0", "Copyright \xA9 1998 Dunmarrow"},
       "VIEWREEL, Slides, Version 1.0\nCopyright (c) 1998 Dunmarrow\n"},
      {{"ONLY", nullptr, nullptr, nullptr}, "ONLY\n"},
      {{nullptr, "Desc", nullptr, "\xA9\xA9"}, ", Desc\n(c)(c)\n"},
      {{nullptr, nullptr, nullptr, nullptr}, "\n"},
      {{"", "", "", ""}, ", , Version \n\n"},
  };
  for (const Case& c : cases) {
    std::string name;
    // The name comes only from the file argument, so it is the same for every block.
    EXPECT_EQ(Banner(&c.block, "C:\\TOOLS\\galleria.exe", &name), c.banner);
    EXPECT_EQ(name, "GALLERIA");
  }
  std::string name;
  // A null block prints only the closing newline, and "x.exe" loses its extension to give "X".
  EXPECT_EQ(Banner(nullptr, "x.exe", &name), "\n");
  EXPECT_EQ(name, "X");
}

TEST(Banner, ProgramName) {
  struct Case { const char* file; const char* name; };
  // The name is cut to 19 characters before the extension comes off, and only the last dot starts
  // the extension, so "tag.query.exe" keeps "TAG.QUERY". A path that ends in a separator gives an
  // empty name.
  const Case cases[] = {
      {"C:\\TOOLS\\galleria.exe", "GALLERIA"},
      {"/work/build/bin/viewreel", "VIEWREEL"},
      {"pagebase", "PAGEBASE"},
      {"c:tag.query.exe", "TAG.QUERY"},
      {"C:\\bin\\a-very-long-program-name.exe", "A-VERY-LONG-PROGRAM"},
      {"C:\\bin\\", ""},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    char buffer[kProgramNameSize];
    EXPECT_STREQ(ProgramNameOf(c.file, buffer), c.name) << (c.file ? c.file : "null");
  }
}

TEST(Banner, QueryValueAndString) {
  const ProgramVersionBlock block = {"RANKPAGE", "Sort orders", "3.2", nullptr};
  ProgramVersionInfo info(&block);
  // Starts at 99 so the check below shows that QueryValue overwrites it with the value's length.
  size_t length = 99;
  EXPECT_STREQ(info.QueryValue("\\StringFileInfo\\040904E4\\FileVersion", &length), "3.2");
  EXPECT_EQ(length, 3u);
  EXPECT_STREQ(info.QueryValue("\\stringfileinfo\\040904e4\\internalname", &length), "RANKPAGE");
  EXPECT_EQ(info.QueryValue("\\StringFileInfo\\040904E4\\LegalCopyright", &length), nullptr);
  // A path that differs from the four known ones matches none of them.
  EXPECT_EQ(info.QueryValue("\\StringFileInfo\\04070000\\FileVersion", &length), nullptr);

  char buffer[8];
  // The 'z' fill shows that QueryString writes only the copied characters and the terminator: a
  // size of 5 copies "Sort" and leaves buffer[5] untouched.
  memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(info.QueryString("\\StringFileInfo\\040904E4\\FileDescription", buffer, 5), 4u);
  EXPECT_STREQ(buffer, "Sort");
  EXPECT_EQ(buffer[5], 'z');
  // With no value the buffer must stay as it was.
  strcpy(buffer, "keep");
  EXPECT_EQ(info.QueryString("\\StringFileInfo\\040904E4\\LegalCopyright", buffer, 8), 0u);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(ProgramVersionInfo(nullptr).QueryString(
                "\\StringFileInfo\\040904E4\\FileVersion", buffer, 8), 0u);
}

TEST(Banner, ProgramWithoutVersionBlockPrintsOnlyANewline) {
  // This test program defines no version block.
  testing::internal::CaptureStdout();
  std::string name = PrintBanner();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
  EXPECT_EQ(name, "WEFTSHARED_TESTS");
}

// The generator text of the page heads: the values the block has, empty
// where it has none.
TEST(Banner, VersionBannerNamesTheDescriptionAndVersion) {
  struct Case { ProgramVersionBlock block; const char* banner; };
  const Case cases[] = {
      {{"VIEWREEL", "Tessarin Slide Builder", "2.10", "\xA9 Dunmarrow"},
       "Tessarin Slide Builder, v2.10 by Dunmarrow"},
      {{"GALLERIA", "Tessarin Index Builder", nullptr, nullptr}, "Tessarin Index Builder, v by Dunmarrow"},
      {{nullptr, nullptr, "1.0", nullptr}, ", v1.0 by Dunmarrow"},
      {{nullptr, nullptr, nullptr, nullptr}, ", v by Dunmarrow"},
  };
  for (const Case& c : cases) EXPECT_EQ(VersionBanner(ProgramVersionInfo(&c.block)), c.banner);
  EXPECT_EQ(VersionBanner(ProgramVersionInfo(nullptr)), ", v by Dunmarrow");
  // This test program defines no version block; the text is made once.
  const char* banner = VersionBanner();
  EXPECT_STREQ(banner, ", v by Dunmarrow");
  // Equal pointers show that the text is made once and the same pointer is returned on every call.
  EXPECT_EQ(VersionBanner(), banner);
}
