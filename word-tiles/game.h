// crossmere's program: the command-line switches, the start-up (video test, the pictures of
// cmpd.dat behind the loading box, the mouse, the dictionary cmpdd.dat, the hot zones), the
// screen of a new game, the one polling main loop that places tiles by mouse or keyboard
// cursor, ends the game with its found words and steps through them, and the confirmed exit.
// One game at a time, so the state is global, as the game's other modules keep theirs.
//
// Positions: x of tiles, pictures and fills in byte columns (8 pixels), of text and buttons
// in pixels; y in pixel rows. Texts meant for the DOS prompt (the switches' texts and the
// start-up errors) are kept in gExitText and written by printExitText after the host, and
// with it the window, is gone.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "word-tiles/board.h"
#include "word-tiles/graphics_file.h"
#include "word-tiles/hot_zones.h"

namespace crossmere {

// ---- Texts.
inline constexpr std::string_view kVersionText =
    " \nCrossmere 1.00 (rev 2)\nWritten by Corin B. Ashdown\n \n";
inline constexpr std::string_view kSwitchesText =
    "Command Line Switches:\n\n"
    "  /NOMOUSE  Disables mouse at startup.\n"
    "  /VER      Displays version information.\n"
    "  /V        Bypasses video detection and forces VGA.\n"
    "  /?        Displays this command line help.\n";
inline constexpr std::string_view kNoVgaText = "\n  Requires at least a VGA card and monitor.\n";

// ---- Screen layout.
inline constexpr int kPreviewX = 38, kPreviewY = 112;  // byte column, row
inline constexpr int kBoardX = 29, kBoardY = 152;      // the board picture
inline constexpr int kFirstCellX = 30, kFirstCellY = 160;
inline constexpr int kButtonX = 272, kNewButtonY = 393, kExitButtonY = 423;
inline constexpr int kButtonWidth = 96;
inline constexpr const char* kNewLabel = "_Alt-N_ New";
inline constexpr const char* kExitLabel = "_Alt-X_ Exit";
inline constexpr int kScoreLineY = 336, kWordLineY = 352;

// Cell (row, column)'s byte column and row.
constexpr int cellX(int column) { return kFirstCellX + 4 * column; }
constexpr int cellY(int row) { return kFirstCellY + kTilePixels * row; }

// ---- Game state.
extern std::int16_t gPlaced;  // tiles placed in this game, 0 to 25
extern bool gOver;            // the board is full and its words are scored
extern bool gRedraw;          // the main loop redraws the status lines and the tiles
extern std::int16_t gCursorColumn, gCursorRow;  // the keyboard cursor's cell, 0 to 4
extern bool gCursorShown;
// The byte column and row of the 2 by 16 byte rectangle saved under the drawn cursor.
extern std::int16_t gCursorPlaceX, gCursorPlaceY;
extern bool gForceVga;  // "/V": no video test
// The pictures of cmpd.dat, from start-up to the exit.
extern std::unique_ptr<Pictures> gPictures;
// The screen under the keyboard cursor, byte-interleaved.
extern std::array<std::uint8_t, kCursorBytes> gCursorSave;
// The board's 25 cell zones in board order (the main list is the hot zones' default list).
extern std::array<HotZone, kCellCount> gBoardZones;
// Set by the window's close button; the main loop then asks the exit question.
extern bool gCloseRequested;
// Where the data files are looked for; empty: host::dataDirectories("crossmere").
extern std::vector<std::filesystem::path> gDataDirectories;
// What printExitText writes; empty for nothing.
extern std::string gExitText;

// Everything above back to how the program starts, the mouse and zones too (tests call it
// between runs; runCrossmere begins with it).
void resetGame();

// The switches in order, without regard to case; "/VER" and "/?" end the program (code 0)
// with their texts, and the arguments after them are not looked at.
void parseSwitches(int argc, char** argv);

// Start-up; ends the program with code 1 (and its text) when there is no VGA screen or a
// data file cannot be read.
void initGame();
// A new game and its screen.
void newGame();
// Asks "Exit to DOS?"; on yes frees everything, text mode, ends with code 0. Returns on no.
void confirmExit();
// One pass of the main loop: buttons, board clicks, keys, the end of the game, the redraw.
void mainLoopPass();

void drawBoardPicture(int x, int y);
// index 0 to 25 for 'A' to 'Z'; another index draws nothing.
void drawTile(int x, int y, int index);
void drawHighlightedTile(int x, int y, int index);
void redrawBoard();
void drawStatusLines();
// x and y of a cell, not of the cursor.
void showCursor(int x, int y);
void moveCursor(int x, int y);
void hideCursor();

// The program on the current host and DOS view: switches, start-up, the first game, the
// main loop. It never returns: every end goes through host::ProgramExit.
[[noreturn]] void runCrossmere(int argc, char** argv);
// Writes gExitText to standard output: the last thing the program does.
void printExitText();

}  // namespace crossmere
