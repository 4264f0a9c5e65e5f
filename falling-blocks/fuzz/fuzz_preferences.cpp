// Fuzz target of the TUMBLEON.PRF reader: any bytes either give the defaults or values that
// are all in range, names of at most 21 characters, and a text that the writer gives back
// byte for byte after reading it again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "falling-blocks/preferences.h"
#include "falling-blocks/scoring.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tumbleon;
  static const bool ready = (readDefaultPreferences(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!readPreferenceText(text)) {
    if (gPreferences.inForce != gPreferences.defaults || gHallOfFame.places[1].score != 1000)
      __builtin_trap();
    return 0;
  }
  if (gPreferences.inForce != gPreferences.saved) __builtin_trap();
  for (int number = 1; number <= kPreferences; ++number) {
    if (!preferenceInRange(number, gPreferences.inForce[number])) __builtin_trap();
  }
  for (int p = 1; p <= kPlaces; ++p) {
    if (gHallOfFame.places[p].name.size() > static_cast<std::size_t>(kNameLimit)) __builtin_trap();
  }
  const std::string written = preferenceText();
  if (!readPreferenceText(written) || preferenceText() != written) __builtin_trap();
  return 0;
}
