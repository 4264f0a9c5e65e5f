// The game screen around the board, on the run time's mode 12 (rows and columns of the 80 by
// 30 text grid, 1-based): the product name, the noise mark, the container's frames, the
// preview and score boxes, the statistics panel, the status line. What is shown follows the
// flow's state (flow.h) and the preferences in force; the drawing is screens.h's.
#pragma once

namespace tumbleon {

// The whole screen afresh in mode 12: the title before the first game, else the frames,
// boxes, previews, score, noise mark, statistics when shown and the board; then the status
// line.
void drawPlayScreen();
// The menu's or the pause's status line; while playing it also draws the falling piece again
// where it stands (not when the piece never entered the container).
void showStatusLine();
// The note at row 1, column 80 once a game has been played with noise on, else a blank.
void showNoiseMark();
// The score on row 25 of the score box (printScore, screens.h).
void showScore();
// The left panel with its counters and the piece catalogue.
void showStatistics();
// The total of pieces dealt and counter i (1..32).
void showStatTotals(int i);
void showStatCount(int i);
void drawPieceCatalogue();
// The left panel (0, 0)-(left - 4, 480) to colour 0.
void clearLeftPanel();

}  // namespace tumbleon
