// The preferences screen, opened with P from the menu (never during a game): the choices of a
// working copy of the preferences (gPreferences.working) on the mode-12 screen, moved over
// with the arrow keys or the keypad digits and set with any other key, saved with S, reset to
// the defaults with D, applied with Enter and dropped with Esc.
//
// Runs on the current host's BASIC-style run time (host::basic::runtime()) and needs the
// current GameHooks: a save that fails beeps through them (savePreferences) and the screen
// goes on. Waits for keys without spinning (the run time's poll waits).
#pragma once

#include "falling-blocks/key_codes.h"

namespace tumbleon {

// Shows the screen and runs its keys. Returns kKeyEsc when Esc ended it (nothing applied) or
// kKeyEnter when Enter or Ctrl-C did (preferences 1..16 in force are the working copy and the
// size odds are computed again: a new game starts). The screen is left as drawn.
[[nodiscard]] int editPreferences();

}  // namespace tumbleon
