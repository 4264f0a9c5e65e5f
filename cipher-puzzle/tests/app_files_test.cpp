// Open, Save, Save As and the save question, through the file dialog's seam and the DOS
// view of a directory of the test's own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cipher-puzzle/glyph_app.h"
#include "cipher-puzzle/glyph_window.h"
#include "cipher-puzzle/grid.h"
#include "cipher-puzzle/puzzle_file.h"
#include "cipher-puzzle/tests/fixture.h"

namespace glyphant {

namespace {

using winlib::kStateModified;

std::vector<std::uint8_t> encoded(std::uint8_t shape, const std::string& text) {
  return encodePuzzleFile(shape, text).value_or(std::vector<std::uint8_t>{});
}

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

const Box kNotSaved{"File Error", "Glyphant file NOT saved."};
const Box kLoadError{"Unable to Load Glyphant", "Error loading glyphant file."};

TEST_F(PuzzleFileTest, SaveAsAsksForTheNameAndWritesTheFile) {
  newPuzzle("Hello, World");
  answerFile("C:\\", "Mine");
  command(kCmdSaveAs);
  ASSERT_EQ(app->fileRequests.size(), 1u);
  const PuzzleFileRequest& asked = app->fileRequests[0];
  EXPECT_EQ(asked.title, "Save Your Glyphant");
  EXPECT_EQ(asked.wildcard, "*.GLY");
  EXPECT_TRUE(asked.saveMode);
  EXPECT_EQ(asked.directory, "");   // the current directory, the first time
  EXPECT_EQ(asked.name, "NONAME");  // a puzzle without a file
  // Made as it was typed.
  EXPECT_EQ(names(), std::vector<std::string>{"Mine.GLY"});
  EXPECT_EQ(readFile("Mine.GLY"), encoded(kGridTriangle, "Hello, World"));
  EXPECT_EQ(gPuzzleName, "Mine");
  EXPECT_EQ(gPuzzleDir, "C:\\");
  EXPECT_EQ(app->puzzleWindow->title, "Mine");
  EXPECT_FALSE(app->puzzleWindow->state & kStateModified);
  EXPECT_TRUE(enabled(0));

  // Save with a name asks nothing and writes the same file again, now with the new shape.
  EXPECT_TRUE(app->puzzleWindow->changeGrid(kGridSquare));
  command(kCmdSave);
  EXPECT_EQ(app->fileRequests.size(), 1u);
  EXPECT_EQ(readFile("Mine.GLY"), encoded(kGridSquare, "Hello, World"));
  EXPECT_FALSE(app->puzzleWindow->state & kStateModified);
  EXPECT_TRUE(boxes.size() == 1u);  // only the text dialog
}

TEST_F(PuzzleFileTest, SaveWithoutANameAsksForOne) {
  newPuzzle("abc");
  answerFile("", "FIRST");
  command(kCmdSave);
  EXPECT_EQ(app->fileRequests.size(), 1u);
  EXPECT_EQ(readFile("FIRST.GLY"), encoded(kGridTriangle, "abc"));
}

TEST_F(PuzzleFileTest, ReplacingAFileThatMatchesIgnoringCase) {
  writeFile("mine.gly", bytes("old contents"));
  struct Case {
    const char* name;
    const char* answer;
    std::size_t asked;  // times the dialog ran
    bool saved;
  } cases[] = {
      {"Cancel saves nothing", "key C", 1, false},
      // No: the dialog again, with the name that was entered; then cancelled there.
      {"No asks again", "key N", 2, false},
      {"Yes replaces it", "key Y", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newPuzzle("abc");
    app->fileRequests.clear();
    boxes.clear();
    answerFile("", "MINE");
    command(kCmdSaveAs, std::string("wait 4\n") + c.answer + "\nwait 4\n");
    ASSERT_EQ(app->fileRequests.size(), c.asked);
    if (c.asked == 2) {
      EXPECT_EQ(app->fileRequests[1].name, "MINE");
    }
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "File Already Exists!");
    EXPECT_EQ(boxes[0].text, "File \"MINE\" already exists.  Do you");
    // The file that is there is the one replaced: no second file beside it.
    EXPECT_EQ(names(), std::vector<std::string>{"mine.gly"});
    EXPECT_EQ(readFile("mine.gly"), c.saved ? encoded(0, "abc") : bytes("old contents"));
    EXPECT_EQ((app->puzzleWindow->state & kStateModified) != 0, !c.saved);
    app->closePuzzleWindow();
  }
}

TEST_F(PuzzleFileTest, OpenLoadsTheFileIntoASolvablePuzzle) {
  writeFile("x.gly", encoded(kGridCircle, "Secret Word"));
  gPuzzleDir = "C:\\";
  answerFile("C:\\", "X");
  command(kCmdLoadPuzzle);
  ASSERT_EQ(app->fileRequests.size(), 1u);
  EXPECT_EQ(app->fileRequests[0].title, "Open a Glyphant");
  EXPECT_FALSE(app->fileRequests[0].saveMode);
  EXPECT_EQ(app->fileRequests[0].directory, "C:\\");  // where the last one ended
  ASSERT_NE(app->puzzleWindow, nullptr);
  EXPECT_EQ(app->puzzleWindow->title, "X");
  EXPECT_STREQ(gPuzzleText, "Secret Word");
  EXPECT_STREQ(gPuzzleCode, "SECRETWORD");
  EXPECT_EQ(gGridShape, kGridCircle);
  EXPECT_TRUE(enabled(kCmdSolve));
  EXPECT_FALSE(enabled(kCmdSave));
  EXPECT_FALSE(app->puzzleWindow->state & kStateModified);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(enabled(0));
}

// The file dialog keeps asking until it gets a usable file, saying why each other is not.
TEST_F(PuzzleFileTest, OpenRefusesWhatIsNotAPuzzleAndAsksAgain) {
  writeFile("SHORT.GLY", bytes("Gglyph1026"));
  writeFile("OTHER.GLY", bytes("Gglyph102695SIG\x43\x44r"));
  writeFile("GOOD.GLY", encoded(kGridSquare, "Fine"));
  // (Boxes of one title one after the other would show as one in the transcript.)
  answerFile("", "");
  answerFile("", "SHORT");
  answerFile("", "MISSING");
  answerFile("", "OTHER");
  answerFile("", "GOOD");
  command(kCmdLoadPuzzle,
          "wait 4\nkey Enter\nwait 4\nkey Enter\nwait 4\nkey O\nwait 4\nkey Enter\nwait 4\n");
  EXPECT_EQ(app->fileRequests.size(), 5u);
  EXPECT_EQ(app->fileRequests[3].name, "MISSING");  // each time with the last name
  const std::vector<Box> want = {
      {"Information", "No file name was entered."},
      {"Not a Glyphant", "This file is not a valid Glyphant"},
      {"Information", "Unable to find that file."},
      {"Not a Glyphant", "This file is not a valid Glyphant"},
  };
  EXPECT_EQ(boxes, want);
  ASSERT_NE(app->puzzleWindow, nullptr);
  EXPECT_STREQ(gPuzzleText, "Fine");
  EXPECT_EQ(gPuzzleName, "GOOD");
}

TEST_F(PuzzleFileTest, CancelWhenTheFileIsNotFoundStops) {
  answerFile("", "MISSING");
  answerFile("", "NEVER");
  command(kCmdLoadPuzzle, "wait 4\nkey C\nwait 4\n");
  EXPECT_EQ(app->fileRequests.size(), 1u);
  EXPECT_EQ(app->puzzleWindow, nullptr);
  EXPECT_EQ(gPuzzleName, "");  // nothing chosen, nothing changed
}

TEST_F(PuzzleFileTest, DamagedFilesFailToLoadAndLeaveNoPuzzle) {
  const std::string sig = "Gglyph102695sig";
  struct Case {
    const char* name;
    std::string file;
    std::uint8_t shapeAfter;  // gGridShape was the square before
  } cases[] = {
      {"signature only", sig, kGridSquare},
      {"shape byte below 43h", sig + "\x42\x44r", kGridSquare},
      {"shape byte above 45h", sig + "\x46\x44r", kGridSquare},
      {"length 0", sig + "\x44\x43", kGridCircle},  // the shape is taken first
      {"length 31", sig + "\x43\x62" + std::string(31, 'a'), kGridTriangle},
      {"text cut short", sig + "\x44\x46lw", kGridCircle},
      {"a zero byte in the text", sig + "\x44\x45" + std::string("\0r", 2), kGridCircle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    gGridShape = kGridSquare;
    writeFile("BAD.GLY", bytes(c.file));
    answerFile("", "BAD");
    command(kCmdLoadPuzzle, "wait 4\nkey Enter\nwait 4\n");
    EXPECT_EQ(boxes, std::vector<Box>{kLoadError});
    EXPECT_EQ(app->puzzleWindow, nullptr);
    EXPECT_STREQ(gPuzzleText, "");
    EXPECT_STREQ(gPuzzleCode, "");
    EXPECT_FALSE(enabled(kCmdSolve));
    EXPECT_EQ(gGridShape, c.shapeAfter);
  }
}

TEST_F(PuzzleFileTest, AFailedReadIsALoadError) {
  writeFile("GOOD.GLY", encoded(kGridCircle, "Fine"));
  gPuzzleName = "GOOD";
  faults.inject({host::FaultOp::Read, "GOOD.GLY", EBADF, -1, 0});
  play("wait 4\nkey Enter\nwait 4\n");
  EXPECT_FALSE(app->loadPuzzle());
  EXPECT_EQ(boxes, std::vector<Box>{kLoadError});
  EXPECT_STREQ(gPuzzleText, "");
  EXPECT_EQ(gGridShape, kGridTriangle);  // nothing of the file was taken
}

TEST_F(PuzzleFileTest, AFileThatCannotBeOpenedFailsWithoutAWord) {
  gPuzzleName = "GONE";
  EXPECT_FALSE(app->loadPuzzle());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PuzzleFileTest, AFailedSaveKeepsTheOldFile) {
  struct Case {
    const char* name;
    host::Fault fault;
  } cases[] = {
      {"disk full while writing", {host::FaultOp::Write, "KEEP", ENOSPC, -1, 5}},
      {"cannot create the new file", {host::FaultOp::Create, "KEEP", EACCES, -1, 0}},
      {"cannot put it in place", {host::FaultOp::Rename, "KEEP", EACCES, -1, 0}},
      {"cannot flush it", {host::FaultOp::Fsync, "KEEP", ENOSPC, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> old = encoded(kGridCircle, "old puzzle");
    writeFile("KEEP.GLY", old);
    gPuzzleName = "KEEP";
    gPuzzleDir = "";
    newPuzzle("new puzzle");
    gPuzzleName = "KEEP";  // New emptied it; Save now goes straight to the file
    boxes.clear();
    faults.clear();
    faults.inject(c.fault);
    command(kCmdSave, "wait 4\nkey Enter\nwait 4\n");
    faults.clear();
    EXPECT_EQ(boxes, std::vector<Box>{kNotSaved});
    EXPECT_EQ(readFile("KEEP.GLY"), old);
    EXPECT_EQ(names(), std::vector<std::string>{"KEEP.GLY"});  // nothing left beside it
    // Still unsaved, under its old title.
    EXPECT_TRUE(app->puzzleWindow->state & kStateModified);
    EXPECT_EQ(app->puzzleWindow->title, "NONAME");
    app->closePuzzleWindow();
  }
}

TEST_F(PuzzleFileTest, AnEmptyTextIsRefusedBeforeAnythingIsAskedOrWritten) {
  writeFile("KEEP.GLY", encoded(kGridCircle, "old"));
  gPuzzleName = "KEEP";
  clearPuzzleText();
  play("wait 4\nkey Enter\nwait 4\nkey Enter\nwait 4\n");
  EXPECT_FALSE(app->savePuzzle(kCmdSave));
  EXPECT_FALSE(app->savePuzzle(kCmdSaveAs));
  EXPECT_TRUE(app->fileRequests.empty());
  EXPECT_EQ(readFile("KEEP.GLY"), encoded(kGridCircle, "old"));
  EXPECT_EQ(boxes, std::vector<Box>{kNotSaved});  // twice, one after the other
}

TEST_F(PuzzleFileTest, YesToTheSaveQuestionAlwaysAsksForAName) {
  newPuzzle("first");
  answerFile("", "A");
  command(kCmdSaveAs);
  ASSERT_EQ(gPuzzleName, "A");
  // Changed again, then New: the question, Yes, and the dialog although there is a name.
  EXPECT_TRUE(app->puzzleWindow->changeGrid(kGridCircle));
  answerFile("", "B");
  boxes.clear();
  command(kCmdNewPuzzle, "wait 4\nkey Y\nwait 4\nkey Esc\nwait 4\n");
  ASSERT_EQ(app->fileRequests.size(), 2u);
  EXPECT_EQ(app->fileRequests[1].name, "A");
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Confirmation");
  EXPECT_EQ(readFile("B.GLY"), encoded(kGridCircle, "first"));
  EXPECT_EQ(readFile("A.GLY"), encoded(kGridTriangle, "first"));
  // The new puzzle is there, without a name.
  ASSERT_NE(app->puzzleWindow, nullptr);
  EXPECT_EQ(app->puzzleWindow->title, "NONAME");
  EXPECT_EQ(gPuzzleName, "");
}

TEST_F(PuzzleFileTest, CancelledSaveQuestionKeepsThePuzzle) {
  newPuzzle("keep me");
  command(kCmdLoadPuzzle, "wait 4\nkey C\nwait 4\n");
  EXPECT_TRUE(app->fileRequests.empty());
  ASSERT_NE(app->puzzleWindow, nullptr);
  EXPECT_STREQ(gPuzzleText, "keep me");
}

TEST_F(PuzzleFileTest, ThirtyCharactersRoundTripThroughTheFile) {
  const std::string text = "The Quick Brown Fox, 1995 [ok]";
  ASSERT_EQ(text.size(), 30u);
  newPuzzle(text);
  ASSERT_STREQ(gPuzzleText, text.c_str());
  const std::string code = gPuzzleCode;
  answerFile("", "LONG");
  command(kCmdSaveAs);
  const std::vector<std::uint8_t> file = readFile("LONG.GLY");
  ASSERT_EQ(file.size(), 47u);
  EXPECT_EQ(file[16], 0x61);  // 30 + 0x43

  app->closePuzzleWindow();
  answerFile("", "long");
  command(kCmdLoadPuzzle);
  EXPECT_STREQ(gPuzzleText, text.c_str());
  EXPECT_EQ(gPuzzleCode, code);  // the brackets came back as brackets, not letters
}

// Names and directories of any length: nothing is cut to the old fixed buffers.
TEST_F(PuzzleFileTest, LongNamesAndDirectories) {
  const std::string deep(90, 'd');
  std::filesystem::create_directory(dir.path() / deep);
  const std::string name(60, 'n');
  newPuzzle("abc");
  answerFile("C:\\" + deep + "\\", name);
  command(kCmdSaveAs);
  EXPECT_EQ(gPuzzleName, name);
  EXPECT_EQ(gPuzzleDir, "C:\\" + deep + "\\");
  EXPECT_EQ(readFile(deep + "/" + name + ".GLY"), encoded(0, "abc"));
  app->closePuzzleWindow();
  answerFile(gPuzzleDir, name);
  command(kCmdLoadPuzzle);
  EXPECT_STREQ(gPuzzleText, "abc");
  EXPECT_EQ(app->puzzleWindow->title, name);
}

// The program's own file dialog (not the counting one): it opens in the request's
// directory with its name, and gives back the directory and the name as typed.
TEST_F(PuzzleFileTest, TheFileDialogGivesItsDirectoryAndTheNameAsTyped) {
  std::filesystem::create_directories(file("Puzzles"));
  const PuzzleFileRequest request{"Save Your Glyphant", "*.GLY", true, "C:\\puzzles", "NONAME"};
  play("wait 4\ntype MyOwn\nkey Enter\nwait 4");
  const std::optional<PuzzleFileChoice> choice = app->GlyphApp::choosePuzzleFile(request);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->directory, "C:\\Puzzles\\");  // the real name
  EXPECT_EQ(choice->name, "MyOwn");
  EXPECT_EQ(boxes, std::vector<Box>({Box{"Save Your Glyphant", ""}}));

  play("wait 4\nkey Esc\nwait 4");
  EXPECT_FALSE(app->GlyphApp::choosePuzzleFile(request).has_value());
}

// Help in the file dialog shows the help window, then the same dialog once more.
TEST_F(PuzzleFileTest, TheFileDialogsHelpShowsTheHelpWindowThenTheDialog) {
  const PuzzleFileRequest request{"Open a Glyphant", "*.GLY", false, "", "NONAME"};
  play("wait 4\nkey Alt+H\nwait 6\nkey Enter\nwait 6\nkey Enter\nwait 4");
  const std::optional<PuzzleFileChoice> choice = app->GlyphApp::choosePuzzleFile(request);
  EXPECT_EQ(app->helpWindows, 1);
  const std::vector<Box> shown = {
      {"Open a Glyphant", ""}, {"Glyphant Help", ""}, {"Open a Glyphant", ""}};
  EXPECT_EQ(boxes, shown);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->name, "NONAME");  // as it was before the help
}

TEST(PuzzleFilePath, JoinsDirectoryNameAndExtension) {
  struct Case {
    const char* directory;
    const char* name;
    const char* path;
  } cases[] = {
      {"", "A", "A.GLY"},         {"C:\\GAMES\\", "A", "C:\\GAMES\\A.GLY"},
      {"C:", "A", "C:A.GLY"},     {"C:\\GAMES", "A", "C:\\GAMES\\A.GLY"},
      {"sub/", "b", "sub/b.GLY"},
  };
  for (const Case& c : cases) EXPECT_EQ(puzzleFilePath(c.directory, c.name), c.path);
}

}  // namespace

}  // namespace glyphant
