// The boxes the main loop and the quiz open that belong to the program's dialogs and its
// printing: the about box (also the title box at start-up), the help viewer, the printer's
// boxes, the critical-error handler and a message box. Each draws on a panel over the main
// screen, presses the main buttons while open and puts back what it covered when it closes.
//
// dialogs.cpp holds the boxes and the critical-error handler, printing.cpp the printing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos/dos.h"
#include "quiz/main_screen.h"

namespace ponderoo {

enum class AboutForm { StartUp, Full };

// The about box on the dialog rectangle: its credits page and its scrolling warranty page.
// The start-up form is the title box: it neither presses the main buttons nor saves and puts
// back the screen, and stays on the screen when it closes.
void showAboutBox(AboutForm form);
// The help viewer on the dialog rectangle.
void showHelp();

// The warranty page's 49 lines (at most 52 characters each) and the help viewer's 56 lines
// (at most 55; lines 9 to 27 padded with blanks to 37 so that they stand as one column).
inline constexpr int kWarrantyLines = 49, kWarrantyShown = 15, kWarrantyLastTop = 34;
inline constexpr int kHelpLines = 56, kHelpShown = 14, kHelpLastTop = 42;
const std::array<std::string, kWarrantyLines>& warrantyLines();
const std::array<std::string, kHelpLines>& helpLines();
// The maker's notice on the credits page, at y 180, 189, 198, 207, 221, 230 and 239.
const std::array<std::string_view, 7>& makersNotice();

// The printer's BIOS status says ready (status 90h exactly).
bool printerReady();
// Prints the whole question file (the printer is ready): plain text, the correct answer
// first, four questions to a page. Esc between two questions stops the run; so does an
// Abort in the critical-error box of the printer. During a test the test's own file is read
// and put back where the test was.
void printQuestionFile();
// The "Printer Error!" box.
void showPrinterError();
// DOS function 5 with a form feed.
void printerFormFeed();

// ---- The DOS critical-error handler.
// Installs criticalErrorHandler on the current Dos (once, before the first pass of the main
// loop); it stays for the rest of the run.
void installCriticalErrorHandler();
// A failing device (bit 15 of its attribute: the printer) asks "Device error: A)bort,
// R)etry", a disk "Disk Error: A)bort, R)etry". R)etry repeats the failed operation. A)bort
// on a disk ends the program after "USER BREAK : Program aborted!" (through quitWithMessage);
// A)bort on the printer fails the write and stops the print run (printAborted()).
host::CriticalAnswer criticalErrorHandler(const host::CriticalError& error);
// Whether the printer's critical-error box was answered A)bort since the print run began.
bool printAborted();
void clearPrintAborted();
// The message in a box until "R", "r", "A" or "a" is typed: 1 for R, 2 for A. The window's
// close button answers A, so a closing program never waits on the box.
int askAbortRetry(std::string_view message);
// The message in a box for 800 ms, then the program ends with no message.
[[noreturn]] void showTimedMessage(std::string_view message);

// A box's panel on r for its lifetime: the main buttons pressed, the screen under r saved (a
// save that fails is fatal with `failure`) and the panel drawn; when it goes, the screen is
// put back and the buttons released.
class BoxPanel {
 public:
  BoxPanel(const Rect& r, std::string_view failure);
  ~BoxPanel();
  BoxPanel(const BoxPanel&) = delete;
  BoxPanel& operator=(const BoxPanel&) = delete;

 private:
  Rect rect_;
  std::vector<std::uint8_t> saved_;
};

// A message on the message-box rectangle with its OK button; returns once it is closed.
void showMessageBox(std::string_view text);

}  // namespace ponderoo
