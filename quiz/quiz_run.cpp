/*
 * Runs the test from the opened question file to the score box. startQuiz loads the file, reads
 * the count and derives the thresholds and the thermometer step; readQuestion then takes one
 * record at a time into the globals that the drawing functions show. scoreAnswer drives the rest:
 * it scores a slot, then either brings up the next question or closes the file and shows the
 * score. The record reader only moves forward, so questions come in file order. Printing can
 * borrow the same bytes in mid-test through RewoundQuestionFile.
 */
#include "quiz/quiz_run.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "host/bgi/bgi.h"
#include "host/core/host.h"
#include "host/dos/file_drive.h"
#include "quiz/boxes.h"
#include "quiz/main_screen.h"
#include "quiz/question_file.h"
#include "quiz/startup.h"

namespace ponderoo {

bool gRunning = false;
int gQuestionCount = 0;
int gQuestionIndex = 0;
int gCorrectSlot = 0;
int gRightCount = 0;
std::array<std::string, 5> gAnswers;
std::string gQuestion;
int gAnswerX1 = 0, gAnswerX2 = 0;
// The next column to be drawn; it moves right by one for each line of the thermometer.
int gThermometerX = kThermometerLeft;

// "KOOKABURRA".
const char kStoredSecretWord[] = "LMRGF<\\J[7";

namespace {

constexpr char kQuestionFileName[] = "QUESTION.PDR";

std::uint32_t gRandomState = 1;
std::function<int()> gRandomSource;

std::array<int, 7> gThresholds{};
// All three are in thousandths of a pixel. Target is where the next right answer should bring the
// thermometer, Drawn what the whole columns so far amount to.
std::uint32_t gThermometerStep = 0, gThermometerTarget = 0, gThermometerDrawn = 0;

// The question file, read whole when it is opened (a small text file): through the host's
// DOS view, so that a disk fault meets the critical-error box, and the line reads after it
// cannot fail half-way.
class FileBytes final : public ByteSource {
 public:
  explicit FileBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int next() override { return at_ < bytes_.size() ? bytes_[at_++] : -1; }
  std::size_t position() const { return at_; }
  void seek(std::size_t position) { at_ = std::min(position, bytes_.size()); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Null when the file is not found or cannot be read.
std::unique_ptr<FileBytes> readQuestionFile() {
  const std::optional<std::filesystem::path> path = findProgramFile(kQuestionFileName);
  if (!path) return nullptr;
  host::FileBytesRead read = host::readWholeFile(*path);
  if (read.error) return nullptr;
  return std::make_unique<FileBytes>(std::move(read.bytes));
}

// The one open question file and its line reader.
struct QuestionFile {
  // bytes has to stay declared before lines: members are initialised in declaration order, and
  // lines keeps a reference to *bytes.
  explicit QuestionFile(std::unique_ptr<FileBytes> file) : bytes(std::move(file)), lines(*bytes) {}
  std::unique_ptr<FileBytes> bytes;
  LineReader lines;
};
std::unique_ptr<QuestionFile> gQuestionFile;

void fillQuestionArea() {
  host::bgi().setSolidFill(gColours.questionArea);
  host::bgi().bar(kQuestionArea.x1, kQuestionArea.y1, kQuestionArea.x2, kQuestionArea.y2);
}

}  // namespace

void seedRandom(unsigned seed) { gRandomState = seed; }

int nextRandom() {
  // The mask holds a substituted source to the same 0 to 32767 range that correctSlotFor relies
  // on.
  if (gRandomSource) return gRandomSource() & 0x7FFF;
  // Unsigned arithmetic wraps at 32 bits, which the generator depends on; the result is bits 16 to
  // 30 of the new state.
  gRandomState = gRandomState * 22695477u + 1u;
  return static_cast<int>((gRandomState >> 16) & 0x7FFF);
}

void setRandomSource(std::function<int()> source) { gRandomSource = std::move(source); }

int correctSlotFor(int random) {
  // 6553 gives 32765 / 32768 = 0, 6554 gives 32770 / 32768 = 1, and the largest number, 32767,
  // gives 4.
  return static_cast<int>((5L * static_cast<long>(random)) / 32768L);
}

// With the correct slot 3, file answers 0 to 4 go to slots 3, 4, 0, 1, 2, so each slot is filled
// exactly once.
int slotOfFileAnswer(int correctSlot, int k) { return (correctSlot + k) % 5; }

std::array<int, 7> figureThresholds(int n) {
  std::array<int, 7> t{};
  // For n = 10 this gives 1, 2, 3, 5, 6, 7, 8. Below 8 questions the values start at 0 and can
  // repeat: n = 4 gives 0, 1, 1, 2, 2, 3, 3.
  for (int k = 0; k < 7; ++k) t[static_cast<std::size_t>(k)] = (k + 1) * n / 8;
  return t;
}

std::uint32_t thermometerStep(int n) {
  // n must not be 0; startQuiz turns such a count away before it gets here.
  return static_cast<std::uint32_t>(kThermometerTrack) * 1000u / static_cast<std::uint32_t>(n);
}

std::vector<std::string> wrapQuestion(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.size(), next = text.size();
    // The last piece stays whole only when it is shorter than 39 characters. The search stops
    // short of start, so each line takes at least one character and the loop moves on; 45
    // characters without a blank become lines of 39 and 6.
    if (text.size() - start >= kLineWidth) {
      // Broken also when the text ends right after the 39: the character after them, then
      // backwards to just past the line's start, for a blank.
      end = next = start + kLineWidth;
      for (std::size_t j = start + kLineWidth; j > start; --j) {
        if (j < text.size() && text[j] == ' ') {
          end = next = j;
          break;
        }
      }
    }
    lines.emplace_back(text.substr(start, end - start));
    // The blank at the break belongs to neither line; further blanks after it open the next one.
    if (next < text.size() && text[next] == ' ') ++next;
    start = next;
  }
  return lines;
}

void startQuiz() {
  // The earlier file goes first, so a failed open cannot leave the old one in use.
  gQuestionFile.reset();
  std::unique_ptr<FileBytes> file = readQuestionFile();
  if (file) gQuestionFile = std::make_unique<QuestionFile>(std::move(file));
  if (!gQuestionFile)
    quitWithMessage(std::string("Error openning quiz file, ") + kQuestionFileName + ".");
  const QuestionCount count = readQuestionCount(gQuestionFile->lines);
  // A count of 0 would divide by zero below; the test needs at least one question.
  if (count.status == QuestionCount::Status::None)
    quitWithMessage(
        "The quiz file QUESTION.PDR holds no questions: its first line must give\n"
        "their number, 1 to 255.\n");
  gQuestionCount = count.count;
  if (count.status == QuestionCount::Status::TooMany)
    showMessageBox("Only the first 255 questions are used.");
  gThresholds = figureThresholds(gQuestionCount);
  // The target starts one step ahead of what is drawn, so the first right answer already has a
  // distance to cover.
  gThermometerStep = gThermometerTarget = thermometerStep(gQuestionCount);
  gThermometerDrawn = 0;
  gThermometerX = kThermometerLeft;
  gQuestionIndex = gRightCount = 0;
}

void readQuestion() {
  QuestionRecord record;
  if (!gQuestionFile || !readQuestionRecord(gQuestionFile->lines, record))
    quitWithMessage("The quiz file QUESTION.PDR ends before question " +
                    std::to_string(gQuestionIndex + 1) + " is complete.\n");
  gQuestion = record.question;
  // The slot is drawn before the loop because the place of all five answers follows from it.
  gCorrectSlot = correctSlotFor(nextRandom());
  for (int k = 0; k < 5; ++k) {
    const int slot = slotOfFileAnswer(gCorrectSlot, k);
    gAnswers[static_cast<std::size_t>(slot)] = std::string(1, static_cast<char>('1' + slot)) +
                                               ". " + record.answers[static_cast<std::size_t>(k)];
  }
}

void drawQuestion() {
  host::Bgi& g = host::bgi();
  g.setColor(15);
  const std::vector<std::string> lines = wrapQuestion(gQuestion);
  for (std::size_t i = 0; i < lines.size(); ++i)
    drawCentredText(kQuestionArea.x1, kQuestionArea.x2, 67 + 15 * static_cast<int>(i), lines[i]);
}

void drawAnswers() {
  // Starting values for the minimum and maximum, to be replaced by the first answer that reaches
  // further.
  int x1 = 500, x2 = 0;
  for (const std::string& a : gAnswers) {
    // The left edge that would centre this answer in 325 pixels from 237: a width of 101 gives 237
    // + 112 = 349. The smallest edge is then used for all five, so they line up on the left.
    const int x = 237 + (325 - host::Bgi::textWidth(a)) / 2;
    x1 = std::min(x1, x);
    x2 = std::max(x2, x + host::Bgi::textWidth(a));
  }
  gAnswerX1 = x1;
  gAnswerX2 = x2;
  host::bgi().setColor(gColours.answer);
  for (std::size_t i = 0; i < gAnswers.size(); ++i)
    host::bgi().outTextXY(gAnswerX1, kAnswerTop[i] + 1, gAnswers[i]);
}

void showStartPrompt() {
  PointerHidden hidden;
  host::bgi().setColor(gColours.prompt);
  drawCentredText(kQuestionArea.x1, kQuestionArea.x2, 156, "Press F4 to take the test.");
}

void scoreAnswer(int slot) {
  // gAlwaysRight makes any slot count as correct, in the score as well as in the sound and the
  // thermometer.
  if (slot == gCorrectSlot || gAlwaysRight != 0) {
    // Has to come before the increment: it compares the thresholds with the count of right answers
    // before this one.
    advanceThermometer();
    playRightSound();
    ++gRightCount;
  } else {
    playWrongSound();
  }
  ++gQuestionIndex;
  if (gQuestionIndex < gQuestionCount) {
    PointerHidden hidden;
    fillQuestionArea();
    readQuestion();
    drawQuestion();
    drawAnswers();
    flushKeyboard();  // keys typed meanwhile are dropped
    return;
  }
  gRunning = false;
  gQuestionFile.reset();
  showTestCompleted(kScoreBox.x1, kScoreBox.y1, kScoreBox.x2, kScoreBox.y2);
}

void advanceThermometer() {
  host::Bgi& g = host::bgi();
  // Only whole pixels are drawn and the remainder carries over, so rounding does not pile up. With
  // 7 questions the step is 86428: the first three right answers draw 86, 86 and 87 columns.
  const std::uint32_t columns = (gThermometerTarget - gThermometerDrawn) / 1000u;
  {
    PointerHidden hidden;
    g.setColor(gColours.thermometer);
    for (std::uint32_t i = 0; i < columns; ++i) {
      g.line(gThermometerX, kThermometerTop, gThermometerX, kThermometerBottom);
      ++gThermometerX;
      host::Host::current().delayMillis(10);
    }
    for (int k = 0; k < 7; ++k) {
      // The first match ends the search, so at most one figure changes per right answer even where
      // thresholds repeat.
      if (gThresholds[static_cast<std::size_t>(k)] == gRightCount) {
        putPicture(static_cast<Pic>(kPicMan2 + k), kFigureX[k + 1], kFigureY);
        break;
      }
    }
  }
  gThermometerTarget += gThermometerStep;
  gThermometerDrawn += columns * 1000u;
}

void playTone(std::uint32_t hz, std::uint32_t millis) {
  host::Host& h = host::Host::current();
  // A length of 0 starts no tone but still switches off one that is sounding.
  if (millis != 0) {
    h.toneOn(hz);
    h.delayMillis(millis);
  }
  h.toneOff();
}

void playRightSound() {
  if (gSoundOn == 0) return;
  // Each sweep is 51 tones of 2 ms, so the eight take about 816 ms, and the call returns only when
  // they are over.
  for (int sweep = 0; sweep < 8; ++sweep)
    for (std::uint32_t hz = 8000; hz >= 3000; hz -= 100) playTone(hz, 2);
}

void playWrongSound() {
  if (gSoundOn == 0) return;
  for (int i = 0; i < 20; ++i) {
    playTone(220, 10);
    host::Host::current().delayMillis(10);
  }
}

void showTestCompleted(int x1, int y1, int x2, int y2) {
  host::Bgi& g = host::bgi();
  std::vector<std::uint8_t> saved;
  {
    PointerHidden hidden;
    pressMainButtons();
    // Taken before the panel is drawn, so the screen under the box can be put back once OK is
    // chosen.
    saved = g.getImage(x1, y1, x2, y2);
    if (saved.empty()) quitWithMessage("Not enough memory for operation\n");
  }
  g.setSolidFill(gColours.face);
  drawPanel(x1, y1, x2, y2);
  {
    PointerHidden hidden;
    putPicture(kPicLogo, 256, 79);
    putPicture(kPicOkUp, kScoreOkButton.x1, kScoreOkButton.y1);
    g.setColor(gColours.score);
  }
  {
    PointerHidden hidden;
    drawCentredText(73, 567, 157, "Test is completed.");
    // The sentence is laid out piece by piece, x moving on by the width of each, so scores of one,
    // two or three digits need no fixed columns.
    int x = 210;
    for (const std::string& part :
         {std::string("Your score is "), std::to_string(gRightCount), std::string(" out of "),
          std::to_string(gQuestionCount), std::string(".")}) {
      g.outTextXY(x, 167, part);
      x += host::Bgi::textWidth(part);
    }
    if (gRightCount == gQuestionCount)
      g.outTextXY(205, 177, "The secret word is:  " + unscrambleSecretWord(kStoredSecretWord));
  }
  waitForOkButton(kScoreOkButton);
  host::Host::current().delayMillis(40);
  {
    PointerHidden hidden;
    (void)g.putImage(x1, y1, saved);  // a block got from the screen always fits it
    // The saved image was taken after pressMainButtons, so the buttons are released only once it
    // is back on the screen.
    releaseMainButtons();
    fillQuestionArea();
  }
  showStartPrompt();
}

std::string unscrambleSecretWord(std::string_view stored) {
  std::string word;
  for (std::size_t i = 0; i < stored.size() && stored[i] != '\0'; ++i) {
    const int step = static_cast<int>(i) + 1;
    // The first character loses 1, the second gains 2, the third loses 3: a stored "BA" would read
    // "AC".
    const int c = static_cast<unsigned char>(stored[i]) + (i % 2 == 1 ? step : -step);
    word.push_back(static_cast<char>(static_cast<std::uint8_t>(c)));
  }
  return word;
}

std::unique_ptr<ByteSource> openQuestionBytes() {
  return readQuestionFile();
}

RewoundQuestionFile::RewoundQuestionFile() {
  // Needs an open question file. Only the byte position is saved: the test's own LineReader is
  // left alone, and printing puts a second one on these bytes, so an end met while printing does
  // not end the test's reading.
  position_ = gQuestionFile->bytes->position();
  gQuestionFile->bytes->seek(0);
}

RewoundQuestionFile::~RewoundQuestionFile() {
  if (gQuestionFile) gQuestionFile->bytes->seek(position_);  // gone after a fatal end
}

ByteSource& RewoundQuestionFile::bytes() { return *gQuestionFile->bytes; }

// The random state and a substituted random source are left as they are.
void resetQuizState() {
  releaseQuiz();
  gQuestionCount = gQuestionIndex = gCorrectSlot = gRightCount = 0;
  gAnswerX1 = gAnswerX2 = 0;
  gThermometerX = kThermometerLeft;
  gThresholds = {};
  gThermometerStep = gThermometerTarget = gThermometerDrawn = 0;
}

void releaseQuiz() {
  gQuestionFile.reset();
  gRunning = false;
  gQuestion.clear();
  for (std::string& a : gAnswers) a.clear();
}

}  // namespace ponderoo
