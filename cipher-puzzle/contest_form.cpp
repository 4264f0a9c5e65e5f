/*
 * Prints a fixed contest entry form line by line and lets the user stop between lines with Esc.
 * printContestForm asks for consent, opens one print run, tests the printer, shows a small box and
 * hands over to printEntryForm, which builds the lines and sends each through printLine. printLine
 * first asks printAborted, so a cancel or a printer failure travels back as false and ends the
 * loop. The box is taken down and the run ended whichever way the form came out.
 */
#include "cipher-puzzle/contest_form.h"

#include <cstdio>
#include <utility>

#include "cipher-puzzle/glyph_app.h"
#include "host/dos/dos.h"
#include "host/printer/printer.h"
#include "window-library/application.h"
#include "window-library/colour_sets.h"
#include "window-library/critical_error.h"
#include "window-library/framed_text_view.h"
#include "window-library/message_box.h"
#include "window-library/print_text.h"
#include "window-library/window.h"

namespace glyphant {

namespace {

constexpr std::string_view kIndent = "       ";
const std::string kAnswerRule(47, '_');
const std::string kFieldRule(48, '_');

// Takes the error held by the critical-error box and drops it. Both ways out of a started print
// run pass through here.
void takeCriticalError() {
  if (winlib::gCriticalErrorBox != nullptr) (void)winlib::gCriticalErrorBox->takeError();
}

std::string indented(std::string_view text) { return std::string(kIndent) + std::string(text); }

// The "Printing" box: it only informs, so it is put on the desktop without being run.
winlib::Dialog* openPrintingBox() {
  if (winlib::gDesktop == nullptr) return nullptr;
  const winlib::FrameColours& c = winlib::gFrameColors;
  auto* box = new winlib::Dialog(1, 1, 200, 100, winlib::gDialogColor, "Printing", c);
  // P is no hexadecimal digit, so the escape ends after 03 and the text starts with a byte of
  // value 3.
  box->insert(new winlib::FramedTextView(winlib::Rect(1, 3, 180, 20), c[2], c[3], c[0], c[1],
                                         "\x03Press ESC to Cancel", 2, 2, 0));
  box->setHelpContext(winlib::kHelpPrint);
  box->options = static_cast<winlib::ViewOptions>(
      (box->options | winlib::kOptCenterX | winlib::kOptCenterY) & ~winlib::kOptSelectable);
  winlib::gDesktop->insert(box);
  return box;
}

// A non-null box implies that openPrintingBox found a desktop, so the desktop is used here without
// a test. It is marked invisible while the box is destroyed, then redrawn once.
void closePrintingBox(winlib::Dialog* box) {
  if (box == nullptr) return;
  winlib::Desktop* desktop = winlib::gDesktop;
  desktop->setState(winlib::kStateVisible, false, false);
  winlib::destroyView(box);
  desktop->setState(winlib::kStateVisible, true, false);
  desktop->redraw();
}

}  // namespace

std::string toPrintableLine(std::string_view line) {
  return winlib::toPrintable(line, false) + "\n\r";
}

bool printAborted(winlib::View& app) {
  if (!winlib::escPressed(app)) return false;
  // The user gave up on this form: a failed eject has nothing left to stop.
  (void)winlib::printText(std::string_view(&winlib::kFormFeed, 1));
  return true;
}

// Esc is looked for before the line is sent, so a cancelled line is not printed at all. The
// broadcast goes out only after the printer took the line.
bool printLine(winlib::View& app, std::string_view line) {
  if (printAborted(app)) return false;
  if (!winlib::printText(toPrintableLine(line))) {
    winlib::reportPrintFailure();
    return false;
  }
  (void)winlib::sendMessage(winlib::gApplication, winlib::kEventBroadcast,
                            winlib::kBroadcastPrinted, &app);
  return true;
}

// Breaks inside a line add to the LF CR of toPrintableLine: an answer ends in CR LF and then LF
// CR, two line feeds, which leaves one blank line between answers. The field labels are all 17
// characters wide, so the rules start in one column.
bool printEntryForm(winlib::View& app) {
  std::vector<std::string> form = {
      "\r\n" + indented("Halvorn PC Glyphant Contest Entry Form\r\n\n"),
      indented("           Name: ") + kFieldRule,
      indented("        Address: ") + kFieldRule,
      indented(std::string(17, ' ')) + kFieldRule,
      indented(" City/State/Zip: ") + kFieldRule,
      indented("Customer Number: ") + kFieldRule + "\r\n\n\n",
      indented("Glyphant Contest Answers\r\n\n"),
  };
  for (int n = 1; n <= 10; ++n) {
    char number[8];
    // Two digits, a point, two spaces and the final zero take 6 of the 8 bytes; the padding keeps
    // 1 to 9 in line with 10.
    std::snprintf(number, sizeof number, "%2i.  ", n);
    form.push_back(indented(number) + kAnswerRule + "\r\n");
  }
  form.insert(form.end(), {
                              "\r\n\n\n",
                              indented("Mail contest entries to:\r\n"),
                              indented("Halvorn PC Glyphant Contest"),
                              indented(kContestAddress[0]),
                              indented(kContestAddress[1]) + "\r\n\n",
                              indented("All entries must be postmarked no later than "
                                       "April 30, 1996."),
                          });
  for (const std::string& line : form)
    if (!printLine(app, line)) return false;
  // A bare form feed, as every printout ends: an LF CR after it would start the next
  // printout one line down the sheet.
  if (!winlib::printText(std::string_view(&winlib::kFormFeed, 1))) {
    winlib::reportPrintFailure();
    return false;
  }
  return true;
}

bool GlyphApp::printContestForm() {
  if (winlib::messageBox("Ok to print?", winlib::kMbConfirmation | winlib::kMbYes |
                                             winlib::kMbNo) != winlib::kCmdYes)
    return false;
  // One print run: the form is one spooler job.
  host::PrintRun run(host::Dos::current().printer());
  // A lone carriage return tries the printer without advancing the paper, so a dead printer is
  // reported before the box appears.
  if (!winlib::printText("\r")) {
    winlib::reportPrintFailure();
    takeCriticalError();
    return false;
  }
  winlib::Dialog* box = openPrintingBox();
  bool printed = printEntryForm(*this);
  takeCriticalError();
  closePrintingBox(box);
  // Ending the run can fail even when every line was accepted, so its result can still turn
  // success into failure.
  if (run.end() != host::kPrinterReady) {
    winlib::reportPrintFailure();
    printed = false;
  }
  return printed;
}

}  // namespace glyphant
