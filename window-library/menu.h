// The menu tree: plain linked objects, not views. A MenuItem is one entry (a command with its
// shortcut key and key text, a separator, or the title of a submenu); a Menu is the head of
// a chain of items with the item highlighted when it opens. An application builds the tree
// with SubMenu::addSubMenu and SubMenu::addItem and hands the chain of titles to a MenuBar
// (menu_bar.h), which owns it from then on.
//
// Ownership: a Menu owns every item of its chain; a submenu item owns its Menu; every item
// owns its texts. A chain not yet in a Menu belongs to whoever builds it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "window-library/view.h"

namespace winlib {

class Menu;

class MenuItem {
 public:
  // A command item: text with its hot letter between two `~` ("~N~ew"), the command, the
  // BIOS key code of its shortcut (0: none), the help context shown while it is highlighted
  // and the key name shown at the right of a box (null: none; "" takes the room of an empty
  // name). A null text makes a separator, so MenuItem() is one.
  explicit MenuItem(const char* text = nullptr, Command command = 0, KeyCode keyCode = 0,
                    HelpContext helpContext = 0, const char* keyText = nullptr,
                    MenuItem* next = nullptr);
  // A submenu item (command 0) with a ready menu, which it owns; null gives an empty one.
  MenuItem(const char* text, KeyCode keyCode, std::unique_ptr<Menu> subMenu,
           HelpContext helpContext, MenuItem* next);
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  MenuItem* next = nullptr;         // the next item of the same chain
  std::optional<std::string> text;  // none: a separator
  std::string name = "MenuItem";
  Command command = 0;  // 0 for separators and submenu items
  KeyCode keyCode = 0;  // a submenu item keeps its Alt code, but nothing looks it up
  HelpContext helpContext = 0;

  // Called on every item of a menu when one of its command items is chosen.
  virtual void itemChosen(MenuItem* chosen);
  virtual void setName(std::string_view newName);

  bool hasText() const { return text.has_value(); }
  // The upper-case letter after the first `~`, or 0 (no mark, or the mark ends the label).
  char hotLetter() const;
  // What the item holds is tagged, not told by its command: a submenu item holds a Menu
  // (null until its first entry is added), any other item an optional key text.
  bool isSubMenu() const { return std::holds_alternative<std::unique_ptr<Menu>>(tail_); }
  Menu* subMenu() const;
  const std::string* keyText() const;  // null for none and for submenu items

 private:
  friend class SubMenu;
  std::variant<std::optional<std::string>, std::unique_ptr<Menu>> tail_;
};

class SubMenu : public MenuItem {
 public:
  SubMenu(const char* text, KeyCode keyCode, HelpContext helpContext);
  ~SubMenu() override;

  // Both take the item and return the chain, so calls nest.
  //
  // Appends the item to the menu of the chain's last item, which must be a submenu item (a
  // Menu is made for its first entry). A null or empty chain, or one that ends in anything
  // but a submenu item, refuses: the chain is returned as it was and the item is destroyed.
  static MenuItem* addItem(MenuItem* chain, MenuItem* item);
  // Appends the submenu item after the chain's last item; a null chain starts with it.
  static MenuItem* addSubMenu(MenuItem* chain, SubMenu* subMenu);
};

class Menu {
 public:
  explicit Menu(MenuItem* first = nullptr);  // takes the chain
  virtual ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  MenuItem* first = nullptr;
  // Highlighted when the menu opens; the menu loop leaves the last highlighted item here.
  MenuItem* defaultItem = nullptr;
};

}  // namespace winlib
