// The two concrete menu views. MenuBar is the line of titles at the top of the screen: it
// owns the whole menu tree and runs the menu loop (menu_view.h) when opened. MenuBox is a
// pull-down box of entries that the loop creates for a submenu, places below its title or
// to the right of its parent box, runs modally and destroys again.
//
// Both compose on video page 1 (rows 0 to 319) and copy the result to page 0. A box keeps
// the screen under it for its lifetime: in a strip of page 1 ending at row 320, taken from
// the right edge leftwards one strip a nesting level, or, for a tall box or when no room is
// left, in a heap image. A strip that a later composition would overwrite is moved to the
// heap first, so the screen comes back pixel for pixel whatever the boxes' sizes.
#pragma once

#include <memory>

#include "window-library/menu_view.h"

namespace winlib {

class MenuBar : public MenuView {
 public:
  // bounds: x, y, width, height. Takes the chain of submenu titles (SubMenu::addSubMenu).
  MenuBar(const Rect& bounds, MenuItem* chain, int colour, const MenuColours& colourSet);
  // The same with a ready menu (null gives an empty one).
  MenuBar(const Rect& bounds, std::unique_ptr<Menu> ownMenu, int colour,
          const MenuColours& colourSet);
  ~MenuBar() override;  // the whole tree goes with the bar

  // The loop, then a redraw so that no title stays highlighted.
  std::uint16_t run() override;
  void draw() override;
  // A title of visible length n is (n + 4) x 8 pixels wide; one without text takes none.
  Rect itemRect(MenuItem* item) override;
  void drawItem(MenuItem* item, int colour) override;

 private:
  // The left x of the title's drawn area, in screen coordinates.
  int titleX(MenuItem* item);
  void paintTitle(MenuItem* item, int x, int fillColour);

  std::unique_ptr<Menu> ownedMenu_;
};

class MenuBox : public MenuView {
 public:
  // place: the wanted left and top, and the right and bottom limits (excluded) the box must
  // stay inside, in its owner's coordinates. The box sizes and places itself and saves the
  // screen under it at once; it does not own the menu.
  MenuBox(const Rect& place, Menu* entries, MenuView* parent, int colour,
          const MenuColours& colourSet);
  ~MenuBox() override;

  // For command 0 also that the background was saved.
  [[nodiscard]] bool isValid(Command command) override;
  void draw() override;
  // Row k: x 2 to w1 - 4, y 3 + 16 k to 19 + 16 k (right and bottom excluded).
  Rect itemRect(MenuItem* item) override;
  // Puts the saved screen back; the box is then no longer visible.
  void restoreBackground() override;
  void drawItem(MenuItem* item, int colour) override;

  bool backgroundOnPage1() const { return saveY != 0; }

 private:
  void saveBackground();
  // Moves the page-1 strips of this box and its ancestors that meet the page-1 rectangle
  // into heap images.
  void moveStripsOff(int x1, int y1, int x2, int y2);
  int rowOf(MenuItem* item) const;
  // Draws row k with its bottom text line at page-1 row `bottom`, inside the row's own
  // rectangle; fillColour other than the box's colour highlights it.
  void paintRow(MenuItem* item, int bottom, int fillColour);
};

}  // namespace winlib
