#include "window-library/editor_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/host.h"
#include "window-library/application.h"
#include "window-library/colour_sets.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/window.h"

namespace winlib {

namespace {

// Collects the broadcasts a cleared editor sends the desktop when it is left.
class LeftProbe : public View {
 public:
  LeftProbe() : View(0, 0, 1, 1, 7) {}
  std::vector<void*> seen;
  void handleEvent(Event& event) override {
    if (event.what == kEventBroadcast && event.code == kBroadcastEditorLeft)
      seen.push_back(event.infoPointer);
  }
};

// A dialog on the desktop (not run modally) with the framed cleared field first and a plain
// editor after it, which is current: Tab goes to the field.
class ClearedEditorTest : public DesktopTest {
 protected:
  Dialog* dialog = nullptr;
  FramedClearedEditor* field = nullptr;
  Editor* other = nullptr;
  LeftProbe* probe = nullptr;

  void build(bool enterAsDown, std::string_view text) {
    probe = new LeftProbe;
    desktop->insert(probe);
    dialog = new Dialog(50, 50, 400, 200, gDialogColor, "Fields", gFrameColors);
    field = new FramedClearedEditor(Rect(10, 10, 300, 36), gDialogColor, gEditorColors, 2, 40, 2,
                                    '\x01', 0, 9, enterAsDown);
    other = new Editor(Rect(10, 60, 300, 20), gDialogColor, {0, 15, 4, 6}, 1, 40, '\x01', 0, 9);
    dialog->insert(field);
    dialog->insert(other);
    desktop->insert(dialog);
    ASSERT_TRUE(field->setText(text));
  }

  void run(const std::string& steps) {
    play(steps);
    runUntilIdle();
  }

  // "click left x y" at a column of the field's line 0 (8 pixels a column from its left).
  std::string clickAtColumn(int column) {
    const Point p = field->toScreen(Point(column * 8 + 4, 8));
    return "click left " + std::to_string(p.x) + " " + std::to_string(p.y);
  }
};

TEST_F(ClearedEditorTest, TheFirstPrintableKeyReplacesTheTextUnlessSomethingCameFirst) {
  struct Case {
    const char* name;
    bool enterAsDown;
    std::string start;
    std::string steps;  // {c0} and {c3}: clicks at column 0 and 3
    std::string text;
    int line, column;
  };
  const Case cases[] = {
      {"Tab, then a letter", false, "old text", "key Tab\ntype x", "x", 0, 1},
      {"Tab, Right, then a letter", false, "old text", "key Tab\nkey Right\ntype x", "oxld text", 0,
       2},
      {"Tab, a click at column 3, then a letter", false, "old text", "key Tab\n{c3}\ntype x",
       "oldx text", 0, 4},
      {"Tab, a click at column 0, then a letter", false, "old text", "key Tab\n{c0}\ntype x", "x",
       0, 1},
      // Neither reaches the editor: Enter would break the line, F1 is not the field's.
      {"Tab, Enter without enterAsDown", false, "old text", "key Tab\nkey Enter", "old text", 0, 0},
      {"Tab, F1", false, "old text", "key Tab\nkey F1", "old text", 0, 0},
      {"Tab, Enter with enterAsDown", true, "ab\rcd", "key Tab\nkey Enter", "ab\rcd", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.enterAsDown, c.start);
    std::string steps = c.steps;
    for (const auto& [mark, column] : {std::pair{"{c0}", 0}, std::pair{"{c3}", 3}})
      if (const auto at = steps.find(mark); at != std::string::npos)
        steps.replace(at, 4, clickAtColumn(column));
    run(steps);
    EXPECT_EQ(field->text, c.text);
    EXPECT_EQ(field->cursorLine, c.line);
    EXPECT_EQ(field->cursorColumn, c.column);
    destroyView(dialog);
    destroyView(probe);
  }
}

TEST_F(ClearedEditorTest, LeavingTheFieldTellsTheDesktop) {
  build(false, "abc");
  probe->seen.clear();  // inserting the plain editor after it took the selection once
  run("key Tab");
  ASSERT_EQ(dialog->client->current, field);
  EXPECT_TRUE(probe->seen.empty());
  run("key Tab");
  EXPECT_EQ(probe->seen, std::vector<void*>{field});
}

TEST_F(DesktopTest, AFramedEditorKeepsTheColumnsOfItsFullWidthAndDrawsInsideItsBevel) {
  // 300 wide: (300 - 1 - 4) / 8 = 36 columns, the frame notwithstanding.
  auto* e = new FramedEditor(Rect(100, 100, 300, 40), gDialogColor, gEditorColors, 2, 80, 2, '\x01',
                             0, 9);
  EXPECT_EQ(e->columns(), 36);
  const std::string line36(36, 'w');
  ASSERT_TRUE(e->setText(line36 + "x"));
  std::vector<std::string> lines;
  EXPECT_EQ(e->getLines(lines), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{line36, "x"}));

  desktop->insert(e);
  e->hideCursor();
  const Point s = e->toScreen(Point(0, 0));
  // The text from x + 2 (the line's own margin) + 2 (the bevel), rows from y + 2.
  EXPECT_EQ(readText(h.vga(), s.x + 4, s.y + 2, 3, gEditorColors[0]), "www");
  EXPECT_EQ(readText(h.vga(), s.x + 4, s.y + 2 + 16, 1, gEditorColors[0]), "x");
  // Sunken: c5 on the top and left edges, c4 on the bottom and right.
  EXPECT_EQ(h.vga().pixel(0, s.x + 100, s.y), gEditorColors[5]);
  EXPECT_EQ(h.vga().pixel(0, s.x, s.y + 20), gEditorColors[5]);
  EXPECT_EQ(h.vga().pixel(0, s.x + 100, s.y + e->size.y), gEditorColors[4]);
  EXPECT_EQ(h.vga().pixel(0, s.x + e->size.x, s.y + 20), gEditorColors[4]);
  EXPECT_EQ(e->name, "Editor");
}

TEST_F(DesktopTest, AFramedCursorDrawnTwiceLeavesNoTrace) {
  auto* e = new FramedEditor(Rect(100, 100, 300, 40), gDialogColor, gEditorColors, 2, 80, 2, '\x01',
                             0, 9);
  desktop->insert(e);
  ASSERT_TRUE(e->setText("abc"));
  e->redraw();
  e->hideCursor();
  std::vector<std::uint8_t> before, drawn, after;
  const auto grab = [&](std::vector<std::uint8_t>& out) {
    out.clear();
    for (int y = 90; y < 150; ++y)
      for (int x = 90; x < 410; ++x) out.push_back(h.vga().pixel(0, x, y));
  };
  grab(before);
  e->showCursor();
  grab(drawn);
  e->hideCursor();
  grab(after);
  EXPECT_NE(drawn, before);
  EXPECT_EQ(after, before);
  // The cursor stands inside the bevel: the insert line at x + 2 + 2, its bottom at
  // y + 2 + 16 - 3.
  const Point s = e->toScreen(Point(0, 0));
  e->showCursor();
  EXPECT_NE(h.vga().pixel(0, s.x + 4, s.y + 15), before[(s.y + 15 - 90) * 320 + s.x + 4 - 90]);
  e->hideCursor();
}

}  // namespace

}  // namespace winlib
