/*
 * Tests a window's frame: its hit areas, the moves, resizes, closes and zooms that a mouse press
 * on it starts, and its drawing. Most mouse tests build a script in screen coordinates from
 * frame-local points, play it, and run the application's event loop until script and queue are
 * exhausted. Tests of presses that must be ignored hand the event directly to the frame and check
 * that it comes back unchanged. The drawing tests read single pixels from the simulated VGA
 * screen.
 */
#include "window-library/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/core/host.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/window.h"

namespace winlib {

namespace {

// Title text 14 on title background 4, so the title's pixels can be told apart.
const FrameColours kFrameColours{15, 10, 14, 4, 12};
// Differs from the five frame colours and from 0, so a pixel of it shows that neither frame nor
// box was drawn there.
constexpr int kWindowColour = 7;

// Reports its own destruction through a flag, because a test cannot look at the window once the
// close box has destroyed it. The flag must outlive the window.
class WatchedWindow : public Window {
 public:
  WatchedWindow(int x, int y, int w, int h, bool* gone)
      : Window(x, y, w, h, kWindowColour, "Watched", kFrameColours), gone_(gone) {}
  ~WatchedWindow() override { *gone_ = true; }

 private:
  bool* gone_;
};

class FrameTest : public DesktopTest {
 protected:
  bool gone = false;

  void SetUp() override { openDesktop(1); }

  // A 300 by 200 window at (100, 60) of the desktop: its frame's screen origin is (101, 81).
  Window* addWindow(WindowFlags flags, const char* title = "Test") {
    // Title and flags are set before the insertion, so the window already has them when it joins
    // the desktop. The sizes later read from it are one less than given here: 300 by 200 becomes
    // 299 by 199.
    auto* win = new WatchedWindow(100, 60, 300, 200, &gone);
    win->title = title;
    win->windowFlags = flags;
    desktop->insert(win);
    return win;
  }

  // Feeds events to the application until eight empty ones in a row arrive with the script
  // finished and the queue empty. An empty event during a script's wait resets the count, so a
  // pause between steps cannot end the loop early.
  void runUntilIdle() {
    int idle = 0;
    while (idle < 8) {
      Event e;
      app->getEvent(e);
      if (e.what == kEventNone)
        idle = h.script().finished() && queue.waiting() == 0 ? idle + 1 : 0;
      else
        idle = 0;
      app->handleEvent(e);
    }
  }
  int pixel(int x, int y) { return h.vga().pixel(0, x, y); }
};

// A frame-local point as a script position.
std::string at(Frame* f, int x, int y) {
  // The position is fixed when the script text is built, so it does not follow a window that moves
  // while the script plays.
  const Point p = f->toScreen(Point(x, y));
  return std::to_string(p.x) + " " + std::to_string(p.y);
}

TEST_F(FrameTest, HitTestsOfTheBoxesAndTheCorner) {
  Window* win = addWindow(0);
  Frame* f = win->frame;  // w1 = 297, h1 = 197
  struct Case {
    int x, y;
    bool close, zoom, corner;
  };
  // All edges are inclusive. The close box covers x 8 to 22 and y 9 to 23, the zoom box x from w1
  // - 22 = 275 to w1 - 8 = 289, and the corner the last seven pixels both ways, from 291, 191. The
  // window has no flags, so the hit tests answer by position alone.
  const Case cases[] = {
      {8, 9, true, false, false},      {22, 23, true, false, false},
      {7, 9, false, false, false},     {23, 9, false, false, false},
      {8, 24, false, false, false},    {-5, 12, false, false, false},
      {289, 9, false, true, false},    {275, 23, false, true, false},
      {290, 9, false, false, false},   {274, 9, false, false, false},
      {291, 191, false, false, true},  {297, 197, false, false, true},
      {290, 197, false, false, false}, {297, 190, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(f->hitCloseBox(c.x, c.y), c.close);
    EXPECT_EQ(f->hitZoomBox(c.x, c.y), c.zoom);
    EXPECT_EQ(f->hitResizeCorner(c.x, c.y), c.corner);
  }
}

TEST_F(FrameTest, FollowsTheWindowsResize) {
  Window* win = addWindow(kWinResizable);
  win->resizeBy(30, 20);
  EXPECT_EQ(win->frame->size, Point(297 + 30, 197 + 20));
  EXPECT_EQ(win->frame->name, "Frame");
}

TEST_F(FrameTest, DraggingTheTitleMovesTheWindowAndLeavesTheDragModeAlone) {
  Window* win = addWindow(kWinMovable | kWinCloseBox | kWinZoomBox);
  Frame* f = win->frame;
  // The pointer goes from 150, 15 to 180, 35 while held, so the origin moves by 30, 20 from 100,
  // 60 to 130, 80. The press lies in the title between the two boxes.
  play("move " + at(f, 150, 15) + "\ndown left\nwait 2\nmove " + at(f, 180, 35) +
       "\nwait 2\nup left\nwait 2");
  runUntilIdle();
  EXPECT_EQ(win->origin, Point(130, 80));
  EXPECT_EQ(win->size, Point(299, 199));
  EXPECT_EQ(win->dragMode, 0);
  EXPECT_FALSE(win->state & kStateDragging);
}

TEST_F(FrameTest, DraggingTheCornerResizesTheWindow) {
  Window* win = addWindow(kWinMovable | kWinResizable);
  Frame* f = win->frame;
  // A drag of 25, 15 from inside the corner. Window and client area must grow by the same amount
  // while the origin stays put.
  play("move " + at(f, 294, 194) + "\ndown left\nwait 2\nmove " + at(f, 319, 209) +
       "\nwait 2\nup left\nwait 2");
  runUntilIdle();
  EXPECT_EQ(win->origin, Point(100, 60));
  EXPECT_EQ(win->size, Point(299 + 25, 199 + 15));
  EXPECT_EQ(win->client->size, Point(286 + 25, 159 + 15));
  EXPECT_EQ(win->dragMode, 0);
}

TEST_F(FrameTest, PressesThatAreNotTheFramesAreLeftAlone) {
  struct Case {
    const char* what;
    WindowFlags flags;
    int x, y;
  };
  // The first and third presses hit places that would act with the other flag set. The second
  // misses both title and corner, whatever the flags.
  const Case cases[] = {
      {"corner of a fixed-size window", kWinMovable, 294, 194},
      {"below the title band, not the corner", kWinMovable | kWinResizable, 2, 100},
      {"title of a window that does not move", kWinResizable, 150, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window* win = addWindow(c.flags);
    Event e;
    e.what = kEventMouse;
    e.code = host::kMouseLeftPressed;
    const Point p = win->frame->toScreen(Point(c.x, c.y));
    e.x = p.x;
    e.y = p.y;
    win->frame->handleEvent(e);
    // A frame that acted on the press would have changed the event. Unchanged, it remains
    // available to other views.
    EXPECT_EQ(e.what, kEventMouse);
    EXPECT_EQ(e.code, host::kMouseLeftPressed);
    destroyView(win);
  }
}

TEST_F(FrameTest, AnInactiveFrameIgnoresEveryPress) {
  Window* win = addWindow(kWinMovable | kWinResizable | kWinCloseBox | kWinZoomBox);
  // Inserting a second window takes the active state from the first, which has every flag set, so
  // only inactivity can stop the presses.
  auto* front = new Window(0, 0, 100, 100, kWindowColour, "Front", kFrameColours);
  desktop->insert(front);
  ASSERT_FALSE(win->frame->state & kStateActive);
  // In order: the close box, the zoom box, the title and the resize corner.
  for (Point local : {Point(15, 16), Point(282, 16), Point(150, 15), Point(294, 194)}) {
    Event e;
    e.what = kEventMouse;
    e.code = host::kMouseLeftPressed;
    const Point p = win->frame->toScreen(local);
    e.x = p.x;
    e.y = p.y;
    win->frame->handleEvent(e);  // a tracking or dragging frame would wait for input here
    EXPECT_EQ(e.what, kEventMouse);
  }
  EXPECT_EQ(win->origin, Point(100, 60));
}

struct BoxClick {
  const char* what;
  const char* steps;  // {box} is the box's centre, {off} a point off it
  bool acts;
};

// Replaces every occurrence, since a script may name the box twice. Each placeholder is five
// characters long, and the inserted text must not contain it or the loop would not end.
std::string fill(std::string s, const std::string& box, const std::string& off) {
  for (std::size_t p; (p = s.find("{box}")) != std::string::npos;) s.replace(p, 5, box);
  for (std::size_t p; (p = s.find("{off}")) != std::string::npos;) s.replace(p, 5, off);
  return s;
}

const BoxClick kBoxClicks[] = {
    {"click", "click left {box}\nwait 2", true},
    {"slide off and release", "move {box}\ndown left\nwait 2\nmove {off}\nwait 2\nup left\nwait 2",
     false},
    {"slide off and back",
     "move {box}\ndown left\nwait 2\nmove {off}\nwait 2\nmove {box}\nwait 2\nup left\nwait 2",
     true},
};

TEST_F(FrameTest, CloseBoxClosesOnlyWhenReleasedOverIt) {
  for (const BoxClick& c : kBoxClicks) {
    SCOPED_TRACE(c.what);
    // The previous round's window set the flag when it was destroyed, so it has to be cleared for
    // each round.
    gone = false;
    Window* win = addWindow(kWinMovable | kWinCloseBox | kWinZoomBox);
    // 15, 16 is the centre of the close box. 60, 16 is off the box but still in the title band,
    // where a press could start a move.
    play(fill(c.steps, at(win->frame, 15, 16), at(win->frame, 60, 16)));
    runUntilIdle();
    EXPECT_EQ(gone, c.acts);
    // The window may be touched only if it still exists. After a successful close the pointer is
    // no longer valid.
    if (!gone) {
      EXPECT_EQ(win->origin, Point(100, 60));  // the press did not become a move either
      destroyView(win);
    }
  }
}

TEST_F(FrameTest, ZoomBoxZoomsOnlyWhenReleasedOverIt) {
  for (const BoxClick& c : kBoxClicks) {
    SCOPED_TRACE(c.what);
    Window* win = addWindow(kWinMovable | kWinCloseBox | kWinZoomBox);
    // 282, 16 is the centre of the zoom box, midway between x 275 and 289.
    play(fill(c.steps, at(win->frame, 282, 16), at(win->frame, 200, 16)));
    runUntilIdle();
    EXPECT_EQ((win->state & kStateZoomed) != 0, c.acts);
    // A zoomed window starts at the desktop's origin. Otherwise it must not have moved, although
    // the pointer slid along the title.
    EXPECT_EQ(win->origin, c.acts ? Point(0, 0) : Point(100, 60));
    destroyView(win);
  }
}

TEST_F(FrameTest, WithoutItsBoxAPressThereMovesTheWindow) {
  Window* win = addWindow(kWinMovable);
  Frame* f = win->frame;
  // The press is at the close box's centre, but without that flag the spot counts as title, and
  // the drag of 10, 10 moves the window.
  play("move " + at(f, 15, 16) + "\ndown left\nwait 2\nmove " + at(f, 25, 26) +
       "\nwait 2\nup left\nwait 2");
  runUntilIdle();
  EXPECT_FALSE(gone);
  EXPECT_EQ(win->origin, Point(110, 70));
}

// ---- Drawing ---------------------------------------------------------------------------------

TEST_F(FrameTest, ActiveFrameShowsBothBoxesAndCentresItsTitle) {
  // A frame 300 pixels wide.
  auto* win = new Window(100, 60, 302, 200, kWindowColour, "MM", kFrameColours);
  win->windowFlags = kWinCloseBox | kWinZoomBox;
  desktop->insert(win);
  const Point s = win->frame->toScreen(Point(0, 0));
  const int w1 = win->frame->size.x;
  // Sizes are stored as the last coordinate, so 300 pixels give 299, and the zoom box starts at
  // 299 - 22 = 277.
  ASSERT_EQ(w1, 299);

  // Not pressed: a square of 0 in the close box, the zoom box's arrow over the window colour.
  EXPECT_EQ(pixel(s.x + 8 + 7, s.y + 9 + 7), 0);
  EXPECT_EQ(pixel(s.x + 8 + 3, s.y + 9 + 3), kWindowColour);
  EXPECT_EQ(pixel(s.x + w1 - 22 + 7, s.y + 9 + 8), 0);
  EXPECT_EQ(pixel(s.x + w1 - 22 + 3, s.y + 9 + 3), kWindowColour);

  // Title background from x + 30 to x + 269, the title's pixels centred on x + 149.
  const int top = s.y + 9;
  EXPECT_EQ(pixel(s.x + 30, top), kFrameColours[3]);
  EXPECT_EQ(pixel(s.x + 269, top + 18), kFrameColours[3]);
  EXPECT_NE(pixel(s.x + 270, top), kFrameColours[3]);
  // Start values that leave left greater than right if no title pixel is found, which the
  // assertion below catches.
  int left = 9999, right = -1;
  for (int y = top; y <= top + 18; ++y)
    for (int x = s.x + 30; x <= s.x + 269; ++x)
      if (pixel(x, y) == kFrameColours[2]) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_LE(left, right);
  // The two letters must fit into the 16 columns from 141 to 156, the middle of the title
  // background.
  EXPECT_GE(left, s.x + 149 - 8);
  EXPECT_LE(right, s.x + 149 + 7);
}

TEST_F(FrameTest, InactiveFrameShowsNoBoxesAndUnderlinesItsTitle) {
  Window* win = addWindow(kWinCloseBox | kWinZoomBox, "MM");
  // Placed clear of the first window, so it makes that one inactive without covering the pixels
  // read below.
  auto* front = new Window(400, 300, 100, 100, kWindowColour, "Front", kFrameColours);
  desktop->insert(front);
  ASSERT_FALSE(win->frame->state & kStateActive);
  win->redraw();
  const Point s = win->frame->toScreen(Point(0, 0));
  const int w1 = win->frame->size.x;

  EXPECT_EQ(pixel(s.x + 8 + 7, s.y + 9 + 7), kWindowColour);
  EXPECT_EQ(pixel(s.x + w1 - 22 + 7, s.y + 9 + 8), kWindowColour);
  // The underline is two rows high, at 29 and 30 below the frame's top. Both ends of each row are
  // checked.
  for (int dy : {23, 24}) {
    EXPECT_EQ(pixel(s.x + 6, s.y + 6 + dy), kFrameColours[4]);
    EXPECT_EQ(pixel(s.x + w1 - 6, s.y + 6 + dy), kFrameColours[4]);
  }
  // The title in the inactive colour, over the window colour, across the whole width.
  int titlePixels = 0;
  // The scan stops at row 27, above the underline, which has the same colour and would otherwise
  // be counted as title.
  for (int y = s.y + 9; y <= s.y + 27; ++y)
    for (int x = s.x + 9; x <= s.x + w1 - 9; ++x) titlePixels += pixel(x, y) == kFrameColours[4];
  EXPECT_GT(titlePixels, 0);
  // On an active frame this point lies in the title background. Here the window colour must show
  // through.
  EXPECT_EQ(pixel(s.x + 40, s.y + 9), kWindowColour);
}

}  // namespace

}  // namespace winlib
