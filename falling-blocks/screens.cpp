/*
 * Draws the title, help pages, status line, play frames, score and statistics panel on the current
 * run time's display. What to show comes in as arguments, apart from the noise switch, which is
 * asked of noiseOn. The functions share the display's cursor and colour: text often goes on where
 * the last call stopped, and a routine that changes the colour puts it back to 15 before it
 * returns. Only the help pages wait for keys.
 */
#include "falling-blocks/screens.h"

#include <string_view>

#include "falling-blocks/pictures.h"
#include "falling-blocks/sound.h"
#include "host/basic/runtime.h"

namespace tumbleon {

namespace {

using host::basic::Display;

constexpr std::string_view kProductName = "TUMBLEON";
// One colour for each of the eight letters of kProductName; a longer name needs more entries, as
// printProductName indexes both alike.
constexpr std::array<int, 8> kLetterColours = {4, 6, 14, 10, 2, 3, 9, 5};
constexpr std::string_view kCredits = "Game and pictures by Tove Arnesen";
constexpr std::string_view kDistributor = "Distributed by HALVORN Publishing";

// The title's pinwheel: tile, then its cells (x, y) on a 5 by 5 grid of 20-pixel cells.
struct PinwheelArm {
  int tile;
  std::array<std::array<int, 2>, 5> cells;
  int count;
};
// The 21 cells are all different, which matters because the tiles are drawn with XOR: a cell
// listed twice in an arm would cancel itself.
constexpr PinwheelArm kPinwheel[] = {
    {6, {{{3, 3}}}, 1},
    {3, {{{3, 4}, {2, 4}, {1, 4}, {1, 3}, {1, 2}}}, 5},
    {5, {{{2, 3}, {2, 2}, {2, 1}, {3, 1}, {4, 1}}}, 5},
    {1, {{{3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}}}, 5},
    {0, {{{4, 3}, {4, 4}, {4, 5}, {3, 5}, {2, 5}}}, 5},
};

// Printed from row 4 with the footer on row 30, so a page has room for 26 lines; this one has 25
// and ends on row 28.
constexpr std::string_view kHelpPage1[] = {
    "   Tumbleon is a game with falling polyomino blocks, 1 to 5 connected square",
    "blocks. The objective is to stay in the game by removing rows. Rows will be",
    "removed when they are filled without holes.",
    "   Tumbleon is more challenging because it has 29 kinds of blocks, bombs,",
    "weights and water balloons. You can adjust the difficulty of the game by",
    "setting preferences.",
    "",
    "Key Control   4, J = left             6, L = right",
    "              5, K = rotate ccw       8, I = rotate cw ",
    "              -, P = flip horizontal  +, ; = flip vertical",
    "              7, U = zoom left        9, O = zoom right ",
    "              2, , = down         space, 0 = drop",
    "",
    "   This version of Tumbleon is distributed by HALVORN Publishing.",
    "",
    "      HALVORN Publishing",
    "      Attn. Shareware Department",
    "      Postboks 417, Fjellvegen 12",
    "      N-9990 Bratthamn, Norway",
    "      Phone +47 555 01 42    BBS +47 555 01 43",
    "",
    "   HALVORN Publishing also offers a library of shareware games, utilities and",
    "learning programs for DOS. Send us a stamped envelope for our free catalogue,",
    "or order the registered edition of Tumbleon with its printed manual and a",
    "bonus disk of new block sets.",
};
constexpr std::string_view kHelpFooter1 =
    "                   Esc: Exit Help           Enter: More Help";

constexpr std::string_view kHelpPage2[] = {
    "More Key Commands while a game is in progress",
    "   Alt-X : exit Tumbleon                      Esc : pause",
    "     S   : show/hide statistics                 N : noise on/off",
    "",
    "Preferences - Preferences can't be changed while a game is in progress.",
    " Blocks",
    "   Mono  : block with single square          Di   : block with 2 squares",
    "   Tri   : block with 3 squares              Tetra: block with 4 squares",
    "   Penta : block with 5 squares",
    "",
    " Special Blocks",
    "   Bomb  : blast out adjacent squares        Water: fill 3 empty squares",
    "   Weight: wipe out columns to the buttom    A lot: more special blocks",
    "",
    " Size - size of container",
    "   Small : 8 by 18        Medium : 10 by 20       Large : 12 by 22",
    "",
    " Speed - initial speed of blocks",
    "",
    " Initial blocks - height of initial blocks",
    "",
    " Show next - number of blocks to preview",
    "",
    " Misc - Enable flip, Show Statistics",
};
constexpr std::string_view kHelpFooter2 = "                          Press any key to continue.";

Display& display() { return host::basic::runtime().display(); }

void printAt(int row, int column, std::string_view text) {
  display().locate(row, column);
  display().print(text);
}

template <std::size_t N>
void printPage(const std::string_view (&lines)[N]) {
  display().locate(4, 1);
  for (std::string_view line : lines) display().printLine(line);
}

// Empties the keyboard buffer, then waits for a key (each empty poll lets the host sleep
// until the next tick or input) and returns its code.
int freshKey() {
  // Keys typed before the page was up are thrown away, so that none of them turns it unread.
  host::basic::Runtime& rt = host::basic::runtime();
  while (rt.inkeyCode() != 0) {
  }
  int key = 0;
  while (key == 0) key = rt.inkeyCode();
  return key;
}

void printFooter(std::string_view text) {
  display().setColour(7);
  printAt(30, 1, text);
  display().setColour(15);
}

}  // namespace

void printProductName() {
  for (std::size_t i = 0; i < kProductName.size(); ++i) {
    display().setColour(kLetterColours[i]);
    display().print(kProductName.substr(i, 1));
  }
  display().setColour(15);
}

// Starts at the cursor, which the caller has placed. The first printLine moves down a row, and
// display().row() then keeps the credits on that new row at column 27.
void showVersionLines() {
  display().setColour(7);
  display().printLine("DOS version 1.02a");
  display().setColour(15);
  display().locate(display().row(), 27);
  display().printLine(kCredits);
  display().printLine();
}

void showWelcomeHeader() {
  display().setGraphicsMode();
  display().clear();
  printAt(1, 23, "Welcome to ");
  printProductName();
  display().print(".  ");
  showVersionLines();
}

// Neither sets the mode nor clears, so the graphics screen must be ready. Letter cells are 6
// pixels apart and filled 5 wide, which leaves a one-pixel gap: x = 1 covers 228 to 232, x = 2
// covers 234 to 238.
void showTitleScreen() {
  for (const TitleLetter& letter : titleLetters())
    for (const TitleLetter::Cell& c : letter.cells)
      display().fillBox(6 * c.x + 222, 6 * c.y + 5, 6 * c.x + 226, 6 * c.y + 9, letter.colour);
  for (const PinwheelArm& arm : kPinwheel)
    for (int i = 0; i < arm.count; ++i)
      drawTile(arm.tile, 20 * arm.cells[i][0] + 251, 20 * arm.cells[i][1] + 170,
               Display::PutMode::kXor);
  display().setColour(15);
  display().locate(4, 34);
  showVersionLines();
  printAt(27, 24, kDistributor);
}

int showHelpPages() {
  showWelcomeHeader();
  printPage(kHelpPage1);
  printFooter(kHelpFooter1);
  // Esc alone ends the help here; every other key, not just Enter, leads on to the second page.
  if (const int key = freshKey(); key == 27) return key;
  display().clear();
  showWelcomeHeader();
  printPage(kHelpPage2);
  printFooter(kHelpFooter2);
  const int key = freshKey();
  display().setColour(15);
  return key;
}

void showStatusLine(const StatusLineState& state) {
  if (state.playing) {
    if (!state.paused) return;
    printAt(26, 68, "Paused");
    display().setColour(7);
    printAt(30, 31, "?:Help  N:Noise is ");
    // ON is padded to the width of OFF, so the text behind it keeps its column and a switch
    // overwrites the old word fully.
    display().print(noiseOn() ? "ON " : "OFF");
    display().print("  Enter:Resume  Esc:Abort");
  } else {
    if (state.gamePlayed) printAt(26, 67, "Game Over");
    display().setColour(7);
    printAt(30, 1, " Enter:New Game  ?:Help  P:Preferences  H:High Score  N:Noise ");
    display().print(noiseOn() ? "is ON " : "is OFF");
    display().print("  Esc:Exit");
  }
  display().setColour(15);
}

void showNoiseMark(bool gamePlayed) { printAt(1, 80, gamePlayed && noiseOn() ? "\x0e" : " "); }

void printScore(int score) {
  Display& d = display();
  // Digits end at column 71 below 100 and at 72 from there on: 40 stands at 70 and 71, 140 at 70
  // to 72. The extra blank wipes column 72, where the last digit of an earlier, larger score may
  // stand.
  const bool narrow = score < 100;
  d.locate(25, narrow ? 67 : 68);
  d.printUsing("#####", score);
  // The field of a score from 100 on ends at column 72, one further right.
  if (narrow) d.print(" ");
}

void drawPlayFrame(const PlayFrame& f) {
  display().locate(1, 37);
  printProductName();
  // These are the first pixels past the tiles, so the inner frame touches the container without
  // covering it; the outer frame runs two pixels further out.
  const int right = f.left + kTileSize * f.columns, bottom = f.top + kTileSize * f.rows;
  display().box(f.left - 1, f.top - 1, right, bottom, 15);
  display().box(f.left - 3, f.top - 3, right + 2, bottom + 2, 15);
  if (f.showNext >= 1) display().box(500, 80, 620, 160, 15);
  if (f.showNext == 2) display().box(500, 220, 620, 300, 15);
  display().box(500, 360, 620, 420, 15);
}

void showStatCount(StatCounters counters, int index) {
  if (index <= 16)
    display().locate(index + 6, 8);
  else
    display().locate(index - 10, 18);
  display().printUsing("####", counters[static_cast<std::size_t>(index)]);
}

void showStatTotals(StatCounters counters, int index) {
  display().locate(24, 18);
  display().printUsing("####", counters[0]);
  showStatCount(counters, index);
}

void drawPieceCatalogue(Catalogue kinds) {
  Display& d = display();
  d.box(25, 85, 180, 395, 15);
  d.line(35, 360, 170, 360, 15);
  for (int a = 1; a <= 29; ++a) {
    const CatalogueKind& k = kinds[static_cast<std::size_t>(a - 1)];
    const int x0 = a <= 16 ? 2 * k.pa + 20 : 2 * k.pa + 100;
    // Keeps each kind level with its counter in showStatCount: the constant part is 16 + 83 = 99
    // for kind 1 and 272 - 173 = 99 for kind 17, both in text row 7 (pixels 96 to 111). The three
    // shapes after the loop stand beside counters 30, 31 and 32.
    const int y0 = a <= 16 ? 16 * a - 2 * k.pb + 83 : 16 * a - 2 * k.pb - 173;
    for (int i = 0; i < k.count; ++i) {
      const int x = 4 * k.squares[static_cast<std::size_t>(i)].x + x0;
      const int y = 4 * k.squares[static_cast<std::size_t>(i)].y + y0;
      d.box(x, y, x + 3, y + 3, k.tile + 9);
    }
  }
  d.circle(123, 310, 5, 8);
  d.setColour(15);
  d.pset(118, 330);
  // DRAW starts at the point pset left and uses the current colour, so colour, pset and draw must
  // keep this order. The outline closes: right 3 + 4 + 3 against left 10, up 6 + 3 against down 3
  // + 6.
  d.draw("U6 E3 R4 F3 D6 L10");
  d.setColour(11);
  d.pset(118, 337);
  d.draw("r10 g2 f2 d2 g3 l4 h3 u2 e2 h2");
  d.setColour(15);
  printAt(24, 16, "\xe4");
}

void showStatistics(int left, StatCounters counters, Catalogue kinds) {
  // The outer frame's left edge is at left - 3, so the fill stops one pixel short of it. It has to
  // come first, or it would wipe the counters and drawings.
  display().fillBox(0, 0, left - 4, 480, 0);
  showStatTotals(counters, 1);
  for (int i = 2; i <= 32; ++i) showStatCount(counters, i);
  drawPieceCatalogue(kinds);
}

}  // namespace tumbleon
