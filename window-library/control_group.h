// The group that holds radio buttons: a sunken bevelled box with an optional title line. It
// keeps exactly one button on (broadcasts 101 and 102 to its buttons), moves the choice with
// Up and Down, and tells the application of every press with a broadcast whose number is the
// pressed button's command and whose information pointer is the group. Its buttons take part
// in the owner's dispatch stages, so their hot letters work in the owner's late stage.
//
// Only the group's own children count as pressed buttons: a 101 naming a button of another
// group, or any other view, changes nothing and is not announced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window-library/geometry.h"
#include "window-library/group.h"

namespace winlib {

class ToggleItem;

// Whether `view` is one of the group's children; compares pointers only, so it is safe for
// any pointer an event may carry.
bool isChildOf(const Group& group, const void* view);

class ControlGoup : public Group {
 public:
  // bounds: x, y, width, height. c0, c1: the bevel pair (sunken: c1 on top and left), also
  // the title rule; c2: the title text. An empty title draws no title line. fontHeight 0
  // draws the buttons in the default font, else in that one.
  ControlGoup(const Rect& bounds, int colour, int c0, int c1, int c2, std::string_view title,
              int fontHeight);
  ~ControlGoup() override;

  std::string title;
  std::uint16_t colour0 = 0, colour1 = 0, colour2 = 0;
  std::int16_t fontHeight = 0;
  std::int16_t closing = 0;  // set while the group is destroyed: no button is turned on then

  // A button inserted on becomes the choice; otherwise the first button that is on keeps it,
  // and with none on the current child is turned on.
  void insert(View* view) override;
  // With no button left on (and not closing), the new current child is turned on.
  void remove(View* view) override;
  void detach() override;
  void handleEvent(Event& event) override;
  void draw() override;

 private:
  // The pressed item an event names: one of this group's toggle items, or null.
  ToggleItem* ownItem(const void* info) const;
  bool anyOn() const;
  void announce(const ToggleItem& item);
};

}  // namespace winlib
