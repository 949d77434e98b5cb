// foldsig as a rebuild batch file runs it: in a folder of a site tree on
// drive C:, and then foldmap over the same tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/test_support.h"
#include "programs/foldsig/folder_signer.h"
#include "shared/folder_signature.h"
#include "shared/testing/usage_text.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

// Adds each entry's size and every byte of its name, with sums wrapping modulo 2^32; the expected
// signature name is built from this sum over the entries the program should count.
uint32_t Checksum(const Entries& entries) {
  uint32_t sum = 0;
  for (const auto& [name, size] : entries) {
    sum += size;
    // Going through signed char and int32_t sign-extends bytes above 0x7F, so 0xE9 adds
    // 0xFFFFFFE9, which is the same as subtracting 23.
    for (char c : name) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  }
  return sum;
}

class Foldsig : public ::testing::Test {
 protected:
  // args defaults to none, which runs the program itself rather than its help.
  RunResult Run(const std::string& program, const std::string& folder, const std::vector<std::string>& args = {}) {
    RunOptions options;
    options.cwd = drive_.Host(folder);
    options.unset = {"COMSPEC", "PATH"};
    return RunProgram(std::string(WEFT_BIN_DIR) + "/" + program, args, options);
  }
  TempDrive drive_;
};

TEST_F(Foldsig, WritesTheSignatureAndRemovesOlderOnes) {
  drive_.MakeDir("icons");
  drive_.Write("site/a/x.jpg", "jpeg");
  drive_.Write("site/a/index.htm", "<p>");
  drive_.Write("site/a/00000000._M5", "");       // an older signature
  drive_.Write("site/a/0000ABCD._MD", "");       // and another
  drive_.Write("site/a/12345678._M1", "data");  // not zero-length: an ordinary file
  drive_.Write("site/a/.hidden", "h");
  drive_.MakeDir("site/a/thumbs");
  RunResult result = Run("foldsig", "site/a");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 0);
  // The counted entries leave out .hidden and the two zero-length signatures but keep the 4-byte
  // 12345678._M1 and the thumbs subfolder at size 0; site/a lies two levels below the drive's
  // icons folder.
  std::string name = ExpectedSignatureName(
      Checksum({{"12345678._M1", 4}, {"index.htm", 3}, {"thumbs", 0}, {"x.jpg", 4}}), 2);
  // Both older signatures are gone, the new one is present, and the ordinary files, hidden ones
  // included, are kept.
  EXPECT_EQ(drive_.Files("site/a"),
            (std::vector<std::string>{".hidden", name, "12345678._M1", "index.htm", "x.jpg"}));
  // The signature carries its meaning in its name alone and has no contents.
  EXPECT_EQ(drive_.Read("site/a/" + name), "");
}

TEST_F(Foldsig, IconsDistanceHasNoLimit) {
  drive_.MakeDir("icons");
  std::string deep = "a/b/c/d/e/f/g/h/i/j/k";
  drive_.MakeDir(deep);
  drive_.MakeDir("other/icons");
  // Eleven levels, from k up to the root that holds icons; the count is returned whole, even
  // though the name keeps it only modulo 10.
  EXPECT_EQ(IconsDistanceOf(drive_.Win(deep)), 11);
  EXPECT_EQ(IconsDistanceOf(drive_.Win("")), 0);
  // A nearer icons folder is found before the root's.
  EXPECT_EQ(IconsDistanceOf(drive_.Win("other")), 0);
  // From inside icons, the search finds no icons\icons and climbs once to the root.
  EXPECT_EQ(IconsDistanceOf(drive_.Win("icons")), 1);
  TempDrive bare;
  bare.MakeDir("x/y");
  // A drive with no icons folder anywhere gives -1.
  EXPECT_EQ(IconsDistanceOf(bare.Win("x/y")), -1);
}

// Folders signed by their batch files are up to date for foldmap, however
// deep they lie below the icons folder, and with no icons folder at all.
TEST_F(Foldsig, FoldmapAgreesAfterTheRebuild) {
  // The same tree is built twice, once with an icons folder at the root and once with none.
  for (bool icons : {true, false}) {
    TempDrive drive;
    if (icons) drive.MakeDir("icons");
    std::string folder;
    for (const char* name : {"", "a", "b", "c", "d", "e", "f", "g", "h", "i"}) {
      // folder grows from "" to "a/", "a/b/" and so on, ending nine levels deep; each level gets a
      // batch file that runs foldsig and a page whose text differs.
      folder += std::string(name) + (*name ? "/" : "");
      drive.Write(folder + "refolio.bat", "@foldsig\n");
      drive.Write(folder + "page.htm", folder);
    }
    RunOptions options;
    options.unset = {"COMSPEC", "PATH", "_MOD"};
    std::string foldmap = std::string(WEFT_BIN_DIR) + "/foldmap";
    // The first run rebuilds every folder; the second finds all of them signed and returns 1.
    RunResult first = RunProgram(foldmap, {}, options);
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.exitCode, 0);
    RunResult second = RunProgram(foldmap, {}, options);
    EXPECT_EQ(second.out, "FOLDMAP:  All directories are up-to-date.\n");
    EXPECT_EQ(second.exitCode, 1);
    // Nine levels below the root gives ._M9 with an icons folder and ._MD without one; the first
    // file in the folder's listing is the signature.
    EXPECT_EQ(drive.Files("a/b/c/d/e/f/g/h/i").front().substr(8), icons ? "._M9" : "._MD");
  }
}

TEST_F(Foldsig, FailuresAndHelp) {
  drive_.Write("a/00000000._M1", "");
  // A read-only older signature can't be deleted, so the message carries the system's reason on an
  // indented second line.
  chmod(drive_.Host("a/00000000._M1").c_str(), 0444);
  RunResult result = Run("foldsig", "a");
  EXPECT_EQ(result.err, "FOLDSIG Error:  Can't delete \"00000000._M1\".\n        Access is denied.\n");
  EXPECT_EQ(result.exitCode, 2);
  RunOptions options;
  options.cwd = "/";
  // The working directory / lies outside the folder mapped as C:, so it has no drive path.
  options.env = {{"WEFTDRIVES", "C=" + drive_.Host("a")}};
  result = RunProgram(std::string(WEFT_BIN_DIR) + "/foldsig", {}, options);
  EXPECT_EQ(result.err, "FOLDSIG Error:  Can't determine the current working directory.\n");
  EXPECT_EQ(result.exitCode, 2);
  // Both the usual /? and an arbitrary argument print the usage text.
  for (const char* arg : {"/?", "x"}) {
    result = Run("foldsig", "", {arg});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, UsageText("foldsig")) << arg;
  }
}

}  // namespace
