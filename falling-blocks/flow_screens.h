// The screens and sounds the game flow opens but does not draw itself: the title screen, the
// help pages, the preferences screen, the hall of fame and its name editor, the sound effects
// and the level figures of the left panel. The flow reaches them through the current Screens;
// each has a plain default that does the least the flow needs, and the program's own set
// overrides them.
#pragma once

#include "host/core/current.h"

namespace tumbleon {

class Screens {
 public:
  virtual ~Screens() = default;

  // Screen mode 12, cleared, and the welcome line at the top (start-up and the help pages).
  virtual void showWelcomeHeader();
  // Before the first game, on the cleared screen of drawPlayScreen.
  virtual void showTitle() {}
  // Both help pages, each until a key (the keyboard emptied before each wait): Esc on the
  // first leaves, any other key opens the second. The key that closed the help; colour 15.
  // By default page 1 and 2 are drawn by showHelp.
  [[nodiscard]] virtual int showHelpPages();
  // Help page 1 or 2 drawn, for the default showHelpPages.
  virtual void showHelp(int page);
  // The preferences screen; the key that ended it: 27 (Esc, nothing to do) or 13 (Enter, a
  // new game starts).
  [[nodiscard]] virtual int preferencesScreen() { return 27; }
  // The ten places in text mode, 40 columns; the new place (gHallOfFame.newPlace) marked.
  virtual void hallOfFameScreen();
  // The name of the new place typed on the hall-of-fame screen and stored in that place.
  virtual void enterName(int /*place*/) {}
  // One sound effect by number (the noise flag has been tested already).
  virtual void playEffect(int /*effect*/) {}
  // The level figure: a new one starts (the panel is cleared while statistics are hidden),
  // and one step of it while the game polls and finds no key.
  virtual void startLevelAnimation();
  virtual void stepLevelAnimation() {}
};

// Makes a set of screens current for the scope's lifetime.
class ScreensScope {
 public:
  explicit ScreensScope(Screens& screens) : registration_(screens) {}

 private:
  host::CurrentRegistration<Screens> registration_;
};

// The current screens; std::logic_error when none are.
inline Screens& screens() { return host::CurrentRegistration<Screens>::current(); }

}  // namespace tumbleon
