/*
 * Checks menus on three levels: the tree of items and titles as plain data, the bar and boxes as
 * single views, and the whole menu loop driven by scripted keys and clicks. Scripts go through
 * run(), which plays them into the application's event loop and collects the posted commands, so a
 * loop test compares two lists. Drawing is checked by reading pixels back from the VGA device:
 * readInk() turns character cells into text, pagePixels() takes whole areas to compare before and
 * after. A view test calls open() first, since that creates the status line, bar and desktop and
 * sets the globals that point to them.
 */
#include "window-library/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/fonts/fonts.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/menu_bar.h"
#include "window-library/menu_view.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/text_view.h"

namespace winlib {

namespace {

// glyphant's bar colours: bevel 5/8, text 0, hot letter 1, disabled 2, highlight 15 / 1.
const MenuColours kColours{5, 8, 0, 1, 2, 15, 1};
// Must differ from the text colours in kColours: readInk() counts this colour as empty, so text
// drawn in it would vanish from what is read.
constexpr int kBarColour = 3;
// Key codes hold the BIOS scan code in the high byte and the character in the low one. F10 and
// Alt-X have no character, hence the 00; Ctrl-N in tree() is 0x310E, scan code 0x31 with control
// character 0x0E.
constexpr KeyCode kF10 = 0x4400, kAltX = 0x2D00;
constexpr Command kNew = 1003, kLoad = 1004, kSave = 1008, kEnterName = 1006, kSolve = 1005,
                  kDeep = 1101, kWide = 1102, kTriangle = 1012, kAbout = 1000;

// Reads `count` characters off page 0 from (x, top), cells 8 pixels apart, taking every
// pixel that is not a background as ink (hot letters have a colour of their own).
std::string readInk(host::VgaDevice& vga, int x, int top, int count, int background,
                    int otherBackground = -1) {
  const std::uint8_t* font = host::romFont(16);
  std::string out;
  for (int i = 0; i < count; ++i) {
    // The cell is rebuilt in the font's own format, one byte a row with the leftmost pixel in bit
    // 7: ink at b = 0 and b = 7 alone gives 0x81. It can then be compared with a glyph as 16 plain
    // bytes.
    std::uint8_t rows[16] = {};
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b)
        if (const int p = vga.pixel(0, x + 8 * i + b, top + r);
            p != background && p != otherBackground)
          rows[r] |= 0x80 >> b;
    // Stays '?' unless some glyph agrees in all 16 rows, so even one stray pixel in a cell spoils
    // the text and fails the comparison.
    char found = '?';
    // Starts at 1 because glyph 0 is blank in the usual VGA font. It would be found before the
    // space at 0x20 and put a NUL into the text.
    for (int ch = 1; ch < 0x7F; ++ch)
      if (std::memcmp(font + ch * 16, rows, 16) == 0) {
        found = static_cast<char>(ch);
        break;
      }
    out += found;
  }
  return out;
}

// Row y2 is included. Two results can be compared with == when they were taken with the same rows;
// a whole page, rows 0 to 479, is 307,200 values.
std::vector<std::uint8_t> pagePixels(host::VgaDevice& vga, int page, int y1, int y2) {
  std::vector<std::uint8_t> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = 0; x < 640; ++x) out.push_back(vga.pixel(page, x, y));
  return out;
}

// Counts CountedSub objects too. The counter outlives a single test, so a test that uses it sets
// it to 0 first.
int live = 0;  // CountedItems alive

class CountedItem : public MenuItem {
 public:
  explicit CountedItem(const char* text = nullptr, Command command = 0)
      : MenuItem(text, command, 0, 0, "K") {
    ++live;
  }
  // Items are deleted through MenuItem pointers, so a falling count also shows that the derived
  // destructor is reached.
  ~CountedItem() override { --live; }
};

class CountedSub : public SubMenu {
 public:
  explicit CountedSub(const char* text) : SubMenu(text, 0, 0) { ++live; }
  ~CountedSub() override { --live; }
};

// Counts one level only, without going into submenus. A null menu, as a title without entries has,
// counts as 0.
int count(const Menu* menu) {
  int n = 0;
  for (const MenuItem* i = menu != nullptr ? menu->first : nullptr; i != nullptr; i = i->next) ++n;
  return n;
}

// ---- The model ---------------------------------------------------------------------------

TEST(MenuModel, ItemsGoToTheLastTitleOfTheChain) {
  MenuItem* chain = new SubMenu("~F~ile", 0x2100, 1019);
  EXPECT_EQ(chain->subMenu(), nullptr);
  MenuItem* first = new MenuItem("~N~ew", kNew, 0x310E, 1020, "Ctrl-N");
  // addItem() gives back the head of the chain, not the new item, so one pointer serves for
  // building a whole bar. The first entry also creates the title's menu, null until then, and
  // becomes its default item.
  EXPECT_EQ(SubMenu::addItem(chain, first), chain);
  ASSERT_NE(chain->subMenu(), nullptr);
  EXPECT_EQ(chain->subMenu()->first, first);
  EXPECT_EQ(chain->subMenu()->defaultItem, first);
  MenuItem* second = new MenuItem("~L~oad", kLoad);
  SubMenu::addItem(chain, second);
  EXPECT_EQ(first->next, second);

  SubMenu* options = new SubMenu("~O~ptions", 0x1800, 1024);
  EXPECT_EQ(SubMenu::addSubMenu(chain, options), chain);
  EXPECT_EQ(chain->next, options);
  MenuItem* third = new MenuItem("~S~olve", kSolve);
  SubMenu::addItem(chain, third);
  EXPECT_EQ(options->subMenu()->first, third);
  EXPECT_EQ(count(chain->subMenu()), 2);  // the earlier title is left alone
  // The chain goes to a Menu on the stack instead of being deleted item by item.
  Menu whole(chain);
}

TEST(MenuModel, AddingAnItemWhereNoTitleEndsTheChainIsRefused) {
  live = 0;
  // A chain ending in a command item: the item would be lost or misread.
  MenuItem* chain = new MenuItem("~N~ew", kNew, 0, 0, "Ctrl-N");
  // addItem() itself deletes an item it refuses, as the live count below shows, so a caller must
  // not use the pointer it passed in. The chain is returned unchanged.
  EXPECT_EQ(SubMenu::addItem(chain, new CountedItem("~L~oad", kLoad)), chain);
  EXPECT_EQ(chain->next, nullptr);
  EXPECT_EQ(chain->keyText() != nullptr ? *chain->keyText() : "", "Ctrl-N");
  EXPECT_EQ(live, 0);  // the refused item went
  // No chain at all.
  EXPECT_EQ(SubMenu::addItem(nullptr, new CountedItem("x", 1)), nullptr);
  EXPECT_EQ(live, 0);
  // An item of command 0 that holds a key text is still no title.
  MenuItem* inert = new MenuItem("~Q~uiet", 0, 0, 0, "Q");
  EXPECT_FALSE(inert->isSubMenu());
  SubMenu::addItem(inert, new CountedItem("y", 2));
  EXPECT_EQ(inert->next, nullptr);
  EXPECT_EQ(live, 0);
  delete chain;
  delete inert;
}

// keyText() tells two cases apart: null means no key text at all, a pointer to an empty string
// means one that is there but blank. The difference is visible, since a blank key text still
// widens a box by 16 pixels.
TEST(MenuModel, WhatAnItemHoldsIsTaggedNotToldByItsCommand) {
  const MenuItem separator;
  EXPECT_FALSE(separator.hasText());
  EXPECT_FALSE(separator.isSubMenu());
  EXPECT_EQ(separator.keyText(), nullptr);

  const MenuItem quiet("~Q~uiet", 0, 0, 0, "Q");  // command 0, yet a key text
  EXPECT_FALSE(quiet.isSubMenu());
  ASSERT_NE(quiet.keyText(), nullptr);
  EXPECT_EQ(*quiet.keyText(), "Q");

  const MenuItem empty("~A~b", 7, 0, 0, "");
  ASSERT_NE(empty.keyText(), nullptr);
  EXPECT_EQ(*empty.keyText(), "");

  const SubMenu title("~F~ile", 0x2100, 1);
  EXPECT_TRUE(title.isSubMenu());
  EXPECT_EQ(title.keyText(), nullptr);
  // A title carries the same name as a plain item, so the name cannot tell the two apart;
  // isSubMenu() does.
  EXPECT_EQ(title.name, "MenuItem");

  // This constructor takes a finished menu in the place where the others take a key text or a next
  // item. The item is then a title although it was not built as a SubMenu.
  const MenuItem ready("~R~eady", 0, std::make_unique<Menu>(new MenuItem("a", 1)), 0, nullptr);
  EXPECT_TRUE(ready.isSubMenu());
  EXPECT_EQ(count(ready.subMenu()), 1);
}

struct HotCase {
  const char* name;
  const char* text;
  // In upper case whatever the label has: "Save ~a~s" gives 'A'. 0 means the label has no hot
  // letter.
  char letter;
};

class HotLetter : public ::testing::TestWithParam<HotCase> {};

TEST_P(HotLetter, IsTheLetterAfterTheFirstMark) {
  const MenuItem item(GetParam().text, 1);
  EXPECT_EQ(item.hotLetter(), GetParam().letter);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, HotLetter,
    ::testing::Values(HotCase{"First", "~N~ew", 'N'}, HotCase{"Inner", "Save ~a~s", 'A'},
                      HotCase{"NoMark", "Plain", 0},  // nothing read past the label
                      HotCase{"MarkAtTheEnd", "End~", 0}, HotCase{"Unclosed", "~x", 'X'},
                      HotCase{"Separator", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuModel, DestroyingTheBarFreesTheWholeTreeOnce) {
  live = 0;
  {
    // A plain TEST has no fixture, so the host, the screen driver and the 640 x 480 mode are set
    // up here, before the bar is made.
    host::Host h{host::HostOptions::forTests()};
    ScreenDriver screen;
    setVideoMode(18, 0);
    MenuItem* chain = new CountedSub("~A~");
    SubMenu::addItem(chain, new CountedItem("a1", 1));
    CountedSub* inner = new CountedSub("~I~nner");
    // Inner is filled before it joins the chain. Once another item follows it, the chain starting
    // at Inner no longer ends in a title, and addItem() would refuse the entry.
    SubMenu::addItem(inner, new CountedItem("i1", 2));
    SubMenu* deeper = new CountedSub("~D~eeper");
    SubMenu::addItem(deeper, new CountedItem("d1", 3));
    SubMenu::addItem(inner, deeper);
    SubMenu::addItem(chain, inner);
    // Goes into A's menu, not Inner's: addItem() looks along the chain it is given and does not
    // descend into the submenus.
    SubMenu::addItem(chain, new CountedItem);
    SubMenu::addSubMenu(chain, new CountedSub("~B~"));  // a title without entries
    // A, a1, Inner, i1, Deeper, d1, the item without text and B make 8.
    EXPECT_EQ(live, 8);
    delete new MenuBar(Rect(0, 0, 640, 30), chain, kBarColour, kColours);
    EXPECT_EQ(live, 0);
  }
}

// ---- The views ---------------------------------------------------------------------------

// Records every help context the application shows.
class HintLine : public StatusLine {
 public:
  HintLine() : StatusLine(Rect(0, 450, 640, 30), kBarColour, {5, 8, 0, 1}) {}
  std::vector<HelpContext> shown;
  void update(HelpContext context) override {
    // Repeats in a row are dropped, so the neighbour of an entry in the list is the next different
    // context, however often the application updates the line in between.
    if (shown.empty() || shown.back() != context) shown.push_back(context);
    StatusLine::update(context);
  }
};

// glyphant's layout: status line, menu bar and desktop, with the hot keys F10 and Alt-X.
class MenuTest : public LibraryTest {
 protected:
  std::unique_ptr<TestApplication> app;
  // These three are null until open() has run. They point to views inserted into app and are of no
  // use once app has been reset.
  HintLine* hints = nullptr;
  MenuBar* bar = nullptr;
  Desktop* desktop = nullptr;
  // Compared as a whole, so a test can check the information pointer of a command along with its
  // number. The defaulted == is what lets vectors of these be compared.
  struct Posted {
    Command command;
    void* info;
    bool operator==(const Posted&) const = default;
  };
  std::vector<Posted> posted;

  void SetUp() override {
    LibraryTest::SetUp();
    app = std::make_unique<TestApplication>();
    app->hotKeys->push(new CommandEntry(kAltX, kCmdQuit));
    app->hotKeys->push(new CommandEntry(kF10, kCmdMenu));
  }
  void TearDown() override { app.reset(); }

  void open(MenuItem* chain) {
    hints = new HintLine;
    gStatusLine = hints;
    app->insert(hints);
    bar = new MenuBar(Rect(0, 0, 640, 30), chain, kBarColour, kColours);
    gMenuBar = bar;
    app->insert(bar);
    desktop = new Desktop(0, 30, 640, 420, 2);
    gDesktop = desktop;
    app->insert(desktop);
  }

  // glyphant's titles (4, 7, 4 and 4 letters) with a nested submenu in Options.
  static MenuItem* tree() {
    // The number after the key code is the help context, counted apart from the commands: 1003 is
    // the command kNew and also the help context of Exit. Many table cases rely on the order of
    // entries here.
    MenuItem* chain = new SubMenu("~F~ile", 0x2100, 1019);
    SubMenu::addItem(chain, new MenuItem("~N~ew", kNew, 0x310E, 1020, "Ctrl-N"));
    SubMenu::addItem(chain, new MenuItem("~L~oad", kLoad, 0x260C, 1021, "Ctrl-L"));
    SubMenu::addItem(chain, new MenuItem);
    SubMenu::addItem(chain, new MenuItem("~S~ave", kSave, 0x1F13, 1022, "Ctrl-S"));
    SubMenu::addItem(chain, new MenuItem("E~x~it", kCmdQuit, kAltX, 1003, "Alt-X"));
    SubMenu::addSubMenu(chain, new SubMenu("~O~ptions", 0x1800, 1024));
    SubMenu::addItem(chain, new MenuItem("~E~nter Name", kEnterName, 0, 1031, ""));
    // More gets its entries before it is added to Options. Solve follows it there, and from then
    // on More's own chain would no longer end in a title.
    SubMenu* more = new SubMenu("~M~ore", 0, 1040);
    SubMenu::addItem(more, new MenuItem("~D~eep", kDeep, 0x3F00, 1041, "F5"));
    SubMenu::addItem(more, new MenuItem("~W~ide", kWide, 0, 1042, ""));
    SubMenu::addItem(chain, more);
    SubMenu::addItem(chain, new MenuItem("~S~olve", kSolve, 0, 1032, ""));
    SubMenu::addSubMenu(chain, new SubMenu("~G~rid", 0x2200, 1025));
    SubMenu::addItem(chain, new MenuItem("~T~riangle", kTriangle, 0, 1026, ""));
    SubMenu::addItem(chain, new MenuItem("~C~ircle", 1013, 0, 1027, ""));
    SubMenu::addSubMenu(chain, new SubMenu("~H~elp", 0x2300, 1004));
    SubMenu::addItem(chain, new MenuItem("~A~bout", kAbout, 0x4300, 1000, "F9"));
    SubMenu::addItem(chain, new MenuItem);
    SubMenu::addItem(chain, new MenuItem("~H~elp", 1002, 0x3B00, 1002, "F1"));
    return chain;
  }

  void openGlyphantMenus() {
    open(tree());
    // Disabled before the redraw, so that the first drawing already takes it into account. Save is
    // the entry the tests use for skipping, greying and a dead key code.
    app->disableCommand(kSave);
    app->redraw();
  }

  // Plays the steps through the application's event loop; the commands the menus post are
  // collected instead of carried out.
  std::vector<Posted> run(const std::string& steps) {
    posted.clear();
    play(steps);
    runUntilIdle(*app, [this](const Event& e) {
      // kCmdMenu must pass through to the application, because it is what F10 posts to enter the
      // menu. Other commands are noted and reported as handled; a kCmdQuit from Alt-X, for
      // example, goes no further than the list.
      if (e.what != kEventCommand || e.code == kCmdMenu) return false;
      posted.push_back({e.code, e.infoPointer});
      return true;
    });
    return posted;
  }

  std::vector<Command> commands(const std::string& steps) {
    std::vector<Command> out;
    for (const Posted& p : run(steps)) out.push_back(p.command);
    return out;
  }

  // Fills page 0 between the bar and the status line, and page 1 below the strips, with
  // noise.
  void scatter() {
    // A fixed seed gives the same noise in each run. Over a plain desktop, a background put back a
    // few pixels off could go unnoticed; over noise it shows. Any redraw has to come before this
    // call, or it would paint over the noise.
    std::mt19937 random(7);
    for (int y = 30; y < 450; ++y)
      for (int x = 0; x < 640; ++x) h.vga().setPixel(0, x, y, random() & 15);
    for (int y = 321; y < 480; ++y)
      for (int x = 0; x < 640; ++x) h.vga().setPixel(1, x, y, random() & 15);
  }

  // Page 0 whole and page 1 below the strips, before and after the steps.
  void expectRestored(const std::string& steps) {
    // The steps must close the menu themselves, since an open box would count as a difference.
    // Page 1 is compared from row 321 because the strips that keep backgrounds lie above it and
    // may change.
    const auto page0 = pagePixels(h.vga(), 0, 0, 479);
    const auto page1 = pagePixels(h.vga(), 1, 321, 479);
    run(steps);
    EXPECT_TRUE(pagePixels(h.vga(), 0, 0, 479) == page0) << steps;
    EXPECT_TRUE(pagePixels(h.vga(), 1, 321, 479) == page1) << steps;
  }
};

// ---- The menu loop: keys, mouse and what each returns.

struct LoopCase {
  const char* name;
  const char* steps;
  std::vector<Command> posted;
};

// Makes the test framework name the case in its output instead of dumping the bytes of the struct.
// It has to stay in the namespace of LoopCase to be found.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class MenuLoop : public MenuTest, public ::testing::WithParamInterface<LoopCase> {};

// Rows of a box are 16 pixels from 3 below its top: File's box is at (8, 30), so New is at
// y 33..48 and Load at 49..64; Options' box at (72, 30) is 112 wide (Enter Name: (10 + 2)
// x 8 + an empty key text's 16), so More's box is at x 72 + 112 = 184, y 30 + 19 = 49, and
// its first row is at y 52..67.
TEST_P(MenuLoop, ReturnsTheCommandOfItsInput) {
  openGlyphantMenus();
  EXPECT_EQ(commands(GetParam().steps), GetParam().posted);
  // Holds for each row of the table, so a script has to leave the menu closed, by a choice, Esc or
  // a click that ends it.
  EXPECT_EQ(gModalView, nullptr);
  EXPECT_EQ(bar->current, nullptr);
}

// Two traces. In ReopeningStartsWhereItEnded, Down moves to More and Esc closes the box; F10
// returns to Options on the bar, the first Enter opens it with More still current, the second
// opens More and the third chooses Deep. In ClickASeparatorCloses, y 70 lies in File's third row,
// 65..80, which is the separator; the menu ends without a command, and Ctrl+L then posts Load by
// its key code.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuLoop,
    ::testing::Values(
        // Keys.
        LoopCase{"F10HighlightsEnterOpensAndChooses", "key F10 Enter Enter", {kNew}},
        LoopCase{"DownOnTheBarOpens", "key F10 Down Enter", {kNew}},
        LoopCase{"DownMovesInTheBox", "key Alt+F Down Enter", {kLoad}},
        LoopCase{"DownSkipsSeparatorAndDisabled", "key Alt+F Down Down Enter", {kCmdQuit}},
        LoopCase{"UpWrapsToTheLast", "key Alt+F Up Enter", {kCmdQuit}},
        LoopCase{"EndIsTheLastSelectable", "key Alt+F End Enter", {kCmdQuit}},
        LoopCase{"HomeIsTheFirst", "key Alt+F Down Home Enter", {kNew}},
        LoopCase{"LeftOnTheBarWraps", "key F10 Left Enter Enter", {kAbout}},
        LoopCase{"RightOnTheBarMoves", "key F10 Right Right Enter Enter", {kTriangle}},
        LoopCase{"RightInABoxOpensTheNextTitle", "key Alt+F Right Enter", {kEnterName}},
        LoopCase{"RightInADeepBoxGoesUpToTheBar", "key Alt+O m Right Enter", {kTriangle}},
        LoopCase{"LeftInABoxOpensThePreviousTitle", "key Alt+O Left Enter", {kNew}},
        LoopCase{"HotLetterChooses", "key Alt+F l", {kLoad}},
        LoopCase{"HotLetterOnTheBarOpens", "key F10 o e", {kEnterName}},
        LoopCase{"HotLetterOfADisabledEntryDoesNothing", "key Alt+F s Esc", {}},
        LoopCase{"HotLettersOpenSubmenus", "key Alt+O m d", {kDeep}},
        LoopCase{"EscClosesOnlyADeepBox", "key Alt+O m Esc Enter Down Enter", {kWide}},
        LoopCase{"EscInTheFirstBoxClosesTheMenu", "key Alt+F Esc Ctrl+N", {kNew}},
        LoopCase{"EscOnTheBarEnds", "key F10 Esc", {}},
        LoopCase{"AltLetterSwitchesTitles", "key Alt+F Alt+O e", {kEnterName}},
        LoopCase{"AltLetterOfItsOwnTitleKeepsTheBox", "key Alt+F Alt+F n", {kNew}},
        LoopCase{"KeyCodeInsideTheMenu", "key Alt+F Ctrl+L", {kLoad}},
        LoopCase{"KeyCodeOfADeepEntryFromTheBar", "key F10 F5", {kDeep}},
        LoopCase{"KeyCodeOutsideTheMenu", "key F5", {kDeep}},
        LoopCase{"DisabledKeyCodeDoesNothing", "key Ctrl+S", {}},
        LoopCase{"F10InABoxKeepsTheBar", "key Alt+F F10 Right Enter Enter", {kEnterName}},
        LoopCase{"OtherCommandsEndTheMenu", "key Alt+O m Alt+X", {kCmdQuit}},
        LoopCase{
            "ReopeningStartsWhereItEnded", "key Alt+O Down Esc F10 Enter Enter Enter", {kDeep}},
        // Mouse.
        LoopCase{"ClickTitleThenEntry", "click left 30 15\nclick left 40 40", {kNew}},
        LoopCase{"PressDragRelease", "move 30 15\ndown left\nmove 40 57\nwait 2\nup left", {kLoad}},
        LoopCase{"ReleaseOverTheTitleKeepsTheBox", "click left 30 15\nkey Enter", {kNew}},
        LoopCase{"ClickOutsideClosesAndIsDropped",
                 "click left 30 15\nclick left 300 300\nkey Ctrl+N",
                 {kNew}},
        LoopCase{"ClickAnotherTitleSwitches",
                 "click left 30 15\nclick left 100 15\n"
                 "click left 100 40",
                 {kEnterName}},
        LoopCase{
            "ClickASeparatorCloses", "click left 30 15\nclick left 40 70\nkey Ctrl+L", {kLoad}},
        LoopCase{"ClickOpensASubmenu",
                 "click left 100 15\nclick left 100 57\nclick left 200 60",
                 {kDeep}},
        LoopCase{"DraggingOntoTheBarSwitches",
                 "click left 30 15\nmove 40 40\ndown left\nmove 100 15\nwait 2\nmove 100 40\n"
                 "wait 2\nup left",
                 {kEnterName}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheStatusLineFollowsTheHighlightedEntry) {
  openGlyphantMenus();
  run("key Alt+F\nwait 2\nkey Down\nwait 2\nkey Esc\nwait 2\n");
  const std::vector<HelpContext>& seen = hints->shown;
  // New has context 1020 and Load 1021. The search skips whatever the line showed before the menu
  // opened, and the end of the list is checked before the neighbour is read.
  const auto at = std::find(seen.begin(), seen.end(), HelpContext{1020});
  ASSERT_NE(at, seen.end());
  ASSERT_NE(at + 1, seen.end());
  EXPECT_EQ(*(at + 1), 1021);
  EXPECT_EQ(seen.back(), kHelpDefault);
}

TEST_F(MenuTest, EnterInAnEmptyMenuOrOnAnEmptySubmenuDoesNothing) {
  open(nullptr);
  EXPECT_TRUE(commands("key F10 Enter Down Enter Esc").empty());
  // Reset first: assigning straight away would construct the new application while the old one
  // still exists. The hot keys went with the old one, so F10 is added again.
  app.reset();
  app = std::make_unique<TestApplication>();
  app->hotKeys->push(new CommandEntry(kF10, kCmdMenu));
  MenuItem* chain = new SubMenu("~E~mpty", 0x1200, 0);
  SubMenu::addSubMenu(chain, new SubMenu("~F~ile", 0x2100, 0));
  SubMenu::addItem(chain, new MenuItem("~N~ew", kNew));
  open(chain);
  // The Enters on Empty find nothing to open or choose and leave the menu running; Right then
  // opens File, where the last Enter takes New.
  EXPECT_EQ(commands("key Alt+E Enter Enter Right Enter"), std::vector<Command>{kNew});
}

TEST_F(MenuTest, TheBarPostsWithItselfAsInformation) {
  openGlyphantMenus();
  // New is chosen in the menu and carries the bar. F9 arrives after the menu has ended, and a
  // command found by its key code outside the menu carries no pointer.
  EXPECT_EQ(run("key Alt+F n F9"), (std::vector<Posted>{{kNew, bar}, {kAbout, nullptr}}));
}

// ---- Layout and drawing.

struct TitleCase {
  const char* label;
  int left, right, textX;
};

// Title n letters wide: hit (n + 4) x 8 from S; text at S + 16: 0 + 16, 64 + 16, 152 + 16,
// 216 + 16.
TEST_F(MenuTest, TitlesAreLaidOutByTheirVisibleLength) {
  openGlyphantMenus();
  const TitleCase cases[] = {{"File", 0, 64, 16},
                             {"Options", 64, 152, 80},
                             {"Grid", 152, 216, 168},
                             {"Help", 216, 280, 232}};
  MenuItem* item = bar->menu->first;
  for (const TitleCase& c : cases) {
    ASSERT_NE(item, nullptr);
    // itemRect() gives two corners, not a corner and a size: Options is 64..152 across, (7 + 4) x
    // 8 = 88 wide, and 152 is where Grid begins.
    const Rect r = bar->itemRect(item);
    EXPECT_EQ(r, Rect(c.left, 0, c.right, 29)) << c.label;
    const int n = static_cast<int>(std::strlen(c.label));
    EXPECT_EQ(readInk(h.vga(), c.textX, 7, n, kBarColour), c.label) << c.label;
    item = item->next;
  }
}

struct BoxCase {
  const char* name;
  // Two corners: where the box would like its top left, and the limit at the right and bottom. The
  // views in open() are given a position and a size in the same type.
  Rect place;
  int x, y, width, height;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxPlace : public MenuTest, public ::testing::WithParamInterface<BoxCase> {};

// New (3 letters) with "Ctrl-N", Save As (7) with "Ctrl-A" and a separator:
// (7 + 2) x 8 + (6 + 2) x 8 = 136 wide, 3 x 16 + 8 = 56 high.
TEST_P(BoxPlace, SizesAndFitsItself) {
  open(nullptr);
  // The last constructor argument is the next item, so this builds the chain New, Save As,
  // separator. The menu is declared before the box that points to it and is therefore destroyed
  // after it.
  Menu entries(new MenuItem("~N~ew", kNew, 0, 0, "Ctrl-N",
                            new MenuItem("Save ~A~s", 1009, 0, 0, "Ctrl-A", new MenuItem)));
  MenuBox box(GetParam().place, &entries, bar, 11, kColours);
  EXPECT_EQ(box.origin, Point(GetParam().x, GetParam().y));
  // A view's size holds the offset of its last pixel, so a box 136 wide has size.x 135.
  EXPECT_EQ(box.size, Point(GetParam().width - 1, GetParam().height - 1));
  // The menu loop is not running here, so the test has to put the background back itself.
  box.restoreBackground();
}

// A box that would cross the limit is moved back just far enough: 640 - 136 = 504 across, 480 - 56
// = 424 down. If it does not fit even then, it starts at 0 and runs past the limit, as with the
// limit 100 for a box 136 wide.
INSTANTIATE_TEST_SUITE_P(
    Places, BoxPlace,
    ::testing::Values(BoxCase{"Fits", Rect(8, 30, 640, 480), 8, 30, 136, 56},
                      BoxCase{"PastTheRightEdge", Rect(600, 30, 640, 480), 640 - 136, 30, 136, 56},
                      BoxCase{"PastTheBottom", Rect(8, 450, 640, 480), 8, 480 - 56, 136, 56},
                      BoxCase{"WiderThanTheLimit", Rect(50, 30, 100, 480), 0, 30, 136, 56},
                      BoxCase{"HigherThanTheLimit", Rect(8, 10, 640, 40), 8, 0, 136, 56}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty key text still takes (0 + 2) x 8; none takes nothing; a submenu mark 24.
TEST_F(MenuTest, KeyTextsAndSubmenuMarksWidenTheBox) {
  open(nullptr);
  struct {
    MenuItem* item;
    int width;
  } const cases[] = {{new MenuItem("~A~b", 1, 0, 0, ""), (2 + 2) * 8 + 16},
                     {new MenuItem("~A~b", 1, 0, 0, nullptr), (2 + 2) * 8},
                     {new SubMenu("~A~b", 0, 0), (2 + 2) * 8 + 24}};
  // Each item goes into a Menu of its own, so the widths, 48, 32 and 56, do not affect one
  // another.
  for (const auto& c : cases) {
    Menu entries(c.item);
    MenuBox box(Rect(0, 30, 640, 480), &entries, bar, 11, kColours);
    EXPECT_EQ(box.size.x + 1, c.width);
    box.restoreBackground();
  }
}

// The first box takes the strip at the right of page 1: (639 - 136) rounded down to 8 is
// 496; a box from it: (496 - 136) -> 360. A box of 12 rows (200 high) goes to the heap.
TEST_F(MenuTest, BoxesTakeStripsFromTheRightAndTallOnesTheHeap) {
  open(nullptr);
  Menu entries(new MenuItem("~N~ew", kNew, 0, 0, "Ctrl-N",
                            new MenuItem("Save ~A~s", 1009, 0, 0, "Ctrl-A", new MenuItem)));
  MenuBox first(Rect(8, 30, 640, 480), &entries, bar, 11, kColours);
  EXPECT_TRUE(first.backgroundOnPage1());
  EXPECT_EQ(first.saveX, 496);
  EXPECT_EQ(first.saveY, 320);
  MenuBox second(Rect(144, 30, 640, 480), &entries, &first, 11, kColours);
  EXPECT_EQ(second.saveX, 360);
  EXPECT_TRUE(second.isValid(0));

  Menu tall(new MenuItem("~x~"));
  MenuItem* last = tall.first;
  // Appends and steps on in one expression: the new item is stored in the old last item's next,
  // then becomes last. With the first entry this makes 12 rows.
  for (int i = 0; i < 11; ++i) last = last->next = new MenuItem("~y~", 1);
  MenuBox high(Rect(300, 30, 640, 480), &tall, &second, 11, kColours);
  EXPECT_EQ(high.size.y + 1, 12 * 16 + 8);
  EXPECT_FALSE(high.backgroundOnPage1());
  // A box on the heap uses up no strip. It passes on the saveX of its parent, so a box opened from
  // it would go on from there.
  EXPECT_EQ(high.saveX, second.saveX);
  EXPECT_TRUE(high.isValid(0));
  // In the reverse order of opening, because a later box saved the screen as the earlier ones had
  // left it.
  high.restoreBackground();
  second.restoreBackground();
  first.restoreBackground();
}

// A row painted alone is the same row of a whole drawing, highlighted or not.
TEST_F(MenuTest, ARowDrawnAloneMatchesTheWholeDrawing) {
  openGlyphantMenus();
  std::vector<MenuView*> views{bar};
  Menu* file = bar->menu->first->subMenu();
  MenuBox box(Rect(8, 30, 640, 480), file, bar, 11, kColours);
  views.push_back(&box);
  for (MenuView* v : views) {
    for (MenuItem* item = v->menu->first; item != nullptr; item = item->next) {
      // Disabled entries are never highlighted, and a bar item without text has no title to paint.
      if (v->itemDisabled(item) || (v == bar && !item->hasText())) continue;
      // Each comparison starts from a whole drawing without a highlight, so the row painted next
      // is the only change. The whole page is compared, which also catches a row that paints
      // beyond its own area.
      v->current = nullptr;
      v->draw();
      v->current = item;
      v->drawHighlighted(item);
      const auto alone = pagePixels(h.vga(), 0, 0, 479);
      v->draw();
      EXPECT_TRUE(pagePixels(h.vga(), 0, 0, 479) == alone) << item->text.value_or("-");
      v->current = nullptr;
      v->drawNormal(item);
      const auto normal = pagePixels(h.vga(), 0, 0, 479);
      v->draw();
      EXPECT_TRUE(pagePixels(h.vga(), 0, 0, 479) == normal) << item->text.value_or("-");
    }
  }
  box.restoreBackground();
}

// Options' box at (72, 30), 112 wide (w1 111): rows' texts from x 80 with their tops at
// 30 + 4 + 16 k; More's arrow at 72 + 111 - 16 = 167. File's box at (8, 30) is 112 wide too
// (Load: 48 + 64), so "Ctrl-N" starts at 8 + 111 - (6 + 1) x 8 = 63.
TEST_F(MenuTest, ABoxShowsItsTextsHotLettersKeysAndArrow) {
  openGlyphantMenus();
  host::VgaDevice& vga = h.vga();
  Menu* file = bar->menu->first->subMenu();
  Menu* options = bar->menu->first->next->subMenu();
  MenuBox fileBox(Rect(8, 30, 640, 480), file, bar, kBarColour, kColours);
  fileBox.draw();
  // Read before the second box is drawn: Options' box covers x 72 to 183, and so most of "Ctrl-N",
  // which starts at 63.
  EXPECT_EQ(readInk(vga, 16, 34, 3, kBarColour), "New");
  EXPECT_EQ(readInk(vga, 63, 34, 6, kBarColour), "Ctrl-N");
  EXPECT_EQ(readInk(vga, 16, 82, 4, kBarColour), "Save");
  // Save is the fourth row, its text at 34 + 3 x 16 = 82. readInk() accepts any ink colour, so the
  // grey needs a check of its own.
  EXPECT_EQ(vga.pixel(0, 16 + 1, 82 + 5), kColours[4]);  // disabled: S's top stroke greyed

  MenuBox box(Rect(72, 30, 640, 480), options, &fileBox, kBarColour, kColours);
  box.current = options->first;
  box.draw();
  // Highlighted on its rows 33..48; the cells' last row is the next row's.
  EXPECT_EQ(readInk(vga, 80, 34, 10, kColours[5], kBarColour), "Enter Name");
  EXPECT_EQ(readInk(vga, 80, 50, 4, kBarColour), "More");
  EXPECT_EQ(readInk(vga, 167, 50, 1, kBarColour), "\x10");
  EXPECT_EQ(readInk(vga, 80, 66, 5, kBarColour), "Solve");
  // The hot letter in c3, the rest in c2.
  for (int y = 50; y < 66; ++y)
    for (int x = 80; x < 112; ++x) {
      // The four cells of "More" are x 80..111; the M, its hot letter, fills the first one, up to
      // 87.
      const int p = vga.pixel(0, x, y);
      if (p != kBarColour) {
        EXPECT_EQ(p, x < 88 ? kColours[3] : kColours[2]) << x << "," << y;
      }
    }
  box.restoreBackground();
  fileBox.restoreBackground();
}

TEST_F(MenuTest, AnOpenMenuDumpsToPng) {
  openGlyphantMenus();
  TempDir dir;
  const std::string png = (dir.path() / "options.png").string();
  // The dump is taken while both boxes are open. The two Esc then close More and Options, so no
  // command is posted.
  EXPECT_TRUE(commands("key Alt+O m\nwait 2\ndump " + png + "\nkey Esc Esc").empty());
  EXPECT_TRUE(std::filesystem::exists(png));
}

TEST_F(MenuTest, TheScreenUnderBoxesComesBackPixelForPixel) {
  openGlyphantMenus();
  scatter();
  expectRestored("key Alt+F\nwait 2\nkey Right\nwait 2\nkey m\nwait 2\nkey Esc Esc");
  // This time the menu ends by a click far outside with More still open, so both boxes have to be
  // taken down at once.
  expectRestored("click left 30 15\nclick left 100 15\nclick left 100 57\nclick left 600 400");
  // The bar shows no highlight once the menu has ended.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_NE(h.vga().pixel(0, x, y), kColours[5]) << x << "," << y;
}

// A small box keeps its background in a strip at rows 169..320 from x 560; a tall, wide box
// opened from it (12 rows, 568 wide, composing rows 0..199 from x 0) would write over that
// strip, so the strip moves to the heap first.
TEST_F(MenuTest, ATallBoxOverAStripLeavesTheScreenAsItWas) {
  // With Tall the box has nine entries: 9 x 16 + 8 = 152 rows, which end at 320 and so start at
  // 169. Tall's row is the widest, (4 + 2) x 8 + 24 = 72, and 639 - 72 = 567 rounds down to 560.
  MenuItem* chain = new SubMenu("~B~ig", 0x3000, 0);
  for (const char* label :
       {"~1~ one", "~2~ two", "~3~ thr", "~4~ fou", "~5~ fiv", "~6~ six", "~7~ sev", "~8~ eig"})
    SubMenu::addItem(chain, new MenuItem(label, 1200));
  SubMenu* tall = new SubMenu("~T~all", 0, 0);
  // 69 letters give (69 + 2) x 8 = 568 pixels, columns 0..567. That just reaches into the strip,
  // at columns 560..567 and rows 169..199; one letter fewer would end at 559 and miss it.
  const std::string wide(69, 'w');
  for (int i = 0; i < 12; ++i) SubMenu::addItem(tall, new MenuItem(wide.c_str(), 1300 + i));
  SubMenu::addItem(chain, tall);
  open(chain);
  app->redraw();
  scatter();
  expectRestored("key Alt+B\nwait 2\nkey t\nwait 2\nkey Esc\nwait 2\nkey Esc");
  // Moving the highlight repaints rows in both boxes while the strip's contents are on the heap.
  expectRestored("key Alt+B t Down Down Esc Up Esc");
}

}  // namespace

}  // namespace winlib
