/*
 * Measures a text screen, turns its attributes into terminal escape sequences, and keeps a record
 * of what was shown for tests. FakeRenderer holds a copy of the last cells and cursor it was
 * given; present compares the new screen with that copy, logs the differences and updates it.
 * scrollingUp and finish go through present first, so changes not yet shown are logged before the
 * screen moves or ends.
 */
#include "host/text/renderer.h"

#include <algorithm>
#include <cstdio>

#include "host/text/cp437.h"

namespace host {
namespace {

bool blankCharacter(std::uint8_t c) { return c == 0x20 || c == 0x00; }

// The attribute must be exactly 07h: a space on a coloured background is content and keeps its
// row.
bool emptyCell(const ScreenView& v, int row, int column) {
  return blankCharacter(v.character(row, column)) && v.attribute(row, column) == 0x07;
}

// PC colour bits (blue 1, green 2, red 4) to ANSI's (red 1, green 2, blue 4).
int ansiColour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

constexpr std::size_t kCellsBytes = 2u * ScreenView::kRows * ScreenView::kColumns;

}  // namespace

int ScreenView::lastContentRow() const {
  for (int row = kRows - 1; row >= 0; --row) {
    for (int column = 0; column < kColumns; ++column) {
      if (!emptyCell(*this, row, column)) return row;
    }
  }
  return -1;
}

int ScreenView::endRow() const {
  int end = lastContentRow() + 1;
  // With text down to row 3, a cursor on row 5 gives 5 and one on row 2 gives 4.
  if (cursorRow >= 0 && cursorRow < kRows) end = std::max(end, cursorRow);
  return end;
}

// 1Eh, bright yellow on blue, gives 0;93;44, where the leading 0 clears what an earlier attribute
// set. 9Eh with blinking adds ;5; without it the background becomes 104.
std::string sgrForAttribute(std::uint8_t attribute, bool blink) {
  if (attribute == 0x07) return "\x1b[0m";
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  const bool bit7 = (attribute & 0x80) != 0;
  std::string s = "\x1b[0;";
  s += std::to_string((fg & 8 ? 90 : 30) + ansiColour(fg & 7));
  s += ';';
  s += std::to_string((bit7 && !blink ? 100 : 40) + ansiColour(bg));
  if (bit7 && blink) s += ";5";
  s += 'm';
  return s;
}

std::string sgrForMonochromeAttribute(std::uint8_t attribute, bool blink) {
  if (attribute == 0x07) return "\x1b[0m";
  const int fg = attribute & 0x07;
  const int bg = (attribute >> 4) & 0x07;
  std::string s = "\x1b[0";
  if (attribute & 0x08) s += ";1";
  if (fg == 1 && bg == 0) s += ";4";
  if ((attribute & 0x80) && blink) s += ";5";
  if (fg == 0 && bg == 7) s += ";7";
  if (fg == 0 && bg == 0) s += ";8";
  s += 'm';
  return s;
}

std::string describeRow(const ScreenView& v, int row) {
  int end = ScreenView::kColumns;
  while (end > 0 && emptyCell(v, row, end - 1)) --end;
  std::string s;
  // No cell has attribute -1, so the first one printed gets its tag.
  int attribute = -1;
  for (int column = 0; column < end; ++column) {
    const std::uint8_t a = v.attribute(row, column);
    if (a != attribute) {
      char tag[8];
      std::snprintf(tag, sizeof tag, "{%02X}", a);
      s += tag;
      attribute = a;
    }
    s += cp437ToUtf8(v.character(row, column));
  }
  return s;
}

FakeRenderer::FakeRenderer() : cells_(kCellsBytes) {
  for (std::size_t i = 0; i < cells_.size(); i += 2) {
    cells_[i] = 0x20;
    cells_[i + 1] = 0x07;
  }
}

void FakeRenderer::start(const ScreenView& screen) {
  std::copy_n(screen.cells, kCellsBytes, cells_.begin());
  cursorRow_ = screen.cursorRow;
  cursorColumn_ = screen.cursorColumn;
  cursorVisible_ = screen.cursorVisible;
}

// The view points into cells_, so it follows later presents and must not outlive the renderer.
// Blink and monochrome keep their defaults, whatever the presented screen had.
ScreenView FakeRenderer::view() const {
  ScreenView v;
  v.cells = cells_.data();
  v.cursorRow = cursorRow_;
  v.cursorColumn = cursorColumn_;
  v.cursorVisible = cursorVisible_;
  return v;
}

void FakeRenderer::present(const ScreenView& screen, PresentReason reason) {
  if (finished_) return;
  // Also counts the presents made by scrollingUp and finish.
  ++presents_;
  if (reason == PresentReason::AwaitInput) ++inputWaits_;
  const std::size_t rowBytes = 2u * ScreenView::kColumns;
  for (int row = 0; row < ScreenView::kRows; ++row) {
    const std::uint8_t* now = screen.cells + row * rowBytes;
    std::uint8_t* had = cells_.data() + row * rowBytes;
    if (!std::equal(now, now + rowBytes, had)) {
      std::copy_n(now, rowBytes, had);
      transcript_.push_back("row " + std::to_string(row) + ": " + describeRow(screen, row));
    }
  }
  // A cursor parked outside the screen counts as hidden, so moving it about out there logs
  // nothing.
  const bool visible = screen.cursorVisible && screen.cursorOnScreen();
  const bool wasVisible = cursorVisible_ && view().cursorOnScreen();
  if (visible != wasVisible ||
      (visible && (screen.cursorRow != cursorRow_ || screen.cursorColumn != cursorColumn_))) {
    transcript_.push_back(visible ? "cursor " + std::to_string(screen.cursorRow) + "," +
                                        std::to_string(screen.cursorColumn)
                                  : std::string("cursor hidden"));
  }
  cursorRow_ = screen.cursorRow;
  cursorColumn_ = screen.cursorColumn;
  cursorVisible_ = screen.cursorVisible;
}

void FakeRenderer::scrollingUp(const ScreenView& before, int lines) {
  if (finished_) return;
  present(before, PresentReason::Update);
  transcript_.push_back("scroll " + std::to_string(lines));
  const std::size_t moved = 2u * lines * ScreenView::kColumns;
  // For one line, moved is 160 bytes. The ranges overlap, which std::copy allows here because the
  // destination starts before the source.
  std::copy(cells_.begin() + moved, cells_.end(), cells_.begin());
  for (std::size_t i = cells_.size() - moved; i < cells_.size(); i += 2) {
    cells_[i] = 0x20;
    cells_[i + 1] = 0x07;
  }
}

void FakeRenderer::finish(const ScreenView& screen) {
  if (finished_) return;
  present(screen, PresentReason::Update);
  transcript_.push_back("finish");
  // Set last, since present does nothing once it is true.
  finished_ = true;
}

}  // namespace host
