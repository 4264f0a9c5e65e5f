// The game run whole with its own screens, on the headless host from scripted keys: the
// seam's real side, where the help, the name editor and the figures wait on keys and time.
#include "falling-blocks/program_screens.h"

#include <string>

#include "falling-blocks/tests/fixture.h"

namespace tumbleon::tests {
namespace {

std::string dropped(int pieces) {
  std::string out;
  for (int i = 0; i < pieces; ++i) out += "key Space\nwait 3\n";
  return out;
}

TEST_F(FlowTest, TheNameTypedAfterAHighScoreIsSavedInItsPlace) {
  writePreferences([] {
    gPreferences.saved[kPrefInitialBlocks] = 0;
    for (int p = 1; p <= kPlaces; ++p) gHallOfFame.places[p].score = 1;
  });
  // The drops left after the game's end type spaces into the name (21 at most): 21
  // Backspaces take them out again, and do nothing on an empty name.
  std::string erase;
  for (int i = 0; i < 21; ++i) erase += "key Backspace\n";
  play("key Enter\nwait 5\n" + dropped(80) + "wait 10\n" + erase + "type ANNA\nwait 2\n" +
       "key Enter\nwait 5\nkey Esc\n");
  ProgramScreens screenSet;
  EXPECT_EQ(run(screenSet), 0);
  EXPECT_NE(readFile().find("\r\nANNA\r\n"), std::string::npos);
  EXPECT_FALSE(noiseOn());
}

TEST_F(FlowTest, EnterOnTheSecondHelpPageStartsAGame) {
  play("wait 5\nkey ?\nwait 3\nkey Enter\nwait 3\nkey Enter\nwait 20\nkey Alt+X\n");
  ProgramScreens screenSet;
  EXPECT_EQ(run(screenSet), 0);
  EXPECT_TRUE(gFlow.gamePlayed);
  EXPECT_GE(gGame.statistics[0], 1);
}

TEST_F(FlowTest, TheNKeyAloneSwitchesTheNoiseTheEffectsHear) {
  play("wait 5\nkey N\nwait 3\nkey Esc\n");
  ProgramScreens screenSet;
  EXPECT_EQ(run(screenSet), 0);
  EXPECT_TRUE(noiseOn());
}

}  // namespace
}  // namespace tumbleon::tests
