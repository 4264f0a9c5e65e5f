#include "window-library/help_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "host/dos/dos.h"
#include "host/printer/printer.h"
#include "host/printer/testing/memory_printer.h"
#include "window-library/application.h"
#include "window-library/button.h"
#include "window-library/scroll_bar.h"
#include "window-library/scroller.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

constexpr FrameColours kFrame{15, 10, 15, 4, 10};
constexpr ButtonColours kButtons{15, 10, 0, 4, 10, 0, 14};
constexpr std::array<std::uint16_t, kScrollBarColourCount> kBar{15, 10, 15, 10, 0, 11};
constexpr std::array<std::uint16_t, kTextScrollerColourCount> kText{15, 10, 0, 1, 14};

// Longest line 6 (the centre mark counts as it is stored): the printed margin is
// (79 - 6) / 2 = 36.
const char* const kLines[] = {"\003Hi", "ab", "abcdef", nullptr};

// The children of a help window, found by kind.
struct Parts {
  ScrollBar* bar = nullptr;
  TextScroller* text = nullptr;
  Button* print = nullptr;
  Button* ok = nullptr;
};

Parts partsOf(Helpwindow& w) {
  Parts p;
  for (View* c = w.client->first; c != nullptr; c = c->next) {
    if (auto* b = dynamic_cast<ScrollBar*>(c)) p.bar = b;
    if (auto* t = dynamic_cast<TextScroller*>(c)) p.text = t;
    if (auto* b = dynamic_cast<Button*>(c)) (b->command == kCmdPrint ? p.print : p.ok) = b;
  }
  return p;
}

// The desktop with a help window over kLines, and the DOS printer in memory.
class HelpwindowTest : public DesktopTest {
 protected:
  host::Dos dos{host::DriveMap::parse("C=" + std::filesystem::temp_directory_path().string()),
                std::filesystem::temp_directory_path().string()};
  host::MemoryPrinter* paper = nullptr;  // owned by the DOS view's printer

  void SetUp() override {
    DesktopTest::SetUp();
    auto sink = std::make_unique<host::MemoryPrinter>();
    paper = sink.get();
    dos.setPrinter(std::make_unique<host::Printer>(std::move(sink)));
  }

  // 534 by 419: a client of 521 by 380 at (6, 33), so cw = 520 and ch = 378.
  Helpwindow* make(const char* const* lines = kLines) {
    return new Helpwindow(Rect(0, 0, 534, 419), 11, "Some Help", lines, kFrame, kButtons, kBar,
                          kText, 3, 0);
  }

  // Inserts the window into the desktop and runs it there with the steps, in which {ok}
  // and {print} stand for the centres of the two buttons; the command that ended it.
  Command run(Helpwindow* w, std::string steps) {
    desktop->insert(w);
    const Parts p = partsOf(*w);
    for (const auto& [mark, button] : {std::pair{"{ok}", p.ok}, std::pair{"{print}", p.print}}) {
      const Point centre = button->toScreen(Point(button->size.x / 2, button->size.y / 2));
      if (const auto at = steps.find(mark); at != std::string::npos)
        steps.replace(at, std::strlen(mark),
                      std::to_string(centre.x) + " " + std::to_string(centre.y));
    }
    play("wait 2\n" + steps + "\nwait 2\n");
    return desktop->runModal(w);
  }
};

TEST_F(HelpwindowTest, LayoutInTheClient) {
  Helpwindow* w = make();
  ASSERT_TRUE(w->isValid(0));
  EXPECT_EQ(w->name, "Helpwindow");
  EXPECT_TRUE(w->options & kOptSelectable);
  EXPECT_TRUE(w->options & kOptCenterX);
  EXPECT_TRUE(w->options & kOptCenterY);
  EXPECT_EQ(w->lines, kLines);
  ASSERT_EQ(w->client->size, Point(520, 378));
  const Parts p = partsOf(*w);
  ASSERT_NE(p.bar, nullptr);
  ASSERT_NE(p.text, nullptr);
  ASSERT_NE(p.print, nullptr);
  ASSERT_NE(p.ok, nullptr);

  struct Case {
    const char* name;
    View* view;
    Point origin, size;  // size as stored: width - 1, height - 1
  } cases[] = {
      // (cw - 14, 3), 14 by ch - 44 = 334.
      {"bar", p.bar, {506, 3}, {13, 333}},
      // (0, 3), cw - 18 = 502 by 334.
      {"text", p.text, {0, 3}, {501, 333}},
      // (cw / 3 - 32, ch - 38) = (173 - 32, 340), 65 by 32.
      {"print", p.print, {141, 340}, {64, 31}},
      // (2 * cw / 3 - 32, ch - 38) = (346 - 32, 340).
      {"ok", p.ok, {314, 340}, {64, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.view->origin, c.origin);
    EXPECT_EQ(c.view->size, c.size);
  }

  // The bar takes the keys the current view leaves; the text scrolls with it alone.
  EXPECT_TRUE(p.bar->acceptedEvents & kEventKey);
  EXPECT_TRUE(p.bar->options & kOptLate);
  EXPECT_EQ(p.text->verticalBar, p.bar);
  EXPECT_EQ(p.text->horizontalBar, nullptr);
  EXPECT_EQ(p.text->lines, kLines);

  EXPECT_EQ(p.print->title, "~P~rint");
  EXPECT_FALSE(p.print->options & kOptDefaultButton);
  EXPECT_EQ(p.print->helpContext(), kHelpPrint);
  EXPECT_EQ(p.ok->title, "~O~K");
  EXPECT_EQ(p.ok->command, kCmdOk);
  EXPECT_TRUE(p.ok->options & kOptDefaultButton);
  EXPECT_EQ(p.ok->helpContext(), kHelpAccept);
  destroyView(w);
}

TEST_F(HelpwindowTest, EnablesPrintThatAnotherBoxDisabled) {
  app->disableCommand(kCmdPrint);
  Helpwindow* w = make();
  EXPECT_TRUE(app->isCommandEnabled(kCmdPrint));
  EXPECT_FALSE(partsOf(*w).print->state & kStateDisabled);
  destroyView(w);
}

TEST_F(HelpwindowTest, OkAndEscEndTheRun) {
  struct Case {
    const char* name;
    const char* steps;  // {ok}: the OK button's centre
    Command result;
  } cases[] = {
      {"Enter (the default button)", "key Enter", kCmdOk},
      {"Alt-O", "key Alt+O", kCmdOk},
      {"click OK", "click left {ok}", kCmdOk},
      {"Esc", "key Esc", kCmdCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Helpwindow* w = make();
    EXPECT_EQ(run(w, c.steps), c.result);
    EXPECT_TRUE(paper->bytes().empty());
    destroyView(w);
  }
}

// Print sends the page and leaves the window open; OK closes it after.
TEST_F(HelpwindowTest, PrintSendsThePageAndStaysOpen) {
  // The lines after the title block, each ending LF CR:
  // "\003Hi" is centred in 80: "  Hi\n\r" is 6 long, right-aligned in (80 + 6) / 2 = 43.
  // "ab" and "abcdef" follow the margin of 36 blanks.
  const std::string body = std::string(37, ' ') + "  Hi\n\r" + std::string(36, ' ') + "ab\n\r" +
                           std::string(36, ' ') + "abcdef\n\r";
  struct Case {
    const char* name;
    const char* steps;  // {print}: the Print button's centre
  } cases[] = {
      {"Alt-P", "key Alt+P"},
      {"click Print", "click left {print}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Helpwindow* w = make();
    // (Not Enter: a clicked Print button is the current view and would take it.)
    EXPECT_EQ(run(w, std::string(c.steps) + "\nwait 6\nkey Alt+O"), kCmdOk);
    destroyView(w);
    (void)dos.printer().endRun();
    const std::string bytes = paper->bytes();
    // A lone CR, the title centred, CR LF LF; the lines; the form feed.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.front(), '\r');
    const std::string titleEnd = "Some Help\r\n\n";
    const std::size_t title = bytes.find(titleEnd);
    ASSERT_NE(title, std::string::npos);
    EXPECT_EQ(bytes.find_first_not_of(' ', 1), title);
    EXPECT_EQ(bytes.substr(title + titleEnd.size()), body + "\f");
    auto sink = std::make_unique<host::MemoryPrinter>();
    paper = sink.get();
    dos.setPrinter(std::make_unique<host::Printer>(std::move(sink)));
  }
}

}  // namespace

}  // namespace winlib
