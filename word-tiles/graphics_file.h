// crossmere's graphics file, cmpd.dat: all the game's pictures as one LZHUF stream (longest
// match 60) after the 4-byte little-endian size of what it decodes to, read at start-up in
// the order below with the codec's pull decoder, one request a picture, so that the whole
// decoded image is never held at once.
//
// Decoded, in request order (pictures in the row-interleaved four-plane layout of the
// drawing layer: per pixel row, the row's bytes of plane 0, then of planes 1, 2 and 3):
//   26 letter tiles 'A' to 'Z', 32 by 32    512 bytes each
//   26 highlighted tiles 'A' to 'Z'         512 bytes each
//   the keyboard cursor, 16 by 16           128 bytes
//   its mask, 2 bytes by 16 rows            32 bytes (a set bit draws the cursor's pixel)
//   the board, 176 by 176                   15,488 bytes
// 42,272 bytes in all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codecs/byte_source.h"

namespace host {
class Dos;
}

namespace crossmere {

inline constexpr int kLetterCount = 26;
inline constexpr int kTilePixels = 32;
inline constexpr int kTileBytesWide = kTilePixels / 8;
inline constexpr std::size_t kTileBytes = kTileBytesWide * kTilePixels * 4;  // 512
inline constexpr int kCursorPixels = 16;
inline constexpr int kCursorBytesWide = kCursorPixels / 8;
inline constexpr std::size_t kCursorBytes = kCursorBytesWide * kCursorPixels * 4;  // 128
inline constexpr std::size_t kCursorMaskBytes = kCursorBytesWide * kCursorPixels;  // 32
inline constexpr int kBoardPixels = 176;
inline constexpr int kBoardBytesWide = kBoardPixels / 8;
inline constexpr std::size_t kBoardPictureBytes = kBoardBytesWide * kBoardPixels * 4;  // 15,488
// The board's cells are 32 pixels and start 8 pixels in from its top left corner.
inline constexpr int kBoardCellInset = 8;
// 2 * 26 * 512 + 128 + 32 + 15,488
inline constexpr std::size_t kGraphicsDecodedSize =
    2 * kLetterCount * kTileBytes + kCursorBytes + kCursorMaskBytes + kBoardPictureBytes;
static_assert(kGraphicsDecodedSize == 42272);

inline constexpr std::string_view kGraphicsFileName = "cmpd.dat";
// What the program prints in text mode before it ends with exit code 1 when the pictures
// cannot be read.
inline constexpr std::string_view kGraphicsErrorText = "\nError reading cmpd.dat\n";

using TilePicture = std::array<std::uint8_t, kTileBytes>;

// The game's pictures (about 42 KB: keep them off small stacks).
struct Pictures {
  std::array<TilePicture, kLetterCount> tiles{};
  std::array<TilePicture, kLetterCount> highlightedTiles{};
  std::array<std::uint8_t, kCursorBytes> cursor{};
  std::array<std::uint8_t, kCursorMaskBytes> cursorMask{};
  std::array<std::uint8_t, kBoardPictureBytes> board{};
};

// Reads the pictures from a cmpd.dat stream with the five kinds of request the game makes:
// 52 tiles of 512 bytes, then 128, 32 and 15,488 bytes. False when the stream is refused at
// open (under 4 bytes, or a size of 0) or reports a read error during any request, the last
// one included. The end of the stream is no error: what is missing decodes from zero bits,
// so a short file gives garbled pictures, as the original's did.
[[nodiscard]] bool readGraphics(codecs::ByteSource& stream, Pictures& out);

// readGraphics from the file at `path` (a DOS path) through dos; false also when the file
// cannot be opened.
[[nodiscard]] bool loadGraphics(host::Dos& dos, const std::string& path, Pictures& out);

}  // namespace crossmere
