// The small window with a bar that grows while a text is printed: the page printer makes one,
// tells it after each line (broadcast kBroadcastProgress with the line's index as the
// information) and closes it at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "window-library/frame.h"
#include "window-library/view.h"
#include "window-library/window.h"

namespace winlib {

class BevelPanel;

inline constexpr std::uint16_t kBroadcastProgress = 535;

// The information of a progress broadcast: an index carried in the info pointer, and back.
inline void* progressInfo(std::int32_t index) {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
}
inline std::int32_t infoProgress(const Event& event) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(event.infoPointer));
}

// The bar. Its width is in pixels and may be 0 (an empty bar draws nothing).
class ProgressFill : public View {
 public:
  ProgressFill(int x, int y, int width, int height, int colour);
  ~ProgressFill() override;

  Point minimumSize() override;  // (0, 0): the bar starts empty
  void draw() override;
};

class ProgressWindow : public Window {
 public:
  // bounds: x, y, width, height. A bevel panel of bevelWidth (none for 0) in the frame colour
  // set's first two colours frames the bar, which starts empty at its inner top-left corner.
  // total: the steps of a full bar.
  ProgressWindow(const Rect& bounds, int colour, std::string_view title,
                 const FrameColours& frameColours, std::int32_t total, int bevelWidth,
                 int fillColour);
  ~ProgressWindow() override;

  ProgressFill* fill = nullptr;
  std::int32_t total = 0;
  std::int16_t bevelWidth = 0;

  // The room of a full bar and the bar's height (size form), from the client's size.
  int room() const;
  int barHeight() const;
  // The bar's width in pixels after step `information` of total: information * room / total
  // in 64 bits (a long text times a wide room does not fit 16, nor always 32), 0 for no total, at
  // most room.
  int barWidth(std::int32_t information) const;

  // On kBroadcastProgress the bar takes the width for the event's information and redraws.
  void handleEvent(Event& event) override;
};

}  // namespace winlib
