/*
 * Draws the plain versions of the welcome line, the help pages, the hall of fame and the level
 * panel. The default help goes through the virtual showHelp, so a set that overrides only that
 * function changes the pages and keeps the key handling.
 */
#include "falling-blocks/flow_screens.h"

#include "falling-blocks/key_codes.h"
#include "falling-blocks/key_poll.h"
#include "falling-blocks/play_screen.h"
#include "falling-blocks/preferences.h"
#include "falling-blocks/screens.h"
#include "falling-blocks/state.h"
#include "host/basic/runtime.h"

namespace tumbleon {

void Screens::showWelcomeHeader() {
  host::basic::Display& d = host::basic::runtime().display();
  d.setGraphicsMode();
  d.clear();
  d.locate(1, 23);
  d.print("Welcome to ");
  printProductName();
  d.print(".  ");
}

void Screens::showHelp(int page) {
  if (page == 2) host::basic::runtime().display().clear();
  showWelcomeHeader();
}

int Screens::showHelpPages() {
  showHelp(1);
  // A key typed ahead would otherwise close the page before it could be read.
  emptyKeyboard();
  if (const int code = waitForKey(); code == kKeyEsc) return code;
  showHelp(2);
  emptyKeyboard();
  const int code = waitForKey();
  host::basic::runtime().display().setColour(15);
  return code;
}

void Screens::hallOfFameScreen() {
  host::basic::Display& d = host::basic::runtime().display();
  d.setTextMode(40);
  d.clear();
}

void Screens::startLevelAnimation() {
  if (pref(kPrefStatistics) != 0) return;
  clearLeftPanel();
}

}  // namespace tumbleon
