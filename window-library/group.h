// A view that owns an ordered list of child views: it draws them, dispatches events to them
// in three stages, keeps one current child, runs a modal event loop and runs another view
// modally inside itself.
//
// The children are doubly linked from first (bottom, inserted first) to last (top). Walks
// that deliver events, find a child or call a function for every child go from the top down;
// drawing, the minimum size and resizing go from the bottom up.
#pragma once

#include <cstdint>
#include <functional>

#include "window-library/view.h"

namespace winlib {

// makeCurrent modes.
inline constexpr int kCurrentNormal = 0;
inline constexpr int kCurrentKeepOld = 1;   // the old current child keeps kStateSelected
inline constexpr int kCurrentLeaveNew = 2;  // the new one does not gain it

// Dispatch stages while a group offers a key or command.
inline constexpr std::uint16_t kStageEarly = 0;
inline constexpr std::uint16_t kStageCurrent = 1;
inline constexpr std::uint16_t kStageLate = 2;

class Group : public View {
 public:
  Group(int x, int y, int width, int height, int colour);
  ~Group() override;  // children still owned go with the group

  View* current = nullptr;  // the selected child
  View* first = nullptr;    // bottom child
  View* last = nullptr;     // top child
  std::uint16_t dispatchStage = kStageCurrent;
  std::uint16_t modalResult = 0;  // non-zero ends a modal run

  // ---- Operations added by groups.
  // Appends on top; refused (nothing happens) for null or a view that already has an owner.
  virtual void insert(View* view);
  // Unlinks one of this group's children; anything else is ignored.
  virtual void remove(View* view);
  // Redraws cyclically from `from` until `stop` or back at `from`.
  virtual void drawChildren(View* from, View* stop);
  virtual void setFocus(View* child, bool on);
  virtual void makeCurrent(View* view, int mode);
  virtual void selectFirst();
  virtual void selectNextChild(bool forward);
  virtual View* findChildByFlags(ViewState stateBits, ViewOptions optionBits);
  virtual View* findChild(const std::function<bool(View*, void*)>& test, void* argument);
  // The function may destroy the child it is given.
  virtual void forEachChild(const std::function<void(View*, void*)>& function, void* argument);
  virtual std::uint16_t runModal(View* view);
  virtual void setChildSelected(View* child, bool on);

  // ---- Overridden View operations.
  using View::resizeTo;
  Point minimumSize() override;
  [[nodiscard]] bool isValid(Command command) override;
  HelpContext helpContext() override;
  std::uint16_t recordSize() override;
  void getRecord(std::uint8_t* record) override;
  void setRecord(const std::uint8_t* record) override;
  void detach() override;  // destroys every child, then detaches as a view
  std::uint16_t run() override;
  void handleEvent(Event& event) override;
  void draw() override;
  void redraw() override;
  void resizeTo(int w, int h) override;
  void setState(ViewState bits, bool on, bool redraw) override;

 protected:
  // Destroys every child, first to last, however removing the current one reorders things.
  void destroyChildren();
  // Offers the event to one child in the current stage (disabled, stage options, accepted
  // kinds).
  void deliver(View* child, Event& event);
};

}  // namespace winlib
