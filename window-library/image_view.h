// Two passive views that take no events. ImageView shows a run-length picture (the kit's
// pixel runs, host/kit/pixel_runs.h) inside an optional bevel frame; BevelPanel draws only a
// bevelled frame, raised or sunken, around other views.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "window-library/geometry.h"
#include "window-library/view.h"

namespace winlib {

// The two colours of drawBevel (screen.h).
using BevelColours = std::array<std::uint16_t, 2>;

// Bevel styles: 1 the first colour on top and left (raised), 2 swapped (sunken).
inline constexpr int kBevelNone = 0;
inline constexpr int kBevelRaised = 1;
inline constexpr int kBevelSunken = 2;

class ImageView : public View {
 public:
  // bounds: x, y, width, height. The picture is referenced, not copied: it must outlive the
  // view. Its rows are the inside of the frame wide (width - 2 x bevelWidth pixels) and
  // start at the inside's bottom-left corner; only the inside's pixels are ever drawn, and
  // no run past the end of `image` is read. bevelStyle kBevelNone draws no frame, but the
  // picture still keeps bevelWidth pixels off the edges.
  ImageView(const Rect& bounds, int colour, const BevelColours& bevelColours,
            std::span<const std::uint8_t> image, std::size_t runCount, int bevelStyle,
            int bevelWidth);
  ~ImageView() override;

  std::span<const std::uint8_t> image;
  std::size_t runCount = 0;
  BevelColours bevelColours{};
  std::int16_t bevelStyle = kBevelNone;
  std::int16_t bevelWidth = 0;

  // Composed on page 1; the background is not filled, so the picture must cover the inside.
  void draw() override;
};

class BevelPanel : public View {
 public:
  // The view's own colour is the pair's second colour.
  BevelPanel(const Rect& bounds, int firstColour, int colour, int bevelWidth, int bevelStyle);
  ~BevelPanel() override;

  std::uint16_t firstColour = 0;
  std::int16_t bevelWidth = 0;
  std::int16_t bevelStyle = kBevelRaised;

  // Straight onto the visible page; the inside is not touched.
  void draw() override;
};

}  // namespace winlib
