// crossmere's small window kit on the drawing layer: centred windows that save the screen
// under them and put it back when closed, bevelled frames, a title, text buttons with hot
// letters marked by "_", the one-line message box, the modal Yes/No question and the
// tracking of a pressed button under the mouse. Every routine hides the mouse pointer while
// it draws. Positions are pixels unless a name says byte column.
#pragma once

#include <cstdint>
#include <vector>

namespace crossmere {

// One window's state, kept by the caller (a local of the routine that opens the window).
// Windows nest like a stack: close them in the reverse order of opening.
struct WindowRecord {
  std::vector<std::uint8_t> savedScreen;  // the screen under the window, byte-interleaved
  std::uint8_t open = 0;                  // 1 from openWindow until closeWindow
  std::int16_t width = 0;                 // right - left
  std::int16_t savedHeight = 0;           // rows saved: the height + 1
  std::int16_t innerLeft = 0, innerTop = 0, innerRight = 0, innerBottom = 0;
  // The first byte boundary right of the inner left edge (1 to 8 pixels in), and the inner
  // top moved down by half of what the framed height leaves over whole 16-row lines.
  std::int16_t textX = 0, textY = 0;
  std::int16_t textRows = 0, textColumns = 0;  // 16-row lines and 8-pixel columns that fit
  // Saved byte columns left to right - 1 and rows top to bottom - 1.
  std::int16_t savedLeft = 0, savedTop = 0, savedRight = 0, savedBottom = 0;
  std::int16_t titleCentreX = 0, titleY = 0;  // frame styles 3 and 4
  std::uint8_t face = 7, light = 15, dark = 8;
};

// The colours of buttons: face 7, light 15 and dark 8 at start, replaced by every
// setWindowColours.
extern std::uint8_t gButtonFace, gButtonLight, gButtonDark;

void setWindowColours(WindowRecord& record, int face, int light, int dark);

// Frame styles: 0 raised, sunken at 3, raised at 5 (inner inset 5); 1 raised at 0 and 1
// (inset 1); 2 raised (the whole rectangle); 3 a raised title bar 21 rows high over a raised
// body; 4 style 3 with a sunken and a raised bevel inside the body. Any other style draws
// only the face and sets no inner area.
// Fills (x1, y1)-(x2, y2), corners included, draws the edges and sets the record's inner and
// text area (and for styles 3 and 4 the title place).
void drawFrame(WindowRecord& record, int x1, int y1, int x2, int y2, int style);
// Frames a window of width x height centred on the screen (left 320 - width / 2, top
// 240 - height / 2) without saving the screen.
void drawCentredFrame(WindowRecord& record, int width, int height, int style);
// drawCentredFrame after saving the screen under it, with one byte column more on each side
// (so a window must leave 8 pixels free left and right).
void openWindow(WindowRecord& record, int width, int height, int style);
// Puts the saved screen back and frees the copy; a record that is not open is left alone,
// so a second close does nothing.
void closeWindow(WindowRecord& record);
// The title centred in the title bar, over the face colour.
void drawWindowTitle(WindowRecord& record, const char* title, int colour);

// A text button from (x, y) to (x + width, y + 20), corners included, raised or pressed.
// The label is drawn in colour 0; each "_" switches between colours 0 and 4 and is not
// drawn, and the character after it always is: "_Alt-N_ New" shows "Alt-N" in colour 4.
void drawButton(int x, int y, const char* label, int width);
void drawButtonPressed(int x, int y, const char* label, int width);

// Opens a style 0 box of one line of text (a leading "^" centres it), in the colours set on
// the record before, and leaves it open for the caller to close.
void showMessageBox(const char* text, WindowRecord& record);

// The modal question: a 220 by 120 box with the title and the message and the buttons
// "_Y_es" and "_N_o". 1 for yes ("Y", "y", or the Yes button released over it), 0 for no
// ("N", "n", Esc, or the No button). The screen under the box comes back before it returns.
[[nodiscard]] int askYesNo(const char* message, const char* title);

// ---- Not used by the game, kept with the kit. Text lists fill the record's text area, one
// text a 16-row line in colour 0.
// Clears the text area to the face and draws texts[first] to texts[end - 1] while the next
// line still fits above the inner bottom.
void drawTextList(WindowRecord& record, const char* const* texts, int first, int end);
// Moves the lines up by one (through the latches), clears the last line and draws
// texts[index + textRows - 1] there; index is the text now on the first line.
void scrollTextListUp(WindowRecord& record, const char* const* texts, int index);
// Moves the lines down by one, clears the first line and draws texts[index] there.
void scrollTextListDown(WindowRecord& record, const char* const* texts, int index);
// A raised or sunken frame from pixel (8x - 4, y) to (8x + 164, y + 39), x a byte column,
// around a 32 by 32 row-interleaved picture blitted at byte column x, row y + 4.
void drawPictureButton(int x, int y, const std::uint8_t* picture);
void drawPictureButtonPressed(int x, int y, const std::uint8_t* picture);

// Follows a press on the button whose zone is `zone` of the current list until the left
// button is released, drawing it pressed while the pointer is over it. The caller then asks
// zoneUnderPointer whether the release was over the button.
void trackButton(int zone, int x, int y, const char* label, int width);

}  // namespace crossmere
