// Stand-ins for the dialogs and printing until they are built (see boxes.h): the title box
// shows nothing, the about box and the help viewer open nothing, the printer is never ready
// and its box says so in a message box, and there is no critical-error handler of the
// program's own (a failing DOS call fails at once).
#include <string>
#include <vector>

#include "host/bgi/bgi.h"
#include "host/core/host.h"
#include "quiz/boxes.h"
#include "quiz/main_screen.h"
#include "quiz/startup.h"

namespace ponderoo {

void showAboutBox(AboutForm) {}
void showHelp() {}
bool printerReady() { return false; }
void printQuestionFile() {}
void showPrinterError() { showMessageBox("The printer is not ready."); }
void installCriticalErrorHandler() {}

void showMessageBox(std::string_view text) {
  const Rect& r = kMessageBox;
  host::Bgi& g = host::bgi();
  std::vector<std::uint8_t> saved;
  {
    PointerHidden hidden;
    pressMainButtons();
    saved = g.getImage(r.x1, r.y1, r.x2, r.y2);
    if (saved.empty()) quitWithMessage("Not enough memory for operation.\n");
  }
  drawPanel(r.x1, r.y1, r.x2, r.y2);
  {
    PointerHidden hidden;
    g.setColor(gColours.message);
    drawCentredText(r.x1, r.x2, 155, text);
    putPicture(kPicOkUp, kMessageBoxButton.x1, kMessageBoxButton.y1);
  }
  waitForOkButton(kMessageBoxButton);
  PointerHidden hidden;
  (void)g.putImage(r.x1, r.y1, saved);  // a block got from the screen always fits it
  releaseMainButtons();
}

}  // namespace ponderoo
