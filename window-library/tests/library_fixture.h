// Fixtures of the window library's tests: the headless host with the library's drivers, the
// application with its desktop, and a temporary directory for tests that need real files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "host/core/host.h"
#include "host/core/script.h"
#include "host/fonts/fonts.h"
#include "host/testing/screen_text.h"
#include "host/testing/temporary_directory.h"
#include "window-library/application.h"
#include "window-library/critical_error.h"
#include "window-library/event.h"
#include "window-library/framed_text_view.h"
#include "window-library/screen.h"
#include "window-library/view.h"

namespace winlib {

// An application without help texts. idleProbe, when set, runs on every empty event, so a
// test can look at a modal box while it runs.
class TestApplication : public Application {
 public:
  std::function<void()> idleProbe;
  std::string defaultHelpText() override { return {}; }
  void onIdle() override {
    if (idleProbe) idleProbe();
    Application::onIdle();
  }
};

// Reads `count` characters of one colour off page 0, cells 8 pixels apart from (x, top).
inline std::string readText(host::VgaDevice& vga, int x, int top, int count, int colour,
                            int height = 16) {
  return host::test_support::readText(vga, x, top, count, colour, height);
}

// Checks the frame drawBevel leaves in the inclusive rectangle: ring i (i < width, counted
// from the edge) has its top row and its left column above its bottom row in the top-left
// colour, the rest of the ring (right column, bottom row) in the bottom-right colour.
inline ::testing::AssertionResult expectBevel(host::VgaDevice& vga, int page, const Rect& r,
                                              int width, int topLeft, int bottomRight) {
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) {
      const int ring = std::min(std::min(x - r.x1, y - r.y1), std::min(r.x2 - x, r.y2 - y));
      if (ring >= width) continue;
      const bool first = y == r.y1 + ring || (x == r.x1 + ring && y < r.y2 - ring);
      const int wanted = first ? topLeft : bottomRight;
      if (vga.pixel(page, x, y) != wanted)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is "
                                             << int(vga.pixel(page, x, y)) << ", not " << wanted;
    }
  return ::testing::AssertionSuccess();
}

// Stands for an editor: the current view that uses every key, Enter too.
class KeyEater : public View {
 public:
  KeyEater() : View(200, 70, 100, 20, 11) {
    options = static_cast<ViewOptions>(options | kOptSelectable);
    acceptedEvents = static_cast<std::uint16_t>(acceptedEvents | kEventKey);
  }
  bool takesEnter() override { return true; }
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    if (event.what == kEventKey) consumeEvent(event);
  }
};

// A control that takes no keys and does not use Enter.
class Plain : public View {
 public:
  Plain() : View(200, 70, 100, 20, 11) {
    options = static_cast<ViewOptions>(options | kOptSelectable);
  }
};

// The headless host with the library's screen and mouse drivers and its event queue, still
// in the start-up text mode: the input hooks go in with the test's first setVideoMode.
class LibraryDriversTest : public ::testing::Test {
 protected:
  host::Host h{host::HostOptions::forTests()};
  ScreenDriver screen;
  MouseDriver mouse;
  EventQueue queue;

  // Script steps count from the clock's origin; these begin on the next tick.
  void play(const std::string& steps) {
    std::string error;
    const std::string timed =
        "wait " + std::to_string(h.clock().ticksSinceOrigin() + 1) + "\n" + steps;
    ASSERT_TRUE(h.script().parse(timed, &error)) << error;
  }

  // Runs the application's event loop until the script is used up and the queue has stayed
  // empty for 8 rounds. Each event goes to `take` first; what it keeps (returns true for)
  // is not handed to the application.
  template <class Take>
  void runUntilIdle(Application& app, Take take) {
    // Bounded, so that a regression fails instead of hanging.
    for (int idle = 0, guard = 0; idle < 8 && guard < 100000; ++guard) {
      Event e;
      app.getEvent(e);
      if (take(e)) continue;
      if (e.what == kEventNone)
        idle = h.script().finished() && queue.waiting() == 0 ? idle + 1 : 0;
      else
        idle = 0;
      app.handleEvent(e);
    }
  }
};

// The same in video mode 18, with the input hooks installed.
class LibraryTest : public LibraryDriversTest {
 protected:
  void SetUp() override { setVideoMode(18, 0); }
};

// The application with its desktop (screen y 20 to 459).
class DesktopTest : public LibraryTest {
 protected:
  std::unique_ptr<TestApplication> app;
  Desktop* desktop = nullptr;

  void SetUp() override { openDesktop(7); }
  void TearDown() override { app.reset(); }

  using LibraryTest::runUntilIdle;
  // The same for this fixture's application, with nothing taken out.
  void runUntilIdle() {
    runUntilIdle(*app, [](const Event&) { return false; });
  }

  void openDesktop(int colour) {
    LibraryTest::SetUp();
    app = std::make_unique<TestApplication>();
    desktop = new Desktop(0, 0, 640, 440, colour);
    gDesktop = desktop;
    app->insert(desktop);
  }
};

// A critical-error box that notes the messages it showed.
class NotingBox : public CriticalErrorBox {
 public:
  std::vector<std::string> shown;

 protected:
  void beforeShow() override { shown.push_back(messageLine()->text); }
};

// A fresh directory of the test's own, removed when the test ends, passed or failed.
using TempDir = host::test_support::TemporaryDirectory;

}  // namespace winlib
