// tumbleon's main routine: start-up, the menu loop, a new game, the piece cycle, the fall loop
// with its keys and the pause, the landings and the game over. It runs on the current host's
// BASIC-style run time (host/basic) and the current Screens (screens.h), and carries out the
// game model's hooks there.
//
// The program ends only through the run time's END (host::ProgramExit): Esc or Alt-X in the
// menu, Alt-X while playing or paused, the window's close button (the Alt-X path), or an
// error trap. The two traps leave a text for the DOS prompt (exitMessage) and end with
// code 1; every other end has code 0.
#pragma once

#include <string>

#include "falling-blocks/hooks.h"
#include "falling-blocks/flow_screens.h"
#include "falling-blocks/key_codes.h"

namespace tumbleon {

// The flow's own state, which the play screen reads.
struct Flow {
  bool gamePlayed = false;  // since the first new game: "Game Over", the board, S in the menu
  bool playing = false;     // from a game's set-up to its end
  bool paused = false;
  bool dropping = false;
  // The falling piece entered the container: its committed cells are its own. A piece that
  // does not fit at its entry leaves them as the last piece's.
  bool pieceCommitted = false;
};
extern Flow gFlow;

// The model's hooks on host/basic: the run time's RND, PUT of the tile images, filled boxes,
// the sound effects of the current Screens when noise (sound.h) is on, waits on TIMER, the
// level figure and BEEP.
class BasicHooks final : public GameHooks {
 public:
  float random() override;
  void putTile(int x, int y, int tile) override;
  void fillBox(int x1, int y1, int x2, int y2, int colour) override;
  void playSound(int effect) override;
  void waitTicks(int sixtieths) override;
  void startLevelAnimation() override;
  void beep() override;
};

// Runs tumbleon on the current host and DOS view with these screens; never returns (the
// program ends through host::ProgramExit).
[[noreturn]] void runTumbleon(Screens& screens);

// What the program leaves for the DOS prompt when it ended on an error ("" otherwise).
[[nodiscard]] const std::string& exitMessage();

// The parts of the flow, for tests; each needs runTumbleon's set-up (the tables read, the
// hooks and screens current).
// Reads the built-in tables and the preference file and draws the first screen.
void startUp();
// The menu until a key starts a new game.
void menuLoop();
// One game, from its set-up to its game over.
void playGame();

}  // namespace tumbleon
