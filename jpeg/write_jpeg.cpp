/*
 * Encodes 24-bit RGB rows as a baseline JPEG through the library, either into a stream the caller
 * opened or into a new file that is removed again when anything fails. WriteJpegDIB opens the file
 * and hands it to WriteJpegInto, which sets up the error manager and the compress struct, packs
 * the rows' layout into an Encoding and runs Encode. Encode arms setjmp before its first library
 * call, so a library error comes back there as false, and WriteRows passes one row per call. The
 * thumb functions pass a bitmap's pixels, bottom-up with alignment 4.
 */
#include "jpeg/write_jpeg.h"

#include <cstdio>

#include "jpeg/jpeg_error.h"
#include "platform/files.h"

namespace {

// Built in WriteJpegInto, outside the function that calls setjmp, so its values stay defined after
// a jump.
struct Encoding {
  FILE* file = nullptr;
  const uint8_t* pixels = nullptr;
  size_t stride = 0;
  bool bottomUp = true;
};

void WriteRows(jpeg_compress_struct& cinfo, const Encoding& e) {
  size_t height = cinfo.image_height;
  while (cinfo.next_scanline < cinfo.image_height) {
    size_t y = cinfo.next_scanline;
    // Scanline 0 is the top of the picture; bottom-up, that is the last row in memory: with height
    // 3, scanline 0 reads row 2 and scanline 2 reads row 0.
    size_t row = e.bottomUp ? height - 1 - y : y;
    JSAMPROW rows[1] = {const_cast<JSAMPLE*>(e.pixels + row * e.stride)};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
}

// Runs the library into the open file; false after a library error.
bool Encode(jpeg_compress_struct& cinfo, JpegErrorManager& errors, const Encoding& e, int width,
            int height, int quality) {
  // Nonzero only when a library error jumps back here; WriteJpegInto still destroys the struct
  // afterwards.
  if (setjmp(errors.jump)) return false;
  jpeg_stdio_dest(&cinfo, e.file);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Set after the colour space, from which the defaults are chosen, and before the quality, whose
  // tables the defaults would reset.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  WriteRows(cinfo, e);
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

bool WriteJpegInto(FILE* file, const uint8_t* pixels, int width, int height, bool bottomUp,
                   size_t rowAlignment, int quality) {
  // Checked before any library call, so an empty picture never reaches the library.
  if (width < 1 || height < 1) return false;
  jpeg_compress_struct cinfo;
  JpegErrorManager errors;
  cinfo.err = InitJpegErrors(&errors);
  jpeg_create_compress(&cinfo);
  Encoding e{.file = file,
             .pixels = pixels,
             .stride = RowStride(static_cast<size_t>(width), rowAlignment),
             .bottomUp = bottomUp};
  bool done = Encode(cinfo, errors, e, width, height, quality);
  // Runs on both paths, so the library's memory is freed after a jump too.
  jpeg_destroy_compress(&cinfo);
  return done;
}

bool WriteJpegDIB(const char* path, const uint8_t* pixels, int width, int height, bool bottomUp,
                  size_t rowAlignment, int quality) {
  if (width < 1 || height < 1) return false;
  FILE* file = OpenFile(path, "wb");
  if (!file) return false;
  bool done = WriteJpegInto(file, pixels, width, height, bottomUp, rowAlignment, quality);
  // A close that fails counts as a failed write, and the partial file is then deleted.
  if (fclose(file) != 0) done = false;
  if (!done) DeleteFile(path);
  return done;
}

bool WriteThumbDIB(const BitmapInfoHeader* dib, const char* path, int quality) {
  // A negative biHeight gives a height below 1, which WriteJpegDIB refuses.
  return WriteJpegDIB(path, DIBPixels(dib), dib->biWidth, dib->biHeight, true, 4, quality);
}

bool WriteThumbDIBInto(const BitmapInfoHeader* dib, FILE* file, int quality) {
  return WriteJpegInto(file, DIBPixels(dib), dib->biWidth, dib->biHeight, true, 4, quality);
}
