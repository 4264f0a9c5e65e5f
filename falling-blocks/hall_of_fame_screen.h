// The hall of fame on the 40-column text screen, the entry of a new best score with its name
// editor. All run on the current host's BASIC-style
// run time (host::basic::runtime()); the entry needs the current GameHooks for its sound and
// for the beep of a failed save.
#pragma once

#include "falling-blocks/scoring.h"

namespace tumbleon {

// Text mode with 40 columns, cleared: the title on row 1, place p on row 2·p + 2 with its
// number, name (column 8) and score (column 30); the new place (gHallOfFame.newPlace) in
// colour 14, the others in 15. The colour is left as the last place's.
void showHallOfFame();

// The entry of a game's score when it is strictly above the tenth place (entersHallOfFame):
// sound 1, the score put into its place (ties go below), the hall of fame shown, and the
// player's name typed on its row (editName: Enter or Ctrl-C ends it, Backspace erases,
// control codes and extended keys are ignored, at most 21 characters; an empty name is
// kept empty). Then the name is stored, the new place cleared, colour 15, the file saved
// (a failure beeps and the game goes on) and the screen back in mode 12; the caller redraws
// the play screen. Returns the place taken, or 0 (and nothing happens) for a score that does
// not enter.
int enterHallOfFame(int score);

// The name editor of the entry on text row `row` from column 8, in colour 14, starting with
// an empty name: "_" marks the column where the next character goes; each key goes through
// editName. Ends with the mark blanked; the name typed.
[[nodiscard]] PlayerName editPlayerName(int row);

}  // namespace tumbleon
