// Labelled on/off controls: a mark, then a label with one hot letter between `~` marks
// ("~D~rive"). ToggleItem holds what every kind shares: the label, the command whose
// broadcasts 8 and 9 disable and enable the item, and the press logic (Space while focused,
// Alt+hot letter, the plain hot letter in its owner's late dispatch stage, a left click).
// RadioButton is its one kind: a diamond mark, of which one per group is on; the group
// (ControlGoup, control_group.h) keeps that so through broadcasts 101 and 102.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "window-library/geometry.h"
#include "window-library/view.h"

namespace winlib {

// Sent with sendMessage to the buttons' group, which hands them to every button.
inline constexpr std::uint16_t kBroadcastRadioSelected = 101;  // info: the pressed button
inline constexpr std::uint16_t kBroadcastRadioNone = 102;      // info: the group
// Sent by the group to its current button to press it.
inline constexpr Command kCmdPressRadio = 9701;

// c0: background while focused; c1, c2: mark colour pair; c3, c4: the pair while focused;
// c5: label; c6: hot letter; c7: label and hot letter of a disabled item; c8: label while
// focused; c9: hot letter while focused.
using ToggleColours = std::array<std::uint16_t, 10>;

class ToggleItem : public View {
 public:
  // bounds: x, y, width, height. fontHeight 0 draws with the font that is current.
  ToggleItem(const Rect& bounds, int colour, const ToggleColours& colourSet, std::string_view title,
             Command command, HelpContext helpContext, int fontHeight);
  ~ToggleItem() override;

  std::int16_t disabled = 0;  // 1 after broadcast 8 for the command, 0 after broadcast 9
  std::int16_t on = 0;
  std::string title;
  std::int16_t fontHeight = 0;
  ToggleColours colours{};
  Command command = 0;  // also what the group announces when the item is pressed

  // The upper-case letter after the title's first `~`, or 0.
  char hotLetter() const;

  void handleEvent(Event& event) override;
  void draw() override;
  // Redraws for a change of exactly the focus, when asked to.
  void setState(ViewState bits, bool on, bool redraw) override;

  // Draws the mark at the item's screen x on page 1, row 0 at the item's top.
  virtual void drawMark() = 0;
  virtual bool acceptsMouse();
  virtual void press(bool redraw) = 0;

 protected:
  // Tells the owner that this item was pressed (broadcast 101).
  void announcePress();

 private:
  bool pressedByKey(const Event& event) const;
};

class RadioButton : public ToggleItem {
 public:
  RadioButton(const Rect& bounds, int colour, const ToggleColours& colourSet,
              std::string_view title, Command command, HelpContext helpContext, int fontHeight);
  ~RadioButton() override;

  void handleEvent(Event& event) override;
  // The diamond: s = 6, 11 or 13 pixels for rows of 8, 14 or 16 (else the row height),
  // centred in the first r + 8 columns and in the item's height; filled while on.
  void drawMark() override;
  void press(bool redraw) override;  // on; redrawn when asked and it was off
};

}  // namespace winlib
