// viewreel killed (kill -9) at every moment where it changes a file: each
// slide is the old page or the new one, never missing, so the title,
// description, keywords and text a user gave a slide are never lost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/testing/kill_points.h"
#include "platform/testing/test_support.h"
#include "programs/viewreel/testing/slide_fixture.h"

namespace {

std::string Slide(const std::string& title, const std::string& text) {
  return "<HTML>\n<HEAD>\n<TITLE>" + title + "</TITLE>\n"
         "<META NAME=\"DESCRIPTION\" CONTENT=\"What " + title + " shows\">\n"
         "<META NAME=\"KEYWORDS\" CONTENT=\"sea, " + title + "\">\n</HEAD>\n<BODY>\n"
         "<!-- BEGIN TEXT -->\n" + text + "\n<!-- END TEXT -->\n</BODY>\n</HTML>\n";
}

TEST(ViewreelKilled, EverySlideIsOldOrNew) {
  TempDrive drive;
  auto setUp = [&] {
    drive.MakeDir("site/icons");
    drive.Write("site/pics/a.gif", GifOf(640, 480));
    drive.Write("site/pics/b.gif", GifOf(800, 600));
    drive.Write("site/pics/c.gif", GifOf(300, 200));
    drive.Write("site/pics/a.htm", Slide("Harbour", "The boats came in at dawn."));
    drive.Write("site/pics/b.htm", Slide("Lighthouse", "Built in 1850."));
  };
  RewriteRun run;
  run.program = ProgramPath("viewreel");
  run.args = {"/F"};
  run.options.cwd = drive.Host("site/pics");
  run.options.unset = {"WEFTLOG"};
  run.folder = "site/pics";
  run.temporary = {"temp.$$$"};
  int points = 0;
  EXPECT_EQ(CheckKilledRewrites(drive, run, setUp, 150, &points), "");
  EXPECT_GE(points, 10);
}

// /D deletes an image's text file once the slide holds its text: a kill at
// any moment leaves each text either in its file or in its slide, although
// slides are flushed side by side and put in place later than they are
// written.
TEST(ViewreelKilled, ATextFileGoesOnlyOnceItsSlideIsInPlace) {
  TempDrive drive;
  const int kImages = 24;
  auto name = [](int i) { return "t" + std::string(i < 10 ? "0" : "") + std::to_string(i); };
  auto text = [&](int i) { return "The text of " + name(i) + "."; };
  auto setUp = [&] {
    drive.MakeDir("site/icons");
    for (int i = 0; i < kImages; ++i) {
      drive.Write("site/pics/" + name(i) + ".gif", GifOf(64, 48));
      drive.Write("site/pics/" + name(i) + ".txt", text(i));
      unlink(drive.Host("site/pics/" + name(i) + ".htm").c_str());
    }
  };
  RunOptions options;
  options.cwd = drive.Host("site/pics");
  options.unset = {"WEFTLOG"};
  const std::string program = ProgramPath("viewreel");
  setUp();
  KillPointRun whole = RunProgramKilledAt(program, {"/D"}, options, 1 << 30);
  ASSERT_TRUE(whole.traced);
  int step = whole.changes / 40 + 1;
  for (int killAt = 0; killAt < whole.changes; killAt += step) {
    setUp();
    RunProgramKilledAt(program, {"/D"}, options, killAt);
    for (int i = 0; i < kImages; ++i) {
      std::string page = "site/pics/" + name(i) + ".htm";
      bool inSlide = drive.Exists(page) && drive.Read(page).find(text(i)) != std::string::npos;
      EXPECT_TRUE(inSlide || drive.Exists("site/pics/" + name(i) + ".txt"))
          << "killed at change " << killAt << ": the text of " << name(i) << " is lost";
    }
  }
}

}  // namespace
