// The window in which a puzzle is shown and worked on: a 638 by 420 window titled with the
// puzzle's file name (or "NONAME") that holds the puzzle's letter grid. It carries out the
// commands that need the puzzle: entering the text, solving it and changing the grid shape.
// The puzzle itself is the global state of grid.h; the window's kStateModified bit says the
// puzzle has changed since it was last saved.
#pragma once

#include <cstdint>
#include <string_view>

#include "window-library/window.h"

namespace glyphant {

using winlib::Command;
using winlib::Event;
using winlib::FrameColours;
using winlib::Window;

class GridWindow;

class GlyphWindow : public Window {
 public:
  static constexpr int kWidth = 638;
  static constexpr int kHeight = 420;

  // The grid takes the window's colour and its first five frame colours. The window can be
  // moved (F6, or by its frame) but has no close, zoom or resize boxes.
  GlyphWindow(std::string_view title, int colour, const FrameColours& colourSet);
  ~GlyphWindow() override;  // forgets itself in the application

  GridWindow* grid = nullptr;  // a child of the client; null when it could not be made

  // A copy of name, "NONAME" when it is empty; the window is redrawn.
  virtual void setTitle(std::string_view name);
  // Shape 0-2 (triangle, circle, square); false without a grid or when the grid refuses it
  // (out of range, or the shape shown). A change marks a puzzle with a text modified and
  // redraws the grid.
  virtual bool changeGrid(int shape);
  // Runs the text dialog of kCmdEnterText or kCmdSolve until it ends with something other
  // than Help. Enter: true when OK stored a new text. Solve: true when the answer's letters
  // are the puzzle's, with the message box that says which.
  [[nodiscard]] virtual bool askText(Command command);

  [[nodiscard]] bool isValid(Command command) override;
  void handleEvent(Event& event) override;
};

}  // namespace glyphant
