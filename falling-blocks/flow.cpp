#include "falling-blocks/flow.h"

#include "falling-blocks/key_poll.h"

#include "falling-blocks/board.h"
#include "falling-blocks/pace.h"
#include "falling-blocks/pieces.h"
#include "falling-blocks/pictures.h"
#include "falling-blocks/play_screen.h"
#include "falling-blocks/preferences.h"
#include "falling-blocks/scoring.h"
#include "falling-blocks/sound.h"
#include "falling-blocks/extra_blocks.h"
#include "falling-blocks/state.h"
#include "host/basic/runtime.h"
#include "host/core/host.h"

namespace tumbleon {

Flow gFlow;

namespace {

using host::basic::BasicError;
using host::basic::Display;
using host::basic::runtime;

constexpr int kWhite = 15;

std::string gExitMessage;

Display& display() { return runtime().display(); }
float now() { return runtime().timer(); }
int pollKey() { return runtime().inkeyCode(); }

bool isEnter(int code) { return code == kKeyEnter || code == kKeyCtrlC; }

// Waits until `seconds` have passed since `start` on the time of day; a clock that passed
// midnight ends the wait.
void waitSince(float start, float seconds) {
  for (;;) {
    const float t = now();
    if (t < start || t - start >= seconds) return;
  }
}

// Alt-X and the window's close button: text mode, cleared, the end.
[[noreturn]] void quit() {
  display().setTextMode(80);
  display().clear();
  runtime().end(0);
}

[[noreturn]] void endOnError(const char* text) {
  gExitMessage = std::string(text) + "\n";
  display().setTextMode(80);
  display().print(text);
  runtime().end(1);
}
void reportNoVga(const BasicError&) { endOnError("Tumbleon requires VGA."); }
void reportUnexpectedError(const BasicError&) { endOnError("Unexpected error occurs."); }

// Closes the window the way Alt-X ends the program, wherever the flow is waiting.
class CloseToQuit {
 public:
  CloseToQuit() {
    host::Host::current().setCloseHook([] { quit(); });
  }
  ~CloseToQuit() { host::Host::current().setCloseHook(nullptr); }
  CloseToQuit(const CloseToQuit&) = delete;
  CloseToQuit& operator=(const CloseToQuit&) = delete;
};

void switchNoise() {
  toggleNoise();
  showNoiseMark();
}

// Preference 11 in force (the file keeps its own until the preferences screen saves).
bool toggleStatistics() {
  int& shown = gPreferences.inForce[kPrefStatistics];
  shown = shown != 0 ? 0 : 1;
  return shown != 0;
}

int showHelpPages() { return screens().showHelpPages(); }

// ---- Menu -------------------------------------------------------------------------------

// The hall of fame from the menu; true when Enter asked for a new game.
bool hallOfFameFromMenu() {
  screens().hallOfFameScreen();
  display().locate(25, 1);
  display().print(" E:Erase   Esc:Return   Enter:New Game");
  int code = 0;
  do {
    code = waitForKey();
  } while (code >= 500);  // extended keys are skipped
  if (isEnter(code)) return true;
  if (code == 'E' || code == 'e') {
    display().clear();
    display().locate(12, 10);
    display().print("Erasing High scores...");
    const float start = now();
    resetHallOfFame();
    savePreferences();
    waitSince(start, 1.0f);
  }
  drawPlayScreen();
  return false;
}

// One key of the menu; true when it starts a new game.
bool menuKey(int code) {
  switch (code) {
    case kKeyEsc:
    case kKeyAltX: quit();
    case '?':
    case '/':
      code = showHelpPages();
      if (!isEnter(code)) drawPlayScreen();
      break;
    case 'h':
    case 'H': return hallOfFameFromMenu();
    case 'p':
    case 'P':
      code = screens().preferencesScreen();
      if (code == kKeyEsc) drawPlayScreen();
      break;
    case 'n':
    case 'N':
      switchNoise();
      showStatusLine();
      break;
    case 's':
    case 'S':
      if (!gFlow.gamePlayed) break;
      if (toggleStatistics())
        showStatistics();
      else
        clearLeftPanel();
      showStatusLine();
      break;
    default: break;
  }
  return isEnter(code);
}

// ---- The fall loop ------------------------------------------------------------------------

// What a key handler leaves the fall loop to do.
enum class After {
  kReadClock,  // keys stay active while the row interval lasts
  kSkipClock,
  kEndRow,  // the row interval is over: the piece moves down now
  kAbort,   // the game ends as a game over
};

void stepPanel() {
  screens().stepLevelAnimation();
  display().setColour(kWhite);
}

void toggleStatisticsInGame() {
  if (toggleStatistics())
    showStatistics();
  else
    screens().startLevelAnimation();
}

// A trial move, slide, turn or flip; drawn and committed when it fits.
void tryMove(void (*trial)()) {
  trial();
  (void)tryTrial();
}

After playKey(int code) {
  const bool normal = gGame.special == kNormal;
  const bool flips = normal && pref(kPrefFlip) != 0;
  switch (code) {
    case kKeyEsc:
      gFlow.paused = true;
      showStatusLine();
      break;
    case kKeyAltX: quit();
    case 'S':
    case 's': toggleStatisticsInGame(); break;
    case 'j':
    case 'J':
    case '4': tryMove([] { trialMove(-1, 0); }); break;
    case 'l':
    case 'L':
    case '6': tryMove([] { trialMove(1, 0); }); break;
    case 'u':
    case 'U':
    case '7': tryMove([] { trialSlide(-1); }); break;
    case 'o':
    case 'O':
    case '9': tryMove([] { trialSlide(1); }); break;
    case ',':
    case '2': return After::kEndRow;
    case ' ':
    case '0':
      gFlow.dropping = true;
      for (int i = 1; i <= gPiece.n; ++i)
        eraseSquare(gPiece.OX[static_cast<std::size_t>(i)], gPiece.OY[static_cast<std::size_t>(i)]);
      return After::kEndRow;
    case 'N':
    case 'n': switchNoise(); break;
    case 'k':
    case 'K':
    case '5':
      if (normal) tryMove(trialRotateCounterClockwise);
      break;
    case 'i':
    case 'I':
    case '8':
      if (normal) tryMove(trialRotateClockwise);
      break;
    case 'P':
    case 'p':
    case '-':
      if (flips) tryMove(trialFlipHorizontally);
      break;
    case ';':
    case '+':
      if (flips) tryMove(trialFlipVertically);
      break;
    case 0: stepPanel(); break;
    default: break;
  }
  return After::kReadClock;
}

void printBlanks(int row, int column, int count) {
  display().locate(row, column);
  display().print(std::string(static_cast<std::size_t>(count), ' '));
}

After pausedKey(int code) {
  switch (code) {
    case '?':
    case '/':
      (void)showHelpPages();
      drawPlayScreen();
      stepPanel();
      return After::kReadClock;
    case kKeyEsc:
      gFlow.paused = false;
      printBlanks(26, 68, 6);
      return After::kAbort;
    case 'N':
    case 'n':
      switchNoise();
      showStatusLine();
      return After::kSkipClock;
    case 'S':
    case 's': toggleStatisticsInGame(); return After::kSkipClock;
    case 0: stepPanel(); return After::kSkipClock;
    case kKeyAltX: quit();
    default:
      gFlow.paused = false;
      printBlanks(26, 68, 6);
      printBlanks(30, 31, 49);
      stepPanel();
      return After::kReadClock;
  }
}

enum class Fall { kLanded, kAborted };

Fall fallLoop() {
  gFlow.dropping = false;
  for (;;) {
    // Every row reads keys again until its own interval ends: the interval started (or
    // restarted) on the clock as it stands, so each row waits its whole delay.
    bool keysActive = true;
    while (!gFlow.dropping && keysActive) {
      const int code = pollKey();
      switch (gFlow.paused ? pausedKey(code) : playKey(code)) {
        case After::kReadClock: keysActive = insideRowInterval(now()); break;
        case After::kSkipClock: break;
        case After::kEndRow: keysActive = false; break;
        case After::kAbort: return Fall::kAborted;
      }
    }
    trialMove(0, 1);
    if (!pieceFits()) return Fall::kLanded;
    FallingPiece& p = gPiece;
    if (gFlow.dropping) {
      for (int i = 1; i <= p.n; ++i)
        p.OY[static_cast<std::size_t>(i)] = p.Y[static_cast<std::size_t>(i)];
    } else {
      startRowInterval(now());
      redrawPiece();
    }
    p.OCX = p.CX;
    p.OCY = p.CY;
    p.OFX = p.FX;
    p.OFY = p.FY;
  }
}

void land() {
  if (gFlow.dropping) {
    for (int i = 1; i <= gPiece.n; ++i)
      drawSquare(gPiece.OX[static_cast<std::size_t>(i)], gPiece.OY[static_cast<std::size_t>(i)],
                 gPiece.kind);
  }
  gBoard.removalCount = 0;
  switch (gGame.special) {
    case kBomb: bombLanding(); break;
    case kWeight: weightLanding(); break;
    case kBalloon: waterLanding(); break;
    default:
      storeLandedPiece();
      addSizeScore(gPiece.n);
      break;
  }
  removalPhase();
}

void hallOfFameEntry() {
  hooks().playSound(1);
  const int place = insertIntoHallOfFame(gGame.score);
  screens().hallOfFameScreen();
  screens().enterName(place);
  gHallOfFame.newPlace = 0;
  display().setColour(kWhite);
  savePreferences();
  display().setGraphicsMode();
  drawPlayScreen();
}

void gameOver() {
  emptyKeyboard();
  if (entersHallOfFame(gGame.score)) hallOfFameEntry();
  emptyKeyboard();
  display().locate(26, 67);
  display().print("Game Over");
  gFlow.playing = false;
  showStatusLine();
}

// One piece from its entry to its landing; false when it ends the game.
bool pieceCycle() {
  showScore();
  paceStep();
  startRowInterval(now());
  emptyKeyboard();
  takeNextPiece();
  drawPreview();
  const int index = gGame.special != kNormal ? gGame.special + 29 : gPiece.kind;
  countDealt(index);
  if (pref(kPrefStatistics) != 0) showStatTotals(index);
  spawnPiece(gPiece.kind, gGame.spawnOffset);
  gFlow.pieceCommitted = false;
  if (!pieceFits()) return false;
  commitPiece();
  gFlow.pieceCommitted = true;
  for (int i = 1; i <= gPiece.n; ++i)
    drawSquare(gPiece.OX[static_cast<std::size_t>(i)], gPiece.OY[static_cast<std::size_t>(i)],
               gPiece.kind);
  if (fallLoop() == Fall::kAborted) return false;
  land();
  return true;
}

}  // namespace

float BasicHooks::random() { return runtime().rnd(); }

void BasicHooks::putTile(int x, int y, int tile) {
  drawTile(tile, x, y);
}

void BasicHooks::fillBox(int x1, int y1, int x2, int y2, int colour) {
  display().fillBox(x1, y1, x2, y2, colour);
}

void BasicHooks::playSound(int effect) {
  if (noiseOn()) screens().playEffect(effect);
}

void BasicHooks::waitTicks(int sixtieths) {
  waitSince(now(), static_cast<float>(sixtieths) / 60.0f);
}

void BasicHooks::startLevelAnimation() { screens().startLevelAnimation(); }

void BasicHooks::beep() { runtime().music().beep(); }

const std::string& exitMessage() { return gExitMessage; }

void startUp() {
  screens().showWelcomeHeader();
  startBackgroundMusic();
  readPieceTable();
  readSizeScores();
  readDefaultPreferences();
  (void)readPreferenceFile();  // the defaults when it cannot be read, without a word
  computeSizeOdds();
  drawPlayScreen();
}

void menuLoop() {
  gFlow.playing = false;
  emptyKeyboard();
  while (!menuKey(pollKey())) {
  }
}

void playGame() {
  runtime().randomize(now());
  gFlow.gamePlayed = true;
  gGame.paceSteps = 0;
  display().setGraphicsMode();
  display().clear();
  gFlow.playing = true;
  gFlow.paused = false;
  startPace(pref(kPrefSpeed));
  gGame.score = 0;
  setContainerSize(pref(kPrefSize));
  hooks().startLevelAnimation();
  setUpBoard(pref(kPrefInitialBlocks));
  gPiece = FallingPiece{};
  gGame.statistics = {};
  gFlow.pieceCommitted = false;
  takeNextPiece();
  takeNextPiece();
  drawPlayScreen();
  while (pieceCycle()) {
  }
  gameOver();
}

void runTumbleon(Screens& screenSet) {
  host::basic::Runtime& rt = runtime();
  ScreensScope screensScope(screenSet);
  BasicHooks basicHooks;
  GameHooksScope hooksScope(basicHooks);
  CloseToQuit closeToQuit;
  gExitMessage.clear();

  rt.trap().point(reportNoVga);
  if (rt.trap().run([&] { display().setGraphicsMode(); })) {
    rt.trap().point(reportUnexpectedError);
    (void)rt.trap().run([] {
      startUp();
      for (;;) {
        menuLoop();
        playGame();
      }
    });
  }
  // The handlers end the program; a trap that returned is a fault of this routine.
  rt.end(1);
}

}  // namespace tumbleon
