/*
 * Checks the application's event loop, command switching, help texts, modal runs, window cycling
 * and teardown on a simulated screen. Small views stand in for real ones: one records the events
 * it gets, one refuses a command a set number of times, and others note their own destruction.
 * Tests queue a script or post events first and then start a loop, because run and runModal return
 * only when a result is accepted; the recorded events then show what reached the views and in
 * which order.
 */
#include "window-library/application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/core/script.h"
#include "window-library/event.h"
#include "window-library/menu_bar.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/text_view.h"

namespace winlib {

namespace {

// Scan code in the high byte, character in the low one; these keys have no character, so the low
// byte is 0. A plain 'a' arrives as 0x1E61.
constexpr KeyCode kAltX = 0x2D00, kF2 = 0x3C00, kF3 = 0x3D00, kF4 = 0x3E00, kF5 = 0x3F00;

class TestApp : public Application {
 public:
  int idles = 0;
  std::string defaultHelpText() override { return "Default hint"; }
  void onIdle() override {
    // The base call must stay: the idle broadcast the recorder counts depends on it.
    ++idles;
    Application::onIdle();
  }
};

struct Seen {
  std::uint16_t what, code;
  void* info;
  bool operator==(const Seen&) const = default;
};

// Takes keys too; writes down everything but the idle broadcast, which it only counts.
class Recorder : public View {
 public:
  // Selectable by default, so that it can become its group's current view and get the keys; the
  // test of broadcasts passes 0 instead.
  explicit Recorder(ViewOptions opts = kOptSelectable) : View(0, 0, 20, 20, 1) {
    options = opts;
    acceptedEvents |= kEventKey;
  }
  std::vector<Seen> seen;
  int idles = 0;
  void* idleInfo = nullptr;
  std::function<void(Recorder&, const Event&)> onEvent;
  void handleEvent(Event& e) override {
    // How often this broadcast comes depends on the loop's timing, so recording it would make the
    // expected lists unpredictable.
    if (e.what == kEventBroadcast && e.code == kBroadcastIdle) {
      ++idles;
      idleInfo = e.infoPointer;
      return;
    }
    // Records and leaves the event unconsumed, so it can go on to others.
    seen.push_back({e.what, e.code, e.infoPointer});
    if (onEvent) onEvent(*this, e);
  }
};

class Vetoer : public View {
 public:
  Vetoer(Command refused, int times) : View(0, 0, 10, 10, 0), refused_(refused), times_(times) {}
  int asked = 0;
  // Refuses the first times_ questions about its command. With times_ 1 the first makes asked 1,
  // and 1 > 1 is false; the second makes it 2 and is accepted. Other commands are accepted without
  // being counted.
  bool isValid(Command command) override {
    if (command != refused_) return true;
    ++asked;
    return asked > times_;
  }

 private:
  Command refused_;
  int times_;
};

class AppTest : public LibraryTest {
 protected:
  std::unique_ptr<TestApp> app;

  void SetUp() override {
    LibraryTest::SetUp();
    app = std::make_unique<TestApp>();
  }
  // Harmless in the tests that already destroyed the application themselves, as resetting an empty
  // pointer does nothing.
  void TearDown() override { app.reset(); }

  void post(std::uint16_t what, std::uint16_t code) {
    Event e;
    e.what = what;
    e.code = code;
    app->postEvent(e);
  }
};

TEST_F(AppTest, EventLoopDoesIdleWorkTurnsHotKeysIntoCommandsAndEndsOnQuit) {
  Recorder* rec = new Recorder;
  app->insert(rec);
  app->hotKeys->push(new CommandEntry(kF2, 1001));
  app->hotKeys->push(new CommandEntry(kF3, 1002));
  app->hotKeys->push(new CommandEntry(kF3, 1003));  // registered last: wins
  app->hotKeys->push(new CommandEntry(kF4, 1004));
  app->hotKeys->push(new CommandEntry(kF4, 1005));  // registered last but disabled
  app->hotKeys->push(new CommandEntry(kF5, 1006));  // disabled: F5 stays a key
  app->hotKeys->push(new CommandEntry(kAltX, kCmdQuit));
  app->disableCommand(1005);
  app->disableCommand(1006);
  // Disabling the two commands was broadcast to the views, so those entries are dropped before the
  // script starts.
  rec->seen.clear();

  play("key a F2 F3 F4 F5\nwait 3\nkey Alt+X\n");
  EXPECT_EQ(app->run(), kQuitResult);

  // F3 gives 1003, the later entry. F4 gives 1004, because the later 1005 is disabled and the
  // search goes on to the older one. F5 has no enabled entry left and arrives as a key.
  const std::vector<Seen> expected = {
      {kEventKey, 0x1E61, nullptr},   {kEventCommand, 1001, nullptr},
      {kEventCommand, 1003, nullptr}, {kEventCommand, 1004, nullptr},
      {kEventKey, kF5, nullptr},      {kEventCommand, kCmdQuit, nullptr},
  };
  EXPECT_EQ(rec->seen, expected);
  EXPECT_GT(app->idles, 0);
  EXPECT_GT(rec->idles, 0);
  EXPECT_EQ(rec->idleInfo, app.get());
}

TEST_F(AppTest, QuitEndsTheRunOnlyWhenEveryViewAcceptsIt) {
  Recorder* rec = new Recorder;
  // Refuses the run's result, kQuitResult, and not the command kCmdQuit that asks for it.
  Vetoer* veto = new Vetoer(kQuitResult, 1);
  app->insert(veto);
  app->insert(rec);
  app->hotKeys->push(new CommandEntry(kAltX, kCmdQuit));

  play("key Alt+X\nwait 2\nkey b\nwait 2\nkey Alt+X\n");
  EXPECT_EQ(app->run(), kQuitResult);
  // Asked once for each Alt+X: refused, then accepted.
  EXPECT_EQ(veto->asked, 2);
  // The quit command, the key b and the quit command again. The b in the middle can only be there
  // if the loop survived the first quit.
  ASSERT_EQ(rec->seen.size(), 3u);
  EXPECT_EQ(rec->seen[1].code, 0x3062);  // the loop went on after the refusal
}

TEST_F(AppTest, DisablingAndEnablingCommandsTellsEveryView) {
  Group* inner = new Group(0, 0, 100, 100, 0);
  // Sits one group below the application, so a broadcast has to pass through the inner group to
  // reach it.
  Recorder* rec = new Recorder(0);
  inner->insert(rec);
  app->insert(inner);
  const auto entries = [&] {
    int n = 0;
    for (CommandEntry* e = app->disabledCommands->first; e != nullptr; e = e->next) ++n;
    return n;
  };

  app->disableCommand(1001);
  rec->disableCommand(1001);  // from inside the tree: up the owners to the application
  // The second request adds no entry, so one enableCommand is enough to undo both. It is still
  // broadcast, as the list of four below shows.
  EXPECT_EQ(entries(), 1);
  EXPECT_FALSE(app->isCommandEnabled(1001));
  EXPECT_FALSE(rec->isCommandEnabled(1001));
  app->enableCommand(1001);
  EXPECT_TRUE(app->isCommandEnabled(1001));
  EXPECT_EQ(entries(), 0);

  View loose(0, 0, 10, 10, 0);  // no owner: straight to the application
  loose.disableCommand(77);
  EXPECT_FALSE(app->isCommandEnabled(77));

  ASSERT_EQ(rec->seen.size(), 4u);
  const std::uint16_t codes[] = {kBroadcastDisabled, kBroadcastDisabled, kBroadcastEnabled,
                                 kBroadcastDisabled};
  const Command commands[] = {1001, 1001, 1001, 77};
  for (int i = 0; i < 4; ++i) {
    // infoCommand reads the command out of an event, so one is built around the recorded pointer.
    Event e;
    e.infoPointer = rec->seen[i].info;
    EXPECT_EQ(rec->seen[i].what, kEventBroadcast);
    EXPECT_EQ(rec->seen[i].code, codes[i]);
    EXPECT_EQ(infoCommand(e), commands[i]);
  }
}

TEST_F(AppTest, HelpTextsOfTheBuiltInContexts) {
  const struct {
    HelpContext context;
    const char* text;
  } cases[] = {
      {0, "Default hint"},
      {kHelpAccept, "Accept and continue"},
      {kHelpPrint, "Print this information"},
      {kHelpMouseDrag, "Release the mouse to stop dragging"},
      {kHelpKeyDrag, "Press Enter to Place, ESC to Cancel"},
      {kHelpCancel, "Cancel requested operation and continue"},
      {6, ""},
      {7, ""},
      {0xFFFF, ""},
  };
  // Context 0 goes to defaultHelpText, which this application overrides; a number without a text
  // gives an empty string.
  for (const auto& c : cases) EXPECT_EQ(app->helpText(c.context), c.text) << c.context;
}

TEST_F(AppTest, ValidAfterConstructionOnlyWithTheCriticalErrorDialog) {
  // Command 0 asks whether construction succeeded, which needs the global dialog; the quit result
  // does not. Any view will do here, as a plain one is enough to turn the answer to true.
  EXPECT_FALSE(app->isValid(0));
  EXPECT_TRUE(app->isValid(kQuitResult));
  View dialog(0, 0, 10, 10, 0);
  gCriticalErrorDialog = &dialog;
  EXPECT_TRUE(app->isValid(0));
  // With the dialog in place the answer still depends on the children: this one refuses command 0
  // once.
  Vetoer* veto = new Vetoer(0, 1);
  app->insert(veto);
  EXPECT_FALSE(app->isValid(0));
  // The dialog is a local, so the global must not keep its address after the test.
  gCriticalErrorDialog = nullptr;
}

// Ends its run on the commands 2 to 5, as a dialog does.
class TestDialog : public Group {
 public:
  TestDialog() : Group(300, 200, 100, 60, 3) {}
  std::function<void(TestDialog&)> whileRunning;
  void draw() override {
    View::draw();
    drawChildren(first, nullptr);
  }
  void handleEvent(Event& e) override {
    // Runs before the event is handled, so the test's checks see the dialog while it is still
    // modal.
    if (whileRunning) whileRunning(*this);
    // The group comes first, so that the children see the command before it is consumed below.
    Group::handleEvent(e);
    // A range check, which relies on the four commands having consecutive numbers.
    if (e.what == kEventCommand && e.code >= kCmdCancel && e.code <= kCmdNo) {
      modalResult = e.code;
      consumeEvent(e);
    }
  }
};

TEST_F(AppTest, DesktopRunsADialogModallyUntilEveryViewAcceptsTheResult) {
  Desktop* desktop = new Desktop(0, 30, 640, 420, 2);
  app->insert(desktop);
  gDesktop = desktop;
  Group* window = new Group(10, 10, 100, 100, 4);
  window->options = kOptSelectable | kOptRaiseOnSelect;
  desktop->insert(window);
  ASSERT_EQ(desktop->current, window);
  app->hotKeys->push(new CommandEntry(kAltX, kCmdQuit));

  TestDialog* dialog = new TestDialog;
  Recorder* rec = new Recorder;  // the dialog's current child
  Vetoer* veto = new Vetoer(kCmdNo, 1);
  dialog->insert(veto);
  dialog->insert(rec);
  bool ranInsideTheDesktop = true;
  dialog->whileRunning = [&](TestDialog& d) {
    // Gathers the result over all calls, so a single bad moment leaves it false. The dialog's top
    // is at 30 + 200 = 230, so pixel (350, 250) lies 50 across and 20 down in it, clear of its two
    // small children, and shows its colour 3.
    ranInsideTheDesktop = ranInsideTheDesktop && d.owner == desktop && desktop->current == &d &&
                          (d.state & kStateModal) && gModalView == &d &&
                          h.vga().pixel(0, 350, 250) == 3;
  };

  post(kEventKey, kAltX);       // the application's quit key: the dialog's loop ignores it
  post(kEventCommand, kCmdNo);  // refused once by a view
  post(kEventCommand, kCmdOk);
  EXPECT_EQ(desktop->runModal(dialog), kCmdOk);

  EXPECT_TRUE(ranInsideTheDesktop);
  EXPECT_EQ(veto->asked, 1);
  // The quit command, the refused No and the OK. The quit key was still turned into a command, but
  // it lies outside the dialog's range and ended neither the dialog nor the application.
  ASSERT_EQ(rec->seen.size(), 3u);
  EXPECT_EQ(rec->seen[0], (Seen{kEventCommand, kCmdQuit, nullptr}));
  EXPECT_EQ(app->modalResult, 0);
  // After the run the dialog belongs to the caller again, who destroys it below.
  EXPECT_EQ(dialog->owner, nullptr);
  EXPECT_FALSE(dialog->state & kStateModal);
  EXPECT_EQ(gModalView, nullptr);
  EXPECT_EQ(desktop->current, window);
  EXPECT_EQ(h.vga().pixel(0, 350, 250), 2);  // the desktop painted over the dialog's place
  destroyView(dialog);
}

TEST_F(AppTest, DesktopCyclesTheWindowsOnNextAndPrevious) {
  Desktop* desktop = new Desktop(0, 30, 640, 420, 2);
  app->insert(desktop);
  Group* w[3];
  // The window inserted last is the current one, and the child list runs from the bottom window to
  // the top one: w0, w1, w2.
  for (auto& win : w) {
    win = new Group(10, 10, 100, 100, 4);
    win->options = kOptSelectable | kOptRaiseOnSelect;
    desktop->insert(win);
  }
  const auto order = [&] {
    std::vector<View*> v;
    for (View* c = desktop->first; c != nullptr; c = c->next) v.push_back(c);
    return v;
  };
  EXPECT_EQ(sendMessage(desktop, kEventCommand, kCmdNextWindow, nullptr), desktop);
  EXPECT_EQ(desktop->current, w[1]);
  // Next went from w2 to w1, and selecting w1 raised it to the end of the list.
  EXPECT_EQ(order(), (std::vector<View*>{w[0], w[2], w[1]}));
  EXPECT_EQ(sendMessage(desktop, kEventCommand, kCmdPrevWindow, nullptr), desktop);
  EXPECT_EQ(desktop->current, w[0]);
  // Previous starts from w1, now the last, and wraps round to w0 at the front, which is raised in
  // turn.
  EXPECT_EQ(order(), (std::vector<View*>{w[2], w[1], w[0]}));
}

// Points at a list local to the running test. It must be set before a noting view dies, since
// their destructors use it unchecked.
std::vector<std::string>* gGone = nullptr;

class Noted : public View {
 public:
  explicit Noted(std::string tag) : View(0, 0, 10, 10, 0), tag_(std::move(tag)) {}
  ~Noted() override { gGone->push_back(tag_); }

 private:
  std::string tag_;
};

class NotedStatusLine : public StatusLine {
 public:
  NotedStatusLine() : StatusLine(Rect(0, 450, 640, 30), 3, {5, 8, 0, 1}) {}
  ~NotedStatusLine() override { gGone->push_back("status line"); }
};

class NotedMenuBar : public MenuBar {
 public:
  NotedMenuBar() : MenuBar(Rect(0, 0, 640, 30), nullptr, 3, {5, 8, 0, 1, 2, 15, 1}) {}
  ~NotedMenuBar() override { gGone->push_back("menu bar"); }
};

class NotedDesktop : public Desktop {
 public:
  NotedDesktop() : Desktop(0, 30, 640, 420, 2) {}
  ~NotedDesktop() override { gGone->push_back("desktop"); }
};

TEST_F(AppTest, DestroyingTheApplicationTakesItsPartsInOrder) {
  std::vector<std::string> gone;
  gGone = &gone;
  NotedDesktop* desktop = new NotedDesktop;
  NotedStatusLine* status = new NotedStatusLine;
  NotedMenuBar* bar = new NotedMenuBar;
  app->insert(desktop);
  app->insert(status);
  app->insert(bar);
  app->insert(new Noted("other"));
  desktop->insert(new Noted("window"));
  gDesktop = desktop;
  gStatusLine = status;
  gMenuBar = bar;

  app.reset();
  // Neither the order of insertion nor its reverse. A derived destructor's body runs before its
  // base's, so "window" ahead of "desktop" means the desktop's children are deleted before its own
  // destructor starts.
  EXPECT_EQ(gone,
            (std::vector<std::string>{"menu bar", "status line", "window", "desktop", "other"}));
  EXPECT_EQ(gApplication, nullptr);
  EXPECT_EQ(gMenuBar, nullptr);
  EXPECT_EQ(gStatusLine, nullptr);
  EXPECT_EQ(gDesktop, nullptr);
  gGone = nullptr;
}

// A bar the application does not hold is left to whoever does; the global forgets it.
TEST_F(AppTest, AMenuBarThatIsNoChildOutlivesTheApplication) {
  std::vector<std::string> gone;
  gGone = &gone;
  auto bar = std::make_unique<NotedMenuBar>();
  gMenuBar = bar.get();

  app.reset();
  // Clearing the global must not delete the bar: its owner here is the unique_ptr, and a second
  // delete would follow.
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(gMenuBar, nullptr);
  // Destroys the bar with no application left, so its destructor must manage without one.
  bar.reset();
  EXPECT_EQ(gone, std::vector<std::string>{"menu bar"});
  gGone = nullptr;
}

}  // namespace

}  // namespace winlib
