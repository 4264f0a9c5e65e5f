/*
 * Turns the text of an input script into a list of timed steps and plays them into a Host. parse()
 * keeps a running tick while it walks the lines: it stamps each step with the current tick, and
 * the commands then move the tick on. feed() works from next_ and stops at the first step that is
 * not yet due, so it counts on the list being in tick order. load() only fetches the text for
 * parse(). Keys are looked up by name first and by typed character second.
 */
#include "host/core/script.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "host/core/host.h"

namespace host {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Built once, on the first call. Names must be added in lower case, because scriptKeyByName()
// lowers the name before it looks here.
const std::map<std::string, Key>& keyNames() {
  static const std::map<std::string, Key> names = [] {
    std::map<std::string, Key> m = {
        {"enter", Key::Enter},
        {"return", Key::Enter},
        {"esc", Key::Esc},
        {"escape", Key::Esc},
        {"tab", Key::Tab},
        {"backspace", Key::Backspace},
        {"space", Key::Space},
        {"up", Key::Up},
        {"down", Key::Down},
        {"left", Key::Left},
        {"right", Key::Right},
        {"home", Key::Home},
        {"end", Key::End},
        {"pgup", Key::PageUp},
        {"pgdn", Key::PageDown},
        {"ins", Key::Insert},
        {"insert", Key::Insert},
        {"del", Key::Delete},
        {"delete", Key::Delete},
        {"shift", Key::LeftShift},
        {"lshift", Key::LeftShift},
        {"rshift", Key::RightShift},
        {"ctrl", Key::LeftCtrl},
        {"lctrl", Key::LeftCtrl},
        {"rctrl", Key::RightCtrl},
        {"alt", Key::LeftAlt},
        {"lalt", Key::LeftAlt},
        {"ralt", Key::RightAlt},
        {"numlock", Key::NumLock},
        {"capslock", Key::CapsLock},
        {"scrolllock", Key::ScrollLock},
        {"kp.", Key::KpPeriod},
        {"kp+", Key::KpPlus},
        {"kp-", Key::KpMinus},
        {"kp*", Key::KpMultiply},
        {"kp/", Key::KpDivide},
        {"kpenter", Key::KpEnter},
        {"minus", Key::Minus},
        {"plus", Key::Equals},
    };
    // This counts on letters, digits, F keys and keypad digits being reachable by adding to the
    // first of their row: "c" is Key::A + 2. The F keys start at 1, so "f5" is Key::F1 + 4.
    for (int i = 0; i < 26; ++i) m[std::string(1, static_cast<char>('a' + i))] = Key::A + i;
    for (int i = 0; i <= 9; ++i) m[std::string(1, static_cast<char>('0' + i))] = Key::Digit0 + i;
    for (int i = 1; i <= 12; ++i) m["f" + std::to_string(i)] = Key::F1 + (i - 1);
    for (int i = 0; i <= 9; ++i) m["kp" + std::to_string(i)] = Key::Kp0 + i;
    return m;
  }();
  return names;
}

bool parseButton(const std::string& word, std::uint16_t& button) {
  const std::string w = lower(word);
  if (w == "left")
    button = kMouseLeft;
  else if (w == "right")
    button = kMouseRight;
  else if (w == "middle")
    button = kMouseMiddle;
  else
    return false;
  return true;
}

// Takes a decimal number that uses up the whole word: "-3" passes, "12x" stops at the x and fails.
// `out` is written even then, so callers use it only after true. The empty word needs its own
// test, since strtol() would stop at its end and look successful.
bool parseInt(const std::string& word, long& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtol(word.c_str(), &end, 10);
  return *end == '\0';
}

}  // namespace

Key scriptKeyByName(const std::string& name) {
  const auto& names = keyNames();
  const auto it = names.find(lower(name));
  if (it != names.end()) return it->second;
  // A single punctuation character names the key that types it.
  if (name.size() == 1) {
    // The shift flag of the character is dropped, as the name stands for the key alone. A script
    // gets the shifted character with "type" or with Shift in the chord.
    if (auto typed = keyForCharacter(name[0])) return typed->key;
  }
  return Key::Unknown;
}

// Each call drops the earlier steps and counts ticks from 0 again. On an error fail() clears the
// steps gathered so far, so no half-read script is played. Text without commands is valid and
// gives no steps.
bool InputScript::parse(const std::string& text, std::string* error) {
  steps_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string line;
  std::uint64_t tick = 0;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    steps_.clear();
    return false;
  };
  auto add = [&](ScriptStep s) {
    s.tick = tick;
    s.line = lineNo;
    steps_.push_back(std::move(s));
  };
  auto keyStep = [&](ScriptStep::Kind kind, Key key) {
    ScriptStep s{kind};
    s.key = key;
    add(s);
  };

  while (std::getline(in, line)) {
    ++lineNo;
    // load() reads in binary, so CR LF line ends leave a '\r' here, which "type" would otherwise
    // take as a character to type.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream words(line.substr(start));
    std::string command;
    words >> command;
    command = lower(command);
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);

    if (command == "wait") {
      long n = 0;
      if (args.size() != 1 || !parseInt(args[0], n) || n < 0)
        return fail("wait needs a number of ticks");
      // Adds no step: after a leading "wait 10", "type Hi" puts H at tick 10 and i at tick 11.
      tick += static_cast<std::uint64_t>(n);
    } else if (command == "key") {
      if (args.empty()) return fail("key needs at least one key name");
      for (const std::string& chord : args) {
        std::vector<Key> keys;
        std::size_t from = 0;
        // "Ctrl++" is Ctrl with the '+' key: a '+' right after a separator is a name.
        while (from < chord.size()) {
          // The search starts one past `from`, so a '+' at `from` itself stays part of the name.
          // In "Ctrl++" the first pass finds the '+' at 4 and cuts "Ctrl"; the second starts at 5,
          // finds no other and takes "+".
          std::size_t plus = chord.find('+', from + 1);
          std::string name =
              chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
          Key k = scriptKeyByName(name);
          if (k == Key::Unknown) return fail("unknown key \"" + name + "\"");
          keys.push_back(k);
          if (plus == std::string::npos) break;
          from = plus + 1;
        }
        // A chord's modifiers go down a tick before its key and up a tick after it, as a
        // person's fingers do: code that samples the shift flags on the timer tick (the
        // window library does) sees them held around the key.
        const Key last = keys.back();
        keys.pop_back();
        // Starting at tick 5, "Ctrl+Shift+F5" puts Ctrl and Shift down at 5, F5 down and up at 6,
        // Shift and then Ctrl up at 7, and what follows starts at 8. A key without modifiers goes
        // down and up at 5, and the next starts at 6.
        for (Key k : keys) keyStep(ScriptStep::Kind::KeyDown, k);
        if (!keys.empty()) ++tick;
        keyStep(ScriptStep::Kind::KeyDown, last);
        keyStep(ScriptStep::Kind::KeyUp, last);
        if (!keys.empty()) ++tick;
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
          keyStep(ScriptStep::Kind::KeyUp, *it);
        ++tick;
      }
    } else if (command == "type") {
      // The rest of the line after one blank, typed as it stands.
      const std::string rest = line.substr(start + 4);
      // `rest` is cut from the line because args has lost the runs of blanks. Only the one
      // separator is dropped, so two blanks before the text type one blank. A bare "type" adds no
      // step and takes no tick.
      const std::string text = rest.empty() ? rest : rest.substr(1);
      for (char c : text) {
        auto typed = keyForCharacter(c);
        if (!typed) return fail(std::string("no key types the character '") + c + "'");
        if (typed->shift) keyStep(ScriptStep::Kind::KeyDown, Key::LeftShift);
        keyStep(ScriptStep::Kind::KeyDown, typed->key);
        keyStep(ScriptStep::Kind::KeyUp, typed->key);
        if (typed->shift) keyStep(ScriptStep::Kind::KeyUp, Key::LeftShift);
        ++tick;
      }
    } else if (command == "press" || command == "release") {
      if (args.size() != 1) return fail(command + " needs one key name");
      Key k = scriptKeyByName(args[0]);
      if (k == Key::Unknown) return fail("unknown key \"" + args[0] + "\"");
      keyStep(command == "press" ? ScriptStep::Kind::KeyDown : ScriptStep::Kind::KeyUp, k);
      ++tick;
    } else if (command == "move") {
      long x = 0, y = 0;
      if (args.size() != 2 || !parseInt(args[0], x) || !parseInt(args[1], y))
        return fail("move needs x and y");
      ScriptStep s{ScriptStep::Kind::MouseMove};
      s.x = static_cast<int>(x);
      s.y = static_cast<int>(y);
      add(s);
      ++tick;
    } else if (command == "down" || command == "up" || command == "click") {
      std::uint16_t button = 0;
      if (args.empty() || !parseButton(args[0], button))
        return fail(command + " needs left, right or middle");
      // The position becomes a move at the same tick, added before the button so that the button
      // acts at the new place. Two arguments fail below, as an x without a y is no position.
      if (args.size() == 3) {
        long x = 0, y = 0;
        if (!parseInt(args[1], x) || !parseInt(args[2], y)) return fail("bad position");
        ScriptStep s{ScriptStep::Kind::MouseMove};
        s.x = static_cast<int>(x);
        s.y = static_cast<int>(y);
        add(s);
      } else if (args.size() != 1) {
        return fail(command + " takes a button and an optional x y");
      }
      ScriptStep s{command == "up" ? ScriptStep::Kind::MouseUp : ScriptStep::Kind::MouseDown};
      s.button = button;
      add(s);
      ++tick;
      // The release gets a tick of its own, so the button is down for one tick: a click at tick 3
      // is released at 4, and the next step starts at 5.
      if (command == "click") {
        ScriptStep u{ScriptStep::Kind::MouseUp};
        u.button = button;
        add(u);
        ++tick;
      }
    } else if (command == "dump") {
      if (args.size() != 1) return fail("dump needs one file name");
      ScriptStep s{ScriptStep::Kind::Dump};
      s.path = args[0];
      add(s);
    } else if (command == "locks") {
      // The lock states the keyboard shows from here on, as the window finds them when it
      // gains the focus; no key is pressed, so no tick passes.
      const char* usage = "locks takes NumLock, CapsLock and ScrollLock, or none";
      if (args.empty()) return fail(usage);
      ScriptStep s{ScriptStep::Kind::Locks};
      // The bits are gathered, so order and repeats do not matter. "none" leaves them at 0 and
      // must stand alone: "none NumLock" fails.
      for (const std::string& arg : args) {
        const std::string w = lower(arg);
        if (w == "numlock")
          s.locks |= kShiftNumLock;
        else if (w == "capslock")
          s.locks |= kShiftCapsLock;
        else if (w == "scrolllock")
          s.locks |= kShiftScrollLock;
        else if (w != "none" || args.size() != 1)
          return fail(usage);
      }
      add(s);
    } else if (command == "close") {
      add(ScriptStep{ScriptStep::Kind::Close});
      ++tick;
    } else if (command == "window") {
      // A wrong number of arguments becomes an empty word, which the next test turns down with the
      // same message.
      const std::string what = args.size() == 1 ? lower(args[0]) : "";
      if (what != "hide" && what != "show") return fail("window needs hide or show");
      ScriptStep s{ScriptStep::Kind::Window};
      s.shown = what == "show";
      add(s);
      ++tick;
    } else {
      return fail("unknown command \"" + command + "\"");
    }
  }
  loaded_ = true;
  return true;
}

// When the file cannot be opened, parse() is not reached and the steps of an earlier script stay.
bool InputScript::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be read";
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  return parse(all.str(), error);
}

void InputScript::feed(Host& host, std::uint64_t nowTick) {
  while (next_ < steps_.size() && steps_[next_].tick <= nowTick) {
    // next_ moves on before the step runs, so a step that throws or leads back into feed() is not
    // run a second time. `s` refers into steps_, so nothing called below may parse a new script.
    const ScriptStep& s = steps_[next_++];
    // Stamp each step at its own tick, and let repeats due before it happen first, so a
    // run does not depend on how often the program happened to poll.
    const std::uint64_t now = microsAtTick(s.tick);
    host.keyboard().advance(now);
    switch (s.kind) {
      case ScriptStep::Kind::KeyDown: host.keyboard().keyDown(s.key, now); break;
      case ScriptStep::Kind::KeyUp: host.keyboard().keyUp(s.key, now); break;
      case ScriptStep::Kind::MouseMove: host.mouse().hostMoveTo(s.x, s.y); break;
      case ScriptStep::Kind::MouseDown: host.mouse().hostButton(s.button, true); break;
      case ScriptStep::Kind::MouseUp: host.mouse().hostButton(s.button, false); break;
      case ScriptStep::Kind::Dump: host.dumpFrame(s.path); break;
      case ScriptStep::Kind::Close: host.closeRequested(); break;
      case ScriptStep::Kind::Locks: host.keyboard().setLockStates(s.locks); break;
      case ScriptStep::Kind::Window: host.screen().setShown(s.shown); break;
    }
  }
}

}  // namespace host
