#include <string>
#include <utility>

#include "word-tiles/tests/fixture.h"
#include "word-tiles/window_kit.h"

namespace crossmere {
namespace {

class WindowKitTest : public CrossmereTest {
 protected:
  void SetUp() override {
    CrossmereTest::SetUp();
    WindowRecord colours;
    setWindowColours(colours, 7, 15, 8);
  }
  void TearDown() override {
    h.setTimerHook(nullptr);
    CrossmereTest::TearDown();
  }

  // Looks at the question box on every tick while it is up: its title and message and the
  // labels of its buttons, read off the screen.
  void watchQuestionBox() {
    h.setTimerHook([this] {
      // The box's bevel corners; the first look, before an answer flashes a button.
      if (ticksOpen++ > 0 || pixel(210, 180) != 15 || pixel(430, 300) != 8) return;
      title = readText(288, 183, 8, 0);     // "New Game": 320 - 4 * 8
      message = readText(268, 226, 13, 0);  // 216 + 4 * 26 - 4 * 13
      yesHot = readText(256, 261, 1, 4);    // 231 + 75 / 2 - 4 * 3
      yesRest = readText(264, 261, 2, 0);
      noHot = readText(361, 261, 1, 4);  // 332 + 37 - 4 * 2
      noRest = readText(369, 261, 1, 0);
    });
  }

  struct InputCase {
    const char* name;
    const char* steps;
    int answer;
  };
  // Each case asks the question over a noisy screen, which must come back as it was.
  template <std::size_t N>
  void expectAnswers(const InputCase (&cases)[N], const char* message, const char* boxTitle) {
    for (const InputCase& c : cases) {
      SCOPED_TRACE(c.name);
      fillNoise(static_cast<std::uint32_t>(N));
      const std::vector<std::uint8_t> before = screen();
      play(c.steps);
      EXPECT_EQ(askYesNo(message, boxTitle), c.answer);
      EXPECT_EQ(screen(), before);
      EXPECT_EQ(zoneStackDepth(), 0);
      EXPECT_TRUE(resting());
    }
  }

  std::string title, message, yesHot, yesRest, noHot, noRest;
  int ticksOpen = 0;
};

struct FrameCase {
  const char* name;
  int x1, y1, x2, y2, style;
  int innerLeft, innerTop, innerRight, innerBottom;
  int textX, textY, textColumns, textRows;
};

TEST_F(WindowKitTest, FrameStylesSetTheirInnerAndTextAreas) {
  const FrameCase cases[] = {
      // text x: inner left + 8 - (inner left mod 8); text y: inner top + ((y2 - y1) mod 16) / 2.
      // Loading box: 233 + 8 - 1 = 240; 48 mod 16 = 0; (407 - 240) / 8 = 20; (259 - 221) / 16 = 2.
      {"style 0", 228, 216, 412, 264, 0, 233, 221, 407, 259, 240, 221, 20, 2},
      // 101 + 8 - 5 = 104; 101 + (50 mod 16) / 2 = 102; (199 - 104) / 8 = 11; 47 / 16 = 2.
      {"style 1", 100, 100, 200, 150, 1, 101, 101, 199, 149, 104, 102, 11, 2},
      // 100 + 8 - 4 = 104; 100 + 1; 96 / 8 = 12; 49 / 16 = 3.
      {"style 2", 100, 100, 200, 150, 2, 100, 100, 200, 150, 104, 101, 12, 3},
      // 0 + 8 - 0 = 8; 21 + (100 mod 16) / 2 = 23; 92 / 8 = 11; 77 / 16 = 4.
      {"style 3", 0, 0, 100, 100, 3, 0, 21, 100, 100, 8, 23, 11, 4},
      // The question box: 215 + 8 - 7 = 216; 206 + 8 / 2 = 210; 209 / 8 = 26; 85 / 16 = 5.
      {"style 4", 210, 180, 430, 300, 4, 215, 206, 425, 295, 216, 210, 26, 5},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRecord r;
    drawFrame(r, c.x1, c.y1, c.x2, c.y2, c.style);
    EXPECT_EQ(r.width, c.x2 - c.x1);
    EXPECT_EQ(r.innerLeft, c.innerLeft);
    EXPECT_EQ(r.innerTop, c.innerTop);
    EXPECT_EQ(r.innerRight, c.innerRight);
    EXPECT_EQ(r.innerBottom, c.innerBottom);
    EXPECT_EQ(r.textX, c.textX);
    EXPECT_EQ(r.textY, c.textY);
    EXPECT_EQ(r.textColumns, c.textColumns);
    EXPECT_EQ(r.textRows, c.textRows);
    EXPECT_TRUE(resting());
  }
}

TEST_F(WindowKitTest, StyleFourHasATitleBarAndTwoInnerBevels) {
  WindowRecord r;
  drawFrame(r, 210, 180, 430, 300, 4);
  EXPECT_EQ(r.titleCentreX, 320);
  EXPECT_EQ(r.titleY, 183);
  EXPECT_EQ(pixel(210, 180), 15);  // title bar: light top and left
  EXPECT_EQ(pixel(430, 190), 8);   // dark right
  EXPECT_EQ(pixel(300, 200), 8);   // the title bar's bottom
  EXPECT_EQ(pixel(300, 201), 15);  // the body's top
  EXPECT_EQ(pixel(213, 250), 8);   // sunken: dark left at x1 + 3
  EXPECT_EQ(pixel(427, 250), 15);  // and light right
  EXPECT_EQ(pixel(215, 250), 15);  // raised at x1 + 5
  EXPECT_EQ(pixel(320, 250), 7);   // the face
}

TEST_F(WindowKitTest, AnUnknownStyleFillsTheFaceOnly) {
  WindowRecord r;
  drawFrame(r, 10, 10, 50, 50, 9);
  EXPECT_EQ(countColour(10, 10, 50, 50, 7), 41 * 41);
  EXPECT_EQ(r.innerRight, 0);
}

TEST_F(WindowKitTest, AClosedWindowPutsBackTheScreenBitForBit) {
  fillNoise(21);
  const std::vector<std::uint8_t> before = screen();
  WindowRecord r;
  setWindowColours(r, 7, 15, 8);
  openWindow(r, 220, 120, 4);
  EXPECT_EQ(r.open, 1);
  // One byte column beyond the window on each side: 210 / 8 - 1 = 25 to 430 / 8 + 1 = 54.
  EXPECT_EQ(r.savedLeft, 25);
  EXPECT_EQ(r.savedRight, 54);
  EXPECT_EQ(r.savedHeight, 121);
  EXPECT_NE(screen(), before);
  closeWindow(r);
  EXPECT_EQ(screen(), before);
  EXPECT_EQ(r.open, 0);
  EXPECT_TRUE(resting());
}

TEST_F(WindowKitTest, NestedWindowsCloseInTurn) {
  fillNoise(22);
  const std::vector<std::uint8_t> before = screen();
  WindowRecord outer, inner;
  openWindow(outer, 300, 200, 0);
  const std::vector<std::uint8_t> withOuter = screen();
  openWindow(inner, 100, 50, 2);
  closeWindow(inner);
  EXPECT_EQ(screen(), withOuter);
  closeWindow(outer);
  EXPECT_EQ(screen(), before);
}

TEST_F(WindowKitTest, ClosingTwiceWritesNothingTheSecondTime) {
  fillBytes(0, 0, 80, 480, 1);
  WindowRecord r;
  openWindow(r, 100, 60, 0);
  closeWindow(r);
  fillBytes(0, 0, 80, 480, 2);  // the screen moved on after the close
  closeWindow(r);
  EXPECT_EQ(countColour(0, 0, 639, 479, 2), 640 * 480);
  EXPECT_TRUE(r.savedScreen.empty());
}

TEST_F(WindowKitTest, TheLoadingBoxIsCentredWithItsTextAt244) {
  fillBytes(0, 0, 80, 480, 0);
  WindowRecord r;
  setWindowColours(r, 7, 15, 8);
  showMessageBox("^Loading Graphics...", r);
  // 8 * 20 + 24 = 184 by 48 at (320 - 92, 240 - 24).
  EXPECT_EQ(pixel(228, 216), 15);
  EXPECT_EQ(pixel(412, 264), 8);
  EXPECT_EQ(pixel(227, 216), 0);
  EXPECT_EQ(pixel(413, 264), 0);
  // Text y 221 + 12; 240 + 4 * 20 - 4 * 19 = 244.
  EXPECT_EQ(readText(244, 233, 19, 0), "Loading Graphics...");
  EXPECT_EQ(countColour(240, 233, 243, 248, 0), 0);
  closeWindow(r);
  EXPECT_EQ(countColour(0, 0, 639, 479, 0), 640 * 480);
}

TEST_F(WindowKitTest, ButtonsMarkTheirHotLettersInColourFour) {
  drawButton(272, 393, "_Alt-N_ New", 96);
  // 9 visible characters: 96 / 2 - 36 = 12 in, the label at y + 3.
  EXPECT_EQ(readText(284, 396, 5, 4), "Alt-N");
  EXPECT_EQ(readText(324, 396, 4, 0), " New");
  EXPECT_EQ(pixel(272, 393), 15);
  EXPECT_EQ(pixel(368, 413), 8);
  drawButtonPressed(272, 423, "_Alt-X_ Exit", 96);
  // 10 visible: 48 - 40 + 1 = 9 in, the label at y + 4; dark top and left.
  EXPECT_EQ(readText(281, 427, 5, 4), "Alt-X");
  EXPECT_EQ(readText(321, 427, 5, 0), " Exit");
  EXPECT_EQ(pixel(272, 423), 8);
  EXPECT_EQ(pixel(368, 443), 15);
  EXPECT_TRUE(resting());
}

TEST_F(WindowKitTest, AButtonWithoutMarksIsCentredInColourZero) {
  drawButton(100, 100, "Plain", 80);  // 40 - 20 = 20 in
  EXPECT_EQ(readText(120, 103, 5, 0), "Plain");
  EXPECT_EQ(countColour(100, 100, 180, 120, 4), 0);
  // "__" shows one "_" in colour 4; 2 characters visible by the count: 40 - 8 = 32 in.
  drawButton(100, 200, "a__b", 80);
  EXPECT_EQ(readText(132, 203, 1, 0), "a");
  EXPECT_EQ(readText(140, 203, 1, 4), "_");
  EXPECT_EQ(readText(148, 203, 1, 4), "b");
}

TEST_F(WindowKitTest, TheQuestionShowsItsTitleMessageAndButtons) {
  watchQuestionBox();
  play("wait 3\nkey y\n");
  EXPECT_EQ(askYesNo("^Restart Game?", "New Game"), 1);
  ASSERT_GT(ticksOpen, 0);
  EXPECT_EQ(title, "New Game");
  EXPECT_EQ(message, "Restart Game?");
  EXPECT_EQ(yesHot + yesRest, "Yes");
  EXPECT_EQ(noHot + noRest, "No");
  EXPECT_EQ(zoneStackDepth(), 0);
}

TEST_F(WindowKitTest, TheQuestionIsAnsweredByKeys) {
  const InputCase cases[] = {
      {"y", "key y\n", 1},
      {"Y", "key Shift+y\n", 1},
      {"n", "key n\n", 0},
      {"N", "key Shift+n\n", 0},
      {"Esc", "key Esc\n", 0},
      {"Enter and Space are ignored", "key Enter\nwait 2\nkey Space\nwait 2\nkey n\n", 0},
      {"Shift-F6 is scan code 59h: Y", "key Shift+F6\n", 1},
      {"Alt-2 is scan code 79h: y", "key Alt+2\n", 1},
      {"Alt-F7 is scan code 6Eh: n", "key Alt+F7\n", 0},
      {"other keys wait", "key a\nkey Up\nwait 2\nkey y\n", 1},
  };
  expectAnswers(cases, "^Exit to DOS?", "Exit Game");
}

TEST_F(WindowKitTest, AKeyAnswerFlashesTheButton) {
  std::uint64_t pressedAt = 0;
  h.setTimerHook([&] {
    // The No button's top line dark: pressed.
    if (pressedAt == 0 && pixel(332, 258) == 8) pressedAt = h.clock().nowMicros();
  });
  play("key n\n");
  EXPECT_EQ(askYesNo("^Exit to DOS?", "Exit Game"), 0);
  ASSERT_NE(pressedAt, 0u);
  // The first tick after the press (ticks 55 ms apart) saw it; the box closed 100 ms after
  // the press.
  const std::uint64_t shown = h.clock().nowMicros() - pressedAt;
  EXPECT_GE(shown, 45000u);
  EXPECT_LE(shown, 100000u);
}

TEST_F(WindowKitTest, TheQuestionIsAnsweredByReleasingOverAButton) {
  const InputCase cases[] = {
      {"yes", "click left 260 265\n", 1},
      {"no", "click left 360 265\n", 0},
      {"held, then released", "move 240 260\ndown left\nwait 5\nup left\n", 1},
      // Pressing Yes and releasing elsewhere answers nothing: the key that follows does.
      {"yes, slid off",
       "move 260 265\ndown left\nwait 3\nmove 100 100\nwait 3\nup left\nwait 3\nkey n\n", 0},
      // Pressing No and releasing over Yes answers nothing either.
      {"no, slid onto yes",
       "move 360 265\ndown left\nwait 3\nmove 260 265\nwait 3\nup left\nwait 3\nkey y\n", 1},
      // Sliding off and back on before the release still counts.
      {"yes, off and back",
       "move 260 265\ndown left\nwait 2\nmove 260 200\nwait 2\nmove 262 266\nwait 2\nup left\n", 1},
      {"the right button does nothing", "click right 260 265\nwait 2\nkey n\n", 0},
      {"outside the buttons", "click left 320 240\nwait 2\nkey y\n", 1},
  };
  expectAnswers(cases, "^Restart Game?", "New Game");
}

TEST_F(WindowKitTest, TheQuestionGivesTheCallersZonesBack) {
  ASSERT_TRUE(addZone(272, 393, 368, 413, 0));
  play("key y\n");
  EXPECT_EQ(askYesNo("^Restart Game?", "New Game"), 1);
  ASSERT_EQ(currentZones().size(), 1u);
  EXPECT_EQ(currentZones()[0].x1, 272);
}

TEST_F(WindowKitTest, WithoutTheMouseTheQuestionTakesKeysOnly) {
  hidePointer();
  gMouseWanted = false;
  play("click left 260 265\nwait 2\nkey n\n");
  EXPECT_EQ(askYesNo("^Restart Game?", "New Game"), 0);
}

TEST_F(WindowKitTest, TrackingShowsTheButtonPressedWhileThePointerIsOnIt) {
  drawButton(272, 393, "_Alt-N_ New", 96);
  ASSERT_TRUE(addZone(272, 393, 368, 413, 0));
  int pressedOn = 0, raisedOff = 0;
  h.setTimerHook([&] {
    const host::MouseStatus s = h.mouse().status();
    if (!(s.buttons & host::kMouseLeft)) return;
    const bool pressed = pixel(272, 393) == 8;
    if (pressed && s.y >= 393) ++pressedOn;
    if (!pressed && s.y < 393) ++raisedOff;
  });
  play("move 300 400\ndown left\nwait 4\nmove 290 300\nwait 4\nmove 300 400\nwait 4\nup left\n");
  ASSERT_TRUE(pollUntil([] { return zoneClicked() == 0; }));
  trackButton(0, 272, 393, "_Alt-N_ New", 96);
  EXPECT_EQ(zoneUnderPointer(), 0);  // released over the button
  EXPECT_GT(pressedOn, 0);
  EXPECT_GT(raisedOff, 0);
  EXPECT_EQ(pixel(272, 393), 15);  // raised at the end
  EXPECT_EQ(readText(284, 396, 5, 4), "Alt-N");
}

TEST_F(WindowKitTest, TextListsScrollAsTheyRedraw) {
  const char* const texts[] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"};
  WindowRecord r;
  // Inner 105 to 195; text y 105 + (100 mod 16) / 2 = 107; (195 - 107) / 16 = 5 lines.
  drawFrame(r, 100, 100, 300, 200, 0);
  ASSERT_EQ(r.textRows, 5);
  drawTextList(r, texts, 0, 8);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(readText(r.textX, 107 + 16 * i, 2, 0), texts[i]);
  EXPECT_EQ(countColour(r.textX, 187, r.textX + 40, 195, 0), 0);  // a sixth would not fit
  scrollTextListUp(r, texts, 1);
  const std::vector<std::uint8_t> scrolled = screen();
  drawTextList(r, texts, 1, 8);
  EXPECT_EQ(screen(), scrolled);
  scrollTextListDown(r, texts, 0);
  const std::vector<std::uint8_t> back = screen();
  drawTextList(r, texts, 0, 8);
  EXPECT_EQ(screen(), back);
  EXPECT_TRUE(resting());
}

TEST_F(WindowKitTest, PictureButtonsFrameTheirPicture) {
  std::vector<int> colours(32 * 32);
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<int>(i % 13);
  const std::vector<std::uint8_t> picture = planarPicture(colours, 4, 32);
  drawPictureButton(10, 50, picture.data());
  // The frame from (8 * 10 - 4, 50) to (8 * 10 + 164, 89), the picture at (80, 54).
  EXPECT_EQ(pixel(76, 50), 15);
  EXPECT_EQ(pixel(244, 89), 8);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(pixel(80 + x, 54 + y), colours[static_cast<std::size_t>(y * 32 + x)]);
  drawPictureButtonPressed(10, 50, picture.data());
  EXPECT_EQ(pixel(76, 50), 8);
  EXPECT_EQ(pixel(244, 89), 15);
  EXPECT_TRUE(resting());
}

}  // namespace
}  // namespace crossmere
