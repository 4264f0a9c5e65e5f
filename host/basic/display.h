#pragma once
// The screen of the BASIC-style run time on the host's VGA device: screen mode 12 (640x480,
// 16 colours) with its text overlay of 80x30 cells of 8x16 pixels, and the text modes of 40
// and 80 columns by 25 rows. One current colour serves text and graphics. Text positions are
// 1-based rows and columns; pixels are 0-based, x to the right and y down.
//
// Text in mode 12 is drawn in opaque cells (the glyph in the current colour on colour 0);
// in the text modes it is written into the cells with the current colour on black. Every
// byte is a glyph of code page 437 (14 is the note, 228 the sigma): no byte is a control.
// Printing never scrolls: text that runs past the last column goes on at column 1 of the
// next row, and what would run past the last row is not written.
//
// Drawing (mode 12 only; in a text mode it raises kIllegalFunctionCall) clips silently to
// the screen. Coordinates are BASIC's 16-bit integers: outside -32768..32767 raises
// kOverflow. The last point (where DRAW starts) is where PSET plotted, where a line ended,
// a circle's centre, or the screen's centre after a mode set or a clear.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace host {
class Host;
}

namespace host::basic {

class Display {
 public:
  static constexpr int kCurrentColour = -1;  // a colour argument left out

  explicit Display(Host& host);

  // ---- Modes. Each clears the screen, sets the cursor to row 1, column 1 and keeps the
  // colour.
  // SCREEN 12. kIllegalFunctionCall when the host cannot open a 640x480 screen (no VGA).
  void setGraphicsMode();
  // SCREEN 0: WIDTH columns, 40 or 80 (else kIllegalFunctionCall); the cursor is hidden.
  void setTextMode(int columns);
  bool graphicsMode() const { return graphics_; }
  int columns() const { return graphics_ ? 80 : textColumns_; }
  int rows() const { return graphics_ ? 30 : 25; }

  // CLS: the whole screen to colour 0 (text modes: blanks), cursor to row 1, column 1.
  void clear();
  // COLOR: 0..15, else kIllegalFunctionCall.
  void setColour(int colour);
  int colour() const { return colour_; }

  // ---- Text. LOCATE row, column: within rows() and columns(), else kIllegalFunctionCall.
  void locate(int row, int column);
  int row() const { return row_; }        // CSRLIN
  int column() const { return column_; }  // POS; columns() + 1 after a full last column
  // PRINT text; (the cursor stays after it) and PRINT text (then row + 1, column 1; on the
  // last row the cursor stays on it).
  void print(std::string_view text);
  void printLine(std::string_view text = {});
  // PRINT n; and PRINT USING picture; n, in the forms of format.h.
  void printNumber(int value);
  void printUsing(std::string_view picture, int value);

  // ---- Drawing, in the current colour unless one is given.
  void pset(int x, int y, int colour = kCurrentColour);                       // PSET
  void line(int x1, int y1, int x2, int y2, int colour = kCurrentColour);     // LINE
  void box(int x1, int y1, int x2, int y2, int colour = kCurrentColour);      // LINE ..., B
  void fillBox(int x1, int y1, int x2, int y2, int colour = kCurrentColour);  // LINE ..., BF
  // CIRCLE: radius in pixels (the aspect of mode 12 is 1), at least 0 (else
  // kIllegalFunctionCall).
  void circle(int x, int y, int radius, int colour = kCurrentColour);
  // DRAW: from the last point, U D L R (up, down, left, right) and E F G H (up-right,
  // down-right, down-left, up-left), each with an optional count of pixels (1 when left
  // out), in either case; blanks and ";" between them. Anything else raises
  // kIllegalFunctionCall, after the moves before it were drawn.
  void draw(std::string_view commands);
  int lastX() const { return lastX_; }
  int lastY() const { return lastY_; }

  // ---- Stored images (GET and PUT) in an array of 16-bit words: the width and the height
  // in pixels, then for each row four bit planes of (width + 7) / 8 bytes, plane 0 (colour
  // value 1) first, the leftmost pixel in the high bit; the bytes run in pairs through the
  // words, low byte first, and the last word is padded.
  static std::size_t imageWords(int width, int height);
  // GET (x1, y1)-(x2, y2), corners in any order; pixels off the screen read 0.
  // kIllegalFunctionCall when `into` holds fewer than imageWords words.
  void getImage(int x1, int y1, int x2, int y2, std::span<std::int16_t> into);
  enum class PutMode { kReplace, kXor };  // PSET and XOR
  // PUT (x, y), image, mode: the image's top-left corner at (x, y), clipped to the screen.
  // kIllegalFunctionCall when the width or height is not above 0 or the array is shorter
  // than they say.
  void putImage(int x, int y, std::span<const std::int16_t> image, PutMode mode);

 private:
  void requireGraphics() const;
  int drawingColour(int colour) const;
  // The checks every drawing call makes first (mode 12, 16-bit coordinates, the colour);
  // returns the colour to draw in.
  int beginDrawing(std::initializer_list<int> coordinates, int colour) const;
  void endAt(int x, int y) {
    lastX_ = x;
    lastY_ = y;
  }
  void plot(int x, int y, int colour);
  void drawLine(int x1, int y1, int x2, int y2, int colour);
  void fillClipped(int x1, int y1, int x2, int y2, int colour);
  void putCharacter(int row, int column, unsigned char c);
  void resetPositions();

  Host& host_;
  bool graphics_ = false;
  int textColumns_ = 80;
  int colour_ = 15;
  int row_ = 1, column_ = 1;
  int lastX_ = 320, lastY_ = 240;
};

}  // namespace host::basic
