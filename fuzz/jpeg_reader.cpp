// The thumbnail builder's JPEG reader: any bytes as a picture file give its
// stored size and orientation from the headers, and a thumbnail at the
// thumbnail scale that fits its box, or a refusal that says why; every
// decode ends within the limits of pixels and scans.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "jpeg/dib.h"
#include "jpeg/jpeg_error.h"
#include "jpeg/make_thumb.h"
#include "jpeg/read_jpeg.h"
#include "shared/image_size.h"

namespace {

constexpr unsigned kBox = 100;

void CheckThumb(const BitmapInfoHeader* thumb) {
  FuzzCheck(thumb->biWidth >= 1 && thumb->biWidth <= static_cast<int>(kBox), "fits the box's width");
  FuzzCheck(thumb->biHeight >= 1 && thumb->biHeight <= static_cast<int>(kBox),
            "fits the box's height");
  FuzzCheck(thumb->biBitCount == 24, "24-bit rows");
  FuzzCheck(thumb->biSizeImage == RowStride(thumb->biWidth) * thumb->biHeight, "image size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzDrive();
  // A picture of some megapixels decodes in well under a second even with
  // every scan the limit allows, so that a slow input is a finding.
  SetMaxImagePixels(4u << 20);
  WriteFuzzFile("photo.jpg", std::string(reinterpret_cast<const char*>(data), size));
  uint32_t width = 0, height = 0;
  int orientation = kOrientationAsStored;
  if (JpegStoredSize("photo.jpg", &width, &height, &orientation)) {
    FuzzCheck(orientation >= 1 && orientation <= 8, "an orientation of 1 to 8");
  }
  std::string messages;
  CollectJpegMessages(&messages);
  bool warned = false;
  BitmapInfoHeader* thumb = MakeThumbDIB("photo.jpg", kBox, kBox, true, 0, &warned);
  CollectJpegMessages(nullptr);
  if (!thumb) {
    FuzzCheck(!messages.empty(), "a refusal says why");
    return 0;
  }
  CheckThumb(thumb);
  FuzzCheck(warned == !messages.empty(), "the library's messages are its warnings");
  FreeDIB(thumb);
  return 0;
}
