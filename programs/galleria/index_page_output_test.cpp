/*
 * Tests the index page output on a temporary drive whose current directory is its site folder. A
 * finished page replaces the target by way of index.new. A write error, a read-only old page or an
 * uncreatable index.new leave the old page and no temporary file. A failed rename leaves index.new
 * behind. CGI mode writes to standard output. The run's globals are reset before and after each
 * test, so flags such as OutputError and cgiMode do not carry over.
 */
#include "programs/galleria/index_page_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/attributes.h"
#include "platform/files.h"
#include "platform/testing/test_support.h"
#include "programs/galleria/index_run.h"
#include "shared/entry.h"
#include "shared/report.h"
#include "shared/sitefiles.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// The &amp; entity and the KEYWORDS meta let the first test check that the page entry is built
// from the old page, with its title decoded.
constexpr const char* kOldPage =
    "<HTML><HEAD><TITLE>Old &amp; gold</TITLE>\n"
    "<META NAME=\"KEYWORDS\" CONTENT=\"sea\">\n</HEAD><BODY>old</BODY></HTML>\n";

class IndexOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    drive.MakeDir("site");
    drive.Chdir("site");
  }
  void TearDown() override {
    // OpenIndexOutput sets pageEntry even when it fails, so the fixture deletes it in every case.
    delete pageEntry;
    Reset();
  }
  static void Reset() {
    ResetIndexRun();
    ResetReportForTests();
    ResetSiteFiles();
  }
  // Opens the output and writes one line to it.
  FILE* OpenAndWrite(const char* text) {
    FILE* out = OpenIndexOutput(&pageEntry);
    if (out) WriteHTML(out, "%s", text);
    return out;
  }

  TempDrive drive;
  Entry* pageEntry = nullptr;
};

TEST_F(IndexOutputTest, CompletePageReplacesTheOldOne) {
  drive.Write("site/index.htm", kOldPage);
  FILE* out = OpenAndWrite("new page\n");
  ASSERT_NE(out, nullptr);
  ASSERT_NE(pageEntry, nullptr);
  EXPECT_STREQ(pageEntry->title, "Old & gold");  // the page entry comes from the old page
  EXPECT_STREQ(pageEntry->keywords, "sea");
  EXPECT_TRUE(drive.Exists("site/index.new"));
  EXPECT_EQ(drive.Read("site/index.htm"), kOldPage);  // untouched while writing

  CaptureStderr();
  EXPECT_EQ(CommitIndexOutput(out), 0);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(drive.Read("site/index.htm"), "new page\n");
  EXPECT_FALSE(drive.Exists("site/index.new"));
  EXPECT_EQ(MaxSeverity, 0);
}

// With no old page, committing under another name leaves only that file, with no index.new.
TEST_F(IndexOutputTest, MissingOldPageIsNoError) {
  FILE* out = OpenAndWrite("page 2\n");
  ASSERT_NE(out, nullptr);
  ASSERT_NE(pageEntry, nullptr);  // the page entry exists without a page
  EXPECT_EQ(CommitIndexOutput(out, "index2.htm"), 0);
  EXPECT_EQ(drive.Read("site/index2.htm"), "page 2\n");
  EXPECT_EQ(drive.Files("site"), std::vector<std::string>{"index2.htm"});
}

TEST_F(IndexOutputTest, WriteErrorKeepsTheOldPage) {
  drive.Write("site/index.htm", kOldPage);
  FILE* out = OpenAndWrite("half a page");
  ASSERT_NE(out, nullptr);
  // Forcing OutputError after a write sends CommitIndexOutput down the write-failure path. It
  // reports the error, removes index.new and returns 1.
  OutputError = true;
  CaptureStderr();
  EXPECT_EQ(CommitIndexOutput(out), 1);
  EXPECT_EQ(GetCapturedStderr(),
            "Error:  Can't write to the new index file (\"index.new\").\n"
            "        Program aborted -- no changes were made.\n");
  EXPECT_EQ(drive.Read("site/index.htm"), kOldPage);
  EXPECT_FALSE(drive.Exists("site/index.new"));
  EXPECT_EQ(MaxSeverity, 3);
}

TEST_F(IndexOutputTest, WriteHTMLFailureSetsOutputError) {
  drive.Write("site/ro.txt", "x");
  // vfprintf fails on a stream opened only for reading, so WriteHTML returns a negative result and
  // sets the flag.
  FILE* readOnly = OpenFile("ro.txt", "r");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_LT(WriteHTML(readOnly, "<P>%d\n", 1), 0);
  EXPECT_TRUE(OutputError);
  fclose(readOnly);
}

TEST_F(IndexOutputTest, ReadOnlyOldPageIsNotReplaced) {
  drive.Write("site/index.htm", kOldPage);
  // IsReplaceable refuses a read-only index.htm, so the commit reports the system's reason and
  // abandons before anything is renamed.
  ASSERT_TRUE(SetAttributes("index.htm", kAttrReadOnly));
  FILE* out = OpenAndWrite("new page\n");
  ASSERT_NE(out, nullptr);
  CaptureStderr();
  EXPECT_EQ(CommitIndexOutput(out), 1);
  EXPECT_EQ(GetCapturedStderr(),
            "Error:  Can't delete the old index file (\"index.htm\").\n"
            "        Access is denied.\n"
            "        Program aborted -- no changes were made.\n");
  EXPECT_EQ(drive.Read("site/index.htm"), kOldPage);
  EXPECT_FALSE(drive.Exists("site/index.new"));
}

TEST_F(IndexOutputTest, FailedRenameLeavesTheNewPageAsIndexNew) {
  FILE* out = OpenAndWrite("new page\n");
  ASSERT_NE(out, nullptr);
  CaptureStderr();
  // A target inside a missing folder gets past the replaceable check, but the rename then fails.
  // The result is 2, and the finished page stays as index.new.
  EXPECT_EQ(CommitIndexOutput(out, "nowhere\\index.htm"), 2);
  EXPECT_EQ(GetCapturedStderr(),
            "Error:  Can't rename the new index file to \"nowhere\\index.htm\".\n"
            "        The system cannot find the file specified.\n"
            "        The new index file is named \"index.new\".\n");
  EXPECT_EQ(drive.Read("site/index.new"), "new page\n");
  EXPECT_EQ(MaxSeverity, 3);
}

TEST_F(IndexOutputTest, UncreatableIndexNewIsReported) {
  // A directory named index.new makes CreateReplacement fail. OpenIndexOutput returns null yet
  // still sets pageEntry.
  drive.MakeDir("site/index.new");
  CaptureStderr();
  EXPECT_EQ(OpenIndexOutput(&pageEntry), nullptr);
  EXPECT_EQ(GetCapturedStderr(),
            "Error:  Can't create the new index file (\"index.new\").\n"
            "        The process cannot access the file because it is being used by another process.\n"
            "        Program aborted -- no changes were made.\n");
  EXPECT_NE(pageEntry, nullptr);
  EXPECT_EQ(MaxSeverity, 3);
}

TEST_F(IndexOutputTest, CgiModeWritesToStandardOutput) {
  drive.Write("site/index.htm", kOldPage);
  // In CGI mode the Content-type line comes first on standard output, and the commit returns 0
  // without touching the site's files.
  cgiMode = true;
  CaptureStdout();
  FILE* out = OpenAndWrite("<HTML>\n");
  EXPECT_EQ(out, stdout);
  EXPECT_EQ(CommitIndexOutput(out), 0);
  EXPECT_EQ(GetCapturedStdout(), "Content-type:  text/html\n\n<HTML>\n");
  EXPECT_EQ(drive.Read("site/index.htm"), kOldPage);
  EXPECT_FALSE(drive.Exists("site/index.new"));
}

}  // namespace
