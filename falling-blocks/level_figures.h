#pragma once
// The level figures: while the statistics are hidden, the left panel of the game screen,
// (0, 0)-(P, 479) with P = left - 4, shows one of nine generated figures chosen by the level
// (1 branching figure, 2 random boxes, 3 three-armed spiral, 4 scattered tiles, 5
// rolling-circle curves, 6 hexagonal figure, 7 Julia set, 8 bouncing lines, 9 random
// pixels). A figure grows by one small step whenever the fall loop finds no key and the
// figure's interval (seconds of the run time's time of day) has passed.
//
// Every point, line and box of a figure is clipped to the panel, so no figure ever draws
// over the container's frame or the board, whatever the container size or whatever a
// figure kept from an earlier game.
//
// The figures' state is module state: what a set-up does not set keeps its value from
// earlier figures and games, and all of it is 0 at program start. Random numbers come from
// the run time's generator.
namespace tumbleon {

struct FigurePanel {
  int level = 1;                 // 1..9
  int left = 220;                // the container's left pixel; the panel ends at left - 4
  bool statisticsShown = false;  // preference 11: the panel holds the statistics instead
};

// Clears the panel and sets up the figure of the level; nothing while statistics are shown.
// The game calls it at every new game, at every level rise within 9 and when the statistics
// are hidden during a game.
void startLevelAnimation(const FigurePanel& panel);
// One step of the level's figure when its interval has passed (an interval of 0 steps on
// every call); nothing while statistics are shown. Leaves the current colour as the figure
// set it: the game sets colour 15 afterwards.
void stepLevelAnimation(const FigurePanel& panel);

// Back to the state at program start, for tests that need a figure from its beginning.
void resetLevelFigures();

}  // namespace tumbleon
