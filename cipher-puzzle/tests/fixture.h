// The fixture of glyphant's application tests: the headless host with the library's drivers
// in mode 18 with the program's palette, the application built as the program builds it,
// and a transcript of the modal boxes the user saw, read back off the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cipher-puzzle/glyph_app.h"
#include "cipher-puzzle/glyph_window.h"
#include "cipher-puzzle/grid.h"
#include "cipher-puzzle/startup.h"
#include "host/kit/kit.h"
#include "window-library/editor_variants.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/window.h"

namespace glyphant {

// A modal box as it showed: its title and the first line of its text (a message box's
// text, or what is typed in a text dialog), read off the screen with the font.
struct Box {
  std::string title;
  std::string text;
  bool operator==(const Box&) const = default;
};

inline void PrintTo(const Box& box, std::ostream* os) {
  *os << '{' << box.title << ": \"" << box.text << "\"}";
}

// What a run showed: a box each time a modal dialog came up, with its text as it was last
// seen (a text dialog's text changes as it is typed). look() is called each tick.
struct BoxTranscript {
  std::vector<Box> boxes;
  bool open = false;       // a modal dialog was up at the last look
  bool menusLive = false;  // a modal dialog was up while the menu titles were not grey

  void look(host::VgaDevice& vga) {
    auto* dialog = dynamic_cast<winlib::Dialog*>(winlib::gModalView);
    const bool wasOpen = std::exchange(open, dialog != nullptr && dialog->client != nullptr);
    if (!open) return;
    if (winlib::gApplication != nullptr && winlib::gApplication->isCommandEnabled(0))
      menusLive = true;
    Box box{dialog->title, {}};
    for (winlib::View* c = dialog->client->first; c != nullptr; c = c->next) {
      auto* e = dynamic_cast<winlib::FramedEditor*>(c);
      if (e == nullptr || e->lineLengths.empty()) continue;
      const winlib::Point s = e->toScreen(winlib::Point(4, 2));
      box.text = winlib::readText(vga, s.x, s.y, e->lineLengths[0], 0);
      break;
    }
    if (!wasOpen || boxes.empty() || boxes.back().title != box.title)
      boxes.push_back(box);
    else
      boxes.back().text = box.text;
  }
};

// The application with the later boxes counted instead of shown.
class CountingApp : public GlyphApp {
 public:
  int helpWindows = 0;
  void showTextWindow(const char* const* lines, std::string_view title) override {
    ++helpWindows;
    GlyphApp::showTextWindow(lines, title);
  }
};

class GlyphAppTest : public winlib::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    host::kit().setDacs(0, 16, &gPalette[0][0]);
    resetPuzzle();
    app = std::make_unique<CountingApp>();
    app->setState(winlib::kStateVisible, true, false);
    app->redraw();
    // Chained to the library's own tick hook, which fills the event queue.
    libraryHook = h.setTimerHook([this] {
      if (libraryHook) libraryHook();
      seen.look(h.vga());
    });
  }
  void TearDown() override {
    h.setTimerHook(std::move(libraryHook));
    app.reset();
    resetPuzzle();
  }

  static void resetPuzzle() {
    gPuzzleText[0] = '\0';
    gPuzzleCode[0] = '\0';
    gGridShape = kGridTriangle;
  }

  // Plays the steps and runs the application's loop until they are used up and it is idle.
  // True when the loop ended on the quit command.
  bool runSteps(const std::string& steps) {
    play(steps);
    // After the quit command nothing more reaches the application, as its run() ends there.
    runUntilIdle(*app,
                 [&](const winlib::Event& e) { return quit() && e.what != winlib::kEventNone; });
    return quit();
  }
  bool quit() const { return app->modalResult == winlib::kQuitResult; }

  // Opens a puzzle window as a loaded puzzle with this text: only Solve works on it.
  void openLoaded(const char* text) {
    std::strcpy(gPuzzleText, text);
    ASSERT_TRUE(app->openPuzzleWindow("LOADED"));
  }

  bool enabled(winlib::Command command) { return app->isCommandEnabled(command); }

  host::Host::TimerHook libraryHook;
  std::unique_ptr<CountingApp> app;
  BoxTranscript seen;
  std::vector<Box>& boxes = seen.boxes;
};

}  // namespace glyphant
