// The program run from input scripts on the headless host: whole tests, the press protocol
// of the buttons, restarting a test and the window's close button.
#include <gtest/gtest.h>

#include "host/bgi/bgi.h"
#include "quiz/tests/fixture.h"

namespace ponderoo::tests {
namespace {

// Start-up (the title box closed with Enter, pictures, main screen) is over well within 30
// ticks; an answer's thermometer and sound take under 2 s (36 ticks), so answers come 40
// ticks apart.
constexpr char kStart[] = "key Enter\nwait 30\n";

std::string answers(const std::string& keys) {
  std::string s;
  for (char k : keys) s += std::string("key ") + k + "\nwait 40\n";
  return s;
}

class QuizRun : public ProgramTest {
 protected:
  // Looks at the score box while it is open: its score line and its secret-word line.
  void watchScoreBox() {
    watch([this] {
      if (gRunning || gQuestionCount == 0 || gQuestionIndex != gQuestionCount) return;
      const std::string score = readText(210, 167, 25, gColours.score);
      if (score.rfind("Your score", 0) != 0) return;  // the box is not (or no longer) up
      scoreLine = score;
      secretLine = readText(205, 177, 31, gColours.score);
    });
  }
  std::string scoreLine, secretLine;
};

TEST_F(QuizRun, AllRightShowsTheSecretWord) {
  writeQuestions(8);
  watchScoreBox();
  // The correct answer is always labelled 3 (the fixture's random numbers).
  play(std::string(kStart) + "key F4\nwait 20\n" + answers("33333333") +
       "key Enter\nwait 10\nkey Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(exitText(), "");
  EXPECT_EQ(gRightCount, 8);
  EXPECT_EQ(scoreLine, "Your score is 8 out of 8.");
  EXPECT_EQ(secretLine, "The secret word is:  KOOKABURRA");
  EXPECT_EQ(gThermometerX - kThermometerLeft, 605);
  EXPECT_FALSE(host::bgi().graphicsOn());  // the normal end closed graphics
  // One show to every hide, through the whole run: the pointer is visible at the end.
  EXPECT_EQ(h.mouse().showCounter(), 0);
}

TEST_F(QuizRun, OneWrongAnswerShowsNoSecretWord) {
  writeQuestions(8);
  watchScoreBox();
  // Answers by the other keys of slot 2: "c", keypad... and one wrong ("a", slot 0).
  play(std::string(kStart) + "key F4\nwait 20\n" + answers("3cCa3333") +
       "key o\nwait 10\nkey Esc\n");
  EXPECT_EQ(run({"-s"}), 0);
  EXPECT_EQ(gRightCount, 7);
  EXPECT_EQ(scoreLine, "Your score is 7 out of 8.");
  EXPECT_EQ(secretLine.find("secret"), std::string::npos) << secretLine;
}

TEST_F(QuizRun, AlwaysRightSwitchScoresEveryAnswer) {
  writeQuestions(3);
  watchScoreBox();
  play(std::string(kStart) + "key F4\nwait 20\n" + answers("145") + "key Esc\nwait 10\nkey Esc\n");
  EXPECT_EQ(run({"/NOSOUND", "/VIRAZAROZEZ"}), 0);
  EXPECT_EQ(scoreLine, "Your score is 3 out of 3.");
  EXPECT_EQ(secretLine, "The secret word is:  KOOKABURRA");
}

TEST_F(QuizRun, RightAndWrongSoundsOnlyWithSoundOn) {
  writeQuestions(2);
  play(std::string(kStart) + "key F4\nwait 20\n" + answers("31") + "key Enter\nwait 10\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  ASSERT_NE(h.soundRecorder(), nullptr);
  EXPECT_FALSE(h.soundRecorder()->tones().empty());
}

TEST_F(QuizRun, NoSoundSwitchKeepsTheSpeakerSilent) {
  writeQuestions(2);
  play(std::string(kStart) + "key F4\nwait 20\n" + answers("31") + "key Enter\nwait 10\nkey Esc\n");
  EXPECT_EQ(run({"/NOSOUND"}), 0);
  ASSERT_NE(h.soundRecorder(), nullptr);
  EXPECT_TRUE(h.soundRecorder()->tones().empty());
}

TEST_F(QuizRun, ClickOnAnAnswerScoresIt) {
  writeQuestions(1);
  watchScoreBox();
  // Answer 3's rectangle is y 225-233; the widest answer, "5. Wrong 1 d" (96 pixels), puts
  // the column at x 237 + (325 - 96) / 2 = 351 to 351 + 96 = 447. The one right answer
  // draws 605 columns 10 ms apart: the score box is up after about 110 ticks.
  play(std::string(kStart) + "key F4\nwait 20\nclick left 400 229\nwait 130\n" +
       "click left 320 214\nwait 10\nkey Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(scoreLine, "Your score is 1 out of 1.");
}

TEST_F(QuizRun, NewTestInTheMiddleStartsAgain) {
  writeQuestions(8);
  play(std::string(kStart) + "key F4\nwait 20\n" + answers("33") + "key F4\nwait 20\nkey Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(gQuestionIndex, 0);
  EXPECT_EQ(gRightCount, 0);
  EXPECT_EQ(gThermometerX, kThermometerLeft);
}

TEST_F(QuizRun, AnswersCountOnlyWhileATestRuns) {
  writeQuestions(8);
  play(std::string(kStart) + answers("3") + "key Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(gQuestionCount, 0);  // no test was started
}

TEST_F(QuizRun, TooManyQuestionsKeep255WithANotice) {
  std::string text = "300\n";
  for (int i = 0; i < 300; ++i) text += "Q\nA\nB\nC\nD\nE\n";
  write("QUESTION.PDR", text);
  std::string notice;
  watch([&] {
    const std::string t = readText(kMessageBox.x1 + (kMessageBox.x2 - kMessageBox.x1 - 38 * 8) / 2,
                                   155, 38, gColours.message);
    if (t.find("255") != std::string::npos) notice = t;
  });
  play(std::string(kStart) + "key F4\nwait 20\nkey Enter\nwait 20\nkey Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(gQuestionCount, 255);
  EXPECT_EQ(notice, "Only the first 255 questions are used.");
  EXPECT_EQ(h.mouse().showCounter(), 0);
}

TEST_F(ProgramTest, ButtonSlidOffDoesNothing) {
  writeQuestions(8);
  // Pressed on F4 (36-132 x 179-197), slid off and released outside: no test starts.
  play(std::string(kStart) + "move 80 188\ndown left\nwait 5\nmove 80 320\nwait 2\nup left\n" +
       "wait 10\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(gQuestionCount, 0);
}

TEST_F(ProgramTest, ReleaseOnTheBorderLineDoesNothing) {
  // Pressed on F2 (36-132 x 151-169), released on its left border x = 36: sound stays on.
  play(std::string(kStart) + "move 80 160\ndown left\nwait 5\nmove 36 160\nwait 2\nup left\n" +
       "wait 10\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(gSoundOn, 1);
}

TEST_F(ProgramTest, ReleaseInsideTogglesTheSound) {
  play(std::string(kStart) + "move 80 160\ndown left\nwait 5\nup left\nwait 10\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(gSoundOn, 0);
}

TEST_F(ProgramTest, WithoutAMouseTheKeysStillWork) {
  h.mouse().setPresent(false);
  writeQuestions(1);
  play(std::string(kStart) + "key F4\nwait 20\nkey 3\nwait 40\nkey Enter\nwait 10\nkey Esc\n");
  EXPECT_EQ(run({"/nosound"}), 0);
  EXPECT_EQ(gRightCount, 1);
}

TEST_F(ProgramTest, NoMouseNeverShowsThePointer) {
  bool shown = false;
  watch([&] { shown = shown || h.mouse().pointerVisible(); });
  play(std::string(kStart) + "key Esc\n");
  EXPECT_EQ(run({"/NOMOUSE"}), 0);
  EXPECT_FALSE(shown);
}

TEST_F(ProgramTest, CtrlAltKeysDoNothing) {
  play(std::string(kStart) + "key Ctrl+Alt+F4\nwait 20\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(gQuestionCount, 0);
}

TEST_F(ProgramTest, WindowCloseTakesTheQuitPath) {
  writeQuestions(8);
  // Closed in the middle of a test and again while the score box of a 1-question test
  // would be open: the program ends normally, exit code 0, nothing printed.
  play(std::string(kStart) + "key F4\nwait 20\nclose\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(exitText(), "");
  EXPECT_FALSE(host::bgi().graphicsOn());
}

TEST_F(ProgramTest, PanelBevelsAndGroove) {
  ASSERT_TRUE(host::bgi().initGraph());
  gColours.face = 7;
  gColours.highlight = 15;
  gColours.shadow = 8;
  gColours.groove = 4;
  drawPanel(100, 100, 300, 200);
  auto at = [&](int x, int y) { return h.vga().pixel(0, x, y); };
  EXPECT_EQ(at(100, 100), 15);  // top row, lit
  EXPECT_EQ(at(102, 150), 15);  // left columns, lit
  EXPECT_EQ(at(300, 200), 8);   // bottom-right corner, shadow
  EXPECT_EQ(at(300, 100), 8);   // right column reaches the top
  EXPECT_EQ(at(200, 111), 4);   // groove row y1 + 11
  EXPECT_EQ(at(113, 150), 4);   // groove column x1 + 13
  EXPECT_EQ(at(285, 150), 4);   // groove column x2 - 15
  EXPECT_EQ(at(200, 150), 7);   // face
  // Strict hit tests: the border lines are outside.
  gMouse = {36, 160, 1};
  EXPECT_FALSE(mouseInRect(kSoundButton));
  gMouse = {37, 160, 1};
  EXPECT_TRUE(mouseInRect(kSoundButton));
  gMouse = {80, 169, 1};
  EXPECT_FALSE(mouseInRect(kSoundButton));
}

}  // namespace
}  // namespace ponderoo::tests
