// The pipeline end to end on JPEG files made in a scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "jpeg/make_thumb.h"
#include "jpeg/orient_dib.h"
#include "jpeg/read_jpeg.h"
#include "jpeg/testing/dib_fixtures.h"
#include "jpeg/testing/hostile_jpegs.h"
#include "jpeg/write_jpeg.h"
#include "shared/testing/exif_jpeg.h"

namespace {

// A smooth picture whose area averages are easy to predict: red grows to
// the right, green downwards, blue is constant.
Rgb Ramp(int x, int y, int width, int height) {
  // Width and height must be at least 2. The last column and row reach 255: x = 399 of 400 gives
  // 399 * 255 / 399 = 255.
  return {x * 255 / (width - 1), y * 255 / (height - 1), 128};
}

// Checks each channel on its own, so a failure names the channel as well as the place given in
// `where`.
void ExpectNear(Rgb actual, Rgb expected, int tolerance, const std::string& where) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

// Pixel (x, y) counted from the top row of a bottom-up bitmap.
Rgb TopDownPixel(const BitmapInfoHeader* dib, int x, int y) {
  // Row 0 of the bitmap is the bottom one, so the top row, y = 0, reads bitmap row biHeight - 1.
  return PixelAt(dib, x, dib->biHeight - 1 - y);
}

// gtest builds the fixture anew for each test, so each test gets its own ScratchFolder, whose
// files it writes and reads through drive.
class Pipeline : public ::testing::Test {
 protected:
  void Ramp400x300() {
    WriteTestJpeg("ramp.jpg", 400, 300, 3, [](int x, int y) { return Ramp(x, y, 400, 300); });
  }
  ScratchFolder drive;
};

TEST_F(Pipeline, ThumbnailOfARampKeepsItsValuesAndOrientation) {
  Ramp400x300();
  // The fast and slow paths must agree. Fast lets the decoder scale toward twice the box; slow
  // decodes full size and only shrinks.
  for (bool fast : {true, false}) {
    BitmapInfoHeader* thumb = MakeThumbDIB("ramp.jpg", 100, 100, fast, 0);
    ASSERT_NE(thumb, nullptr);
    // 400 x 300 in 100 x 100: 100 * 300 = 30000 is below 100 * 400 = 40000. So the width fits at
    // 100, and the height is 100 * 300 / 400 = 75.
    EXPECT_EQ(thumb->biWidth, 100);
    EXPECT_EQ(thumb->biHeight, 75);
    for (int y = 0; y < 75; y += 7) {
      for (int x = 0; x < 100; x += 9) {
        // Each thumbnail pixel averages a 4 x 4 block of the source.
        Rgb expected = Ramp(4 * x + 2, 4 * y + 2, 400, 300);
        // Thumbnail pixel x spans source columns 4x to 4x + 3, centred at 4x + 1.5. The ramp is
        // linear, so sampling at 4x + 2 stays well inside the tolerance of 4.
        ExpectNear(TopDownPixel(thumb, x, y), expected, 4,
                   "fast " + std::to_string(fast) + " at " + std::to_string(x) + "," + std::to_string(y));
      }
    }
    FreeDIB(thumb);
  }
}

TEST_F(Pipeline, WrittenThumbnailReadsBackTopRowFirst) {
  Ramp400x300();
  BitmapInfoHeader* thumb = MakeThumbDIB("ramp.jpg", 100, 100, true, 0);
  // Quality 90 re-encodes the thumbnail, so the pixels read back are only compared within a
  // tolerance of 6.
  ASSERT_TRUE(WriteThumbDIB(thumb, "tn_ramp_jpg.jpg", 90));
  int width = 0, height = 0;
  int32_t xPels = -1, yPels = -1;
  auto* rows = static_cast<uint8_t*>(
      ReadJpegDIB("tn_ramp_jpg.jpg", 0, &width, &height, &xPels, &yPels, false, 1, 0, 0));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 75);
  EXPECT_EQ(xPels, 0);
  for (int y : {0, 37, 74}) {
    for (int x : {0, 50, 99}) {
      // ReadJpegDIB gives packed RGB rows, top row first and 3 bytes per pixel, so (x, y) sits at
      // (y * 100 + x) * 3. TopDownPixel reads the bottom-up thumbnail the same way round.
      const uint8_t* p = rows + (y * 100 + x) * 3;
      ExpectNear({p[0], p[1], p[2]}, TopDownPixel(thumb, x, y), 6,
                 std::to_string(x) + "," + std::to_string(y));
    }
  }
  // This buffer is released with free, not FreeDIB.
  free(rows);
  FreeDIB(thumb);
}

TEST_F(Pipeline, SizesAndDecoderScaling) {
  struct Case {
    int width, height;
    bool fast;
    int decodedWidth, decodedHeight, thumbWidth, thumbHeight;
  };
  // Target 200 is what MakeThumbDIB's fast mode asks for a 100 x 100 box (twice each side), and 0
  // decodes at full size. So the decoded sizes here are the frames MakeThumbDIB then fits.
  const Case cases[] = {
      {80, 60, true, 80, 60, 80, 60},        // fits: kept as decoded
      {1600, 1200, true, 200, 150, 100, 75}, // decoded at 1/8
      {1600, 1200, false, 1600, 1200, 100, 75},
      {300, 400, true, 150, 200, 75, 100},   // decoded at 1/2
      {400, 400, true, 200, 200, 100, 100},
  };
  for (const Case& c : cases) {
    WriteTestJpeg("a.jpg", c.width, c.height, 3, [](int, int) { return Rgb{90, 180, 30}; });
    unsigned target = c.fast ? 200 : 0;
    BitmapInfoHeader* decoded = LoadJpegDIB("a.jpg", target, target);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->biWidth, c.decodedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(decoded->biHeight, c.decodedHeight) << c.width << "x" << c.height;
    FreeDIB(decoded);
    // For 300 x 400, 100 * 400 = 40000 is not below 100 * 300 = 30000. So the height fits at 100,
    // and the width is 100 * 300 / 400 = 75.
    BitmapInfoHeader* thumb = MakeThumbDIB("a.jpg", 100, 100, c.fast, 0);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->biWidth, c.thumbWidth) << c.width << "x" << c.height;
    EXPECT_EQ(thumb->biHeight, c.thumbHeight) << c.width << "x" << c.height;
    // A uniform colour survives any decoder scale, shrink and sharpening, so the centre must stay
    // within 3 of it.
    ExpectNear(PixelAt(thumb, thumb->biWidth / 2, thumb->biHeight / 2), {90, 180, 30}, 3, "uniform");
    FreeDIB(thumb);
  }
}

TEST_F(Pipeline, ImageThatFitsIsNotSharpened) {
  // A sharp edge that sharpening would overshoot; it comes back as decoded.
  WriteTestJpeg("edge.jpg", 80, 60, 3, [](int x, int) { return x < 40 ? Rgb{60, 60, 60} : Rgb{200, 200, 200}; });
  // Target 200 matches the fast path for a 100 x 100 box. 80 x 60 already fits, so FitFrame
  // returns the frame untouched even at sharpness 100.
  BitmapInfoHeader* decoded = LoadJpegDIB("edge.jpg", 200, 200);
  BitmapInfoHeader* thumb = MakeThumbDIB("edge.jpg", 100, 100, true, 100);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(RowsOf(thumb), RowsOf(decoded));
  FreeDIB(decoded);
  FreeDIB(thumb);
}

TEST_F(Pipeline, ResolutionFromTheJfifDensity) {
  struct Case {
    int unit, density;
    int32_t pelsPerMeter;
  };
  // 72 per inch gives 2808 (72 * 39) and 40 per centimetre gives 4000 (40 * 100); unit 0 leaves
  // both resolutions at 0.
  for (Case c : {Case{1, 72, 2808}, Case{2, 40, 4000}, Case{0, 1, 0}}) {
    WriteTestJpeg("d.jpg", 16, 16, 3, [](int, int) { return Rgb{1, 2, 3}; }, 95, c.unit, c.density);
    BitmapInfoHeader* dib = LoadJpegDIB("d.jpg", 0, 0);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biXPelsPerMeter, c.pelsPerMeter) << c.unit;
    EXPECT_EQ(dib->biYPelsPerMeter, c.pelsPerMeter) << c.unit;
    // 16 pixels of 3 bytes make a 48-byte row, already a multiple of 4, times 16 rows.
    EXPECT_EQ(dib->biSizeImage, 48u * 16);
    FreeDIB(dib);
  }
}

// Markers that the decoder skips reach past its input buffer.
TEST_F(Pipeline, LongMarkersAreSkippedAcrossBufferRefills) {
  WriteTestJpeg("meta.jpg", 64, 48, 3, [](int, int) { return Rgb{30, 140, 250}; }, 95, 0, 0, 300000);
  // An empty capture shows the decoder stayed in step with the stream across every refill while
  // skipping the marker data.
  testing::internal::CaptureStderr();
  BitmapInfoHeader* dib = LoadJpegDIB("meta.jpg", 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no corrupt-data warning
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biWidth, 64);
  EXPECT_EQ(dib->biHeight, 48);
  ExpectNear(PixelAt(dib, 32, 24), {30, 140, 250}, 3, "centre");
  FreeDIB(dib);
}

TEST_F(Pipeline, GrayscaleImagesComeOutAsRgb) {
  // One component: only the red value goes into the grey picture, and the thumbnail carries each
  // grey level on all three channels. 400 x 200 fits as 100 x 50, so pixel 20 reads near source
  // column 80, left of the edge at 200.
  WriteTestJpeg("gray.jpg", 400, 200, 1, [](int x, int) { return Rgb{x < 200 ? 40 : 220, 0, 0}; });
  BitmapInfoHeader* thumb = MakeThumbDIB("gray.jpg", 100, 100, true, 0);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->biWidth, 100);
  EXPECT_EQ(thumb->biHeight, 50);
  ExpectNear(PixelAt(thumb, 20, 25), {40, 40, 40}, 3, "left");
  ExpectNear(PixelAt(thumb, 80, 25), {220, 220, 220}, 3, "right");
  FreeDIB(thumb);
}

TEST_F(Pipeline, UnreadableImagesGiveNoBitmapAndTheLibraryMessage) {
  WriteTestJpeg("cmyk.jpg", 64, 64, 4, [](int, int) { return Rgb{10, 20, 30}; });
  WriteTestJpeg("whole.jpg", 256, 256, 3, [](int x, int y) { return Rgb{x, y, (x * y) % 256}; });
  std::string whole = drive.Read("whole.jpg");
  drive.Write("headonly.jpg", whole.substr(0, 100));
  drive.Write("text.jpg", "GIF89a is what this really is");
  drive.Write("empty.jpg", "");
  struct Case {
    const char* name;
    const char* message;
  };
  // With no collecting string set, the capture holds exactly what Print sent to standard error. A
  // missing file gets no library message at all.
  const Case cases[] = {
      {"cmyk.jpg", "Unsupported color conversion request\n"},
      // Cut inside its tables: there is no picture to show.
      {"headonly.jpg", "Premature end of JPEG file\nJPEG datastream contains no image\n"},
      {"text.jpg", "Not a JPEG file: starts with 0x47 0x49\n"},
      {"empty.jpg", "Empty input file\n"},
      {"missing.jpg", ""},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    BitmapInfoHeader* dib = MakeThumbDIB(c.name, 100, 100, true, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dib, nullptr) << c.name;
    EXPECT_EQ(err, c.message) << c.name;
    FreeDIB(dib);
  }
}

// A copy cut short, as a browser shows it: the part it holds, the rest
// filled in by the library, after the library's warning.
TEST_F(Pipeline, PicturesCutShortGiveWhatTheyHoldWithAWarning) {
  struct Case {
    ScanLayout layout;
    size_t keptPercent;
    const char* message;
  };
  const Case cases[] = {
      {ScanLayout::kBaseline, 100, ""},
      {ScanLayout::kBaseline, 50, "Premature end of JPEG file\n"},
      {ScanLayout::kProgressive, 100, ""},
      {ScanLayout::kProgressive, 60, "Premature end of JPEG file\n"},
      {ScanLayout::kScanPerComponent, 90, "Premature end of JPEG file\n"},
  };
  for (const Case& c : cases) {
    std::string whole = EncodeTestJpeg(320, 240, c.layout);
    drive.Write("whole.jpg", whole);
    drive.Write("cut.jpg", whole.substr(0, whole.size() * c.keptPercent / 100));
    std::string where = std::to_string(static_cast<int>(c.layout)) + " cut to " +
                        std::to_string(c.keptPercent) + "%";
    for (bool fast : {true, false}) {
      BitmapInfoHeader* expected = MakeThumbDIB("whole.jpg", 80, 80, fast, 0);
      // Starts as the opposite of the expected answer, so the check below proves that MakeThumbDIB
      // wrote it.
      bool warned = !c.message[0];
      testing::internal::CaptureStderr();
      BitmapInfoHeader* thumb = MakeThumbDIB("cut.jpg", 80, 80, fast, 0, &warned);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << where;
      ASSERT_NE(thumb, nullptr) << where;
      EXPECT_EQ(warned, c.message[0] != '\0') << where;
      // 320 x 240 into 80 x 80: 80 * 240 = 19200 is below 80 * 320 = 25600, so the width fits at
      // 80 and the height is 80 * 240 / 320 = 60.
      EXPECT_EQ(thumb->biWidth, 80) << where;
      EXPECT_EQ(thumb->biHeight, 60) << where;
      // The top rows are in every cut copy; a progressive one holds the
      // whole picture, if coarser.
      for (int x = 4; x < 80; x += 15) {
        ExpectNear(TopDownPixel(thumb, x, 3), TopDownPixel(expected, x, 3), 12, where);
      }
      FreeDIB(expected);
      FreeDIB(thumb);
    }
  }
}

// However it lays out its scans, an image is read up to kMaxScans scans
// and refused at the first scan past them, before that scan is decoded.
TEST_F(Pipeline, ImagesWithMoreScansThanTheLimitAreRefused) {
  struct Case {
    ScanLayout layout;
    int scans;
    bool read;
    const char* message;
  };
  const char* const kOver = "Image has more scans than the limit of 300\n";
  // Repeating a refinement scan breaks the progression, which the library
  // says once; repeating a sequential scan only decodes it again.
  const char* const kBogus = "Inconsistent progression sequence for component 0 coefficient 6\n";
  const Case cases[] = {
      {ScanLayout::kProgressive, kMaxScans, true, kBogus},
      {ScanLayout::kProgressive, kMaxScans + 1, false, kBogus},
      {ScanLayout::kProgressive, 5000, false, kBogus},
      {ScanLayout::kScanPerComponent, kMaxScans, true, ""},
      {ScanLayout::kScanPerComponent, kMaxScans + 1, false, ""},
  };
  // Pins kMaxScans to the 300 written into kOver's text.
  EXPECT_EQ(kMaxScans, 300);
  for (const Case& c : cases) {
    drive.Write("bomb.jpg", ScanBomb(EncodeTestJpeg(48, 32, c.layout), c.scans));
    for (bool fast : {true, false}) {
      std::string where = std::to_string(static_cast<int>(c.layout)) + " with " +
                          std::to_string(c.scans) + " scans, fast " + std::to_string(fast);
      testing::internal::CaptureStderr();
      BitmapInfoHeader* dib = MakeThumbDIB("bomb.jpg", 40, 40, fast, 0);
      std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(dib != nullptr, c.read) << where;
      // A refused image first prints whatever the library said while reading the scans within the
      // limit, then the refusal last.
      EXPECT_EQ(err, c.read ? c.message : std::string(c.message) + kOver) << where;
      FreeDIB(dib);
    }
  }
}

// An image of one interleaved scan has no room for more: the library
// refuses a second scan.
TEST_F(Pipeline, SingleScanImagesTakeNoSecondScan) {
  drive.Write("two.jpg", RepeatScan(EncodeTestJpeg(48, 32, ScanLayout::kBaseline), 0, 1));
  testing::internal::CaptureStderr();
  BitmapInfoHeader* dib = MakeThumbDIB("two.jpg", 40, 40, true, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Didn't expect more than one scan\n");
  // The library's error is fatal: the jump back gives null, not a partial picture.
  EXPECT_EQ(dib, nullptr);
}

// The committed seeds of the JPEG reader's fuzzer (written by
// make_jpeg_seeds) still show what they are named for.
TEST_F(Pipeline, FuzzSeedsShowWhatTheyAreNamedFor) {
  const std::string kOver = "Image has more scans than the limit of 300\n";
  struct Case {
    const char* seed;
    int width, height;  // 0: refused
    std::string message;
  };
  const Case cases[] = {
      {"photo-turned", 30, 40, ""},
      {"photo-progressive", 40, 30, ""},
      {"photo-scan-per-component", 40, 30, ""},
      {"photo-cut-short", 40, 30, "Premature end of JPEG file\n"},
      {"scan-bomb", 0, 0, "Inconsistent progression sequence for component 0 coefficient 1\n" + kOver},
      {"scan-bomb-sequential", 0, 0, kOver},
  };
  for (const Case& c : cases) {
    // The seeds are read from the source tree's corpus, not made again, so a change in either the
    // decoder or the committed seeds shows here.
    std::ifstream seed(std::string(WEFT_SOURCE_DIR) + "/fuzz/corpus/jpeg_reader/" + c.seed,
                       std::ios::binary);
    ASSERT_TRUE(seed) << c.seed;
    drive.Write("seed.jpg", std::string(std::istreambuf_iterator<char>(seed), {}));
    testing::internal::CaptureStderr();
    // photo-turned is 40 x 30 stored with orientation 6, so it fits the box and is only turned, to
    // 30 x 40. photo-cut-short keeps 3/5 of the progressive photo, hence its warning. A refused
    // seed counts as 0 x 0.
    BitmapInfoHeader* thumb = MakeThumbDIB("seed.jpg", 100, 100, true, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.seed;
    EXPECT_EQ(thumb ? thumb->biWidth : 0, c.width) << c.seed;
    EXPECT_EQ(thumb ? thumb->biHeight : 0, c.height) << c.seed;
    FreeDIB(thumb);
  }
}

TEST_F(Pipeline, ImagesOverThePixelLimitAreRefusedBeforeDecoding) {
  // The default is 100000000 pixels. With 5000, 100 x 50 = 5000 is still admitted and 101 x 50 =
  // 5050 is refused.
  EXPECT_EQ(MaxImagePixels(), 100000000u);
  WriteTestJpeg("fits.jpg", 100, 50, 3, [](int x, int y) { return Ramp(x, y, 100, 50); });
  WriteTestJpeg("over.jpg", 101, 50, 3, [](int x, int y) { return Ramp(x, y, 101, 50); });
  SetMaxImagePixels(5000);
  struct Case {
    const char* name;
    bool fast;
    bool read;
    const char* message;
  } cases[] = {
      {"fits.jpg", true, true, ""},
      {"fits.jpg", false, true, ""},
      {"over.jpg", true, false, "Image of 101 x 50 pixels is over the limit of 5000 pixels\n"},
      {"over.jpg", false, false, "Image of 101 x 50 pixels is over the limit of 5000 pixels\n"},
  };
  // Both modes refuse, so the fast decoder's scaling lets no image past the limit.
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    BitmapInfoHeader* dib = MakeThumbDIB(c.name, 40, 40, c.fast, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dib != nullptr, c.read) << c.name << " fast " << c.fast;
    EXPECT_EQ(err, c.message) << c.name << " fast " << c.fast;
    FreeDIB(dib);
  }
  // The limit is global; it is restored so that later tests see the default.
  SetMaxImagePixels(kDefaultMaxImagePixels);
}

// A stored frame of four coloured quarters: red top left, green top right,
// blue bottom left, white bottom right.
const Rgb kRed{220, 30, 30}, kGreen{30, 200, 40}, kBlue{30, 40, 210}, kWhite{250, 250, 250};
Rgb Quarter(int x, int y, int width, int height) {
  // x < width / 2 puts column 200 of 400 in the right half.
  bool left = x < width / 2, top = y < height / 2;
  return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
}

// The corners of the picture a viewer shows for each orientation of that
// frame: top left, top right, bottom left, bottom right.
struct ShownCorners {
  int orientation;
  Rgb topLeft, topRight, bottomLeft, bottomRight;
};
// Orientation 6 turns the frame a quarter clockwise, so the stored bottom left (blue) shows top
// left. Orientations 5 to 8 swap the sides.
const ShownCorners kShownCorners[] = {
    {1, kRed, kGreen, kBlue, kWhite},  {2, kGreen, kRed, kWhite, kBlue},
    {3, kWhite, kBlue, kGreen, kRed},  {4, kBlue, kWhite, kRed, kGreen},
    {5, kRed, kBlue, kGreen, kWhite},  {6, kBlue, kRed, kWhite, kGreen},
    {7, kWhite, kGreen, kBlue, kRed},  {8, kGreen, kWhite, kRed, kBlue},
};

void ExpectCorners(const BitmapInfoHeader* thumb, const ShownCorners& c, const std::string& where) {
  // Corners are sampled 2 pixels in. The tolerance of 40 allows for JPEG colour loss and blur,
  // while neighbouring quarter colours differ by far more in some channel.
  int right = thumb->biWidth - 3, bottom = thumb->biHeight - 3;
  ExpectNear(TopDownPixel(thumb, 2, 2), c.topLeft, 40, where + " top left");
  ExpectNear(TopDownPixel(thumb, right, 2), c.topRight, 40, where + " top right");
  ExpectNear(TopDownPixel(thumb, 2, bottom), c.bottomLeft, 40, where + " bottom left");
  ExpectNear(TopDownPixel(thumb, right, bottom), c.bottomRight, 40, where + " bottom right");
}

TEST_F(Pipeline, OrientedPhotographsComeOutUpright) {
  WriteTestJpeg("stored.jpg", 400, 300, 3, [](int x, int y) { return Quarter(x, y, 400, 300); });
  const std::string stored = drive.Read("stored.jpg");
  for (const ShownCorners& c : kShownCorners) {
    // Each orientation is written in both EXIF byte orders, MM (big-endian) and II
    // (little-endian).
    for (bool bigEndian : {true, false}) {
      drive.Write("photo.jpg", WithOrientation(stored, c.orientation, bigEndian));
      for (bool fast : {true, false}) {
        std::string where = "orientation " + std::to_string(c.orientation) +
                            (bigEndian ? " MM" : " II") + (fast ? " fast" : "");
        // Shown 400 x 300 or, on its side, 300 x 400; fitted into 120 x 90.
        BitmapInfoHeader* thumb = MakeThumbDIB("photo.jpg", 120, 90, fast, 0);
        ASSERT_NE(thumb, nullptr) << where;
        // For orientations 1 to 4, 120 * 300 = 36000 ties 90 * 400, and a tie fits the height: 90
        // * 400 / 300 = 120. For 5 to 8 the box swaps to 90 x 120: 90 * 300 is below 120 * 400,
        // giving 90 x 67, turned to 67 x 90.
        EXPECT_EQ(thumb->biWidth, c.orientation >= 5 ? 67 : 120) << where;
        EXPECT_EQ(thumb->biHeight, 90) << where;
        ExpectCorners(thumb, c, where);
        FreeDIB(thumb);
      }
    }
  }
}

TEST_F(Pipeline, OrientedPhotographThatFitsIsOnlyTurned) {
  WriteTestJpeg("small.jpg", 60, 40, 3, [](int x, int y) { return Quarter(x, y, 60, 40); });
  drive.Write("small6.jpg", WithOrientation(drive.Read("small.jpg"), 6));
  // Orientation 6 swaps the 50 x 100 box to 100 x 50, which holds 60 x 40. So even at sharpness
  // 100 the frame is neither shrunk nor sharpened, only turned to 40 x 60.
  BitmapInfoHeader* thumb = MakeThumbDIB("small6.jpg", 50, 100, true, 100);
  ASSERT_NE(thumb, nullptr);
  BitmapInfoHeader* turned = OrientDIB(LoadJpegDIB("small.jpg", 0, 0), 6);
  EXPECT_EQ(thumb->biWidth, 40);
  EXPECT_EQ(thumb->biHeight, 60);
  EXPECT_EQ(RowsOf(thumb), RowsOf(turned));
  FreeDIB(thumb);
  FreeDIB(turned);
}

TEST_F(Pipeline, PhotographShownAsStoredGivesTheSameThumbnail) {
  WriteTestJpeg("plain.jpg", 400, 300, 3, [](int x, int y) { return Ramp(x, y, 400, 300); });
  const std::string plain = drive.Read("plain.jpg");
  drive.Write("one.jpg", WithOrientation(plain, 1, false));
  // A malformed EXIF segment and orientation 9, outside 1 to 8, both fall back to the picture as
  // stored. Like orientation 1, they must give the plain thumbnail byte for byte.
  drive.Write("damaged.jpg", plain.substr(0, 2) + App1Segment(std::string("Exif\0\0MM\0*\0\0\0\xFF", 14)) +
                                 plain.substr(2));
  drive.Write("nine.jpg", WithOrientation(plain, 9));
  for (bool fast : {true, false}) {
    BitmapInfoHeader* expected = MakeThumbDIB("plain.jpg", 100, 100, fast, 0);
    ASSERT_NE(expected, nullptr);
    for (const char* name : {"one.jpg", "damaged.jpg", "nine.jpg"}) {
      BitmapInfoHeader* thumb = MakeThumbDIB(name, 100, 100, fast, 0);
      ASSERT_NE(thumb, nullptr) << name;
      EXPECT_EQ(RowsOf(thumb), RowsOf(expected)) << name << " fast " << fast;
      FreeDIB(thumb);
    }
    FreeDIB(expected);
  }
}

TEST_F(Pipeline, WriteFailsWithoutLeavingAFile) {
  BitmapInfoHeader* dib = MakeDIB(4, 4, [](int, int) { return Rgb{0, 0, 0}; });
  // The folder "nowhere" does not exist. The write must fail and leave nothing behind, not even
  // that folder.
  EXPECT_FALSE(WriteThumbDIB(dib, "nowhere\\tn_a_jpg.jpg", 75));
  EXPECT_FALSE(drive.Exists("nowhere"));
  FreeDIB(dib);
}

}  // namespace
