// The contest entry form, read back byte for byte from the in-memory printer.
#include "cipher-puzzle/contest_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cipher-puzzle/tests/fixture.h"
#include "host/printer/testing/memory_printer.h"
#include "window-library/critical_error.h"
#include "window-library/framed_text_view.h"

namespace glyphant {

namespace {

using winlib::NotingBox;

// Each test gets the whole application plus a DOS view whose printer keeps its bytes in memory. A
// test lines up keystrokes, calls printContestForm(), then compares what reached the paper with
// wholeForm().
class ContestFormTest : public GlyphAppTest {
 protected:
  // Declared before dos, which is built from its path and, as members are destroyed in reverse
  // order, goes away before it.
  winlib::TempDir dir{"glyphant-print"};
  host::Dos dos{host::DriveMap::parse("C=" + dir.string()), dir.string()};
  // Borrowed: the printer held by dos owns the sink, so this is valid only while dos keeps that
  // printer.
  host::MemoryPrinter* paper = nullptr;

  void SetUp() override {
    GlyphAppTest::SetUp();
    auto sink = std::make_unique<host::MemoryPrinter>();
    // Taken before the move below, which leaves sink null.
    paper = sink.get();
    dos.setPrinter(std::make_unique<host::Printer>(std::move(sink)));
  }

  // The steps are queued first because printContestForm() runs its boxes itself and returns only
  // when they have been answered.
  bool print(const std::string& steps) {
    play(steps);
    return app->printContestForm();
  }

  // Counts the boxes on the desktop's own list of views. The transcript in seen can't serve here,
  // as it records only the modal view.
  int printingBoxes() const {
    int n = 0;
    for (winlib::View* v = winlib::gDesktop->first; v != nullptr; v = v->next)
      if (auto* d = dynamic_cast<winlib::Dialog*>(v); d != nullptr && d->title == "Printing") ++n;
    return n;
  }
};

std::string rule(int n) { return std::string(static_cast<std::size_t>(n), '_'); }

// The whole form as the printer gets it: the probe CR, then every line with LF CR after it,
// then the bare form feed.
std::string wholeForm() {
  // Labels are padded to 17 columns, so with the indent of 7 each address rule starts after column
  // 24. Blank rows are extra line feeds inside one line's ending: CR LF LF LF CR goes down three
  // rows, leaving two blank.
  const std::string in = "       ";  // the indent
  std::string f = "\r";
  f += "\r\n" + in + "Halvorn PC Glyphant Contest Entry Form\r\n\n\n\r";
  f += in + "           Name: " + rule(48) + "\n\r";
  f += in + "        Address: " + rule(48) + "\n\r";
  f += in + "                 " + rule(48) + "\n\r";
  f += in + " City/State/Zip: " + rule(48) + "\n\r";
  f += in + "Customer Number: " + rule(48) + "\r\n\n\n\n\r";
  f += in + "Glyphant Contest Answers\r\n\n\n\r";
  for (const char* n : {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"})
    f += in + n + ".  " + rule(47) + "\r\n\n\r";
  f += "\r\n\n\n\n\r";
  f += in + "Mail contest entries to:\r\n\n\r";
  f += in + "Halvorn PC Glyphant Contest\n\r";
  f += in + "Post Office Box 4417\n\r";
  f += in + "Quillmoor Falls, OR 97999\r\n\n\n\r";
  f += in + "All entries must be postmarked no later than April 30, 1996.\n\r";
  f += "\f";
  return f;
}

}  // namespace

TEST_F(ContestFormTest, YesPrintsTheWholeFormAsOneJob) {
  EXPECT_TRUE(print("wait 2\nkey y\nwait 80\n"));
  EXPECT_EQ(paper->bytes(), wholeForm());
  EXPECT_EQ(paper->runs().size(), 1u);
  EXPECT_FALSE(paper->runOpen());
  EXPECT_EQ(boxes, (std::vector<Box>{{"Confirmation", "Ok to print?"}}));
  EXPECT_EQ(printingBoxes(), 0);
}

TEST_F(ContestFormTest, NoPrintsNothingAndShowsNoBox) {
  EXPECT_FALSE(print("wait 2\nkey n\nwait 4\n"));
  EXPECT_EQ(paper->bytes(), "");
  EXPECT_EQ(printingBoxes(), 0);
}

TEST_F(ContestFormTest, EscMidFormEjectsThePageAndClosesTheBox) {
  // The box sits on the desktop while the form prints; the desktop is clean after it.
  std::vector<int> clean;
  for (int y = 20; y < 460; y += 4)
    for (int x = 0; x < 640; x += 4) clean.push_back(h.vga().pixel(0, x, y));
  int seenBox = 0;
  // The fixture's timer hook calls libraryHook each tick, so replacing it adds a step. The old
  // hook moves into the lambda and must still run, since it feeds the queued keys.
  libraryHook = [hook = std::move(libraryHook), this, &seenBox] {
    if (hook) hook();
    seenBox = std::max(seenBox, printingBoxes());
  };
  EXPECT_FALSE(print("wait 2\nkey y\nwait 6\nkey Esc\nwait 40\n"));
  const std::string bytes = paper->bytes();
  const std::string form = wholeForm();
  // More than the probe CR and the form feed, so part of the form was printed before Esc.
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(bytes.back(), '\f');
  const std::string before = bytes.substr(0, bytes.size() - 1);
  // The form's own form feed is left out of the count, so a form printed to its end would fail
  // here.
  EXPECT_LT(before.size(), form.size() - 1);
  EXPECT_EQ(form.substr(0, before.size()), before) << "a line was cut off";
  // The highest count over the ticks: the box did appear, and never twice at once.
  EXPECT_EQ(seenBox, 1);
  EXPECT_EQ(printingBoxes(), 0);
  std::vector<int> after;
  for (int y = 20; y < 460; y += 4)
    for (int x = 0; x < 640; x += 4) after.push_back(h.vga().pixel(0, x, y));
  EXPECT_EQ(after, clean);
}

// The critical-error box comes first (its Retry is the one way to finish the form once the
// printer is back), then "Printing NOT successful" says how it ended.
TEST_F(ContestFormTest, APrinterThatIsOffFailsTheProbe) {
  NotingBox box;
  paper->setIdleStatus(host::kPrinterNotResponding);
  // Esc gives up at the critical-error box; Enter closes the message after it.
  EXPECT_FALSE(print("wait 2\nkey y\nwait 4\nkey Esc\nwait 4\nkey Enter\nwait 4\n"));
  EXPECT_EQ(paper->bytes(), "");
  EXPECT_EQ(box.shown, (std::vector<std::string>{"\x03Printer not responding (15h)",
                                                 "\x03Printing NOT successful"}));
  EXPECT_EQ(box.takeError(), 0) << "the failure was cleared";
  EXPECT_EQ(printingBoxes(), 0);
}

TEST_F(ContestFormTest, RetryAfterTheRunOutOfPaperFinishesTheForm) {
  NotingBox box;
  // The first 200 bytes are accepted. The probe CR (1), the heading (52) and the name and address
  // lines (74 each) make 201, so the fault falls between the address line's LF and its CR.
  paper->failAfter(200, host::kPrinterPaperOut);
  // The paper goes back in while the box asks.
  libraryHook = [hook = std::move(libraryHook), this] {
    if (hook) hook();
    // Waiting for busy() lets the fault strike before it is cleared.
    if (winlib::gCriticalErrorBox->busy()) paper->clearFault();
  };
  play("wait 2\nkey y\nwait 20\nkey Alt+R\nwait 80\n");
  EXPECT_TRUE(app->printContestForm());
  // Equality shows that Retry went on from byte 200, with nothing repeated or lost.
  EXPECT_EQ(paper->bytes(), wholeForm());
  EXPECT_EQ(box.shown, (std::vector<std::string>{"\x03Printer out of paper (1Ch)"}));
}

TEST_F(ContestFormTest, AFailureMidFormIsReportedAndTheFormStaysUnfinished) {
  NotingBox box;
  paper->failAfter(200, host::kPrinterPaperOut);
  EXPECT_FALSE(print("wait 2\nkey y\nwait 20\nkey Esc\nwait 4\nkey Enter\nwait 4\n"));
  // Unlike a cancel with Esc while printing, no form feed follows the accepted bytes.
  EXPECT_EQ(paper->bytes(), wholeForm().substr(0, 200));
  EXPECT_EQ(box.shown, (std::vector<std::string>{"\x03Printer out of paper (1Ch)",
                                                 "\x03Printing NOT successful"}));
  EXPECT_EQ(printingBoxes(), 0);
}

TEST(ToPrintableLine, MapsACopyAndEndsItWithLineFeedReturn) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  // An empty line still gets its LF CR, so it moves the paper down one row.
  const Case cases[] = {
      {"box characters", "\xC9\xCD\xBB", "+-+\n\r"},
      {"arrows", "\x10\x11", "><\n\r"},
      {"the centre mark is not mapped here", "\x03x", "\x03x\n\r"},
      {"empty", "", "\n\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = c.in;
    EXPECT_EQ(toPrintableLine(source), c.out);
    EXPECT_EQ(source, c.in);
  }
}

}  // namespace glyphant
