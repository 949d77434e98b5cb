// Test helpers: JPEG files made in memory as cameras make them and as
// damage or an attacker leaves them: progressive pictures, pictures whose
// components come in scans of their own, one scan repeated many times (a
// scan bomb) and copies cut short. Used by the tests and by the tool that
// writes the JPEG reader's fuzz seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

// How the encoder lays the picture out in scans.
enum class ScanLayout {
  kBaseline,          // one interleaved scan
  kProgressive,       // the library's standard progression (10 scans for colour)
  kScanPerComponent,  // sequential, each colour component in a scan of its own
};

// A width x height colour picture with detail in every block (so that every
// scan carries data), encoded in the given layout.
inline std::string EncodeTestJpeg(int width, int height, ScanLayout layout, int quality = 90) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_scan_info perComponent[3];
  if (layout == ScanLayout::kProgressive) jpeg_simple_progression(&cinfo);
  if (layout == ScanLayout::kScanPerComponent) {
    for (int c = 0; c < 3; ++c) perComponent[c] = {1, {c}, 0, 63, 0, 0};
    cinfo.scan_info = perComponent;
    cinfo.num_scans = 3;
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<JSAMPLE>((x * 255) / width);
      row[3 * x + 1] = static_cast<JSAMPLE>((y * 255) / height);
      row[3 * x + 2] = static_cast<JSAMPLE>(((x ^ y) & 8) ? 200 : 40);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string jpeg(reinterpret_cast<const char*>(out), size);
  free(out);
  return jpeg;
}

// Where one scan lies in a JPEG file: its SOS marker and the entropy-coded
// data after it, up to the next marker that is not a restart marker.
struct JpegScan {
  size_t offset, size;
};

// The end of the entropy-coded data that starts at `pos`.
inline size_t EndOfScanData(const std::string& jpeg, size_t pos) {
  for (; pos + 1 < jpeg.size(); ++pos) {
    auto next = static_cast<uint8_t>(jpeg[pos + 1]);
    bool restart = next >= 0xD0 && next <= 0xD7;
    if (static_cast<uint8_t>(jpeg[pos]) == 0xFF && next != 0 && !restart) return pos;
  }
  return jpeg.size();
}

// The scans of a JPEG file in their order; empty when its markers cannot be
// followed.
inline std::vector<JpegScan> JpegScans(const std::string& jpeg) {
  std::vector<JpegScan> scans;
  size_t pos = 2;  // past the start-of-image marker
  while (pos + 4 <= jpeg.size() && static_cast<uint8_t>(jpeg[pos]) == 0xFF) {
    auto marker = static_cast<uint8_t>(jpeg[pos + 1]);
    if (marker == 0xD9) break;  // end of image
    size_t length =
        static_cast<uint8_t>(jpeg[pos + 2]) * 256u + static_cast<uint8_t>(jpeg[pos + 3]);
    size_t next = pos + 2 + length;
    if (marker == 0xDA) {
      next = EndOfScanData(jpeg, next);
      scans.push_back({pos, next - pos});
    }
    pos = next;
  }
  return scans;
}

// The file with `copies` more copies of its scan number `scan` right after
// that scan.
inline std::string RepeatScan(const std::string& jpeg, size_t scan, int copies) {
  JpegScan where = JpegScans(jpeg).at(scan);
  std::string copy = jpeg.substr(where.offset, where.size);
  std::string repeated;
  for (int i = 0; i < copies; ++i) repeated += copy;
  std::string bomb = jpeg;
  bomb.insert(where.offset + where.size, repeated);
  return bomb;
}

// A scan bomb: the file with its smallest scan repeated until it holds
// `scans` scans in all.
inline std::string ScanBomb(const std::string& jpeg, int scans) {
  std::vector<JpegScan> all = JpegScans(jpeg);
  size_t smallest = 0;
  for (size_t i = 1; i < all.size(); ++i) {
    if (all[i].size < all[smallest].size) smallest = i;
  }
  return RepeatScan(jpeg, smallest, scans - static_cast<int>(all.size()));
}
