// What a user is told about a drive letter of no map and about a host path
// written where options begin with '/'.
#include "platform/path_hints.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/own_drive.h"
#include "platform/testing/test_support.h"

namespace {

class PathHints : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.MakeDir("c");
    drive.MakeDir("d");
    drive.Write("out/a.htm", "");
  }
  void Map(const std::string& map) { setenv("WEFTDRIVES", map.c_str(), 1); }
  std::string Note(char letter, const std::string& mapped, const std::string& map) const {
    return std::string("        Drive ") + letter + ": is not mapped: WEFTDRIVES maps " + mapped +
           ".\n        Map the drive to its host folder first, for example:\n"
           "            export WEFTDRIVES=\"" + map + letter + "=/path/to/folder\"\n";
  }

  TempDrive drive;
};

TEST_F(PathHints, AnUnmappedDriveNamesTheMapWithoutTheProgramsOwnDrives) {
  const std::string c = drive.Host("c"), d = drive.Host("d");
  Map("C=" + c + ";d=" + d);
  // A drive this process made for a folder of its own is no drive of the
  // user's map.
  ASSERT_EQ(MapFolderAsDrive(drive.Host("out"), 'Z'), "Z:\\");
  const std::string mapped = "C: to \"" + c + "\" and D: to \"" + d + "\"";
  const std::string map = "C=" + c + ";D=" + d + ";";
  struct Case {
    const char* path;
    std::string note;
  } const cases[] = {
      {"P:", Note('P', mapped, map)},
      {"p:\\photos\\a.htm", Note('P', mapped, map)},
      {"Q:/x", Note('Q', mapped, map)},
      // Mapped drives, the program's own, and paths without a drive.
      {"C:\\a.htm", ""}, {"d:x", ""}, {"Z:\\a.htm", ""}, {"photos\\a.htm", ""},
      {"\\a.htm", ""}, {"", ""}, {"1:", ""}, {":", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnmappedDriveNote(c.path), c.note) << c.path;
  EXPECT_EQ(UnmappedDriveNote(nullptr), "");
  // Unset, the map is the host's root as C:.
  unsetenv("WEFTDRIVES");
  EXPECT_EQ(UnmappedDriveNote("P:"), Note('P', "C: to \"/\"", "C=/;"));
}

TEST_F(PathHints, HostPathsThatExistGetTheirDriveForm) {
  Map("C=" + drive.Host("out"));
  struct Case {
    std::string text;
    bool hostPath;
    std::string drivePath;
  } const cases[] = {
      {drive.Host("out/a.htm"), true, "C:/a.htm"},
      {drive.Host("out"), true, "C:/"},
      {drive.Host("out") + "//a.htm", true, "C:/a.htm"},
      // On no drive of the map: a host path all the same, without a drive form.
      {drive.Host("c"), true, ""},
      // Options, and texts that name nothing on the host.
      {"/", false, ""}, {"//", false, ""}, {"/C", false, ""}, {"/T:Sea", false, ""},
      {drive.Host("out/gone.htm"), false, ""}, {"out/a.htm", false, ""}, {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string drivePath = "unchanged";
    EXPECT_EQ(HostPathInDriveForm(c.text.c_str(), &drivePath), c.hostPath) << c.text;
    EXPECT_EQ(drivePath, c.hostPath ? c.drivePath : "unchanged") << c.text;
  }
}

}  // namespace
