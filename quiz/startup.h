// ponderoo's entry and its global settings: the command-line switches, the VGA check, the
// colour file INFO.PDR with its sixteen interface colours and sixteen-entry palette, the
// palette registers, and the one exit routine every end of the program passes through.
//
// Exit. quitWithMessage closes graphics, frees what was loaded and ends the program with
// exit code 0 through the host's program-exit exception; its message, and the help, version
// and refusal texts, are kept in exitText() and written to standard output by main() once the
// window has gone (printExitText), so they land at the prompt in text mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ponderoo {

// ---- Global settings.
extern std::uint16_t gSoundOn;      // 1 by default; "NOSOUND" and "S" clear it, F2 flips it
extern std::uint16_t gAlwaysRight;  // the unlisted switch word: every answer is right

// The interface colours of the colour file, in token order.
struct InterfaceColours {
  std::uint8_t highlight = 0, shadow = 0, face = 0, groove = 0, thermometer = 0, prompt = 0,
               answer = 0, choosingFill = 0, choosingText = 0, message = 0, questionArea = 0,
               printing = 0, title = 0, warranty = 0, help = 0, score = 0;
};
struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PaletteEntry&) const = default;
};
using Palette = std::array<PaletteEntry, 16>;

extern InterfaceColours gColours;
extern Palette gPalette;

// Puts every setting, colour and loaded thing back as at start (for runs in one process).
void resetProgramState();

// ---- Switches. The table's index is the switch's code.
inline constexpr int kSwitchVersion = 0, kSwitchNoMouse = 1, kSwitchNoSound = 2, kSwitchSound = 3,
                     kSwitchAlwaysRight = 4;
// The words in table order; the last is the always-right word, as the host's settings give it.
std::vector<std::string> switchTable();
// The index of the first table word that is a prefix of the argument once its leading
// non-letters are skipped, letters compared without regard to case; -1 for none (also for
// an argument without letters).
int matchSwitch(std::string_view argument, std::span<const std::string> table);

// ---- Colour file.
inline constexpr int kColourTokens = 64;
inline constexpr std::size_t kColourTokenField = 3;  // characters of a token that count
struct ColourFile {
  InterfaceColours colours;
  Palette palette;
};
// The 64 tokens of the file's bytes (carriage returns dropped). A token is the run of bytes
// up to the next blank or line feed, the separators after it skipped; its first three
// characters are read as a decimal number (leading white space skipped, stopping at the
// first non-digit) kept modulo 256. A longer token counts by its first three characters; a
// file with fewer tokens gives 0 for the missing ones. Never reads past `bytes`.
ColourFile parseColourFile(std::span<const std::uint8_t> bytes);
// Reads INFO.PDR into gColours and gPalette; a missing, empty or unreadable file is fatal.
void loadColourFile();
// The 6-bit palette register value from the top two bits of each component: bit 0 blue
// bit 7, bit 1 green bit 7, bit 2 red bit 7, bit 3 blue bit 6, bit 4 green bit 6, bit 5 red
// bit 6.
std::uint8_t rgbToPaletteValue(std::uint16_t red, std::uint16_t green, std::uint16_t blue);
// Palette registers 0-15 from gPalette.
void applyPalette();

// ---- Data files: looked for as host::findDataFile does, or in the directories a test sets.
void setDataDirectories(std::vector<std::filesystem::path> directories);  // empty: the host's
std::optional<std::filesystem::path> findProgramFile(std::string_view name);
// The whole file, or nothing when it cannot be found or read.
std::optional<std::vector<std::uint8_t>> readProgramFile(std::string_view name);

// ---- Exit.
// Normal and fatal end: closes graphics, frees everything, keeps a non-empty message for the
// prompt and ends with exit code 0. Never returns.
[[noreturn]] void quitWithMessage(std::string_view message);
// Frees every picture and the quiz's buffers and closes the question file.
void releaseAll();
const std::string& exitText();
void printExitText();

// The help screen ("/?") and the version screen ("VER").
std::string helpText();
std::string versionText();

// The whole program on the current host; ends only through host::ProgramExit.
[[noreturn]] void runPonderoo(int argc, const char* const* argv);

}  // namespace ponderoo
