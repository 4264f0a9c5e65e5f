// Printing of the question file on the printer in memory: the bytes of whole runs, Esc
// between questions, printing in the middle of a test, a printer that is not ready, a file
// that ends early, and the printer's critical-error box answered R)etry and A)bort.
#include <gtest/gtest.h>

#include "host/bgi/bgi.h"
#include "quiz/boxes.h"
#include "quiz/tests/fixture.h"

namespace ponderoo::tests {
namespace {

// The title box closed with Enter; start-up is over well within 30 ticks.
constexpr char kStart[] = "key Enter\nwait 30\n";

// Question i of writeQuestions as printed: its line, an empty line, the five answers in file
// order (the correct one first).
std::string printed(int i) {
  const std::string k = std::to_string(i);
  return "Question " + k + "?\r\n\r\nRight " + k + "\r\nWrong " + k + " a\r\nWrong " + k +
         " b\r\nWrong " + k + " c\r\nWrong " + k + " d\r\n";
}
constexpr char kGap[] = "\r\n\r\n";  // after the first three of each group of four
constexpr char kFormFeed[] = "\f";

class Printing : public ProgramTest {
 protected:
  // F5 from the main screen, then Esc to quit; what the printer got.
  std::string printWith(const std::string& afterF5 = "") {
    play(std::string(kStart) + "key F5\n" + afterF5 + "wait 20\nkey Esc\n");
    EXPECT_EQ(run({"/nosound"}), 0);
    EXPECT_EQ(exitText(), "");
    return paper_->bytes();
  }
};

struct GoldenCase {
  const char* name;
  int questions;
  std::string bytes;
};

class PrintingGolden : public Printing, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(PrintingGolden, PrintsFourQuestionsToAPage) {
  writeQuestions(GetParam().questions);
  EXPECT_EQ(printWith(), GetParam().bytes);
  EXPECT_FALSE(paper_->runOpen());
  EXPECT_EQ(paper_->runs().size(), 1u);  // one job for the whole file
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PrintingGolden,
    ::testing::Values(
        // 4: one page, its form feed the only one (4 % 4 = 0, no extra).
        GoldenCase{
            "Four", 4,
            printed(1) + kGap + printed(2) + kGap + printed(3) + kGap + printed(4) + kFormFeed},
        // 5: the fifth alone on a second page, then the form feed for 5 % 4 = 1.
        GoldenCase{"Five", 5,
                   printed(1) + kGap + printed(2) + kGap + printed(3) + kGap + printed(4) +
                       kFormFeed + printed(5) + kGap + kFormFeed},
        // 8: two pages, each with its form feed, and none after (8 % 4 = 0).
        GoldenCase{"Eight", 8,
                   printed(1) + kGap + printed(2) + kGap + printed(3) + kGap + printed(4) +
                       kFormFeed + printed(5) + kGap + printed(6) + kGap + printed(7) + kGap +
                       printed(8) + kFormFeed}),
    CaseName{});

TEST_F(Printing, EscBetweenQuestionsStopsBeforeTheNext) {
  writeQuestions(5);
  // Typed while F5 (36-132 x 207-225) is held down, so they wait in the keyboard buffer:
  // one key is read before each question; the two "x" are dropped, Esc before the third
  // stops; 5 % 4 = 1 still gives the closing form feed.
  play(std::string(kStart) + "move 80 216\ndown left\nwait 2\nkey x x Esc\nup left\n" +
       "wait 20\nkey Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(paper_->bytes(), printed(1) + kGap + printed(2) + kGap + kFormFeed);
}

TEST_F(Printing, EscAtOnceOnAWholePagePrintsNothing) {
  writeQuestions(4);
  play(std::string(kStart) + "move 80 216\ndown left\nwait 2\nkey Esc\nup left\n" +
       "wait 20\nkey Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(paper_->bytes(), "");  // 4 % 4 = 0: not even a form feed
}

TEST_F(Printing, PerCentSignsAndLongLinesPrintAsTheyStand) {
  // 45 characters: broken at the blank at index 38, the last one up to index 39, so the
  // first line is 38 long; the answer line keeps its first 40 characters.
  write("QUESTION.PDR",
        "1\r\nIs 50% of %d%s %n the half of 100%, or 25% of\r\n100%\r\n%s\r\n%%\r\nx\r\n"
        "An answer that runs well past forty characters\r\n");
  EXPECT_EQ(printWith(), std::string("Is 50% of %d%s %n the half of 100%, or\r\n25% of\r\n\r\n") +
                             "100%\r\n%s\r\n%%\r\nx\r\n" +
                             "An answer that runs well past forty char\r\n" + kGap + kFormFeed);
}

TEST_F(Printing, FileEndingEarlyStopsTheRunCleanly) {
  // Three counted, one whole record and the start of a second.
  write("QUESTION.PDR", "3\r\nFirst?\r\nA\r\nB\r\nC\r\nD\r\nE\r\nSecond?\r\nA\r\n");
  EXPECT_EQ(printWith(), "First?\r\n\r\nA\r\nB\r\nC\r\nD\r\nE\r\n" + std::string(kGap) + kFormFeed);
}

TEST_F(Printing, DuringATestTheTestGoesOnWhereItWas) {
  writeQuestions(8);
  std::vector<std::string> questions;
  watch([&] {
    if (gRunning && (questions.empty() || questions.back() != gQuestion))
      questions.push_back(gQuestion);
  });
  std::string answers;
  for (int i = 0; i < 7; ++i) answers += "key 3\nwait 40\n";
  play(std::string(kStart) + "key F4\nwait 20\nkey 3\nwait 40\nkey F5\nwait 20\n" + answers +
       "key Enter\nwait 10\nkey Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(exitText(), "");
  EXPECT_EQ(gRightCount, 8);
  std::vector<std::string> want;
  for (int i = 1; i <= 8; ++i) want.push_back("Question " + std::to_string(i) + "?");
  EXPECT_EQ(questions, want);
  EXPECT_EQ(paper_->bytes().substr(0, printed(1).size()), printed(1));
  EXPECT_EQ(paper_->bytes().size(), 8 * printed(1).size() + 6 * 4 + 2);  // 6 gaps, 2 feeds
}

TEST_F(Printing, OnlyStatusNinetyIsReady) {
  struct Case {
    std::uint8_t status;
    bool ready;
  };
  // 90h not busy and selected; 10h selected but busy; D0h also acknowledging; 09h off.
  for (const Case c : {Case{0x90, true}, Case{0x10, false}, Case{0xD0, false}, Case{0x09, false}}) {
    paper_->setIdleStatus(c.status);
    EXPECT_EQ(printerReady(), c.ready) << int{c.status};
  }
}

TEST_F(Printing, PrinterNotReadyShowsTheErrorBoxAndPrintsNothing) {
  writeQuestions(4);
  paper_->setIdleStatus(0x10);
  bool box = false;
  watch([&] {
    box = box || (showsCentred(142, 497, 154, "Printer Error!", gColours.message) &&
                  showsCentred(142, 497, 164, "Please check your printer", gColours.message) &&
                  showsCentred(142, 497, 174, "and try again.", gColours.message));
  });
  EXPECT_EQ(printWith("wait 10\nkey Enter\n"), "");
  EXPECT_TRUE(box);
  EXPECT_EQ(h.mouse().showCounter(), 0);
}

// The printer fails part-way: its critical-error box.
class PrinterFault : public Printing {
 protected:
  PrinterFault() {
    writeQuestions(4);
    watch([this] {
      const bool up = showsCentred(142, 497, 170, "Device error: A)bort, R)etry", gColours.message);
      if (up && !boxUp) ++boxes;
      if (up && !boxUp && clearOnBox) paper_->clearFault();  // the paper is back
      boxUp = up;
    });
  }
  int boxes = 0;
  bool boxUp = false, clearOnBox = false;
};

TEST_F(PrinterFault, RetryWritesTheRestOnceThePaperIsBack) {
  clearOnBox = true;
  paper_->failAfter(30, host::kPrinterPaperOut);
  EXPECT_EQ(printWith("wait 10\nkey r\n"),
            printed(1) + kGap + printed(2) + kGap + printed(3) + kGap + printed(4) + kFormFeed);
  EXPECT_EQ(boxes, 1);
}

TEST_F(PrinterFault, AbortStopsTheRunAfterRetriesFailed) {
  paper_->failAfter(30, host::kPrinterPaperOut);
  // R with the paper still out writes again and fails again; A gives up: nothing more is
  // printed, not even the form feed, and the program goes on to its main screen.
  EXPECT_EQ(printWith("wait 10\nkey r\nwait 10\nkey a\n"), printed(1).substr(0, 30));
  EXPECT_GE(boxes, 1);
  EXPECT_FALSE(paper_->runOpen());
  EXPECT_EQ(h.mouse().showCounter(), 0);
}

}  // namespace
}  // namespace ponderoo::tests
