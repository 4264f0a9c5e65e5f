#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/testing/temporary_directory.h"
#include "word-tiles/board.h"
#include "word-tiles/dictionary.h"
#include "word-tiles/game.h"
#include "word-tiles/tests/fixture.h"
#include "word-tiles/words.h"

namespace crossmere {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cmpdd.dat of full size holding only these words: each length's block starts with its
// words (grouped by first letter, as given) and is filled up with records of zeros, which
// no look-up matches.
Bytes dictionaryFile(std::initializer_list<std::string_view> words) {
  Bytes out;
  for (int length = kShortestWord; length <= kLongestWord; ++length) {
    const std::size_t size =
        std::size_t{kWordCounts[static_cast<std::size_t>(length)]} * kRecordSizes[length];
    Bytes block;
    for (std::string_view w : words)
      if (static_cast<int>(w.size()) == length) {
        const Bytes record = dictionaryRecord(w);
        block.insert(block.end(), record.begin(), record.end());
      }
    block.resize(size, 0);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

// The four words the tests' boards hold: across ADAX (row 0) and BET and TOR (row 4), down
// BIT (column 2, rows 2 to 4). 5 + 2 + 2 + 2 = 11 points with 4 words.
const std::initializer_list<std::string_view> kWords = {"BET", "BIT", "TOR", "ADAX"};

// The deal comes from the end of "RROTEBRJILKIABETSOIROFXADA": A D A X F O R I O S T E B A I
// K L I J R B E T O R, and 'R' stays in the preview.
// Placed by rows, left to right:
constexpr std::array<std::string_view, 5> kRowsInOrder = {"ADAXF", "ORIOS", "TEBAI", "KLIJR",
                                                          "BETOR"};
// Placed by the keyboard's snake: rows 1 and 3 right to left.
constexpr std::array<std::string_view, 5> kRowsSnake = {"ADAXF", "SOIRO", "TEBAI", "RJILK",
                                                        "BETOR"};

class GameTest : public CrossmereTest {
 protected:
  // The program starts the screen itself.
  void SetUp() override {
    resetGame();
    std::filesystem::copy_file(std::filesystem::path(CROSSMERE_DATA_DIR) / "cmpd.dat",
                               dir.path() / "cmpd.dat");
    writeFile("cmpdd.dat", dictionaryFile(kWords));
    gDataDirectories = {dir.path()};
    watchQuestions();
  }
  void TearDown() override {
    h.setTimerHook(nullptr);
    resetGame();
    gDataDirectories.clear();
  }

  void writeFile(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(dir.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  static std::vector<char*> argvOf(std::vector<std::string>& args) {
    args.insert(args.begin(), "CROSSMERE.EXE");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return argv;
  }

  // The whole program with these arguments and this script; its exit code.
  int run(std::vector<std::string> args, const std::string& steps = "") {
    if (!steps.empty()) play(steps);
    std::vector<char*> argv = argvOf(args);
    try {
      runCrossmere(static_cast<int>(argv.size()), argv.data());
    } catch (const host::ProgramExit& exit) {
      return exit.code;
    }
  }

  // The program up to its main loop, to be driven by `passes`.
  void start(std::vector<std::string> args = {}) {
    std::vector<char*> argv = argvOf(args);
    parseSwitches(static_cast<int>(argv.size()), argv.data());
    initGame();
    newGame();
  }
  // Plays the steps through the main loop until they are used up and two ticks have passed.
  void passes(const std::string& steps) {
    play(steps);
    while (!h.script().finished() || h.clock().ticksSinceOrigin() <= h.script().endTick() + 2)
      mainLoopPass();
  }

  // The title of each question box as it came up, read off the screen.
  void watchQuestions() {
    h.setTimerHook([this] {
      // The box's bevel corners, left and right of the board.
      const bool up = pixel(210, 180) == 15 && pixel(430, 300) == 8;
      if (up && !boxUp) {
        // Centred at 320: 320 - 4 * 8 and 320 - 4 * 9.
        if (readText(288, 183, 8, 0) == "New Game")
          questions.push_back("New Game");
        else if (readText(284, 183, 9, 0) == "Exit Game")
          questions.push_back("Exit Game");
        else
          questions.push_back("?");
      }
      boxUp = up;
    });
  }

  // A text line of the status area: centred in 80 columns, so it starts at 320 - 4 * length.
  bool showsLine(int y, const std::string& text) {
    return readText(320 - 4 * static_cast<int>(text.size()), y, static_cast<int>(text.size()),
                    15) == text;
  }
  bool statusAreaBlank() {
    return countColour(0, kScoreLineY, 631, kWordLineY + 15, 0) == 632 * 32;
  }

  // Whether the 32 by 32 pixels at byte column x, row y show the picture.
  bool shows(int x, int y, const TilePicture& picture) {
    for (int row = 0; row < kTilePixels; ++row)
      for (int col = 0; col < kTilePixels; ++col) {
        int colour = 0;
        for (int p = 0; p < 4; ++p)
          if (picture[static_cast<std::size_t>((row * 4 + p) * kTileBytesWide + col / 8)] &
              (0x80 >> (col % 8)))
            colour |= 1 << p;
        if (pixel(8 * x + col, y + row) != colour) return false;
      }
    return true;
  }
  const TilePicture& tile(char letter) { return gPictures->tiles[letter - 'A']; }
  const TilePicture& lit(char letter) { return gPictures->highlightedTiles[letter - 'A']; }

  // The cells that show their letter highlighted, in board order; every other filled cell
  // must show it plain.
  std::vector<int> litCells() {
    std::vector<int> out;
    for (int cell = 0; cell < kCellCount; ++cell) {
      const char letter = static_cast<char>(gBoard[static_cast<std::size_t>(cell)]);
      if (letter == 0) continue;
      const int x = cellX(cell % 5), y = cellY(cell / 5);
      if (shows(x, y, lit(letter)))
        out.push_back(cell);
      else
        EXPECT_TRUE(shows(x, y, tile(letter))) << "cell " << cell;
    }
    return out;
  }

  std::string boardRow(int row) {
    std::string out;
    for (int c = 0; c < 5; ++c) {
      const std::uint8_t letter = gBoard[static_cast<std::size_t>(row * 5 + c)];
      out += letter == 0 ? '.' : static_cast<char>(letter);
    }
    return out;
  }
  void expectBoard(const std::array<std::string_view, 5>& rows) {
    for (int r = 0; r < 5; ++r) EXPECT_EQ(boardRow(r), rows[static_cast<std::size_t>(r)]);
  }

  // The keyboard's snake over the first `tiles` cells: Enter places, then Right or Left
  // along the row and Down at its end.
  static std::string snake(int tiles) {
    std::string keys;
    for (int i = 0; i < tiles; ++i) {
      keys += "key Enter\n";
      if (i == tiles - 1) break;
      const int row = i / 5, column = i % 5;
      if (column == 4)
        keys += "key Down\n";
      else
        keys += row % 2 == 0 ? "key Right\n" : "key Left\n";
    }
    return keys;
  }
  // A click on each cell's middle, in board order.
  static std::string clicks(int from, int to) {
    std::string steps;
    for (int cell = from; cell < to; ++cell)
      steps += "click left " + std::to_string(256 + 32 * (cell % 5)) + " " +
               std::to_string(176 + 32 * (cell / 5)) + "\n";
    return steps;
  }

  host::test_support::TemporaryDirectory dir{"crossmere-game"};
  host::FaultCalls faults;
  host::Dos dos{host::DriveMap::parse("C=" + dir.string()), dir.string(), faults};
  std::vector<std::string> questions;
  bool boxUp = false;
};

constexpr std::string_view kVersionLines =
    " \nCrossmere 1.00 (rev 2)\nWritten by Corin B. Ashdown\n \n";
constexpr std::string_view kSwitchLines =
    "Command Line Switches:\n"
    "\n"
    "  /NOMOUSE  Disables mouse at startup.\n"
    "  /VER      Displays version information.\n"
    "  /V        Bypasses video detection and forces VGA.\n"
    "  /?        Displays this command line help.\n";
constexpr std::string_view kScoreText =
    "You Scored 11 Points With 4 Words. Up/Down arrow keys show words.";

TEST_F(GameTest, TextSwitchesEndBeforeAnyScreenAndStopTheScan) {
  struct Case {
    const char* arg;
    std::string text;
  } cases[] = {{"/VER", std::string(kVersionLines)},
               {"/ver", std::string(kVersionLines)},
               {"/?", std::string(kVersionLines) + std::string(kSwitchLines)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    resetGame();
    // What comes before counts; what comes after is never looked at.
    EXPECT_EQ(run({"/X", "/v", c.arg, "/NOMOUSE"}), 0);
    EXPECT_EQ(gExitText, c.text);
    EXPECT_TRUE(gForceVga);
    EXPECT_TRUE(gMouseWanted);
    EXPECT_FALSE(h.screenOpen());
    EXPECT_EQ(h.vga().mode(), 3);
  }
}

TEST_F(GameTest, FlagSwitchesInAnyCaseAndOthersIgnored) {
  std::vector<std::string> args = {"/nomouse", "/VERBOSE", "NOMOUSE", "-v", "/", "/V"};
  std::vector<char*> argv = argvOf(args);
  parseSwitches(static_cast<int>(argv.size()), argv.data());
  EXPECT_FALSE(gMouseWanted);
  EXPECT_TRUE(gForceVga);
  EXPECT_EQ(gExitText, "");
}

TEST_F(GameTest, WithoutAScreenThereIsNoVgaWithOrWithoutTheSwitch) {
  h.headlessScreen()->setCanOpen(false);
  for (const char* args : {"", "/V"}) {
    SCOPED_TRACE(args);
    resetGame();
    EXPECT_EQ(run(*args ? std::vector<std::string>{args} : std::vector<std::string>{}), 1);
    EXPECT_EQ(gExitText, "\n  Requires at least a VGA card and monitor.\n");
    EXPECT_EQ(h.vga().mode(), 3);
  }
}

TEST_F(GameTest, DataFileThatCannotBeReadEndsTheStartUp) {
  const Bytes dictionary = dictionaryFile(kWords);
  struct Case {
    const char* name;
    const char* file;     // changed or removed
    int keep;             // bytes of it kept; -1 removes it
    host::FaultOp fault;  // injected on it (Any: none)
    std::string_view text;
  } cases[] = {
      {"no cmpd.dat", "cmpd.dat", -1, host::FaultOp::Any, "\nError reading cmpd.dat\n"},
      // Under the 4 bytes of its size.
      {"cmpd.dat of 3 bytes", "cmpd.dat", 3, host::FaultOp::Any, "\nError reading cmpd.dat\n"},
      {"cmpd.dat fails to open", "cmpd.dat", 0, host::FaultOp::Open, "\nError reading cmpd.dat\n"},
      {"cmpd.dat fails a read", "cmpd.dat", 0, host::FaultOp::Read, "\nError reading cmpd.dat\n"},
      {"no cmpdd.dat", "cmpdd.dat", -1, host::FaultOp::Any, "\nError reading cmpdd.dat\n"},
      // 573 * 8 + 1919 * 9 + 3157 * 10 = 53,425 bytes; one short of them.
      {"cmpdd.dat a byte short", "cmpdd.dat", 53424, host::FaultOp::Any,
       "\nError reading cmpdd.dat\n"},
      {"cmpdd.dat fails a read", "cmpdd.dat", 0, host::FaultOp::Read,
       "\nError reading cmpdd.dat\n"},
  };
  const Bytes graphics = readBytes(dir.path() / "cmpd.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGame();
    gDataDirectories = {dir.path()};
    faults.clear();
    writeFile("cmpd.dat", graphics);
    writeFile("cmpdd.dat", dictionary);
    const std::filesystem::path file = dir.path() / c.file;
    if (c.keep < 0)
      std::filesystem::remove(file);
    else if (c.keep > 0)
      std::filesystem::resize_file(file, static_cast<std::uintmax_t>(c.keep));
    if (c.fault != host::FaultOp::Any) faults.inject({c.fault, "/" + std::string(c.file), EIO, -1});
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(gExitText, c.text);
    EXPECT_EQ(h.vga().mode(), 3);
  }
}

// A whole game by keyboard: the snake places all 25 tiles, the last one ends the game in the
// same pass, and Up and Down step through the words with their tiles highlighted.
TEST_F(GameTest, KeyboardGameEndsWithItsWordsAndStepsThem) {
  start({"/NOMOUSE"});
  EXPECT_TRUE(shows(kPreviewX, kPreviewY, tile('A')));
  passes(snake(24));
  EXPECT_EQ(gPlaced, 24);
  EXPECT_FALSE(gOver);
  EXPECT_TRUE(statusAreaBlank());
  // The cursor is drawn on the tile just placed, row 4 column 3.
  EXPECT_TRUE(gCursorShown);
  EXPECT_EQ(gCursorPlaceX, cellX(3) + 1);
  EXPECT_EQ(gCursorPlaceY, cellY(4) + 8);
  // Enter on an occupied cell places nothing.
  passes("key Enter\nkey Space\n");
  EXPECT_EQ(gPlaced, 24);

  passes("key Right\nkey Space\n");
  EXPECT_TRUE(gOver);
  EXPECT_EQ(gPlaced, 0);
  expectBoard(kRowsSnake);
  EXPECT_TRUE(showsLine(kScoreLineY, std::string(kScoreText)));
  EXPECT_TRUE(showsLine(kWordLineY, "1. ADAX 5"));
  EXPECT_EQ(litCells(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(shows(kPreviewX, kPreviewY, tile('R')));

  struct Step {
    const char* keys;
    const char* line;
    std::vector<int> cells;
  } steps[] = {
      {"key Down\n", "2. BET 2", {20, 21, 22}},
      {"key Down\n", "3. TOR 2", {22, 23, 24}},
      {"key Down\n", "4. BIT 2", {12, 17, 22}},
      {"key Down\n", "4. BIT 2", {12, 17, 22}},  // the last word stays
      // Left and Right are ignored while the game is over.
      {"key Left\nkey Right\n", "4. BIT 2", {12, 17, 22}},
      {"key Up\nkey Up\nkey Up\n", "1. ADAX 5", {0, 1, 2, 3}},
      {"key Up\n", "1. ADAX 5", {0, 1, 2, 3}},  // the first word stays
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    passes(s.keys);
    EXPECT_TRUE(showsLine(kWordLineY, s.line));
    EXPECT_EQ(litCells(), s.cells);
    EXPECT_TRUE(showsLine(kScoreLineY, std::string(kScoreText)));
  }
  EXPECT_EQ(gCursorColumn, 4);
  EXPECT_TRUE(questions.empty());
}

// A whole game by mouse, each cell clicked in board order; clicks on the board then do
// nothing.
TEST_F(GameTest, MouseGameEndsWithItsWords) {
  start();
  passes(clicks(0, 1));
  EXPECT_EQ(gPlaced, 1);
  EXPECT_FALSE(gCursorShown);  // a click takes the keyboard cursor away
  // A click on an occupied cell places nothing but shows the preview again.
  passes(clicks(0, 1));
  EXPECT_EQ(gPlaced, 1);
  EXPECT_TRUE(shows(kPreviewX, kPreviewY, tile('D')));
  passes(clicks(1, 25));
  EXPECT_TRUE(gOver);
  expectBoard(kRowsInOrder);
  EXPECT_TRUE(showsLine(kScoreLineY, std::string(kScoreText)));
  EXPECT_TRUE(showsLine(kWordLineY, "1. ADAX 5"));
  EXPECT_EQ(litCells(), (std::vector<int>{0, 1, 2, 3}));
  passes("key Down\n" + clicks(0, 25));
  EXPECT_TRUE(showsLine(kWordLineY, "2. BET 2"));
  expectBoard(kRowsInOrder);
}

TEST_F(GameTest, MouseTakesTheCellUnderTheRelease) {
  struct Case {
    const char* name;
    const char* steps;
    int cell;  // where the first tile lands; -1 for nowhere
  } cases[] = {
      {"press and release on a cell", "click left 300 210\n", 6},
      // Pressed on cell 0, released over cell 1: the press is taken up again there.
      {"release over another cell", "move 256 176\ndown left\nmove 288 176\nwait 2\nup left\n", 1},
      // Held outside the board, moved onto a cell and released there.
      {"held from outside", "move 100 100\ndown left\nwait 2\nmove 256 240\nwait 2\nup left\n", 10},
      {"released outside", "move 256 176\ndown left\nmove 100 100\nup left\n", -1},
      // Cells share their edges; the lower index takes x 272.
      {"the shared edge", "click left 272 176\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGame();
    start();
    passes(c.steps);
    std::vector<int> filled;
    for (int cell = 0; cell < kCellCount; ++cell)
      if (gBoard[static_cast<std::size_t>(cell)] != 0) filled.push_back(cell);
    EXPECT_EQ(filled, c.cell < 0 ? std::vector<int>{} : std::vector<int>{c.cell});
    if (c.cell >= 0) {
      EXPECT_TRUE(shows(cellX(c.cell % 5), cellY(c.cell / 5), tile('A')));
    }
  }
}

// A click on the board hides the keyboard cursor; the next key brings it back where it was.
TEST_F(GameTest, KeyAfterAClickBringsTheCursorBack) {
  start();
  passes("key Right\nkey Down\n");
  EXPECT_EQ(gCursorPlaceX, cellX(1) + 1);
  passes(clicks(0, 1));
  EXPECT_FALSE(gCursorShown);
  passes("key Right\n");
  EXPECT_TRUE(gCursorShown);
  EXPECT_EQ(gCursorPlaceX, cellX(2) + 1);
  EXPECT_EQ(gCursorPlaceY, cellY(1) + 8);
}

// The whole program: a game, a refused and a confirmed restart, the exit question refused
// (also when asked by the window's close) and then confirmed.
TEST_F(GameTest, NewGameAndExitAreConfirmed) {
  std::string steps = "wait 4\n" + snake(25) + "wait 2\nkey Alt+N\nwait 4\nkey N\nwait 2\n";
  // The New button by mouse; yes.
  steps += "click left 320 403\nwait 4\nkey Y\nwait 2\n";
  steps += "close\nwait 4\nkey N\nwait 2\nkey Alt+X\nwait 4\nkey Esc\nwait 2\n";
  // The Exit button by mouse; yes.
  steps += "click left 320 433\nwait 4\nkey y\n";
  // What the screen showed after the refused restart, and after the new game.
  bool keptAfterRefusal = false, clearedForNewGame = false;
  auto questionsHook = h.setTimerHook(nullptr);
  h.setTimerHook([&, questionsHook] {
    questionsHook();
    if (gPictures == nullptr) return;
    if (questions.size() == 1 && !boxUp)
      keptAfterRefusal = gOver && showsLine(kScoreLineY, std::string(kScoreText));
    if (questions.size() == 2 && !boxUp)
      clearedForNewGame = !gOver && statusAreaBlank() &&
                          std::all_of(gBoard.begin(), gBoard.end(), [](auto c) { return c == 0; });
  });
  EXPECT_EQ(run({}, steps), 0);
  EXPECT_TRUE(keptAfterRefusal);
  EXPECT_TRUE(clearedForNewGame);
  EXPECT_EQ(questions, (std::vector<std::string>{"New Game", "New Game", "Exit Game", "Exit Game",
                                                 "Exit Game"}));
  EXPECT_EQ(h.vga().mode(), 3);
  EXPECT_EQ(gExitText, "");
  EXPECT_EQ(gPictures, nullptr);
}

// With the script used up, the program goes on waiting in its main loop.
TEST_F(GameTest, WaitsForInputUntilTheScriptRunsOut) {
  EXPECT_EQ(run({"/NOMOUSE"}, "wait 4\nkey Enter\n"), host::kScriptExhaustedExit);
  EXPECT_EQ(gPlaced, 1);
}

}  // namespace
}  // namespace crossmere
