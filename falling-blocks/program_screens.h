// tumbleon's own screens behind the game flow's seam (flow_screens.h): the title, the help
// pages, the welcome header, the preferences screen, the hall of fame and its name editor,
// the sound effects and the level figures, drawn and played on the current host's run time.
// The noise flag is sound.h's, the one the N key switches.
#pragma once

#include "falling-blocks/flow_screens.h"

namespace tumbleon {

class ProgramScreens final : public Screens {
 public:
  void showWelcomeHeader() override;
  void showTitle() override;
  // Waits for its keys itself (showHelpPages in screens.h).
  [[nodiscard]] int showHelpPages() override;
  [[nodiscard]] int preferencesScreen() override;
  void hallOfFameScreen() override;
  // The name typed on the place's row of the hall of fame, stored in the place.
  void enterName(int place) override;
  void playEffect(int effect) override;
  // The figure of the game's level in the left panel left of the container.
  void startLevelAnimation() override;
  void stepLevelAnimation() override;
};

}  // namespace tumbleon
