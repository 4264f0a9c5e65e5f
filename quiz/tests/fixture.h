// The test fixture of ponderoo's data: a temporary directory mapped as drive C: (and current)
// under a DOS view with injectable faults, archives written there and loaded back, and the
// byte patches that damage an archive made by the packer. For the program: the headless host,
// the program's data files looked for in a directory of the test's own first (then in the
// build's), a DOS view on that directory with injectable faults and a printer in memory,
// runs of the program from an input script, and text read back off the screen.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/host.h"
#include "host/core/script.h"
#include "host/dos/dos.h"
#include "host/fonts/fonts.h"
#include "host/dos/testing/fault_calls.h"
#include "host/printer/testing/memory_printer.h"
#include "host/testing/temporary_directory.h"
#include "quiz/graphics_archive.h"
#include "quiz/main_screen.h"
#include "quiz/quiz_run.h"
#include "quiz/startup.h"
#include "tools/hlibpack/hlib_writer.h"

namespace ponderoo::tests {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Little-endian fields of an archive, for damaging it on purpose.
inline void setWord(Bytes& b, std::size_t at, std::uint32_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
inline void setDword(Bytes& b, std::size_t at, std::uint32_t v) {
  setWord(b, at, v & 0xFFFF);
  setWord(b, at + 2, v >> 16);
}
inline std::uint32_t getDword(const Bytes& b, std::size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
         static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

// Where entry i's record and its fields lie, and where its chunk starts.
inline std::size_t entryAt(std::size_t i) { return kArchiveHeaderSize + kArchiveEntrySize * i; }
inline std::size_t chunkLengthAt(std::size_t i) { return entryAt(i) + 20; }
inline std::size_t unpackedSizeAt(std::size_t i) { return entryAt(i) + 24; }
inline std::size_t chunkAt(const Bytes& archive, std::size_t i) {
  const std::size_t count = archive.at(6) | archive.at(7) << 8;
  return entryAt(count) + getDword(archive, entryAt(i) + 16);
}

// Text that the coder shortens well, and bytes that it cannot shorten.
inline Bytes repetitive(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>("ponderoo "[i % 9]);
  return b;
}
inline Bytes noisy(std::size_t n, std::uint32_t seed = 1) {
  Bytes b(n);
  for (auto& v : b) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>(seed >> 16);
  }
  return b;
}

class ArchiveTest : public ::testing::Test {
 protected:
  ArchiveTest() {
    host::DriveMap drives;
    (void)drives.set('C', dir_.string());
    dos_ = std::make_unique<host::Dos>(drives, dir_.string(), faults_);
  }

  void write(const std::string& name, const Bytes& bytes) {
    std::ofstream(dir_.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The archive written as ARCHIVE.PDR, then one entry loaded from it.
  ArchiveLoad load(const Bytes& archive, std::string_view entry) {
    write("ARCHIVE.PDR", archive);
    return LoadHLIBFile(*dos_, "ARCHIVE.PDR", entry);
  }

  host::test_support::TemporaryDirectory dir_{"ponderoo-test"};
  host::FaultCalls faults_;
  std::unique_ptr<host::Dos> dos_;
};

// A parameterized case's name from its `name` field.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

// The program on the headless host, its state put back before and after each test.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    resetProgramState();
    setDataDirectories({dir_.path(), PONDEROO_DATA});
    // The correct answer's slot is always 2 (the answer labelled 3): 5 x 13108 / 32768 = 2.
    setRandomSource([] { return 13108; });
  }
  ~ProgramTest() override {
    h.setTimerHook(nullptr);
    resetProgramState();
    setDataDirectories({});
    setRandomSource({});
  }

  void write(const std::string& name, std::string_view text) {
    std::ofstream(dir_.path() / name, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // A question file of n questions: question i is "Question i?", its correct answer
  // "Right i", the others "Wrong i a" to "Wrong i d".
  void writeQuestions(int n) {
    std::string text = std::to_string(n) + "\r\n";
    for (int i = 1; i <= n; ++i) {
      const std::string k = std::to_string(i);
      text += "Question " + k + "?\r\nRight " + k + "\r\n";
      for (char c : std::string("abcd")) text += "Wrong " + k + " " + c + "\r\n";
    }
    write("QUESTION.PDR", text);
  }

  // Script steps, counted from the next tick.
  void play(const std::string& steps) {
    std::string error;
    const std::string timed =
        "wait " + std::to_string(h.clock().ticksSinceOrigin() + 1) + "\n" + steps;
    ASSERT_TRUE(h.script().parse(timed, &error)) << error;
  }
  // Runs the program with these arguments to its end; its exit code.
  int run(std::vector<std::string> args = {}) {
    args.insert(args.begin(), "ponderoo");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
      runPonderoo(static_cast<int>(argv.size()), argv.data());
    } catch (const host::ProgramExit& exit) {
      return exit.code;
    }
  }
  // Calls look() on every tick of the run, to see what the screen shows meanwhile.
  void watch(std::function<void()> look) { h.setTimerHook(std::move(look)); }

  // Text drawn in the 8x8 font in `colour` with its first cell at (x, y): each cell read as
  // the printable character whose glyph it shows, '?' for a cell that shows none.
  std::string readText(int x, int y, std::size_t length, int colour) {
    const std::uint8_t* font = host::romFont(8);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      const int cx = x + 8 * static_cast<int>(i);
      char found = '?';
      for (int c = 32; c < 127 && found == '?'; ++c) {
        bool same = true;
        for (int row = 0; row < 8 && same; ++row)
          for (int col = 0; col < 8 && same; ++col) {
            const bool set = (font[c * 8 + row] >> (7 - col)) & 1;
            same = set == (h.vga().pixel(0, cx + col, y + row) == colour);
          }
        if (same) found = static_cast<char>(c);
      }
      text.push_back(found);
    }
    return text;
  }

  // Whether the screen shows `text` centred between x1 and x2 at y in `colour`, as
  // drawCentredText puts it: every cell's pixels in the colour exactly where its glyph is
  // set. Cheap enough to try many texts on every tick (it stops at the first wrong pixel).
  bool showsCentred(int x1, int x2, int y, std::string_view text, int colour) {
    const std::uint8_t* font = host::romFont(8);
    const int x = x1 + (x2 - x1 - 8 * static_cast<int>(text.size())) / 2;
    for (std::size_t i = 0; i < text.size(); ++i)
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
          const bool set = (font[static_cast<unsigned char>(text[i]) * 8 + row] >> (7 - col)) & 1;
          const int px = x + 8 * static_cast<int>(i) + col;
          if (set != (h.vga().pixel(0, px, y + row) == colour)) return false;
        }
    return true;
  }
  // Text centred between x1 and x2 at y, as drawCentredText puts it.
  std::string readCentred(int x1, int x2, int y, std::string_view expected, int colour) {
    return readText(x1 + (x2 - x1 - 8 * static_cast<int>(expected.size())) / 2, y,
                    expected.size(), colour);
  }

  host::Host h{host::HostOptions::forTests()};
  host::test_support::TemporaryDirectory dir_{"ponderoo-program"};
  host::FaultCalls faults_;
  host::MemoryPrinter* paper_ = nullptr;  // owned by the Dos's printer; set as it is made
  std::unique_ptr<host::Dos> dos_ = [this] {
    host::DriveMap drives;
    (void)drives.set('C', dir_.string());  // a temporary directory always maps
    auto dos = std::make_unique<host::Dos>(drives, dir_.string(), faults_);
    auto sink = std::make_unique<host::MemoryPrinter>();
    paper_ = sink.get();
    dos->setPrinter(std::make_unique<host::Printer>(std::move(sink)));
    return dos;
  }();
};

}  // namespace ponderoo::tests
