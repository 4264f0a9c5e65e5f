// A one-column list of texts that scrolls with a linked ScrollBar. The user moves the
// highlighted current row with Up, Down, PgUp, PgDn, Home, End or a click, and chooses an
// item with Enter or a second click on the current row. The list posts broadcast 15000 when
// the current item changes and 15001 when an item is chosen, with itself as information
// pointer, to the application's queue, so its owner sees them after the current event.
//
// The items are pick items in a sorted array (PickItems) that the list reads but does not
// own; the scroll bar is a sibling it does not own either. The list reads the array as it is
// now, so an owner that empties or refills it before the next refresh never makes it draw
// or offer an item that is gone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "window-library/sorted_array.h"
#include "window-library/view.h"

namespace winlib {

class ScrollBar;

inline constexpr std::uint16_t kBroadcastPickChanged = 15000;  // the current item changed
inline constexpr std::uint16_t kBroadcastPickChosen = 15001;   // an item was chosen

// A sortable item of a pick list.
class PickItem {
 public:
  PickItem() = default;
  virtual ~PickItem();
  PickItem(const PickItem&) = delete;
  PickItem& operator=(const PickItem&) = delete;

  virtual std::string_view className() const { return "PickItem"; }
  // The text shown in the list; empty by default.
  virtual std::string_view text() const { return {}; }
  [[nodiscard]] virtual bool isLessThan(const PickItem& other) const = 0;
  [[nodiscard]] virtual bool isEqual(const PickItem& other) const = 0;
};

using PickItems = SortedArray<PickItem>;

// A file or directory name, ordered and compared byte for byte (as strcmp).
class DirEntry : public PickItem {
 public:
  explicit DirEntry(std::string_view name) : name_(name) {}

  std::string_view className() const override { return "DirEntry"; }
  std::string_view text() const override { return name_; }
  [[nodiscard]] bool isLessThan(const PickItem& other) const override;
  [[nodiscard]] bool isEqual(const PickItem& other) const override;

 private:
  std::string name_;
};

// 0, 1: the bevel pair; 2: text of the rows, and the current row's background while the list
// is selected; 3: text of the current row.
using PickListColours = std::array<std::uint16_t, 4>;

class PickList : public View {
 public:
  // bounds: x, y, width, height; `rows` rows of the screen font's height + 1 pixels each,
  // inside a bevel of 2. items and scrollBar may be null. Refreshes at once.
  PickList(const Rect& bounds, int colour, const PickListColours& colourSet, PickItems* items,
           int rows, ScrollBar* scrollBar);
  ~PickList() override;

  std::int16_t current = 0;        // -1 when the list is empty
  std::int16_t rows = 0;           // rows shown
  std::int16_t count = -1;         // items as read by the last refresh; -1 before the first
  std::int16_t top = 0;            // the item in the first shown row
  std::uint16_t justSelected = 0;  // the list just gained or lost selection or focus
  PickItems* items = nullptr;      // not owned
  PickListColours colours{};
  ScrollBar* scrollBar = nullptr;  // not owned; may be null

  void setState(ViewState bits, bool on, bool redraw) override;
  void handleEvent(Event& event) override;
  void draw() override;

  // Reads the number of items: with none the list is empty (current -1) and not selectable,
  // and the result is 0; otherwise current is kept within the items, the list is selectable
  // again, the bar's largest value and steps follow, and the result is 1. Draws nothing.
  virtual int refresh();
  // Stores the index as it is, without a check or a redraw.
  virtual void setCurrent(int index);
  // Takes the bar's value as the first shown item, redrawing the bar and the list when it
  // moved and the list is shown.
  virtual void syncWithScrollBar();

  int currentIndex() const { return current; }
  // Refreshes, makes this very item current and scrolls just enough to show it; redraws
  // when asked. Nothing but the refresh when the item is not in the array.
  void selectItem(const PickItem* item, bool redraw);

 private:
  int rowHeight() const;
  int itemCount() const;  // the items that are both counted and still in the array
  void drawItem(int index, bool asCurrent);
  void drawRow(int index);  // when shown: the row of that item, current or not
  void scroll();
  void post(Event& event, std::uint16_t broadcast);
  void stepBy(int step);  // Up and Down
  void pageUp();
  void pageDown();
  void handleKey(Event& event);
  void handleMouse(Event& event);
};

}  // namespace winlib
