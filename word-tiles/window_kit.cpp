/*
 * Draws bevelled windows and buttons straight onto the screen and runs a modal question on top of
 * them. Drawing a frame also records the inner and text areas in the WindowRecord, and titles,
 * messages and lists take their positions from those fields, so a frame must come before its
 * contents. Opening a window copies the screen beneath into the record first, and closing writes
 * that copy back. Buttons take no record: they use the shared button colours last set through
 * setWindowColours. The question combines these pieces with a temporary list of two mouse zones
 * and polls mouse and keyboard until one of them gives an answer.
 */
#include "word-tiles/window_kit.h"

#include <array>
#include <cstring>

#include "host/core/host.h"
#include "host/dos/dos_console.h"
#include "word-tiles/hot_zones.h"
#include "word-tiles/planar.h"

namespace crossmere {

// Shared by all buttons, so colouring one window's record also changes buttons drawn later for
// another window.
std::uint8_t gButtonFace = 7, gButtonLight = 15, gButtonDark = 8;

namespace {

constexpr int kButtonHeight = 20;
constexpr int kFlashMillis = 100;
constexpr std::uint8_t kEsc = 27;

// Four one-pixel lines of (x1, y1)-(x2, y2) at inset k: top and left in `topLeft`, right and
// bottom in `bottomRight`.
void bevel(int x1, int y1, int x2, int y2, int k, int topLeft, int bottomRight) {
  // The right line starts one row down, leaving the top-right corner in topLeft. The left line
  // comes last and starts on the bottom-left corner, so that corner ends in topLeft too.
  drawLine(x1 + k, y1 + k, x2 - k, y1 + k, topLeft);
  drawLine(x2 - k, y1 + k + 1, x2 - k, y2 - k, bottomRight);
  drawLine(x2 - k, y2 - k, x1 + k, y2 - k, bottomRight);
  drawLine(x1 + k, y2 - k, x1 + k, y1 + k, topLeft);
}

std::int16_t s16(int v) { return static_cast<std::int16_t>(v); }

// The inner area and the text area in it; y1 and y2 are the framed rectangle's.
void setInnerArea(WindowRecord& r, int y1, int y2, int left, int top, int right, int bottom) {
  r.innerLeft = s16(left);
  r.innerTop = s16(top);
  r.innerRight = s16(right);
  r.innerBottom = s16(bottom);
  // Text starts on a multiple of 8 because the list scrolling copies whole byte columns from textX
  // >> 3. An inner left already on a multiple still moves a full 8 pixels: 0 gives 8, 233 gives
  // 240.
  r.textX = s16(left + 8 - (left & 7));
  const int spare = (y2 - y1) & 15;
  r.textY = s16(top + (spare != 0 ? spare / 2 : 0));
  // Counted from textY, after the shift down, so the lines fit above the inner bottom. A frame too
  // small for one line gives no rows, which the scroll routines check for.
  r.textRows = s16((r.innerBottom - r.textY) / 16);
  r.textColumns = s16((r.innerRight - r.textX) / 8);
}

void drawTextButton(int x, int y, const char* label, int width, bool pressed) {
  PointerHidden hidden;
  int visible = 0;
  // Every "_" is left out of the count, even one that gets drawn because it follows another, so
  // "a__b" is centred as two characters.
  for (const char* c = label; *c != '\0'; ++c) visible += *c != '_';
  const int offset = width / 2 - (visible * 8) / 2 + (pressed ? 1 : 0);
  // Repainting the whole face lets the raised and pressed forms replace each other, although the
  // pressed label sits one pixel further right and down.
  fillRect(x, y, x + width, y + kButtonHeight, gButtonFace);
  if (pressed)
    bevel(x, y, x + width, y + kButtonHeight, 0, gButtonDark, gButtonLight);
  else
    bevel(x, y, x + width, y + kButtonHeight, 0, gButtonLight, gButtonDark);
  int colour = 0;
  int cx = x + offset;
  const int cy = y + (pressed ? 4 : 3);
  for (const char* c = label; *c != '\0'; ++c) {
    if (*c == '_') {
      colour = colour == 0 ? 4 : 0;
      // A "_" at the very end has no character after it; leaving here keeps the loop's own
      // increment from stepping past the terminator.
      if (*++c == '\0') break;
    }
    drawChar(cx, cy, static_cast<std::uint8_t>(*c), colour);
    cx += 8;
  }
}

// Blocks for the whole delay and leaves the button raised.
void flash(int x, int y, const char* label, int width) {
  drawButtonPressed(x, y, label, width);
  host::Host::current().delayMillis(kFlashMillis);
  drawButton(x, y, label, width);
}

}  // namespace

void setWindowColours(WindowRecord& record, int face, int light, int dark) {
  record.face = static_cast<std::uint8_t>(face);
  record.light = static_cast<std::uint8_t>(light);
  record.dark = static_cast<std::uint8_t>(dark);
  gButtonFace = record.face;
  gButtonLight = record.light;
  gButtonDark = record.dark;
}

void drawFrame(WindowRecord& r, int x1, int y1, int x2, int y2, int style) {
  PointerHidden hidden;
  fillRect(x1, y1, x2, y2, r.face);
  r.width = s16(x2 - x1);
  switch (style) {
    case 0:
      bevel(x1, y1, x2, y2, 0, r.light, r.dark);
      bevel(x1, y1, x2, y2, 3, r.dark, r.light);
      bevel(x1, y1, x2, y2, 5, r.light, r.dark);
      setInnerArea(r, y1, y2, x1 + 5, y1 + 5, x2 - 5, y2 - 5);
      break;
    case 1:
      bevel(x1, y1, x2, y2, 0, r.light, r.dark);
      bevel(x1, y1, x2, y2, 1, r.light, r.dark);
      setInnerArea(r, y1, y2, x1 + 1, y1 + 1, x2 - 1, y2 - 1);
      break;
    case 2:
      bevel(x1, y1, x2, y2, 0, r.light, r.dark);
      setInnerArea(r, y1, y2, x1, y1, x2, y2);
      break;
    case 3:
    case 4:
      bevel(x1, y1, x2, y1 + 20, 0, r.light, r.dark);
      bevel(x1, y1 + 21, x2, y2, 0, r.light, r.dark);
      if (style == 3) {
        setInnerArea(r, y1, y2, x1, y1 + 21, x2, y2);
      } else {
        // The body starts at y1 + 21, so 24 and 26 are insets 3 and 5 from its top, matching the
        // sides.
        bevel(x1 + 3, y1 + 24, x2 - 3, y2 - 3, 0, r.dark, r.light);
        bevel(x1 + 5, y1 + 26, x2 - 5, y2 - 5, 0, r.light, r.dark);
        setInnerArea(r, y1, y2, x1 + 5, y1 + 26, x2 - 5, y2 - 5);
      }
      r.titleCentreX = s16(x1 + r.width / 2);
      r.titleY = s16(y1 + 3);
      break;
    // The inner area fields keep whatever values the record held before.
    default: break;
  }
}

void drawCentredFrame(WindowRecord& record, int width, int height, int style) {
  const int left = 320 - width / 2, top = 240 - height / 2;
  drawFrame(record, left, top, left + width, top + height, style);
}

// The record should not be open already: a second opening would replace the saved copy with one
// that contains the first window.
void openWindow(WindowRecord& r, int width, int height, int style) {
  r.open = 1;
  const int left = 320 - width / 2, top = 240 - height / 2, right = left + width;
  r.width = s16(width);
  r.savedHeight = s16(height + 1);
  r.savedLeft = s16((left >> 3) - 1);
  // Exclusive bound. For a 220-wide window, left 210 and right 430 give 25 and 54, so columns 25
  // to 53 are saved, and 53 holds pixel 430.
  r.savedRight = s16((right >> 3) + 1);
  r.savedTop = s16(top);
  r.savedBottom = s16(top + r.savedHeight);
  const int columns = r.savedRight > r.savedLeft ? r.savedRight - r.savedLeft : 0;
  const int rows = r.savedHeight > 0 ? r.savedHeight : 0;
  // Four bytes for each byte column and row: 29 * 121 * 4 = 14036 for a 220 by 120 window.
  r.savedScreen.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 4, 0);
  {
    // The pointer must be off the screen here, or its image would be saved and later restored with
    // the background.
    PointerHidden hidden;
    saveRect(r.savedLeft, r.savedTop, r.savedLeft + columns, r.savedTop + rows,
             r.savedScreen.data());
  }
  drawCentredFrame(r, width, height, style);
}

void closeWindow(WindowRecord& r) {
  if (r.open != 1) return;
  // Cleared first: the copy is gone after this, and a second close must not write it again.
  r.open = 0;
  {
    PointerHidden hidden;
    // Worked out as in openWindow, so the size matches the saved copy.
    const int columns = r.savedRight > r.savedLeft ? r.savedRight - r.savedLeft : 0;
    const int rows = r.savedHeight > 0 ? r.savedHeight : 0;
    restoreRect(r.savedLeft, r.savedTop, r.savedScreen.data(), columns, rows);
  }
  r.savedScreen.clear();
  // clear alone would keep the memory allocated.
  r.savedScreen.shrink_to_fit();
}

void drawWindowTitle(WindowRecord& r, const char* title, int colour) {
  PointerHidden hidden;
  fillRect(r.textX, r.titleY, r.textX + 8 * r.textColumns, r.titleY + 16, r.face);
  const int length = static_cast<int>(std::strlen(title));
  drawText(r.titleCentreX - (length * 8) / 2, r.titleY, title, colour, 0);
}

void drawButton(int x, int y, const char* label, int width) {
  drawTextButton(x, y, label, width, false);
}

void drawButtonPressed(int x, int y, const char* label, int width) {
  drawTextButton(x, y, label, width, true);
}

void showMessageBox(const char* text, WindowRecord& record) {
  PointerHidden hidden;
  // The length includes a leading "^". The 24 extra pixels cover the two 5-pixel insets and up to
  // 8 of alignment, so at least as many columns fit as the text has characters.
  openWindow(record, 8 * static_cast<int>(std::strlen(text)) + 24, 48, 0);
  drawText(record.textX, record.textY + 12, text, 0, record.textColumns);
}

int askYesNo(const char* message, const char* title) {
  static constexpr const char* kYes = "_Y_es";
  static constexpr const char* kNo = "_N_o";
  constexpr int kButtonWidth = 75;
  WindowRecord box;
  int yesX = 0, noX = 0, buttonY = 0;
  {
    PointerHidden hidden;
    setWindowColours(box, 7, 15, 8);
    openWindow(box, 220, 120, 4);
    drawWindowTitle(box, title, 0);
    drawText(box.textX, box.textY + 16, message, 0, box.textColumns);
    // With the inner left at 215 and textY at 210, the buttons start at x 231 and 332, y 258.
    yesX = box.innerLeft + 16;
    noX = box.innerLeft + 117;
    buttonY = box.textY + 48;
    drawButton(yesX, buttonY, kYes, kButtonWidth);
    drawButton(noX, buttonY, kNo, kButtonWidth);
  }
  std::array<HotZone, 2> zones{};
  int answer = -1;
  {
    // The zones are numbered in the order added, Yes 0 and No 1, which the loop relies on. The
    // caller's list is current again when this block ends.
    CurrentZones current(zones, 0);
    // Two zones fit the list just made current.
    (void)addZone(yesX, buttonY, yesX + kButtonWidth, buttonY + kButtonHeight, 0);
    (void)addZone(noX, buttonY, noX + kButtonWidth, buttonY + kButtonHeight, 0);
    host::DosConsole& console = host::dosConsole();
    while (answer < 0) {
      const int zone = zoneClicked();
      if (zone == 0 || zone == 1) {
        const int x = zone == 0 ? yesX : noX;
        trackButton(zone, x, buttonY, zone == 0 ? kYes : kNo, kButtonWidth);
        // A release elsewhere leaves the answer at -1, so the question keeps waiting.
        if (zoneUnderPointer() == zone) answer = zone == 0 ? 1 : 0;
        continue;
      }
      // Reading a character only when one is waiting keeps the loop free to notice clicks.
      if (console.inputStatus() == 0) continue;
      std::uint8_t key = console.readCharNoEcho();
      // DOS delivers an extended key as 0 followed by its scan code. That code is then compared
      // like a letter: Shift-F6 gives 59h, which is "Y".
      if (key == 0) key = console.readCharNoEcho();
      if (key == 'Y' || key == 'y') {
        flash(yesX, buttonY, kYes, kButtonWidth);
        answer = 1;
      } else if (key == kEsc || key == 'N' || key == 'n') {
        flash(noX, buttonY, kNo, kButtonWidth);
        answer = 0;
      }
    }
  }
  closeWindow(box);
  return answer;
}

namespace {

void clearTextLine(const WindowRecord& r, int line) {
  const int y = r.textY + 16 * line;
  // fillRect includes both corners, hence the - 1 and the 15 for a 16-row line.
  fillRect(r.textX, y, r.textX + 8 * r.textColumns - 1, y + 15, r.face);
}

void drawTextLine(const WindowRecord& r, int line, const char* text) {
  drawText(r.textX, r.textY + 16 * line, text, 0, r.textColumns);
}

void drawPictureFrame(int x, int y, const std::uint8_t* picture, bool pressed) {
  PointerHidden hidden;
  const int x1 = 8 * x - 4, x2 = 8 * x + 164, y2 = y + 39;
  if (pressed)
    bevel(x1, y, x2, y2, 0, gButtonDark, gButtonLight);
  else
    bevel(x1, y, x2, y2, 0, gButtonLight, gButtonDark);
  // The picture covers rows y + 4 to y + 35, leaving four rows above and below. It does not shift
  // when pressed, and no face is filled around it.
  blitPlanar(x, y + 4, picture, 4, 32);
}

}  // namespace

void drawTextList(WindowRecord& r, const char* const* texts, int first, int end) {
  PointerHidden hidden;
  fillRect(r.textX, r.textY, r.textX + 8 * r.textColumns - 1, r.textY + 16 * r.textRows - 1,
           r.face);
  // With textY 107 and inner bottom 195, the fifth line ends at 187 and is drawn; a sixth would
  // need 203.
  for (int i = first, line = 0; i < end && r.textY + 16 * (line + 1) <= r.innerBottom; ++i, ++line)
    drawTextLine(r, line, texts[i]);
}

void scrollTextListUp(WindowRecord& r, const char* const* texts, int index) {
  if (r.textRows < 1) return;
  PointerHidden hidden;
  copyScreenRect(r.textX >> 3, r.textY + 16, r.textX >> 3, r.textY, r.textColumns,
                 16 * (r.textRows - 1));
  clearTextLine(r, r.textRows - 1);
  // index is the first text after the move: with 5 rows and index 1, texts[5] is drawn. The caller
  // must make sure that entry exists.
  drawTextLine(r, r.textRows - 1, texts[index + r.textRows - 1]);
}

void scrollTextListDown(WindowRecord& r, const char* const* texts, int index) {
  if (r.textRows < 1) return;
  PointerHidden hidden;
  const int bottom = r.textY + 16 * r.textRows - 1;
  // Source and destination overlap, so this copy is given their bottom rows and works upwards;
  // going down from the top would overwrite rows not yet moved.
  copyScreenRectReverse(r.textX >> 3, bottom - 16, r.textX >> 3, bottom, r.textColumns,
                        16 * (r.textRows - 1));
  clearTextLine(r, 0);
  drawTextLine(r, 0, texts[index]);
}

void drawPictureButton(int x, int y, const std::uint8_t* picture) {
  drawPictureFrame(x, y, picture, false);
}

void drawPictureButtonPressed(int x, int y, const std::uint8_t* picture) {
  drawPictureFrame(x, y, picture, true);
}

void trackButton(int zone, int x, int y, const char* label, int width) {
  do {
    // Sampled once a turn, so each pressed drawing is paired with a raised one and the button ends
    // raised. The body runs at least once, even if the mouse button is already up.
    const bool over = zoneUnderPointer() == zone;
    if (over) drawButtonPressed(x, y, label, width);
    waitReleaseInZone(zone);
    if (over) drawButton(x, y, label, width);
  } while (mouseState() & host::kMouseLeft);
}

}  // namespace crossmere
