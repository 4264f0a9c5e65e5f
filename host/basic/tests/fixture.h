#pragma once
// The one fixture of the run time's tests: a headless host (virtual clock, recorded
// speaker), a DOS whose drive C: is a temporary directory of the test's own reached through
// the fault-injecting layer, and read-back helpers for the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/basic/runtime.h"
#include "host/core/host.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/fonts/fonts.h"
#include "host/testing/temporary_directory.h"

namespace host::basic {

class BasicTest : public ::testing::Test {
 protected:
  BasicTest() {
    DriveMap drives;
    EXPECT_TRUE(drives.set('C', directory_.string()));
    dos_ = std::make_unique<Dos>(drives, directory_.string(), faults_);
  }

  Runtime& rt() { return runtime(); }
  Display& display() { return rt().display(); }

  // ---- Screen.
  std::uint8_t pixel(int x, int y) { return host_.vga().pixel(0, x, y); }
  // The pixels of page 0 that are not colour 0.
  int litPixels() {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) n += pixel(x, y) != 0;
    return n;
  }
  std::vector<std::uint8_t> snapshot() {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) out.push_back(pixel(x, y));
    return out;
  }
  // The characters of mode 12's text cells from row, column on (1-based), read back with
  // the font: an opaque cell holds its glyph in one colour on colour 0; '?' when no glyph
  // matches.
  std::string cellText(int row, int column, int count) {
    const std::uint8_t* font = romFont(16);
    std::string out;
    for (int c = column; c < column + count; ++c) {
      const int left = (c - 1) * 8, top = (row - 1) * 16;
      char found = '?';
      // From the blank on, so an empty cell reads as " " rather than the NUL glyph.
      for (int i = 0; i < 256 && found == '?'; ++i) {
        const int ch = (i + 32) % 256;
        bool match = true;
        for (int y = 0; y < 16 && match; ++y)
          for (int x = 0; x < 8 && match; ++x)
            match = ((font[ch * 16 + y] & (0x80 >> x)) != 0) == (pixel(left + x, top + y) != 0);
        if (match) found = static_cast<char>(ch);
      }
      out += found;
    }
    return out;
  }
  // The characters of a text mode's cells (row and column 1-based).
  std::string textCells(int row, int column, int count) {
    std::string out;
    for (int c = column; c < column + count; ++c)
      out += static_cast<char>(host_.vga().textCell(row - 1, c - 1) & 0xFF);
    return out;
  }
  int textAttribute(int row, int column) { return host_.vga().textCell(row - 1, column - 1) >> 8; }

  // ---- Keyboard: one press and release, as a person types it.
  void press(Key key) {
    host_.keyboard().keyDown(key, host_.clock().nowMicros());
    host_.keyboard().keyUp(key, host_.clock().nowMicros());
  }

  // ---- Speaker.
  std::vector<RecordingSink::Tone> tones() { return host_.soundRecorder()->tones(); }
  // The tones heard once the queue has played out, as (hz, start, length) in microseconds,
  // the starts relative to the first.
  struct Heard {
    std::uint32_t hz;
    std::uint64_t offset, length;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard() {
    host_.waitForQueuedTones();
    std::vector<Heard> out;
    const std::vector<RecordingSink::Tone> all = tones();
    for (const RecordingSink::Tone& t : all)
      out.push_back({t.hz, t.startMicros - all[0].startMicros, t.lengthMicros});
    return out;
  }

  // ---- Files in C:.
  std::string path(const std::string& name) const { return directory_.string() + "/" + name; }
  void put(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  // Declared in this order so the host (and with it the run time's open files) goes first.
  test_support::TemporaryDirectory directory_{"basic-test"};
  FaultCalls faults_;
  std::unique_ptr<Dos> dos_;
  Host host_{HostOptions::forTests()};
};

// What a call raised; fails the test when it raised nothing.
template <class F>
ErrorCode raisedBy(F&& f) {
  try {
    f();
  } catch (const BasicError& e) {
    return e.code();
  }
  ADD_FAILURE() << "no error was raised";
  return ErrorCode{0};
}

}  // namespace host::basic
