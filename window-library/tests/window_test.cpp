#include "window-library/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/core/host.h"
#include "window-library/application.h"
#include "window-library/button.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

const FrameColours kFrameColours{15, 10, 15, 4, 10};
const ButtonColours kButtonColours{15, 10, 0, 4, 10, 0, 14};

// A window that reports its own destruction.
class WatchedWindow : public Window {
 public:
  WatchedWindow(int x, int y, int w, int h, bool* gone)
      : Window(x, y, w, h, 7, "Watched", kFrameColours), gone_(gone) {}
  ~WatchedWindow() override { *gone_ = true; }

 private:
  bool* gone_;
};

// The application with its desktop (screen y 20 to 459) on the headless host.
class WindowTest : public DesktopTest {
 protected:
  Window* addWindow(int x, int y, int w, int h, WindowFlags flags) {
    auto* win = new Window(x, y, w, h, 7, "Test", kFrameColours);
    win->windowFlags = flags;
    desktop->insert(win);
    return win;
  }

  void post(std::uint16_t what, std::uint16_t code) {
    Event e;
    e.what = what;
    e.code = code;
    queue.put(e);
  }
  // The application's loop, until the script is used up and nothing more arrives.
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
};

TEST_F(WindowTest, FrameAndClientSitInsideTheWindow) {
  Window* win = addWindow(100, 50, 300, 200, kWinMovable);
  ASSERT_NE(win->frame, nullptr);
  ASSERT_NE(win->client, nullptr);
  EXPECT_EQ(win->frame->owner, win);
  EXPECT_EQ(win->client->owner, win);
  EXPECT_EQ(win->frame->origin, Point(1, 1));
  EXPECT_EQ(win->frame->size, Point(297, 197));  // 298 by 198: the window less 2 each way
  EXPECT_EQ(win->client->origin, Point(6, 33));
  EXPECT_EQ(win->client->size, Point(299 - 12 - 1, 199 - 39 - 1));
  EXPECT_EQ(win->frameHeight, 40);
  EXPECT_EQ(win->dragMode, 0);
  EXPECT_EQ(win->name, "Window");
  EXPECT_TRUE(win->state & kStateActive);
  EXPECT_TRUE(win->frame->state & kStateActive);

  // Contents go into the client.
  auto* v = new View(0, 0, 10, 10, 1);
  win->insert(v);
  EXPECT_EQ(v->owner, win->client);
  destroyView(v);
  EXPECT_EQ(win->client->first, nullptr);
}

struct KeyDragCase {
  const char* keys;
  Point originChange;
  Point sizeChange;
};

TEST_F(WindowTest, MoveCommandDragsFromTheKeyboard) {
  const KeyDragCase cases[] = {
      {"key Right Right Down Enter", {2, 1}, {0, 0}},
      {"press Ctrl\nkey Right\nrelease Ctrl\nkey Up Enter", {5, -1}, {0, 0}},
      {"key PgDn Left Enter", {-1, 5}, {0, 0}},
      {"press Shift\nkey Right Down Down\nrelease Shift\nkey Enter", {0, 0}, {1, 2}},
      // Esc puts everything back.
      {"key Right\npress Shift\nkey Down\nrelease Shift\nkey Esc", {0, 0}, {0, 0}},
  };
  for (const KeyDragCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Window* win = addWindow(100, 50, 300, 200, kWinMovable | kWinResizable);
    const Point origin = win->origin, size = win->size;
    post(kEventCommand, kCmdMove);
    play(c.keys);
    runUntilIdle();
    EXPECT_EQ(win->origin, origin + c.originChange);
    EXPECT_EQ(win->size, size + c.sizeChange);
    EXPECT_EQ(win->dragMode, 0);
    EXPECT_FALSE(win->state & kStateDragging);
    destroyView(win);
  }
}

TEST_F(WindowTest, MoveCommandOnAFixedWindowIsConsumedAndMovesNothing) {
  Window* win = addWindow(100, 50, 300, 200, kWinCloseBox);
  const Point origin = win->origin;
  EXPECT_EQ(sendMessage(win, kEventCommand, kCmdMove, nullptr), win);
  EXPECT_EQ(win->origin, origin);
  EXPECT_FALSE(win->state & kStateDragging);
}

TEST_F(WindowTest, ZoomFillsTheDesktopAndZoomingAgainRestoresTheExactBounds) {
  Window* win = addWindow(37, 61, 251, 173, kWinZoomBox);
  const Point origin = win->origin, size = win->size;

  EXPECT_EQ(sendMessage(win, kEventCommand, kCmdZoom, nullptr), win);
  EXPECT_EQ(win->origin, Point(0, 0));
  EXPECT_EQ(win->size, desktop->size);
  EXPECT_TRUE(win->state & kStateZoomed);
  EXPECT_EQ(win->client->size.x, desktop->size.x - 13);  // the client grew with it

  sendMessage(win, kEventCommand, kCmdZoom, nullptr);
  EXPECT_EQ(win->origin, origin);
  EXPECT_EQ(win->size, size);
  EXPECT_FALSE(win->state & kStateZoomed);
}

TEST_F(WindowTest, CloseCommandDestroysTheWindowAndTheNextOneBecomesActive) {
  Window* below = addWindow(10, 10, 200, 150, 0);
  bool gone = false;
  auto* win = new WatchedWindow(100, 50, 300, 200, &gone);
  desktop->insert(win);
  EXPECT_FALSE(below->state & kStateActive);

  post(kEventCommand, kCmdClose);
  runUntilIdle();
  EXPECT_TRUE(gone);
  EXPECT_EQ(desktop->last, below);
  EXPECT_EQ(desktop->current, below);
  EXPECT_TRUE(below->state & kStateActive);
}

TEST_F(WindowTest, NextAndPreviousWindowCommandsCycleTheDesktop) {
  Window* a = addWindow(10, 10, 200, 150, 0);
  Window* b = addWindow(40, 40, 200, 150, 0);
  Window* c = addWindow(70, 70, 200, 150, 0);
  ASSERT_EQ(desktop->current, c);

  struct Step {
    Command command;
    Window* front;
  };
  // 20 walks down the stack (the window below the front comes up), 21 the other way.
  const Step steps[] = {
      {kCmdNextWindow, b}, {kCmdNextWindow, c}, {kCmdPrevWindow, a}, {kCmdPrevWindow, b}};
  for (const Step& s : steps) {
    post(kEventCommand, s.command);
    runUntilIdle();
    EXPECT_EQ(desktop->last, s.front);
    EXPECT_EQ(desktop->current, s.front);
    for (Window* w : {a, b, c}) {
      const bool front = w == s.front;
      EXPECT_EQ((w->state & kStateActive) != 0, front);
      EXPECT_EQ((w->frame->state & kStateActive) != 0, front);
      EXPECT_EQ((w->client->state & kStateActive) != 0, front);
    }
  }
}

TEST_F(WindowTest, TabAndShiftTabMoveTheFocusThroughTheClient) {
  Window* win = addWindow(100, 50, 300, 200, 0);
  Button* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new Button(Rect(10 + 70 * i, 10, 65, 32), 7, "B", static_cast<Command>(1000 + i),
                            kButtonColours, false, 0);
    win->insert(buttons[i]);
  }
  ASSERT_EQ(win->client->current, buttons[2]);

  struct Step {
    const char* key;
    int current;
  };
  const Step steps[] = {{"key Tab", 0}, {"key Tab", 1}, {"key Shift+Tab", 0}, {"key Shift+Tab", 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    play(s.key);
    runUntilIdle();
    EXPECT_EQ(win->client->current, buttons[s.current]);
    EXPECT_TRUE(buttons[s.current]->state & kStateFocused);
  }
}

TEST_F(WindowTest, BoxesWidenTheMinimumSize) {
  struct Case {
    WindowFlags flags;
    int narrowest;  // in the size form
  };
  const Case cases[] = {{0, 19}, {kWinCloseBox, 19 + 27}, {kWinCloseBox | kWinZoomBox, 19 + 54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Window* win = addWindow(100, 50, 300, 200, c.flags);
    EXPECT_EQ(win->minimumSize(), Point(20 + (c.narrowest - 19), 20 + 40));
    win->resizeTo(c.narrowest - 1, win->size.y);
    EXPECT_EQ(win->size.x, 299);
    win->resizeTo(c.narrowest, win->size.y);
    EXPECT_EQ(win->size.x, c.narrowest);
    destroyView(win);
  }
}

TEST_F(WindowTest, TitleBarMayGoTenPixelsAboveTheDesktop) {
  Window* win = addWindow(100, 50, 300, 200, kWinMovable);
  win->moveTo(100, -11);
  EXPECT_EQ(win->origin.y, 50);
  win->moveTo(100, -10);
  EXPECT_EQ(win->origin.y, -10);
}

// ---- Dialogs --------------------------------------------------------------------------------

class DialogTest : public WindowTest {
 protected:
  Dialog* makeDialog() { return new Dialog(100, 100, 300, 150, 7, "Dialog", kFrameColours); }
};

TEST_F(DialogTest, IsAFixedSizeMovableWindow) {
  Dialog* d = makeDialog();
  EXPECT_EQ(d->name, "Dialog");
  EXPECT_EQ(d->windowFlags, kWinMovable);
  EXPECT_EQ(d->growWithOwner.x | d->growWithOwner.y | d->moveWithOwner.x | d->moveWithOwner.y, 0);
  destroyView(d);
}

TEST_F(DialogTest, EscEndsTheModalRunWithCancelEvenWithoutButtons) {
  Dialog* d = makeDialog();
  play("key Esc");
  EXPECT_EQ(desktop->runModal(d), kCmdCancel);
  EXPECT_EQ(d->owner, nullptr);  // inserted only for the run
  destroyView(d);
}

TEST_F(DialogTest, CommandsTwoToFiveEndTheModalRunWithThemselves) {
  for (Command c : {kCmdCancel, kCmdOk, kCmdHelp, kCmdNo}) {
    SCOPED_TRACE(c);
    Dialog* d = makeDialog();
    post(kEventCommand, 1000);  // not a dialog's command: the run goes on
    post(kEventCommand, c);
    EXPECT_EQ(desktop->runModal(d), c);
    EXPECT_EQ(queue.waiting(), 0);
    destroyView(d);
  }
}

TEST_F(DialogTest, ADialogNotRunModallyLeavesItsCommandsAlone) {
  Dialog* d = makeDialog();
  desktop->insert(d);
  for (Command c : {kCmdCancel, kCmdOk, kCmdHelp, kCmdNo}) {
    EXPECT_EQ(sendMessage(d, kEventCommand, c, nullptr), nullptr);
    EXPECT_EQ(d->modalResult, 0);
  }
}

TEST_F(DialogTest, EnterThatNobodyUsedComesBackAsABroadcast) {
  Dialog* d = makeDialog();
  desktop->insert(d);
  EXPECT_NE(sendMessage(d, kEventKey, 0x1C0D, nullptr), nullptr);
  ASSERT_EQ(queue.waiting(), 1);
  Event e;
  queue.get(e);
  EXPECT_EQ(e.what, kEventBroadcast);
  EXPECT_EQ(e.code, kBroadcastEnter);
  EXPECT_EQ(e.infoPointer, nullptr);
}

TEST_F(DialogTest, MoveCommandStartsAKeyboardMove) {
  Dialog* d = makeDialog();
  desktop->insert(d);
  post(kEventCommand, kCmdMove);
  play("key Left Left Up Enter");
  runUntilIdle();
  EXPECT_EQ(d->origin, Point(98, 99));
  EXPECT_EQ(d->size, Point(299, 149));
}

TEST_F(DialogTest, ButtonsEndTheModalRun) {
  Dialog* d = makeDialog();
  d->insert(new Button(Rect(20, 20, 65, 32), 7, "~Y~es", kCmdYes, kButtonColours, false, 0));
  d->insert(new Button(Rect(120, 20, 65, 32), 7, "~N~o", kCmdNo, kButtonColours, true, 0));
  play("key y");
  EXPECT_EQ(desktop->runModal(d), kCmdYes);
  play("key Enter");  // the focused No button takes it
  EXPECT_EQ(desktop->runModal(d), kCmdNo);
  destroyView(d);
}

}  // namespace

}  // namespace winlib
