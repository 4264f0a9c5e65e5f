/*
 * Holds the cells as character and attribute byte pairs and counts writes in generation_. Cell
 * access goes through validCell() and cellOffset(), so a change of columns alters which bytes a
 * row and column mean while the bytes stay put.
 */
#include "host/text/text_cells.h"

namespace host {

TextCells::TextCells() { fill(kBlank); }

void TextCells::setColumns(int columns) {
  if (columns != 40 && columns != 80) return;
  columns_ = columns;
  ++generation_;
}

void TextCells::setByte(std::uint32_t offset, std::uint8_t value) {
  // Counts even when the value is the same, so generation() may move without a visible change.
  bytes_[offset % kBytes] = value;
  ++generation_;
}

bool TextCells::validCell(int page, int row, int column) const {
  return page >= 0 && page < pages() && row >= 0 && row < kRows && column >= 0 && column < columns_;
}

std::uint16_t TextCells::cell(int page, int row, int column) const {
  if (!validCell(page, row, column)) return 0;
  const std::uint32_t at = cellOffset(page, row, column);
  // Low byte first: 41h then 07h reads as 0741h.
  return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
}

void TextCells::setCell(int page, int row, int column, std::uint16_t charAndAttribute) {
  if (!validCell(page, row, column)) return;
  const std::uint32_t at = cellOffset(page, row, column);
  bytes_[at] = static_cast<std::uint8_t>(charAndAttribute);
  bytes_[at + 1] = static_cast<std::uint8_t>(charAndAttribute >> 8);
  ++generation_;
}

void TextCells::fill(std::uint16_t charAndAttribute) {
  for (std::uint32_t i = 0; i < kBytes; i += 2) {
    bytes_[i] = static_cast<std::uint8_t>(charAndAttribute);
    bytes_[i + 1] = static_cast<std::uint8_t>(charAndAttribute >> 8);
  }
  ++generation_;
}

}  // namespace host
