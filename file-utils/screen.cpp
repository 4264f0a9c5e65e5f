/*
 * Keeps a text cursor, a window and colours in one shared state and turns strings into character
 * cells, stored in screen memory or written through the BIOS. videoInit fills that state from the
 * BIOS data and the ports; until it has run, the visible size is zero and putString draws nothing.
 * A cursor move changes the column or row, then calls computeCellOffset, then
 * updateHardwareCursor, in that order, because the second step reads the offset the first one
 * leaves. Text outside the window is dropped, but still moves the column.
 */
#include "file-utils/screen.h"

#include <algorithm>

#include "host/text/cell_width.h"
#include "host/text/console.h"

namespace fileutils {

namespace {

// The single state behind every function here; callers see it read-only through videoState().
VideoState gVideo;

// BIOS data bytes (segment 0).
constexpr std::uint16_t kPageSizeWord = 0x044C;
constexpr std::uint16_t kCrtcBaseWord = 0x0463;
constexpr std::uint16_t kModeSelect = 0x0465;
constexpr std::uint16_t kTickCount = 0x046C;
constexpr std::uint16_t kRowsMinusOne = 0x0484;
constexpr std::uint16_t kCellHeight = 0x0485;
constexpr std::uint16_t kEgaControl = 0x0487;

constexpr std::uint16_t kColourStatusPort = 0x3DA;
constexpr std::uint8_t kDisplayEnable = 0x01;
constexpr std::uint8_t kVerticalRetrace = 0x08;
constexpr std::uint8_t kCursorOff = 0x20;  // bit 5 of the start line

// Waits on a status port end after this many reads even if the bit never moves, so a
// screen without the signal cannot hang the program.
constexpr int kMaxStatusReads = 1 << 16;

// Looked up on every call, so no reference is kept to a console that may since have been replaced.
host::TextScreen& scr() { return host::TextConsole::current().screen(); }

// ---- Adapter detection.

std::uint16_t adapterWord(std::uint8_t kind, std::uint8_t display) {
  // The shift binds before the or: display 4 with kind 4 gives 0404h.
  return static_cast<std::uint16_t>(display << 8 | kind);
}

// A display combination code as an adapter word, FFFFh for none. Code 04h (an enhanced
// graphics adapter with a colour display) sets probe: the probes tell such a card better.
std::uint16_t mapCombinationCode(std::uint8_t code, bool& probe) {
  switch (code) {
    case 0x01: return adapterWord(kMonochromeAdapter, kMonochromeDisplay);
    case 0x02: return adapterWord(kColourGraphicsAdapter, 1);
    case 0x04: probe = true; return 0xFFFF;
    case 0x05: return adapterWord(kEnhancedGraphicsAdapter, kMonochromeDisplay);
    case 0x07: return adapterWord(kVgaAdapter, kAnalogMonochromeDisplay);
    case 0x08: return adapterWord(kVgaAdapter, kAnalogColourDisplay);
    case 0x0A: return adapterWord(kMcgaAdapter, 1);
    case 0x0B: return adapterWord(kMcgaAdapter, kAnalogMonochromeDisplay);
    case 0x0C: return adapterWord(kMcgaAdapter, kAnalogColourDisplay);
    default: return 0xFFFF;
  }
}

// Writes the complement of a cursor register and reads it back: only a port with a controller
// behind it returns the new value. The old value goes back afterwards, or the cursor would stay
// displaced.
bool crtcPresent(std::uint16_t indexPort) {
  const std::uint16_t dataPort = indexPort + 1;
  scr().writePort(indexPort, 0x0F);  // cursor location low
  const std::uint8_t old = scr().readPort(dataPort);
  const auto complement = static_cast<std::uint8_t>(~old);
  scr().writePort(dataPort, complement);
  const std::uint8_t back = scr().readPort(dataPort);
  scr().writePort(dataPort, old);
  return back == complement;
}

void detectAdapters() {
  gVideo.adapter = gVideo.secondAdapter = 0xFFFF;
  const host::TextScreen::DisplayCombination dcc = scr().displayCombination();
  // The call echoes 1Ah when the BIOS supports it; anything else leaves only the probes below. A
  // code of 04h for either display also sends both adapters through the probes.
  bool probe = dcc.function != 0x1A;
  if (!probe) {
    const std::uint16_t active = mapCombinationCode(dcc.active, probe);
    const std::uint16_t second = mapCombinationCode(dcc.alternate, probe);
    if (!probe) {
      gVideo.adapter = active;
      gVideo.secondAdapter = second;
      return;
    }
  }
  std::uint16_t mono = 0xFFFF, colour = 0xFFFF;
  if (crtcPresent(0x3B4)) mono = adapterWord(kMonochromeAdapter, kMonochromeDisplay);
  if (crtcPresent(0x3D4)) colour = adapterWord(kColourGraphicsAdapter, 1);
  const host::TextScreen::EgaInfo ega = scr().egaInformation();
  if (ega.memory < 0x10) {
    int display = ega.switches & 0x0F;
    // Switch settings from 6 up fold onto those from 0 up: 9 becomes 3, and 6 becomes 0, which
    // then counts as 1.
    if (display >= 6) display -= 6;
    if (display == 0) display = 1;
    if (ega.monochrome == 0)
      colour = adapterWord(kEnhancedGraphicsAdapter, static_cast<std::uint8_t>(display));
    else
      mono = adapterWord(kEnhancedGraphicsAdapter, kMonochromeDisplay);
  }
  // The BIOS's controller base tells which of the two is in use; the other becomes the second
  // adapter. Either can still be FFFFh if its probe found nothing.
  const bool monoActive = scr().readWord(0, kCrtcBaseWord) == 0x3B4;
  gVideo.adapter = monoActive ? mono : colour;
  gVideo.secondAdapter = monoActive ? colour : mono;
}

// True when the bit of the colour status port changes within two timer ticks.
bool statusBitMoves(std::uint8_t bit) {
  const std::uint8_t first = scr().readPort(kColourStatusPort) & bit;
  const std::uint8_t startTick = scr().readByte(0, kTickCount);
  for (int reads = 0; reads < kMaxStatusReads; ++reads) {
    if ((scr().readPort(kColourStatusPort) & bit) != first) return true;
    // The cast keeps the difference right when the tick byte wraps: from 255 to 1 counts as 2.
    if (static_cast<std::uint8_t>(scr().readByte(0, kTickCount) - startTick) >= 2) return false;
  }
  return false;
}

// Needs crtcPort set first. A monochrome port, or a status port whose bits stand still, rules out
// waiting for a retrace.
void decideSnowCheck() {
  if (gVideo.crtcPort == 0x3B4) {
    gVideo.snowCheck = -1;
    return;
  }
  if (!statusBitMoves(kDisplayEnable) || !statusBitMoves(kVerticalRetrace)) {
    gVideo.snowCheck = -1;
    return;
  }
  // Only an undecided value is replaced, so a 0 or 1 carried over from an earlier videoInit stays.
  if (gVideo.snowCheck == -1)
    gVideo.snowCheck = gVideo.adapterKind() == kColourGraphicsAdapter ? 1 : 0;
}

// Returns without a word when the reads run out, so callers go on whether or not the bit came.
void waitForStatus(std::uint8_t bit, bool set) {
  for (int reads = 0; reads < kMaxStatusReads; ++reads) {
    if (((scr().readPort(kColourStatusPort) & bit) != 0) == set) return;
  }
}

// A cell write on a colour graphics adapter goes in a retrace, so it does not snow.
void waitForRetrace() {
  for (int reads = 0; reads < kMaxStatusReads; ++reads) {
    const std::uint8_t s = scr().readPort(kColourStatusPort) & (kDisplayEnable | kVerticalRetrace);
    if (s == (kDisplayEnable | kVerticalRetrace)) return;  // vertical retrace: write at once
    // Neither bit set means the beam is drawing, so the wait below catches the start of the next
    // retrace. With display enable alone set, a horizontal retrace is already under way and may be
    // too short, so the loop lets it pass.
    if (s == 0) break;
  }
  waitForStatus(kDisplayEnable, true);
}

// ---- Cursor shapes.

bool emulationActive() { return !gVideo.cursorEmulationOff; }

// The number of scan lines a shape is counted in: 8 while the BIOS translates shapes, except on a
// VGA, else the real cell height.
int shapeScale() {
  return emulationActive() && gVideo.adapterKind() != kVgaAdapter ? 8 : gVideo.cellHeight;
}

std::uint16_t physicalFor(std::uint16_t logical) {
  const int scale = shapeScale();
  int start, end;
  if (logical == kStandardCursor) {
    if (scale == 8) {
      start = 6, end = 7;
    } else if (scale < 3) {
      start = end = 0;
    } else {
      start = scale - 3, end = scale - 2;
    }
  } else {
    start = (logical >> 8) * scale / 256;
    end = (logical & 0xFF) * scale / 256;
  }
  return static_cast<std::uint16_t>(start << 8 | end);
}

std::uint16_t logicalFor(std::uint16_t physical) {
  const int start = (physical >> 8) % 32, end = (physical & 0xFF) % 32;
  int scale = 8;
  // Lines that all lie below 8 are read on the 8-line scale, even if the cell is taller.
  if (start >= 8 || end >= 8) scale = shapeScale();
  if (start >= scale || end >= scale) return kStandardCursor;
  // Every one-line shape, and every two-line shape but 0-1, counts as the standard cursor.
  if ((end == start || end == start + 1) && start >= (end + 1) / 2) return kStandardCursor;
  const int s = (start * 256 + scale - 1) / scale, e = (end * 256 + scale - 1) / scale;
  return static_cast<std::uint16_t>(std::min(s, 255) << 8 | std::min(e, 255));
}

// ---- Position and the hardware cursor.

void computeCellOffset() {
  const VideoState& v = gVideo;
  if (v.cursorColumn < 0 || v.cursorRow < 0 || v.cursorColumn >= v.visibleColumns ||
      v.cursorRow >= v.visibleRows) {
    gVideo.cellOffset = kOutsideWindow;
    return;
  }
  const int row = v.originRow + v.cursorRow, column = v.originColumn + v.cursorColumn;
  // Two bytes a cell, with rows as long as the screen, not the window: row 2, column 5 on 80
  // columns is 330 bytes into the page.
  gVideo.cellOffset = static_cast<std::uint16_t>(v.pageOffset + 2 * (row * v.columns + column));
}

void placeBiosCursor(int row, int column) {
  const auto pos = static_cast<std::uint16_t>(row << 8 | column);
  // The mask keeps the index within the eight cached pages.
  gVideo.positionCache[gVideo.activePage & 7] = pos;
  scr().setCursorPosition(gVideo.activePage, static_cast<std::uint8_t>(row),
                          static_cast<std::uint8_t>(column));
}

void updateHardwareCursor() {
  VideoState& v = gVideo;
  std::uint16_t shape = v.physicalShape;
  int row, column;
  if (v.cellOffset == kOutsideWindow || v.cursorHidden) {
    // A cursor that is hidden or off the window is both switched off and parked one row below the
    // screen; videoInit takes either sign as a hidden cursor.
    shape |= kCursorOff << 8;
    row = v.rows, column = 0;
  } else {
    row = v.originRow + v.cursorRow, column = v.originColumn + v.cursorColumn;
  }
  // Others (the field input, the cursor routines) move the BIOS cursor too, so the
  // position is compared with where the BIOS has it, not only with the last one set here.
  const auto pos = static_cast<std::uint16_t>(row << 8 | column);
  const host::TextScreen::Cursor now = scr().cursor(v.activePage);
  if (pos != v.positionCache[v.activePage & 7] || now.row != row || now.column != column)
    placeBiosCursor(row, column);
  if (shape != v.shapeCache) {
    v.shapeCache = shape;
    scr().setCursorShape(static_cast<std::uint8_t>(shape >> 8), static_cast<std::uint8_t>(shape));
  }
}

// FFFFh stands for nothing sent yet, so the next updateHardwareCursor sends position and shape
// again. Needed when the cursor or its emulation was changed without the caches knowing.
void forgetCaches() {
  gVideo.positionCache.fill(0xFFFF);
  gVideo.shapeCache = 0xFFFF;
}

void computeVisibleSize() {
  VideoState& v = gVideo;
  // The part of the window that lies on the screen: 80 columns from origin 10 on an 80-column
  // screen leave 70. An origin past the edge gives 0, not a negative size.
  v.visibleColumns = static_cast<std::uint8_t>(
      std::clamp(std::min<int>(v.windowColumns, v.columns - v.originColumn), 0, 255));
  v.visibleRows = static_cast<std::uint8_t>(
      std::clamp(std::min<int>(v.windowRows, v.rows - v.originRow), 0, 255));
}

// ---- Writing cells.

void writeCell(std::uint8_t character) {
  // The caller must have checked that the cursor is inside the window and that cellOffset is up to
  // date.
  const VideoState& v = gVideo;
  if (v.writeMethod != 1) {
    // The BIOS writes at its own cursor and does not advance it, so it is placed for each cell.
    placeBiosCursor(v.originRow + v.cursorRow, v.originColumn + v.cursorColumn);
    scr().writeCharacterAndAttribute(v.activePage, character, v.textAttribute, 1);
    return;
  }
  if (v.snowCheck == 1) waitForRetrace();
  scr().writeWord(v.segment, v.cellOffset,
                  static_cast<std::uint16_t>(v.textAttribute << 8 | character));
}

}  // namespace

const VideoState& videoState() { return gVideo; }

void videoInit() {
  // Colours, cursor shape, snow check and write method outlast a second videoInit; the rest is
  // read afresh.
  const VideoState old = gVideo;
  gVideo = VideoState{};
  gVideo.textAttribute = old.textAttribute;
  gVideo.fillAttribute = old.fillAttribute;
  gVideo.logicalShape = old.logicalShape;
  gVideo.snowCheck = old.snowCheck;
  gVideo.writeMethod = old.writeMethod;

  const host::TextScreen::VideoMode mode = scr().videoMode();
  gVideo.videoMode = mode.mode & 0x7F;
  gVideo.columns = mode.columns;
  gVideo.activePage = gVideo.startPage = mode.page;

  gVideo.cellHeight = scr().readByte(0, kCellHeight);
  gVideo.rows = static_cast<std::uint8_t>(scr().readByte(0, kRowsMinusOne) + 1);
  // A zero cell height means the BIOS does not fill in these bytes, so the row count read above is
  // replaced too.
  if (gVideo.cellHeight == 0) {
    gVideo.rows = 25;
    gVideo.cellHeight = gVideo.videoMode == 7 ? 14 : 8;
  }
  gVideo.segment = gVideo.videoMode == 7 ? 0xB000 : 0xB800;
  gVideo.pageSize = scr().readWord(0, kPageSizeWord);
  gVideo.pageOffset = static_cast<std::uint16_t>(gVideo.pageSize * gVideo.activePage);

  // The order matters: the port follows from the adapter, and the snow check from the port.
  detectAdapters();
  gVideo.crtcPort = (gVideo.adapter >> 8) == kMonochromeDisplay ? 0x3B4 : 0x3D4;
  decideSnowCheck();

  gVideo.brightBackgrounds = (scr().readByte(0, kModeSelect) & 0x20) == 0;
  const AdapterKind kind = gVideo.adapterKind();
  gVideo.cursorEmulationOff =
      kind == kMonochromeAdapter || (kind != kColourGraphicsAdapter && kind != kMcgaAdapter &&
                                     (scr().readByte(0, kEgaControl) & 1) != 0);
  if (kind == kVgaAdapter) (void)scr().borderColour();

  gVideo.windowColumns = gVideo.columns;
  gVideo.windowRows = gVideo.rows;
  const host::TextScreen::Cursor cursor = scr().cursor(gVideo.activePage);
  gVideo.cursorColumn = cursor.column;
  gVideo.cursorRow = cursor.row;
  gVideo.physicalShape = static_cast<std::uint16_t>(cursor.startLine << 8 | cursor.endLine);

  if (gVideo.writeMethod == -1) {
    // The colour of the screen's second row becomes the colours of text and new lines, and
    // that cell tells whether screen memory shows what the BIOS writes.
    scr().setCursorPosition(gVideo.activePage, 1, 0);
    const std::uint16_t cell = scr().readCharacterAndAttribute(gVideo.activePage);
    std::uint8_t attribute = static_cast<std::uint8_t>(cell >> 8);
    // Without bright backgrounds bit 7 means blinking, which new text should not take over.
    if (!gVideo.brightBackgrounds) attribute &= 0x7F;
    gVideo.textAttribute = gVideo.fillAttribute = attribute;
    const auto character = static_cast<std::uint8_t>(cell);
    const auto offset = static_cast<std::uint16_t>(gVideo.pageOffset + 2 * gVideo.columns);
    // Waiting for the bit to clear and then to set puts the read at the start of a retrace, not
    // somewhere inside one.
    auto memoryShows = [&](std::uint8_t expected) {
      if (gVideo.snowCheck == 1) {
        waitForStatus(kDisplayEnable, false);
        waitForStatus(kDisplayEnable, true);
      }
      return scr().readByte(gVideo.segment, offset) == expected;
    };
    bool direct = memoryShows(character);
    // One match could be chance, so a different character is written through the BIOS and looked
    // for in memory, then the first one is put back.
    if (direct) {
      const auto next = static_cast<std::uint8_t>(character + 1);
      scr().writeCharacter(gVideo.activePage, next, 1);
      direct = memoryShows(next);
      scr().writeCharacter(gVideo.activePage, character, 1);
    }
    gVideo.writeMethod = direct ? 1 : 2;
  }

  if (gVideo.cursorRow >= gVideo.rows || (cursor.startLine & kCursorOff) != 0) {
    gVideo.cursorHidden = true;
    gVideo.cursorColumn = gVideo.cursorRow = 0;
  }

  const std::uint16_t physical =
      static_cast<std::uint16_t>((cursor.startLine % 32) << 8 | (cursor.endLine % 32));
  // The old logical shape is kept if it still gives the lines on screen, because logicalFor folds
  // several shapes into one.
  if (physicalFor(old.logicalShape) != physical) gVideo.logicalShape = logicalFor(physical);

  // Each step uses the one before: size, offset, then the cursor. The cleared caches make the last
  // step undo the cursor move of the memory test.
  computeVisibleSize();
  computeCellOffset();
  forgetCaches();
  updateHardwareCursor();
}

void resetVideoState() { gVideo = VideoState{}; }

// A method found not to work stays on the BIOS. Called before videoInit, this skips the memory
// test and with it the taking of colours from the screen.
void enableDirectVideo() {
  if (gVideo.writeMethod != 2) gVideo.writeMethod = 1;
}

void putString(std::string_view text) {
  VideoState& v = gVideo;
  while (!text.empty()) {
    const host::ScreenGlyph glyph = host::nextGlyph(text);
    const std::uint8_t c = glyph.code;
    text.remove_prefix(glyph.bytes);
    switch (c) {
      case 0x07:
        // The cursor is brought up to date first, so it stands at the text written so far when the
        // bell rings.
        computeCellOffset();
        updateHardwareCursor();
        scr().teletype(0x07, v.activePage);
        continue;
      // Erases nothing. From column 0 it goes to -1, where the next character is dropped and only
      // brings the column back to 0.
      case 0x08: --v.cursorColumn; break;
      case 0x0A:
        // On the last row the text moves up instead of the cursor; the column stays as it is in
        // both cases.
        if (v.cursorRow == v.visibleRows - 1)
          scrollWindowUp(1);
        else
          ++v.cursorRow;
        break;
      case 0x0D: v.cursorColumn = 0; break;
      default:
        // A wide character takes two cells, as many as the terminal's columns it would fill.
        for (int cell = 0; cell < glyph.cells; ++cell) {
          if (cell > 0) computeCellOffset();
          // Clipped cells still count: 82 characters from column 0 of an 80-column window show 80
          // and leave the column at 82, until a CR or a cursor call brings it back.
          if (v.cellOffset != kOutsideWindow) writeCell(c);
          ++v.cursorColumn;
        }
        break;
    }
    computeCellOffset();
  }
  computeCellOffset();
  updateHardwareCursor();
}

void setTextColour(std::uint8_t attribute) { gVideo.textAttribute = attribute; }
// Used for the lines scrollWindowUp brings in, not for text.
void setFillColour(std::uint8_t attribute) { gVideo.fillAttribute = attribute; }

// The column is not checked: one outside the window hides the cursor and drops text until the
// column is inside again.
void setCursorColumn(int column) {
  gVideo.cursorColumn = column;
  computeCellOffset();
  updateHardwareCursor();
}

void setCursorPosition(int column, int row) {
  gVideo.cursorColumn = column;
  gVideo.cursorRow = row;
  computeCellOffset();
  updateHardwareCursor();
}

void setCursorShape(std::uint16_t logicalShape) {
  VideoState& v = gVideo;
  v.logicalShape = logicalShape;
  const AdapterKind kind = v.adapterKind();
  const bool wantEmulation =
      logicalShape == kStandardCursor && !(kind == kEnhancedGraphicsAdapter && v.cellHeight != 14);
  if (kind == kVgaAdapter) {
    // The flag says off, so equality here means the present setting is the opposite of the wanted
    // one.
    if (wantEmulation == v.cursorEmulationOff) {
      scr().setCursorEmulation(wantEmulation ? 0 : 1);
      v.cursorEmulationOff = !wantEmulation;
    }
  } else if (kind == kEnhancedGraphicsAdapter) {
    if (wantEmulation == v.cursorEmulationOff) {
      // Bit 0 set turns emulation off; the other bits of the byte belong to the BIOS and are kept.
      const std::uint8_t control = scr().readByte(0, kEgaControl);
      scr().writeByte(0, kEgaControl, wantEmulation ? control & ~1 : control | 1);
      v.cursorEmulationOff = !wantEmulation;
    }
  } else {
    v.cursorEmulationOff = kind == kMonochromeAdapter;
  }
  // Must follow the emulation change, which shapeScale reads: on an enhanced adapter with 14-line
  // cells the standard cursor is 6-7 with emulation and 11-12 without.
  v.physicalShape = physicalFor(logicalShape);
  forgetCaches();
  computeCellOffset();
  updateHardwareCursor();
}

void writeBell() {
  const std::uint8_t bell = 0x07;
  host::TextConsole::current().dosWriteStandardOutput(&bell, 1);
}

void writeCrLf() {
  for (const std::uint8_t byte : {std::uint8_t{0x0D}, std::uint8_t{0x0A}})
    host::TextConsole::current().dosWriteStandardOutput(&byte, 1);
}

// An adapter that was not recognised counts as colour too.
std::uint16_t isColourAdapter() { return gVideo.adapterKind() != kMonochromeAdapter ? 1 : 0; }

void scrollWindowUp(int lines) {
  const VideoState& v = gVideo;
  // With nothing visible, the corners computed below would come out one less than the origin.
  if (v.visibleColumns == 0 || v.visibleRows == 0 || lines <= 0) return;
  // Through the BIOS call whatever the write method: the call is what lets the display keep
  // the lines that leave the top (a terminal's scrollback).
  const int count = lines >= v.windowRows ? 0 : lines;
  const std::uint8_t biosPage = scr().activePage();
  // The BIOS scrolls its own active page, so the layer's page is selected for the call and the
  // other one put back after it.
  if (biosPage != v.activePage) scr().selectPage(v.activePage);
  // The corners are inclusive, hence the -1: a full 80 by 25 window ends at row 24, column 79. A
  // count of 0 makes the BIOS clear the whole area.
  scr().scrollUp(static_cast<std::uint8_t>(count), v.fillAttribute, v.originRow, v.originColumn,
                 static_cast<std::uint8_t>(v.originRow + v.visibleRows - 1),
                 static_cast<std::uint8_t>(v.originColumn + v.visibleColumns - 1));
  if (biosPage != v.activePage) scr().selectPage(biosPage);
}

}  // namespace fileutils
