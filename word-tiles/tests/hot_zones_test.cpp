/*
 * Checks how rectangular screen zones are added, stacked and hit by the pointer, and how a held
 * button is reported and waited out. Pure hit tests set the pointer globals directly, while the
 * mouse tests play a script of moves, presses and waits that the polling calls then run into.
 * Zones go into the list on top of a stack, or into the main list when nothing is pushed. A zone's
 * number is its position in that list, and -1 means no zone. Pushed lists work on the caller's
 * array, so the array must outlive its time on the stack.
 */
#include <vector>

#include "word-tiles/tests/fixture.h"

namespace crossmere {
namespace {

class HotZonesTest : public CrossmereTest {
 protected:
  // The game's board list: cell (row r, column c) at (240 + 32c, 160 + 32r) to
  // (272 + 32c, 192 + 32r), in board order; neighbours share their border lines.
  void makeBoardList() {
    // Count 0 starts the list empty over the 25 slots, so the addZone calls fill board[0] upwards.
    ASSERT_TRUE(pushZones(board, 0));
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c)
        ASSERT_TRUE(addZone(240 + 32 * c, 160 + 32 * r, 272 + 32 * c, 192 + 32 * r, 0));
    // The rectangles stay in the array after the pop; a test pushes it again with count 25 to use
    // them.
    popZones();
  }
  void pointAt(int x, int y) {
    gPointerX = static_cast<std::int16_t>(x);
    gPointerY = static_cast<std::int16_t>(y);
  }

  std::array<HotZone, 25> board{};
};

struct HitCase {
  const char* name;
  int x, y;
  int zone;
};

TEST_F(HotZonesTest, BoardCellsResolveSharedEdgesToTheLowerIndex) {
  makeBoardList();
  ASSERT_TRUE(pushZones(board, 25));
  // All four borders of a zone count as inside, so (272, 192) lies in cells 0, 1, 5 and 6 at once
  // and the first match in list order, 0, is the answer.
  const HitCase cases[] = {
      {"top left corner", 240, 160, 0},         {"inside the first cell", 250, 170, 0},
      {"edge between 0 and 1", 272, 170, 0},    {"edge between 0 and 5", 250, 192, 0},
      {"corner of 0, 1, 5 and 6", 272, 192, 0}, {"just inside 6", 273, 193, 6},
      {"row 4, column 3", 350, 300, 23},  // 336 <= x <= 368, 288 <= y <= 320
      {"bottom right corner", 400, 320, 24},    {"right of the board", 401, 320, -1},
      {"left of the board", 239, 200, -1},      {"below the board", 300, 321, -1},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    pointAt(c.x, c.y);
    EXPECT_EQ(zoneUnderPointer(), c.zone);
  }
  popZones();
}

// The click follows the held state, not the moment of the press: the button goes down at (10, 10),
// in no zone, and zone 1 is reported once the pointer reaches (300, 430).
TEST_F(HotZonesTest, ALeftButtonHeldOutsideClicksTheZoneItMovesInto) {
  ASSERT_TRUE(addZone(272, 393, 368, 413, 0));  // New
  ASSERT_TRUE(addZone(272, 423, 368, 443, 0));  // Exit
  play("move 10 10\ndown left\nwait 3\nmove 300 430\nwait 3\nup left\n");
  // A result of -1 alone would not show that the script has made its first move, so x = 10 is
  // required too.
  EXPECT_TRUE(pollUntil([] { return zoneClicked() == -1 && gPointerX == 10; }));
  EXPECT_TRUE(pollUntil([] { return zoneClicked() == 1; }));
  EXPECT_TRUE(pollUntil([] { return zoneClicked() == -1 && mouseState() == 0; }));
}

TEST_F(HotZonesTest, RightOrMiddleAloneClickNothingButKeepTheWaitGoing) {
  ASSERT_TRUE(addZone(100, 100, 200, 200, 0));
  play("move 150 150\ndown right\nwait 10\nup right\nwait 2\ndown middle\nwait 2\nup middle\n");
  ASSERT_TRUE(pollUntil([] { return mouseState() == host::kMouseRight; }));
  EXPECT_EQ(zoneClicked(), -1);
  const std::uint64_t from = h.clock().ticksSinceOrigin();
  EXPECT_EQ(waitReleaseInZone(0), 1);
  // The right button stays down for 10 ticks; the bound of 9 leaves one for the polling done
  // before the start time was read.
  EXPECT_GE(h.clock().ticksSinceOrigin() - from, 9u);
  ASSERT_TRUE(pollUntil([] { return mouseState() == host::kMouseMiddle; }));
  EXPECT_EQ(zoneClicked(), -1);
  EXPECT_EQ(waitReleaseInZone(0), 1);
}

TEST_F(HotZonesTest, LeavingTheZoneWhileHeldEndsTheWaitWithNo) {
  ASSERT_TRUE(addZone(100, 100, 200, 200, 0));
  play("move 150 150\ndown left\nwait 4\nmove 250 150\nwait 4\nup left\n");
  ASSERT_TRUE(pollUntil([] { return zoneClicked() == 0; }));
  // The wait ends at x = 250, beyond the zone's right edge of 200, with 0 for "left" where a
  // release inside gives 1.
  EXPECT_EQ(waitReleaseInZone(0), 0);
  EXPECT_EQ(gPointerX, 250);
  EXPECT_EQ(waitReleaseInZone(0), 0);  // already outside: at once
}

TEST_F(HotZonesTest, WithoutTheMouseNothingIsPolledAndNothingWaits) {
  // The zone covers the whole screen, so a -1 below cannot come from the pointer missing it.
  ASSERT_TRUE(addZone(0, 0, 639, 479, 0));
  hidePointer();
  gMouseWanted = false;
  const int counter = h.mouse().showCounter();
  showPointer();
  EXPECT_EQ(h.mouse().showCounter(), counter);
  play("move 20 20\ndown left\nwait 30\nup left\n");
  const std::uint64_t from = h.clock().ticksSinceOrigin();
  EXPECT_EQ(mouseState(), 0);
  EXPECT_EQ(zoneClicked(), -1);
  EXPECT_EQ(zoneUnderPointer(), -1);
  EXPECT_EQ(pointInZone(0), 0);
  EXPECT_EQ(waitReleaseInZone(0), 0);
  // An unchanged tick count shows that none of the five calls waited, although the script holds
  // the button for 30 ticks.
  EXPECT_EQ(h.clock().ticksSinceOrigin(), from);
}

TEST_F(HotZonesTest, NoDriverMeansNoMouse) {
  h.mouse().setPresent(false);
  EXPECT_EQ(detectMouse(), 0);
  EXPECT_FALSE(gMousePresent);
}

TEST_F(HotZonesTest, PushAndPopSwapTheCurrentList) {
  makeBoardList();
  ASSERT_TRUE(addZone(272, 393, 368, 413, 0));
  popZones();  // nothing pushed: the main list stays
  EXPECT_EQ(currentZones().size(), 1u);
  {
    CurrentZones boardList(board, 25);
    ASSERT_TRUE(boardList.pushed());
    EXPECT_EQ(currentZones().size(), 25u);
    EXPECT_EQ(zoneStackDepth(), 1);
    pointAt(300, 400);
    EXPECT_EQ(zoneUnderPointer(), -1);  // the New button is not in the board list
  }
  EXPECT_EQ(zoneStackDepth(), 0);
  pointAt(300, 400);
  EXPECT_EQ(zoneUnderPointer(), 0);
}

TEST_F(HotZonesTest, AFullListRefusesMoreZones) {
  for (int i = 0; i < kDefaultZones; ++i) ASSERT_TRUE(addZone(i, 0, i, 0, 0));
  EXPECT_FALSE(addZone(0, 0, 9, 9, 0));
  EXPECT_EQ(currentZones().size(), static_cast<std::size_t>(kDefaultZones));

  std::array<HotZone, 2> two{};
  // The array sets the limit, here two zones. Being declared after it, the guard is destroyed
  // first and pops the list while the array still exists.
  CurrentZones box(two, 0);
  ASSERT_TRUE(addZone(1, 1, 2, 2, 0));
  ASSERT_TRUE(addZone(3, 3, 4, 4, 1));
  EXPECT_FALSE(addZone(5, 5, 6, 6, 0));
  EXPECT_EQ(two[1].extra, 0);
}

TEST_F(HotZonesTest, AKindOneZoneStartsWithExtraZero) {
  std::array<HotZone, 2> zones{};
  zones[0].extra = 77;
  zones[1].extra = 77;
  CurrentZones list(zones, 0);
  ASSERT_TRUE(addZone(0, 0, 1, 1, 1));
  ASSERT_TRUE(addZone(0, 0, 1, 1, 0));
  EXPECT_EQ(zones[0].extra, 0);
  EXPECT_EQ(zones[1].extra, 77);  // other kinds keep it
}

TEST_F(HotZonesTest, TheStackHoldsAHundredLists) {
  std::array<HotZone, 1> one{};
  for (int i = 0; i < kZoneStackDepth; ++i) ASSERT_TRUE(pushZones(one, 1)) << i;
  std::array<HotZone, 3> three{};
  EXPECT_FALSE(pushZones(three, 3));
  EXPECT_EQ(currentZones().size(), 1u);  // the refused list did not become current
  {
    CurrentZones refused(three, 3);
    EXPECT_FALSE(refused.pushed());
  }
  EXPECT_EQ(zoneStackDepth(), kZoneStackDepth);  // and its guard popped nothing
  // The same array was pushed once per level, so each level needs its own pop.
  for (int i = 0; i < kZoneStackDepth; ++i) popZones();
  EXPECT_EQ(zoneStackDepth(), 0);
  EXPECT_EQ(currentZones().size(), 0u);  // the default list, still empty
  popZones();
  EXPECT_EQ(zoneStackDepth(), 0);
}

TEST_F(HotZonesTest, CountsStayWithinTheList) {
  std::array<HotZone, 4> four{};
  CurrentZones list(four, 9);  // more than it holds: all four
  EXPECT_EQ(currentZones().size(), 4u);
  dropZones(-3);
  EXPECT_EQ(currentZones().size(), 4u);
  dropZones(3);
  EXPECT_EQ(currentZones().size(), 1u);
  // One zone is left, and dropping five stops at zero instead of going negative.
  dropZones(5);
  EXPECT_EQ(currentZones().size(), 0u);
  EXPECT_EQ(pointInZone(0), 0);
  EXPECT_EQ(pointInZone(-1), 0);
  setZone(0, 0, 1, 1, 3);  // beyond the zones in use: ignored
  EXPECT_EQ(four[3].x2, 0);
  ASSERT_TRUE(addZone(10, 10, 20, 20, 0));
  // Zone 0 is in use now, so its rectangle is replaced: (35, 35) hits the new one and lies outside
  // the old 10 to 20.
  setZone(30, 30, 40, 40, 0);
  pointAt(35, 35);
  EXPECT_EQ(zoneUnderPointer(), 0);
}

TEST_F(HotZonesTest, PointerShowsAndHidesThroughTheDriver) {
  EXPECT_TRUE(h.mouse().pointerVisible());
  {
    PointerHidden hidden;
    EXPECT_FALSE(h.mouse().pointerVisible());
  }
  EXPECT_TRUE(h.mouse().pointerVisible());
  setMousePosition(123, 45);
  EXPECT_EQ(mouseState(), 0);
  EXPECT_EQ(gPointerX, 123);
  EXPECT_EQ(gPointerY, 45);
}

}  // namespace
}  // namespace crossmere
