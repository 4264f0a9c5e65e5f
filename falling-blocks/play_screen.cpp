#include "falling-blocks/play_screen.h"

#include <array>

#include "falling-blocks/board.h"
#include "falling-blocks/flow.h"
#include "falling-blocks/flow_screens.h"
#include "falling-blocks/pace.h"
#include "falling-blocks/pieces.h"
#include "falling-blocks/preferences.h"
#include "falling-blocks/screens.h"
#include "falling-blocks/state.h"
#include "host/basic/runtime.h"

namespace tumbleon {

namespace {

host::basic::Display& display() { return host::basic::runtime().display(); }

// The tile of a kind as a normal piece, whatever special is acting.
int normalTile(int kind) {
  const int special = gGame.special;
  gGame.special = kNormal;
  const int tile = tileFor(kind);
  gGame.special = special;
  return tile;
}

// The 29 kinds as the catalogue draws them.
std::array<CatalogueKind, kKinds> catalogue() {
  std::array<CatalogueKind, kKinds> kinds{};
  for (int a = 1; a <= kKinds; ++a) {
    const PieceKind& k = gPieceKinds[static_cast<std::size_t>(a)];
    CatalogueKind& c = kinds[static_cast<std::size_t>(a - 1)];
    c.tile = normalTile(a);
    c.pa = k.pa;
    c.pb = k.pb;
    c.count = k.count;
    for (int i = 1; i <= k.count; ++i)
      c.squares[static_cast<std::size_t>(i - 1)] = {k.x[static_cast<std::size_t>(i)],
                                                    k.y[static_cast<std::size_t>(i)]};
  }
  return kinds;
}

// Every counter and the catalogue, over what the panel holds.
void drawStatisticsPanel() {
  showStatTotals(1);
  for (int i = 2; i <= 32; ++i) showStatCount(i);
  drawPieceCatalogue();
}

}  // namespace

void clearLeftPanel() { display().fillBox(0, 0, gGame.left - 4, 480, 0); }

void showScore() { printScore(gGame.score); }

void showNoiseMark() { showNoiseMark(gFlow.gamePlayed); }

void showStatCount(int i) { showStatCount(gGame.statistics, i); }

void showStatTotals(int i) { showStatTotals(gGame.statistics, i); }

void drawPieceCatalogue() {
  display().setColour(15);
  const std::array<CatalogueKind, kKinds> kinds = catalogue();
  drawPieceCatalogue(kinds);
}

void showStatistics() {
  clearLeftPanel();
  drawStatisticsPanel();
}

void showStatusLine() {
  showStatusLine(StatusLineState{gFlow.playing, gFlow.paused, gFlow.gamePlayed});
  // A piece that did not fit at its entry never stood anywhere: its cells are still the
  // last piece's, which is on the board already.
  if (gFlow.playing && gFlow.pieceCommitted) {
    for (int i = 1; i <= gPiece.n; ++i)
      drawSquare(gPiece.OX[static_cast<std::size_t>(i)], gPiece.OY[static_cast<std::size_t>(i)],
                 gPiece.kind);
  }
}

void drawPlayScreen() {
  host::basic::Display& d = display();
  d.setGraphicsMode();
  d.clear();
  if (!gFlow.gamePlayed) {
    screens().showTitle();
  } else {
    drawPlayFrame(PlayFrame{gGame.left, gGame.top, gGame.W, gGame.H, pref(kPrefShowNext)});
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
