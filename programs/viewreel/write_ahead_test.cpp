#include "programs/viewreel/write_ahead.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "programs/viewreel/testing/slide_fixture.h"

namespace {

// Writes `text` ahead as the page of slide `name` (`updating` an existing
// page) and hands it over to `ahead`.
SlideResult AddTo(SlidesAhead* ahead, const std::string& name, const std::string& text,
                  bool updating, bool written = true) {
  FILE* file = ahead->CreateOutput(name.c_str(), name.c_str());
  EXPECT_NE(file, nullptr) << name;
  if (!file) return kSlideNotWritten;
  fputs(text.c_str(), file);
  FinishedSlide slide;
  slide.outputName = name;
  slide.updating = updating;
  return ahead->Add(file, written, std::move(slide));
}

class WriteAheadTest : public SlideTest {
 protected:
  SlideResult Add(const std::string& name, const std::string& text, bool written = true) {
    return AddTo(&ahead, name, text, Exists(name), written);
  }

  std::vector<std::string> Files() const { return drive.Files("site/pics"); }

  SlidesAhead ahead;
};

// A slide written ahead is no file until the slides before it are in place
// and its own flush has ended; then it replaces its old page, in slide order.
TEST_F(WriteAheadTest, SlidesTakeTheirPlacesInTurn) {
  Write("a.htm", "old a");
  ASSERT_EQ(Add("a.htm", "new a"), kSlideWritten);
  ASSERT_EQ(Add("b.htm", "new b"), kSlideWritten);
  EXPECT_EQ(ahead.Waiting(), 2u);
  EXPECT_EQ(Read("a.htm"), "old a");
  EXPECT_EQ(Files(), std::vector<std::string>{"a.htm"});
  EXPECT_TRUE(ahead.Finish());
  EXPECT_EQ(ahead.Waiting(), 0u);
  EXPECT_EQ(Read("a.htm"), "new a");
  EXPECT_EQ(Read("b.htm"), "new b");
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.htm", "b.htm"}));
  EXPECT_EQ(MaxSeverity, 0);
}

// No more than kSlidesAhead wait at once: each slide beyond puts the oldest
// in place.
TEST_F(WriteAheadTest, AtMostSoManyWait) {
  const size_t slides = kSlidesAhead + 3;
  for (size_t i = 0; i < slides; ++i) {
    ASSERT_EQ(Add("s" + std::to_string(i) + ".htm", "page " + std::to_string(i)), kSlideWritten);
    EXPECT_LE(ahead.Waiting(), kSlidesAhead);
  }
  EXPECT_EQ(Files().size(), 3u);
  EXPECT_EQ(Read("s2.htm"), "page 2");
  EXPECT_FALSE(Exists("s3.htm"));
  EXPECT_TRUE(ahead.Finish());
  EXPECT_EQ(Files().size(), slides);
}

// An alias slide reads a page that a slide before it may write: it is
// written in turn.
TEST_F(WriteAheadTest, AnAliasSlideIsWrittenInTurn) {
  EXPECT_EQ(ahead.CreateOutput("$000001$.htm", "..\\other\\a.htm"), nullptr);
}

// A page not written whole ends the run once the slides before it are in
// place; what waits after that is dropped, and nothing is left behind.
TEST_F(WriteAheadTest, APageNotWrittenWholeEndsTheRunAfterTheSlidesBefore) {
  Write("c.htm", "old c");
  ASSERT_EQ(Add("b.htm", "new b"), kSlideWritten);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Add("c.htm", "half", false), kSlideAborted);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nError:  Can't write to the new slide file (\"temp.$$$\").\n"
            "        Program aborted.\n");
  EXPECT_EQ(MaxSeverity, 3);
  EXPECT_EQ(Read("b.htm"), "new b");
  EXPECT_EQ(Read("c.htm"), "old c");
  EXPECT_FALSE(ahead.Finish());
  EXPECT_EQ(Files(), (std::vector<std::string>{"b.htm", "c.htm"}));
}

// A temporary name that another program is writing costs only the slide
// that wanted it: its old page stays, and the run goes on.
TEST_F(WriteAheadTest, ATemporaryNameInUseCostsOnlyThatSlide) {
  Write("a.htm", "old a");
  Write("temp.$$$", "theirs");
  int theirs = open(drive.Host("site/pics/temp.$$$").c_str(), O_RDONLY);
  ASSERT_GE(theirs, 0);
  ASSERT_EQ(flock(theirs, LOCK_EX), 0);
  ASSERT_EQ(Add("a.htm", "new a"), kSlideWritten);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ahead.Finish());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error:  Can't create file \"temp.$$$\".  Slide was not written.\n");
  close(theirs);
  EXPECT_EQ(MaxSeverity, 2);
  EXPECT_EQ(Read("a.htm"), "old a");
  EXPECT_EQ(Read("temp.$$$"), "theirs");
}

// Slides still waiting when the run stops without finishing are dropped:
// every page stays as it was.
TEST_F(WriteAheadTest, SlidesNotFinishedAreDropped) {
  Write("a.htm", "old a");
  {
    SlidesAhead stopped;
    ASSERT_EQ(AddTo(&stopped, "a.htm", "new a", true), kSlideWritten);
    ASSERT_EQ(AddTo(&stopped, "b.htm", "new b", false), kSlideWritten);
  }
  EXPECT_EQ(Read("a.htm"), "old a");
  EXPECT_EQ(Files(), std::vector<std::string>{"a.htm"});
}

}  // namespace
