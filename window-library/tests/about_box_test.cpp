/*
 * Drives an about box with scripted keys and mouse moves and checks its pages, command states,
 * layout, clean-up and printed bytes. The fixture's box swaps its text page for views that count
 * themselves in one global, so a leaked or doubly deleted page shows as a wrong count. A typical
 * test opens a box on the desktop, plays a script until the loop is idle, looks at fields or
 * screen pixels and ends with destroyView. The modal test instead hands an uninserted box to
 * runModal, and the print tests add a DOS with a printer in memory.
 */
#include "window-library/about_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/dos/dos.h"
#include "host/printer/printer.h"
#include "host/printer/testing/memory_printer.h"
#include "window-library/application.h"
#include "window-library/scroll_bar.h"
#include "window-library/scroller.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/text_view.h"

namespace winlib {

namespace {

// Both tables end in a null pointer, which is how the scroller finds their length. The tests tell
// the pages apart by the table's address, not by its text, so the two must stay separate arrays.
const char* const kMakerLines[] = {"The maker", "two", nullptr};
const char* const kWarrantyLines[] = {"The warranty", nullptr};

constexpr const char* kRevision = "(Rev 7)";

// A one-colour picture as runs of at most 255 pixels.
std::vector<std::uint8_t> plainPicture(int width, int height, std::uint8_t colour) {
  // Each run is two bytes, colour then length. 200 x 60 = 12000 pixels gives 47 runs of 255
  // (11985) and one of 15, so 48 runs in 96 bytes.
  std::vector<std::uint8_t> runs;
  for (int left = width * height; left > 0; left -= 255)
    runs.insert(runs.end(), {colour, static_cast<std::uint8_t>(left < 255 ? left : 255)});
  return runs;
}

// Counts the text page's views alive, so a test sees that the box took them with it.
int gLiveTextPageViews = 0;

class CountedBar : public ScrollBar {
 public:
  CountedBar(const Rect& b, int c, std::span<const std::uint16_t, kScrollBarColourCount> s)
      : ScrollBar(b, c, s) {
    ++gLiveTextPageViews;
  }
  ~CountedBar() override { --gLiveTextPageViews; }
};

class CountedScroller : public TextScroller {
 public:
  // Forwards whatever TextScroller's constructor takes, so the counted class needs no copy of that
  // long parameter list.
  template <class... Args>
  explicit CountedScroller(Args&&... args) : TextScroller(std::forward<Args>(args)...) {
    ++gLiveTextPageViews;
  }
  ~CountedScroller() override { --gLiveTextPageViews; }
};

// The box with the text page made of counted views (the same places and colours).
class CountingAboutBox : public AboutBox {
 public:
  using AboutBox::AboutBox;
  // Counts the calls that really built a page; a call that finds one already there returns before
  // the count.
  int textPagesMade = 0;
  // Lets the base class build its page, then replaces both views with counted ones of the same
  // geometry. The early return comes first because a second pass would replace a page that is
  // already in use.
  void makeTextPage(const char* const* lines) override {
    if (textScroller != nullptr) return;
    ++textPagesMade;
    AboutBox::makeTextPage(lines);
    // Rebuilt from the library's own, so a wrong place or colour shows in the other tests.
    auto* bar = new CountedBar(
        Rect(textBar->origin.x, textBar->origin.y, textBar->size.x + 1, textBar->size.y + 1),
        textBar->colour, textBar->colours);
    // These two fields are not constructor arguments, so they are copied by hand; otherwise a
    // value the box gave them after construction would be lost with the old bar.
    bar->acceptedEvents = textBar->acceptedEvents;
    bar->options = textBar->options;
    delete textBar;
    textBar = bar;
    // The new bar must exist by now, because the scroller takes its pointer. The old scroller is
    // still needed for its place and colour and is deleted only afterwards. The size fields hold
    // width and height less one, hence the + 1. The colours are entries 14 to 18 of the box's
    // palette; 3 is the margin and 0 selects the screen's row height.
    auto* scroller = new CountedScroller(
        Rect(textScroller->origin.x, textScroller->origin.y, textScroller->size.x + 1,
             textScroller->size.y + 1),
        textScroller->colour, std::span(gAboutColors).subspan<14, kTextScrollerColourCount>(),
        lines, nullptr, bar, 3, 0);
    delete textScroller;
    textScroller = scroller;
  }
};

class AboutBoxTest : public DesktopTest {
 protected:
  // Held by the fixture and not by make(), so the bytes outlast the call that passes them to the
  // box.
  std::vector<std::uint8_t> picture = plainPicture(200, 60, 6);
  std::vector<std::uint8_t> logo = plainPicture(100, 100, 7);

  // Refills both pictures for the sizes asked, so a box made earlier in the same test should be
  // gone by then. The run counts passed are size() / 2, as a run takes two bytes.
  CountingAboutBox* make(Point pictureSize = Point(200, 60), Point logoSize = Point(100, 100)) {
    picture = plainPicture(pictureSize.x, pictureSize.y, 6);
    logo = plainPicture(logoSize.x, logoSize.y, 7);
    return new CountingAboutBox("Testprog", "A. Coder", "B. Painter", kMakerLines, kWarrantyLines,
                                "2.50", kRevision, picture, picture.size() / 2, pictureSize, logo,
                                logo.size() / 2, logoSize, std::string_view("Notice one"));
  }
  // A box on the desktop, worked by the application's loop (not modally).
  CountingAboutBox* open() {
    // The caller ends the box with destroyView. In the tests that loop over cases this happens in
    // each round, so the next box starts afresh.
    CountingAboutBox* box = make();
    desktop->insert(box);
    return box;
  }
  // Queues the script and then lets the application work until nothing is left to do, so the
  // checks that follow see a settled screen.
  void steps(const std::string& s) {
    play(s);
    runUntilIdle();
  }
  // Searches the direct children of the client area; null when none is a logo.
  LogoView* logoOf(AboutBox* box) {
    for (View* v = box->client->first; v != nullptr; v = v->next)
      if (auto* l = dynamic_cast<LogoView*>(v)) return l;
    return nullptr;
  }
  // The screen's pixels inside the view's rectangle, rows from the top.
  std::vector<int> pixelsIn(View* view) {
    const Point s = view->toScreen(Point(0, 0));
    std::vector<int> out;
    // Both loops include the end value, because size is the offset of the last row and column: a
    // view 75 pixels wide has size.x 74.
    for (int y = s.y; y <= s.y + view->size.y; ++y)
      for (int x = s.x; x <= s.x + view->size.x; ++x) out.push_back(h.vga().pixel(0, x, y));
    return out;
  }
  // How many of them are of the colour.
  int pixelsOf(View* view, int colour) {
    const std::vector<int> p = pixelsIn(view);
    return static_cast<int>(std::count(p.begin(), p.end(), colour));
  }
  // Gives "x y" in screen coordinates, the form the script's move command takes.
  std::string centreOf(View* view) {
    const Point s = view->toScreen(Point(view->size.x / 2, view->size.y / 2));
    return std::to_string(s.x) + " " + std::to_string(s.y);
  }
};

// Which of the page commands are live: About, maker page, Warranty, Print.
struct Live {
  bool about, maker, warranty, print;
  bool operator==(const Live&) const = default;
};

// The initialisers go by position, so their order must match the fields of Live.
Live liveCommands(Application& app) {
  return {app.isCommandEnabled(kCmdAboutPage), app.isCommandEnabled(kCmdMakerPage),
          app.isCommandEnabled(kCmdWarrantyPage), app.isCommandEnabled(kCmdPrint)};
}

TEST_F(AboutBoxTest, StartsOnTheCreditsWithAboutAndPrintGreyed) {
  AboutBox* box = open();
  EXPECT_EQ(box->name, "AboutBox");
  EXPECT_EQ(box->title, "About Testprog");
  // The command of the page on show is off, and so is Print, since the credits are not printed.
  EXPECT_EQ(liveCommands(*app), (Live{false, true, true, false}));
  // The buttons were told while the box was in no tree: greyed ones cannot be selected.
  EXPECT_FALSE(box->aboutButton->options & kOptSelectable);
  EXPECT_FALSE(box->printButton->options & kOptSelectable);
  EXPECT_TRUE(box->makerButton->options & kOptSelectable);
  EXPECT_TRUE(box->warrantyButton->options & kOptSelectable);
  EXPECT_EQ(box->textScroller, nullptr);  // made on first use
}

TEST_F(AboutBoxTest, PageButtonsSwitchPagesAndTheCommandsThatGoWithThem) {
  struct Case {
    const char* name;
    const char* keys;
    const char* const* shown;  // null: the credits
    Live live;
  };
  // The four flags are in the order About, maker page, Warranty, Print. On a text page its own
  // command is off and Print is on. The waits between keys let one page change finish before the
  // next begins.
  const Case cases[] = {
      {"warranty", "key Alt+W", kWarrantyLines, {true, true, false, true}},
      {"maker page", "key Alt+H", kMakerLines, {true, false, true, true}},
      {"warranty, then maker page",
       "key Alt+W\nwait 4\nkey Alt+H",
       kMakerLines,
       {true, false, true, true}},
      {"warranty, then back to the credits",
       "key Alt+W\nwait 4\nkey Alt+A",
       nullptr,
       {false, true, true, false}},
      {"credits, maker page, credits, warranty",
       "key Alt+H\nwait 4\nkey Alt+A\nwait 4\nkey Alt+W",
       kWarrantyLines,
       {true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingAboutBox* box = open();
    steps(std::string(c.keys) + "\nwait 4\n");
    EXPECT_EQ(liveCommands(*app), c.live);
    if (c.shown == nullptr) {
      // The credits leave the text page in one of two states: never made, or made and taken out of
      // the tree. In the second the views live on without an owner, ready to be used again.
      EXPECT_TRUE(box->textScroller == nullptr || box->textScroller->owner == nullptr);
    } else {
      ASSERT_NE(box->textScroller, nullptr);
      EXPECT_EQ(box->textScroller->owner, box->client);
      EXPECT_EQ(box->textBar->owner, box->client);
      // Compares addresses: the scroller must have been pointed at this very table.
      EXPECT_EQ(box->textScroller->lines, c.shown);
      EXPECT_EQ(box->textScroller->topLine, 0);
    }
    // The last case matters most here: it opens the maker page and later the warranty, yet must
    // build the page's views just once.
    EXPECT_LE(box->textPagesMade, 1);  // one text page serves both texts
    destroyView(box);
  }
}

TEST_F(AboutBoxTest, ATextPageScrolledDownStartsAtTheTopWhenTheOtherTextComes) {
  CountingAboutBox* box = open();
  steps("key Alt+W\nwait 4\n");
  box->textScroller->scrollTo(0, 5);
  box->textBar->value = 5;
  steps("key Alt+H\nwait 4\n");
  EXPECT_EQ(box->textScroller->topLine, 0);
  EXPECT_EQ(box->textBar->value, 0);
  destroyView(box);
}

TEST_F(AboutBoxTest, TheLogosHotKeyShowsAndHidesTheRevisionUnderTheVersion) {
  AboutBox* box = open();
  TextView* line = box->linkedText;
  // The line under "Version": at y 66 of the client, in text colour 1.
  EXPECT_EQ(line->origin.y, 66);
  // No pixel of colour 1 lies there beforehand, so the ones counted after the hot key must come
  // from the revision text.
  EXPECT_EQ(pixelsOf(line, 1), 0);
  steps("key Alt+V\nwait 2\n");
  EXPECT_EQ(line->text, std::string(1, kCenterMark) + kRevision);
  EXPECT_GT(pixelsOf(line, 1), 0);
  steps("key Alt+V\nwait 2\n");
  EXPECT_EQ(line->text, "");
  // An empty string alone would not prove much: the pixels show that the old text was also wiped
  // off the screen.
  EXPECT_EQ(pixelsOf(line, 1), 0);
  destroyView(box);
}

// Under a text page the logo is covered: its hot key must not draw the revision line over
// the text, and back on the credits it works again.
TEST_F(AboutBoxTest, OnATextPageTheLogosHotKeyDoesNothing) {
  AboutBox* box = open();
  steps("key Alt+W\nwait 4\n");
  // The whole client area is kept, so that a change anywhere on the text page would be noticed.
  const std::vector<int> before = pixelsIn(box->client);
  steps("key Alt+V\nwait 4\n");
  EXPECT_EQ(box->linkedText->text, "");
  // Compared inside EXPECT_TRUE so that a failure does not print two huge pixel lists.
  EXPECT_TRUE(pixelsIn(box->client) == before);
  steps("key Alt+A\nwait 4\nkey Alt+V\nwait 4\n");
  EXPECT_EQ(box->linkedText->text, std::string(1, kCenterMark) + kRevision);
  destroyView(box);
}

TEST_F(AboutBoxTest, HoldingTheMouseOnTheLogoShowsTheRevisionWhileInside) {
  struct Case {
    const char* name;
    const char* steps;
    // Holds changes, not samples: a press with a release gives {1, 0}, and leaving and coming back
    // while the button is held gives {1, 0, 1, 0}. It stays empty when the logo never showed the
    // text.
    std::vector<int> seen;  // the logo's shown flag each time it changed
  };
  const Case cases[] = {
      {"press and release", "move {in}\ndown left\nwait 3\nup left\nwait 3", {1, 0}},
      {"drag out, back, release",
       "move {in}\ndown left\nwait 3\nmove {out}\nwait 3\nmove {in}\nwait 3\nup left\nwait 3",
       {1, 0, 1, 0}},
      {"drag out, release outside",
       "move {in}\ndown left\nwait 3\nmove {out}\nwait 3\nup left",
       {1, 0}},
      {"press beside the logo", "move {out}\ndown left\nwait 3\nup left\nwait 3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AboutBox* box = open();
    LogoView* logo = logoOf(box);
    ASSERT_NE(logo, nullptr);
    std::vector<int> seen;
    // The logo starts with the revision hidden, so 0 is no change and is not recorded.
    int last = 0;
    // Looks at the flag during idle work, which is why the scripts wait after a move or a press: a
    // state that came and went between two idle calls would be missed.
    app->idleProbe = [&] {
      if (logo->shown != last) seen.push_back(last = logo->shown);
    };
    std::string s = c.steps;
    const Point o = logo->toScreen(Point(0, 0));
    // 30 pixels to the right of the logo's last column, level with its top row.
    const std::string out = std::to_string(o.x + logo->size.x + 30) + " " + std::to_string(o.y);
    // The replacement is just digits and a space, so it cannot contain the mark again and the
    // search comes to an end. The lengths 4 and 5 are those of the two marks.
    for (std::size_t p; (p = s.find("{in}")) != std::string::npos;) s.replace(p, 4, centreOf(logo));
    for (std::size_t p; (p = s.find("{out}")) != std::string::npos;) s.replace(p, 5, out);
    steps(s + "\nwait 2\n");
    // The probe refers to locals of this round and must be gone before they are.
    app->idleProbe = nullptr;
    // Catches a change that came after the last idle call.
    if (logo->shown != last) seen.push_back(logo->shown);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(logo->shown, 0);
    EXPECT_EQ(box->linkedText->text, "");
    destroyView(box);
  }
}

TEST_F(AboutBoxTest, ClosingTheBoxTakesTheTextPageWithItOnEitherPage) {
  struct Case {
    const char* name;
    const char* keys;
    int made;
  };
  const Case cases[] = {
      {"never opened", "wait 2", 0},
      {"closed on the warranty", "key Alt+W", 1},
      {"closed on the credits after the maker page", "key Alt+H\nwait 4\nkey Alt+A", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingAboutBox* box = open();
    steps(std::string(c.keys) + "\nwait 4\n");
    EXPECT_EQ(box->textPagesMade, c.made);
    // One page is two counted views, the bar and the scroller. When the box is back on the credits
    // they are in no tree but still alive.
    EXPECT_EQ(gLiveTextPageViews, 2 * c.made);
    destroyView(box);
    // In the credits case the views are no longer children of the client, so deleting the children
    // would not reach them; the box itself has to delete them.
    EXPECT_EQ(gLiveTextPageViews, 0);
  }
}

TEST_F(AboutBoxTest, TheLayoutFollowsThePictureAndLogoSizes) {
  struct Case {
    const char* name;
    Point picture, logo;
    // The credits' right edge is the same for each picture: they start at pw + 15 and are 504 - pw
    // wide, so the last column is 518. The picture view is 4 pixels larger than the picture both
    // ways: 200 x 60 gives columns 5 to 208 and rows 5 to 68.
    Rect pictureBounds, divider, logoBounds, credits;  // inclusive corners in the client
  };
  // m = (ph + 270) / 2; the divider at (pw + 9, m - 56), 6 x 113; the logo at
  // (pw / 2 - lw / 2 + 5, m - lh / 2), lw + 4 x lh + 4; the credits at x pw + 15, 504 - pw wide.
  const Case cases[] = {
      // m = 330 / 2 = 165; logo x = 100 - 50 + 5 = 55, y = 165 - 50 = 115.
      {"glyphant's sizes", Point(200, 60), Point(100, 100), Rect(5, 5, 208, 68),
       Rect(209, 109, 214, 221), Rect(55, 115, 158, 218), Rect(215, 8, 518, 23)},
      // m = 310 / 2 = 155; logo x = 80 - 32 + 5 = 53, y = 155 - 32 = 123.
      {"smaller pictures", Point(160, 40), Point(64, 64), Rect(5, 5, 168, 48),
       Rect(169, 99, 174, 211), Rect(53, 123, 120, 190), Rect(175, 8, 518, 23)},
      // m = 271 / 2 = 135; logo x = 60 - 25 + 5 = 40, y = 135 - 25 = 110 (odd sizes truncate).
      {"odd sizes", Point(121, 1), Point(51, 51), Rect(5, 5, 129, 9), Rect(130, 79, 135, 191),
       Rect(40, 110, 94, 164), Rect(136, 8, 518, 23)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is not put on the desktop: the layout must already be settled by the constructor.
    AboutBox* box = make(c.picture, c.logo);
    View* image = nullptr;
    View* divider = nullptr;
    View* presenting = nullptr;
    for (View* v = box->client->first; v != nullptr; v = v->next) {
      if (dynamic_cast<BevelPanel*>(v) != nullptr) divider = v;
      if (dynamic_cast<ImageView*>(v) != nullptr && dynamic_cast<LogoView*>(v) == nullptr)
        image = v;
      auto* t = dynamic_cast<TextView*>(v);
      // Keeps the first text view in child order, which is the top line of the credits; the later
      // ones are passed over.
      if (presenting == nullptr && t != nullptr) presenting = t;
    }
    ASSERT_NE(image, nullptr);
    ASSERT_NE(divider, nullptr);
    ASSERT_NE(presenting, nullptr);
    EXPECT_EQ(image->boundsRect(), c.pictureBounds);
    EXPECT_EQ(divider->boundsRect(), c.divider);
    EXPECT_EQ(logoOf(box)->boundsRect(), c.logoBounds);
    EXPECT_EQ(presenting->boundsRect(), c.credits);
    destroyView(box);
  }
}

TEST_F(AboutBoxTest, TheButtonsStandInARowUnderTheCredits) {
  AboutBox* box = open();
  // 75 x 25 at y 285, from x 24 every 99 pixels.
  const Button* row[] = {box->aboutButton, box->makerButton, box->printButton, box->warrantyButton,
                         box->continueButton};
  const Command commands[] = {kCmdAboutPage, kCmdMakerPage, kCmdPrint, kCmdWarrantyPage, kCmdOk};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The last button, i = 4, stands at x 24 + 396 = 420.
    EXPECT_EQ(row[i]->origin, Point(24 + 99 * i, 285));
    EXPECT_EQ(row[i]->size, Point(74, 24));
    EXPECT_EQ(row[i]->command, commands[i]);
  }
  // The other tests reach the maker page with Alt+H and depend on this letter.
  EXPECT_EQ(box->makerButton->hotLetter(), 'H');
  destroyView(box);
}

TEST_F(AboutBoxTest, ContinueOrEscEndsTheModalRun) {
  struct Case {
    const char* name;
    const char* keys;
    Command result;
  };
  const Case cases[] = {
      {"Enter on Continue", "key Enter", kCmdOk},
      {"Alt-C", "key Alt+C", kCmdOk},
      {"Esc", "key Esc", kCmdCancel},
      {"Alt-C on a text page", "key Alt+W\nwait 4\nkey Alt+C", kCmdOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AboutBox* box = make();
    // The script has to be queued first, because runModal does not return until the box has a
    // result.
    play(std::string("wait 4\n") + c.keys + "\nwait 4\n");
    EXPECT_EQ(desktop->runModal(box), c.result);
    destroyView(box);
    // Also covers a modal run that ended while the text page was on show.
    EXPECT_EQ(gLiveTextPageViews, 0);
  }
}

// The box prints the shown text page onto a printer in memory.
class AboutBoxPrintTest : public AboutBoxTest {
 protected:
  host::Dos dos_{host::DriveMap::parse("C=" + std::filesystem::temp_directory_path().string()),
                 std::filesystem::temp_directory_path().string()};
  // Not owned: the printer owns the sink, and this pointer serves to read what was printed.
  host::MemoryPrinter* paper = nullptr;

  void SetUp() override {
    AboutBoxTest::SetUp();
    auto sink = std::make_unique<host::MemoryPrinter>();
    // Taken before the move, after which sink is empty.
    paper = sink.get();
    dos_.setPrinter(std::make_unique<host::Printer>(std::move(sink)));
  }
};

TEST_F(AboutBoxPrintTest, ATextPagePrints59LinesAPageAfterALoneCr) {
  // 100 lines "line 0" to "line 99": the longest is 7, the margin (79 - 7) / 2 = 36 blanks.
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i) texts.push_back("line " + std::to_string(i));
  std::vector<const char*> table;
  // A second loop, because adding strings can move the earlier ones and leave their c_str()
  // pointers dangling. The pointers are taken once texts has its final size.
  for (const std::string& t : texts) table.push_back(t.c_str());
  table.push_back(nullptr);
  CountingAboutBox* box =
      new CountingAboutBox("Testprog", "A. Coder", "B. Painter", table.data(), kWarrantyLines,
                           "2.50", kRevision, picture, picture.size() / 2, Point(200, 60), logo,
                           logo.size() / 2, Point(100, 100), std::nullopt);
  desktop->insert(box);
  steps("key Alt+H\nwait 4\nkey Alt+P\nwait 4\n");
  // No title block: the lone CR, then 59 lines (the count starts at 0), a form feed, the
  // other 41 and the final form feed.
  std::string want = "\r";
  for (int i = 0; i < 100; ++i) {
    want += std::string(36, ' ') + texts[i] + "\n\r";
    if (i == 58) want += '\f';
  }
  want += '\f';
  EXPECT_EQ(paper->bytes(), want);
  // The box must go before table and texts do, since its scroller only points at the lines.
  destroyView(box);
}

TEST_F(AboutBoxPrintTest, PrintIsGreyedOnTheCredits) {
  AboutBox* box = open();
  // Tries Print twice: before a text page was ever opened, and again after coming back from one.
  steps("key Alt+P\nwait 4\nkey Alt+W\nwait 4\nkey Alt+A\nwait 4\nkey Alt+P\nwait 4\n");
  EXPECT_EQ(paper->bytes(), "");
  destroyView(box);
}

TEST(AboutNotice, WithoutOneTheBoxNamesTheBuildYear) {
  const std::string notice = defaultAboutNotice();
  // "(C) Copyright " 14 characters, then four digits of the year.
  ASSERT_GE(notice.size(), 18u);
  EXPECT_EQ(notice.substr(0, 14), "(C) Copyright ");
  // __DATE__ has the form "Mmm dd yyyy", so the year starts at index 7.
  EXPECT_EQ(notice.substr(14, 4), std::string(__DATE__).substr(7, 4));
}

}  // namespace

}  // namespace winlib
