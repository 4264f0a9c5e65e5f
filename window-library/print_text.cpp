/*
 * Sends text to the printer in layers: printText writes the bytes, and the other printing
 * functions shape lines and hand them to it, giving up at its first false. printTextPage holds one
 * print run around a whole printout, and between lines it polls for Esc, moves the progress box
 * and tells the application. The printer's time-out, the error box's mode and the progress box are
 * held by scope objects, so each early return puts them back too.
 */
#include "window-library/print_text.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "host/dos/dos.h"
#include "host/printer/printer.h"
#include "window-library/application.h"
#include "window-library/critical_error.h"

namespace winlib {

namespace {

constexpr std::uint16_t kKeyEsc = 0x011B;
constexpr int kTitleWidth = 79;
constexpr int kPageWidth = 80;
constexpr std::string_view kLineEnd = "\n\r";
constexpr std::string_view kTitleEnd = "\r\n\n";
constexpr std::string_view kReturn = "\r";
// The length is given because a single char has no terminating zero.
constexpr std::string_view kPageEnd{&kFormFeed, 1};

// The exceptions come before the ranges that contain them: 0xBA, 0xC4 and 0xCD would otherwise
// turn into '+', as 0xC9 does. Each byte gives exactly one byte, so a line keeps its length and
// its centring.
char printable(unsigned char c, bool mapCenterMark) {
  switch (c) {
    case 0x03: return mapCenterMark ? ' ' : static_cast<char>(c);
    case 0x10: return '>';
    case 0x11: return '<';
    case 0x1E: return '^';
    case 0x1F: return 'v';
    case 0xB3:
    case 0xBA: return '|';
    case 0xC4:
    case 0xCD: return '-';
    case 0xF9:
    case 0xFA:
    case 0xFE: return '#';
    default: break;
  }
  if (c >= 0xB0 && c <= 0xB2) return ':';
  if (c >= 0xB4 && c <= 0xDA) return '+';
  return static_cast<char>(c);
}

// Restores the critical-error box's button mode of before, with its old results.
class CriticalModeScope {
 public:
  explicit CriticalModeScope(CriticalErrorBox& box) : box_(box), old_(box.getMode()) {}
  ~CriticalModeScope() {
    // The mode read back from the box is one it accepted, so setting it again cannot fail.
    if (old_.mode == 1)
      (void)box_.setOneButton(old_.firstButton, old_.firstResult);
    else if (old_.mode == 2)
      (void)box_.setTwoButtons(old_.firstButton, old_.firstResult, old_.secondButton,
                               old_.secondResult);
    else
      (void)box_.setNoDialog(old_.firstResult);
  }
  // A copy would put the mode back a second time.
  CriticalModeScope(const CriticalModeScope&) = delete;
  CriticalModeScope& operator=(const CriticalModeScope&) = delete;

 private:
  CriticalErrorBox& box_;
  CriticalErrorBox::Mode old_;
};

// The progress box of a page printout, closed (and the desktop redrawn under it) when it goes.
class ProgressBox {
 public:
  ProgressBox(std::int32_t total, const FrameColours& colours) {
    // Without a desktop window_ stays null, which the users of window() have to check.
    if (gDesktop == nullptr) return;
    window_ =
        new ProgressWindow(Rect(0, 0, 300, 70), 11, "Press ESC to cancel", colours, total, 2, 1);
    window_->options = static_cast<ViewOptions>(window_->options | kOptCenterX | kOptCenterY);
    gDesktop->insert(window_);
  }
  ~ProgressBox() { close(); }
  ProgressBox(const ProgressBox&) = delete;
  ProgressBox& operator=(const ProgressBox&) = delete;

  ProgressWindow* window() const { return window_; }
  // destroyView alone would leave the box's picture on the desktop.
  void close() {
    // The pointer is cleared before the window closes, so the destructor does nothing after an
    // explicit close.
    if (window_ != nullptr) std::exchange(window_, nullptr)->close();
  }

 private:
  ProgressWindow* window_ = nullptr;
};

}  // namespace

bool escPressed(View& requester) {
  Event event;
  // The event is taken for good: one that is not Esc is dropped here, so other keys pressed during
  // a printout have no effect.
  requester.getEvent(event);
  return event.what == kEventKey && event.code == kKeyEsc;
}

bool printText(std::string_view text) {
  host::Dos& dos = host::Dos::current();
  // Declared before the run and so destroyed after it: the short time-out still holds while the
  // run ends.
  const host::PrinterTimeOutScope timeOut(dos.printer(), kPrintTimeOut);
  host::PrintRun run(dos.printer());
  for (const char c : text) {
    const host::IoResult put = dos.standardPrinter().write(&c, 1);
    // A write that reports no error but takes no byte counts as a failure too.
    if (put.error || put.bytes != 1) return false;
  }
  return run.end() == host::kPrinterReady;
}

bool printCentered(std::string_view text, int width) {
  const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(text.size());
  // Ten characters in 80 columns give a field of 45, hence 35 blanks. Lengths are signed so that a
  // text wider than the field gives a negative number, taken as no blanks, instead of wrapping
  // round.
  const std::ptrdiff_t field = (width + length) / 2;
  const std::string line =
      std::string(static_cast<std::size_t>(std::max<std::ptrdiff_t>(field - length, 0)), ' ') +
      std::string(text);
  return printText(line);
}

void reportPrintFailure() {
  if (gCriticalErrorBox == nullptr) return;
  // Has to outlive show, as its destructor puts the earlier buttons back.
  const CriticalModeScope restore(*gCriticalErrorBox);
  // Constant, valid arguments: this call cannot fail.
  (void)gCriticalErrorBox->setOneButton(kCriticalButtonOk, kCriticalFail);
  (void)gCriticalErrorBox->show(
      "\x03"
      "Printing NOT successful");  // only one answer: there is nothing to choose
}

bool printWrapped(std::string_view text, int width, int indent) {
  const std::size_t room = static_cast<std::size_t>(std::max(width, 1));
  const std::string margin(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  std::size_t pos = 0;
  for (bool firstLine = true;; firstLine = false) {
    // Blanks at the start of the paragraph are kept; only those left over from a break are
    // skipped.
    if (!firstLine)
      while (pos < text.size() && text[pos] == ' ') ++pos;
    const std::string_view rest = text.substr(pos);
    if (rest.size() <= room) return printText(margin + std::string(rest));
    // A blank just past the room still lets the line end at full width.
    std::size_t cut = rest.substr(0, room + 1).find_last_of(' ');
    // A blank at position 0 is no use as a break: cutting there would print an empty line and
    // leave pos where it was, so the loop would not end. Cutting at room, at least 1, moves on.
    if (cut == std::string_view::npos || cut == 0) cut = room;
    if (!printText(margin + std::string(rest.substr(0, cut)) + "\r\n")) return false;
    pos += cut;
  }
}

std::string toPrintable(std::string_view line, bool mapCenterMark) {
  std::string out(line);
  for (char& c : out) c = printable(static_cast<unsigned char>(c), mapCenterMark);
  return out;
}

int printMargin(const char* const* lines) {
  // A longest line of 60 gives (79 - 60) / 2 = 9; one of 90 gives a negative margin, raised to 1.
  const std::ptrdiff_t margin =
      (kTitleWidth - static_cast<std::ptrdiff_t>(measureLines(lines).longest)) / 2;
  return static_cast<int>(std::max<std::ptrdiff_t>(margin, 1));
}

std::string printedLine(std::string_view line, int margin) {
  const bool centred = !line.empty() && line.front() == kCenterMark;
  std::string out(centred ? 1 : static_cast<std::size_t>(std::max(margin, 1)), ' ');
  out += toPrintable(line, true);
  out += kLineEnd;
  return out;
}

PrintOutcome printTextPage(View& requester, const char* const* lines,
                           std::optional<std::string_view> title,
                           const FrameColours& progressColours) {
  // Held across the whole page, so the runs inside printText join this one instead of each
  // starting a job.
  host::PrintRun run(host::Dos::current().printer());
  int count = 0;
  if (title) {
    if (!printText(kReturn) || !printCentered(*title, kTitleWidth) || !printText(kTitleEnd))
      return PrintOutcome::Failed;
    // The title block counts as two lines, so the first page takes 57 lines of text and later ones
    // 59.
    count = 2;
  } else if (!printText(kReturn)) {
    reportPrintFailure();
    return PrintOutcome::Failed;
  }

  const int margin = printMargin(lines);
  const std::int32_t total = measureLines(lines).count;
  ProgressBox progress(total, progressColours);

  PrintOutcome outcome = PrintOutcome::Printed;
  for (std::int32_t i = 0; i < total; ++i) {
    // Asked before each line, so an Esc already waiting stops the printout before its first line.
    if (escPressed(requester)) {
      outcome = PrintOutcome::Cancelled;
      break;
    }
    const std::string_view line = lines[i];
    const std::string printed = printedLine(line, margin);
    // A centred line of ten characters, mark included, arrives here as 13 with its blank and line
    // end, so it gets (80 + 13) / 2 - 13 = 33 blanks in front.
    const bool ok = !line.empty() && line.front() == kCenterMark
                        ? printCentered(printed, kPageWidth)
                        : printText(printed);
    // The box advances even for a line that failed, while the application hears only of printed
    // ones.
    if (progress.window() != nullptr)
      (void)sendMessage(progress.window(), kEventBroadcast, kBroadcastProgress, progressInfo(i));
    if (!ok) return PrintOutcome::Failed;
    (void)sendMessage(gApplication, kEventBroadcast, kBroadcastPrinted, &requester);
    if (++count == kPrintPageLines) {
      count = 0;
      if (!printText(kPageEnd)) return PrintOutcome::Failed;
    }
  }
  // Also after Esc: the page in the printer is ejected.
  if (!printText(kPageEnd)) return PrintOutcome::Failed;
  progress.close();
  // The end of the run can still fail, and that outweighs Cancelled as well as Printed.
  if (run.end() != host::kPrinterReady) return PrintOutcome::Failed;
  return outcome;
}

}  // namespace winlib
