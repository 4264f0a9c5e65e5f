// Showing the text screen somewhere: a terminal, a pipe, or a record for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The visible page as a renderer sees it: cells of two bytes (character, attribute) row by
// row, as in screen memory, and the hardware cursor.
struct ScreenView {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  const std::uint8_t* cells = nullptr;
  int cursorRow = 0, cursorColumn = 0;  // may lie outside the screen
  bool cursorVisible = true;
  bool blink = true;  // attribute bit 7 blinks; when false it selects bright backgrounds
  // A monochrome adapter's cells: attributes are intensity, underline, reverse and blink.
  bool monochrome = false;

  std::uint8_t character(int row, int column) const { return cells[2 * (row * kColumns + column)]; }
  std::uint8_t attribute(int row, int column) const {
    return cells[2 * (row * kColumns + column) + 1];
  }
  bool cursorOnScreen() const {
    return cursorRow >= 0 && cursorRow < kRows && cursorColumn >= 0 && cursorColumn < kColumns;
  }
  // Last row with anything but blanks in attribute 07h, -1 for an empty screen.
  int lastContentRow() const;
  // Where the text that follows the screen's output goes: the row after the last one with
  // content, or the cursor's row when that is lower (the cursor parked below the screen when
  // hidden does not count).
  int endRow() const;
};

enum class PresentReason {
  Update,      // the screen changed while the program runs on
  AwaitInput,  // the program waits for a key: what it wrote so far must be seen
  Flush,       // the program is about to be busy (a copy, a rescan, a wait): the same
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // The renderer takes over the screen as it is now: its cursor stands where the display's
  // own cursor is (a terminal's, at the start of a fresh line).
  virtual void start(const ScreenView& screen) = 0;
  // Brings the display up to date with the screen.
  virtual void present(const ScreenView& screen, PresentReason reason) = 0;
  // The whole screen is about to scroll up by `lines` (1-24): its top rows leave it. `before`
  // is the screen before the move. A renderer that keeps a history (the terminal's
  // scrollback, a pipe) keeps those rows there.
  virtual void scrollingUp(const ScreenView& before, int lines) = 0;
  virtual void bell() = 0;
  // The run ends: shows the final screen and leaves the display ready for whatever follows.
  // Nothing is drawn after this.
  virtual void finish(const ScreenView& screen) = 0;
};

// The SGR sequence that selects an attribute's colours. The PC's colour bits are blue 1,
// green 2, red 4 (ANSI has red 1, blue 4); bright foregrounds take 90-97, backgrounds (bits
// 4-6) 40-47, and bit 7 blinks (SGR 5) or, with `blink` false, brightens the background
// (100-107). Attribute 07h, the DOS prompt's grey on black, is the terminal's own default.
std::string sgrForAttribute(std::uint8_t attribute, bool blink = true);

// The same on a monochrome display adapter: bit 3 is bold (intensity), foreground 1 on a
// black background underlines, 70h (black on white) is reverse, black on black is hidden,
// and bit 7 blinks when `blink` is on; every other attribute is the plain text. 07h is the
// terminal's default.
std::string sgrForMonochromeAttribute(std::uint8_t attribute, bool blink = true);

// A row as text for tests and transcripts: each attribute change as {AA} (hex) before its
// first character, glyphs in UTF-8, and the row's trailing blanks in attribute 07h dropped.
std::string describeRow(const ScreenView& screen, int row);

// Keeps the presented cells and a transcript of what happened, for tests:
//   "row R: <describeRow>" for each row changed since the last present,
//   "cursor R,C" / "cursor hidden" when the cursor changed, "scroll N", "bell", "finish".
class FakeRenderer final : public TextRenderer {
 public:
  FakeRenderer();
  void start(const ScreenView& screen) override;
  void present(const ScreenView& screen, PresentReason reason) override;
  void scrollingUp(const ScreenView& before, int lines) override;
  void bell() override { transcript_.push_back("bell"); }
  void finish(const ScreenView& screen) override;

  const std::vector<std::string>& transcript() const { return transcript_; }
  void clearTranscript() { transcript_.clear(); }
  int presents() const { return presents_; }
  int inputWaits() const { return inputWaits_; }
  bool finished() const { return finished_; }
  // The presented screen.
  ScreenView view() const;
  std::string rowText(int row) const { return describeRow(view(), row); }

 private:
  std::vector<std::uint8_t> cells_;
  int cursorRow_ = -1, cursorColumn_ = -1;
  bool cursorVisible_ = false;
  std::vector<std::string> transcript_;
  int presents_ = 0, inputWaits_ = 0;
  bool finished_ = false;
};

}  // namespace host
