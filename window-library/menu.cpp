/*
 * Builds and takes apart the menu tree, whose chains are raw next pointers. SubMenu's two static
 * functions find the end of a chain and append there, and Menu's destructor frees a chain item by
 * item. Deleting an item also frees the submenu it holds, so destroying the top Menu clears the
 * whole tree.
 */
#include "window-library/menu.h"

#include "window-library/screen.h"

namespace winlib {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Null and "" stay distinct: null gives no text at all, "" an empty one.
std::optional<std::string> copyOf(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

MenuItem* lastOf(MenuItem* chain) {
  if (chain == nullptr) return nullptr;
  while (chain->next != nullptr) chain = chain->next;
  return chain;
}

}  // namespace

// ---- MenuItem ----------------------------------------------------------------------------

MenuItem::MenuItem(const char* label, Command cmd, KeyCode key, HelpContext help,
                   const char* keyName, MenuItem* link)
    : next(link),
      text(copyOf(label)),
      command(cmd),
      keyCode(key),
      helpContext(help),
      tail_(copyOf(keyName)) {}

// The tail holds the Menu alternative even when the pointer is null, so isSubMenu is true before
// any entry exists.
MenuItem::MenuItem(const char* label, KeyCode key, std::unique_ptr<Menu> menu, HelpContext help,
                   MenuItem* link)
    : next(link), text(copyOf(label)), keyCode(key), helpContext(help), tail_(std::move(menu)) {}

MenuItem::~MenuItem() = default;

void MenuItem::itemChosen(MenuItem*) {}

void MenuItem::setName(std::string_view newName) { name.assign(newName); }

// For "E~x~it" the mark is at index 1, so the letter at index 2 gives 'X'.
char MenuItem::hotLetter() const {
  if (!text) return 0;
  const std::size_t mark = text->find(kHotMark);
  if (mark == std::string::npos || mark + 1 >= text->size()) return 0;
  return upper((*text)[mark + 1]);
}

// Null means either an ordinary item or a submenu that has no menu yet.
Menu* MenuItem::subMenu() const {
  const auto* menu = std::get_if<std::unique_ptr<Menu>>(&tail_);
  return menu != nullptr ? menu->get() : nullptr;
}

const std::string* MenuItem::keyText() const {
  const auto* keyName = std::get_if<std::optional<std::string>>(&tail_);
  return keyName != nullptr && keyName->has_value() ? &**keyName : nullptr;
}

// ---- SubMenu -----------------------------------------------------------------------------

SubMenu::SubMenu(const char* label, KeyCode key, HelpContext help)
    : MenuItem(label, key, std::unique_ptr<Menu>(), help, nullptr) {}

SubMenu::~SubMenu() = default;

MenuItem* SubMenu::addItem(MenuItem* chain, MenuItem* item) {
  if (item == nullptr) return chain;
  MenuItem* last = lastOf(chain);
  if (last == nullptr || !last->isSubMenu()) {
    // Entries belong to a title; without one to take it the item would be lost.
    delete item;
    return chain;
  }
  auto& menu = std::get<std::unique_ptr<Menu>>(last->tail_);
  if (menu == nullptr) {
    menu = std::make_unique<Menu>(item);
  } else if (menu->first == nullptr) {
    // The first entry also becomes the one highlighted on opening; later entries leave defaultItem
    // alone.
    menu->first = menu->defaultItem = item;
  } else {
    lastOf(menu->first)->next = item;
  }
  return chain;
}

MenuItem* SubMenu::addSubMenu(MenuItem* chain, SubMenu* subMenu) {
  if (subMenu == nullptr) return chain;
  MenuItem* last = lastOf(chain);
  // With no chain yet the title becomes its head, so the caller must keep the returned pointer.
  if (last == nullptr) return subMenu;
  last->next = subMenu;
  return chain;
}

// ---- Menu --------------------------------------------------------------------------------

Menu::Menu(MenuItem* chain) : first(chain), defaultItem(chain) {}

Menu::~Menu() {
  while (first != nullptr) {
    MenuItem* item = first;
    // The link is read before the delete, since it lives in the item.
    first = item->next;
    delete item;
  }
}

}  // namespace winlib
