/*
 * Maps effect numbers to tone loops or PLAY strings on the run time's music object. One file-local
 * flag gates playSound at entry; changing it leaves tones already handed over alone.
 * startBackgroundMusic ignores the flag.
 */
#include "falling-blocks/sound.h"

#include <array>
#include <string_view>

#include "host/basic/arith.h"
#include "host/basic/runtime.h"

namespace tumbleon {

namespace {

bool gNoise = false;

// The row music of levels 1..9, effects 6..14.
constexpr std::array<std::string_view, 9> kRowMusic = {
    "l16<<ec>>", "l32cdc",         "l32<g>g<g>",    "l16<<fa>>",     "msl32<<ccc>>mn",
    "l64cegec",  "<l64gecgecgec>", "l8<<<g>>l32g>", "l32e<e<e<e>>>",
};

// The pitch ceiling climbs from about 538 to 737 Hz, then falls from 1032 to 37: at i = 200 the
// factor is 0, leaving just the added 37.
void bombNoise(host::basic::Runtime& rt) {
  host::basic::Music& music = rt.music();
  // Frequency first, then length, as the arguments of one SOUND statement are read.
  for (int i = 1; i <= 200; ++i) {
    const int hz = host::basic::nearest(rt.rnd() * float(i + 500) + 37.0f);
    music.sound(hz, rt.rnd() / 20.0f);
  }
  for (int i = 1; i <= 200; ++i) {
    const int hz = host::basic::nearest(rt.rnd() * float(1000 - 5 * i) + 37.0f);
    music.sound(hz, rt.rnd() / 20.0f);
  }
}

}  // namespace

void startBackgroundMusic() { host::basic::runtime().music().play("MB"); }

bool noiseOn() { return gNoise; }
void setNoise(bool on) { gNoise = on; }
void toggleNoise() { gNoise = !gNoise; }

void playSound(int n) {
  if (!gNoise) return;
  host::basic::Runtime& rt = host::basic::runtime();
  host::basic::Music& music = rt.music();
  switch (n) {
    case 1: music.play("<l8cl16cl4g>"); break;
    case 2: music.sound(74, 4.0f); break;
    case 3:
      for (int hz = 238; hz <= 337; hz += 3) music.sound(hz, 0.1f);
      break;
    case 5: bombNoise(rt); break;
    default:
      // The range check keeps n - 6 inside the nine strings: level 1 arrives as 6 and reads index
      // 0.
      if (n >= 6 && n <= 14) music.play(kRowMusic[n - 6]);
      break;
  }
}

}  // namespace tumbleon
