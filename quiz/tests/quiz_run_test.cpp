// The quiz's arithmetic and texts: thresholds, thermometer and figures, the rotation of the
// answers, the 39-column wrap, the question file reader and the secret word.
#include <gtest/gtest.h>

#include "host/bgi/bgi.h"
#include "quiz/question_file.h"
#include "quiz/tests/fixture.h"

namespace ponderoo::tests {
namespace {

struct ProgressCase {
  const char* name;
  int n;
  std::array<int, 7> thresholds;
  std::uint32_t step;
  std::vector<int> figures;  // the figure (2-8) each right answer brings, 0 for none
  int columns;               // drawn after n right answers
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class Progress : public ProgramTest, public ::testing::WithParamInterface<ProgressCase> {};

// Every answer right: the columns the thermometer grows by and the figures that come.
TEST_P(Progress, ThresholdsThermometerAndFigures) {
  const ProgressCase& c = GetParam();
  EXPECT_EQ(figureThresholds(c.n), c.thresholds);
  EXPECT_EQ(thermometerStep(c.n), c.step);

  writeQuestions(c.n);
  ASSERT_TRUE(host::bgi().initGraph());
  gColours.thermometer = 12;
  startQuiz();
  std::vector<int> figures;
  host::Bgi& g = host::bgi();
  for (int i = 0; i < c.n; ++i) {
    g.setSolidFill(13);
    g.bar(0, 350, 639, 440);
    advanceThermometer();
    ++gRightCount;
    int figure = 0;
    for (int k = 1; k < 8; ++k) {
      for (int x = kFigureX[k]; x < kFigureX[k] + 20 && figure == 0; ++x) {
        for (int y = kFigureY; y < kFigureY + 20 && figure == 0; ++y) {
          if (h.vga().pixel(0, x, y) != 13) figure = k + 1;
        }
      }
    }
    figures.push_back(figure);
  }
  if (c.n <= 8) {
    EXPECT_EQ(figures, c.figures);
  } else {
    // Figure k + 2 at the right answer that finds thresholds[k] right answers before it.
    for (std::size_t k = 0; k < 7; ++k) {
      EXPECT_EQ(figures[static_cast<std::size_t>(c.thresholds[k])], static_cast<int>(k) + 2);
    }
  }
  EXPECT_EQ(gThermometerX - kThermometerLeft, c.columns);
  // The track is drawn without a gap, in the thermometer's colour, and no further.
  for (int x = kThermometerLeft; x < gThermometerX; ++x)
    for (int y = kThermometerTop; y <= kThermometerBottom; ++y)
      ASSERT_EQ(h.vga().pixel(0, x, y), 12) << x << "," << y;
  EXPECT_LE(gThermometerX, 622);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Progress,
    ::testing::Values(
        // floor(605000 / 1) = 605000: the one answer draws 605 columns and figure 2.
        ProgressCase{"One", 1, {0, 0, 0, 0, 0, 0, 0}, 605000, {2}, 605},
        // Thresholds floor((k+1)*5/8): 0 1 1 2 3 3 4. Right counts before the answers are
        // 0..4: figures 2, 3, 5, 6, 8 (4 and 7 never). Step 121000: 121 columns each.
        ProgressCase{"Five", 5, {0, 1, 1, 2, 3, 3, 4}, 121000, {2, 3, 5, 6, 8}, 605},
        // Thresholds 1..7: nothing at the first answer, figures 2-8 at the second to the
        // eighth. Step 75625: 75 or 76 columns an answer, 8 * 75625 / 1000 = 605 in all.
        ProgressCase{"Eight", 8, {1, 2, 3, 4, 5, 6, 7}, 75625, {0, 2, 3, 4, 5, 6, 7, 8}, 605},
        // floor(k+1)*255/8: 31 63 95 127 159 191 223; step floor(605000/255) = 2372;
        // 255 * 2372 = 604860: 604 columns.
        ProgressCase{"Max", 255, {31, 63, 95, 127, 159, 191, 223}, 2372, {}, 604}),
    CaseName{});

TEST(ThermometerTest, EightQuestionsGrowBy75Or76) {
  // Target - drawn in thousandths: 75625 -> 75, 151250 - 75000 -> 76, ... carried fractions.
  std::uint32_t target = thermometerStep(8), drawn = 0;
  std::vector<std::uint32_t> got;
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t columns = (target - drawn) / 1000;
    got.push_back(columns);
    drawn += columns * 1000;
    target += thermometerStep(8);
  }
  EXPECT_EQ(got, (std::vector<std::uint32_t>{75, 76, 75, 76, 76, 75, 76, 76}));
}

struct RotationCase {
  const char* name;
  int random;
  int slot;
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class Rotation : public ProgramTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(Rotation, CorrectAnswerStandsAtTheRandomSlot) {
  EXPECT_EQ(correctSlotFor(GetParam().random), GetParam().slot);
  const int random = GetParam().random;
  setRandomSource([random] { return random; });
  writeQuestions(1);
  startQuiz();
  readQuestion();
  const int r = GetParam().slot;
  EXPECT_EQ(gCorrectSlot, r);
  // The file's answers go to r, r + 1, ... mod 5, each labelled by its slot.
  const char* file[5] = {"Right 1", "Wrong 1 a", "Wrong 1 b", "Wrong 1 c", "Wrong 1 d"};
  for (int k = 0; k < 5; ++k) {
    const int slot = (r + k) % 5;
    EXPECT_EQ(gAnswers[static_cast<std::size_t>(slot)], std::to_string(slot + 1) + ". " + file[k]);
  }
}

// r = (5 x random) / 32768: 6553 * 5 = 32765 -> 0; 6554 -> 32770 -> 1; 13107 -> 65535 -> 1;
// 13108 -> 65540 -> 2; 19660 -> 98300 -> 2; 19661 -> 98305 -> 3; 26215 -> 131075 -> 4;
// 32767 -> 163835 -> 4.
INSTANTIATE_TEST_SUITE_P(
    Randoms, Rotation,
    ::testing::Values(RotationCase{"Zero", 0, 0}, RotationCase{"TopOfZero", 6553, 0},
                      RotationCase{"One", 6554, 1}, RotationCase{"TopOfOne", 13107, 1},
                      RotationCase{"Two", 13108, 2}, RotationCase{"TopOfTwo", 19660, 2},
                      RotationCase{"Three", 19661, 3}, RotationCase{"Four", 26215, 4},
                      RotationCase{"TopOfFour", 32767, 4}),
    CaseName{});

struct WrapCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksAt39Columns) { EXPECT_EQ(wrapQuestion(GetParam().text), GetParam().lines); }

const std::string k39 = "Which of these is the largest of them ?";  // 39 characters
const std::string kWord45(45, 'x');

INSTANTIATE_TEST_SUITE_P(
    Texts, Wrap,
    ::testing::Values(
        WrapCase{"Short", "Which planet?", {"Which planet?"}}, WrapCase{"Empty", "", {}},
        // Exactly 39 with blanks: broken anyway, the last word on its own line.
        WrapCase{"Exactly39WithBlanks", k39, {"Which of these is the largest of them", "?"}},
        WrapCase{"Exactly39NoBlanks", std::string(39, 'y'), {std::string(39, 'y')}},
        // 45 letters: 39, then the last 6.
        WrapCase{"LongWord", kWord45, {std::string(39, 'x'), std::string(6, 'x')}},
        // The 40th character is a blank: the line is the 39 before it, the blank skipped.
        WrapCase{"BlankAfter39", std::string(39, 'a') + " bc", {std::string(39, 'a'), "bc"}},
        // Only one blank after a break is skipped.
        WrapCase{"TwoBlanks", std::string(39, 'a') + "  bc", {std::string(39, 'a'), " bc"}},
        WrapCase{"ThreeLines",
                 "The quick brown fox jumps over the lazy dog and then runs far away into the "
                 "deep dark wood",
                 {"The quick brown fox jumps over the lazy", "dog and then runs far away into the",
                  "deep dark wood"}}),
    CaseName{});

struct CountCase {
  const char* name;
  std::string text;
  QuestionCount::Status status;
  int count;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountLine : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountLine, ReadsOneToTwoHundredFiftyFive) {
  MemoryBytes bytes(std::span(reinterpret_cast<const std::uint8_t*>(GetParam().text.data()),
                              GetParam().text.size()));
  LineReader lines(bytes);
  const QuestionCount got = readQuestionCount(lines);
  EXPECT_EQ(got.status, GetParam().status);
  EXPECT_EQ(got.count, GetParam().count);
}

using S = QuestionCount::Status;
INSTANTIATE_TEST_SUITE_P(
    Lines, CountLine,
    ::testing::Values(
        CountCase{"Five", "5\r\n", S::Ok, 5}, CountCase{"Max", "255\n", S::Ok, 255},
        CountCase{"Zero", "0\n", S::None, 0}, CountCase{"Letters", "abc\n", S::None, 0},
        CountCase{"NoLine", "", S::None, 0}, CountCase{"Negative", "-3\n", S::None, 0},
        // 256 would be 0 in 8 bits; 999 would be 231: both keep 255.
        CountCase{"JustTooMany", "256\n", S::TooMany, 255},
        CountCase{"FarTooMany", "999\n", S::TooMany, 255},
        // Three characters count: "1000" is 100.
        CountCase{"FourDigits", "1000\n", S::Ok, 100}, CountCase{"NoLineFeed", "7", S::Ok, 7}),
    CaseName{});

TEST(QuestionFileTest, LinesAreCutAndTheEndIsNoHang) {
  const std::string question(400, 'q'), answer(50, 'a');
  std::string text = question + "\n" + answer + "\n1\n2\n3\n4";  // the last without a LF
  MemoryBytes bytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  LineReader lines(bytes);
  QuestionRecord r;
  ASSERT_TRUE(readQuestionRecord(lines, r));
  EXPECT_EQ(r.question, std::string(319, 'q'));
  EXPECT_EQ(r.answers[0], std::string(37, 'a'));
  EXPECT_EQ(r.answers[4], "4");
  EXPECT_FALSE(readQuestionRecord(lines, r));  // the file has ended
}

TEST(QuestionFileTest, CtrlZEndsTheData) {
  const std::string text = "Q\nA\nB\x1A\nC\nD\nE\n";
  MemoryBytes bytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  LineReader lines(bytes);
  QuestionRecord r;
  EXPECT_FALSE(readQuestionRecord(lines, r));
}

TEST_F(ProgramTest, CountOfZeroIsRefused) {
  write("QUESTION.PDR", "0\r\n");
  ASSERT_TRUE(host::bgi().initGraph());
  EXPECT_THROW(startQuiz(), host::ProgramExit);
  EXPECT_NE(exitText().find("holds no questions"), std::string::npos) << exitText();
}

TEST_F(ProgramTest, MissingQuestionFileIsFatal) {
  setDataDirectories({dir_.path()});
  ASSERT_TRUE(host::bgi().initGraph());
  EXPECT_THROW(startQuiz(), host::ProgramExit);
  EXPECT_EQ(exitText(), "Error openning quiz file, QUESTION.PDR.");
}

TEST_F(ProgramTest, FileEndingBeforeItsRecordsIsFatal) {
  write("QUESTION.PDR", "3\nQ1\nA\nB\nC\nD\nE\nQ2\nA\n");
  ASSERT_TRUE(host::bgi().initGraph());
  startQuiz();
  readQuestion();
  EXPECT_EQ(gQuestion, "Q1");
  gQuestionIndex = 1;
  EXPECT_THROW(readQuestion(), host::ProgramExit);
  EXPECT_EQ(exitText(), "The quiz file QUESTION.PDR ends before question 2 is complete.\n");
}

TEST(SecretWordTest, UnscramblesByAlternatingSteps) {
  // i = 0: -1, i = 1: +2, i = 2: -3 ...: "BAF" -> 'A', 'C', 'C'.
  EXPECT_EQ(unscrambleSecretWord("BAF"), "ACC");
  EXPECT_EQ(unscrambleSecretWord(kStoredSecretWord), "KOOKABURRA");
  EXPECT_EQ(unscrambleSecretWord(std::string_view("L\0M", 3)), "K");  // up to the NUL
}

}  // namespace
}  // namespace ponderoo::tests
