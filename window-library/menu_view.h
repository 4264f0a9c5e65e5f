// The common base of the menu bar and the pull-down boxes (menu_bar.h): the menu shown, the
// highlighted item, the view that opened this one, and the whole menu interaction. Outside
// a menu the bar reacts to Alt+hot letters, kCmdMenu, a left press on it and the shortcut
// keys of every entry; while a menu is open, run() is the modal menu loop of one level, and
// each submenu runs its own box modally inside the application.
//
// What the menus send: the chosen command as a command event whose information pointer is
// the menu bar, posted to the application's queue; a shortcut key found outside the loop as
// a command event with a null information pointer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "window-library/menu.h"
#include "window-library/view.h"

namespace winlib {

// Asks the bar to compare the drawn state of its entries with the commands' state.
inline constexpr std::uint16_t kBroadcastCommandsChanged = 30;

// c0, c1: bevel pair; c2: item text; c3: hot letter and key text; c4: text of a disabled
// item; c5: background of the highlighted item; c6: text of the highlighted item.
using MenuColours = std::array<std::uint16_t, 7>;

class MenuView : public View {
 public:
  // bounds: x, y, width, height. The view does not own the menu.
  MenuView(const Rect& bounds, int colour, const MenuColours& colourSet);
  MenuView(const Rect& bounds, Menu* menu, MenuView* parent, int colour,
           const MenuColours& colourSet);
  ~MenuView() override;

  // A box's heap copy of the screen under it, when it is not kept on video page 1.
  std::vector<std::uint8_t> background;
  // The bar: the x from which the boxes' strips on page 1 are taken (the screen's last x);
  // a box: the x of its own strip.
  std::int16_t saveX = 0;
  // A box: 320 while its background is kept on page 1 (the strip's bottom row), else 0.
  std::int16_t saveY = 0;
  MenuView* parent = nullptr;   // the view that opened this one; null for the bar
  Menu* menu = nullptr;         // the items shown
  MenuItem* current = nullptr;  // the highlighted item while the loop runs
  MenuColours colours{};

  // Up the parent chain, the help context of the first highlighted item that has one; 0
  // when there is none or its command is disabled.
  HelpContext helpContext() override;
  // The menu loop: returns the chosen command, or 0.
  std::uint16_t run() override;
  void handleEvent(Event& event) override;

  // The item's hit rectangle in the view's own coordinates, right and bottom excluded.
  virtual Rect itemRect(MenuItem* item);
  // The item's command is disabled (command 0 greys every submenu title).
  virtual bool itemDisabled(MenuItem* item);
  virtual void restoreBackground();
  virtual void drawItem(MenuItem* item, int colour);
  virtual void drawHighlighted(MenuItem* item);  // drawItem in c5
  virtual void drawNormal(MenuItem* item);       // drawItem in the view's colour

  // The first item of this view's menu with text, not disabled, whose hot letter is the
  // upper-cased letter; null for letter 0.
  MenuItem* findHotLetter(char letter);
  // Depth first through this view's menu and its submenus: the enabled command item whose
  // shortcut is the key code.
  MenuItem* findKeyCode(KeyCode keyCode);

 protected:
  MenuView* topView();

 private:
  enum class Action { None, Leave, Choose };

  void startMenu(Event& event);
  MenuItem* itemUnder(const Event& event);
  MenuItem* nextItem(MenuItem* item);
  MenuItem* prevItem(MenuItem* item);
  void moveCurrent(bool forward);
  bool onParentItem(const Event& event);
  bool inAncestor(const Event& event);
  bool selectable(MenuItem* item);
  MenuItem* findKeyIn(Menu* in, KeyCode keyCode);
  bool shownStateStale(Menu* in);
  Action keyAction(Event& event, bool& autoOpen, std::uint16_t& result);
  std::uint16_t openSubMenu(Event& event);
};

}  // namespace winlib
