// Input scripts for headless and window runs: keys, typed text, mouse moves and buttons,
// waits, frame dumps and hiding or showing the window, each stamped in timer ticks. The
// format is in the README ("Input scripts").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/input/key.h"

namespace host {

class Host;

struct ScriptStep {
  enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Dump, Close, Locks, Window };
  ScriptStep() = default;
  explicit ScriptStep(Kind k) : kind(k) {}
  Kind kind = Kind::Close;
  std::uint64_t tick = 0;  // ticks since the host clock's origin
  Key key = Key::Unknown;
  std::uint16_t button = 0;
  std::uint8_t locks = 0;  // Locks: the BIOS shift-flag bits of the locks that are on
  int x = 0, y = 0;
  std::string path;
  bool shown = false;  // Window: show (true) or hide the window
  int line = 0;
};

// The physical key of a script key name ("Enter", "F5", "a", "PgDn", "KP7", "LShift", ...),
// case-insensitive. Key::Unknown when there is none.
Key scriptKeyByName(const std::string& name);

class InputScript {
 public:
  // Parses the whole text; on an error returns false with "line N: ..." in `error`.
  bool parse(const std::string& text, std::string* error);
  bool load(const std::string& path, std::string* error);
  bool loaded() const { return loaded_; }
  bool finished() const { return next_ >= steps_.size(); }
  // The tick at which the last step ran (or would run).
  std::uint64_t endTick() const { return steps_.empty() ? 0 : steps_.back().tick; }
  // Runs every step due by `nowTick` against the host.
  void feed(Host& host, std::uint64_t nowTick);
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  bool loaded_ = false;
};

}  // namespace host
