/*
 * Checks GetRealPath and LiesInsideFolder on a temporary drive C: that holds real files and
 * relative symbolic links: some stay inside C:\site, some lead out of it (directly or through
 * another link), one leads to a folder whose name starts with "site", one leads nowhere, and one
 * names the site itself.
 */
#include "platform/real_path.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_support.h"

namespace {

// A site with links that stay inside it and links that lead out of it.
class RealPaths : public ::testing::Test {
 protected:
  RealPaths() {
    drive.Write("site/cgi/prog", "inside");
    drive.Write("outside/prog", "outside");
    drive.Write("site2/prog", "beside");
    drive.Link("site/inlink", "cgi/prog");
    drive.Link("site/cgilink", "cgi");
    // Link targets are relative to the link's own folder, so "../outside" from C:\site reaches
    // C:\outside.
    drive.Link("site/outdir", "../outside");
    drive.Link("site/outprog", "../outside/prog");
    // A two-step link: chain leads to outprog, which leads out of the site, so resolving must
    // follow it to the end.
    drive.Link("site/chain", "outprog");
    drive.Link("site/beside", "../site2/prog");
    drive.Link("site/dangling", "nothing");
    drive.Link("sitelink", "site");
  }
  TempDrive drive;
};

TEST_F(RealPaths, LinksResolveToWhereTheyLead) {
  EXPECT_EQ(GetRealPath("C:\\site\\inlink"), "C:\\site\\cgi\\prog");
  EXPECT_EQ(GetRealPath("C:\\site\\outdir\\prog"), "C:\\outside\\prog");
  // The expected result shows that a lower-case drive letter, forward slashes and a differently
  // cased folder name all resolve to the same canonical Windows path.
  EXPECT_EQ(GetRealPath("c:/SITE/chain"), "C:\\outside\\prog");
  EXPECT_EQ(GetRealPath("C:\\site\\cgi\\..\\cgi\\prog"), "C:\\site\\cgi\\prog");
  EXPECT_EQ(GetRealPath("C:\\site\\dangling"), "");
  EXPECT_EQ(GetRealPath("C:\\missing"), "");
}

TEST_F(RealPaths, InsideOnlyWhatResolvesInside) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  } cases[] = {
      {"C:\\site\\cgi\\prog", "C:\\site", true},
      {"C:\\site\\inlink", "C:\\site", true},
      {"C:\\site\\cgilink\\prog", "C:\\site", true},
      {"C:\\site\\cgi\\prog", "C:\\sitelink", true},  // the folder's own link resolved too
      {"C:\\sitelink\\cgi\\prog", "C:\\site", true},
      {"C:\\site\\outdir\\prog", "C:\\site", false},
      {"C:\\site\\outprog", "C:\\site", false},
      {"C:\\site\\chain", "C:\\site", false},
      {"C:\\site\\beside", "C:\\site", false},       // "site2" is no part of "site"
      {"C:\\site\\dangling", "C:\\site", false},
      {"C:\\site", "C:\\site", false},               // the folder itself is not inside
      {"C:\\site\\cgi\\prog", "C:\\nowhere", false},
      {"C:\\outside\\prog", "C:\\", true},
  };
  // All cases share one test, so the message names the failing path and folder.
  for (const Case& c : cases) EXPECT_EQ(LiesInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

}  // namespace
