// Output helpers that klon, trax1 and their shared routines all use: the padded or centred
// message line and the speaker sounds that mark a result line.
#pragma once

#include <cstdint>
#include <string_view>

namespace fileutils {

// A message line through putString: padded with spaces to 82 columns, or centred in 80.
void printMessageLine(std::string_view text, bool centred);

// The speaker: a tone of hz for the time given (0 Hz is silence). A terminal has no speaker,
// so only the time passes, on the console's clock.
void playTone(std::uint32_t hz, int millis);
// The tone pair that ends a result line: 900 Hz for 1 ms, 1200 Hz for 10 ms.
void chirp();
// The click after the equivalent command: 20000 Hz for 1 ms.
void click();

}  // namespace fileutils
