#include "falling-blocks/play_screen.h"

#include <array>
#include <string>

#include "falling-blocks/board.h"
#include "falling-blocks/flow.h"
#include "falling-blocks/pace.h"
#include "falling-blocks/pieces.h"
#include "falling-blocks/preferences.h"
#include "falling-blocks/flow_screens.h"
#include "falling-blocks/state.h"
#include "host/basic/runtime.h"

namespace tumbleon {

namespace {

constexpr int kWhite = 15, kGrey = 7, kDarkGrey = 8, kLightCyan = 11;
constexpr std::string_view kProductName = "TUMBLEON";
constexpr std::array<int, 8> kLetterColours{4, 6, 14, 10, 2, 3, 9, 5};
constexpr char kNote = 14, kSigma = static_cast<char>(228);

host::basic::Display& display() { return host::basic::runtime().display(); }

void printAt(int row, int column, std::string_view text) {
  display().locate(row, column);
  display().print(text);
}

std::string_view onOff(bool on) { return on ? "ON " : "OFF"; }

// The tile of a kind as a normal piece, whatever special is acting.
int normalTile(int kind) {
  const int special = gGame.special;
  gGame.special = kNormal;
  const int tile = tileFor(kind);
  gGame.special = special;
  return tile;
}

// Every counter and the catalogue, over what the panel holds.
void drawStatisticsPanel();

}  // namespace

void printProductName() {
  for (std::size_t i = 0; i < kProductName.size(); ++i) {
    display().setColour(kLetterColours[i]);
    display().print(kProductName.substr(i, 1));
  }
  display().setColour(kWhite);
}

void clearLeftPanel() { display().fillBox(0, 0, gGame.left - 4, 480, 0); }

void showScore() {
  display().locate(25, gGame.score < 100 ? 67 : 68);
  display().printUsing("#####", gGame.score);
}

void showNoiseMark() {
  printAt(1, 80, gFlow.gamePlayed && gFlow.noise ? std::string_view(&kNote, 1) : " ");
}

void showStatCount(int i) {
  if (i <= 16)
    display().locate(i + 6, 8);
  else
    display().locate(i - 10, 18);
  display().printUsing("####", gGame.statistics[static_cast<std::size_t>(i)]);
}

void showStatTotals(int i) {
  display().locate(24, 18);
  display().printUsing("####", gGame.statistics[0]);
  showStatCount(i);
}

void drawPieceCatalogue() {
  host::basic::Display& d = display();
  d.setColour(kWhite);
  d.box(25, 85, 180, 395);
  d.line(35, 360, 170, 360);
  for (int a = 1; a <= kKinds; ++a) {
    const PieceKind& k = gPieceKinds[static_cast<std::size_t>(a)];
    const int x0 = 2 * k.pa + (a <= 16 ? 20 : 100);
    const int y0 = 16 * a - 2 * k.pb + (a <= 16 ? 83 : -173);
    const int colour = normalTile(a) + 9;
    for (int i = 1; i <= k.count; ++i) {
      const int x = 4 * k.x[static_cast<std::size_t>(i)] + x0;
      const int y = 4 * k.y[static_cast<std::size_t>(i)] + y0;
      d.box(x, y, x + 3, y + 3, colour);
    }
  }
  // The icons of the bomb, the weight and the water balloon beside their counters.
  d.circle(123, 310, 5, kDarkGrey);
  d.setColour(kWhite);
  d.pset(118, 330);
  d.draw("U6 E3 R4 F3 D6 L10");
  d.setColour(kLightCyan);
  d.pset(118, 337);
  d.draw("r10 g2 f2 d2 g3 l4 h3 u2 e2 h2");
  d.setColour(kWhite);
  printAt(24, 16, std::string_view(&kSigma, 1));
}

namespace {
void drawStatisticsPanel() {
  showStatTotals(1);
  for (int i = 2; i <= 32; ++i) showStatCount(i);
  drawPieceCatalogue();
}
}  // namespace

void showStatistics() {
  clearLeftPanel();
  drawStatisticsPanel();
}

void showStatusLine() {
  host::basic::Display& d = display();
  if (gFlow.playing) {
    if (gFlow.paused) {
      printAt(26, 68, "Paused");
      d.setColour(kGrey);
      printAt(30, 31, "?:Help  N:Noise is ");
      d.print(onOff(gFlow.noise));
      d.print("  Enter:Resume  Esc:Abort");
      d.setColour(kWhite);
    }
    // A piece that did not fit at its entry never stood anywhere: its cells are still the
    // last piece's, which is on the board already.
    if (gFlow.pieceCommitted) {
      for (int i = 1; i <= gPiece.n; ++i)
        drawSquare(gPiece.OX[static_cast<std::size_t>(i)], gPiece.OY[static_cast<std::size_t>(i)],
                   gPiece.kind);
    }
    return;
  }
  if (gFlow.gamePlayed) printAt(26, 67, "Game Over");
  d.setColour(kGrey);
  printAt(30, 1, " Enter:New Game  ?:Help  P:Preferences  H:High Score  N:Noise ");
  d.print(gFlow.noise ? "is ON " : "is OFF");
  d.print("  Esc:Exit");
  d.setColour(kWhite);
}

void drawPlayScreen() {
  host::basic::Display& d = display();
  d.setGraphicsMode();
  d.clear();
  if (!gFlow.gamePlayed) {
    screens().showTitle();
  } else {
    d.locate(1, 37);
    printProductName();
    const int right = gGame.left + kCell * gGame.W, bottom = gGame.top + kCell * gGame.H;
    d.box(gGame.left - 1, gGame.top - 1, right, bottom, kWhite);
    d.box(gGame.left - 3, gGame.top - 3, right + 2, bottom + 2, kWhite);
    if (pref(kPrefShowNext) >= 1) d.box(500, 80, 620, 160, kWhite);
    if (pref(kPrefShowNext) == 2) d.box(500, 220, 620, 300, kWhite);
    d.box(500, 360, 620, 420, kWhite);
    drawPreview();
    showScore();
    showNoiseMark();
    if (pref(kPrefStatistics) != 0) drawStatisticsPanel();
    const int special = gGame.special;
    gGame.special = kNormal;
    redrawRows(gGame.H);
    gGame.special = special;
  }
  showStatusLine();
}

}  // namespace tumbleon
