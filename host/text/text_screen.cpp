#include "host/text/text_screen.h"

#include <algorithm>

namespace host {
namespace {

// BIOS data area offsets from 0:0400.
constexpr std::uint16_t kMode = 0x49;
constexpr std::uint16_t kColumnsWord = 0x4A;
constexpr std::uint16_t kPageSizeWord = 0x4C;
constexpr std::uint16_t kPageStartWord = 0x4E;
constexpr std::uint16_t kCursorPositions = 0x50;  // a word a page: column low, row high
constexpr std::uint16_t kCursorEndLine = 0x60;
constexpr std::uint16_t kCursorStartLine = 0x61;
constexpr std::uint16_t kActivePage = 0x62;
constexpr std::uint16_t kCrtcBaseWord = 0x63;
constexpr std::uint16_t kModeSelect = 0x65;
constexpr std::uint16_t kPalette = 0x66;
constexpr std::uint16_t kTicks = 0x6C;
constexpr std::uint16_t kRowsMinusOne = 0x84;
constexpr std::uint16_t kCellHeightWord = 0x85;
constexpr std::uint16_t kEgaControl = 0x87;
constexpr std::uint16_t kEgaSwitches = 0x88;
constexpr std::uint16_t kVgaFlags = 0x89;

constexpr std::uint32_t kScreenBase = 0xB8000;
constexpr std::uint32_t kMonochromeScreenBase = 0xB0000;
constexpr std::uint32_t kBiosDataBase = 0x400;

constexpr std::uint8_t kBlankCharacter = 0x20;
constexpr std::uint8_t kDefaultAttribute = 0x07;

}  // namespace

TextScreen::TextScreen(const Clock* clock) : clock_(clock) {
  setMode(3);
  bda_[kEgaSwitches] = 0xF9;
  bda_[kVgaFlags] = 0x51;
  // As DOS leaves the screen to a program started from its prompt: the command line above,
  // the cursor at the start of the next row. A program that reads the colour of the line
  // above its cursor finds the prompt's 07h there.
  setCursorPosition(0, 1, 0);
}

void TextScreen::setRenderer(TextRenderer* renderer) {
  renderer_ = renderer;
  presentedGeneration_ = generation_;
  keepPresented(view());
  if (renderer_ != nullptr) renderer_->start(view());
}

void TextScreen::useMonochromeAdapter() {
  monochrome_ = true;
  setMode(7);
  setCursorPosition(0, 1, 0);  // below the command line, as at the start
}

void TextScreen::setMode(std::uint8_t mode) {
  const std::uint8_t m = mode & 0x7F;
  if (monochrome_ ? m != 7 : (m != 2 && m != 3)) return;
  if ((mode & 0x80) == 0) {
    for (std::uint32_t i = 0; i < kMemoryBytes; i += 2) {
      memory_[i] = kBlankCharacter;
      memory_[i + 1] = kDefaultAttribute;
    }
  }
  bda_[kMode] = m;
  setBiosWord(kColumnsWord, kColumns);
  setBiosWord(kPageSizeWord, kPageBytes);
  setBiosWord(kPageStartWord, 0);
  for (int p = 0; p < kPages; ++p) setBiosWord(kCursorPositions + 2 * p, 0);
  bda_[kCursorStartLine] = 6;
  bda_[kCursorEndLine] = 7;
  bda_[kActivePage] = 0;
  setBiosWord(kCrtcBaseWord, monochrome_ ? 0x3B4 : 0x3D4);
  // 80x25 text, video on, blink; mode 2 also has the colour burst off.
  bda_[kModeSelect] = m == 2 ? 0x2D : 0x29;
  bda_[kPalette] = 0x30;
  bda_[kRowsMinusOne] = kRows - 1;
  setBiosWord(kCellHeightWord, monochrome_ ? 14 : 16);
  bda_[kEgaControl] = 0x60;  // 256 KB, cursor emulation on
  changed(true);
}

void TextScreen::setCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
  bda_[kCursorStartLine] = startLine;
  bda_[kCursorEndLine] = endLine;
  changed(true);
}

void TextScreen::setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  if (page >= kPages) return;
  setBiosWord(kCursorPositions + 2 * page, static_cast<std::uint16_t>(row << 8 | column));
  changed(page == activePage());
}

TextScreen::Cursor TextScreen::cursor(std::uint8_t page) const {
  Cursor c;
  if (page < kPages) {
    const std::uint16_t pos = biosWord(kCursorPositions + 2 * page);
    c.row = static_cast<std::uint8_t>(pos >> 8);
    c.column = static_cast<std::uint8_t>(pos);
  }
  c.startLine = bda_[kCursorStartLine];
  c.endLine = bda_[kCursorEndLine];
  return c;
}

std::uint8_t TextScreen::activePage() const { return bda_[kActivePage]; }

void TextScreen::selectPage(std::uint8_t page) {
  if (page >= kPages) return;
  bda_[kActivePage] = page;
  setBiosWord(kPageStartWord, static_cast<std::uint16_t>(page * kPageBytes));
  changed(true);
}

std::uint32_t TextScreen::cursorOffset(std::uint8_t page) const {
  const Cursor c = cursor(page);
  return page * kPageBytes + 2u * (c.row * kColumns + c.column);
}

void TextScreen::scroll(bool up, int lines, std::uint8_t fill, int top, int left, int bottom,
                        int right) {
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, kColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines >= height) lines = height;
  const int page = activePage();
  std::uint8_t* base = memory_.data() + page * kPageBytes;
  const bool wholeScreen =
      up && lines < height && top == 0 && left == 0 && bottom == kRows - 1 && right == kColumns - 1;
  if (wholeScreen && renderer_ != nullptr && !finished_) {
    present();
    renderer_->scrollingUp(view(), lines);
    // The renderer has the scroll; what it shows is the kept screen moved up.
    const std::size_t moved = 2u * lines * kColumns;
    std::copy(presented_.begin() + moved, presented_.end(), presented_.begin());
    for (std::size_t i = presented_.size() - moved; i < presented_.size(); i += 2) {
      presented_[i] = kBlankCharacter;
      presented_[i + 1] = kDefaultAttribute;
    }
  }
  const std::size_t rowBytes = 2u * (right - left + 1);
  auto rowAt = [&](int row) { return base + 2 * (row * kColumns + left); };
  if (up) {
    for (int row = top; row + lines <= bottom; ++row)
      std::copy_n(rowAt(row + lines), rowBytes, rowAt(row));
  } else {
    for (int row = bottom; row - lines >= top; --row)
      std::copy_n(rowAt(row - lines), rowBytes, rowAt(row));
  }
  const int firstBlank = up ? bottom - lines + 1 : top;
  for (int row = firstBlank; row < firstBlank + lines; ++row) {
    std::uint8_t* p = rowAt(row);
    for (std::size_t i = 0; i < rowBytes; i += 2) {
      p[i] = kBlankCharacter;
      p[i + 1] = fill;
    }
  }
  changed(true);
}

void TextScreen::scrollUp(std::uint8_t lines, std::uint8_t fillAttribute, std::uint8_t top,
                          std::uint8_t left, std::uint8_t bottom, std::uint8_t right) {
  scroll(true, lines, fillAttribute, top, left, bottom, right);
}

void TextScreen::scrollDown(std::uint8_t lines, std::uint8_t fillAttribute, std::uint8_t top,
                            std::uint8_t left, std::uint8_t bottom, std::uint8_t right) {
  scroll(false, lines, fillAttribute, top, left, bottom, right);
}

void TextScreen::scrollPageUp(int page, std::uint8_t fill) {
  if (page == activePage()) {
    scroll(true, 1, fill, 0, 0, kRows - 1, kColumns - 1);
    return;
  }
  std::uint8_t* base = memory_.data() + page * kPageBytes;
  const std::size_t rowBytes = 2u * kColumns;
  std::copy_n(base + rowBytes, rowBytes * (kRows - 1), base);
  for (std::size_t i = rowBytes * (kRows - 1); i < rowBytes * kRows; i += 2) {
    base[i] = kBlankCharacter;
    base[i + 1] = fill;
  }
}

std::uint16_t TextScreen::readCharacterAndAttribute(std::uint8_t page) const {
  if (page >= kPages) return 0xFFFF;
  const std::uint32_t at = cursorOffset(page);
  if (at + 1 >= kMemoryBytes) return 0xFFFF;  // nothing answers there
  return static_cast<std::uint16_t>(memory_[at] | memory_[at + 1] << 8);
}

void TextScreen::writeCharacterAndAttribute(std::uint8_t page, std::uint8_t character,
                                            std::uint8_t attribute, std::uint16_t count) {
  if (page >= kPages) return;
  std::uint32_t at = cursorOffset(page);
  for (std::uint16_t i = 0; i < count && at + 1 < kMemoryBytes; ++i, at += 2) {
    memory_[at] = character;
    memory_[at + 1] = attribute;
  }
  changed(page == activePage());
}

void TextScreen::writeCharacter(std::uint8_t page, std::uint8_t character, std::uint16_t count) {
  if (page >= kPages) return;
  std::uint32_t at = cursorOffset(page);
  for (std::uint16_t i = 0; i < count && at + 1 < kMemoryBytes; ++i, at += 2)
    memory_[at] = character;
  changed(page == activePage());
}

void TextScreen::teletype(std::uint8_t character, std::uint8_t page) {
  if (page >= kPages) return;
  Cursor c = cursor(page);
  int row = c.row, column = c.column;
  switch (character) {
    case 0x07:
      present();
      if (renderer_ != nullptr && !finished_ && page == activePage()) renderer_->bell();
      return;
    case 0x08:
      if (column > 0) --column;
      break;
    case 0x0D: column = 0; break;
    case 0x0A: ++row; break;
    default: {
      const std::uint32_t at = cursorOffset(page);
      if (at < kMemoryBytes) memory_[at] = character;
      if (++column >= kColumns) {
        column = 0;
        ++row;
      }
      break;
    }
  }
  if (row >= kRows) {
    row = kRows - 1;
    // The new line takes the attribute of the cell under the cursor.
    const std::uint32_t at =
        page * kPageBytes + 2u * (row * kColumns + std::min(column, kColumns - 1));
    scrollPageUp(page, memory_[at + 1]);
  }
  setCursorPosition(page, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
}

TextScreen::VideoMode TextScreen::videoMode() const {
  return VideoMode{bda_[kMode], static_cast<std::uint8_t>(biosWord(kColumnsWord)), activePage()};
}

std::uint8_t TextScreen::setCursorEmulation(std::uint8_t al) {
  if (al > 1) return 0;
  bda_[kEgaControl] = static_cast<std::uint8_t>((bda_[kEgaControl] & ~1) | al);
  return 0x12;
}

std::uint8_t TextScreen::readByte(std::uint16_t segment, std::uint16_t offset) const {
  const std::uint32_t a = linear(segment, offset);
  const std::uint32_t base = monochrome_ ? kMonochromeScreenBase : kScreenBase;
  if (a >= base && a < base + kMemoryBytes) return memory_[a - base];
  if (a >= kBiosDataBase && a < kBiosDataBase + bda_.size()) {
    const std::uint32_t at = a - kBiosDataBase;
    if (at >= kTicks && at < kTicks + 4u) {
      const std::uint32_t ticks = clock_ != nullptr ? clock_->biosTicks() : 0;
      return static_cast<std::uint8_t>(ticks >> (8 * (at - kTicks)));
    }
    return bda_[at];
  }
  return 0xFF;
}

void TextScreen::writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  const std::uint32_t a = linear(segment, offset);
  const std::uint32_t base = monochrome_ ? kMonochromeScreenBase : kScreenBase;
  if (a >= base && a < base + kMemoryBytes) {
    const std::uint32_t at = a - base;
    if (memory_[at] == value) return;
    const bool visible = at / kPageBytes == activePage();
    const bool topRow = at % kPageBytes < 2u * kColumns;
    // A program scrolling by itself moves the rows up from the top: show the screen as it
    // was before the top row goes, so the scroll can be recognised (and none of its rows is
    // lost to a terminal's scrollback or a pipe).
    if (visible && topRow && changedBelowTop_) present();
    memory_[at] = value;
    const bool belowTop = changedBelowTop_;
    changed(visible);
    if (topRow) changedBelowTop_ = belowTop;
  } else if (a >= kBiosDataBase && a < kBiosDataBase + bda_.size()) {
    const std::uint32_t at = a - kBiosDataBase;
    if (at >= kTicks && at < kTicks + 4u) return;  // the clock owns the tick count
    bda_[at] = value;
    changed(true);
  }
}

std::uint16_t TextScreen::readWord(std::uint16_t segment, std::uint16_t offset) const {
  return static_cast<std::uint16_t>(readByte(segment, offset) |
                                    readByte(segment, static_cast<std::uint16_t>(offset + 1)) << 8);
}

void TextScreen::writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  writeByte(segment, offset, static_cast<std::uint8_t>(value));
  writeByte(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

// The monochrome adapter answers at 3B4h, 3B5h and 3BAh where the colour one does at 3Dxh.
static std::uint16_t adapterPort(bool monochrome, std::uint16_t port) {
  if (!monochrome) return port;
  if (port == 0x3B4 || port == 0x3B5 || port == 0x3BA) return static_cast<std::uint16_t>(port + 0x20);
  return port == 0x3D4 || port == 0x3D5 || port == 0x3DA ? 0 : port;
}

std::uint8_t TextScreen::readPort(std::uint16_t port) {
  switch (adapterPort(monochrome_, port)) {
    case 0x3D4: return crtcIndex_;
    case 0x3D5: return crtcIndex_ < crtc_.size() ? crtc_[crtcIndex_] : 0xFF;
    case 0x3DA:
      // Alternates between active display and vertical retrace (bits 0 and 3 together).
      status_ ^= 0x09;
      return status_;
    default: return 0xFF;
  }
}

void TextScreen::writePort(std::uint16_t port, std::uint8_t value) {
  port = adapterPort(monochrome_, port);
  if (port == 0x3D4) {
    crtcIndex_ = value;
  } else if (port == 0x3D5 && crtcIndex_ < crtc_.size()) {
    crtc_[crtcIndex_] = value;
  }
}

std::uint16_t TextScreen::cell(int page, int row, int column) const {
  const std::size_t at = page * kPageBytes + 2u * (row * kColumns + column);
  return static_cast<std::uint16_t>(memory_[at] | memory_[at + 1] << 8);
}

ScreenView TextScreen::view() const {
  ScreenView v;
  const int page = activePage();
  v.cells = memory_.data() + page * kPageBytes;
  const Cursor c = cursor(static_cast<std::uint8_t>(page));
  v.cursorRow = c.row;
  v.cursorColumn = c.column;
  // A start line with bit 5 set, or below the end line, draws no cursor on a VGA.
  v.cursorVisible = (c.startLine & 0x20) == 0 && (c.startLine & 0x1F) <= (c.endLine & 0x1F);
  v.blink = (bda_[kModeSelect] & 0x20) != 0;
  v.monochrome = monochrome_;
  return v;
}

void TextScreen::changed(bool visiblePageTouched) {
  if (!visiblePageTouched) return;
  ++generation_;
  changedBelowTop_ = true;
  if (renderer_ == nullptr || clock_ == nullptr || finished_) return;
  if (clock_->nowMicros() - lastPresentMicros_ >= kPresentIntervalMicros) present();
}

void TextScreen::keepPresented(const ScreenView& v) {
  std::copy_n(v.cells, presented_.size(), presented_.begin());
  presentedView_ = v;
  presentedView_.cells = presented_.data();
  presentedPage_ = activePage();
  changedBelowTop_ = false;
}

// The number of lines the whole visible page has moved up since the last present, as a
// program's own scroll moves it: every row that stayed on the screen equals the row it was
// that many lines further down, and the screen did not simply stay as it was. 0 for none.
int TextScreen::scrolledSincePresented() const {
  if (presentedPage_ != activePage()) return 0;
  const std::uint8_t* now = memory_.data() + activePage() * kPageBytes;
  const std::size_t rowBytes = 2u * kColumns;
  auto rowsMatch = [&](int shift, int rows) {
    return std::equal(now, now + rows * rowBytes, presented_.begin() + shift * rowBytes);
  };
  auto blankRow = [&](int row) {
    for (std::size_t i = row * rowBytes; i < (row + 1) * rowBytes; i += 2) {
      if (presented_[i] != kBlankCharacter || presented_[i + 1] != kDefaultAttribute) return false;
    }
    return true;
  };
  if (rowsMatch(0, kRows - 1)) return 0;
  int lastContent = kRows - 1;
  while (lastContent >= 0 && blankRow(lastContent)) --lastContent;
  // Only rows with content tell a move: blank rows match anywhere.
  for (int shift = 1; shift <= lastContent; ++shift) {
    if (rowsMatch(shift, kRows - shift)) return shift;
  }
  return 0;
}

void TextScreen::present(PresentReason reason) {
  if (renderer_ == nullptr || finished_) return;
  if (reason == PresentReason::Update && presentedGeneration_ == generation_) return;
  presentedGeneration_ = generation_;
  if (clock_ != nullptr) lastPresentMicros_ = clock_->nowMicros();
  if (const int lines = scrolledSincePresented()) renderer_->scrollingUp(presentedView_, lines);
  const ScreenView v = view();
  keepPresented(v);
  renderer_->present(v, reason);
}

void TextScreen::finish() {
  if (finished_) return;
  if (renderer_ != nullptr) {
    if (const int lines = scrolledSincePresented()) renderer_->scrollingUp(presentedView_, lines);
    renderer_->finish(view());
  }
  finished_ = true;
}

}  // namespace host
