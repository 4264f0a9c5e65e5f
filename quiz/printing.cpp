// Printing of the question file on PRN, and the box of a printer that is not ready (see
// boxes.h).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bgi/bgi.h"
#include "host/core/host.h"
#include "host/dos/dos.h"
#include "quiz/boxes.h"
#include "quiz/main_screen.h"
#include "quiz/question_file.h"
#include "quiz/quiz_run.h"
#include "quiz/startup.h"

namespace ponderoo {

namespace {

// A printed line keeps more than the screen shows.
constexpr std::size_t kPrintQuestionKeep = 320, kPrintAnswerKeep = 40;
constexpr int kQuestionsPerPage = 4;
constexpr std::uint8_t kFormFeed = 0x0C;

// Bytes to the printer stream as they stand (never taken as formatting directives). A
// failure has gone through the critical-error handler; once it was answered Abort nothing
// more goes out, so the box is not asked again for each line still to come.
void print(std::string_view text) {
  if (printAborted()) return;
  (void)host::Dos::current().standardPrinter().write(text.data(), text.size());
}

void printQuestionText(const std::string& question) {
  for (const std::string& line : wrapQuestion(question)) print(line + "\r\n");
}

void printAnswers(const QuestionRecord& record) {
  for (const std::string& answer : record.answers) print(answer + "\r\n");
}

// The box of the run: "Printing." and its Esc button.
void drawPrintingText() {
  putPicture(kPicPrintEscUp, kMessageBoxButton.x1, kMessageBoxButton.y1);
  host::bgi().setColor(gColours.printing);
  drawCentredText(kMessageBox.x1, kMessageBox.x2, 154, "Printing.");
  drawCentredText(kMessageBox.x1, kMessageBox.x2, 164, "Press ESC to abort.");
}

}  // namespace

bool printerReady() { return host::Dos::current().printer().status() == host::kPrinterReady; }

void printerFormFeed() {
  if (printAborted()) return;
  (void)host::Dos::current().printerOutput(kFormFeed);  // a failure went through the handler
}

void printQuestionFile() {
  // During a test its own file is read and put back; otherwise the file is opened for the run.
  std::optional<RewoundQuestionFile> rewound;
  std::unique_ptr<ByteSource> own;
  if (gRunning) {
    rewound.emplace();
  } else {
    own = openQuestionBytes();
    if (!own) quitWithMessage("Error openning quiz file, QUESTION.PDR.");
  }
  LineReader lines(rewound ? rewound->bytes() : *own);
  const int count = readQuestionCount(lines).count;

  host::Host& h = host::Host::current();
  host::PrintRun run(host::Dos::current().printer());  // one job for the whole file
  clearPrintAborted();
  PointerHidden hidden;  // for the whole run
  BoxPanel box(kMessageBox, "Not enough memory for operation\n");
  drawPrintingText();
  bool stoppedByEsc = false;
  for (int i = 1; i <= count && !printAborted(); ++i) {
    if (readKey() == kKeyEsc) {
      stoppedByEsc = true;
      break;
    }
    QuestionRecord record;
    // A file that ends before its counted records ends the run as a stop would.
    if (!readQuestionRecord(lines, record, kPrintQuestionKeep, kPrintAnswerKeep)) break;
    printQuestionText(record.question);
    print("\r\n");
    printAnswers(record);
    if (i % kQuestionsPerPage != 0)
      print("\r\n\r\n");
    else
      printerFormFeed();
  }
  if (count % kQuestionsPerPage != 0) printerFormFeed();
  if (stoppedByEsc) {
    putPicture(kPicPrintEscDown, kMessageBoxButton.x1, kMessageBoxButton.y1);
    h.delayMillis(40);
    putPicture(kPicPrintEscUp, kMessageBoxButton.x1, kMessageBoxButton.y1);
    h.delayMillis(40);
  }
}

void showPrinterError() {
  BoxPanel panel(kMessageBox, "Not enough memory for operation\n");
  {
    PointerHidden hidden;
    putPicture(kPicOkUp, kMessageBoxButton.x1, kMessageBoxButton.y1);
    host::bgi().setColor(gColours.message);
    drawCentredText(kMessageBox.x1, kMessageBox.x2, 154, "Printer Error!");
    drawCentredText(kMessageBox.x1, kMessageBox.x2, 164, "Please check your printer");
    drawCentredText(kMessageBox.x1, kMessageBox.x2, 174, "and try again.");
  }
  waitForOkButton(kMessageBoxButton);
  host::Host::current().delayMillis(40);
}

}  // namespace ponderoo
