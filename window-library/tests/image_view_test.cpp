#include "window-library/image_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/group.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

constexpr int kScreenColour = 6;

// Passive views in a bare root group over a screen of colour 6 (page 0) and colour 5 (page
// 1, where the image view composes).
class ImageViewTest : public LibraryTest {
 protected:
  std::unique_ptr<Group> root;

  void SetUp() override {
    LibraryTest::SetUp();
    host::Kit& kit = host::kit();
    for (int page = 0; page < 2; ++page) {
      kit.setActivePage(page);
      kit.setColor(page == 0 ? kScreenColour : 5);
      kit.fillRect(0, 0, gMaxX, gMaxY);
    }
    kit.setActivePage(0);
    root = std::make_unique<Group>(0, 0, 640, 480, 0);
    root->setState(kStateVisible, true, false);
  }
  int at(int x, int y) { return h.vga().pixel(0, x, y); }
};

// A 96 x 46 picture: row k (from the bottom) is 48 pixels of 1 + k % 7, then 48 of 8 + k % 7.
std::vector<std::uint8_t> twoColumns() {
  std::vector<std::uint8_t> runs;
  for (int k = 0; k < 46; ++k) {
    runs.insert(runs.end(), {std::uint8_t(1 + k % 7), 48, std::uint8_t(8 + k % 7), 48});
  }
  return runs;
}

// At x 101 the view composes at 101 & 7 = 5 on page 1; the copy must still land at 101.
TEST_F(ImageViewTest, APictureFillsTheInsideOfItsBevelFromTheBottomLeft) {
  const std::vector<std::uint8_t> runs = twoColumns();
  auto* view = new ImageView(Rect(101, 80, 100, 50), 0, BevelColours{15, 8}, runs, runs.size() / 2,
                             kBevelRaised, 2);
  root->insert(view);
  // The frame: x 101..200, y 80..129; the inside x 103..198, y 82..127.
  EXPECT_TRUE(expectBevel(h.vga(), 0, Rect(101, 80, 200, 129), 2, 15, 8));
  for (int k = 0; k < 46; ++k)
    for (int x = 0; x < 96; ++x)
      ASSERT_EQ(at(103 + x, 127 - k), x < 48 ? 1 + k % 7 : 8 + k % 7) << x << "," << k;
  // Nothing outside the view.
  EXPECT_EQ(at(100, 100), kScreenColour);
  EXPECT_EQ(at(201, 100), kScreenColour);
  EXPECT_EQ(at(150, 79), kScreenColour);
  EXPECT_EQ(at(150, 130), kScreenColour);
}

TEST_F(ImageViewTest, AShortPictureLeavesTheRestOfTheInsideAsPageOneHadIt) {
  const std::vector<std::uint8_t> runs{3, 10};
  root->insert(
      new ImageView(Rect(96, 80, 100, 50), 0, BevelColours{15, 8}, runs, 1, kBevelSunken, 2));
  EXPECT_TRUE(expectBevel(h.vga(), 0, Rect(96, 80, 195, 129), 2, 8, 15));
  for (int x = 98; x <= 193; ++x) EXPECT_EQ(at(x, 127), x < 108 ? 3 : 5) << x;
  EXPECT_EQ(at(120, 100), 5);
}

// A damaged picture: more pixels than the inside holds, and a run count past the buffer.
// Neither reaches the frame or outside the view.
TEST_F(ImageViewTest, ADamagedPictureStaysInsideTheFrame) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> runs;
    std::size_t runCount;
  };
  std::vector<std::uint8_t> tooMany = twoColumns();
  for (int i = 0; i < 40; ++i) tooMany.insert(tooMany.end(), {9, 255});
  const Case cases[] = {
      {"past the top row", tooMany, tooMany.size() / 2},
      {"run count past the buffer", {9, 255, 9, 255}, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root = std::make_unique<Group>(0, 0, 640, 480, 0);
    root->setState(kStateVisible, true, false);
    root->insert(new ImageView(Rect(96, 80, 100, 50), 0, BevelColours{15, 8}, c.runs, c.runCount,
                               kBevelRaised, 2));
    EXPECT_TRUE(expectBevel(h.vga(), 0, Rect(96, 80, 195, 129), 2, 15, 8));
    EXPECT_EQ(at(150, 79), kScreenColour);
  }
}

// Style 1 looks raised (first colour on top and left), style 2 sunken; the inside and the
// screen around stay as they were.
TEST_F(ImageViewTest, ABevelPanelIsRaisedOrSunken) {
  struct Case {
    const char* what;
    int style;
    int topLeft, bottomRight;
  };
  const Case cases[] = {
      {"raised", kBevelRaised, 15, 8},
      {"sunken", kBevelSunken, 8, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root->insert(new BevelPanel(Rect(50, 40, 60, 30), 15, 8, 3, c.style));
    // x 50..109, y 40..69, three rings.
    EXPECT_TRUE(expectBevel(h.vga(), 0, Rect(50, 40, 109, 69), 3, c.topLeft, c.bottomRight));
    for (int y = 43; y <= 66; ++y)
      for (int x = 53; x <= 106; ++x) ASSERT_EQ(at(x, y), kScreenColour) << x << "," << y;
    EXPECT_EQ(at(49, 50), kScreenColour);
    EXPECT_EQ(at(110, 50), kScreenColour);
    destroyView(root->last);
  }
}

}  // namespace

}  // namespace winlib
