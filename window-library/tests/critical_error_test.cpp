/*
 * Checks the box that asks the user how to answer a DOS critical error: which message it shows,
 * which answer each button gives, and the state it leaves behind. raiseCriticalError() returns
 * only when the box has been answered, so a test plays its script first and makes the call
 * afterwards, and looks at the open box through hooks that run inside the call. The box is found
 * through globals that are set while it exists. The later tests start from faults of the DOS
 * layer, disk and printer, and follow them to the box and back to the caller. The last one covers
 * the framed text view on its own.
 */
#include "window-library/critical_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "host/core/host.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/printer/testing/memory_printer.h"
#include "window-library/application.h"
#include "window-library/button.h"
#include "window-library/event.h"
#include "window-library/framed_text_view.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/window.h"

namespace winlib {

namespace {

// The box with its hooks open to the test.
class HookedBox : public CriticalErrorBox {
 public:
  // Both run inside raiseCriticalError(), the first while the box is being put up and the second
  // after its buttons are taken out again, so they can record what is gone once the call returns.
  std::function<void()> before;
  std::function<void()> after;

 protected:
  void beforeShow() override {
    // Calling an empty std::function throws, and many tests set only one hook or none.
    if (before) before();
  }
  void afterShow() override {
    if (after) after();
  }
};

// Drive A without a disk: DOS error value 2, extended error 21 (15h) on a block device.
CriticalErrorReport driveNotReady(int drive = 0) {
  CriticalErrorReport r;
  r.errorValue = 2;
  // Drives count from 0, so the default is drive A.
  r.deviceInfo = static_cast<std::uint16_t>(drive);
  r.extendedCode = 21;
  r.errorClass = 2;
  r.suggestedAction = 4;
  r.locus = kLocusBlockDevice;
  return r;
}

// The printer out of paper: DOS error value 9, extended error 28 (1Ch) on a serial device.
CriticalErrorReport outOfPaper() {
  // The extended code is the error value plus 19 (13h): 9 + 19 = 28, just as 2 + 19 = 21 for the
  // drive above. No drive is involved, so deviceInfo keeps its default.
  CriticalErrorReport r;
  r.errorValue = 9;
  r.extendedCode = 28;
  r.locus = kLocusSerialDevice;
  return r;
}

// The string is split after the control character because a hex escape takes in every hex digit
// that follows, and the D of "Drive" is one. The character itself asks for centred text.
const std::string kNotReadyText =
    "\x03"
    "Drive not ready (15h) - Drive A";

class CriticalErrorTest : public DesktopTest {
 protected:
  // The DOS view the box hooks into, over the temporary directory.
  host::Dos dos_{host::DriveMap::parse("C=" + std::filesystem::temp_directory_path().string()),
                 std::filesystem::temp_directory_path().string()};
  // Held by pointer so that a test can destroy the box, or build it anew, in the middle of its
  // run.
  std::unique_ptr<HookedBox> box;

  // Tests play their steps also when they expect no dialog: a dialog waiting for input then
  // ends the run (exit 124) instead of waiting for ever.
  void SetUp() override {
    // The desktop comes first and the box second; TearDown() goes the other way, so the box never
    // outlives the application it works with.
    DesktopTest::SetUp();
    box = std::make_unique<HookedBox>();
  }
  void TearDown() override {
    box.reset();
    DesktopTest::TearDown();
  }

  // Where the box puts its first (slot 0) or second button, centred in the desktop.
  std::string buttonCentre(int slot) {
    // The dialog is not on the desktop yet when a script is written, so its position is worked out
    // here and not read from it.
    Dialog* d = box->dialog();
    // Button 0 is measured for either slot, which holds as long as the buttons are of one size.
    Button* b = box->button(0);
    const Point dialogAt = desktop->toScreen(
        Point((desktop->size.x - d->size.x) >> 1, (desktop->size.y - d->size.y) >> 1));
    // The centres lie at one and two thirds of the dialog's width. With a width of 399 that is 133
    // and 266; half a button is taken off here and added again below, so the clicks land at 139
    // and 272 from the dialog's left side.
    const int x = slot == 0 ? d->size.x / 3 - b->size.x / 2 : d->size.x * 2 / 3 - b->size.x / 2;
    const Point p = dialogAt + Point(6 + x + b->size.x / 2, 33 + 70 + b->size.y / 2);
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }

  // The box keeps its dialog and buttons between errors, so after each one they must be without an
  // owner, ready to be inserted again. A box still marked busy would refuse the next error.
  void expectPutAway() {
    EXPECT_EQ(box->dialog()->owner, nullptr);
    for (std::uint16_t i = 0; i < 3; ++i) EXPECT_EQ(box->button(i)->owner, nullptr);
    EXPECT_FALSE(box->busy());
  }
};

TEST_F(CriticalErrorTest, MessageIsChosenByLocusAndCode) {
  struct Case {
    std::uint8_t locus;
    std::uint16_t code;
    int index;
  };
  // The locus is looked at first: code 21 gives 16 for a disk, 26 for the printer, 1 for the
  // network and 0 for an unknown locus. A code without a text of its own falls back to the general
  // message of its locus, 3 for a disk, as with 99, and 4 for the printer, as with 19.
  const Case cases[] = {
      {kLocusBlockDevice, 21, 16},
      {kLocusBlockDevice, 2, 5},
      {kLocusBlockDevice, 19, 14},
      {kLocusBlockDevice, 34, 25},
      {kLocusBlockDevice, 28, 3},
      {kLocusBlockDevice, 99, 3},
      {kLocusSerialDevice, 28, 27},
      {kLocusSerialDevice, 21, 26},
      {kLocusSerialDevice, 29, 28},
      {kLocusSerialDevice, 19, 4},
      {kLocusNetwork, 21, 1},
      {kLocusMemory, 8, 2},
      {kLocusUnknown, 21, 0},
      {0, 21, 0},
      {6, 21, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.locus) << "/" << c.code);
    EXPECT_EQ(CriticalErrorBox::messageIndex(c.locus, c.code), c.index);
  }
  EXPECT_EQ(CriticalErrorBox::messageText(0),
            "\x03"
            "Unknow Error (%2Xh)");
  EXPECT_EQ(CriticalErrorBox::messageText(28),
            "\x03"
            "Printer write fault (%2Xh)");
  // The texts run from 0 to 28; an index past either end gives an empty string.
  EXPECT_EQ(CriticalErrorBox::messageText(29), "");
  EXPECT_EQ(CriticalErrorBox::messageText(-1), "");
}

TEST_F(CriticalErrorTest, MessageIsFormattedWithTheCodeInHexAndTheDrive) {
  struct Case {
    int index;
    std::uint16_t code;
    char drive;
    const char* text;
  };
  // The code is padded with a blank to two places, so 5 becomes " 5h". The drive is passed each
  // time but appears only in texts that name one: the printer message ignores its 'A'.
  const Case cases[] = {
      {16, 0x15, 'A',
       "\x03"
       "Drive not ready (15h) - Drive A"},
      {27, 0x1C, 'A',
       "\x03"
       "Printer out of paper (1Ch)"},
      {14, 0x13, 'C',
       "\x03"
       "Disk write-protected (13h) - Drive C"},
      {3, 0x05, 'B',
       "\x03"
       "Disk Error ( 5h) - Drive B"},
      // Wider than two digits: the whole code, nothing cut and nothing overrun.
      {18, 0xABCD, 'Z',
       "\x03"
       "Unknown media (non-DOS disk) (ABCDh) - Drive Z"},
      {11, 0x1234, 'D',
       "\x03"
       "Can't remove current directory (1234h) - Drive D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CriticalErrorBox::formatMessage(c.index, c.code, c.drive), c.text);
  }
}

TEST_F(CriticalErrorTest, IsBuiltWithRetryAndCancelAndInstalled) {
  EXPECT_EQ(gCriticalErrorBox, box.get());
  EXPECT_EQ(gCriticalErrorDialog, box->dialog());
  EXPECT_EQ(box->dialog()->title, "Error");
  EXPECT_EQ(box->dialog()->windowFlags, 0);
  EXPECT_EQ(box->dialog()->size, Point(399, 149));
  EXPECT_EQ(box->messageLine()->owner, box->dialog()->client);
  // Mode 2 is the form with two buttons, the one a new box starts in: Retry first, then Cancel
  // with the answer Fail.
  const CriticalErrorBox::Mode m = box->getMode();
  EXPECT_EQ(m.mode, 2);
  EXPECT_EQ(m.firstButton, kCriticalButtonRetry);
  EXPECT_EQ(m.firstResult, kCriticalRetry);
  EXPECT_EQ(m.secondButton, kCriticalButtonCancel);
  EXPECT_EQ(m.secondResult, kCriticalFail);
  EXPECT_EQ(box->button(kCriticalButtonOk)->command, kCmdOk);
  EXPECT_EQ(box->button(kCriticalButtonCancel)->command, kCmdCancel);
  EXPECT_EQ(box->button(kCriticalButtonRetry)->command, kCmdRetry);
  // The application counts as valid only while the handler is installed; the next test sees the
  // opposite once the box is gone.
  EXPECT_TRUE(app->isValid(0));
}

TEST_F(CriticalErrorTest, GoingAwayUninstallsTheHandler) {
  box.reset();
  EXPECT_EQ(gCriticalErrorBox, nullptr);
  EXPECT_EQ(gCriticalErrorDialog, nullptr);
  EXPECT_FALSE(app->isValid(0));
  // An empty script: should a dialog come up after all, there is no input to answer it with.
  play("");
  EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalFail);  // DOS's own answer
}

struct Answer {
  const char* what;
  const char* steps;  // {first} and {second} are the buttons' centres
  std::uint16_t answer;
};

TEST_F(CriticalErrorTest, InjectedDriveNotReadyIsAnsweredFromTheBox) {
  const Answer answers[] = {
      {"Alt+R", "key Alt+R", kCriticalRetry},
      {"R", "key r", kCriticalRetry},
      {"click Retry", "click left {first}\nwait 2", kCriticalRetry},
      {"Alt+C", "key Alt+C", kCriticalFail},
      {"click Cancel", "click left {second}\nwait 2", kCriticalFail},
      {"Enter on the focused Cancel", "key Enter", kCriticalFail},
      {"Esc", "key Esc", kCriticalFail},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.what);
    std::string steps = a.steps;
    // Puts the real coordinates in place of a mark. A script holds at most one mark, so a single
    // search for each is enough.
    for (auto [mark, slot] : {std::pair<const char*, int>{"{first}", 0}, {"{second}", 1}})
      if (auto p = steps.find(mark); p != std::string::npos)
        steps.replace(p, std::string(mark).size(), buttonCentre(slot));
    std::string shown;
    bool retryShown = false, cancelShown = false;
    // Copied while the box is up, as this is the text the user would see.
    box->before = [&] { shown = box->messageLine()->text; };
    box->after = [&] {
      retryShown = box->button(kCriticalButtonRetry)->owner != nullptr;
      cancelShown = box->button(kCriticalButtonCancel)->owner != nullptr;
    };
    // Must come before the call below, which waits for this input.
    play(steps);

    EXPECT_EQ(raiseCriticalError(driveNotReady()), a.answer);
    EXPECT_EQ(shown, kNotReadyText);
    EXPECT_FALSE(retryShown);  // taken out again before the after-show hook
    EXPECT_FALSE(cancelShown);
    expectPutAway();
    // A retry clears the code (the call is repeated); a failed call leaves it to be taken once.
    if (a.answer == kCriticalRetry) {
      EXPECT_EQ(box->takeError(), 0);
    } else {
      // Taking the code also clears it, so a second call gives 0.
      EXPECT_EQ(box->takeError(), 2);
      EXPECT_EQ(box->takeError(), 0);
    }
  }
}

TEST_F(CriticalErrorTest, PrinterOutOfPaperNamesNoDrive) {
  std::string shown;
  box->before = [&] { shown = box->messageLine()->text; };
  play("key Esc");
  EXPECT_EQ(raiseCriticalError(outOfPaper()), kCriticalFail);
  EXPECT_EQ(shown,
            "\x03"
            "Printer out of paper (1Ch)");
  // What is left to take is the DOS error value 9, not the extended code 28 shown in the message.
  EXPECT_EQ(box->takeError(), 9);
}

TEST_F(CriticalErrorTest, CancelAlwaysFailsWhateverItWasConfiguredWith) {
  // Cancel is set up with Ignore here, yet both Cancel and Esc answer Fail. OK returns the Abort
  // it was given, so the setting does count for the other buttons.
  ASSERT_EQ(
      box->setTwoButtons(kCriticalButtonCancel, kCriticalIgnore, kCriticalButtonOk, kCriticalAbort),
      0);
  play("key Alt+C");
  EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalFail);
  play("key Esc");
  EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalFail);
  play("key Alt+O");
  EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalAbort);
}

TEST_F(CriticalErrorTest, OneButtonIsCentredAndTheOthersAreNotThere) {
  ASSERT_EQ(box->setOneButton(kCriticalButtonOk, kCriticalIgnore), 0);
  play("key Alt+R Alt+C Enter");  // neither Retry nor Cancel is in the box: the run goes on
  EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalIgnore);
  Button* ok = box->button(kCriticalButtonOk);
  // The origin can still be read after the box has closed, as taking a button out does not move
  // it.
  EXPECT_EQ(ok->origin.x, (box->dialog()->client->size.x - ok->size.x) >> 1);
  expectPutAway();
  EXPECT_EQ(box->takeError(), 2);  // not a retry: the code stays
}

TEST_F(CriticalErrorTest, WithoutADialogTheConfiguredAnswerComesAtOnce) {
  ASSERT_EQ(box->setNoDialog(kCriticalRetry), 0);
  bool shown = false;
  box->before = [&] { shown = true; };
  play("");
  EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalRetry);
  EXPECT_FALSE(shown);
  // Unlike a Retry chosen in the dialog, a configured one leaves the code to be taken.
  EXPECT_EQ(box->takeError(), 2);
}

TEST_F(CriticalErrorTest, SettersRefuseIndicesAndResultsOutOfRange) {
  struct Case {
    const char* what;
    // Takes the box as a parameter so that the table can be written without the fixture; each call
    // is then made on the fixture's own box.
    std::function<int(CriticalErrorBox&)> call;
  };
  // Each case has just one value out of range, so a setter that leaves one of its arguments
  // unchecked is found.
  const Case cases[] = {
      {"one button 3", [](CriticalErrorBox& b) { return b.setOneButton(3, 1); }},
      {"one button result 4", [](CriticalErrorBox& b) { return b.setOneButton(0, 4); }},
      {"two buttons, second 3", [](CriticalErrorBox& b) { return b.setTwoButtons(0, 1, 3, 1); }},
      {"two buttons, first result 4",
       [](CriticalErrorBox& b) { return b.setTwoButtons(0, 4, 1, 1); }},
      {"two buttons, second result 9",
       [](CriticalErrorBox& b) { return b.setTwoButtons(0, 1, 1, 9); }},
      {"no dialog, result 4", [](CriticalErrorBox& b) { return b.setNoDialog(4); }},
  };
  const CriticalErrorBox::Mode before = box->getMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 1 means refused. The mode must then be as before in every field: with (0, 1, 3, 1) the first
    // pair is valid, but it may not be stored before the second is checked.
    EXPECT_EQ(c.call(*box), 1);
    const CriticalErrorBox::Mode now = box->getMode();
    EXPECT_EQ(now.mode, before.mode);
    EXPECT_EQ(now.firstButton, before.firstButton);
    EXPECT_EQ(now.firstResult, before.firstResult);
    EXPECT_EQ(now.secondButton, before.secondButton);
    EXPECT_EQ(now.secondResult, before.secondResult);
  }
}

TEST_F(CriticalErrorTest, WithoutADesktopTheCallFailsAtOnce) {
  // The box finds the desktop through this global. It is put back straight after the call, since
  // the fixture still needs it; the check in between does not end the test when it fails.
  gDesktop = nullptr;
  bool shown = false;
  box->before = [&] { shown = true; };
  play("");
  EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalFail);
  gDesktop = desktop;
  EXPECT_FALSE(shown);
  EXPECT_EQ(box->takeError(), 2);
}

// A critical error raised while the box is on the screen (the idle work of its own run
// touching a failing drive) fails at once; the buttons are not inserted a second time.
TEST_F(CriticalErrorTest, ACriticalErrorWhileTheBoxIsShownFails) {
  // Starts as a value that is no answer, so the check below also fails if the hook never ran.
  std::uint16_t nested = 0xFFFF;
  box->before = [&] { nested = raiseCriticalError(outOfPaper()); };
  play("key Alt+R");
  // The refused inner error must not disturb the outer one, which still gets its Retry and keeps
  // its own message text.
  EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalRetry);
  EXPECT_EQ(nested, kCriticalFail);
  EXPECT_EQ(box->messageLine()->text, kNotReadyText);
  expectPutAway();
  // The client holds the message line again and nothing else.
  EXPECT_EQ(box->dialog()->client->first, box->messageLine());
  // First and last are the same view, so the client holds exactly one.
  EXPECT_EQ(box->dialog()->client->last, box->messageLine());
}

TEST_F(CriticalErrorTest, PointerIsShownForTheBoxAndItsCountPutBack) {
  // Starts the box from different show counts, some above and some below zero. Of the two loops
  // below only one does anything: for -3 the pointer is hidden three times, for 0 neither runs.
  for (int change : {2, 1, 0, -1, -3}) {
    SCOPED_TRACE(change);
    for (int i = 0; i < change; ++i) showMouse();
    for (int i = 0; i > change; --i) hideMouse();
    const int count = mouse.showCount();
    // Neither start value can pass the checks, so a hook that is not called is noticed.
    int countDuring = -99;
    bool visibleDuring = false;
    box->before = [&] {
      countDuring = mouse.showCount();
      visibleDuring = h.mouse().pointerVisible();
    };
    play("key Esc");
    EXPECT_EQ(raiseCriticalError(driveNotReady()), kCriticalFail);
    // The count is exactly 1 while the box is up, whatever it was before, so the pointer shows
    // even if it had been hidden several times.
    EXPECT_EQ(countDuring, 1);
    EXPECT_TRUE(visibleDuring);
    EXPECT_EQ(mouse.showCount(), count);
    // Visibility follows the count: the pointer shows only above zero.
    EXPECT_EQ(h.mouse().pointerVisible(), count > 0);
    // Undoes the change made at the top, so that each pass starts from the same count.
    for (int i = 0; i < change; ++i) hideMouse();
    for (int i = 0; i > change; --i) showMouse();
  }
}

// A failing disk call of the DOS layer, handed on as its critical-error hook would be.
TEST_F(CriticalErrorTest, DiskFaultsOfTheDosLayerReachTheBox) {
  // Makes the whole round trip: the DOS layer's error becomes a report, the box answers it, and
  // the answer is turned back into the DOS layer's own type.
  const auto dosHook = [](const host::CriticalError& error) {
    return criticalAnswerFor(raiseCriticalError(criticalErrorReportFor(error)));
  };
  struct Case {
    host::CriticalError error;
    const char* steps;
    const char* text;
    host::CriticalAnswer answer;
  };
  const Case cases[] = {
      {{host::kCriticalNotReady, 'A', false, host::dos_error::kNotReady},
       "key Alt+R",
       "\x03"
       "Drive not ready (15h) - Drive A",
       host::CriticalAnswer::Retry},
      {{host::kCriticalWriteProtect, 'C', true, host::dos_error::kWriteProtected},
       "key Esc",
       "\x03"
       "Disk write-protected (13h) - Drive C",
       host::CriticalAnswer::Fail},
      {{host::kCriticalGeneralFailure, 'D', true, host::dos_error::kGeneralFailure},
       "key Alt+C",
       "\x03"
       "General failure (1Fh) - Drive D",
       host::CriticalAnswer::Fail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string shown;
    box->before = [&] { shown = box->messageLine()->text; };
    play(c.steps);
    EXPECT_EQ(dosHook(c.error), c.answer);
    EXPECT_EQ(shown, c.text);
    // After a Retry nothing is left to take; after a Fail it is the critical-error code of the
    // fault itself, not the extended code from the message.
    EXPECT_EQ(box->takeError(), c.answer == host::CriticalAnswer::Retry ? 0 : c.error.code);
  }
}

// A real DOS call that meets a device failure asks the box, and Retry repeats the call.
TEST_F(CriticalErrorTest, AFailingDosCallAsksTheBoxAndRetries) {
  const TempDir dir("winlib-critical-box-dos");
  { std::ofstream(dir.path() / "DATA.TXT") << "x"; }
  // The fixture's box goes before the test's own DOS object is made, and a new one is built after
  // it, so that the box hooks into the object whose open() is called below.
  box.reset();
  host::FaultCalls faults;
  host::Dos dos(host::DriveMap::parse("C=" + dir.string()), dir.string(), faults);
  box = std::make_unique<HookedBox>();
  for (const auto& [steps, expected] :
       {std::pair<const char*, host::DosError>{"key Alt+R", host::dos_error::kNone},
        std::pair<const char*, host::DosError>{"key Esc", host::dos_error::kGeneralFailure}}) {
    SCOPED_TRACE(steps);
    std::string shown;
    box->before = [&] { shown = box->messageLine()->text; };
    // The host's EIO becomes a general failure, 1Fh. The fault does not come again when the open
    // is repeated, so Retry ends without an error, while Esc passes the failure on to the caller.
    faults.inject(host::Fault{host::FaultOp::Open, "DATA.TXT", EIO, 1, 0});
    play(steps);
    host::DosFile file;
    EXPECT_EQ(dos.open("C:\\DATA.TXT", host::Dos::OpenMode::Read, file), expected);
    EXPECT_EQ(shown,
              "\x03"
              "General failure (1Fh) - Drive C");
    // Leaves no fault behind for the next pass.
    faults.clear();
  }
  // `dos` is a local and ends with the test body, before TearDown() runs, so the box has to go
  // first.
  box.reset();
}

// A printer fault of the DOS layer: the character device (bit 15 of its attribute) is shown
// as the printer, on a serial device (locus 4), with no drive. The extended code is the
// critical-error code + 13h.
TEST_F(CriticalErrorTest, PrinterFaultsOfTheDosLayerReachTheBoxAsThePrinter) {
  struct Case {
    int code;
    host::DosError error;
    std::uint16_t extended;
    const char* text;
  };
  // The code for not ready, 15h, is the same as for a drive, but on the serial locus it reads
  // "Printer not responding".
  const Case cases[] = {
      {host::kCriticalOutOfPaper, host::dos_error::kOutOfPaper, 0x1C,  // 9 + 13h
       "\x03"
       "Printer out of paper (1Ch)"},
      {host::kCriticalNotReady, host::dos_error::kNotReady, 0x15,  // 2 + 13h
       "\x03"
       "Printer not responding (15h)"},
      {host::kCriticalWriteFault, host::dos_error::kWriteFault, 0x1D,  // 0Ah + 13h
       "\x03"
       "Printer write fault (1Dh)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The fault comes from a character device named PRN and has 0 in place of a drive letter; the
    // report has to get its locus from the attribute.
    const host::CriticalError error{c.code, 0, true, c.error, host::kDeviceCharacter, "PRN"};
    const CriticalErrorReport report = criticalErrorReportFor(error);
    EXPECT_EQ(report.errorValue, c.code);
    EXPECT_EQ(report.extendedCode, c.extended);
    EXPECT_EQ(report.locus, kLocusSerialDevice);
    EXPECT_EQ(report.deviceInfo, 0x8000);  // not a disk
    EXPECT_EQ(report.deviceAttribute, 0x8000);
    std::string shown;
    box->before = [&] { shown = box->messageLine()->text; };
    play("key Esc");
    EXPECT_EQ(raiseCriticalError(report), kCriticalFail);
    EXPECT_EQ(shown, c.text);
    EXPECT_EQ(box->takeError(), c.code);
  }
}

// Printing through DOS onto a printer that runs out of paper mid-line: Retry, once the paper
// is back, prints the rest; Cancel gives the caller DOS error 28 and leaves the code to take.
TEST_F(CriticalErrorTest, APrinterOutOfPaperAsksTheBoxAndRetryPrintsTheRest) {
  auto sink = std::make_unique<host::MemoryPrinter>();
  // Taken before the sink is moved into the printer. The move hands over the pointer and leaves
  // the object where it is, so the reference stays good as long as dos_ keeps that printer.
  host::MemoryPrinter& paper = *sink;
  dos_.setPrinter(std::make_unique<host::Printer>(std::move(sink)));
  for (const auto& [steps, expected] :
       {std::pair<const char*, host::DosError>{"key Alt+R", host::dos_error::kNone},
        std::pair<const char*, host::DosError>{"key Esc", host::dos_error::kOutOfPaper}}) {
    SCOPED_TRACE(steps);
    std::string shown;
    box->before = [&] {
      shown = box->messageLine()->text;
      paper.clearFault();  // the paper goes in while the box is up
    };
    // Two characters go through before the paper runs out, so the error comes in the middle of
    // "abcd".
    paper.failAfter(2, host::kPrinterPaperOut);
    play(steps);
    const host::IoResult put = dos_.standardPrinter().write("abcd", 4);
    EXPECT_EQ(put.error, expected);
    // After Retry all 4 bytes count as written. After Esc it is the 2 from before the fault, even
    // though the hook has put paper in by then.
    EXPECT_EQ(put.bytes, expected ? 2u : 4u);
    EXPECT_EQ(shown,
              "\x03"
              "Printer out of paper (1Ch)");
    EXPECT_EQ(box->takeError(), expected ? host::kCriticalOutOfPaper : 0);
    // The hook clears the fault in both passes, so the printer is ready at the end of either.
    EXPECT_EQ(dos_.printer().endRun(), host::kPrinterReady);
  }
  // "abcd" from the pass with Retry, then "ab" from the one that was cancelled: nothing is printed
  // twice and nothing is lost before the fault.
  EXPECT_EQ(paper.bytes(), "abcdab");
}

TEST_F(CriticalErrorTest, NewColoursGoToTheDialogItsFrameAndTheButtons) {
  Dialog* d = box->dialog();
  Button* retry = box->button(kCriticalButtonRetry);
  // The colours it is built with give the sets it was built with.
  box->setColors(box->colors());
  // Passing a box its own colours must change nothing, so these are the sets from its
  // construction.
  EXPECT_EQ(d->colour, 11);
  EXPECT_EQ(d->frame->colours, (FrameColours{15, 10, 15, 1, 0}));
  EXPECT_EQ(retry->colours, (ButtonColours{15, 10, 0, 1, 10, 0, 5}));

  // Seven different values, so each result below tells which entry it came from. The fourth, 2, is
  // the face of the dialog, its client and the buttons; the first two, 7 and 8, go to the frame
  // and to the buttons alike.
  box->setColors({7, 8, 9, 2, 3, 4, 5});
  EXPECT_EQ(d->colour, 2);
  EXPECT_EQ(d->client->colour, 2);
  EXPECT_EQ(d->frame->colours, (FrameColours{7, 8, 7, 5, 4}));
  // Covers OK as well, which is not in the box at this point but may be chosen later.
  for (std::uint16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(box->button(i)->colour, 2);
    EXPECT_EQ(box->button(i)->colours, (ButtonColours{7, 8, 9, 5, 8, 3, 5}));
  }
}

// ---- The message line ------------------------------------------------------------------------

TEST_F(CriticalErrorTest, FramedTextViewDrawsItsBevelByStyleAndTheTextInside) {
  struct Case {
    int style;
    int topLeft, bottomRight;
  };
  // The two styles use the same pair of colours and swap the sides they go to.
  const Case cases[] = {{1, 15, 10}, {2, 10, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto* line = new FramedTextView(Rect(40, 60, 200, 32), 0, 1, 15, 10,
                                    "\x03"
                                    "Hi",
                                    c.style, 2, 0);
    desktop->insert(line);
    const Point s = line->toScreen(Point(0, 0));
    // The bevel is two pixels thick, so both rings are checked. In a view of 200 by 32 the
    // outermost right column is 199 and the lowest row 31.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(h.vga().pixel(0, s.x + i, s.y + 16), c.topLeft);
      EXPECT_EQ(h.vga().pixel(0, s.x + 100, s.y + i), c.topLeft);
      EXPECT_EQ(h.vga().pixel(0, s.x + 199 - i, s.y + 16), c.bottomRight);
      EXPECT_EQ(h.vga().pixel(0, s.x + 100, s.y + 31 - i), c.bottomRight);
    }
    EXPECT_EQ(h.vga().pixel(0, s.x + 2, s.y + 2), 1);  // the text view's fill starts inside
    // The search leaves out the bevel, so only the inside is scanned, columns 2 to 197 and rows 2
    // to 29. The start value for the leftmost column lies beyond any column of the view.
    int textPixels = 0, leftmost = 9999;
    for (int y = s.y + 2; y <= s.y + 29; ++y)
      for (int x = s.x + 2; x <= s.x + 197; ++x)
        if (h.vga().pixel(0, x, y) == 0) {
          ++textPixels;
          leftmost = std::min(leftmost, x);
        }
    EXPECT_GT(textPixels, 0);
    // The middle of the view is at 100. Two characters of eight pixels centred there start at 92,
    // while text at the left would start near 2.
    EXPECT_GE(leftmost, s.x + 100 - 8);  // centred, not at the left
    EXPECT_EQ(line->name, "TextView");
    // Removed so that the view of the next style is the only one at this place.
    destroyView(line);
  }
}

}  // namespace

}  // namespace winlib
