/*
 * Queues notes on a Speaker, moves time forward by hand through advance and compares the changes
 * its RecordingSink logged with times worked out beforehand. No real time passes, so the expected
 * values are exact to the microsecond. The last two tests need no queue: one checks the conversion
 * from ticks, the other the sink's own list of tones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sound/speaker.h"

namespace host {
namespace {

using Change = RecordingSink::Change;
using Tone = RecordingSink::Tone;

// The sink is handed over to the speaker, so log only borrows it. The pointer is taken before the
// move, which leaves the local unique_ptr null.
struct Recorded {
  Recorded() {
    auto sink = std::make_unique<RecordingSink>();
    log = sink.get();
    speaker.setSink(std::move(sink));
  }
  Speaker speaker;
  RecordingSink* log = nullptr;
};

struct Note {
  std::uint32_t hz;
  std::uint64_t micros;
};

// A little tune queued at time 0: C for 100 ms, a 50 ms rest, E twice for 25 ms (heard as one
// 50 ms tone), G for 12.5 ms. Starts: 0, 100000, 150000, 175000, 200000; the end 212500.
const std::vector<Note> kTune = {
    {262, 100000}, {0, 50000}, {330, 25000}, {330, 25000}, {392, 12500}};
// Five notes give five changes: the second 330 adds none at 175000, and the closing 0 comes at
// 200000 + 12500.
const std::vector<Change> kTuneChanges = {
    {262, 0}, {0, 100000}, {330, 150000}, {392, 200000}, {0, 212500}};

TEST(ToneQueue, PlaysInOrderWithExactLengthsHoweverOftenItIsAdvanced) {
  struct Case {
    std::string name;
    std::uint64_t step;  // microseconds between advances (a pump's rhythm)
  };
  for (const Case& c : {Case{"EveryMillisecond", 1000}, Case{"EveryTick", 54925},
                        Case{"OnceLate", 1000000}, Case{"OddSteps", 7001}}) {
    Recorded r;
    for (const Note& n : kTune) r.speaker.queueTone(n.hz, n.micros, 0);
    EXPECT_EQ(r.log->changes, (std::vector<Change>{{262, 0}})) << c.name << ": starts at once";
    // The bound carries every rhythm past the tune's end: a step of 1000000 still advances once,
    // at 1000000. Even then the E must be stamped 150000, its due time, not the time of the call.
    for (std::uint64_t t = c.step; t < 1000000 + c.step; t += c.step) r.speaker.advance(t);
    EXPECT_EQ(r.log->changes, kTuneChanges) << c.name;
    EXPECT_EQ(r.log->tones(),
              (std::vector<Tone>{{262, 0, 100000}, {330, 150000, 50000}, {392, 200000, 12500}}))
        << c.name;
    EXPECT_FALSE(r.speaker.isOn()) << c.name;
  }
}

TEST(ToneQueue, CountsTheNotesLeftAndNamesItsNextChange) {
  struct Probe {
    std::uint64_t at;
    std::size_t left;
    std::uint64_t next;
  };
  Recorded r;
  for (const Note& n : kTune) r.speaker.queueTone(n.hz, n.micros, 0);
  // A note counts until its end: at 100000 the C is over, at 212500 the G.
  for (const Probe p : {Probe{0, 5, 100000}, Probe{99999, 5, 100000}, Probe{100000, 4, 150000},
                        Probe{160000, 3, 175000}, Probe{175000, 2, 200000},
                        Probe{212499, 1, 212500}, Probe{212500, 0, Speaker::kNoQueueChange}}) {
    r.speaker.advance(p.at);
    EXPECT_EQ(r.speaker.queuedTones(p.at), p.left) << "at " << p.at;
    // At 160000 the next change is 175000, where one E hands over to the other, although the sink
    // is told nothing there.
    EXPECT_EQ(r.speaker.nextQueueChangeMicros(), p.next) << "at " << p.at;
  }
}

TEST(ToneQueue, ANoteQueuedWhilePlayingFollowsOnAndOneAfterSilenceStartsAtOnce) {
  Recorded r;
  r.speaker.queueTone(440, 10000, 0);
  r.speaker.advance(4000);
  r.speaker.queueTone(880, 10000, 4000);  // after the 440 Hz, at 10000
  r.speaker.queueTone(0, 0, 4000);        // a length of 0 is no note
  EXPECT_EQ(r.speaker.queuedTones(4000), 2u);
  r.speaker.advance(50000);
  r.speaker.queueTone(660, 5000, 50000);  // the queue ran dry at 20000: starts now
  r.speaker.advance(60000);
  EXPECT_EQ(r.log->tones(),
            (std::vector<Tone>{{440, 0, 10000}, {880, 10000, 10000}, {660, 50000, 5000}}));
}

TEST(ToneQueue, StopCutsTheSoundingNoteAndDropsTheRest) {
  Recorded r;
  for (const Note& n : kTune) r.speaker.queueTone(n.hz, n.micros, 0);
  r.speaker.stopQueuedTones(30000);
  EXPECT_EQ(r.speaker.queuedTones(30000), 0u);
  EXPECT_EQ(r.speaker.nextQueueChangeMicros(), Speaker::kNoQueueChange);
  r.speaker.advance(1000000);
  EXPECT_EQ(r.log->changes, (std::vector<Change>{{262, 0}, {0, 30000}}));

  // Stopped during a rest, nothing sounds, so nothing changes.
  Recorded rest;
  for (const Note& n : kTune) rest.speaker.queueTone(n.hz, n.micros, 0);
  // The rest runs from 100000 to 150000. The C's end keeps its own time although no advance came
  // before the stop.
  rest.speaker.stopQueuedTones(120000);
  rest.speaker.advance(1000000);
  EXPECT_EQ(rest.log->changes, (std::vector<Change>{{262, 0}, {0, 100000}}));
}

TEST(ToneQueue, TickLengthsRoundToTheMicrosecond) {
  // 65536 / 1193182 s = 54925.4 us a tick.
  EXPECT_EQ(microsForTicks(1), 54925u);
  EXPECT_EQ(microsForTicks(0.1), 5493u);  // 5492.54
  // Rounding comes after the multiplication: four rounded ticks would give 4 * 54925 = 219700.
  EXPECT_EQ(microsForTicks(4), 219702u);  // 219701.7
  EXPECT_EQ(microsForTicks(0), 0u);
  EXPECT_EQ(microsForTicks(-1), 0u);
}

TEST(RecordingSink, ListsEachToneWithItsStartAndLength) {
  RecordingSink log;
  // The 0 at 40 ends the 880, giving 40 - 30 = 10, and the repeated 0 at 45 adds nothing. No
  // change follows the 19, so it has no length yet.
  for (const Change& c : std::vector<Change>{{440, 10}, {880, 30}, {0, 40}, {0, 45}, {19, 60}})
    log.setTone(c.hz, c.atMicros);
  EXPECT_EQ(
      log.tones(),
      (std::vector<Tone>{{440, 10, 20}, {880, 30, 10}, {19, 60, RecordingSink::kStillSounding}}));
}

}  // namespace
}  // namespace host
