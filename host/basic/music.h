#pragma once
// The PC speaker as the BASIC-style run time plays it: SOUND (a frequency for a length in
// clock ticks of 1/18.2 s), PLAY strings of the music macro language, and BEEP. Tones and
// notes go into the host's tone queue (Host::queueTone). In background mode (after "MB")
// they play while the program goes on; in foreground mode (the start, and after "MF") each
// statement waits until the queue has played out.
//
// PLAY knows the commands tumbleon's strings use, in either case, blanks ignored:
//   A..G    a note of the current octave and length
//   L n     the note length: 1 a whole note .. 64 a sixty-fourth
//   < >     an octave down and up (0..6; the start is octave 4, whose A is 440 Hz)
//   MN MS   normal (7/8 of the length sounds, the rest is silent) and staccato (3/4)
//   MB MF   background and foreground mode
// The tempo is 120 quarter notes a minute: a whole note lasts 2 s. Octave, length,
// articulation and mode carry over from one string to the next. Any other command raises
// kIllegalFunctionCall; the notes before it have been queued.
#include <cstdint>
#include <string_view>

namespace host {
class Host;
}

namespace host::basic {

class Music {
 public:
  explicit Music(Host& host) : host_(host) {}

  // SOUND hz, ticks: hz 37..32767 (else kIllegalFunctionCall); ticks at least 0, fractions
  // allowed (0.1 tick is 5493 us); a length of 0 plays nothing.
  void sound(int hz, float ticks);
  void play(std::string_view commands);
  // BEEP: 800 Hz for a quarter of a second, waited for, whatever the mode.
  void beep();

  bool background() const { return background_; }
  int octave() const { return octave_; }

  // The length of one note of 1/length of a whole note at the fixed tempo, in microseconds.
  static std::uint64_t noteMicros(int length) { return 2000000u / std::uint64_t(length); }
  // The frequency of a note (0 = C .. 11 = B semitones) of an octave, rounded to whole Hz.
  static std::uint32_t noteHz(int octave, int semitone);

 private:
  void queue(std::uint32_t hz, std::uint64_t micros);
  void finish();  // waits in foreground mode

  Host& host_;
  bool background_ = false;
  bool staccato_ = false;
  int octave_ = 4;
  int length_ = 4;
};

}  // namespace host::basic
