// The game flow run whole, in-process, on the headless host: scripted keys, the virtual
// clock, the recording screens as the probe. The seed of every game is the time of day,
// which the virtual clock makes the same on every run.
#include <algorithm>
#include <cerrno>

#include "falling-blocks/tests/fixture.h"
#include "host/basic/runtime.h"

namespace tumbleon::tests {
namespace {

// Whether every visible cell of the container shows what the board holds (its tile, or
// black when empty), the falling piece's committed squares left out when it stands there.
::testing::AssertionResult screenMatchesBoard(host::Host& h, bool skipPiece) {
  const int special = gGame.special;
  gGame.special = kNormal;
  for (int y = 1; y <= gGame.H; ++y) {
    for (int x = 1; x <= gGame.W; ++x) {
      bool piece = false;
      for (int i = 1; i <= gPiece.n; ++i) piece = piece || (gPiece.OX[i] == x && gPiece.OY[i] == y);
      if (skipPiece && piece) continue;
      const int value = cellAt(x, y);
      for (int v = 0; v < kCell; ++v) {
        for (int u = 0; u < kCell; ++u) {
          const int want = value == kEmpty ? 0 : tilePixel(tileFor(value), u, v);
          const int got =
              h.vga().pixel(0, gGame.left + kCell * (x - 1) + u, gGame.top + kCell * (y - 1) + v);
          if (got != want) {
            gGame.special = special;
            return ::testing::AssertionFailure()
                   << "cell " << x << "," << y << " (value " << value << ") pixel " << u << "," << v
                   << " is " << got << ", not " << want;
          }
        }
      }
    }
  }
  gGame.special = special;
  return ::testing::AssertionSuccess();
}

std::string repeated(const std::string& steps, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += steps;
  return out;
}

// Drops every piece where it enters: the middle fills up within a few dozen pieces.
const std::string kDropAll = repeated("key Space\nwait 3\n", 80);

TEST_F(FlowTest, AGameDroppedInTheMiddleEndsInGameOverAndTheMenu) {
  writePreferences([] { gPreferences.saved[kPrefInitialBlocks] = 0; });
  std::string seen, status;
  bool playing = true;
  screens().onHelp = [&](int) {
    seen = textAt(26, 67, 9);
    status = textAt(30, 1, 78, 7);
    playing = gFlow.playing;
  };
  play("key Enter\nwait 5\n" + kDropAll + "wait 10\nkey ?\nwait 3\nkey Esc\nwait 3\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen, "Game Over");
  EXPECT_EQ(status,
            " Enter:New Game  ?:Help  P:Preferences  H:High Score  N:Noise is OFF  Esc:Exit");
  EXPECT_FALSE(playing);
  EXPECT_TRUE(gFlow.gamePlayed);
  EXPECT_GT(gGame.statistics[0], 5);
  // The score stayed below the tenth place (1000): no hall of fame.
  EXPECT_EQ(std::count(screens().calls.begin(), screens().calls.end(), "hall of fame"), 0);
}

// A piece that no longer fits at its entry ends the game; the hall of fame comes, then the
// game screen is drawn again while the game is still on: the board must show as it stands,
// without the squares of the piece before (committed cells that are not the new piece's).
TEST_F(FlowTest, AHighScoreEntersTheHallOfFameAndTheBoardIsRedrawnAsItStands) {
  writePreferences([] {
    gPreferences.saved[kPrefInitialBlocks] = 0;
    for (int p = 1; p <= kPlaces; ++p) gHallOfFame.places[p].score = 1;
  });
  bool matches = false;
  int finalScore = -1;
  screens().onHelp = [&](int) {
    matches = static_cast<bool>(screenMatchesBoard(h, false));
    EXPECT_TRUE(screenMatchesBoard(h, false));
    finalScore = gGame.score;
  };
  play("key N\nwait 2\nkey Enter\nwait 5\n" + kDropAll + "wait 10\nkey ?\nwait 3\nkey Esc\n" +
       "wait 3\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(matches);
  const std::vector<std::string>& calls = screens().calls;
  const auto effect = std::find(calls.begin(), calls.end(), "effect 1");
  ASSERT_NE(effect, calls.end());
  EXPECT_EQ(*std::next(effect), "hall of fame");
  EXPECT_EQ(*std::next(effect, 2), "name 1");
  ASSERT_GT(finalScore, 1);
  // The entry was saved: place 1 holds the name and the score, the old places moved down.
  EXPECT_NE(readFile().find("\r\nANNA\r\n"), std::string::npos);
  EXPECT_NE(readFile().find(" " + std::to_string(finalScore) + " \r\n"), std::string::npos);
}

TEST_F(FlowTest, PauseHoldsThePieceHelpLetsItFallOneRowAndEscAborts) {
  writePreferences([] { gPreferences.saved[kPrefInitialBlocks] = 0; });
  int helps = 0;
  std::string pausedText, overText;
  screens().onHelp = [&](int) {
    ++helps;
    if (helps == 1) pausedText = textAt(26, 68, 6);
    if (helps == 2) overText = textAt(26, 67, 9);
  };
  play(
      "key Enter\nwait 12\nkey Esc\nwait 60\nkey ?\nwait 3\nkey Esc\nwait 60\nkey Esc\nwait 5\n"
      "key ?\nwait 3\nkey Esc\nwait 3\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(pausedText, "Paused");
  EXPECT_EQ(overText, "Game Over");
  // The samples of the first piece from the pause on: held, then one row lower and still
  // paused after the help, held again until the abort.
  std::vector<RecordingScreens::Sample> paused;
  for (const auto& s : screens().samples)
    if (s.paused) paused.push_back(s);
  ASSERT_EQ(paused.size(), 2u);
  EXPECT_EQ(paused[0].piece, 1);
  EXPECT_EQ(paused[1].piece, 1);
  EXPECT_EQ(paused[1].row, paused[0].row + 1);
  EXPECT_EQ(gGame.statistics[0], 1);  // the abort dealt no other piece
}

TEST_F(FlowTest, AnyOtherKeyResumesAPausedGame) {
  play("key Enter\nwait 12\nkey Esc\nwait 30\nkey x\nwait 40\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  ASSERT_GE(screens().samples.size(), 3u);
  const auto& s = screens().samples;
  const auto pauseAt = std::find_if(s.begin(), s.end(), [](const auto& x) { return x.paused; });
  ASSERT_NE(pauseAt, s.end());
  ASSERT_NE(std::next(pauseAt), s.end());
  EXPECT_FALSE(std::next(pauseAt)->paused);
  EXPECT_GT(s.back().row, pauseAt->row);  // falling again
}

struct QuitCase {
  const char* name;
  const char* keys;
  bool playing, paused;  // where the program was when it ended
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class Quitting : public FlowTest, public ::testing::WithParamInterface<QuitCase> {};

// Alt-X, the window's close button and Esc in the menu end the program in 80-column text
// mode with a clear screen and code 0, wherever the flow reads keys.
TEST_P(Quitting, EndsInTextModeWithCodeZero) {
  const QuitCase& c = GetParam();
  play(c.keys);
  EXPECT_EQ(run(), 0);
  host::basic::Display& d = host::basic::runtime().display();
  EXPECT_FALSE(d.graphicsMode());
  EXPECT_EQ(d.columns(), 80);
  EXPECT_EQ(textCells(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(gFlow.playing, c.playing);
  EXPECT_EQ(gFlow.paused, c.paused);
  EXPECT_EQ(exitMessage(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, Quitting,
    ::testing::Values(
        QuitCase{"alt_x_on_the_title", "key Alt+X\n", false, false},
        QuitCase{"esc_on_the_title", "key Esc\n", false, false},
        QuitCase{"alt_x_playing", "key Enter\nwait 20\nkey Alt+X\n", true, false},
        QuitCase{"alt_x_paused", "key Enter\nwait 20\nkey Esc\nwait 5\nkey Alt+X\n", true, true},
        QuitCase{"alt_x_after_a_game",
                 "key Enter\nwait 20\nkey Esc\nwait 5\nkey Esc\nwait 5\nkey Alt+X\n", false, false},
        QuitCase{"close_on_the_title", "close\n", false, false},
        QuitCase{"close_playing", "key Enter\nwait 20\nclose\n", true, false},
        QuitCase{"close_paused", "key Enter\nwait 20\nkey Esc\nwait 5\nclose\n", true, true},
        QuitCase{"close_in_the_hall_of_fame", "key H\nwait 5\nclose\n", false, false}),
    CaseName{});

struct PaceCase {
  const char* name;
  int speed;
  int ticksPerRow;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class FallPace : public FlowTest, public ::testing::WithParamInterface<PaceCase> {};

// Every row of a piece waits the whole delay, the first and all after it: the row interval
// is [t0, t0 + delay/60) on the time of day, which moves a tick (1/18.2 s) at a time.
TEST_P(FallPace, EveryRowWaitsTheDelay) {
  const PaceCase& c = GetParam();
  writePreferences([&] {
    gPreferences.saved[kPrefInitialBlocks] = 0;
    gPreferences.saved[kPrefSpeed] = c.speed;
  });
  play("key Enter\nwait 120\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  std::vector<std::uint64_t> rows;  // the ticks at which the first piece moved down a row
  for (std::size_t i = 1; i < screens().samples.size(); ++i) {
    const auto& s = screens().samples[i];
    if (s.piece == 1 && s.row == screens().samples[i - 1].row + 1) rows.push_back(s.tick);
  }
  ASSERT_GE(rows.size(), 5u);
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_EQ(rows[i] - rows[i - 1], static_cast<std::uint64_t>(c.ticksPerRow)) << "row " << i;
}

// delay/60 s against ticks of 1/18.2 s: 40/60 = 0.667 s (12 ticks 0.659 s, 13 ticks 0.714 s),
// 30/60 = 0.5 s (9 ticks 0.495 s, 10 ticks 0.549 s), 20/60 = 0.333 s (6 ticks 0.330 s, 7
// ticks 0.385 s): the first tick at or past the end.
INSTANTIATE_TEST_SUITE_P(Speeds, FallPace,
                         ::testing::Values(PaceCase{"slow_delay_40", 0, 13},
                                           PaceCase{"normal_delay_30", 1, 10},
                                           PaceCase{"fast_delay_20", 2, 7}),
                         CaseName{});

struct MoveCase {
  const char* name;
  const char* key;
  int shift;  // columns; 0: slid to the wall on the side of `wall`
  int wall;   // -1 left, +1 right (slides)
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Moves : public FlowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, MoveTheFallingPiece) {
  const MoveCase& c = GetParam();
  writePreferences([] { gPreferences.saved[kPrefInitialBlocks] = 0; });
  play(std::string("key Enter\nwait 3\nkey ") + c.key + "\nwait 2\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  ASSERT_FALSE(screens().samples.empty());
  const int entry = screens().samples.front().column;
  int low = gPiece.OX[1], high = gPiece.OX[1];
  for (int i = 1; i <= gPiece.n; ++i) {
    low = std::min(low, gPiece.OX[i]);
    high = std::max(high, gPiece.OX[i]);
  }
  if (c.shift != 0) {
    EXPECT_EQ(gPiece.OX[1], entry + c.shift);
  }
  if (c.wall < 0) {
    EXPECT_EQ(low, 1);
  }
  if (c.wall > 0) {
    EXPECT_EQ(high, gGame.W);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Moves,
    ::testing::Values(MoveCase{"j_left", "j", -1, 0}, MoveCase{"keypad_4_left", "4", -1, 0},
                      MoveCase{"l_right", "l", 1, 0}, MoveCase{"keypad_6_right", "6", 1, 0},
                      MoveCase{"u_slides_left", "u", 0, -1}, MoveCase{"o_slides_right", "o", 0, 1},
                      MoveCase{"keypad_7_slides_left", "7", 0, -1},
                      MoveCase{"keypad_9_slides_right", "9", 0, 1}),
    CaseName{});

// A dropped piece is erased, falls without being drawn and is drawn once where it lands:
// the screen then shows the board as it stands.
TEST_F(FlowTest, ADroppedPieceShowsOnTheScreenWhereItLanded) {
  writePreferences([] {
    gPreferences.saved[kPrefInitialBlocks] = 0;
    for (int s = kPrefBomb; s < kPrefBomb + 3; ++s) gPreferences.saved[s] = 0;
  });
  bool matches = false;
  screens().onHelp = [&](int) {
    matches = static_cast<bool>(screenMatchesBoard(h, true));
    EXPECT_TRUE(screenMatchesBoard(h, true));
  };
  // Paused right after the drop; the help opened from the pause is the probe, before it
  // draws anything.
  play(
      "key Enter\nwait 3\nkey Space\nwait 2\nkey Esc\nwait 2\nkey ?\nwait 2\nkey Esc\n"
      "wait 2\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(matches);
}

TEST_F(FlowTest, EnterOnTheSecondHelpPageStartsAGame) {
  play("key ?\nwait 3\nkey Enter\nwait 3\nkey Enter\nwait 10\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(screens().calls, (std::vector<std::string>{"help 1", "help 2"}));
  EXPECT_TRUE(gFlow.playing);
}

TEST_F(FlowTest, EscOnTheFirstHelpPageGoesBackToTheMenu) {
  play("key ?\nwait 3\nkey Esc\nwait 3\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(screens().calls, (std::vector<std::string>{"help 1"}));
  EXPECT_FALSE(gFlow.gamePlayed);
}

TEST_F(FlowTest, StatisticsKeyDoesNothingBeforeTheFirstGame) {
  writePreferences([] { gPreferences.saved[kPrefStatistics] = 0; });
  play("key S\nwait 3\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(pref(kPrefStatistics), 0);
}

TEST_F(FlowTest, PreferencesEndedWithEnterStartAGame) {
  screens().preferencesKey = 13;
  play("key P\nwait 10\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(screens().calls, (std::vector<std::string>{"preferences"}));
  EXPECT_TRUE(gFlow.playing);
}

TEST_F(FlowTest, EraseInTheHallOfFameSavesTheDefaultPlacesAfterASecond) {
  writePreferences([] {
    for (int p = 1; p <= kPlaces; ++p) {
      gHallOfFame.places[p].score = 5000 - p;
      gHallOfFame.places[p].name.assign("OLD");
    }
  });
  std::uint64_t redrawnAt = 0;
  screens().onHelp = [&](int) { redrawnAt = h.clock().ticksSinceOrigin(); };
  // An extended key is passed over; "?" waits in the buffer until the menu reads it again.
  play("key H\nwait 3\nkey Up\nkey e\nkey ?\nwait 30\nkey Esc\nwait 2\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(screens().calls, (std::vector<std::string>{"hall of fame", "help 1"}));
  // A second (18.2 ticks) from the erase to the menu.
  EXPECT_GE(redrawnAt - screens().hallOfFameTick, 19u);
  const std::string file = readFile();
  EXPECT_EQ(file.find("OLD"), std::string::npos);
  EXPECT_NE(file.find(" 1000 \r\n"), std::string::npos);
}

TEST_F(FlowTest, EnterInTheHallOfFameStartsAGame) {
  play("key H\nwait 3\nkey Enter\nwait 10\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(gFlow.playing);
}

// S during a game shows the panel; from then on every piece dealt counts on it. The toggle
// stays in force and is not written to the file.
TEST_F(FlowTest, StatisticsShownDuringAGameCountEveryPiece) {
  writePreferences([] {
    gPreferences.saved[kPrefInitialBlocks] = 0;
    gPreferences.saved[kPrefStatistics] = 0;
  });
  const std::string before = readFile();
  std::string total;
  screens().onHelp = [&](int) { total = textAt(24, 18, 4); };
  play(
      "key Enter\nwait 3\nkey S\nwait 2\nkey Space\nwait 2\nkey Esc\nwait 2\nkey ?\n"
      "wait 2\nkey Esc\nwait 2\nkey Alt+X\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(total, "   2");  // the dropped piece and the one after it
  EXPECT_EQ(pref(kPrefStatistics), 1);
  EXPECT_EQ(readFile(), before);
}

// A run-time error that nothing else catches ends the program through its trap: the text
// in 80-column text mode and for the prompt, and code 1 (it is a failure).
TEST_F(FlowTest, AnUnexpectedRunTimeErrorEndsTheProgramWithItsText) {
  screens().onHelp = [](int) { host::basic::raise(host::basic::ErrorCode::kIllegalFunctionCall); };
  play("key ?\nwait 5\n");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(exitMessage(), "Unexpected error occurs.\n");
  EXPECT_FALSE(host::basic::runtime().display().graphicsMode());
  EXPECT_EQ(textCells(1, 1, 24), "Unexpected error occurs.");
}

// The disk is full when the hall of fame is saved: one beep, the old file stays whole, and
// the game goes on to its game over and the menu.
TEST_F(FlowTest, AHallOfFameThatCannotBeSavedBeepsAndTheGameGoesOn) {
  writePreferences([] {
    gPreferences.saved[kPrefInitialBlocks] = 0;
    for (int p = 1; p <= kPlaces; ++p) gHallOfFame.places[p].score = 1;
  });
  const std::string before = readFile();
  faults().inject({host::FaultOp::Write, "", ENOSPC, -1, 100});
  std::string over;
  screens().onHelp = [&](int) { over = textAt(26, 67, 9); };
  play("key Enter\nwait 5\n" + kDropAll + "wait 30\nkey ?\nwait 3\nkey Esc\nwait 3\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(over, "Game Over");
  EXPECT_EQ(readFile(), before);
  const auto tones = h.soundRecorder()->tones();
  EXPECT_EQ(std::count_if(tones.begin(), tones.end(), [](const auto& t) { return t.hz == 800; }),
            1);
}

}  // namespace
}  // namespace tumbleon::tests
