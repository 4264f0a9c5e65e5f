// The help window: a dialog that shows a table of text lines in a text scroller with a
// vertical scroll bar, and two buttons under them, Print (command 10, also Alt-P) and OK.
// Print sends the lines to the printer as a page with the window's title (printTextPage);
// OK ends the modal run with command 3, Esc with Cancel.
//
// Lifetime: the caller makes it, checks isValid(0), inserts it into the desktop, runs it
// there modally and destroys it with destroyView. The lines belong to the caller and must
// outlive the window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "window-library/button.h"
#include "window-library/frame.h"
#include "window-library/print_text.h"
#include "window-library/scroll_bar.h"
#include "window-library/scroller.h"
#include "window-library/window.h"

namespace winlib {

class Helpwindow : public Dialog {
 public:
  // bounds: x, y, width and height. lines: a null-terminated table of text lines (a line
  // beginning with kCenterMark is centred), not owned. The frame, the buttons, the bar and
  // the scroller each get their colour set (copied); margin is the scroller's sunken frame
  // in pixels, fontHeight 0 the screen's row height. Enables kCmdPrint in the application,
  // which a caller may have disabled while another box was open. Centred when inserted.
  Helpwindow(const Rect& bounds, int colour, std::string_view title, const char* const* lines,
             const FrameColours& frameColours, const ButtonColours& buttonColours,
             std::span<const std::uint16_t, kScrollBarColourCount> scrollColours,
             std::span<const std::uint16_t, kTextScrollerColourCount> scrollerColours, int margin,
             int fontHeight);
  ~Helpwindow() override;

  const char* const* lines = nullptr;

  // The Dialog's handling, then kCmdPrint prints (printText) and is consumed.
  void handleEvent(Event& event) override;
  // Prints the lines as a page under the window's title, with a progress window in the
  // frame's colours; Esc between lines stops it.
  virtual PrintOutcome printText();
};

}  // namespace winlib
