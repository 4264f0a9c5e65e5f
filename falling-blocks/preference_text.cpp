// The text of TUMBLEON.PRF, apart from reaching the file (preferences.cpp), so that the
// reader is fuzzed on its own.
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "falling-blocks/preferences.h"
#include "falling-blocks/scoring.h"

namespace tumbleon {

Preferences gPreferences;

namespace {

// Twenty numbers in preference order, five to a row, so that 1, 6, 11 and 16 open the rows;
// preference 9, for example, is the 0 of the second row.
constexpr std::string_view kDefaultTable[] = {" 1,1,1,1,1", " 1,1,1,0,1", " 0,1,1,1,1",
                                              " 2,1,1,1,1"};
constexpr int kLines = kPreferences + 2 * kPlaces;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal integer of 16 bits with blanks around it, a sign allowed; false for anything else.
bool readNumber(std::string_view line, int& out) {
  std::string_view s = trimmed(line);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // The 16-bit type sets the limits: 32767 is read, while from_chars reports 32768 as out of
  // range.
  std::int16_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end must be reached as well, or 12x would pass as 12; out is written only on success.
  if (s.empty() || error != std::errc{} || end != s.data() + s.size()) return false;
  out = value;
  return true;
}

// Up to kLines lines: split at LF, a CR before it dropped; the last line may lack its LF.
int splitLines(std::string_view text, std::array<std::string_view, kLines>& lines) {
  // The lines are views into the caller's text, so that text must outlive them.
  int count = 0;
  while (count < kLines && !text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines[count++] = line;
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return count;
}

void appendNumber(std::string& out, int value) {
  if (value >= 0) out += ' ';
  out += std::to_string(value);
  out += " \r\n";
}

}  // namespace

void readDefaultPreferences() {
  int number = 1;
  for (std::string_view line : kDefaultTable) {
    for (int i = 0; i < 5; ++i, ++number) {
      const std::size_t comma = line.find(',');
      if (!readNumber(line.substr(0, comma), gPreferences.defaults[number]))
        throw std::logic_error("the built-in default preferences are not integers");
      line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
    }
  }
}

// Copies whatever the defaults hold, so readDefaultPreferences must have run first; the working
// copy is left alone.
void useDefaultPreferences() {
  gPreferences.inForce = gPreferences.defaults;
  gPreferences.saved = gPreferences.defaults;
  resetHallOfFame();
}

bool preferenceInRange(int number, int value) {
  if (number >= 1 && number <= kPrefStatistics) return value == 0 || value == 1;
  if (number >= kPrefSize && number <= kPrefShowNext) return value >= 0 && value <= 2;
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

// Everything is parsed into locals and copied to the globals only once all 40 lines have passed,
// so a fault in the last score cannot leave half a file in force.
bool readPreferenceText(std::string_view text) {
  std::array<std::string_view, kLines> lines;
  PreferenceValues values{};
  HallOfFame hall;
  bool good = splitLines(text, lines) == kLines;
  for (int number = 1; good && number <= kPreferences; ++number) {
    good =
        readNumber(lines[number - 1], values[number]) && preferenceInRange(number, values[number]);
  }
  // Names and scores lie in two runs of ten: place 1 takes lines[20] and lines[30], place 10 takes
  // lines[29] and lines[39].
  for (int p = 1; good && p <= kPlaces; ++p) {
    std::string_view name = lines[kPreferences + p - 1];
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    hall.places[p].name.assign(name);
    good = readNumber(lines[kPreferences + kPlaces + p - 1], hall.places[p].score);
  }
  if (!good) {
    useDefaultPreferences();
    return false;
  }
  gPreferences.inForce = values;
  gPreferences.saved = values;
  // Replaces newPlace too: the fresh table's 0 leaves no place marked as just taken.
  gHallOfFame = hall;
  return true;
}

// Writes the saved values, not those in force, so choices applied without a save stay out of the
// file. The order of the three runs must match readPreferenceText.
std::string preferenceText() {
  std::string out;
  for (int number = 1; number <= kPreferences; ++number)
    appendNumber(out, gPreferences.saved[number]);
  for (int p = 1; p <= kPlaces; ++p) {
    out += gHallOfFame.places[p].name.view();
    out += "\r\n";
  }
  for (int p = 1; p <= kPlaces; ++p) appendNumber(out, gHallOfFame.places[p].score);
  return out;
}

}  // namespace tumbleon
