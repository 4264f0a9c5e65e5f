/*
 * Carries puzzle commands from the menus to the global puzzle of grid.h and shows the outcome in a
 * child grid. handleEvent sends the text commands to askText and the shape commands to changeGrid.
 * askText runs a modal dialog, then either replaces gPuzzleText and gPuzzleCode together or
 * compares the answer's letters with gPuzzleCode. The application holds a pointer to the window,
 * which the destructor clears.
 */
#include "cipher-puzzle/glyph_window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cipher-puzzle/glyph_app.h"
#include "cipher-puzzle/grid.h"
#include "window-library/application.h"
#include "window-library/editor_dialog.h"
#include "window-library/message_box.h"

namespace glyphant {

using winlib::destroyView;
using winlib::EditorDialog;
using winlib::gApplication;
using winlib::gDesktop;
using winlib::kCmdOk;
using winlib::kEventCommand;
using winlib::kMbOk;
using winlib::kMbOwnTitle;
using winlib::kOptCenterX;
using winlib::kOptCenterY;
using winlib::kStateModified;
using winlib::kWinMovable;
using winlib::messageBox;
using winlib::sendMessage;

namespace {

constexpr HelpContext kHelpSolveText = 1029;
constexpr HelpContext kHelpEnterText = 1030;

// The dialog's first line, cut to what the puzzle holds.
std::string firstLine(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  // The cut to kPuzzleTextMax is what keeps both memcpy calls in askText inside their buffers.
  return lines.front().substr(0, kPuzzleTextMax);
}

}  // namespace

GlyphWindow::GlyphWindow(std::string_view titleText, int colour, const FrameColours& colourSet)
    : Window(0, 0, kWidth, kHeight, colour, "", colourSet) {
  setName("GlyphWindow");
  title = titleText.empty() ? kNoName : std::string(titleText);
  // F6 (the move command) moves the current window by keys; only a movable one follows.
  windowFlags = kWinMovable;
  dragMode = winlib::kDragMove;
  // A failed allocation leaves grid null rather than throwing; isValid(0) then reports the window
  // unusable.
  grid = new (std::nothrow) GridWindow(colour, colourSet.data());
  if (grid != nullptr) {
    grid->options = static_cast<winlib::ViewOptions>(grid->options | kOptCenterX | kOptCenterY);
    insert(grid);
  }
}

GlyphWindow::~GlyphWindow() {
  // The pointer is cleared only while it still names this window, so a successor already
  // registered there is kept. The cast also yields null when there is no application.
  if (auto* app = dynamic_cast<GlyphApp*>(gApplication);
      app != nullptr && app->puzzleWindow == this)
    app->puzzleWindow = nullptr;
}

void GlyphWindow::setTitle(std::string_view name) {
  title = name.empty() ? kNoName : std::string(name);
  redraw();
}

bool GlyphWindow::changeGrid(int shape) {
  if (grid == nullptr || !grid->setShape(shape)) return false;
  // Only a puzzle with a text counts as modified, since encodePuzzleFile refuses an empty one.
  if (gPuzzleText[0] != '\0') setState(kStateModified, true, false);
  grid->redraw();
  return true;
}

bool GlyphWindow::askText(Command command) {
  const bool solving = command == kCmdSolve;
  std::vector<std::string> answer;
  // Solving starts from an empty field so the dialog does not give the solution away; entering
  // starts from the present text. The dialog is handed the address of answer, which therefore has
  // to be declared before it and outlive it.
  auto* dialog = new (std::nothrow) EditorDialog(
      solving ? "Solve this Glyphant" : "Enter Glyphant Text", &answer, 1, kPuzzleTextMax,
      solving ? kHelpSolveText : kHelpEnterText, solving ? "" : gPuzzleText);
  if (dialog == nullptr) return false;
  if (!dialog->isValid(0) || gDesktop == nullptr) {
    destroyView(dialog);
    return false;
  }

  const Command ended = winlib::runWithHelp(*gDesktop, *dialog, [this] {
    (void)sendMessage(gApplication, kEventCommand, kCmdShowHelp, this);
  });

  bool result = false;
  if (ended == kCmdOk) {
    std::string text = firstLine(answer);
    if (solving) {
      // Zero-filling supplies the terminator that the memcpy below leaves out.
      char guessed[kPuzzleTextMax + 2] = {};
      char guessCode[kPuzzleTextMax + 2] = {};
      std::memcpy(guessed, text.data(), text.size());
      // Only letters count: "Hi, Bob!" and "hibob" both become HIBOB.
      extractCodeLetters(guessed, guessCode);
      // Both codes are upper case already; the letters alone decide.
      result = std::strcmp(guessCode, gPuzzleCode) == 0;
      if (result)
        (void)messageBox("You solved this glyphant!", kMbOk | kMbOwnTitle, "You solved it!");
      else
        (void)messageBox("Sorry, that's not it.", kMbOk | kMbOwnTitle, "Unsolved");
    } else {
      std::memcpy(gPuzzleText, text.data(), text.size());
      gPuzzleText[text.size()] = '\0';
      // The code must be derived again whenever the text changes, because the grid draws the code
      // and Solve compares with it.
      extractCodeLetters(gPuzzleText, gPuzzleCode);
      result = true;
    }
  }
  // Taking the dialog out makes this window current again, which redraws it: the hole the
  // dialog leaves is painted over and the grid shows the new code's path.
  destroyView(dialog);
  return result;
}

bool GlyphWindow::isValid(Command command) {
  if (command != 0) return Window::isValid(command);
  // The grid is asked as well because it can exist and still lack its colours.
  return grid != nullptr && grid->isValid(0) && Group::isValid(0);
}

void GlyphWindow::handleEvent(Event& event) {
  if (event.what == kEventCommand) {
    switch (event.code) {
      case kCmdEnterText: {
        // The guard lives to the end of this block, so it spans the whole dialog.
        const MenusGreyed greyed;
        if (askText(kCmdEnterText)) {
          enableCommand(kCmdSave);
          enableCommand(kCmdSaveAs);
          setState(kStateModified, true, false);
        }
        consumeEvent(event);
        return;
      }
      case kCmdSolve: {
        const MenusGreyed greyed;
        // A wrong or cancelled answer leaves Solve enabled for another try.
        if (askText(kCmdSolve)) disableCommand(kCmdSolve);
        consumeEvent(event);
        return;
      }
      // The subtraction below needs these three commands numbered consecutively in shape order, so
      // that kCmdCircle gives 1, which is kGridCircle.
      case kCmdTriangle:
      case kCmdCircle:
      case kCmdSquare:
        // Not consumed: the grid commands are also the application's to see.
        (void)changeGrid(event.code - kCmdTriangle);
        return;
      default: break;
    }
  }
  Window::handleEvent(event);
}

}  // namespace glyphant
