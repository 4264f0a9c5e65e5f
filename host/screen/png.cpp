/*
 * Packs a frame's ARGB pixels into RGB rows and writes them to a file through libpng. writePng
 * owns the pixel buffers and the file; writeRows owns the libpng structs and turns a libpng error
 * into a false return, with the message left in PngErrorState. Success needs the write, the flush
 * and the close all to work; otherwise the file is removed.
 */
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/screen/presenter.h"

namespace host {
namespace {

struct PngErrorState {
  std::string message;
};

void onPngError(png_structp png, png_const_charp msg) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  if (state) state->message = msg ? msg : "libpng error";
  // libpng does not allow an error handler to return, so control jumps back to the setjmp in
  // writeRows.
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Kept apart from writePng so that no object with a destructor lives across setjmp.
bool writeRows(std::FILE* file, const Frame& frame, png_bytep* rows, PngErrorState& state) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
  if (!png) {
    state.message = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    state.message = "out of memory";
    return false;
  }
  // An error in any libpng call below lands here with a nonzero value, so this branch frees both
  // structs; onPngError has already stored the message.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const Frame& frame, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.argb.size() != static_cast<std::size_t>(frame.width) * frame.height)
    return fail("frame has no pixels");

  const std::size_t stride = static_cast<std::size_t>(frame.width) * 3;
  std::vector<png_byte> rgb(stride * frame.height);
  std::vector<png_bytep> rows(frame.height);
  for (int y = 0; y < frame.height; ++y) {
    png_bytep row = rgb.data() + stride * y;
    rows[y] = row;
    const std::uint32_t* src = frame.argb.data() + static_cast<std::size_t>(frame.width) * y;
    for (int x = 0; x < frame.width; ++x) {
      // Alpha is dropped: 0xFF123456 becomes the bytes 12h, 34h, 56h.
      row[3 * x] = static_cast<png_byte>(src[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
  }

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(std::strerror(errno));
  PngErrorState state;
  const bool written = writeRows(file, frame, rows.data(), state);
  // Buffered bytes may reach the disk only now, so a full disk can show up after writeRows has
  // succeeded. errno is saved at once because fclose may overwrite it.
  const bool flushed = std::fflush(file) == 0;
  const int flushErrno = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeErrno = errno;
  if (written && flushed && closed) return true;
  std::remove(path.c_str());  // no half-written picture left behind
  if (!written) return fail(state.message);
  return fail(std::strerror(flushed ? closeErrno : flushErrno));
}

}  // namespace host
