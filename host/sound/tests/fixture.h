// What the sound tests read out of rendered samples: the runs of equal samples (each a half
// period of the square wave, or a stretch of silence) and whether a stretch of samples holds
// a given tone. Shared by the stream, speaker and audio-device tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::sound_test {

struct Run {
  std::size_t start, length;
  std::int16_t value;
};

inline std::vector<Run> runsOf(const std::vector<std::int16_t>& s) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t j = i;
    while (j < s.size() && s[j] == s[i]) ++j;
    runs.push_back({i, j - i, s[i]});
    i = j;
  }
  return runs;
}

// Half-period lengths in samples, for each run of equal samples in `s` after the first (which
// may be cut short) and before the last.
inline std::vector<int> halfPeriods(const std::vector<std::int16_t>& s) {
  std::vector<int> lengths;
  const std::vector<Run> runs = runsOf(s);
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) lengths.push_back(int(runs[i].length));
  return lengths;
}

// The first sample that is not silence, or s.size().
inline std::size_t firstSound(const std::vector<std::int16_t>& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == 0) ++i;
  return i;
}

// A tone expected in samples [begin, end): hz 0 is silence.
struct ExpectedTone {
  std::uint32_t hz;
  std::size_t begin, end;
};

// Checks a stretch: silence is all zero; a tone never is, and every half period that lies
// wholly inside it lasts rate / (2 hz) samples to within one sample (the wave's phase is exact,
// so each half period is that length rounded up or down). At least one whole half period
// must fit, so the stretch cannot pass by holding a neighbouring pitch.
inline void expectTone(const std::vector<std::int16_t>& s, const std::vector<Run>& runs, int rate,
                       const ExpectedTone& t, const std::string& what) {
  ASSERT_LE(t.end, s.size()) << what;
  if (t.hz == 0) {
    for (std::size_t i = t.begin; i < t.end; ++i)
      ASSERT_EQ(s[i], 0) << what << ": silence broken at sample " << i;
    return;
  }
  for (std::size_t i = t.begin; i < t.end; ++i)
    ASSERT_NE(s[i], 0) << what << ": silent at sample " << i;
  const double half = rate / (2.0 * t.hz);
  int whole = 0;
  for (const Run& r : runs) {
    if (r.start < t.begin || r.start + r.length > t.end) continue;
    // A run that touches a stretch's edge may be cut short by it (silence beside it) or
    // continue a half period begun before it.
    if (r.start == t.begin || r.start + r.length == t.end) continue;
    ++whole;
    EXPECT_LT(std::abs(double(r.length) - half), 1.0)
        << what << ": " << t.hz << " Hz wants half periods of " << half << " samples, got "
        << r.length << " at sample " << r.start;
  }
  EXPECT_GE(whole, 1) << what << ": no whole half period of " << t.hz << " Hz";
}

}  // namespace host::sound_test
