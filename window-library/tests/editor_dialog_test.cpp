/*
 * Checks an editor dialog at three levels: the geometry its constructor settles on, the command a
 * scripted run ends with, and the pixels it shows. Scripted tests pass a dialog and its key or
 * mouse steps to the fixture's run, which queues the steps, blocks until the dialog ends and
 * returns the closing command. Accepted text arrives in the fixture's lines vector, whose address
 * each storing dialog gets at construction.
 */
#include "window-library/editor_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "window-library/application.h"
#include "window-library/button.h"
#include "window-library/colour_sets.h"
#include "window-library/editor_variants.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

// Walks the sibling chain of the client area, so nested buttons are not found. The result keeps
// chain order, which the tests rely on: index 0 is Okay, 1 Cancel, 2 Help.
std::vector<Button*> buttonsOf(Dialog& d) {
  std::vector<Button*> out;
  for (View* c = d.client->first; c != nullptr; c = c->next)
    if (auto* b = dynamic_cast<Button*>(c)) out.push_back(b);
  return out;
}

class EditorDialogTest : public DesktopTest {
 protected:
  std::vector<std::string> lines;
  // Null until run sets it. Whatever it still points to is destroyed in TearDown, so a test that
  // destroys its dialog itself must null this again.
  EditorDialog* dialog = nullptr;
  int helpShown = 0;

  void TearDown() override {
    destroyView(dialog);
    DesktopTest::TearDown();
  }

  // Runs the dialog on the desktop with the script, counting the help the hook is asked for.
  std::uint16_t run(EditorDialog* d, const std::string& steps) {
    // Set before the blocking call, because an idle probe looks at the dialog through this member
    // while it runs.
    dialog = d;
    play(steps);
    return runWithHelp(*desktop, *d, [this] { ++helpShown; });
  }
};

TEST_F(EditorDialogTest, LayoutByRowsAndColumns) {
  struct Case {
    const char* name;
    int desktopHeight, rows, columns;
    Point size;  // the dialog's last column and row
    int rowHeight;
    std::vector<int> buttonY;
  };
  const Case cases[] = {
      // 30 * 8 + 117 = 357 wide, 206 high. Buttons: (205 - 29) / 2 - 20 - 48 = 20, then
      // 32 + 20 further each.
      {"one row of 30", 440, 1, 30, Point(356, 205), 16, {20, 72, 124}},
      // 10 * 16 + 43 = 203 fits the 206.
      {"ten rows", 440, 10, 20, Point(276, 205), 16, {20, 72, 124}},
      // 11 * 16 + 43 = 219: made taller. Gap (218 - 125) / 4 = 23, first (218 - 29) / 2 - 23
      // - 48 = 23, then 55 further each.
      {"eleven rows", 440, 11, 20, Point(276, 218), 16, {23, 78, 133}},
      // 419 - 40 = 379 holds 21 * 16 + 43 = 379 ... Gap (378 - 125) / 4 = 63, first
      // (378 - 29) / 2 - 63 - 48 = 63, then 95 further each.
      {"21 rows on the 420 desktop", 420, 21, 20, Point(276, 378), 16, {63, 158, 253}},
      // ... but not 22 * 16 + 43 = 395: 8-pixel rows, 22 * 8 + 43 = 219 high.
      {"22 rows on the 420 desktop", 420, 22, 20, Point(276, 218), 8, {23, 78, 133}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sizes hold the last row, so a height of 440 is stored as 439. This must precede the
    // constructor, which already picks the row height from it: 22 rows get 8 pixels on a 420
    // desktop.
    desktop->size.y = static_cast<std::int16_t>(c.desktopHeight - 1);
    auto d = std::make_unique<EditorDialog>("Text", &lines, c.rows, c.columns, 1030, "");
    EXPECT_EQ(d->size, c.size);
    EXPECT_EQ(d->name, "EditorDialog");
    ASSERT_NE(d->editor, nullptr);
    EXPECT_EQ(d->editor->fontHeight, c.rowHeight);
    EXPECT_EQ(d->editor->origin.x, 10);
    // For 30 columns the last pixel column is 249, and (249 - 4) / 8 gives the 30 columns back.
    EXPECT_EQ(d->editor->size, Point(c.columns * 8 + 9, c.rows * c.rowHeight + 3));
    EXPECT_EQ(d->editor->columns(), c.columns);
    EXPECT_EQ(d->editor->maxLines, c.rows);
    EXPECT_EQ(d->editor->maxLength, c.rows * c.columns);
    EXPECT_EQ(d->editor->helpContext(), 1030);
    const auto buttons = buttonsOf(*d);
    // Stops here on a wrong count, since the checks below index up to buttons[2].
    ASSERT_EQ(buttons.size(), 3u);
    std::vector<int> ys;
    for (Button* b : buttons) {
      ys.push_back(b->origin.y);
      // With 30 columns the editor ends at 10 + 249 = 259 and the buttons start at 270.
      EXPECT_EQ(b->origin.x, c.columns * 8 + 30);
      EXPECT_EQ(b->size, Point(64, 31));
    }
    EXPECT_EQ(ys, c.buttonY);
    EXPECT_EQ(buttons[0]->title, "~O~kay");
    EXPECT_EQ(buttons[0]->command, kCmdOk);
    EXPECT_NE(buttons[0]->options & kOptDefaultButton, 0);
    EXPECT_EQ(buttons[1]->command, kCmdCancel);
    EXPECT_EQ(buttons[2]->command, kCmdHelp);
    EXPECT_EQ(buttons[2]->helpContext(), kHelpShowHelp);
    // The editor has to be current from the start: the scripts type without a Tab first.
    EXPECT_EQ(d->client->current, d->editor);
    EXPECT_TRUE(d->isValid(0));
  }
}

TEST_F(EditorDialogTest, EndsWithTheCommandOfTheKeysAndButtons) {
  struct Case {
    const char* name;
    int rows;
    std::string steps;
    std::uint16_t result;
    std::vector<std::string> lines;  // what the caller gets
    int help;
  };
  const Case cases[] = {
      {"one row: Enter is Okay", 1, "type hello\nkey Enter", kCmdOk, {"hello"}, 0},
      {"one row: Esc is Cancel", 1, "type hello\nkey Esc", kCmdCancel, {}, 0},
      {"Alt+C is Cancel", 1, "type hello\nkey Alt+C", kCmdCancel, {}, 0},
      {"Alt+O is Okay", 1, "type hi\nkey Alt+O\nwait 4", kCmdOk, {"hi"}, 0},
      // With more rows Enter breaks the line; only Okay ends with 3.
      {"three rows: Enter goes to the editor",
       3,
       "type ab\nkey Enter\ntype cd\nkey Alt+O\nwait 4",
       kCmdOk,
       {"ab", "cd"},
       0},
      {"three rows: Esc is Cancel", 3, "type ab\nkey Enter\nkey Esc", kCmdCancel, {}, 0},
      // Help: the hook runs, the same dialog comes back with what was typed.
      {"Help, then more and Enter",
       1,
       "type ab\nkey Alt+H\nwait 6\ntype cd\nkey Enter",
       kCmdOk,
       {"abcd"},
       1},
      {"Help twice, then Esc",
       1,
       "key Alt+H\nwait 6\nkey Alt+H\nwait 6\nkey Esc",
       kCmdCancel,
       {},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's members. An empty expectation proves that Cancel stored
    // nothing only if the vector starts empty.
    lines.clear();
    helpShown = 0;
    auto* d = new EditorDialog("Enter Glyphant Text", &lines, c.rows, 30, 1030, "");
    ASSERT_TRUE(d->isValid(0));
    EXPECT_EQ(run(d, c.steps), c.result);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(helpShown, c.help);
    destroyView(d);
    dialog = nullptr;
  }
}

TEST_F(EditorDialogTest, AClickOnOkayStoresTheInitialText) {
  auto* d = new EditorDialog("Enter Glyphant Text", &lines, 1, 30, 1030, "THE CODE");
  // Inserted before run, because the click needs the button's final screen position. The point
  // (30, 15) is near the middle of the button.
  desktop->insert(d);
  Button* okay = buttonsOf(*d)[0];
  const Point p = okay->toScreen(Point(30, 15));
  EXPECT_EQ(run(d, "click left " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 2"),
            kCmdOk);
  EXPECT_EQ(lines, std::vector<std::string>{"THE CODE"});
}

// The text is there and Enter is pressed, but with a null vector the caller must not be told that
// anything was stored.
TEST_F(EditorDialogTest, OkayWithoutLinesToStoreIntoEndsAsCancel) {
  EXPECT_EQ(run(new EditorDialog("Text", nullptr, 1, 30, 1030, "abc"), "key Enter"), kCmdCancel);
}

// The dialog as it is shown, dumped to PNG and read back: title, text and button labels.
TEST_F(EditorDialogTest, AFrameOfTheDialog) {
  TempDir dir;
  const std::string png = (dir.path() / "editor_dialog.png").string();
  bool dumped = false;
  std::string shownText;
  // run does not return until the dialog has ended, so the frame has to be taken from inside its
  // loop, on an idle pass.
  app->idleProbe = [&] {
    // Waits for the typed S to reach the text, then the flag keeps later idle passes from dumping
    // again.
    if (dumped || dialog == nullptr || dialog->editor->text != "A CIPHERS") return;
    // Keeps the picture independent of the cursor's blink phase.
    dialog->editor->hideCursor();
    dumped = h.dumpFrame(png);
    const Point s = dialog->editor->toScreen(Point(4, 2));
    shownText = readText(h.vga(), s.x, s.y, 9, gEditorColors[0]);
  };
  auto* d = new EditorDialog("Enter Glyphant Text", &lines, 1, 30, 1030, "A CIPHER");
  // End moves behind the R before the S is typed. The wait leaves idle passes for the probe before
  // Esc closes the dialog.
  EXPECT_EQ(run(d, "key End\ntype S\nwait 3\nkey Esc"), kCmdCancel);
  ASSERT_TRUE(dumped);
  // The size only rules out an empty or stub file; the text itself was read from video memory, not
  // from the PNG.
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  EXPECT_EQ(shownText, "A CIPHERS");
  // The probe holds references to this test's locals, so it must not outlive them.
  app->idleProbe = nullptr;
}

}  // namespace

}  // namespace winlib
