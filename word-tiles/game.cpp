/*
 * Runs the game on one thread of control: runCrossmere resets the state, reads the switches,
 * starts up, lays out a game and then repeats mainLoopPass until an exit unwinds it. Each pass
 * polls buttons, board and keys in turn; these place tiles or set gRedraw, and the pass itself
 * scores a full board and does the redraw. Mouse and keyboard both place through placeTile, so
 * gPlaced and gBoard stay in step. The keyboard cursor is a sprite over saved pixels, so any
 * drawing under it must be followed by a fresh save or preceded by hideCursor.
 */
#include "word-tiles/game.h"

#include <cstdio>
#include <optional>

#include "host/core/data_files.h"
#include "host/core/host.h"
#include "host/dos/dos_console.h"
#include "host/dos/dos_names.h"
#include "word-tiles/board.h"
#include "word-tiles/data_path.h"
#include "word-tiles/dictionary.h"
#include "word-tiles/planar.h"
#include "word-tiles/window_kit.h"
#include "word-tiles/words.h"

namespace crossmere {

std::int16_t gPlaced = 0;
bool gOver = false;
bool gRedraw = false;
std::int16_t gCursorColumn = 0, gCursorRow = 0;
bool gCursorShown = false;
std::int16_t gCursorPlaceX = 0, gCursorPlaceY = 0;
bool gForceVga = false;
std::unique_ptr<Pictures> gPictures;
std::array<std::uint8_t, kCursorBytes> gCursorSave{};
std::array<HotZone, kCellCount> gBoardZones{};
bool gCloseRequested = false;
std::vector<std::filesystem::path> gDataDirectories;
std::string gExitText;

namespace {

constexpr int kVgaAdapter = 4;
constexpr int kFlashMillis = 100;
constexpr std::uint8_t kEnter = 13, kSpace = 32;
// The second byte the console gives for an extended key, after a first byte of 0.
constexpr std::uint8_t kScanAltX = 0x2D, kScanAltN = 0x31, kScanUp = 0x48, kScanDown = 0x50,
                       kScanLeft = 0x4B, kScanRight = 0x4D;

[[noreturn]] void exitWith(int code) { host::Host::current().exitProgram(code); }

// A start-up or exit error: text mode (unless the screen never left it), the text for the
// DOS prompt, exit code 1.
[[noreturn]] void failWith(std::string_view text, bool leaveGraphics) {
  // False for failures before graphics mode is entered, when there is no mode to leave.
  if (leaveGraphics) enterTextMode();
  gExitText = text;
  exitWith(1);
}

std::optional<std::filesystem::path> findData(std::string_view name) {
  if (gDataDirectories.empty()) return host::findDataFile("crossmere", name);
  return host::findDataFileIn(gDataDirectories, name);
}

// The window's close button asks the exit question, from the main loop: the pump that sees
// the close may be inside any wait. Put back when the program ends.
class CloseAsksExit {
 public:
  CloseAsksExit() {
    host::Host::current().setCloseHook([] { gCloseRequested = true; });
  }
  ~CloseAsksExit() { host::Host::current().setCloseHook(nullptr); }
  CloseAsksExit(const CloseAsksExit&) = delete;
  CloseAsksExit& operator=(const CloseAsksExit&) = delete;
};

void drawLine(int y, const char* text) {
  PointerHidden hidden;
  drawText(0, y, text, 15, 80);
}

// Peeks without taking, so the tile shown is the one the next placeTile puts down. After the last
// tile nothing is drawn and the old picture stays.
void drawPreview() {
  const std::uint8_t tile = peekTile();
  if (tile != kNoTile) drawTile(kPreviewX, kPreviewY, tile - 'A');
}

// Both calls are needed: showCursor only saves the pixels of the cell and sets the flag,
// moveCursor then draws. Saving first also replaces a stale save, which moveCursor would otherwise
// put back over a newly drawn tile or board.
void showCursorOnCell() {
  showCursor(cellX(gCursorColumn), cellY(gCursorRow));
  moveCursor(cellX(gCursorColumn), cellY(gCursorRow));
}

// The next tile of the deal on an empty cell; false when the cell is taken.
bool placeTile(int cell) {
  // A cell number counts along the rows: cell 7 is column 7 % 5 = 2, row 7 / 5 = 1. A taken cell
  // returns before nextTile, so a refused placement uses up no tile of the deal.
  std::uint8_t& slot = gBoard[static_cast<std::size_t>(cell)];
  if (slot != 0) return false;
  ++gPlaced;
  slot = nextTile();
  drawTile(cellX(cell % kBoardSide), cellY(cell / kBoardSide), slot - 'A');
  return true;
}

void askRestart() {
  if (askYesNo("^Restart Game?", "New Game")) newGame();
}

// Alt-N and Alt-X: the button shows its press as a click would.
void flashButton(int y, const char* label) {
  drawButtonPressed(kButtonX, y, label, kButtonWidth);
  host::Host::current().delayMillis(kFlashMillis);
  drawButton(kButtonX, y, label, kButtonWidth);
}

void pollButtons() {
  // Zone 0 is New and zone 1 is Exit, the order in which initGame adds them to the main list.
  const int zone = zoneClicked();
  if (zone != 0 && zone != 1) return;
  const int y = zone == 0 ? kNewButtonY : kExitButtonY;
  trackButton(zone, kButtonX, y, zone == 0 ? kNewLabel : kExitLabel, kButtonWidth);
  // Sliding off the button before trackButton returns cancels the press.
  if (zoneUnderPointer() != zone) return;
  hideCursor();
  if (zone == 0)
    askRestart();
  else
    confirmExit();
}

void pollBoard() {
  if (gOver) return;
  // Makes the board's list current for this function, so the zone index is directly the cell
  // number. The count is passed in full because popZones in initGame kept only the entries, not
  // their count.
  CurrentZones board(gBoardZones, kCellCount);
  const int zone = zoneClicked();
  if (zone < 0 || waitReleaseInZone(zone) != 1) return;
  // Must come before the tile is drawn: hiding afterwards would restore the pixels of the empty
  // cell over the new tile.
  hideCursor();
  (void)placeTile(zone);
  drawPreview();
}

void moveCursorBy(int columns, int rows) {
  const int column = gCursorColumn + columns, row = gCursorRow + rows;
  // A step off the edge is ignored; the cursor does not wrap round.
  if (column < 0 || column >= kBoardSide || row < 0 || row >= kBoardSide) return;
  gCursorColumn = static_cast<std::int16_t>(column);
  gCursorRow = static_cast<std::int16_t>(row);
  moveCursor(cellX(gCursorColumn), cellY(gCursorRow));
}

void extendedKey(std::uint8_t scan) {
  // Once the game is over and has found words, up and down step through the words instead of
  // moving the cursor.
  const bool stepWords = gOver && gFoundCount != 0;
  switch (scan) {
    case kScanAltX:
      flashButton(kExitButtonY, kExitLabel);
      confirmExit();
      break;
    case kScanAltN:
      flashButton(kNewButtonY, kNewLabel);
      askRestart();
      break;
    case kScanUp:
      // The call stands first in the || so that it runs even when a redraw is already pending, and
      // a pending redraw is not lost when the selection does not change.
      if (stepWords)
        gRedraw = selectPreviousWord() || gRedraw;
      else
        moveCursorBy(0, -1);
      break;
    case kScanDown:
      if (stepWords)
        gRedraw = selectNextWord() || gRedraw;
      else
        moveCursorBy(0, 1);
      break;
    case kScanLeft:
      if (!gOver) moveCursorBy(-1, 0);
      break;
    case kScanRight:
      if (!gOver) moveCursorBy(1, 0);
      break;
    default: break;
  }
}

void pollKeys() {
  host::DosConsole& console = host::dosConsole();
  if (console.inputStatus() == 0) return;
  // A click on the board took the cursor away; the next key brings it back where it was.
  if (!gCursorShown && !gOver) showCursorOnCell();
  std::uint8_t key = console.readCharNoEcho();
  if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
  // A 0 announces an extended key, whose scan code must be read at once or it would be taken for
  // an ordinary key on the next pass.
  if (key == 0) {
    extendedKey(console.readCharNoEcho());
  } else if (key == kEnter || key == kSpace) {
    // The new tile has been drawn over the cursor, so the cursor is saved and drawn afresh on top
    // of it.
    if (placeTile(gCursorRow * kBoardSide + gCursorColumn)) showCursorOnCell();
    drawPreview();
  }
}

}  // namespace

// Drops the pictures and the dictionary, so nothing may be drawn until initGame has loaded them
// again. gDataDirectories is left alone, so directories set before runCrossmere stay in force.
void resetGame() {
  gPlaced = 0;
  gOver = gRedraw = false;
  gCursorColumn = gCursorRow = 0;
  gCursorShown = false;
  gCursorPlaceX = gCursorPlaceY = 0;
  gForceVga = false;
  gPictures.reset();
  gCursorSave.fill(0);
  gBoardZones = {};
  gCloseRequested = false;
  gExitText.clear();
  newDeal();
  freeDictionary();
  gFoundWords = {};
  gFoundCount = gSelectedWord = gTotalScore = 0;
  gHighlight.fill(0);
  resetMouseAndZones();
}

// Needs resetGame before it, which would undo /NOMOUSE and /V, and initGame after it, which acts
// on them. Unknown arguments are ignored.
void parseSwitches(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view arg = argv[i];
    if (host::equalsIgnoringAsciiCase(arg, "/VER") || arg == "/?") {
      gExitText = kVersionText;
      if (arg == "/?") gExitText += kSwitchesText;
      exitWith(0);
    }
    if (host::equalsIgnoringAsciiCase(arg, "/NOMOUSE"))
      gMouseWanted = false;
    else if (host::equalsIgnoringAsciiCase(arg, "/V"))
      gForceVga = true;
  }
}

void initGame() {
  if (!gForceVga && detectVideo() != kVgaAdapter) failWith(kNoVgaText, false);
  // Forced past the test, there may still be no screen to draw on.
  if (!enterGraphicsMode()) failWith(kNoVgaText, false);

  WindowRecord loading;
  setWindowColours(loading, 7, 15, 8);
  showMessageBox("^Loading Graphics...", loading);
  gPictures = std::make_unique<Pictures>();
  const std::optional<std::filesystem::path> graphics = findData(kGraphicsFileName);
  if (!graphics || !loadGraphicsFile(*graphics, *gPictures)) failWith(kGraphicsErrorText, true);
  closeWindow(loading);

  // With no mouse found, clearing gMouseWanted makes the zone tests report no hit, so the polls
  // need no check of their own.
  if (gMouseWanted && detectMouse() == 0) gMouseWanted = false;
  showPointer();

  // Unlike the original, which played on with a garbled dictionary, a dictionary that
  // cannot be read in full ends the program with its own message, as the pictures do.
  const std::optional<std::filesystem::path> words = findData(kDictionaryFileName);
  if (!words || loadDictionaryFile(*words) != DictionaryLoad::Loaded) {
    hidePointer();
    failWith(kDictionaryErrorText, true);
  }

  // The main list (the default one) has room for both; the board list for its 25 cells.
  (void)addZone(kButtonX, kNewButtonY, kButtonX + kButtonWidth, kNewButtonY + 20, 0);
  (void)addZone(kButtonX, kExitButtonY, kButtonX + kButtonWidth, kExitButtonY + 20, 0);
  // Fills gBoardZones through the current list, row by row so that the index equals the cell
  // number. Here the coordinates are pixels in both directions: cell 7 (row 1, column 2) gets x
  // 304 to 336 and y 192 to 224, matching byte column 38 of cellX.
  if (pushZones(gBoardZones, 0)) {
    for (int r = 0; r < kBoardSide; ++r)
      for (int c = 0; c < kBoardSide; ++c)
        (void)addZone(240 + 32 * c, 160 + 32 * r, 272 + 32 * c, 192 + 32 * r, 0);
    popZones();
  }
}

void newGame() {
  gPlaced = 0;
  newDeal();
  {
    PointerHidden hidden;
    fillBytes(0, kScoreLineY, 79, kWordLineY + 16, 0);
  }
  drawLine(0, "^CROSSMERE FOR PONDEROOS");
  drawLine(16, "^by Corin B. Ashdown");
  drawLine(88, "^PLAY TILE");
  drawPreview();
  // Covers the last game's tiles, and has to precede showCursorOnCell, which saves what is on the
  // screen.
  drawBoardPicture(kBoardX, kBoardY);
  gCursorPlaceX = gCursorPlaceY = 0;
  gCursorRow = gCursorColumn = 0;
  gTotalScore = 0;
  showCursorOnCell();
  gOver = gRedraw = false;
  drawButton(kButtonX, kNewButtonY, kNewLabel, kButtonWidth);
  drawButton(kButtonX, kExitButtonY, kExitLabel, kButtonWidth);
}

// Ends the program on yes, so callers carry on only after a no. The pictures are gone before the
// exit, so nothing may draw a tile or the cursor from there on.
void confirmExit() {
  // A close asked for while this question is up is answered by it.
  gCloseRequested = false;
  if (!askYesNo("^Exit to DOS?", "Exit Game")) return;
  freeDictionary();
  gPictures.reset();
  hidePointer();
  enterTextMode();
  exitWith(0);
}

void mainLoopPass() {
  if (gCloseRequested) confirmExit();
  pollButtons();
  pollBoard();
  pollKeys();
  // Runs in the pass that placed the 25th tile. Setting gPlaced back to 0 keeps later passes from
  // scoring the same board again, while gOver stays set until newGame.
  if (gPlaced == kCellCount) {
    gOver = gRedraw = true;
    scoreFinishedGame(gBoard);
    gPlaced = 0;
  }
  if (gRedraw) {
    gRedraw = false;
    // Comes before redrawBoard, which picks the plain or the highlighted picture of each tile from
    // gHighlight.
    computeHighlight();
    drawStatusLines();
    redrawBoard();
  }
}

void drawBoardPicture(int x, int y) {
  PointerHidden hidden;
  blitPlanar(x, y, gPictures->board.data(), kBoardBytesWide, kBoardPixels);
}

// The picture replaces whatever stood in the cell, the keyboard cursor included. gPictures must be
// loaded.
void drawTile(int x, int y, int index) {
  if (index < 0 || index >= kLetterCount) return;
  PointerHidden hidden;
  blitPlanar(x, y, gPictures->tiles[static_cast<std::size_t>(index)].data(), kTileBytesWide,
             kTilePixels);
}

void drawHighlightedTile(int x, int y, int index) {
  if (index < 0 || index >= kLetterCount) return;
  PointerHidden hidden;
  blitPlanar(x, y, gPictures->highlightedTiles[static_cast<std::size_t>(index)].data(),
             kTileBytesWide, kTilePixels);
}

void redrawBoard() {
  for (int cell = 0; cell < kCellCount; ++cell) {
    const std::uint8_t letter = gBoard[static_cast<std::size_t>(cell)];
    if (letter == 0) continue;
    const int x = cellX(cell % kBoardSide), y = cellY(cell / kBoardSide);
    if (gHighlight[static_cast<std::size_t>(cell)] != 0)
      drawHighlightedTile(x, y, letter - 'A');
    else
      drawTile(x, y, letter - 'A');
  }
}

void drawStatusLines() {
  PointerHidden hidden;
  // 80 characters and the NUL; snprintf cuts a longer text.
  std::array<char, 81> status{};
  std::snprintf(status.data(), status.size(),
                "^You Scored %u Points With %u Words. Up/Down arrow keys show words.",
                unsigned{gTotalScore}, unsigned{gFoundCount});
  drawText(0, kScoreLineY, status.data(), 15, 80);
  // Wiped before the early return, so the word line is blank when no word was found. gSelectedWord
  // counts from 0, the number shown from 1.
  fillBytes(0, kWordLineY, 79, kWordLineY + 16, 0);
  if (gFoundCount == 0 || gSelectedWord >= gFoundCount) return;
  const FoundWord& word = gFoundWords[gSelectedWord];
  std::snprintf(status.data(), status.size(), "^%u. %s %u", unsigned{gSelectedWord} + 1u, word.word,
                unsigned{word.score});
  drawText(0, kWordLineY, status.data(), 15, 80);
}

// Draws nothing. The cursor sits in the middle of the 4-byte by 32-row cell, hence 1 byte in and 8
// rows down: for column 2, row 1 (38, 192) the saved rectangle starts at (39, 200).
void showCursor(int x, int y) {
  gCursorShown = true;
  PointerHidden hidden;
  saveRect(x + 1, y + 8, x + 1 + kCursorBytesWide, y + 8 + kCursorPixels, gCursorSave.data());
  gCursorPlaceX = static_cast<std::int16_t>(x + 1);
  gCursorPlaceY = static_cast<std::int16_t>(y + 8);
}

void moveCursor(int x, int y) {
  if (!gCursorShown) return;
  PointerHidden hidden;
  // The old place is restored before the new one is saved; with both on the same cell, the other
  // order would save the cursor's own pixels as background.
  restoreRect(gCursorPlaceX, gCursorPlaceY, gCursorSave.data(), kCursorBytesWide, kCursorPixels);
  saveRect(x + 1, y + 8, x + 1 + kCursorBytesWide, y + 8 + kCursorPixels, gCursorSave.data());
  drawMaskedSprite(x + 1, y + 8, gPictures->cursor.data(), gPictures->cursorMask.data(),
                   kCursorBytesWide, kCursorPixels);
  gCursorPlaceX = static_cast<std::int16_t>(x + 1);
  gCursorPlaceY = static_cast<std::int16_t>(y + 8);
}

// Harmless when the cursor is already hidden: the flag keeps an old save from being restored over
// newer drawing.
void hideCursor() {
  if (!gCursorShown) return;
  gCursorShown = false;
  PointerHidden hidden;
  restoreRect(gCursorPlaceX, gCursorPlaceY, gCursorSave.data(), kCursorBytesWide, kCursorPixels);
}

// The close hook is set before start-up, so a close during loading is remembered and asked about
// in the first pass of the loop.
void runCrossmere(int argc, char** argv) {
  resetGame();
  CloseAsksExit closeAsksExit;
  parseSwitches(argc, argv);
  initGame();
  newGame();
  for (;;) mainLoopPass();
}

void printExitText() {
  std::fwrite(gExitText.data(), 1, gExitText.size(), stdout);
  std::fflush(stdout);
}

}  // namespace crossmere
