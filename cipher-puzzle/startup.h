// glyphant's entry: the DOS version check, the command-line switches, the graphics screen
// and its palette, the application's run, and the text printed at the DOS prompt at the end.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/settings.h"

namespace glyphant {

// gNoMouse ("/NOMOUSE") lives in window-library/screen.h, as setVideoMode reads it.

// The text printed at exit.
inline constexpr std::uint16_t kExitNone = 0;
inline constexpr std::uint16_t kExitVersion = 1;
inline constexpr std::uint16_t kExitUsage = 2;
inline constexpr std::uint16_t kExitDosTooOld = 3;
inline constexpr std::uint16_t kExitNoVga = 4;
inline constexpr std::uint16_t kExitLibraryVersion = 11;

extern std::uint16_t gExitMessage;
extern std::uint16_t gForceVga;  // "/V": start without the VGA test
extern std::uint16_t gSoundOn;   // cleared by "/NOSOUND"; the file dialog's beep-on-error flag

// DAC registers 0-15 at start, red, green, blue in 6-bit units.
extern const std::uint8_t gPalette[16][3];

// Who made the program, as the exit texts and the about box show it.
extern const char* const kMakersNotice;
inline constexpr const char* kProgramName = "Glyphant";
inline constexpr const char* kVersion = "1.00";
inline constexpr const char* kRevision = "(Rev 3)";
inline constexpr const char* kProgrammer = "Dara Quint";
inline constexpr const char* kArtist = "Ned Farrow";

// The DOS version the current host::Dos reports (DOS function 30h); fails loudly when no
// DOS view is current.
host::DosVersion dosVersion();

// One command-line argument; a text switch sets its exit text and ends the program (0).
void parseSwitch(const char* argument);

// The exit text chosen by `choice`, empty for none.
std::string exitMessageText(std::uint16_t choice);
// Writes the text of gExitMessage to standard output: the last thing the program does.
void printExitMessage();

// Runs the program on the current host: start-up, the application's event loop until it
// quits. Returns 0; the other ends leave through host::ProgramExit.
[[nodiscard]] int runGlyphant(int argc, char** argv);

}  // namespace glyphant
