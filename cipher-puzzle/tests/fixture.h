// The fixture of glyphant's application tests: the headless host with the library's drivers
// in mode 18 with the program's palette, the application built as the program builds it,
// and a transcript of the modal boxes the user saw, read back off the screen. For the tests
// of puzzle files, a DOS view whose drive C: is a directory of the test's own, with injected
// faults, and a file dialog that gives the answers a test lined up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cipher-puzzle/glyph_app.h"
#include "cipher-puzzle/glyph_window.h"
#include "cipher-puzzle/grid.h"
#include "cipher-puzzle/startup.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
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

// The application with the later boxes counted instead of shown, and a file dialog that
// answers from fileAnswers (nothing, as Cancel, once they are used up) and keeps each
// request it was given.
class CountingApp : public GlyphApp {
 public:
  int helpWindows = 0;
  std::deque<std::optional<PuzzleFileChoice>> fileAnswers;
  std::vector<PuzzleFileRequest> fileRequests;

  void showTextWindow(const char* const* lines, std::string_view title) override {
    ++helpWindows;
    GlyphApp::showTextWindow(lines, title);
  }
  std::optional<PuzzleFileChoice> choosePuzzleFile(const PuzzleFileRequest& request) override {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) return std::nullopt;
    std::optional<PuzzleFileChoice> answer = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    return answer;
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
      if (onTick) onTick();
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
  std::function<void()> onTick;  // when set, runs after each look, so a test sees a box
  std::unique_ptr<CountingApp> app;
  BoxTranscript seen;
  std::vector<Box>& boxes = seen.boxes;
};

class PuzzleFileTest : public GlyphAppTest {
 protected:
  void TearDown() override {
    GlyphAppTest::TearDown();
    gPuzzleName.clear();
    gPuzzleDir.clear();
  }

  // A new puzzle with this text typed in, as the user makes one.
  void newPuzzle(const std::string& text) {
    Event e;
    e.what = winlib::kEventCommand;
    e.code = kCmdNewPuzzle;
    app->postEvent(e);
    EXPECT_FALSE(runSteps("wait 4\ntype " + text + "\nkey Enter\nwait 4\n"));
    ASSERT_NE(app->puzzleWindow, nullptr);
  }
  // Posts the command, then plays the steps (the answers to its boxes).
  void command(Command code, const std::string& steps = "wait 4\n") {
    Event e;
    e.what = winlib::kEventCommand;
    e.code = code;
    app->postEvent(e);
    EXPECT_FALSE(runSteps(steps));
  }
  void answerFile(const std::string& directory, const std::string& name) {
    app->fileAnswers.push_back(PuzzleFileChoice{directory, name});
  }

  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }
  void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> readFile(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The names in the test's directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  winlib::TempDir dir{"glyphant-files"};
  host::FaultCalls faults;
  host::Dos dos{host::DriveMap::parse("C=" + dir.string()), dir.string(), faults};
};

}  // namespace glyphant
