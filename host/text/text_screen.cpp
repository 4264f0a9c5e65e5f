/*
 * Emulates the BIOS text screen for programs that use video calls, screen memory or ports.
 * interrupt10() unpacks registers into the same methods that can be called directly, while
 * readByte() and writeByte() serve memory accesses. Mode, cursors and active page live in bda_, so
 * a program reading the BIOS data area sees what the calls use. Cells and ports belong to the VGA
 * device when one is given, else to this object. Changes to the visible page pass through
 * changed(), which may call present(); that compares the cells with the kept copy in presented_ to
 * report scrolls to the renderer. After finish() the renderer gets nothing more.
 */
#include "host/text/text_screen.h"

#include <algorithm>

#include "host/fonts/fonts.h"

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

// The video ROM's fonts: where 11h/30h points and readByte serves them.
constexpr std::uint16_t kRomSegment = 0xC000;
// A font's place in the ROM segment. One byte a scan line makes 256 glyphs of 14 lines take E00h
// bytes, so the 8x14 font at 1000h ends before 2000h.
struct RomFont {
  std::uint16_t offset;
  int height;
  int firstGlyph;  // the 8x8 font's second half starts at glyph 128
};
// kFont8x8Upper lies inside kFont8x8: 128 glyphs of 8 bytes are 400h, and 2000h + 400h is 2400h.
constexpr RomFont kFont8x14{0x1000, 14, 0}, kFont8x8{0x2000, 8, 0}, kFont8x8Upper{0x2400, 8, 128},
    kFont8x16{0x3000, 16, 0};
constexpr std::uint32_t kRomFontsEnd = 0x4000;

// With emulation on, the BIOS scales a shape given on the CGA's 8-line cell to the 16-line
// cell: lines of the lower half keep their distance from the cell's bottom.
std::uint8_t emulatedCursorLine(std::uint8_t line, int cellHeight) {
  // The mask drops the flag bits above the line number; programCursorShape() puts those of the
  // start line back.
  const int l = line & 0x1F;
  if (l < 4 || l >= 8) return static_cast<std::uint8_t>(l);
  return static_cast<std::uint8_t>(l + cellHeight - 9);
}

}  // namespace

TextScreen::TextScreen(const Clock* clock)
    : ownCells_(std::make_unique<TextCells>()), cells_(ownCells_.get()), clock_(clock) {
  setMode(3);
  // Set once here because setBiosModeData() does not write these two bytes; they survive later
  // mode sets.
  bda_[kEgaSwitches] = 0xF9;
  bda_[kVgaFlags] = 0x51;
  // As DOS leaves the screen to a program started from its prompt: the command line above,
  // the cursor at the start of the next row. A program that reads the colour of the line
  // above its cursor finds the prompt's 07h there.
  setCursorPosition(0, 1, 0);
}

TextScreen::TextScreen(VgaDevice& vga, const Clock* clock)
    : cells_(&vga.textCells()), vga_(&vga), clock_(clock) {
  // The device keeps its mode and memory: a program may already have set one.
  setBiosModeData(static_cast<std::uint8_t>(vga.mode()));
  bda_[kEgaSwitches] = 0xF9;
  bda_[kVgaFlags] = 0x51;
}

// The current screen is kept as already presented before the renderer starts, so the first
// comparison for a scroll is against what start() was given. A null renderer detaches the old one.
void TextScreen::setRenderer(TextRenderer* renderer) {
  renderer_ = renderer;
  presentedGeneration_ = generation_;
  keepPresented(view());
  if (renderer_ != nullptr) renderer_->start(view());
}

void TextScreen::useMonochromeAdapter() {
  // The flag comes first: without a device, setMode() accepts mode 7 only when it is set, and the
  // BIOS data written there takes its port base and cell height from it.
  monochrome_ = true;
  setMode(7);
  setCursorPosition(0, 1, 0);  // below the command line, as at the start
}

void TextScreen::setMode(std::uint8_t mode) {
  // Bit 7 asks to keep the cells and is not part of the mode number: 83h is mode 3 without the
  // clear.
  const std::uint8_t m = mode & 0x7F;
  if (vga_ != nullptr) {
    // The device gets the full byte, bit 7 included. If it refuses the mode, the BIOS data stays
    // as it was.
    if (!vga_->setMode(mode)) return;
  } else {
    if (monochrome_ ? m != 7 : (m != 2 && m != 3)) return;
    if ((mode & 0x80) == 0) ownCells_->fill(TextCells::kBlank);
  }
  setBiosModeData(m);
  changed(true);
}

// Rewrites the mode's part of the BIOS data area. It homes every page's cursor, returns to page 0
// and restores the 6-7 cursor shape, and it touches neither the cells nor the device.
void TextScreen::setBiosModeData(std::uint8_t m) {
  const bool graphics = m == 0x12;
  bda_[kMode] = m;
  setBiosWord(kColumnsWord, static_cast<std::uint16_t>(graphics ? 80 : columns()));
  // Mode 12h's page is its 38,400 bytes of one plane.
  setBiosWord(kPageSizeWord, static_cast<std::uint16_t>(graphics ? 0x9600 : pageBytes()));
  setBiosWord(kPageStartWord, 0);
  for (int p = 0; p < kPages; ++p) setBiosWord(kCursorPositions + 2 * p, 0);
  bda_[kCursorStartLine] = 6;
  bda_[kCursorEndLine] = 7;
  bda_[kActivePage] = 0;
  setBiosWord(kCrtcBaseWord, monochrome_ ? 0x3B4 : 0x3D4);
  // Text (80 columns: bit 0), video on, blink; modes 0 and 2 also have the colour burst off.
  static constexpr std::uint8_t kModeSelects[4] = {0x2C, 0x28, 0x2D, 0x29};
  // Every value has bit 5 set, which view() reads as blinking on. Modes from 4 up, such as 7 and
  // 12h, take 29h.
  bda_[kModeSelect] = m < 4 ? kModeSelects[m] : 0x29;
  bda_[kPalette] = 0x30;
  bda_[kRowsMinusOne] = graphics ? 29 : kRows - 1;
  setBiosWord(kCellHeightWord, monochrome_ ? 14 : 16);
  // Bit 0 is clear when emulation is on, so programCursorShape() scales shapes after every mode
  // set.
  bda_[kEgaControl] = 0x60;  // 256 KB, cursor emulation on
}

// Selects the register, then writes it. The caller must have checked that there is a device.
void TextScreen::writeCrtc(std::uint8_t index, std::uint8_t value) {
  vga_->out8(0x3D4, index);
  vga_->out8(0x3D5, value);
}

// Only the device gets the scaled lines; the BIOS data keeps the shape the program asked for, so
// function 03h returns it unchanged. The default 6-7 reaches a 16-line cell as 13-14.
void TextScreen::programCursorShape() {
  if (vga_ == nullptr) return;
  std::uint8_t start = bda_[kCursorStartLine], end = bda_[kCursorEndLine];
  if ((bda_[kEgaControl] & 0x01) == 0) {
    const int height = biosWord(kCellHeightWord);
    // Bits 5 and 6 are carried over because bit 5 hides the cursor and must not be lost in the
    // scaling.
    start = static_cast<std::uint8_t>((start & 0x60) | emulatedCursorLine(start, height));
    end = emulatedCursorLine(end, height);
  }
  writeCrtc(0x0A, start);
  writeCrtc(0x0B, end);
}

// The hardware cursor shows the active page's position, in characters from memory's start.
void TextScreen::programCursorPosition() {
  if (vga_ == nullptr) return;
  const Cursor c = cursor(activePage());
  const std::uint32_t at =
      (biosWord(kPageStartWord) / 2u + c.row * static_cast<std::uint32_t>(columns()) + c.column);
  // The address counts characters, not bytes. On page 1 with 80 columns, row 2 and column 5 give
  // 800h + 165 = 8A5h, sent as 08h and A5h.
  writeCrtc(0x0E, static_cast<std::uint8_t>(at >> 8));
  writeCrtc(0x0F, static_cast<std::uint8_t>(at));
}

void TextScreen::programDisplayStart() {
  if (vga_ == nullptr) return;
  // The page start is kept in bytes and the register counts characters, so page 1 at 1000h becomes
  // 800h.
  const std::uint16_t start = static_cast<std::uint16_t>(biosWord(kPageStartWord) / 2);
  writeCrtc(0x0C, static_cast<std::uint8_t>(start >> 8));
  writeCrtc(0x0D, static_cast<std::uint8_t>(start));
}

void TextScreen::setCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
  bda_[kCursorStartLine] = startLine;
  bda_[kCursorEndLine] = endLine;
  programCursorShape();
  changed(true);
}

void TextScreen::setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  if (page >= kPages) return;
  // Row 24, column 79 is stored as 184Fh. Neither is checked against the screen, so code that
  // turns a cursor into an offset has to check the bounds itself.
  setBiosWord(kCursorPositions + 2 * page, static_cast<std::uint16_t>(row << 8 | column));
  if (page == activePage()) programCursorPosition();
  // Moving the cursor of a hidden page is remembered but does not count as a change on the screen.
  changed(page == activePage());
}

TextScreen::Cursor TextScreen::cursor(std::uint8_t page) const {
  Cursor c;
  // The shape is shared by all pages. A page out of range still gets it, with the position left at
  // the Cursor defaults.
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
  // The active page and its start are stored before the device is programmed, since both calls
  // below read them back from the BIOS data.
  bda_[kActivePage] = page;
  setBiosWord(kPageStartWord, static_cast<std::uint16_t>(page * pageBytes()));
  programDisplayStart();
  programCursorPosition();
  changed(true);
}

// Byte offset from the start of screen memory: page 1, row 1, column 0 at 80 columns is 4096 + 160
// = 4256. A cursor parked off the screen can give an offset in the next page or past the end of
// memory.
std::uint32_t TextScreen::cursorOffset(std::uint8_t page) const {
  const Cursor c = cursor(page);
  return page * pageBytes() + 2u * (c.row * columns() + c.column);
}

void TextScreen::scroll(bool up, int lines, std::uint8_t fill, int top, int left, int bottom,
                        int right) {
  const int width = columns();
  // Corners beyond the screen are cut to its edge. A window that starts beyond the edge is then
  // empty and nothing happens.
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, width - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // Zero lines means clear the window. With lines equal to the height neither copy loop runs and
  // every row is blanked.
  if (lines == 0 || lines >= height) lines = height;
  const int page = activePage();
  const bool wholeScreen =
      up && lines < height && top == 0 && left == 0 && bottom == kRows - 1 && right == width - 1;
  if (wholeScreen && renderer_ != nullptr && !finished_) {
    // Presents first, so that the renderer has the rows about to leave the top before it is told
    // of the scroll.
    present();
    renderer_->scrollingUp(view(), lines);
    // The renderer has the scroll; what it shows is the kept screen moved up.
    const std::size_t moved = 2u * lines * kColumns;
    // Without this, scrolledSincePresented() would find the same move again at the next present
    // and the renderer would scroll twice. One line at 80 columns moves the copy by 160 bytes.
    std::copy(presented_.begin() + moved, presented_.end(), presented_.begin());
    for (std::size_t i = presented_.size() - moved; i < presented_.size(); i += 2) {
      presented_[i] = kBlankCharacter;
      presented_[i + 1] = kDefaultAttribute;
    }
  }
  std::uint8_t* base = writableMemory() + page * pageBytes();
  const std::size_t rowBytes = 2u * (right - left + 1);
  auto rowAt = [&](int row) { return base + 2 * (row * width + left); };
  if (up) {
    // Going down from the top, each row is read before it is overwritten; scrolling down needs the
    // opposite order, from the bottom.
    for (int row = top; row + lines <= bottom; ++row)
      std::copy_n(rowAt(row + lines), rowBytes, rowAt(row));
  } else {
    for (int row = bottom; row - lines >= top; --row)
      std::copy_n(rowAt(row - lines), rowBytes, rowAt(row));
  }
  // Scrolling up 3 lines with bottom 24 blanks rows 22 to 24; scrolling down blanks from the top
  // row.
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
  // The visible page goes through scroll(), which informs the renderer. A hidden page needs just
  // the bytes moved.
  if (page == activePage()) {
    scroll(true, 1, fill, 0, 0, kRows - 1, columns() - 1);
    return;
  }
  std::uint8_t* base = writableMemory() + page * pageBytes();
  const std::size_t rowBytes = 2u * columns();
  std::copy_n(base + rowBytes, rowBytes * (kRows - 1), base);
  for (std::size_t i = rowBytes * (kRows - 1); i < rowBytes * kRows; i += 2) {
    base[i] = kBlankCharacter;
    base[i + 1] = fill;
  }
}

// Attribute in the high byte, so a grey A reads as 0741h.
std::uint16_t TextScreen::readCharacterAndAttribute(std::uint8_t page) const {
  if (page >= kPages) return 0xFFFF;
  const std::uint32_t at = cursorOffset(page);
  if (at + 1 >= kMemoryBytes) return 0xFFFF;  // nothing answers there
  return static_cast<std::uint16_t>(memory()[at] | memory()[at + 1] << 8);
}

void TextScreen::writeCharacterAndAttribute(std::uint8_t page, std::uint8_t character,
                                            std::uint8_t attribute, std::uint16_t count) {
  if (page >= kPages) return;
  std::uint32_t at = cursorOffset(page);
  std::uint8_t* memory = writableMemory();
  // The run goes on across row ends and is stopped by the end of memory, not of the page. The
  // cursor does not move, and a count of 0 writes nothing.
  for (std::uint16_t i = 0; i < count && at + 1 < kMemoryBytes; ++i, at += 2) {
    memory[at] = character;
    memory[at + 1] = attribute;
  }
  changed(page == activePage());
}

// As writeCharacterAndAttribute(), but each cell keeps its attribute byte.
void TextScreen::writeCharacter(std::uint8_t page, std::uint8_t character, std::uint16_t count) {
  if (page >= kPages) return;
  std::uint32_t at = cursorOffset(page);
  std::uint8_t* memory = writableMemory();
  for (std::uint16_t i = 0; i < count && at + 1 < kMemoryBytes; ++i, at += 2)
    memory[at] = character;
  changed(page == activePage());
}

void TextScreen::teletype(std::uint8_t character, std::uint8_t page) {
  if (page >= kPages) return;
  Cursor c = cursor(page);
  int row = c.row, column = c.column;
  switch (character) {
    case 0x07:
      // The screen is brought up to date before the bell sounds. The cursor stays where it is.
      present();
      if (renderer_ != nullptr && !finished_ && page == activePage()) renderer_->bell();
      return;
    case 0x08:
      // Backspace stops at column 0 and erases nothing.
      if (column > 0) --column;
      break;
    case 0x0D: column = 0; break;
    case 0x0A: ++row; break;
    default: {
      const std::uint32_t at = cursorOffset(page);
      if (at < kMemoryBytes) writableMemory()[at] = character;
      // The wrap is immediate: a character in column 79 of an 80-column row already puts the
      // cursor at column 0 of the next row, and on row 24 the page scrolls at once.
      if (++column >= columns()) {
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
        page * pageBytes() + 2u * (row * columns() + std::min(column, columns() - 1));
    // The attribute is read from the bottom row before the scroll moves that row up.
    scrollPageUp(page, memory()[at + 1]);
  }
  setCursorPosition(page, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
}

TextScreen::VideoMode TextScreen::videoMode() const {
  // The graphics stand-ins set modes on the device itself.
  if (vga_ != nullptr) {
    const int mode = vga_->mode();
    return VideoMode{static_cast<std::uint8_t>(mode),
                     static_cast<std::uint8_t>(vga_->isGraphicsMode() ? 80 : columns()),
                     activePage()};
  }
  return VideoMode{bda_[kMode], static_cast<std::uint8_t>(biosWord(kColumnsWord)), activePage()};
}

std::uint8_t TextScreen::setCursorEmulation(std::uint8_t al) {
  // AL 0 turns emulation on and 1 turns it off, the reverse of how the bit reads. The answer 12h
  // tells the caller the function exists. The new setting is applied at the next setCursorShape().
  if (al > 1) return 0;
  bda_[kEgaControl] = static_cast<std::uint8_t>((bda_[kEgaControl] & ~1) | al);
  return 0x12;
}

TextScreen::DisplayCombination TextScreen::displayCombination() const {
  DisplayCombination d;
  if (monochrome_)
    d.active = 0x01;
  else if (displayCheck_ && !displayCheck_())
    d.active = 0x00;
  return d;
}

void TextScreen::writeString(std::uint8_t mode, std::uint8_t page, std::uint8_t attribute,
                             std::uint8_t row, std::uint8_t column, const std::uint8_t* text,
                             std::size_t length) {
  if (page >= kPages || text == nullptr) return;
  // Kept so that a mode with bit 0 clear can put the cursor back after the text has moved it.
  const Cursor before = cursor(page);
  setCursorPosition(page, row, column);
  const bool attributes = (mode & 0x02) != 0;
  for (std::size_t i = 0; i < length; ++i) {
    // With bit 1 set the text alternates characters and attributes. Length counts characters, so
    // the buffer must then hold twice as many bytes.
    const std::uint8_t c = text[attributes ? 2 * i : i];
    const std::uint8_t a = attributes ? text[2 * i + 1] : attribute;
    // Control characters act on the cursor or bell and colour no cell; an attribute paired with
    // one is skipped.
    if (c == 0x07 || c == 0x08 || c == 0x0A || c == 0x0D) {
      teletype(c, page);
      continue;
    }
    // The cell takes the attribute first, so the teletype writes the character in it.
    writeCharacterAndAttribute(page, c, a, 1);
    teletype(c, page);
  }
  if ((mode & 0x01) == 0) setCursorPosition(page, before.row, before.column);
}

void TextScreen::setPaletteRegister(std::uint8_t index, std::uint8_t value) {
  // Index 11h is the border colour. Other indexes, and calls without a device, do nothing.
  if (vga_ != nullptr && (index < 16 || index == 0x11)) vga_->setPaletteRegister(index, value);
}

void TextScreen::setDacBlock(std::uint16_t first, std::uint16_t count,
                             const std::uint8_t* triples) {
  if (vga_ == nullptr || triples == nullptr) return;
  for (std::uint16_t i = 0; i < count; ++i) {
    // The register number wraps at 256: first 250 with count 10 sets 250 to 255, then 0 to 3. The
    // buffer must hold three bytes for each register.
    vga_->setDac((first + i) & 0xFF, Rgb6{triples[3 * i], triples[3 * i + 1], triples[3 * i + 2]});
  }
}

TextScreen::ColourPageState TextScreen::colourPageState() const {
  if (vga_ == nullptr) return ColourPageState{};
  // Bit 7 of attribute register 10h picks 16 pages of 16 colours over 4 pages of 64. With 0Ch in
  // register 14h the page is 12 in the first case and 3 in the second.
  const bool sixteenPages = (vga_->attributeRegister(0x10) & 0x80) != 0;
  const std::uint8_t select = vga_->attributeRegister(0x14);
  return ColourPageState{
      static_cast<std::uint8_t>(sixteenPages ? 1 : 0),
      static_cast<std::uint8_t>(sixteenPages ? select & 0x0F : (select >> 2) & 0x03)};
}

// Codes without a case of their own get the 8x16 font. The address returned is one that readByte()
// answers, so a program can follow the pointer.
TextScreen::FontPointer TextScreen::fontPointer(std::uint8_t which) const {
  RomFont f = kFont8x16;
  switch (which) {
    case 0:
    case 4: f = kFont8x8Upper; break;
    case 1:
    case 3: f = kFont8x8; break;
    case 2:
    case 5: f = kFont8x14; break;
    default: break;
  }
  return FontPointer{kRomSegment, f.offset, static_cast<std::uint16_t>(f.height),
                     bda_[kRowsMinusOne]};
}

// AH picks the function, and results go back into r. Functions without a case leave the registers
// alone, which is how a program sees that they are unsupported.
void TextScreen::interrupt10(VideoRegisters& r) {
  // BH is the page for most functions; those that give it another meaning, such as the fill
  // attribute of 06h and 07h, read the register themselves.
  const std::uint8_t page = r.bh();
  auto setAx = [&](std::uint8_t ah, std::uint8_t al) {
    r.ax = static_cast<std::uint16_t>(ah << 8 | al);
  };
  switch (r.ah()) {
    case 0x00: setMode(r.al()); break;
    case 0x01: setCursorShape(r.ch(), r.cl()); break;
    case 0x02: setCursorPosition(page, r.dh(), r.dl()); break;
    case 0x03: {
      const Cursor c = cursor(page);
      r.cx = static_cast<std::uint16_t>(c.startLine << 8 | c.endLine);
      r.dx = static_cast<std::uint16_t>(c.row << 8 | c.column);
      break;
    }
    case 0x05: selectPage(r.al()); break;
    case 0x06:
    // AX 0600h with CX 0 and DX 184Fh clears an 80x25 screen to the attribute in BH.
    case 0x07: scroll(r.ah() == 0x06, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl()); break;
    case 0x08: r.ax = readCharacterAndAttribute(page); break;
    case 0x09: writeCharacterAndAttribute(page, r.al(), r.bl(), r.cx); break;
    case 0x0A: writeCharacter(page, r.al(), r.cx); break;
    case 0x0E: teletype(r.al(), page); break;
    case 0x0F: {
      const VideoMode m = videoMode();
      setAx(m.columns, m.mode);
      r.bx = static_cast<std::uint16_t>(m.page << 8 | r.bl());
      break;
    }
    case 0x10:
      if (r.al() == 0x00) {
        setPaletteRegister(r.bl(), r.bh());
      } else if (r.al() == 0x08) {
        r.bx = static_cast<std::uint16_t>(borderColour() << 8 | r.bl());
      } else if (r.al() == 0x12) {
        // r.data must point at the caller's block here and for function 13h; the methods ignore a
        // null pointer.
        setDacBlock(r.bx, r.cx, r.data);
      } else if (r.al() == 0x1A) {
        const ColourPageState s = colourPageState();
        r.bx = static_cast<std::uint16_t>(s.page << 8 | s.pagingMode);
      }
      break;
    case 0x11:
      if (r.al() == 0x30) {
        const FontPointer f = fontPointer(r.bh());
        r.es = f.segment;
        r.bp = f.offset;
        r.cx = f.bytesPerCharacter;
        // Only DL carries the row count, so DH is kept.
        r.dx = static_cast<std::uint16_t>((r.dx & 0xFF00) | f.rowsMinusOne);
      }
      break;
    case 0x12:
      if (r.bl() == 0x10) {
        const EgaInfo e = egaInformation();
        r.bx = static_cast<std::uint16_t>(e.monochrome << 8 | e.memory);
        r.cx = static_cast<std::uint16_t>(e.features << 8 | e.switches);
      } else if (r.bl() == 0x34) {
        setAx(r.ah(), setCursorEmulation(r.al()));
      }
      break;
    case 0x13: writeString(r.al(), page, r.bl(), r.dh(), r.dl(), r.data, r.cx); break;
    case 0x1A:
      if (r.al() == 0x00) {
        const DisplayCombination d = displayCombination();
        setAx(r.ah(), d.function);
        r.bx = static_cast<std::uint16_t>(d.alternate << 8 | d.active);
      }
      break;
    default: break;
  }
}

std::uint8_t TextScreen::readByte(std::uint16_t segment, std::uint16_t offset) const {
  const std::uint32_t a = linear(segment, offset);
  const std::uint32_t base = monochrome_ ? kMonochromeScreenBase : kScreenBase;
  // Screen memory answers at the base of the fitted adapter alone. While the RAM is disabled it
  // reads FFh, like an address where nothing is.
  if (a >= base && a < base + kMemoryBytes) return ramEnabled() ? memory()[a - base] : 0xFF;
  const std::uint32_t rom = static_cast<std::uint32_t>(kRomSegment) << 4;
  if (a >= rom && a < rom + kRomFontsEnd) {
    const std::uint32_t at = a - rom;
    // Addresses from 2400h to 27FFh match the full 8x8 font first, which gives the same bytes as
    // its upper half would.
    for (const RomFont& f : {kFont8x14, kFont8x8, kFont8x8Upper, kFont8x16}) {
      const std::uint32_t size = static_cast<std::uint32_t>((f.firstGlyph ? 128 : 256) * f.height);
      if (at >= f.offset && at < f.offset + size)
        return romFont(f.height)[f.firstGlyph * f.height + (at - f.offset)];
    }
    return 0xFF;
  }
  if (a >= kBiosDataBase && a < kBiosDataBase + bda_.size()) {
    const std::uint32_t at = a - kBiosDataBase;
    if (at >= kTicks && at < kTicks + 4u) {
      const std::uint32_t ticks = clock_ != nullptr ? clock_->biosTicks() : 0;
      // The count is taken from the clock at each read, low byte first: ticks of 12345h read 45h
      // at 0:046C and 23h at 0:046D.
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
    // Writing the value already there is no change, so a program that redraws an identical screen
    // causes no presents.
    if (!ramEnabled() || memory()[at] == value) return;
    const bool visible = at / pageBytes() == activePage();
    const bool topRow = at % pageBytes() < 2u * columns();
    // A program scrolling by itself moves the rows up from the top: show the screen as it
    // was before the top row goes, so the scroll can be recognised (and none of its rows is
    // lost to a terminal's scrollback or a pipe).
    if (visible && topRow && changedBelowTop_) present();
    cells_->setByte(at, value);
    // changed() sets the flag for any visible write. Restoring it after one in the top row lets a
    // program fill that row byte by byte without a present before each.
    const bool belowTop = changedBelowTop_;
    changed(visible);
    if (topRow) changedBelowTop_ = belowTop;
  } else if (a >= kBiosDataBase && a < kBiosDataBase + bda_.size()) {
    const std::uint32_t at = a - kBiosDataBase;
    if (at >= kTicks && at < kTicks + 4u) return;  // the clock owns the tick count
    // The calls read their state from here, so a program that stores a cursor position at 0:0450
    // moves the cursor the next teletype uses.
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
  // Adding 20h maps 3B4h to 3D4h, so the port code handles one set of numbers.
  if (port == 0x3B4 || port == 0x3B5 || port == 0x3BA) return static_cast<std::uint16_t>(port + 0x20);
  // The colour ports become 0, which no case handles, so they read FFh and ignore writes.
  return port == 0x3D4 || port == 0x3D5 || port == 0x3DA ? 0 : port;
}

std::uint8_t TextScreen::readPort(std::uint16_t port) {
  if (vga_ != nullptr) return vga_->in8(port);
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
  if (vga_ != nullptr) {
    vga_->out8(port, value);
    return;
  }
  port = adapterPort(monochrome_, port);
  if (port == 0x3D4) {
    crtcIndex_ = value;
  } else if (port == 0x3D5 && crtcIndex_ < crtc_.size()) {
    // Without a device the registers are just stored for reading back.
    crtc_[crtcIndex_] = value;
  }
}

std::uint16_t TextScreen::cell(int page, int row, int column) const {
  return cells_->cell(page, row, column);
}

ScreenView TextScreen::view() const {
  ScreenView v;
  const int page = activePage();
  // Points at live memory, not a copy, so later writes show through it. keepPresented() swaps the
  // pointer for its own copy.
  v.cells = memory() + page * pageBytes();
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
  // Limits how often a busy program redraws. A change inside the interval waits for a later change
  // or an explicit present(), and without a clock only explicit calls present.
  if (clock_->nowMicros() - lastPresentMicros_ >= kPresentIntervalMicros) present();
}

void TextScreen::keepPresented(const ScreenView& v) {
  std::copy_n(v.cells, presented_.size(), presented_.begin());
  presentedView_ = v;
  // The kept view must point at the copy, or scrollingUp() would be shown the new cells as the old
  // screen.
  presentedView_.cells = presented_.data();
  presentedPage_ = activePage();
  changedBelowTop_ = false;
}

// The number of lines the whole visible page has moved up since the last present, as a
// program's own scroll moves it: every row that stayed on the screen equals the row it was
// that many lines further down, and the screen did not simply stay as it was. 0 for none.
int TextScreen::scrolledSincePresented() const {
  // Two different pages have no common history, so a page switch is never taken for a scroll.
  if (presentedPage_ != activePage()) return 0;
  const std::uint8_t* now = memory() + activePage() * pageBytes();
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
  // The bottom row is left out, so typing there alone is not searched for a move.
  if (rowsMatch(0, kRows - 1)) return 0;
  // Limits the search to shifts that keep some content. If text ended at row 10 and the screen was
  // cleared, a shift of 11 would compare blank rows with blank rows and report a scroll that never
  // happened.
  int lastContent = kRows - 1;
  while (lastContent >= 0 && blankRow(lastContent)) --lastContent;
  // Only rows with content tell a move: blank rows match anywhere.
  for (int shift = 1; shift <= lastContent; ++shift) {
    // The smallest matching shift wins. A shift of 1 compares 24 rows, a shift of 3 compares 22.
    if (rowsMatch(shift, kRows - shift)) return shift;
  }
  return 0;
}

void TextScreen::present(PresentReason reason) {
  if (renderer_ == nullptr || finished_) return;
  // An Update with nothing new is dropped; any other reason reaches the renderer even when the
  // screen is unchanged.
  if (reason == PresentReason::Update && presentedGeneration_ == generation_) return;
  presentedGeneration_ = generation_;
  if (clock_ != nullptr) lastPresentMicros_ = clock_->nowMicros();
  // The scroll is reported with the old screen, so this must come before keepPresented()
  // overwrites it.
  if (const int lines = scrolledSincePresented()) renderer_->scrollingUp(presentedView_, lines);
  const ScreenView v = view();
  keepPresented(v);
  renderer_->present(v, reason);
}

void TextScreen::finish() {
  // A second call does nothing, so the renderer is finished once.
  if (finished_) return;
  if (renderer_ != nullptr) {
    // A scroll since the last present is still reported, so its rows are not lost from the final
    // output.
    if (const int lines = scrolledSincePresented()) renderer_->scrollingUp(presentedView_, lines);
    renderer_->finish(view());
  }
  finished_ = true;
}

}  // namespace host
