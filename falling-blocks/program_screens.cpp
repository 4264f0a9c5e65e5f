/*
 * Forwards the game flow's Screens calls to the free functions that draw, wait for keys and play
 * sounds. The class adds no data of its own: the level, the container's left edge and the
 * statistics preference are read from the globals at each call, and enterName stores the typed
 * name in the global hall of fame.
 */
#include "falling-blocks/program_screens.h"

#include <cstddef>

#include "falling-blocks/hall_of_fame_screen.h"
#include "falling-blocks/level_figures.h"
#include "falling-blocks/preferences.h"
#include "falling-blocks/prefs_screen.h"
#include "falling-blocks/screens.h"
#include "falling-blocks/sound.h"
#include "falling-blocks/state.h"

namespace tumbleon {

namespace {

FigurePanel figurePanel() {
  return FigurePanel{gGame.level, gGame.left, pref(kPrefStatistics) != 0};
}

}  // namespace

// The qualified name reaches the free function; unqualified, the member would call itself.
void ProgramScreens::showWelcomeHeader() { tumbleon::showWelcomeHeader(); }

void ProgramScreens::showTitle() { showTitleScreen(); }

int ProgramScreens::showHelpPages() { return tumbleon::showHelpPages(); }

int ProgramScreens::preferencesScreen() { return editPreferences(); }

void ProgramScreens::hallOfFameScreen() { showHallOfFame(); }

void ProgramScreens::enterName(int place) {
  // Place p stands on text row 2·p + 2 of the hall of fame.
  gHallOfFame.places[static_cast<std::size_t>(place)].name = editPlayerName(2 * place + 2);
}

void ProgramScreens::playEffect(int effect) { playSound(effect); }

void ProgramScreens::startLevelAnimation() { tumbleon::startLevelAnimation(figurePanel()); }

void ProgramScreens::stepLevelAnimation() { tumbleon::stepLevelAnimation(figurePanel()); }

}  // namespace tumbleon
