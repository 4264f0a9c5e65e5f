// The library's ready-made text question: a dialog with a framed editor of a given number of
// rows and columns and the buttons Okay, Cancel and Help. It answers with the command that
// ended it: 3 OK (the text is then in the caller's lines), 2 Cancel (also Esc, and an OK
// whose text could not be handed back), 4 Help (the caller shows help and runs it again;
// runWithHelp does that).
//
// Lifetime: the caller makes it, checks isValid(0), runs it on the desktop and destroys it
// with destroyView. The lines belong to the caller and must outlive the dialog's runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "window-library/window.h"

namespace winlib {

class Desktop;
class FramedEditor;

// The program's status hint of its Help command, shown for the Help button.
inline constexpr HelpContext kHelpShowHelp = 1002;

class EditorDialog : public Dialog {
 public:
  // lines: where OK stores the text, one string a row (appended to; not owned; may be null,
  // and OK then ends as Cancel). The editor shows initialText and carries helpContext. The
  // dialog is centred when inserted into the desktop; from 11 rows on it is made taller,
  // and when the desktop is too low for 16-pixel rows it uses 8-pixel ones.
  EditorDialog(std::string_view title, std::vector<std::string>* lines, int rows, int columns,
               HelpContext helpContext, std::string_view initialText);
  ~EditorDialog() override;

  FramedEditor* editor = nullptr;  // a child of the dialog
  std::vector<std::string>* lines = nullptr;
  std::int16_t rows = 0;

  // The editor's lines into the caller's; the number of lines, or 0 without editor or lines.
  virtual int storeText();

  [[nodiscard]] bool isValid(Command command) override;  // for 0: the editor exists
  void handleEvent(Event& event) override;
};

// Shows help when a run ends with Help. Null shows nothing.
using HelpHook = std::function<void()>;

// Inserts the dialog into the desktop when it is not in it, and runs it there modally until
// it ends with something other than Help (kCmdHelp), calling showHelp after each Help.
// Returns the command that ended it; the dialog stays in the desktop for the caller to
// destroy.
std::uint16_t runWithHelp(Desktop& desktop, View& dialog, const HelpHook& showHelp);

}  // namespace winlib
