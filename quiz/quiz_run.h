// ponderoo's test: the question file read one record at a time, each question with its five
// answers (the correct one rotated into a random place), the scoring, the thermometer and the
// eight figures that grow with the right answers, the right and wrong sounds, and the score
// box, which shows the secret word after a perfect test.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/question_file.h"

namespace ponderoo {

// ---- Random numbers, 0 to 32767 as the C library's rand gives them.
void seedRandom(unsigned seed);
int nextRandom();
// Tests put their own numbers in; an empty function goes back to the generator.
void setRandomSource(std::function<int()> source);
// The correct answer's slot for a random number: (5 x random) / 32768, 0 to 4.
int correctSlotFor(int random);
// Where each answer of the file goes: the k-th (0 the correct one) to slot (r + k) mod 5.
int slotOfFileAnswer(int correctSlot, int k);

// ---- Arithmetic of a test of n questions (1 to 255).
// Threshold k (0-6) = floor((k + 1) x n / 8): figure k + 2 comes with the right answer
// that finds the right count equal to it.
std::array<int, 7> figureThresholds(int n);
// floor(605 x 1000 / n): thousandths of a pixel one right answer adds.
std::uint32_t thermometerStep(int n);

// ---- The question on screen: lines of at most 39 characters, broken at the last blank.
inline constexpr std::size_t kLineWidth = 39;
std::vector<std::string> wrapQuestion(std::string_view text);

// ---- Test state.
extern bool gRunning;
extern int gQuestionCount;  // N
extern int gQuestionIndex;  // answered so far
extern int gCorrectSlot;
extern int gRightCount;
extern std::array<std::string, 5> gAnswers;  // "k. " and the answer, slot by slot
extern std::string gQuestion;
extern int gAnswerX1, gAnswerX2;  // the x of all five answer rectangles
extern int gThermometerX;

// ---- Steps.
void startQuiz();
void readQuestion();
void drawQuestion();
void drawAnswers();
void showStartPrompt();
void scoreAnswer(int slot);
void advanceThermometer();
void playTone(std::uint32_t hz, std::uint32_t millis);
void playRightSound();
void playWrongSound();
void showTestCompleted(int x1, int y1, int x2, int y2);

// ---- The secret word: stored scrambled, shown after a perfect test.
extern const char kStoredSecretWord[];
// Character i has i + 1 added when i is odd and subtracted when i is even (8-bit).
std::string unscrambleSecretWord(std::string_view stored);

// ---- The question file for printing.
// QUESTION.PDR opened on its own, from its start; empty when it cannot be found or opened.
std::unique_ptr<ByteSource> openQuestionBytes();
// The running test's own question file, read from its start while this lives; when it goes,
// the file is back where the test was reading, so the test goes on with its next question.
// Only while a test runs (gRunning).
class RewoundQuestionFile {
 public:
  RewoundQuestionFile();
  ~RewoundQuestionFile();
  RewoundQuestionFile(const RewoundQuestionFile&) = delete;
  RewoundQuestionFile& operator=(const RewoundQuestionFile&) = delete;
  ByteSource& bytes();

 private:
  std::size_t position_ = 0;
};

// Closes the question file and frees the test's texts (releaseAll).
void releaseQuiz();
// No test, as at start (for runs in one process).
void resetQuizState();

}  // namespace ponderoo
