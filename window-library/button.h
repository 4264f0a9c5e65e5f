// A push button with a label, one hot letter marked between two `~` ("~O~k"), and a command
// that it posts to the application's queue, with its owner as the information pointer, when
// pressed: a click released over it, Space or Enter while focused, Alt+hot letter, the plain
// hot letter when no other view used the key, or Enter as the default button. A button whose
// command is disabled is greyed, cannot be selected and ignores presses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "window-library/view.h"

namespace winlib {

// c0, c1: bevel pair (c0 on top and left of the raised bevel), c1 also the focus rectangle;
// c2: label of an enabled button; c3: its hot letter; c4: label and hot letter of a disabled
// button; c5: outline rectangles; c6: not used by the button.
using ButtonColours = std::array<std::uint16_t, 7>;

class Button : public View {
 public:
  // bounds: x, y, width, height. fontHeight 0 draws with the screen's row height.
  Button(const Rect& bounds, int colour, std::string_view title, Command command,
         const ButtonColours& colourSet, bool isDefault, int fontHeight);
  ~Button() override;

  Command command = 0;
  std::string title;
  ButtonColours colours{};
  std::int16_t pressed = 0;  // 1 while drawn pressed
  std::int16_t fontHeight = 0;

  // The upper-case hot letter (the character after the first `~`), or 0.
  char hotLetter() const;

  [[nodiscard]] bool isValid(Command cmd) override;
  bool takesEnter() override;  // a current button uses Enter itself
  void setState(ViewState bits, bool on, bool redraw) override;
  void handleEvent(Event& event) override;
  void draw() override;

  // Called on every round of mouse tracking while the pointer is over the pressed button.
  virtual void whileHeld();

 private:
  bool pressedByKey(const Event& event);
  void trackMouse();
  void postCommand();
};

}  // namespace winlib
