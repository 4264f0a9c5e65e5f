// The text-screen output layer of klon and trax1: coloured text written straight into the
// text-mode screen memory (or through the BIOS when that does not work) at a position the
// layer keeps itself, so BIOS cursor moves made elsewhere do not move where the next text
// goes. Lines are clipped at the window's right edge, never wrapped.
//
// One program-wide state, set up once by videoInit at start-up, over the process's text
// console (host::TextConsole::current()).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fileutils {

enum AdapterKind : std::uint8_t {
  kMonochromeAdapter = 0,
  kColourGraphicsAdapter = 1,
  kEnhancedGraphicsAdapter = 2,
  kMcgaAdapter = 3,
  kVgaAdapter = 4,
  kNoAdapter = 0xFF,
};

// Display codes (high byte of VideoState::adapter).
inline constexpr std::uint8_t kMonochromeDisplay = 0;
inline constexpr std::uint8_t kAnalogColourDisplay = 4;
inline constexpr std::uint8_t kAnalogMonochromeDisplay = 5;

inline constexpr std::uint16_t kStandardCursor = 0xD0E0;  // the logical underline cursor
inline constexpr std::uint16_t kOutsideWindow = 0xFFFF;   // cell offset off the window

struct VideoState {
  std::uint8_t videoMode = 0;  // bit 7 cleared
  std::uint8_t columns = 0, rows = 0, cellHeight = 0;
  std::uint8_t activePage = 0, startPage = 0;
  std::uint16_t pageSize = 0, pageOffset = 0;
  std::uint16_t segment = 0;
  std::uint16_t adapter = 0xFFFF;        // low byte AdapterKind, high byte display code
  std::uint16_t secondAdapter = 0xFFFF;  // same form, FFFFh when none
  std::uint16_t crtcPort = 0;
  std::int8_t snowCheck = -1;    // 1 wait for retrace, 0 no wait, -1 no retrace signal
  std::int8_t writeMethod = -1;  // -1 untested, 1 direct, 2 through the BIOS
  std::uint8_t originColumn = 0, originRow = 0;
  std::uint8_t windowColumns = 0, windowRows = 0;
  std::uint8_t visibleColumns = 0, visibleRows = 0;
  int cursorColumn = 0, cursorRow = 0;  // relative to the window; BS may take it left of 0
  std::uint16_t cellOffset = kOutsideWindow;
  std::uint8_t textAttribute = 0x07, fillAttribute = 0x07;
  std::uint16_t logicalShape = kStandardCursor;
  std::uint16_t physicalShape = 0;  // start line high, end line low
  bool cursorHidden = false;
  bool brightBackgrounds = false;
  bool cursorEmulationOff = false;
  std::array<std::uint16_t, 8> positionCache{};
  std::uint16_t shapeCache = 0xFFFF;

  AdapterKind adapterKind() const { return static_cast<AdapterKind>(adapter & 0xFF); }
};

// The layer's state, for the programs (video mode, cursor column and row) and the cursor
// routines (the active page).
const VideoState& videoState();

void videoInit();
// Back to the state at program start, before any videoInit (for tests that start the layer
// more than once in one process).
void resetVideoState();
void enableDirectVideo();
// Writes at the layer's cursor in the text attribute; BEL rings, BS, LF and CR move, every
// other byte is a character cell. A UTF-8 character takes the cells host::cellWidth counts
// for it (host/text/cell_width.h).
void putString(std::string_view text);
void setTextColour(std::uint8_t attribute);
void setFillColour(std::uint8_t attribute);
// Column from 0 within the window, on the cursor's row.
void setCursorColumn(int column);
void setCursorPosition(int column, int row);
void setCursorShape(std::uint16_t logicalShape);
std::uint16_t isColourAdapter();
// A bell, and CR then LF, through DOS standard output instead of the screen layer.
void writeBell();
void writeCrLf();
// Scrolls the window up by `lines`, the new lines in the fill attribute; at least the
// window's height clears it.
void scrollWindowUp(int lines);

}  // namespace fileutils
