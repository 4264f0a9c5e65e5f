/*
 * Draws an animated figure for the current level in the panel at the left of the screen, one small
 * step per call. startLevelAnimation clears the panel, picks the step interval and prepares the
 * figures that need it; stepLevelAnimation then draws a step once the interval has run out. What a
 * figure remembers between calls is in gFigures, which outlasts a change of level. The start has
 * to come first, because figures such as the hexagon get their geometry there.
 */
#include "falling-blocks/level_figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "falling-blocks/pictures.h"
#include "host/basic/arith.h"
#include "host/basic/runtime.h"

namespace tumbleon {

namespace {

using host::basic::floorToInt;
using host::basic::nearest;

constexpr float kTwoPi = 6.2831855f;  // 2 pi as a single
const float kRootTwo = std::sqrt(2.0f);

// Drawing inside the panel (0, 0)-(right, 479) only. Coordinates are the figures' singles,
// rounded as the run time rounds them.
class PanelPen {
 public:
  explicit PanelPen(int left) : right_(left - 4), display_(host::basic::runtime().display()) {}
  int right() const { return right_; }

  void plot(float x, float y, int colour) {
    const int px = nearest(x), py = nearest(y);
    if (px >= 0 && px <= right_) display_.pset(px, py, colour);
  }
  // The part of the line left of the panel's edge; the end cut off moves along the line.
  void line(float x1, float y1, float x2, float y2, int colour) {
    int ax = nearest(x1), ay = nearest(y1), bx = nearest(x2), by = nearest(y2);
    // With both ends past the edge nothing shows. After this test at most one end is outside, so
    // cut never divides by zero.
    if (ax > right_ && bx > right_) return;
    if (ax > right_) cut(ax, ay, bx, by);
    if (bx > right_) cut(bx, by, ax, ay);
    display_.line(ax, ay, bx, by, colour);
  }
  void fillBox(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (x1 > right_) return;
    display_.fillBox(x1, y1, std::min(x2, right_), y2, colour);
  }
  void clear() { display_.fillBox(0, 0, right_, 480, 0); }
  void colour(int c) { display_.setColour(c); }

 private:
  // Moves (x, y), right of the edge, to where the line towards (ox, oy) meets it.
  void cut(int& x, int& y, int ox, int oy) const {
    // t is the share of the way from (ox, oy) at which the edge lies: with right_ = 100, a line
    // from (50, 0) to (150, 100) gives t = 0.5 and is cut at (100, 50).
    const float t = float(right_ - ox) / float(x - ox);
    y = nearest(float(oy) + t * float(y - oy));
    x = right_;
  }

  int right_;
  host::basic::Display& display_;
};

float rnd() { return host::basic::runtime().rnd(); }

// ---- The figures' state, all 0 at program start.
struct Branching {
  float trunk = 0, trunkStep = 0, threshold = 0, smallest = 0;
  int read = 0, write = 0, colour = 0;
  // A ring of six-number records: two end points, a direction and a length. Positions wrap to 0
  // once they pass 3200; the places beyond that take the rest of a record that starts just below.
  std::array<float, 3212> queue{};
};
struct Curves {
  int budget = 0, count = 0, a = 0, b = 0, r = 0, k1 = 0, k2 = 0;
  float period = 0, t = 0;
};
struct Hex {
  float b = 0, d = 0, h = 0, f = 0, s = 0;
  std::array<float, 7> xv{}, yv{}, px{}, py{};
  int edge = 0, counter = 0, colour = 0;
};
struct Julia {
  float lambda = 0, k = 0, x = 0, y = 0;
  int counter = 0, colour = 0;
};
struct Bouncing {
  float xmax = 0, ymax = 0, limit = 0;
  std::array<std::array<float, 4>, 11> ring{};
  std::array<float, 4> speed{};
  int position = 0, counter = 0, colour = 0;
};
struct Figures {
  float interval = 0, t0 = 0, t1 = 0;
  Branching branching;
  Curves curves;
  Hex hex;
  Julia julia;
  Bouncing bouncing;
};
Figures gFigures;

// A colour 1..15 other than `last`.
int otherColour(int last) {
  int c = last;
  while (c == last) c = floorToInt(rnd() * 15.0f) + 1;
  return c;
}

// ---- Level 1: segments in eight directions, each generation shorter by the root of 2,
// mirrored about y = 240.
constexpr float kE = 0.70710677f;  // 1 / root 2
constexpr std::array<float, 8> kDx = {0, kE, 1, kE, 0, -kE, -1, -kE};
constexpr std::array<float, 8> kDy = {-1, -kE, 0, kE, 1, kE, 0, -kE};

// Declared ahead because the two functions call each other: a used-up figure starts the next,
// which draws its first step at once. That goes no deeper, since smallest is then 1000.
void drawBranchingFigure(PanelPen& pen);

void nextBranchingFigure(PanelPen& pen) {
  Branching& g = gFigures.branching;
  g.trunk += g.trunkStep;
  // From the start values 20 and 3 the trunk moves to 23, which turns the step and clears the
  // panel, then to 20, 17, 14, 11 and 8, where it turns again. Figures between two clearings lie
  // over one another.
  if (g.trunk > 20 || g.trunk < 10) {
    g.trunkStep = -g.trunkStep;
    pen.clear();
  }
  g.threshold = 128.0f / (32.0f * kRootTwo);
  g.read = 0;
  g.write = 0;
  g.smallest = 1000;
  const std::array<float, 6> trunk = {g.trunk, 176, g.trunk, 304, 0, 128};
  std::copy(trunk.begin(), trunk.end(), g.queue.begin());
  // The first step draws the trunk's branches invisibly; the figure shows from the next.
  const int last = g.colour;
  g.colour = 0;
  drawBranchingFigure(pen);
  pen.colour(15);
  // The second branch just queued is the mirror image of the first, and branch draws mirrored
  // lines itself. Stepping back lets the next step overwrite that record, so the same lines are
  // not worked out twice.
  g.write -= 6;
  g.colour = otherColour(last);
}

void startBranchingFigure(PanelPen& pen) {
  gFigures.branching.trunk = 20;
  gFigures.branching.trunkStep = 3;
  nextBranchingFigure(pen);
}

void branch(PanelPen& pen, int from, float length, int direction, bool startFirst) {
  Branching& g = gFigures.branching;
  const float x = g.queue[from], y = g.queue[from + 1];
  const float ex = x + kDx[direction] * length, ey = y + kDy[direction] * length;
  pen.line(ex, ey, x, y, g.colour);
  pen.line(ex, 480 - ey, x, 480 - y, g.colour);
  if (length <= g.threshold) return;
  // In both layouts the direction points from the second point to the first, as in the trunk's
  // record (304 up to 176, direction 0). drawBranchingFigure relies on this when it turns by 1 at
  // the first point and by 3 at the second.
  const std::array<float, 6> record =
      startFirst ? std::array<float, 6>{ex, ey, x, y, float(direction), length}
                 : std::array<float, 6>{x, y, ex, ey, float((direction + 4) % 8), length};
  std::copy(record.begin(), record.end(), g.queue.begin() + g.write);
}

void drawBranchingFigure(PanelPen& pen) {
  Branching& g = gFigures.branching;
  pen.colour(g.colour);
  g.write += 6;
  if (g.write > 3200) g.write = 0;
  const int direction = int(g.queue[g.read + 4]) & 7;
  const float length = g.queue[g.read + 5] / kRootTwo;
  // Lengths never grow within a figure, so a longer one means that read has reached an old record:
  // the queue is used up and the next figure begins.
  if (length > g.smallest) {
    nextBranchingFigure(pen);
    return;
  }
  g.smallest = length;
  const int read = g.read;
  branch(pen, read, length, (direction + 1) % 8, true);
  g.write += 6;
  branch(pen, read + 2, length, (direction + 3) % 8, false);
  g.read += 6;
  if (g.read > 3200) g.read = 0;
}

// ---- Levels 2, 3, 4 and 9: one random box, point or tile a step.
void drawRandomLines(PanelPen& pen, int left) {
  const int colour = floorToInt(rnd() * 16.0f);
  const int x1 = floorToInt(rnd() * float(left - 3)), y1 = floorToInt(rnd() * 480.0f);
  const int x2 = floorToInt(rnd() * float(left - 3)), y2 = floorToInt(rnd() * 480.0f);
  pen.fillBox(x1, y1, x2, y2, colour);
}

void drawSpiralPoints(PanelPen& pen, int left) {
  const float r = rnd() * 300.0f;
  const float a = rnd() * kTwoPi;
  // The angle lags by r / 50, which bends the three colour sectors into spiral arms. With a = 1
  // and r = 100, b is -1, then about 5.28 after a full turn is added, and the point gets colour
  // 14.
  float b = a - r / 50.0f;
  while (b < 0) b += kTwoPi;
  const int x = nearest(std::sin(a) * r + 100.0f);
  const float y = 240.0f - r * std::cos(a);
  if (x >= left - 3) return;
  const int colour = b <= kTwoPi / 3.0f ? 1 : b <= 2.0f * kTwoPi / 3.0f ? 4 : 14;
  pen.plot(float(x), y, colour);
}

void drawRandomTiles(int left) {
  const int x = floorToInt(float(left - 23) * rnd());
  const int y = nearest(rnd() * 459.0f);
  const int tile = floorToInt(rnd() * 7.0f);
  // Inside the panel by its bounds: x + 19 <= left - 5, y + 19 <= 478.
  drawTile(tile, x, y);
}

void drawRandomPixels(PanelPen& pen, int left) {
  const int colour = floorToInt(rnd() * 16.0f);
  const int x = floorToInt(rnd() * float(left - 3)), y = floorToInt(rnd() * 480.0f);
  pen.plot(float(x), float(y), colour);
}

// ---- Level 5: curves of a circle rolling inside and outside another, centred on the
// screen's left edge.
constexpr std::array<int, 4> kFixedRadii = {96, 105, 144, 150};
constexpr std::array<int, 13> kRollingRadii = {84, 80, 72, 63, 60, 56, 52, 48, 45, 40, 32, 30, 24};

void newCircleCurve(PanelPen& pen) {
  Curves& g = gFigures.curves;
  if (g.budget == 0) g.budget = nearest(rnd() * 4.0f + 2.0f);
  // The curve that clears the panel is not counted, and the next one draws a new budget: if that
  // is 3, four curves share the panel.
  if (++g.count > g.budget) {
    pen.clear();
    g.budget = 0;
    g.count = 0;
  }
  g.a = kFixedRadii[static_cast<std::size_t>(floorToInt(rnd() * 4.0f))];
  g.b = kRollingRadii[static_cast<std::size_t>(floorToInt(rnd() * 13.0f))];
  g.r = nearest((rnd() + 0.2f) * float(g.b));
  // The curve closes after b / gcd(a, b) turns: a = 96 and b = 84 share the divisor 12, so it
  // takes 7 turns, about 4400 steps of 0.01.
  g.period = float(g.b / std::gcd(g.a, g.b)) * kTwoPi;
  g.k1 = floorToInt(rnd() * 15.0f) + 1;
  g.k2 = floorToInt(rnd() * 15.0f) + 1;
  g.t = 0;
}

void drawCircleCurves(PanelPen& pen, int left) {
  Curves& g = gFigures.curves;
  g.t += 0.01f;
  if (g.t > g.period) {
    newCircleCurve(pen);
    return;
  }
  const float a = float(g.a), b = float(g.b), r = float(g.r), t = g.t;
  const float q = (a / b) * t - t;
  const int x1 = nearest((a - b) * std::sin(t) - r * std::sin(q));
  const float y1 = (a - b) * std::cos(t) + r * std::cos(q) + 240.0f;
  if (x1 < left - 3) pen.plot(float(x1), y1, g.k1);
  const int x2 = nearest((a + b) * std::sin(t) - r * std::sin(q));
  const float y2 = (a + b) * std::cos(t) + r * std::cos(q) + 240.0f;
  if (x2 < left - 3) pen.plot(float(x2), y2, g.k2);
}

// ---- Level 6: a hexagon's edges, each redrawn from a random point of it, with copies
// shifted to tile the panel.
void startHexFigure(PanelPen& pen) {
  Hex& g = gFigures.hex;
  g.b = float(pen.right()) / 2.0f;
  g.d = g.b / std::sqrt(3.0f);
  g.h = 3.0f * g.d;
  g.xv = {g.b, g.b, 0, -g.b, -g.b, 0, 0};
  g.yv = {g.d, -g.d, -2 * g.d, -g.d, g.d, 2 * g.d, 0};
  for (int i = 1; i <= 6; ++i) {
    g.px[i] = g.b;
    g.py[i] = 240;
  }
  g.edge = 7;
}

void drawHexFigure(PanelPen& pen) {
  Hex& g = gFigures.hex;
  if (++g.counter > 400) {
    g.counter = 1;
    pen.fillBox(0, 0, nearest(2 * g.b), 480, 0);
  }
  if (g.edge > 6) {
    g.edge = 1;
    // f is the place along an edge and s shrinks it towards the centre (b, 240). Both stay for a
    // round of six steps. For edge 1, f = 0.5 and s = 1 give (2b, 240), the panel's right edge.
    g.f = rnd();
    g.s = rnd();
    g.colour = floorToInt(rnd() * 16.0f);
  }
  pen.colour(g.colour);
  const int i = g.edge;
  const float ex = g.px[i], ey = g.py[i];
  // Odd edges run from vertex i - 1 to i, even ones back, so neighbours meet.
  const int from = i % 2 == 1 ? i - 1 : i, to = i % 2 == 1 ? i : i - 1;
  g.px[i] = (g.xv[to] * g.f + g.xv[from] * (1 - g.f)) * g.s + g.b;
  g.py[i] = (g.yv[to] * g.f + g.yv[from] * (1 - g.f)) * g.s + 240;
  const float b = g.b, h = g.h;
  struct Shift {
    float dx, dy;
  };
  // Entry 0 is unused, as edges count from 1. A second shift of {0, 0} only fills the row, since
  // edges 1 and 4 alone get two copies.
  const std::array<std::array<Shift, 2>, 7> shifts = {{{},
                                                       {{{-b, h}, {-b, -h}}},
                                                       {{{-b, h}, {0, 0}}},
                                                       {{{b, h}, {0, 0}}},
                                                       {{{b, h}, {b, -h}}},
                                                       {{{b, -h}, {0, 0}}},
                                                       {{{-b, -h}, {0, 0}}}}};
  const int copies = i == 1 || i == 4 ? 2 : 1;
  pen.line(ex, ey, g.px[i], g.py[i], g.colour);
  for (int c = 0; c < copies; ++c) {
    const Shift& s = shifts[i][c];
    pen.line(ex + s.dx, ey + s.dy, g.px[i] + s.dx, g.py[i] + s.dy, g.colour);
  }
  ++g.edge;
}

// ---- Level 7: the Julia set of z -> lambda z (1 - z) by random inverse iteration.
void juliaInverseStep() {
  Julia& g = gFigures.julia;
  // Solves w = lambda z (1 - z) for z, which is (1 ± root(1 - k w)) / 2 with k = 4 / lambda; a
  // random sign picks the solution. With k = 1 and w = 1 the root is 0 and z = 0.5. v has the sign
  // of the imaginary part reversed, hence y = q / 2 without a minus.
  const float u = 1 - g.k * g.x, v = g.k * g.y;
  const float m = std::sqrt(u * u + v * v);
  float p = u + m >= 0 ? std::sqrt((u + m) / 2) : 0;
  float q = m - u >= 0 ? std::sqrt((m - u) / 2) : 0;
  if (v < 0) p = -p;
  if (rnd() < 0.5f) {
    p = -p;
    q = -q;
  }
  g.x = (1 - p) / 2;
  g.y = q / 2;
}

void nextJuliaSet() {
  Julia& g = gFigures.julia;
  g.lambda += 0.2f;
  if (g.lambda >= 3.8f) g.lambda -= 0.98f;
  g.k = 4 / g.lambda;
  g.x = 1;
  g.y = 1;
  // The point (1, 1) need not lie on the set; a few inverse steps bring it close before anything
  // is plotted.
  for (int i = 0; i < 5; ++i) juliaInverseStep();
  g.counter = 0;
  int colour = g.colour;
  while (colour == g.colour) colour = floorToInt(rnd() * 16.0f);
  g.colour = colour;
}

void startJuliaSet() {
  gFigures.julia.lambda = 2.6f;
  nextJuliaSet();
}

void drawJuliaSet(PanelPen& pen, int left) {
  Julia& g = gFigures.julia;
  pen.colour(g.colour);
  if (++g.counter > 2000) {
    nextJuliaSet();
    return;
  }
  juliaInverseStep();
  // x runs down the screen and y across it. The set is symmetric under z -> 1 - z and, for a real
  // lambda, about the real axis, so one point gives up to four: 479 - sy equals 20 + 459 (1 - x).
  const float sx = 459 * g.y, sy = 459 * g.x;
  const float edge = float(left) - 3.5f;
  if (60 + sx < edge) {
    pen.plot(60 + sx, 20 + sy, g.colour);
    pen.plot(60 + sx, 479 - sy, g.colour);
  }
  if (60 - sx < edge) {
    pen.plot(60 - sx, 20 + sy, g.colour);
    pen.plot(60 - sx, 479 - sy, g.colour);
  }
}

// ---- Level 8: a line whose ends bounce off the panel's edges, with ten older ones
// behind it.
void startBouncingLines(PanelPen& pen) {
  Bouncing& g = gFigures.bouncing;
  g.xmax = float(pen.right());
  g.ymax = 479;
  g.limit = 10;
  g.position = 0;
  g.colour = floorToInt(rnd() * 15.0f) + 1;
}

void drawBouncingLines(PanelPen& pen) {
  Bouncing& g = gFigures.bouncing;
  if (++g.counter > 100) {
    g.counter = 0;
    g.colour = floorToInt(rnd() * 15.0f) + 1;
  }
  const int previous = g.position;
  g.position = (g.position + 1) % 11;
  std::array<float, 4>& line = g.ring[static_cast<std::size_t>(g.position)];
  // The slot after the newest holds the oldest of the eleven lines. It is erased before its
  // numbers are overwritten, because they are the only record of where it was drawn.
  pen.line(line[0], line[1], line[2], line[3], 0);
  for (std::size_t c = 0; c < 4; ++c) {
    const float limit = c % 2 == 0 ? g.xmax : g.ymax;
    g.speed[c] = std::clamp(g.speed[c] + rnd() - 0.5f, -g.limit, g.limit);
    float value = g.ring[static_cast<std::size_t>(previous)][c] + g.speed[c];
    // An overshoot is folded back: with a limit of 479, 483 becomes 475 and the speed changes
    // sign.
    if (value > limit) {
      value = 2 * limit - value;
      g.speed[c] = -g.speed[c];
    }
    if (value < 0) {
      value = -value;
      g.speed[c] = -g.speed[c];
    }
    line[c] = value;
  }
  pen.line(line[0], line[1], line[2], line[3], g.colour);
}

// Seconds between steps by level; level 9 keeps the interval of the last set-up.
constexpr std::array<float, 9> kIntervals = {0, 1, 0, 0.2f, 0, 0.05f, 0, 0.03f, -1};

}  // namespace

void startLevelAnimation(const FigurePanel& panel) {
  if (panel.statisticsShown) return;
  PanelPen pen(panel.left);
  pen.clear();
  const int level = std::clamp(panel.level, 1, 9);
  if (kIntervals[level - 1] >= 0) gFigures.interval = kIntervals[level - 1];
  switch (level) {
    case 1: startBranchingFigure(pen); break;
    case 5: newCircleCurve(pen); break;
    case 6: startHexFigure(pen); break;
    case 7: startJuliaSet(); break;
    case 8: startBouncingLines(pen); break;
    default: break;
  }
}

void stepLevelAnimation(const FigurePanel& panel) {
  if (panel.statisticsShown) return;
  const float now = host::basic::runtime().timer();
  Figures& g = gFigures;
  // The test t0 <= now covers midnight, when the timer returns to 0: without it the figure would
  // stand still until the clock neared t1 again. An interval of 0 draws on every call.
  if (g.interval > 0 && g.t0 <= now && now < g.t1) return;
  g.t0 = now;
  g.t1 = now + g.interval;
  PanelPen pen(panel.left);
  switch (std::clamp(panel.level, 1, 9)) {
    case 1: drawBranchingFigure(pen); break;
    case 2: drawRandomLines(pen, panel.left); break;
    case 3: drawSpiralPoints(pen, panel.left); break;
    case 4: drawRandomTiles(panel.left); break;
    case 5: drawCircleCurves(pen, panel.left); break;
    case 6: drawHexFigure(pen); break;
    case 7: drawJuliaSet(pen, panel.left); break;
    case 8: drawBouncingLines(pen); break;
    default: drawRandomPixels(pen, panel.left); break;
  }
}

// The start functions leave some counters, the speeds and the ring's lines as they were, so this
// is what makes a run independent of earlier figures.
void resetLevelFigures() { gFigures = Figures{}; }

}  // namespace tumbleon
