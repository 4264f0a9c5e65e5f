// The boxes the main loop and the quiz open that belong to the program's dialogs and its
// printing: the about box (also the title box at start-up), the help viewer, the printer's
// boxes, the critical-error handler and a message box. Each draws on a panel over the main
// screen, presses the main buttons while open and puts back what it covered when it closes.
//
// boxes_pending.cpp stands in until the dialogs and printing are built: it gives the title
// box nothing to show, the printer as never ready, and notices as a plain message box.
#pragma once

#include <string_view>

namespace ponderoo {

enum class AboutForm { StartUp, Full };

// The about box on the dialog rectangle; the start-up form is the title box.
void showAboutBox(AboutForm form);
// The help viewer on the dialog rectangle.
void showHelp();
// The printer's BIOS status says ready (status 90h).
bool printerReady();
// Prints the whole question file.
void printQuestionFile();
// The box that says the printer is not ready.
void showPrinterError();
// Installs the program's DOS critical-error handler (once, before the first pass of the
// main loop).
void installCriticalErrorHandler();
// A message on the message-box rectangle with its OK button; returns once it is closed.
void showMessageBox(std::string_view text);

}  // namespace ponderoo
