#include "file-utils/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file-utils/field.h"
#include "file-utils/strings.h"
#include "file-utils/tests/fixture.h"

using namespace fileutils;
using namespace fileutils::tests;

namespace {

using Lines = std::vector<std::string>;

std::string spaces(std::size_t n) { return std::string(n, ' '); }

class ScreenLayer : public ConsoleTest {};

TEST_F(ScreenLayer, FindsTheVgaInColourTextMode) {
  const VideoState& v = videoState();
  EXPECT_EQ(v.videoMode, 3);
  EXPECT_EQ(v.columns, 80);
  EXPECT_EQ(v.rows, 25);
  EXPECT_EQ(v.cellHeight, 16);
  EXPECT_EQ(v.adapterKind(), kVgaAdapter);
  EXPECT_EQ(v.adapter >> 8, kAnalogColourDisplay);
  EXPECT_EQ(v.secondAdapter, 0xFFFF);
  EXPECT_EQ(v.crtcPort, 0x3D4);
  EXPECT_EQ(v.segment, 0xB800);
  EXPECT_EQ(v.snowCheck, 0);    // a retrace signal, but no need to wait for it
  EXPECT_EQ(v.writeMethod, 1);  // screen memory shows what the BIOS writes
  EXPECT_EQ(isColourAdapter(), 1);
  EXPECT_EQ(v.logicalShape, kStandardCursor);
  EXPECT_FALSE(v.cursorHidden);
  // The prompt's colour on the line above the cursor is taken for text and new lines.
  EXPECT_EQ(v.textAttribute, 0x07);
  EXPECT_EQ(v.fillAttribute, 0x07);
  // The write test left the screen as it was and the cursor where the prompt left it.
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(v.cursorRow, 1);
  EXPECT_EQ(v.cursorColumn, 0);
}

TEST_F(ScreenLayer, TheUsersColourComesFromTheScreen) {
  screen().setCursorPosition(0, 1, 0);
  screen().writeCharacterAndAttribute(0, '>', 0x9E, 1);  // blinking: bit 7 goes
  resetVideoState();
  videoInit();
  EXPECT_EQ(videoState().textAttribute, 0x1E);
  // A second start keeps the colours it has.
  setTextColour(0x4F);
  videoInit();
  EXPECT_EQ(videoState().textAttribute, 0x4F);
}

// What klon's and trax1's message lines look like: plain text, an overwritten start, a line
// clipped at column 80, a bar padded to 82 and a line centred in 80, then a scroll.
TEST_F(ScreenLayer, TranscriptOfMessageLines) {
  shown();
  setTextColour(0x4F);
  putString("AB\rC");
  EXPECT_EQ(shown(), (Lines{"row 1: {4F}CB", "cursor 1,1"}));

  setTextColour(0x1E);
  putString("\n\r" + std::string(90, 'x'));
  EXPECT_EQ(shown(), (Lines{"row 2: {1E}" + std::string(80, 'x'), "cursor hidden"}));
  EXPECT_EQ(videoState().cursorColumn, 90);  // counted, not written
  putString("\r\nnext");
  EXPECT_EQ(shown(), (Lines{"row 3: {1E}next", "cursor 3,4"}));

  std::string padded = "\n\rDuplicate file A.TXT";
  padRight(padded, ' ', 82);
  setTextColour(0x2F);
  putString(padded);
  EXPECT_EQ(shown(), (Lines{"row 4: {2F}Duplicate file A.TXT" + spaces(60), "cursor hidden"}));

  std::string centred = "*****aborted*****";
  centreString(centred, ' ', 80);
  setTextColour(0x0E);
  putString("\n\r" + centred);
  EXPECT_EQ(shown(), (Lines{"row 5: {0E}" + spaces(32) + "*****aborted*****" + spaces(31)}));

  setFillColour(0x70);
  setCursorPosition(0, 24);
  setTextColour(0x0B);
  putString("X\n");
  EXPECT_EQ(shown(), (Lines{"row 24: {0B}X", "cursor 24,0", "scroll 1", "row 24: {70}" + spaces(80),
                            "cursor 24,1"}));
  EXPECT_EQ(row(0), "{4F}CB");  // everything moved up one row
  EXPECT_EQ(row(4), "{0E}" + spaces(32) + "*****aborted*****" + spaces(31));
  EXPECT_EQ(row(23), "{0B}X");
  EXPECT_EQ(videoState().cursorRow, 24);
}

TEST_F(ScreenLayer, ControlBytesAndTheBell) {
  shown();
  setTextColour(0x0A);
  putString("A\aB\tC\x01\bD");
  // The bell comes after what was written before it; 09h and 01h are cells with their
  // glyphs, and BS moved back without erasing, so D took the place of the 01h.
  EXPECT_EQ(shown(),
            (Lines{"row 1: {0A}A", "cursor 1,1", "bell", "row 1: {0A}AB○CD", "cursor 1,5"}));
}

TEST_F(ScreenLayer, WritesAtItsOwnPositionWhateverTheBiosCursorDoes) {
  putString("ab");
  cursorRight(10);
  screen().setCursorPosition(0, 20, 5);
  putString("c");
  EXPECT_EQ(row(1), "{07}abc");
  EXPECT_EQ(screen().cursor(0).row, 1);  // the hardware cursor is back on the layer's place
  EXPECT_EQ(screen().cursor(0).column, 3);
  screen().setCursorPosition(0, 20, 5);
  putString("");
  EXPECT_EQ(screen().cursor(0).row, 1);
  EXPECT_EQ(screen().cursor(0).column, 3);
}

TEST_F(ScreenLayer, ColumnMovesAndBackspacePastTheLeftEdge) {
  putString("0123456789");
  setCursorColumn(3);
  putString("x");
  EXPECT_EQ(row(1), "{07}012x456789");
  setCursorColumn(0);
  putString("\b\bq");  // off the left edge: not written
  putString("\rr");
  EXPECT_EQ(row(1), "{07}r12x456789");
}

TEST_F(ScreenLayer, HiddenCursorStaysHiddenWhileWriting) {
  shown();
  hideTextCursor();
  putString("abc");
  putString("\n\rdef");
  EXPECT_EQ(shown(), (Lines{"row 1: {07}abc", "row 2: {07}def", "cursor hidden"}));
  EXPECT_FALSE(screen().view().cursorVisible);
  restoreTextCursor();
  putString("g");
  EXPECT_EQ(shown(), (Lines{"row 2: {07}defg", "cursor 2,4"}));
}

TEST_F(ScreenLayer, CursorShapes) {
  setCursorShape(kStandardCursor);
  // Emulation on, on a VGA the lines of the 16-line cell.
  EXPECT_EQ(screen().cursor(0).startLine, 13);
  EXPECT_EQ(screen().cursor(0).endLine, 14);
  setCursorShape(0x0080);  // a block over the upper half: emulation goes off
  EXPECT_EQ(screen().cursor(0).startLine, 0);
  EXPECT_EQ(screen().cursor(0).endLine, 8);
  EXPECT_EQ(screen().readByte(0, 0x487) & 1, 1);
  EXPECT_TRUE(videoState().cursorEmulationOff);
  setCursorShape(kStandardCursor);
  EXPECT_EQ(screen().readByte(0, 0x487) & 1, 0);
  EXPECT_EQ(screen().cursor(0).startLine, 13);
}

TEST_F(ScreenLayer, AStartUpCursorThatWasOffCountsAsHidden) {
  screen().setCursorShape(0x26, 0x07);
  resetVideoState();
  videoInit();
  EXPECT_TRUE(videoState().cursorHidden);
  EXPECT_EQ(videoState().cursorRow, 0);
  putString("top");
  EXPECT_EQ(row(0), "{07}top");
  EXPECT_FALSE(screen().view().cursorVisible);
}

TEST_F(ScreenLayer, ScrollingTheWindow) {
  setTextColour(0x1F);
  putString("one\n\rtwo");
  setFillColour(0x40);
  scrollWindowUp(1);
  EXPECT_EQ(row(0), "{1F}one");
  EXPECT_EQ(row(1), "{1F}two");
  EXPECT_EQ(row(24), "{40}" + spaces(80));
  scrollWindowUp(25);  // the window's height or more clears it
  for (int r : {0, 12, 24}) EXPECT_EQ(row(r), "{40}" + spaces(80));
}

TEST_F(ScreenLayer, Utf8NamesTakeOneCellACharacter) {
  setTextColour(0x0E);
  putString("ÄRGER.TXT €\x84\xFF");
  // Ä from UTF-8; € is not in the code page; 84h and FFh alone are cells as they are.
  EXPECT_EQ(row(1), "{0E}ÄRGER.TXT ?ä\u00A0");
  EXPECT_EQ(videoState().cursorColumn, 13);
}

TEST_F(ScreenLayer, WideAndCombiningCharactersTakeTheCellsOfATerminal) {
  setTextColour(0x0E);
  // 日本 are wide and not in the code page: two cells of '?' each; the combining acute
  // after "e" takes none. 2 + 2 + 1 + 1 = 6 cells, as host::cellWidth counts.
  putString("\xE6\x97\xA5\xE6\x9C\xAC" "e\xCC\x81!");
  EXPECT_EQ(row(1), "{0E}????e!");
  EXPECT_EQ(videoState().cursorColumn, 6);
}

TEST_F(ScreenLayer, FindsTheMonochromeAdapterInMode7) {
  screen().useMonochromeAdapter();
  resetVideoState();
  videoInit();
  const VideoState& v = videoState();
  EXPECT_EQ(v.videoMode, 7);
  EXPECT_EQ(v.segment, 0xB000);
  EXPECT_EQ(v.cellHeight, 14);
  EXPECT_EQ(v.adapterKind(), kMonochromeAdapter);
  EXPECT_EQ(v.adapter >> 8, kMonochromeDisplay);
  EXPECT_EQ(v.crtcPort, 0x3B4);
  EXPECT_EQ(v.snowCheck, -1);   // no retrace test on the monochrome port
  EXPECT_EQ(v.writeMethod, 1);  // screen memory at B000h shows what the BIOS writes
  EXPECT_EQ(isColourAdapter(), 0);
  setTextColour(0x70);
  putString("MONO");
  EXPECT_EQ(row(1), "{70}MONO");
  EXPECT_TRUE(screen().view().monochrome);
}

TEST_F(ScreenLayer, DosOutputGoesPastTheLayer) {
  putString("ab");
  shown();
  writeCrLf();
  writeBell();
  EXPECT_EQ(screen().cursor(0).row, 2);  // the DOS console moved the BIOS cursor
  EXPECT_EQ(screen().cursor(0).column, 0);
  EXPECT_EQ(videoState().cursorRow, 1);  // the layer's position did not move
  putString("c");
  EXPECT_EQ(row(1), "{07}abc");
  const Lines t = shown();
  EXPECT_NE(std::find(t.begin(), t.end(), "bell"), t.end());
}

}  // namespace
