/*
 * Turns sounds and PLAY strings into tones on the host's queue, then waits for them unless
 * background mode is on. play works through its string from left to right, and the settings it
 * changes apply to the notes that follow.
 */
#include "host/basic/music.h"

#include <cctype>
#include <cmath>

#include "host/basic/error.h"
#include "host/core/host.h"

namespace host::basic {

namespace {

// Semitones of the notes A..G above C.
constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};

}  // namespace

std::uint32_t Music::noteHz(int octave, int semitone) {
  // Counted from A of octave 4: its C is 9 semitones lower, 440 x 2^(-9/12) = 261.6, so 262 Hz.
  const double hz = 440.0 * std::pow(2.0, octave - 4 + (semitone - 9) / 12.0);
  return static_cast<std::uint32_t>(std::lround(hz));
}

void Music::queue(std::uint32_t hz, std::uint64_t micros) {
  if (micros > 0) host_.queueTone(hz, micros);
}

void Music::finish() {
  if (!background_) host_.waitForQueuedTones();
}

void Music::sound(int hz, float ticks) {
  // Written as a negated test so that a NaN length is refused too.
  if (hz < 37 || hz > 32767 || !(ticks >= 0.0f)) raise(ErrorCode::kIllegalFunctionCall);
  queue(static_cast<std::uint32_t>(hz), microsForTicks(ticks));
  finish();
}

void Music::beep() {
  queue(800, 250000);
  host_.waitForQueuedTones();
}

void Music::play(std::string_view commands) {
  std::size_t i = 0;
  auto upper = [&](std::size_t at) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(commands[at])));
  };
  while (i < commands.size()) {
    const char c = upper(i++);
    if (c == ' ') continue;
    if (c >= 'A' && c <= 'G') {
      const std::uint64_t length = noteMicros(length_);
      const std::uint64_t sounding = staccato_ ? length * 3 / 4 : length * 7 / 8;
      queue(noteHz(octave_, kSemitones[c - 'A']), sounding);
      // The rest fills the note's time: at L4, 437500 us sound and 62500 us are silent.
      queue(0, length - sounding);
    } else if (c == 'L') {
      int n = 0;
      bool digits = false;
      // Stopping once n passes 64 keeps long digit strings from overflowing: "L999" stops at 99
      // and raises.
      while (i < commands.size() && std::isdigit(static_cast<unsigned char>(commands[i])) &&
             n <= 64) {
        n = n * 10 + (commands[i++] - '0');
        digits = true;
      }
      if (!digits || n < 1 || n > 64) raise(ErrorCode::kIllegalFunctionCall);
      length_ = n;
    } else if (c == '<') {
      if (octave_ > 0) --octave_;
    } else if (c == '>') {
      if (octave_ < 6) ++octave_;
    } else if (c == 'M' && i < commands.size()) {
      const char m = upper(i++);
      if (m == 'N' || m == 'S')
        staccato_ = m == 'S';
      else if (m == 'B' || m == 'F')
        background_ = m == 'B';
      else
        raise(ErrorCode::kIllegalFunctionCall);
    } else {
      raise(ErrorCode::kIllegalFunctionCall);
    }
  }
  // The mode is looked at once, after the whole string, so an MB at the end also spares the wait
  // for earlier notes.
  finish();
}

}  // namespace host::basic
