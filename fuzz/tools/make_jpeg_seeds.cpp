// Writes the seed corpus of the JPEG reader's fuzzer: small photographs in
// each scan layout (one turned by its EXIF orientation), a copy cut short,
// and scan bombs past the decoder's limit of scans, progressive and not.
//
//   make_jpeg_seeds FOLDER      (FOLDER is fuzz/corpus/jpeg_reader)
#include <cstdio>
#include <string>

#include "jpeg/read_jpeg.h"
#include "jpeg/testing/hostile_jpegs.h"
#include "shared/testing/exif_jpeg.h"

namespace {

bool WriteSeed(const std::string& folder, const char* name, const std::string& content) {
  std::string path = folder + "/" + name;
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) {
    fprintf(stderr, "make_jpeg_seeds: can't create %s\n", path.c_str());
    return false;
  }
  bool written = fwrite(content.data(), 1, content.size(), file) == content.size();
  return fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_jpeg_seeds FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  std::string progressive = EncodeTestJpeg(40, 30, ScanLayout::kProgressive);
  const int kBombScans = kMaxScans + 50;
  struct Seed {
    const char* name;
    std::string content;
  } const seeds[] = {
      {"photo-turned", WithOrientation(EncodeTestJpeg(40, 30, ScanLayout::kBaseline), 6)},
      {"photo-progressive", progressive},
      {"photo-scan-per-component", EncodeTestJpeg(40, 30, ScanLayout::kScanPerComponent)},
      {"photo-cut-short", progressive.substr(0, progressive.size() * 3 / 5)},
      {"scan-bomb", ScanBomb(EncodeTestJpeg(8, 8, ScanLayout::kProgressive), kBombScans)},
      {"scan-bomb-sequential",
       ScanBomb(EncodeTestJpeg(8, 8, ScanLayout::kScanPerComponent), kBombScans)},
  };
  for (const Seed& seed : seeds) {
    if (!WriteSeed(folder, seed.name, seed.content)) return 1;
  }
  return 0;
}
