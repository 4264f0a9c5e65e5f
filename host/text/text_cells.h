// The one model of the colour text screen's cells: screen memory at B800h (32 KB, a character
// byte then an attribute byte per cell) and its geometry, 80x25 or 40x25 on pages of 4 KB or
// 2 KB. The VGA device shows it in the window's text modes, the BIOS video calls write it and
// the terminal renderer draws it; none of them keeps cells of its own.
#pragma once

#include <array>
#include <cstdint>

namespace host {

class TextCells {
 public:
  static constexpr std::uint32_t kBytes = 0x8000;  // B800:0000-7FFF
  static constexpr int kRows = 25;
  static constexpr std::uint16_t kBlank = 0x0720;  // a space in grey on black

  TextCells();  // 80 columns, every cell blank

  // 40 or 80; other values are ignored. Does not touch the cells.
  void setColumns(int columns);
  int columns() const { return columns_; }
  // Bytes from one page's start to the next: 25 rows rounded up to 2 KB or 4 KB.
  std::uint32_t pageBytes() const { return columns_ == 40 ? 0x800u : 0x1000u; }
  int pages() const { return static_cast<int>(kBytes / pageBytes()); }

  // Offsets wrap at kBytes, as the 32 KB window at B800h does.
  std::uint8_t byte(std::uint32_t offset) const { return bytes_[offset % kBytes]; }
  void setByte(std::uint32_t offset, std::uint8_t value);
  // A cell of a page: character in the low byte, attribute in the high byte. Outside the
  // page's 25 rows reads 0 and writes are ignored.
  std::uint16_t cell(int page, int row, int column) const;
  void setCell(int page, int row, int column, std::uint16_t charAndAttribute);
  // Every cell of the memory to one value (a mode set's clear).
  void fill(std::uint16_t charAndAttribute);

  const std::uint8_t* bytes() const { return bytes_.data(); }
  // For block writes; counts as a change.
  std::uint8_t* bytesForWriting() {
    ++generation_;
    return bytes_.data();
  }

  // Counts every write, so a presenter can tell whether the cells changed.
  std::uint64_t generation() const { return generation_; }

 private:
  bool validCell(int page, int row, int column) const;
  std::uint32_t cellOffset(int page, int row, int column) const {
    return static_cast<std::uint32_t>(page) * pageBytes() +
           2u * static_cast<std::uint32_t>(row * columns_ + column);
  }

  std::array<std::uint8_t, kBytes> bytes_{};
  int columns_ = 80;
  std::uint64_t generation_ = 0;
};

}  // namespace host
