// glyphant's application class: its hot keys, the commands that need a puzzle, the status
// line and the desktop.
#pragma once

#include <string>

#include "window-library/application.h"

namespace glyphant {

// The window library's names that glyphant's declarations build on.
using winlib::Application;
using winlib::Command;

// The program's commands.
inline constexpr Command kCmdAbout = 1000;
inline constexpr Command kCmdShowHelp = 1002;
inline constexpr Command kCmdNewPuzzle = 1003;
inline constexpr Command kCmdLoadPuzzle = 1004;
inline constexpr Command kCmdSolve = 1005;
inline constexpr Command kCmdEnterText = 1006;
inline constexpr Command kCmdPrintForm = 1007;
inline constexpr Command kCmdSave = 1008;
inline constexpr Command kCmdSaveAs = 1009;
inline constexpr Command kCmdTriangle = 1012;
inline constexpr Command kCmdCircle = 1013;
inline constexpr Command kCmdSquare = 1014;

class GlyphApp : public Application {
 public:
  GlyphApp();

  std::string defaultHelpText() override;
};

}  // namespace glyphant
