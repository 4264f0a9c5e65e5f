#pragma once
// What tumbleon draws on its game screen besides the board: the product name, the welcome
// header, the title screen shown before the first game, the two help pages, the menu and
// pause status lines, the noise mark, the play screen's frame and boxes, and the statistics
// panel with its miniature piece catalogue. Everything is in screen mode 12 on the run time's
// 80 by 30 text grid (rows and columns from 1) and its 640 by 480 pixels.
//
// The game's state comes in as arguments (the noise flag from sound.h), so these routines
// keep none of their own. Each leaves the text colour at 15.
#include <array>
#include <span>

namespace tumbleon {

// ---- Texts.
// "TUMBLEON" at the cursor, one colour a letter: 4, 6, 14, 10, 2, 3, 9, 5.
void printProductName();
// "DOS version 1.02a" in colour 7 at the cursor, the credits line at column 27 of the next
// row, then an empty line.
void showVersionLines();
// Screen mode 12, cleared; "Welcome to TUMBLEON.  " at row 1, column 23, and the version
// lines after it: the text that follows starts at row 4.
void showWelcomeHeader();
// The screen before the first game (the caller has set mode 12 and cleared it): the block
// letters, the pinwheel of tiles (put by exclusive or on the black screen), the version
// lines at row 4, column 34 and the distributor line at row 27.
void showTitleScreen();
// The two help pages, each shown until a key: Esc on the first leaves, any other key opens
// the second. Empties the keyboard buffer before each wait. Returns the key code (keys.h)
// that closed the help: the game starts a new one when it is Enter (13) or Ctrl-C (3).
int showHelpPages();

// ---- Status.
struct StatusLineState {
  bool playing = false;     // a game is in progress
  bool paused = false;      // ... and paused
  bool gamePlayed = false;  // a game has been played since the start
};
// The pause line while paused ("Paused" at row 26, column 68 and the keys on row 30 from
// column 31), nothing else while playing, and the menu line otherwise ("Game Over" at row
// 26, column 67 once a game has been played). While playing, the caller then redraws the
// falling piece's committed squares.
void showStatusLine(const StatusLineState& state);
// The note (character 14) at row 1, column 80 when a game has been played and noise is
// on, a blank otherwise.
void showNoiseMark(bool gamePlayed);
// The score field on row 25 of the play screen, "#####" right-aligned: at column 67 while
// the score is below 100, at column 68 from 100 on. A score that falls below 100 again has
// its field one column further left, so column 72 is blanked then; otherwise the last digit
// of the wider field would stay behind it.
void printScore(int score);

// ---- The play screen around the board.
struct PlayFrame {
  int left = 220, top = 40;     // pixel of the container's first cell
  int columns = 10, rows = 20;  // W and H of the container
  int showNext = 1;             // preference 16: preview boxes shown, 0..2
};
// The product name at row 1, column 37, the container's two outlines, the preview boxes
// that preference 16 asks for and the score box, in colour 15. The board, the previews, the
// score and the panel are the caller's.
void drawPlayFrame(const PlayFrame& frame);

// ---- The statistics panel, in the left panel (0, 0)-(left - 4, 480).
// Pieces dealt: 0 the total, 1..29 per kind, 30 bomb, 31 weight, 32 water balloon.
using StatCounters = std::span<const int, 33>;
// One kind of the catalogue: its tile (0..6; drawn in the tile's light colour, tile + 9),
// its axis parities PA and PB and its squares at entry, x 3..7 and y -1..1.
struct CatalogueKind {
  int tile = 0;
  int pa = 0, pb = 0;
  int count = 1;  // 1..5
  struct Square {
    int x, y;
  };
  std::array<Square, 5> squares{};
};
using Catalogue = std::span<const CatalogueKind, 29>;  // kinds 1..29, in order

// Counter i (1..32) as "####": rows 7..22 at column 8 for i <= 16, at column 18 above.
void showStatCount(StatCounters counters, int index);
// The total as "####" at row 24, column 18, then counter i.
void showStatTotals(StatCounters counters, int index);
// The frame, the 29 miniature pieces, the icons of the three special blocks and the sigma
// before the total.
void drawPieceCatalogue(Catalogue kinds);
// The panel cleared to colour 0, then every counter and the catalogue.
void showStatistics(int left, StatCounters counters, Catalogue kinds);

}  // namespace tumbleon
