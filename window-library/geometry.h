// Pixel points and rectangles shared by every part of the window library.
#pragma once

#include <algorithm>
#include <cstdint>

namespace winlib {

struct Point {
  std::int16_t x = 0, y = 0;

  constexpr Point() = default;
  // Plain ints are taken as they come and kept as 16-bit pixels, as the screen is.
  constexpr Point(int px, int py)
      : x(static_cast<std::int16_t>(px)), y(static_cast<std::int16_t>(py)) {}

  bool operator==(const Point&) const = default;
  Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
  Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
  Point& operator-=(const Point& o) {
    x = static_cast<std::int16_t>(x - o.x);
    y = static_cast<std::int16_t>(y - o.y);
    return *this;
  }
  Point& operator+=(const Point& o) {
    x = static_cast<std::int16_t>(x + o.x);
    y = static_cast<std::int16_t>(y + o.y);
    return *this;
  }
};

// Four values: x, y, width and height while a view is being built; inclusive corners
// x1, y1, x2, y2 as a clip or bounds rectangle.
struct Rect {
  std::int16_t x1, y1, x2, y2;

  Rect() = default;  // leaves the values unset
  Rect(int a, int b, int c, int d)
      : x1(static_cast<std::int16_t>(a)),
        y1(static_cast<std::int16_t>(b)),
        x2(static_cast<std::int16_t>(c)),
        y2(static_cast<std::int16_t>(d)) {}
  Rect(Point topLeft, Point bottomRight)
      : x1(topLeft.x), y1(topLeft.y), x2(bottomRight.x), y2(bottomRight.y) {}

  bool operator==(const Rect&) const = default;

  // Half-open on purpose: a view's last column and row are not hits.
  bool contains(Point p) const { return x1 <= p.x && p.x < x2 && y1 <= p.y && p.y < y2; }

  void intersect(const Rect& o) {
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
    x2 = std::min(x2, o.x2);
    y2 = std::min(y2, o.y2);
  }
};

}  // namespace winlib
