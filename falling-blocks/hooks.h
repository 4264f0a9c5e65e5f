// What the game model asks of the game around it: the random numbers, the drawing, the sounds
// and the waits. The model decides what is drawn where; the game (on host/basic's run time)
// carries it out, and tests record every call and script every random number.
//
// Coordinates are pixels of the 640 by 480 screen; colours are the 16 palette colours. One set
// of hooks is current at a time (GameHooksScope); a model operation that needs them when none
// is current throws std::logic_error.
#pragma once

#include "host/core/current.h"

namespace tumbleon {

class GameHooks {
 public:
  virtual ~GameHooks() = default;

  // A fresh number of the run time's generator, uniform in [0, 1).
  [[nodiscard]] virtual float random() = 0;
  // The 20 by 20 tile image (0..11) with its top-left pixel at (x, y), replacing the pixels.
  virtual void putTile(int x, int y, int tile) = 0;
  // A filled box from (x1, y1) to (x2, y2), both corners included.
  virtual void fillBox(int x1, int y1, int x2, int y2, int colour) = 0;
  // One of the game's sound effects, by number (1 the hall of fame, 2 the weight, 3 the
  // water, 5 the bomb, level + 5 a row removal).
  virtual void playSound(int effect) = 0;
  // Waits this many sixtieths of a second on the time of day.
  virtual void waitTicks(int sixtieths) = 0;
  // A new level's figure starts in the left panel.
  virtual void startLevelAnimation() = 0;
  // One beep: the preference file could not be written.
  virtual void beep() = 0;
};

// Makes hooks current for the scope's lifetime.
class GameHooksScope {
 public:
  explicit GameHooksScope(GameHooks& hooks) : registration_(hooks) {}

 private:
  host::CurrentRegistration<GameHooks> registration_;
};

// The current hooks; std::logic_error when none are.
inline GameHooks& hooks() { return host::CurrentRegistration<GameHooks>::current(); }

// A fresh random number turned into a whole number 0..n − 1 as floor(random·n) does; a value
// of the generator's that rounded up to n in single precision still gives n − 1.
[[nodiscard]] int randomBelow(int n);

}  // namespace tumbleon
