// tumbleon's twenty preferences and the file TUMBLEON.PRF in the current directory, which
// holds the saved preferences with the hall of fame: 40 lines ending in CR LF, the saved
// preferences 1..20, the names of places 1..10, then their scores; a number line is the
// value with one leading blank (a minus sign for a negative value) and one trailing blank,
// a name line the name as it is.
//
// Reading is lenient: a line may end in LF alone, the last line may lack its end, blanks and
// tabs around a number are ignored, lines after the 40th are ignored. A file that cannot be
// read, has fewer than 40 lines, a number line that holds no decimal integer, or a value
// outside its range gives the defaults (scores 1000, names " "): nothing is reported. Names
// drop their leading blanks and keep the first 21 characters.
//
// The file is reached through the current host::Dos, so that tests inject its failures.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tumbleon {

inline constexpr int kPreferences = 20;
inline constexpr const char* kPreferenceFile = "TUMBLEON.PRF";

// Preference numbers.
inline constexpr int kPrefMono = 1;  // 1..5: the piece sizes allowed, 0 or 1
inline constexpr int kPrefBomb = 6;  // 6..8: the specials allowed, 0 or 1
inline constexpr int kPrefMoreSpecials = 9;
inline constexpr int kPrefFlip = 10;
inline constexpr int kPrefStatistics = 11;
inline constexpr int kPrefSize = 13;           // 0 small, 1 medium, 2 large
inline constexpr int kPrefSpeed = 14;          // 0 slow, 1 normal, 2 fast
inline constexpr int kPrefInitialBlocks = 15;  // 0 none, 1 some, 2 many
inline constexpr int kPrefShowNext = 16;       // 0, 1 or 2 preview boxes

using PreferenceValues = std::array<int, kPreferences + 1>;  // 1..20 (0 unused)

struct Preferences {
  PreferenceValues inForce{};  // used by the game
  PreferenceValues saved{};    // what the file holds
  PreferenceValues working{};  // the preferences screen's copy
  PreferenceValues defaults{};
};
extern Preferences gPreferences;

// The preference in force.
[[nodiscard]] inline int pref(int number) { return gPreferences.inForce[number]; }

// Fills the defaults from the built-in table text. Throws std::logic_error when that text is
// not 20 integers (a build fault).
void readDefaultPreferences();
// The preferences in force and saved take the defaults, the hall of fame its defaults.
void useDefaultPreferences();
// Whether a value lies in the range of its preference (the values the game can use; the
// unused 12 and 17..20 take any 16-bit value).
[[nodiscard]] bool preferenceInRange(int number, int value);

// Reads the file's text into the preferences in force and saved and the hall of fame; on any
// fault everything takes the defaults and false is returned.
[[nodiscard]] bool readPreferenceText(std::string_view text);
// Reads TUMBLEON.PRF (the defaults when it cannot be read); false when the defaults came.
bool readPreferenceFile();

// The file's 40 lines for the saved preferences and the hall of fame.
[[nodiscard]] std::string preferenceText();
// Writes TUMBLEON.PRF anew: to a temporary file first, put in place of the old one only when
// complete, so a failure leaves the old file (and its hall of fame) whole. On a failure it
// beeps once and gives the save up; false then. The game goes on with its values in memory.
bool savePreferences();

}  // namespace tumbleon
