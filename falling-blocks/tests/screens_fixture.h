#pragma once
// The one fixture of the screens' and sounds' tests: the run time's own (a headless host
// with a virtual clock and the speaker recorder, text read back off the screen with the
// font), with noise off again after every test, since the flag outlives a host as it
// outlives a game. A routine that waits for keys is answered from the timer hook: at the
// first tick of each wait the screen's text is noted and the next key typed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "falling-blocks/sound.h"
#include "host/basic/tests/fixture.h"

namespace tumbleon {

class ScreensTest : public host::basic::BasicTest {
 protected:
  ~ScreensTest() override { setNoise(false); }

  struct Stroke {
    host::Key key;
    bool ctrl = false;
  };
  // The 30 rows of text the screen showed at each answered wait. Once the strokes are used
  // up, every wait gets Esc, so a routine that waits more often than a test expects ends.
  void answerWaits(std::vector<Stroke> strokes) {
    answered_.clear();
    strokes_ = std::move(strokes);
    next_ = 0;
    (void)host_.setTimerHook([this] {  // no earlier hook to chain to in these tests
      std::vector<std::string> rows;
      for (int row = 1; row <= 30; ++row) rows.push_back(cellText(row, 1, 80));
      answered_.push_back(rows);
      const Stroke s = next_ < strokes_.size() ? strokes_[next_++] : Stroke{host::Key::Esc};
      if (s.ctrl) host_.keyboard().keyDown(host::Key::LeftCtrl, host_.clock().nowMicros());
      press(s.key);
      if (s.ctrl) host_.keyboard().keyUp(host::Key::LeftCtrl, host_.clock().nowMicros());
    });
  }
  const std::vector<std::vector<std::string>>& answered() const { return answered_; }

 private:
  std::vector<Stroke> strokes_;
  std::size_t next_ = 0;
  std::vector<std::vector<std::string>> answered_;
};

}  // namespace tumbleon
