// The fixture of the game model's tests: hooks that record every drawing, sound and wait in
// the container's terms and hand out scripted random numbers; the model's tables read and its
// state set to a medium container with the default preferences; boards laid out from text;
// and, for the preference file, a DOS view over a temporary directory of the test's own with
// the fault layer under it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "falling-blocks/board.h"
#include "falling-blocks/flow.h"
#include "falling-blocks/hooks.h"
#include "falling-blocks/pace.h"
#include "falling-blocks/pieces.h"
#include "falling-blocks/preferences.h"
#include "falling-blocks/scoring.h"
#include "falling-blocks/flow_screens.h"
#include "falling-blocks/pictures.h"
#include "falling-blocks/sound.h"
#include "falling-blocks/state.h"
#include "host/core/host.h"
#include "host/core/script.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/testing/screen_text.h"
#include "host/testing/temporary_directory.h"

namespace tumbleon::tests {

// The colour of pixel (u, v) of a tile, read back out of its stored image (pictures.h).
inline int tilePixel(int tile, int u, int v) {
  const auto image = tileImage(tile);
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    const int at = (v * 4 + plane) * 3 + u / 8;  // the byte of the plane row
    const auto word = static_cast<std::uint16_t>(image[static_cast<std::size_t>(2 + at / 2)]);
    const int byte = at % 2 == 0 ? word & 0xff : word >> 8;
    if ((byte & 0x80 >> (u % 8)) != 0) colour |= 1 << plane;
  }
  return colour;
}

// Records the hooks' calls as lines: a tile or a box that is one square of the container as
// "draw X,Y tile T" and "erase X,Y"; a band over the container's width as "row Y colour C";
// anything else by its pixels ("tile PX,PY T", "box X1,Y1-X2,Y2 C"); "sound N", "wait N",
// "level", "beep".
class RecordingHooks final : public GameHooks {
 public:
  float random() override {
    if (source_) return source_();
    if (randoms_.empty()) {
      ADD_FAILURE() << "the model asked for more random numbers than the test scripted";
      return 0.99f;  // no special, and a tetromino: draws end
    }
    const float r = randoms_.front();
    randoms_.pop_front();
    return r;
  }
  void putTile(int x, int y, int tile) override {
    int cx = 0, cy = 0;
    if (squareAt(x, y, cx, cy))
      log("draw " + pair(cx, cy) + " tile " + std::to_string(tile));
    else
      log("tile " + pair(x, y) + " " + std::to_string(tile));
  }
  void fillBox(int x1, int y1, int x2, int y2, int colour) override {
    int cx = 0, cy = 0;
    const bool square = squareAt(x1, y1, cx, cy) && x2 == x1 + kCell - 1 && y2 == y1 + kCell - 1;
    if (square && colour == 0) return log("erase " + pair(cx, cy));
    if (x1 == gGame.left && x2 == gGame.left + kCell * gGame.W - 1 && y2 == y1 + kCell - 1 &&
        squareAt(x1, y1, cx, cy))
      return log("row " + std::to_string(cy) + " colour " + std::to_string(colour));
    log("box " + pair(x1, y1) + "-" + pair(x2, y2) + " " + std::to_string(colour));
  }
  void playSound(int effect) override { log("sound " + std::to_string(effect)); }
  void waitTicks(int sixtieths) override { log("wait " + std::to_string(sixtieths)); }
  void startLevelAnimation() override { log("level"); }
  void beep() override { log("beep"); }

  void script(std::initializer_list<float> values) { randoms_.insert(randoms_.end(), values); }
  // Every random number from source from now on (for property checks over many draws).
  void useSource(std::function<float()> source) { source_ = std::move(source); }
  std::size_t randomsLeft() const { return randoms_.size(); }

  // What was recorded since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(calls_);
    return out;
  }

 private:
  static std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
  static bool squareAt(int x, int y, int& column, int& row) {
    const int dx = x - gGame.left, dy = y - gGame.top;
    if (dx < 0 || dy < 0 || dx % kCell != 0 || dy % kCell != 0) return false;
    column = dx / kCell + 1;
    row = dy / kCell + 1;
    return column <= gGame.W && row <= gGame.H;
  }
  void log(std::string line) { calls_.push_back(std::move(line)); }

  std::deque<float> randoms_;
  std::function<float()> source_;
  std::vector<std::string> calls_;
};

// A random source that is the same in every run: a 32-bit linear congruential generator.
inline std::function<float()> steadyRandom(std::uint32_t seed) {
  return [state = seed]() mutable {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;  // 24 bits: [0, 1) exactly
  };
}

// Names a parameterized case by its struct's `name` member.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    std::string name = info.param.name;
    for (char& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
  }
};

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    readPieceTable();
    readSizeScores();
    readDefaultPreferences();
    useDefaultPreferences();
    computeSizeOdds();
    gGame = Game{};
    gQueue = PieceQueue{};
    gPiece = FallingPiece{};
    useSize(1);
  }

  RecordingHooks& hooks() { return hooks_; }

  // A container of the size (0 small, 1 medium, 2 large) without initial blocks.
  void useSize(int size) {
    setContainerSize(size);
    setUpBoard(0);
  }

  // Lays out the bottom rows of the board, the last string the bottom row H, one character a
  // column 1..W: '.' empty, '#' a square of kind 5, 'w' water, a digit 1..9 that kind.
  void layBottom(const std::vector<std::string>& rows) {
    const int first = gGame.H - static_cast<int>(rows.size()) + 1;
    for (std::size_t i = 0; i < rows.size(); ++i) layRow(first + static_cast<int>(i), rows[i]);
  }
  void layRow(int y, std::string_view text) {
    ASSERT_EQ(text.size(), static_cast<std::size_t>(gGame.W)) << "row " << y;
    int count = 0;
    for (int x = 1; x <= gGame.W; ++x) {
      const char c = text[x - 1];
      const int value = c == '.' ? 0 : c == '#' ? 5 : c == 'w' ? kWaterCell : c - '0';
      cellAt(x, y) = value;
      if (value != 0) ++count;
    }
    gBoard.rowCount[gBoard.rowMap[y]] = count;
  }
  // Logical row y as layRow takes it ('#' for kind 5, other kinds as digits, 'w' water).
  static std::string rowText(int y) {
    std::string out;
    for (int x = 1; x <= gGame.W; ++x) {
      const int v = cellAt(x, y);
      out += v == 0 ? '.' : v == 5 ? '#' : v == kWaterCell ? 'w' : static_cast<char>('0' + v % 10);
    }
    return out;
  }
  static std::vector<int> removals() {
    return {gBoard.removals.begin(), gBoard.removals.begin() + gBoard.removalCount};
  }

  // The falling piece committed with its squares at these cells (kind and special as given).
  static void placePiece(int kind, std::initializer_list<std::pair<int, int>> squares,
                         int special = kNormal) {
    gPiece.kind = kind;
    gPiece.n = 0;
    for (const auto& [x, y] : squares) {
      ++gPiece.n;
      gPiece.X[gPiece.n] = gPiece.OX[gPiece.n] = x;
      gPiece.Y[gPiece.n] = gPiece.OY[gPiece.n] = y;
    }
    gGame.special = special;
  }

 private:
  RecordingHooks hooks_;
  GameHooksScope scope_{hooks_};
};

// The model with a DOS view whose current directory is a temporary directory of the test's
// own (drive C:), over the fault layer.
class FileTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_TRUE(drives_.set('C', directory_.string()));
    dos_ = std::make_unique<host::Dos>(drives_, directory_.string(), faults_);
  }
  void TearDown() override { dos_.reset(); }

  std::filesystem::path path(const std::string& name = kPreferenceFile) const {
    return directory_.path() / name;
  }
  void writeFile(const std::string& content, const std::string& name = kPreferenceFile) {
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::string readFile(const std::string& name = kPreferenceFile) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names in the directory, the hidden ones too.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.path()))
      out.push_back(entry.path().filename().string());
    return out;
  }
  host::FaultCalls& faults() { return faults_; }

 private:
  host::test_support::TemporaryDirectory directory_{"falling-blocks"};
  host::DriveMap drives_;
  host::FaultCalls faults_;  // before the DOS view, which uses it
  std::unique_ptr<host::Dos> dos_;
};

// Screens that record what the flow opened, as lines ("help 1", "hall of fame", "name 3",
// "effect 1", "preferences"), and sample the falling piece on every step of the panel (each
// empty poll of the fall loop): the probe by which tests see the game from inside.
class RecordingScreens final : public Screens {
 public:
  struct Sample {
    std::uint64_t tick;
    int piece;  // pieces dealt so far: which piece this is
    int row;    // the committed row of its first square
    int column;
    bool paused;
  };

  void showHelp(int page) override {
    log("help " + std::to_string(page));
    if (onHelp) onHelp(page);
  }
  int preferencesScreen() override {
    log("preferences");
    return preferencesKey;
  }
  void hallOfFameScreen() override {
    log("hall of fame");
    hallOfFameTick = host::Host::current().clock().ticksSinceOrigin();
    Screens::hallOfFameScreen();
  }
  void enterName(int place) override {
    log("name " + std::to_string(place));
    gHallOfFame.places[static_cast<std::size_t>(place)].name.assign(name);
  }
  void playEffect(int effect) override { log("effect " + std::to_string(effect)); }
  void stepLevelAnimation() override {
    const Sample s{host::Host::current().clock().ticksSinceOrigin(), gGame.statistics[0],
                   gPiece.OY[1], gPiece.OX[1], gFlow.paused};
    if (samples.empty() || samples.back().piece != s.piece || samples.back().row != s.row ||
        samples.back().column != s.column || samples.back().paused != s.paused)
      samples.push_back(s);
  }

  std::vector<std::string> calls;
  std::vector<Sample> samples;  // the changes only
  std::function<void(int page)> onHelp;
  int preferencesKey = 27;
  std::uint64_t hallOfFameTick = 0;
  std::string name = "ANNA";

 private:
  void log(std::string line) { calls.push_back(std::move(line)); }
};

// The whole program in-process: a headless host on the virtual clock, a DOS view over a
// temporary directory of the test's own (drive C:) with the fault layer under it, scripted
// keys, and the recording screens.
class FlowTest : public ::testing::Test {
 protected:
  FlowTest() {
    EXPECT_TRUE(drives_.set('C', directory_.string()));
    dos_ = std::make_unique<host::Dos>(drives_, directory_.string(), faults_);
    gFlow = Flow{};
    setNoise(false);  // the flag outlives a host as it outlives a game
    gGame = Game{};
    gQueue = PieceQueue{};
    gPiece = FallingPiece{};
  }

  // Script steps count from the clock's origin; these begin on the next tick.
  void play(const std::string& steps) {
    std::string error;
    const std::string timed =
        "wait " + std::to_string(h.clock().ticksSinceOrigin() + 1) + "\n" + steps;
    ASSERT_TRUE(h.script().parse(timed, &error)) << error;
  }
  // Runs the program to its end with the recording screens, or with these; its exit code.
  int run() { return run(screens_); }
  int run(Screens& screenSet) {
    try {
      runTumbleon(screenSet);
    } catch (const host::ProgramExit& exit) {
      return exit.code;
    }
  }

  // TUMBLEON.PRF with the defaults, changed by `change` (the saved preferences and the hall
  // of fame) first.
  void writePreferences(const std::function<void()>& change) {
    readDefaultPreferences();
    useDefaultPreferences();
    change();
    std::ofstream(path(), std::ios::binary) << preferenceText();
  }
  std::filesystem::path path(const std::string& name = kPreferenceFile) const {
    return directory_.path() / name;
  }
  std::string readFile(const std::string& name = kPreferenceFile) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Mode 12 text of one colour at a 1-based row and column.
  std::string textAt(int row, int column, int count, int colour = 15) {
    return host::test_support::readText(h.vga(), (column - 1) * 8, (row - 1) * 16, count, colour);
  }
  // Text mode cells at a 1-based row and column.
  std::string textCells(int row, int column, int count) {
    std::string out;
    for (int c = column; c < column + count; ++c)
      out += static_cast<char>(h.vga().textCell(row - 1, c - 1) & 0xFF);
    return out;
  }

  RecordingScreens& screens() { return screens_; }
  host::FaultCalls& faults() { return faults_; }

  // Declared in this order so the host goes before the DOS view and the directory.
  host::test_support::TemporaryDirectory directory_{"falling-blocks-flow"};
  host::DriveMap drives_;
  host::FaultCalls faults_;
  std::unique_ptr<host::Dos> dos_;
  host::Host h{host::HostOptions::forTests()};

 private:
  RecordingScreens screens_;
};

}  // namespace tumbleon::tests
