#include "window-library/scroll_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

// Arrow boxes and thumb 15/10, outer edge 14/4, glyphs 0 with a light edge 11, on colour 7.
const ScrollBarColours kColours{15, 10, 14, 4, 0, 11};
constexpr int kBarColour = 7;

// Stands for the views that scroll with a bar: notes every broadcast 53 of its bar with the
// tick it came at and the value it announced.
class Follower : public Group {
 public:
  struct Notice {
    std::uint64_t tick;
    int value;
  };
  ScrollBar* bar = nullptr;
  std::vector<Notice> notices;

  Follower() : Group(100, 40, 200, 300, 7) {}
  void handleEvent(Event& event) override {
    if (event.what == kEventBroadcast && event.code == kBroadcastScrolled &&
        event.infoPointer == bar)
      notices.push_back({host::Host::current().clock().ticksSinceOrigin(), bar->value});
    Group::handleEvent(event);
  }
};

// A bar at (10, 10) in a follower at (100, 40) on the desktop (which starts at screen y 20):
// its screen corner is (110, 70).
class ScrollBarTest : public DesktopTest {
 protected:
  static constexpr int kSx = 110, kSy = 70;
  Follower* follower = nullptr;
  ScrollBar* bar = nullptr;

  void build(int height, int largest, int value) {
    follower = new Follower;
    desktop->insert(follower);
    bar = new ScrollBar(Rect(10, 10, 14, height), kBarColour, kColours);
    follower->bar = bar;
    follower->insert(bar);
    bar->maxValue = static_cast<std::int16_t>(largest);
    bar->value = static_cast<std::int16_t>(value);
    bar->redraw();
    ASSERT_EQ(bar->toScreen(Point(0, 0)), Point(kSx, kSy));
  }

  // Plays the steps through the application's loop; the bar tracks inside it.
  void run(const std::string& steps) {
    play(steps);
    runUntilIdle();
  }

  // The screen y of the thumb's top, from the light left edge of its bevel inside the
  // trough; -1 when no thumb is drawn.
  int shownThumbTop() {
    const int d = bar->size.x - 1;
    for (int y = kSy + d + 1; y <= kSy + bar->size.y - 1 - d; ++y)
      if (h.vga().pixel(0, kSx + 1, y) == kColours[0]) return y;
    return -1;
  }

  std::vector<std::uint8_t> barPixels() {
    std::vector<std::uint8_t> out;
    for (int y = kSy; y <= kSy + bar->size.y; ++y)
      for (int x = kSx; x <= kSx + bar->size.x; ++x) out.push_back(h.vga().pixel(0, x, y));
    return out;
  }
};

TEST_F(ScrollBarTest, PlacesTheThumbByItsValue) {
  // A 14-pixel bar: w1 = 13, d = 12; the trough starts at local y 13, the thumb's top is
  // 13 + ((h1 - 1 - 36) * value) / largest. For a height of 174, h1 - 1 - 36 = 136.
  struct Case {
    const char* name;
    int height, largest, value;
    int top;  // local y of the thumb's top, -1 for none
  };
  const Case cases[] = {
      {"at 0", 174, 10, 0, 13},
      {"at the largest", 174, 10, 10, 149},       // 13 + 136
      {"half way", 174, 10, 5, 81},               // 13 + 680 / 10
      {"a third, truncated", 174, 3, 1, 58},      // 13 + 136 / 3 = 13 + 45
      {"two thirds, truncated", 174, 3, 2, 103},  // 13 + 272 / 3 = 13 + 90
      // 136 * 29999 = 4079864 needs 32 bits; / 30000 = 135.
      {"product past 16 bits", 174, 30000, 29999, 148},
      {"shortest trough with room", 40, 2, 1, 14},  // h1 39: 13 + (2 * 1) / 2
      {"nothing to scroll", 174, 0, 0, -1},
      {"trough without room", 38, 5, 2, -1},  // h1 37 < 3 d + 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.height, c.largest, c.value);
    EXPECT_EQ(shownThumbTop(), c.top < 0 ? -1 : kSy + c.top);
    if (c.top >= 0) {
      // The bevel's dark bottom edge is the thumb's last row, d - 1 below its top.
      EXPECT_EQ(h.vga().pixel(0, kSx + 6, kSy + c.top + 11), kColours[1]);
      EXPECT_EQ(bar->thumbTop(), kSy + c.top);
    }
    destroyView(follower);
  }
}

TEST_F(ScrollBarTest, ArrowGlyphsAreMirrorImages) {
  // The top box spans local y 1..12, the bottom box 161..172: row j mirrors row 173 - j.
  build(174, 10, 0);
  int glyph = 0;
  for (int j = 1; j <= 12; ++j)
    for (int x = kSx + 1; x <= kSx + 12; ++x) {
      const int up = h.vga().pixel(0, x, kSy + j);
      const int down = h.vga().pixel(0, x, kSy + 173 - j);
      if (up == kColours[4] || up == kColours[5] || down == kColours[4] || down == kColours[5]) {
        EXPECT_EQ(up, down) << "x " << x << " row " << j;
        ++glyph;
      }
    }
  EXPECT_GT(glyph, 20);
}

TEST_F(ScrollBarTest, HeldArrowStepsAtOncePausesThenRepeatsUntilReleased) {
  build(174, 100, 0);
  // The bottom arrow is local y 161..172: screen 231..242. The press comes at tick 2 (one
  // tick after the move), the release at 2 + 1 + 20 = 23.
  run("move 116 236\ndown left\nwait 20\nup left\nwait 5");
  // The first step at once (tick 2, value 1), then the repeat delay of 9 ticks: the next step
  // at tick 11; from there one step for each event taken, and the headless host hands the
  // bar one empty event a tick: ticks 11..22 take the value from 2 to 13. The release at 23
  // ends the rounds, and the press announces once more at its end.
  std::vector<Follower::Notice> expected{{2, 1}};
  for (int tick = 11; tick <= 22; ++tick) expected.push_back({std::uint64_t(tick), tick - 9});
  expected.push_back({23, 13});
  ASSERT_EQ(follower->notices.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(follower->notices[i].tick, expected[i].tick) << i;
    EXPECT_EQ(follower->notices[i].value, expected[i].value) << i;
  }
  run("wait 10");
  EXPECT_EQ(bar->value, 13);
  EXPECT_EQ(follower->notices.size(), expected.size());
  // The box is drawn raised again: its light edge on top.
  EXPECT_EQ(h.vga().pixel(0, kSx + 5, kSy + 161), kColours[0]);
}

TEST_F(ScrollBarTest, HeldArrowStopsAtTheEndsButStillAnnounces) {
  build(174, 3, 0);
  run("move 116 236\ndown left\nwait 15\nup left");
  EXPECT_EQ(bar->value, 3);
  // 1 at the press, 2 and 3 after the delay, then rounds that only announce.
  ASSERT_GT(follower->notices.size(), 4u);
  EXPECT_EQ(follower->notices.back().value, 3);
  follower->notices.clear();
  run("move 116 76\ndown left\nup left");  // the top arrow, local y 1..12
  EXPECT_EQ(bar->value, 2);
}

TEST_F(ScrollBarTest, TroughPressPagesUntilTheThumbReachesThePointer) {
  build(174, 100, 0);
  bar->setSteps(1, 10);
  // Pointer at local y 60. Thumb top = 13 + 136 v / 100: v 10 -> 26, 20 -> 40, 30 -> 53;
  // at 30 the thumb (53..64) covers the pointer and the paging stops.
  run("move 116 130\ndown left\nwait 30\nup left");
  EXPECT_EQ(bar->value, 30);
  // Paging up from there, with the pointer above the thumb at local y 20: 30 -> 20 -> 10 (top
  // 26 > 20) -> 0 (top 13 covers it).
  run("move 116 90\ndown left\nwait 30\nup left");
  EXPECT_EQ(bar->value, 0);
}

TEST_F(ScrollBarTest, DraggingTheThumbSetsTheValueFromTheReleasePoint) {
  struct Case {
    const char* name;
    const char* steps;
    int value;
    bool announced;
  };
  // The thumb is at local y 13..24 (screen 83..94); it is grabbed 3 pixels below its top.
  // value = ((ly - w1) * largest) / (h1 - 2 w1) = ((ly - 13) * 100) / 147.
  const Case cases[] = {
      // Released at local y 86: 73 * 100 / 147 = 49.
      {"inside", "move 116 86\ndown left\nmove 116 156\nwait 2\nup left", 49, true},
      // Local y 160: 147 * 100 / 147 = 100.
      {"at the bottom", "move 116 86\ndown left\nmove 116 230\nwait 2\nup left", 100, true},
      // Local y 2, above the trough: -11 * 100 / 147 = -7, kept at 0: unchanged.
      {"above the trough", "move 116 86\ndown left\nmove 116 72\nwait 2\nup left", 0, false},
      {"outside", "move 116 86\ndown left\nmove 116 156\nmove 200 156\nwait 2\nup left", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(174, 100, 0);
    const std::vector<std::uint8_t> before = barPixels();
    run(c.steps);
    EXPECT_EQ(bar->value, c.value);
    EXPECT_EQ(!follower->notices.empty(), c.announced);
    // The dotted outline is drawn in exclusive-or and always erased again.
    if (!c.announced) {
      EXPECT_EQ(barPixels(), before);
    }
    destroyView(follower);
  }
}

TEST_F(ScrollBarTest, KeysMoveTheValue) {
  struct Case {
    const char* name;
    KeyCode key;
    int from, to;
    bool announced;
  };
  // Largest 10, page step 4.
  const Case cases[] = {
      {"Down", 0x5000, 3, 4, true},
      {"Down at the largest", 0x5000, 10, 10, false},
      {"Up", 0x4800, 3, 2, true},
      {"Up at 0", 0x4800, 0, 0, false},
      {"PgDn", 0x5100, 3, 7, true},
      {"PgDn past the largest", 0x5100, 8, 10, true},  // 8 + 4 = 12, at most 10
      {"PgDn at the largest still counts", 0x5100, 10, 10, true},
      {"PgUp", 0x4900, 7, 3, true},
      {"PgUp below 0", 0x4900, 2, 0, true},
      {"Home", 0x4700, 7, 0, true},
      {"End", 0x4F00, 3, 10, true},
  };
  build(174, 10, 0);
  bar->setSteps(1, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    follower->notices.clear();
    bar->value = static_cast<std::int16_t>(c.from);
    Event e;
    e.what = kEventKey;
    e.code = c.key;
    bar->handleEvent(e);
    EXPECT_EQ(bar->value, c.to);
    EXPECT_EQ(e.what, kEventNone);  // consumed whether or not it moved
    EXPECT_EQ(follower->notices.size(), c.announced ? 1u : 0u);
  }
  Event other;
  other.what = kEventKey;
  other.code = 0x1C0D;
  bar->handleEvent(other);
  EXPECT_EQ(other.what, kEventKey);
}

TEST_F(ScrollBarTest, SetMaxPullsTheValueDownAndPostsTheBroadcast) {
  build(174, 10, 8);
  bar->setMax(5);
  EXPECT_EQ(bar->value, 5);
  EXPECT_TRUE(follower->notices.empty());  // posted, not sent
  ASSERT_EQ(queue.waiting(), 1);
  Event e;
  queue.get(e);
  EXPECT_EQ(e.what, kEventBroadcast);
  EXPECT_EQ(e.code, kBroadcastScrolled);
  EXPECT_EQ(e.infoPointer, bar);
  // Redrawn with the thumb at its new place: 13 + 136 * 5 / 5.
  EXPECT_EQ(shownThumbTop(), kSy + 149);

  bar->setMax(20);
  EXPECT_EQ(bar->value, 5);
  EXPECT_EQ(queue.waiting(), 0);
  EXPECT_EQ(shownThumbTop(), kSy + 13 + 136 * 5 / 20);  // 13 + 34
}

TEST_F(ScrollBarTest, WithoutALargestValuePressesAreIgnored) {
  build(174, 0, 0);
  EXPECT_EQ(bar->thumbTop(), kSy + 13);  // nothing to divide by: the trough's top
  run("move 116 236\ndown left\nwait 12\nup left");
  EXPECT_EQ(bar->value, 0);
  EXPECT_TRUE(follower->notices.empty());
}

TEST_F(ScrollBarTest, ThumbDragWithoutRoomKeepsTheValue) {
  // 14 x 27: h1 = 26 = 2 w1, so the drag formula has nothing to divide by.
  build(27, 5, 2);
  play("move 116 80\ndown left\nmove 116 85\nwait 2\nup left");
  EXPECT_FALSE(bar->dragThumb(Point(116, 80), 0));
  EXPECT_EQ(bar->value, 2);
  EXPECT_TRUE(follower->notices.empty());
}

TEST_F(ScrollBarTest, StaysInsideItsOwner) {
  build(174, 10, 0);
  // The follower is 200 x 300: sizes 199, 299 less the bar's 13, 173.
  EXPECT_EQ(bar->maxOrigin(), Point(186, 126));
  EXPECT_EQ(bar->minOrigin(), Point(0, 0));
  bar->moveTo(190, 10);
  EXPECT_EQ(bar->origin, Point(10, 10));
  // Growing the owner moves the bar right and makes it longer.
  follower->resizeBy(20, 30);
  EXPECT_EQ(bar->origin, Point(30, 10));
  EXPECT_EQ(bar->size, Point(13, 203));
}

}  // namespace

}  // namespace winlib
