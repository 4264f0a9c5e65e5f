#include "window-library/help_window.h"

namespace winlib {

namespace {

constexpr int kButtonWidth = 65, kButtonHeight = 32;
constexpr int kBarWidth = 14;
constexpr int kTextTop = 3;
// Below the text: the buttons' row and a gap above and below it.
constexpr int kBelowText = 44;
constexpr int kButtonsAbove = 38;  // the buttons' top, counted up from the client's last row

}  // namespace

Helpwindow::Helpwindow(const Rect& bounds, int c, std::string_view titleText,
                       const char* const* textLines, const FrameColours& frameColours,
                       const ButtonColours& buttonColours,
                       std::span<const std::uint16_t, kScrollBarColourCount> scrollColours,
                       std::span<const std::uint16_t, kTextScrollerColourCount> scrollerColours,
                       int margin, int fontHeight)
    : Dialog(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c, titleText, frameColours),
      lines(textLines) {
  setName("Helpwindow");
  options = static_cast<ViewOptions>(options | kOptSelectable | kOptCenterX | kOptCenterY);
  // Before the Print button is made, so that it is not greyed.
  enableCommand(kCmdPrint);
  if (client == nullptr) return;
  const int cw = client->size.x, ch = client->size.y;
  const int textHeight = ch - kBelowText;

  auto* bar =
      new ScrollBar(Rect(cw - kBarWidth, kTextTop, kBarWidth, textHeight), c, scrollColours);
  // The arrow and page keys the current view leaves scroll the text.
  bar->acceptedEvents = static_cast<std::uint16_t>(bar->acceptedEvents | kEventKey);
  bar->options = static_cast<ViewOptions>(bar->options | kOptLate);
  insert(bar);
  insert(new TextScroller(Rect(0, kTextTop, cw - 18, textHeight), c, scrollerColours, lines,
                          nullptr, bar, margin, fontHeight));

  auto* print = new Button(Rect(cw / 3 - 32, ch - kButtonsAbove, kButtonWidth, kButtonHeight), c,
                           "~P~rint", kCmdPrint, buttonColours, false, 0);
  print->setHelpContext(kHelpPrint);
  insert(print);
  auto* ok = new Button(Rect(2 * cw / 3 - 32, ch - kButtonsAbove, kButtonWidth, kButtonHeight), c,
                        "~O~K", kCmdOk, buttonColours, true, 0);
  ok->setHelpContext(kHelpAccept);
  insert(ok);
}

Helpwindow::~Helpwindow() = default;

void Helpwindow::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  if (event.what == kEventCommand && event.code == kCmdPrint) {
    (void)printText();  // the printer's faults were shown by the critical-error box
    consumeEvent(event);
  }
}

PrintOutcome Helpwindow::printText() {
  const FrameColours colours = frame != nullptr ? frame->colours : FrameColours{};
  return printTextPage(*this, lines, title, colours);
}

}  // namespace winlib
