// Fixtures of the window library's tests: the headless host with the library's drivers, and
// the application with its desktop.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/core/host.h"
#include "host/core/script.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/screen.h"

namespace winlib {

// An application without help texts.
class TestApplication : public Application {
 public:
  std::string defaultHelpText() override { return {}; }
};

// The headless host with the library's screen and mouse drivers and its event queue, in
// video mode 18.
class LibraryTest : public ::testing::Test {
 protected:
  host::Host h{host::HostOptions::forTests()};
  ScreenDriver screen;
  MouseDriver mouse;
  EventQueue queue;

  void SetUp() override { setVideoMode(18, 0); }

  // Script steps count from the clock's origin; these begin on the next tick.
  void play(const std::string& steps) {
    std::string error;
    const std::string timed =
        "wait " + std::to_string(h.clock().ticksSinceOrigin() + 1) + "\n" + steps;
    ASSERT_TRUE(h.script().parse(timed, &error)) << error;
  }
};

// The application with its desktop (screen y 20 to 459).
class DesktopTest : public LibraryTest {
 protected:
  std::unique_ptr<TestApplication> app;
  Desktop* desktop = nullptr;

  void SetUp() override { openDesktop(7); }
  void TearDown() override { app.reset(); }

  void openDesktop(int colour) {
    LibraryTest::SetUp();
    app = std::make_unique<TestApplication>();
    desktop = new Desktop(0, 0, 640, 440, colour);
    gDesktop = desktop;
    app->insert(desktop);
  }
};

}  // namespace winlib
