/*
 * Turns DOS critical errors into a modal message and an answer. A failure reported by the DOS
 * layer is converted to a CriticalErrorReport, passed through the installed handler to the box's
 * handleCriticalError, matched to a text, shown, and answered as retry or fail. The dialog and its
 * three buttons are built once and reused; the box owns the buttons, which sit in the dialog only
 * while show() runs. The constructor hooks both handlers when all views exist, and the destructor
 * unhooks them before it destroys any.
 */
#include "window-library/critical_error.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/button.h"
#include "window-library/event.h"
#include "window-library/framed_text_view.h"
#include "window-library/window.h"

namespace winlib {

CriticalErrorBox* gCriticalErrorBox = nullptr;

namespace {

// A local static is built on first use, so a handler can be installed or called at any point of
// start-up.
CriticalErrorHandler& installedHandler() {
  static CriticalErrorHandler handler;
  return handler;
}

// Each message begins with the centring mark (kept apart from the text so that a following
// hex digit is not read into the escape).
#define CENTRED(text) "\x03" text
// The position of a text is its index, used by the constants and code tables below: a new text in
// the middle shifts those after it. formatMessage replaces only "%2X" and "%c"; any other format
// would be shown as written.
constexpr std::string_view kMessages[] = {
    CENTRED("Unknow Error (%2Xh)"),
    CENTRED("Network Error (%2Xh)"),
    CENTRED("Memory Error (%2Xh)"),
    CENTRED("Disk Error (%2Xh) - Drive %c"),
    CENTRED("Printer Error (%2Xh)"),
    CENTRED("File not found (%2Xh) - Drive %c"),
    CENTRED("Path not found (%2Xh) - Drive %c"),
    CENTRED("Too many open files (%2Xh)"),
    CENTRED("Access denied (%2Xh) - Drive %c"),
    CENTRED("Invalid handle (%2Xh)"),
    CENTRED("Invalid drive (%2Xh) - Drive %c"),
    CENTRED("Can't remove current directory (%2Xh) - Drive %c"),
    CENTRED("Not same device (%2Xh) - Drive %c"),
    CENTRED("No more files (%2Xh) - Drive %c"),
    CENTRED("Disk write-protected (%2Xh) - Drive %c"),
    CENTRED("Unknown unit (%2Xh) - Drive %c"),
    CENTRED("Drive not ready (%2Xh) - Drive %c"),
    CENTRED("Seek error (%2Xh) - Drive %c"),
    CENTRED("Unknown media (non-DOS disk) (%2Xh) - Drive %c"),
    CENTRED("Sector not found (%2Xh) - Drive %c"),
    CENTRED("Write fault (%2Xh) - Drive %c"),
    CENTRED("Read fault (%2Xh) - Drive %c"),
    CENTRED("General failure (%2Xh) - Drive %c"),
    CENTRED("Sharing violation (%2Xh) - Drive %c"),
    CENTRED("Lock violation (%2Xh) - Drive %c"),
    CENTRED("Disk change invalid (%2Xh) - Drive %c"),
    CENTRED("Printer not responding (%2Xh)"),
    CENTRED("Printer out of paper (%2Xh)"),
    CENTRED("Printer write fault (%2Xh)"),
};
#undef CENTRED
constexpr int kMessageCount = static_cast<int>(std::size(kMessages));

// Index of the text for an unrecognised locus. The next four serve the network, memory, disk and
// printer; the disk and printer ones apply when the code has no text of its own.
constexpr int kUnknownMessage = 0;
constexpr int kNetworkMessage = 1;
constexpr int kMemoryMessage = 2;
constexpr int kDiskMessage = 3;
constexpr int kPrinterMessage = 4;

// Extended error codes of a block device with a text of their own.
constexpr std::pair<std::uint16_t, int> kDiskCodes[] = {
    {2, 5},   {3, 6},   {4, 7},   {5, 8},   {6, 9},   {15, 10}, {16, 11},
    {17, 12}, {18, 13}, {19, 14}, {20, 15}, {21, 16}, {25, 17}, {26, 18},
    {27, 19}, {29, 20}, {30, 21}, {31, 22}, {32, 23}, {33, 24}, {34, 25},
};
// The printer has its own table because codes overlap: 21 is "Drive not ready" on a disk but
// "Printer not responding" here.
constexpr std::pair<std::uint16_t, int> kPrinterCodes[] = {{21, 26}, {28, 27}, {29, 28}};

template <std::size_t N>
int lookUp(const std::pair<std::uint16_t, int> (&table)[N], std::uint16_t code, int otherwise) {
  // The first match wins, and a code not in the table gets the caller's general text.
  for (const auto& [c, index] : table)
    if (c == code) return index;
  return otherwise;
}

const FrameColours kDialogFrameColours{15, 10, 15, 1, 0};
const ButtonColours kButtonColours{15, 10, 0, 1, 10, 0, 5};
constexpr int kDialogColour = 11;

// Steps the pointer's show count to the target through the counted calls, so the driver
// sees exactly the shows and hides that change the pointer's visibility.
void setShowCount(int target) {
  if (gMouseDriver == nullptr) return;
  // At most one of the two loops runs, as the count is either below or above the target. Going
  // from 0 to -2 takes two hides.
  for (int n = gMouseDriver->showCount(); n < target; ++n) showMouse();
  for (int n = gMouseDriver->showCount(); n > target; --n) hideMouse();
}

// Without a mouse driver the count reads as 0, which show() treats as a hidden pointer.
int showCount() { return gMouseDriver != nullptr ? gMouseDriver->showCount() : 0; }

}  // namespace

CriticalErrorHandler installCriticalErrorHandler(CriticalErrorHandler handler) {
  // The old handler is handed back so that the caller can restore it. Installing an empty one
  // makes raiseCriticalError answer fail.
  return std::exchange(installedHandler(), std::move(handler));
}

std::uint16_t raiseCriticalError(const CriticalErrorReport& report) {
  const CriticalErrorHandler& handler = installedHandler();
  return handler ? handler(report) : kCriticalFail;
}

CriticalErrorReport criticalErrorReportFor(const host::CriticalError& error) {
  // DOS reports a critical error's extended code as the error value plus 13h.
  constexpr int kFirstCriticalExtendedCode = 0x13;
  CriticalErrorReport report;
  report.errorValue = static_cast<std::uint16_t>(error.code);
  // Error value 2 becomes 15h, or 21, which the disk table maps to text 16, "Drive not ready".
  report.extendedCode = static_cast<std::uint16_t>(error.code + kFirstCriticalExtendedCode);
  report.deviceAttribute = error.deviceAttribute;
  if (error.characterDevice()) {
    // The low byte stays 0, which would read as drive A, but none of the printer texts has a place
    // for a drive letter.
    constexpr std::uint16_t kNotADisk = 0x8000;
    report.deviceInfo = kNotADisk;
    report.locus = kLocusSerialDevice;
    return report;
  }
  // Drive 'C' gives 2, which handleCriticalError turns back into a letter; anything outside 'A' to
  // 'Z' gives 0.
  report.deviceInfo =
      static_cast<std::uint16_t>(error.drive >= 'A' && error.drive <= 'Z' ? error.drive - 'A' : 0);
  report.locus = kLocusBlockDevice;
  return report;
}

host::CriticalAnswer criticalAnswerFor(std::uint16_t answer) {
  // Ignore and abort have no counterpart here, so both become fail.
  return answer == kCriticalRetry ? host::CriticalAnswer::Retry : host::CriticalAnswer::Fail;
}

// ---- CriticalErrorBox --------------------------------------------------------------------

// Undoes what show() did to the dialog, also when the modal run is left by an exception
// (the program ending): the buttons must not stay in the dialog, which would destroy them
// a second time, nor the dialog in the desktop.
class CriticalErrorBox::ShowScope {
 public:
  // Marking the box busy here and clearing it in the destructor ties the flag to the scope,
  // whichever way show() is left.
  explicit ShowScope(CriticalErrorBox& box) : box_(box) { box_.busy_ = 1; }
  ~ShowScope() {
    // Does nothing after a normal run, where show() has already taken the buttons out and the
    // count is 0.
    removeButtons();
    if (box_.dialog_->owner != nullptr) box_.dialog_->owner->remove(box_.dialog_);
    box_.busy_ = 0;
  }
  ShowScope(const ShowScope&) = delete;
  ShowScope& operator=(const ShowScope&) = delete;

  void insert(Button* button) {
    box_.dialog_->insert(button);
    // Only a button that the dialog accepted is remembered, so removal never names a view that is
    // not its child.
    if (button->owner != nullptr) inserted_[count_++] = button;
  }
  void removeButtons() {
    for (int i = 0; i < count_; ++i) box_.dialog_->remove(inserted_[i]);
    count_ = 0;
  }

 private:
  CriticalErrorBox& box_;
  // Two places are enough, as show() inserts at most two buttons.
  std::array<Button*, 2> inserted_{};
  int count_ = 0;
};

CriticalErrorBox::CriticalErrorBox() {
  // Each view is held by a unique_ptr until all are built, so an exception on the way frees what
  // exists; the raw pointers take over near the end.
  auto dialog =
      std::make_unique<Dialog>(1, 1, 400, 150, kDialogColour, "Error", kDialogFrameColours);
  dialog->options = static_cast<ViewOptions>(dialog->options | kOptCenterX | kOptCenterY);
  dialog->windowFlags = 0;

  // All three buttons share one place. show() spreads a pair over the width and has a single
  // button centred.
  const Rect place(1, 70, 65, 32);
  std::unique_ptr<Button> ok =
      std::make_unique<Button>(place, kDialogColour, "~O~K", kCmdOk, kButtonColours, false, 0);
  std::unique_ptr<Button> cancel = std::make_unique<Button>(place, kDialogColour, "~C~ancel",
                                                            kCmdCancel, kButtonColours, false, 0);
  std::unique_ptr<Button> retry = std::make_unique<Button>(place, kDialogColour, "~R~etry",
                                                           kCmdRetry, kButtonColours, false, 0);

  auto line = std::make_unique<FramedTextView>(Rect(1, 16, 384, 32), 0, 1, 15, 10, "", 2, 2, 0);
  line->options = static_cast<ViewOptions>(line->options | kOptCenterX);
  // Kept only for setting the text: the dialog owns the line from the insert on and destroys it.
  messageLine_ = line.get();
  dialog->insert(line.release());

  dialog_ = dialog.release();
  buttons_ = {ok.release(), cancel.release(), retry.release()};
  // Constant, valid arguments: this call cannot fail.
  (void)setTwoButtons(kCriticalButtonRetry, kCriticalRetry, kCriticalButtonCancel, kCriticalFail);

  gCriticalErrorDialog = dialog_;
  previous_ = gCriticalErrorBox;
  gCriticalErrorBox = this;
  // The handler holds this box's address, so the box must not be destroyed while it is still
  // installed; the destructor puts the previous one back first.
  previousHandler_ = installCriticalErrorHandler(
      [this](const CriticalErrorReport& report) { return handleCriticalError(report); });
  // The DOS layer raises real and injected device failures; they reach the box through the
  // program's handler.
  previousDosHandler_ = host::Dos::current().setCriticalHandler([](const host::CriticalError& e) {
    return criticalAnswerFor(raiseCriticalError(criticalErrorReportFor(e)));
  });
}

CriticalErrorBox::~CriticalErrorBox() {
  host::Dos::current().setCriticalHandler(std::move(previousDosHandler_));
  installCriticalErrorHandler(std::move(previousHandler_));
  // A box made later may have taken the global pointer; it is put back only if it still names this
  // one.
  if (gCriticalErrorBox == this) gCriticalErrorBox = previous_;
  if (gCriticalErrorDialog == dialog_) gCriticalErrorDialog = nullptr;
  // Outside show() the buttons are not children of the dialog, so destroying the dialog would not
  // reach them.
  for (Button* b : buttons_) destroyView(b);
  destroyView(dialog_);
}

// Hooks for a derived box. beforeShow runs with the text set but the buttons not yet inserted;
// afterShow runs when the pointer is restored, while the box still counts as busy.
void CriticalErrorBox::beforeShow() {}
void CriticalErrorBox::afterShow() {}

int CriticalErrorBox::setTwoButtons(std::uint16_t firstIndex, std::uint16_t firstResult,
                                    std::uint16_t secondIndex, std::uint16_t secondResult) {
  if (firstIndex > 2 || secondIndex > 2 || firstResult > 3 || secondResult > 3) return 1;
  mode_ = 2;
  firstButton_ = firstIndex;
  firstResult_ = firstResult;
  secondButton_ = secondIndex;
  secondResult_ = secondResult;
  return 0;
}

// The second button's settings are left as they were, and getMode still returns them.
int CriticalErrorBox::setOneButton(std::uint16_t index, std::uint16_t result) {
  if (index > 2 || result > 3) return 1;
  mode_ = 1;
  firstButton_ = index;
  firstResult_ = result;
  return 0;
}

int CriticalErrorBox::setNoDialog(std::uint16_t result) {
  if (result > 3) return 1;
  // With mode 0 handleCriticalError returns firstResult_ at once, without calling show().
  mode_ = 0;
  firstResult_ = result;
  return 0;
}

CriticalErrorBox::Mode CriticalErrorBox::getMode() const {
  return Mode{mode_, firstButton_, firstResult_, secondButton_, secondResult_};
}

std::uint16_t CriticalErrorBox::takeError() { return std::exchange(lastError_, 0); }

std::uint16_t CriticalErrorBox::show(std::string_view text) {
  // Nothing to show it in, or already on the screen (a critical error raised from inside
  // the box's own run): fail the call rather than insert the buttons a second time.
  if (busy_ != 0 || gDesktop == nullptr) return kCriticalFail;
  // Made before anything is changed, so its destructor covers every later way out, exceptions
  // included.
  ShowScope scope(*this);

  // The pointer is visible whatever the program had done.
  const int shows = showCount();
  // Levelling the count to 0 and then showing once makes it 1, whether the pointer was hidden
  // several times or shown several times before.
  setShowCount(0);
  showMouse();

  messageLine_->setText(text);
  beforeShow();

  Button* first = buttons_[firstButton_];
  Button* second = buttons_[secondButton_];
  if (mode_ == 1) {
    first->options = static_cast<ViewOptions>(first->options | kOptCenterX);
    scope.insert(first);
  } else if (mode_ == 2) {
    constexpr ViewOptions kCentring = kOptCenterX | kOptCenterY;
    // A button used alone earlier still has its centring option, which would work against the
    // positions set below.
    first->options = static_cast<ViewOptions>(first->options & ~kCentring);
    second->options = static_cast<ViewOptions>(second->options & ~kCentring);
    scope.insert(first);
    scope.insert(second);
    // The pair is centred on one third and two thirds of the width: for a dialog 400 wide and
    // buttons 65 wide, the left edges are 133 - 32 = 101 and 266 - 32 = 234.
    first->moveTo(dialog_->size.x / 3 - first->size.x / 2, first->origin.y);
    second->moveTo(dialog_->size.x * 2 / 3 - second->size.x / 2, second->origin.y);
  }

  host::Kit& kit = host::kit();
  // An error can arise while a view is being composed on page 1. The dialog has to appear on page
  // 0, and the interrupted drawing needs its page back.
  const int page = kit.activePage();
  kit.setActivePage(0);
  const std::uint16_t command = gDesktop->runModal(dialog_);
  kit.setActivePage(page);
  scope.removeButtons();

  std::uint16_t result = command;
  // Cancel is tested first, so it answers fail whatever result was set for its button. A command
  // that matches no case is returned unchanged.
  if (command == kCmdCancel)
    result = kCriticalFail;  // Cancel and Esc alike
  else if (command == first->command)
    result = firstResult_;
  else if (command == second->command)
    result = secondResult_;

  // Undoes the single show above if the pointer was hidden before. With shows = -1 the count goes
  // from 1 to 0 here and to -1 in the next call; with shows = 2 only the next call acts. Without a
  // driver this hide still pairs with the earlier show.
  if (shows <= 0) hideMouse();
  setShowCount(shows);

  afterShow();
  if (result == kCriticalRetry) lastError_ = 0;
  return result;
}

std::uint16_t CriticalErrorBox::handleCriticalError(const CriticalErrorReport& report) {
  const int index = messageIndex(report.locus, report.extendedCode);
  // Stored before the mode is tested, so takeError also works when no dialog is shown, and before
  // show(), which clears it when the answer is retry.
  lastError_ = report.errorValue;
  if (mode_ == 0) return firstResult_;
  const char drive = static_cast<char>('A' + (report.deviceInfo & 0xFF));
  return show(formatMessage(index, report.extendedCode, drive));
}

void CriticalErrorBox::setColors(const Colours& colours) {
  colours_ = colours;
  // The names are bound by position and must follow the order that Colours documents.
  const auto [light, dark, text, background, outline, inactive, highlight] = colours;
  dialog_->colour = background;
  if (dialog_->frame != nullptr) {
    dialog_->frame->colour = background;
    dialog_->frame->colours = FrameColours{light, dark, light, highlight, inactive};
  }
  if (dialog_->client != nullptr) dialog_->client->colour = background;
  // The buttons are coloured through the box's own list, since they are normally outside the
  // dialog. The last entry, which a button does not use, keeps its value.
  for (Button* b : buttons_) {
    b->colour = background;
    b->colours = ButtonColours{light, dark, text, highlight, dark, outline, b->colours[6]};
  }
}

std::string_view CriticalErrorBox::messageText(int index) {
  return index >= 0 && index < kMessageCount ? kMessages[index] : std::string_view();
}

int CriticalErrorBox::messageIndex(std::uint8_t locus, std::uint16_t extendedCode) {
  // Only the disk and the printer look at the code: on a block device, 19 gives text 14, "Disk
  // write-protected", and an unlisted 50 gives the general disk text.
  switch (locus) {
    case kLocusBlockDevice: return lookUp(kDiskCodes, extendedCode, kDiskMessage);
    case kLocusNetwork: return kNetworkMessage;
    case kLocusSerialDevice: return lookUp(kPrinterCodes, extendedCode, kPrinterMessage);
    case kLocusMemory: return kMemoryMessage;
    default: return kUnknownMessage;
  }
}

// Formatted into a string of its own length: a code of more than two hex digits widens the
// text instead of running past a fixed buffer.
std::string CriticalErrorBox::formatMessage(int index, std::uint16_t extendedCode,
                                            char driveLetter) {
  // An index outside the table gives an empty pattern and so an empty message.
  const std::string_view pattern = messageText(index);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.substr(i, 3) == "%2X") {
      char hex[8];
      // The width of 2 pads with a space, so code 5 prints as " 5" and 21 as "15". The largest
      // code, FFFFh, needs four digits and fits the buffer.
      std::snprintf(hex, sizeof hex, "%2X", static_cast<unsigned>(extendedCode));
      out += hex;
      // With the loop's own step this passes the three characters of the placeholder. Text 16 with
      // code 21 and drive 'C' becomes "Drive not ready (15h) - Drive C" after the centring mark.
      i += 2;
    } else if (pattern.substr(i, 2) == "%c") {
      out += driveLetter;
      i += 1;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace winlib
