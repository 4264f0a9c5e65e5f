// Text printing, the progress window and the page printer, read back byte for byte from the
// in-memory printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/dos/dos.h"
#include "host/printer/printer.h"
#include "host/printer/testing/memory_printer.h"
#include "window-library/critical_error.h"
#include "window-library/framed_text_view.h"
#include "window-library/print_text.h"
#include "window-library/progress_window.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/text_view.h"

namespace winlib {

namespace {

constexpr FrameColours kColours{15, 10, 15, 4, 10};

// Notes what the printer's time-out byte was at each write, then passes the bytes on.
class TimeOutWatch final : public host::PrinterSink {
 public:
  // The sink is moved into the printer and out of the test's reach, so the readings come back
  // through a reference to a vector the test keeps.
  explicit TimeOutWatch(std::vector<int>& seen) : seen_(seen) {}
  std::uint8_t status() override { return host::kPrinterReady; }
  std::uint8_t open() override { return host::kPrinterReady; }
  // The time-out is read through Dos::current() at the moment of the write, not before or after
  // the run. Claiming the whole count with a ready status makes each write a success, so the
  // caller carries on to the end of its text.
  host::PrinterResult write(const std::uint8_t*, std::size_t count) override {
    seen_.push_back(host::Dos::current().printer().timeOut());
    return {count, host::kPrinterReady};
  }
  std::uint8_t close() override { return host::kPrinterReady; }

 private:
  std::vector<int>& seen_;
};

// Counts the printed-line broadcasts that name the view.
class PrintedListener : public View {
 public:
  // The requester is kept only to compare its address with the one in the broadcast; this view
  // never calls it.
  explicit PrintedListener(View* requester) : View(0, 0, 1, 1, 7), requester_(requester) {}
  int heard = 0;
  // The base class handles the event first, and the check then reads the event as the base left
  // it. Both the code and the pointer must match, so a print job started for another view does not
  // count.
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    if (event.what == kEventBroadcast && event.code == kBroadcastPrinted &&
        event.infoPointer == requester_)
      ++heard;
  }

 private:
  View* requester_;
};

// Puts an in-memory printer behind the DOS layer. The print functions take no device argument, so
// a test sets up faults on paper, calls them and then reads paper back.
class PrintTextTest : public DesktopTest {
 protected:
  host::Dos dos_{host::DriveMap::parse("C=" + std::filesystem::temp_directory_path().string()),
                 std::filesystem::temp_directory_path().string()};
  // Borrowed: the printer inside dos_ owns the sink. A test that installs a printer of its own
  // must leave this pointer alone from then on.
  host::MemoryPrinter* paper = nullptr;
  View* requester = nullptr;

  // The base SetUp has to run first, because the requester is inserted into the desktop it
  // provides.
  void SetUp() override {
    DesktopTest::SetUp();
    auto sink = std::make_unique<host::MemoryPrinter>();
    // Taken before the move below, which leaves sink null.
    paper = sink.get();
    dos_.setPrinter(std::make_unique<host::Printer>(std::move(sink)));
    requester = new View(10, 10, 20, 20, 7);
    desktop->insert(requester);
  }

  // Appends the null pointer that ends the table, so callers pass just their lines. Only the
  // pointers are copied: the strings must live until the call returns. Passing std::nullopt prints
  // without a title, which is not the same as leaving the argument out and getting "Help".
  PrintOutcome print(const std::vector<const char*>& lines,
                     std::optional<std::string_view> title = "Help") {
    std::vector<const char*> table = lines;
    table.push_back(nullptr);
    return printTextPage(*requester, table.data(), title, kColours);
  }

  // The progress windows left on the desktop.
  int progressWindows() const {
    // Walks the desktop's own children through their next links; a window nested deeper would not
    // be found. Zero after a print call shows that the job took its box down, however it ended.
    int n = 0;
    for (View* v = desktop->first; v != nullptr; v = v->next)
      if (dynamic_cast<ProgressWindow*>(v) != nullptr) ++n;
    return n;
  }
};

// n must not be negative: the cast would turn it into a huge size and the string constructor would
// throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// "Help" centred in 79: a field of (79 + 4) / 2 = 41, so 37 blanks.
const std::string kTitleBlock = "\r" + blanks(37) + "Help\r\n\n";

}  // namespace

// The rules overlap: 0xBA, 0xC4 and 0xCD lie inside the corner range 0xB4 to 0xDA but become a
// side or a rule, so their own mappings must win over the general '+'.
TEST(PrintableTable, MapsTheScreenFontsArrowsAndBoxCharacters) {
  struct Case {
    const char* name;
    std::string in;
    bool mapCenterMark;
    std::string out;
  };
  const Case cases[] = {
      {"double box top", "\xC9\xCD\xBB", true, "+-+"},
      {"single box side and rule", "\xB3\xC4\xBA", true, "|-|"},
      {"arrows", "\x10\x11\x1E\x1F", true, "><^v"},
      {"shades", "\xB0\xB1\xB2", true, ":::"},
      {"first and last corner of the range", "\xB4\xDA", true, "++"},
      {"just outside the corner range", "\xAF\xDB", true, "\xAF\xDB"},
      {"dots and small square", "\xF9\xFA\xFE", true, "###"},
      {"centre mark mapped", "\x03Hi", true, " Hi"},
      {"centre mark kept", "\x03Hi", false, "\x03Hi"},
      {"plain text unchanged", "Abc 123", true, "Abc 123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toPrintable(c.in, c.mapCenterMark), c.out);
  }
}

TEST(PrintableTable, MapsACopyAndLeavesTheSourceAlone) {
  const std::string source = "\xC9\xCD\xBB";
  (void)toPrintable(source, true);
  EXPECT_EQ(source, "\xC9\xCD\xBB");
}

// The form feed counts as a byte like the letters, hence three readings. The time-out starts at
// 20, a value unlike the 3 used for the writes, so the last check notices if it is not put back.
TEST_F(PrintTextTest, PrintTextSendsEveryByteUnderTheShortTimeOut) {
  std::vector<int> seen;
  dos_.setPrinter(std::make_unique<host::Printer>(std::make_unique<TimeOutWatch>(seen)));
  dos_.printer().setTimeOut(20);
  EXPECT_TRUE(printText("ab\f"));
  EXPECT_EQ(seen, (std::vector<int>{3, 3, 3}));  // one write a byte, each under time-out 3
  EXPECT_EQ(dos_.printer().timeOut(), 20);
}

// 'a' and 'b' are accepted and 'c' fails. The early exit has to restore the time-out just as a
// complete run does; nothing here changed it beforehand, so the default is expected.
TEST_F(PrintTextTest, PrintTextStopsAtTheFirstFailedByteAndRestoresTheTimeOut) {
  paper->failAfter(2, host::kPrinterPaperOut);
  EXPECT_FALSE(printText("abcd"));
  EXPECT_EQ(paper->bytes(), "ab");
  EXPECT_EQ(dos_.printer().timeOut(), host::kPrinterDefaultTimeOut);
}

// All three bytes are accepted and only closing the run fails, so the result has to take in the
// close as well as the writes.
TEST_F(PrintTextTest, PrintTextReportsARunTheSpoolerRefused) {
  paper->failClose(host::kPrinterWriteFault);
  EXPECT_FALSE(printText("abc"));
}

TEST_F(PrintTextTest, PrintCenteredRightAlignsInHalfTheWidthPlusTheLength) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::string out;
  };
  const Case cases[] = {
      // (80 + 4) / 2 = 42: 38 blanks.
      {"even", "abcd", 80, blanks(38) + "abcd"},
      // (79 + 4) / 2 = 41: 37 blanks.
      {"odd width", "abcd", 79, blanks(37) + "abcd"},
      // The line end counts: (80 + 6) / 2 = 43, 37 blanks.
      {"line end counted", "abcd\n\r", 80, blanks(37) + "abcd\n\r"},
      // (10 + 20) / 2 = 15 is less than 20: no blanks, the text whole.
      {"wider than the field", "abcdefghijklmnopqrst", 10, "abcdefghijklmnopqrst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The paper keeps the output of the earlier cases, so only what is added after this point
    // belongs to the present one.
    const std::size_t before = paper->bytes().size();
    EXPECT_TRUE(printCentered(c.text, c.width));
    EXPECT_EQ(paper->bytes().substr(before), c.out);
  }
}

// The search for a blank covers width + 1 bytes. For "one two three" at width 8 that is "one two
// t": the last blank is at index 7, so "one two" is printed and "three" starts the next line.
// Without a blank in reach the text is cut at the width. The indent is repeated on each line, even
// for an empty text, and no line end follows the last line.
TEST_F(PrintTextTest, PrintWrappedBreaksAtTheLastBlank) {
  struct Case {
    const char* name;
    std::string text;
    int width, indent;
    std::string out;
  };
  const Case cases[] = {
      {"fits", "one two", 10, 2, "  one two"},
      {"break at the last blank", "one two three", 8, 1, " one two\r\n three"},
      // The last blank within 4 + 1 is the fifth byte: "aaa " stays whole.
      {"blanks after the break skipped", "aaa    bbb", 4, 0, "aaa \r\nbbb"},
      {"blank just past the room", "abcd efg", 4, 0, "abcd\r\nefg"},
      {"a word longer than the line is cut", "abcdefghij", 4, 0, "abcd\r\nefgh\r\nij"},
      {"width below 1 taken as 1", "ab", 0, 0, "a\r\nb"},
      {"empty", "", 5, 3, "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = paper->bytes().size();
    EXPECT_TRUE(printWrapped(c.text, c.width, c.indent));
    EXPECT_EQ(paper->bytes().substr(before), c.out);
  }
}

TEST_F(PrintTextTest, PrintWrappedReportsAFailedWrite) {
  // The indent and "on" get through and the 'e' fails, so the error arises in the middle of the
  // first line.
  paper->failAfter(3, host::kPrinterPaperOut);
  EXPECT_FALSE(printWrapped("one two three", 8, 1));
}

TEST_F(PrintTextTest, ReportPrintFailureShowsTheMessageAndPutsTheButtonsBack) {
  NotingBox box;
  const CriticalErrorBox::Mode before = box.getMode();
  // The script is queued before the call because the message box waits for its key:
  // reportPrintFailure returns only once Enter has answered it.
  play("wait 2\nkey Enter\nwait 2\n");
  reportPrintFailure();
  EXPECT_EQ(box.shown, (std::vector<std::string>{"\x03Printing NOT successful"}));
  const CriticalErrorBox::Mode after = box.getMode();
  EXPECT_EQ(after.mode, before.mode);
  EXPECT_EQ(after.firstButton, before.firstButton);
  EXPECT_EQ(after.firstResult, before.firstResult);
  EXPECT_EQ(after.secondButton, before.secondButton);
  EXPECT_EQ(after.secondResult, before.secondResult);
}

// 100 lines "Line 1" to "Line 100": the longest has 8 characters, so the margin is
// (79 - 8) / 2 = 35. The title block counts 2 lines: 57 lines fill the first page.
TEST_F(PrintTextTest, AHundredLinesMakeTwoPages) {
  std::vector<std::string> text;
  // All the strings are built before any c_str() is taken. Doing both in one loop would leave
  // dangling pointers when the vector grows and moves its strings.
  for (int i = 1; i <= 100; ++i) text.push_back("Line " + std::to_string(i));
  std::vector<const char*> lines;
  for (const std::string& l : text) lines.push_back(l.c_str());
  play("wait 400\n");
  EXPECT_EQ(print(lines), PrintOutcome::Printed);

  std::string expected = kTitleBlock;
  for (int i = 0; i < 100; ++i) {
    expected += blanks(35) + text[static_cast<std::size_t>(i)] + "\n\r";
    // Index 56 is the 57th line, which with the title's 2 makes 59 on the page. The other 43 lines
    // go on the second page, ejected by the form feed after the loop.
    if (i == 56) expected += "\f";
  }
  expected += "\f";
  EXPECT_EQ(paper->bytes(), expected);
  EXPECT_EQ(paper->runs().size(), 1u);  // one job
  EXPECT_FALSE(paper->runOpen());
  EXPECT_EQ(progressWindows(), 0);
}

// With no title block to allow for, the page holds all 59 lines, so the break comes after index 58
// instead of 56.
TEST_F(PrintTextTest, WithoutATitleOnlyACarriageReturnAndFullPages) {
  std::vector<const char*> lines(60, "x");
  play("wait 400\n");
  EXPECT_EQ(print(lines, std::nullopt), PrintOutcome::Printed);
  // Margin (79 - 1) / 2 = 39; 59 lines, a form feed, the 60th and the last form feed.
  std::string expected = "\r";
  for (int i = 0; i < 60; ++i) {
    expected += blanks(39) + "x\n\r";
    if (i == 58) expected += "\f";
  }
  expected += "\f";
  EXPECT_EQ(paper->bytes(), expected);
}

TEST_F(PrintTextTest, LinesAreMappedCentredAndIndented) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    std::string body;
  };
  // Named here because the table below stores its c_str(), which must stay valid through the loop.
  const std::string wide(85, 'w');
  const Case cases[] = {
      // Longest 3: margin (79 - 3) / 2 = 38.
      {"box characters", {"\xC9\xCD\xBB"}, blanks(38) + "+-+\n\r"},
      // The longest (70) gives margin (79 - 70) / 2 = 4; the centred line is " " + " Hi" +
      // LF CR, 6 bytes, right-aligned in (80 + 6) / 2 = 43: 37 blanks, then its own 2.
      {"centred whatever the margin",
       {"\x03Hi", "1234567890123456789012345678901234567890123456789012345678901234567890"},
       blanks(39) + "Hi\n\r" + blanks(4) +
           "1234567890123456789012345678901234567890123456789012345678901234567890\n\r"},
      // Longest 85: (79 - 85) / 2 = -3, at least one blank.
      {"a line wider than the page", {wide.c_str()}, " " + wide + "\n\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = paper->bytes().size();
    std::vector<std::string> keep(c.lines.begin(), c.lines.end());
    std::vector<const char*> lines;
    for (const std::string& l : keep) lines.push_back(l.c_str());
    play("wait 20\n");
    // Stops the whole test on failure, since comparing the bytes of an unfinished job would tell
    // nothing more.
    ASSERT_EQ(print(lines), PrintOutcome::Printed);
    EXPECT_EQ(paper->bytes().substr(before), kTitleBlock + c.body + "\f");
  }
}

// Covers both forms of an empty text: a table holding just the closing null, and no table at all.
// The second job adds only its carriage return and form feed to the paper.
TEST_F(PrintTextTest, AnEmptyTextPrintsTheTitleAndAFormFeed) {
  play("wait 4\n");
  EXPECT_EQ(print({}), PrintOutcome::Printed);
  EXPECT_EQ(paper->bytes(), kTitleBlock + "\f");
  EXPECT_EQ(printTextPage(*requester, nullptr, std::nullopt, kColours), PrintOutcome::Printed);
  EXPECT_EQ(paper->bytes(), kTitleBlock + "\f\r\f");
}

// The title block is the first thing sent, so when its first byte is refused not even the carriage
// return reaches the paper.
TEST_F(PrintTextTest, APrinterThatIsOffFailsTheFirstWriteAndSendsNothingElse) {
  paper->setIdleStatus(host::kPrinterNotResponding);
  play("wait 4\n");
  EXPECT_EQ(print({"one", "two"}), PrintOutcome::Failed);
  EXPECT_EQ(paper->bytes(), "");
  EXPECT_EQ(progressWindows(), 0);
}

// The limit falls 5 blanks into the 38-blank margin of "two". The paper must end right there: no
// rest of the line, no third line and no closing form feed.
TEST_F(PrintTextTest, AFailedLineClosesTheProgressWindowWithoutAFormFeed) {
  // After the title block and the first line (margin (79 - 3) / 2 = 38: 38 + 3 + 2 bytes).
  paper->failAfter(kTitleBlock.size() + 43 + 5, host::kPrinterPaperOut);
  // The desktop as it is without the box, to compare with after it closed.
  std::vector<int> clean;
  // Every third pixel in both directions is enough to notice a box left behind. The loop after the
  // print must visit the same points in the same order, or the two vectors could not be compared.
  for (int y = 20; y < 460; y += 3)
    for (int x = 0; x < 640; x += 3) clean.push_back(h.vga().pixel(0, x, y));
  play("wait 20\n");
  EXPECT_EQ(print({"one", "two", "six"}), PrintOutcome::Failed);
  EXPECT_EQ(paper->bytes(), kTitleBlock + blanks(38) + "one\n\r" + blanks(5));
  EXPECT_EQ(progressWindows(), 0);
  std::vector<int> after;
  for (int y = 20; y < 460; y += 3)
    for (int x = 0; x < 640; x += 3) after.push_back(h.vga().pixel(0, x, y));
  EXPECT_EQ(after, clean) << "the box left its picture on the desktop";
}

TEST_F(PrintTextTest, WithoutATitleAFailedCarriageReturnIsReported) {
  NotingBox box;
  paper->setIdleStatus(host::kPrinterNotResponding);
  // The critical error (Cancel), then "Printing NOT successful" (its one button).
  play("wait 2\nkey Esc\nwait 2\nkey Enter\nwait 2\n");
  EXPECT_EQ(print({"one"}, std::nullopt), PrintOutcome::Failed);
  // Guards the index below. Only the second message is checked word for word; the first is the
  // critical error that Esc answers.
  ASSERT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(box.shown[1], "\x03Printing NOT successful");
  EXPECT_EQ(paper->bytes(), "");
}

// How many lines get out before Esc is left open, so the test checks the shape instead: whole
// lines of 39 + 1 + 2 = 42 bytes, at least one, then a single form feed. The count must stay below
// 57, because a full first page would add a form feed of its own and upset the division.
TEST_F(PrintTextTest, EscBetweenLinesStopsAndEjectsThePage) {
  std::vector<const char*> lines(100, "x");
  play("wait 5\nkey Esc\nwait 4\n");
  EXPECT_EQ(print(lines), PrintOutcome::Cancelled);
  const std::string bytes = paper->bytes();
  const std::string line = blanks(39) + "x\n\r";
  // Also keeps the subtraction below from wrapping around, as sizes are unsigned.
  ASSERT_GT(bytes.size(), kTitleBlock.size() + 1);
  const std::string body = bytes.substr(kTitleBlock.size(), bytes.size() - kTitleBlock.size() - 1);
  EXPECT_EQ(body.size() % line.size(), 0u);
  const std::size_t printed = body.size() / line.size();
  EXPECT_GT(printed, 0u);
  EXPECT_LT(printed, 57u);
  EXPECT_EQ(bytes.back(), '\f');
  EXPECT_EQ(progressWindows(), 0);
}

// Three lines give exactly three broadcasts, so the title block and the form feed are not
// announced.
TEST_F(PrintTextTest, EachPrintedLineIsBroadcastWithTheRequester) {
  auto* listener = new PrintedListener(requester);
  desktop->insert(listener);
  play("wait 20\n");
  EXPECT_EQ(print({"a", "b", "c"}), PrintOutcome::Printed);
  EXPECT_EQ(listener->heard, 3);
}

// Drives the progress window by hand, without a print job, and measures the bar from the pixels on
// the screen.
class ProgressWindowTest : public DesktopTest {
 protected:
  // The window is centred, so its place on the screen is not the 0, 0 of the rectangle; the
  // measurements ask the bar for its position. Whoever opens a window here also closes it.
  ProgressWindow* open(std::int32_t total) {
    auto* w =
        new ProgressWindow(Rect(0, 0, 300, 70), 11, "Press ESC to cancel", kColours, total, 2, 1);
    w->options = static_cast<ViewOptions>(w->options | kOptCenterX | kOptCenterY);
    desktop->insert(w);
    return w;
  }
  // Sends to the window directly, with the number packed into the message's info argument. It
  // counts the lines before the one at hand: 4 stands for the fifth.
  void step(ProgressWindow* w, std::int32_t information) {
    (void)sendMessage(w, kEventBroadcast, kBroadcastProgress, progressInfo(information));
  }
  // The bar's pixels (fill colour 1) along its middle row.
  int barPixels(ProgressWindow* w) {
    const Point at = w->fill->toScreen(Point(0, 0));
    int n = 0;
    // Scans 300 columns, more than the 272 the bar may fill, so a bar that ran past its room would
    // show up as too high a count.
    for (int x = at.x; x < at.x + 300; ++x) n += h.vga().pixel(0, x, at.y + 5) == 1;
    return n;
  }
};

// Window 300 by 70: the client is 299 - 12 = 287 wide (last column 286) and 69 - 39 = 30 high
// (last row 29). room = 286 - 2 * 2 - 10 = 272; the bar is 29 - 4 - 11 = 14 (size form) high.
TEST_F(ProgressWindowTest, TheBarGrowsByTheLineJustPrinted) {
  // The width is information * room / total, rounded down. The product must be formed before the
  // division, since 4 / 10 alone would already be 0 in integers.
  struct Case {
    const char* name;
    std::int32_t total, information;
    int width;
  };
  const Case cases[] = {
      {"first of ten: empty", 10, 0, 0},
      {"fifth of ten", 10, 4, 108},              // 4 * 272 / 10 = 108
      {"last of ten: nine tenths", 10, 9, 244},  // 9 * 272 / 10 = 244
      // 29999 * 272 = 8159728, beyond 16 bits; / 30000 = 271.
      {"long text", 30000, 29999, 271},
      {"no lines: nothing to divide by", 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressWindow* w = open(c.total);
    EXPECT_EQ(w->room(), 272);
    // A new window shows no bar, so the pixels counted after the step come from that step.
    EXPECT_EQ(barPixels(w), 0);
    step(w, c.information);
    EXPECT_EQ(barPixels(w), c.width);
    EXPECT_EQ(w->fill->size.y, 14);
    w->close();
  }
}

TEST_F(ProgressWindowTest, TheBarSitsInsideTheBevelPanel) {
  ProgressWindow* w = open(10);
  // Relative to the view holding the bar, not to the screen, so centring the window does not
  // change it.
  EXPECT_EQ(w->fill->origin, Point(7, 7));  // 5 inset + 2 bevel
  step(w, 10);                              // a full bar: 10 * 272 / 10
  EXPECT_EQ(barPixels(w), 272);
  w->close();
}

}  // namespace winlib
