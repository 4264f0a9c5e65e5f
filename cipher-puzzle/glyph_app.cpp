#include "cipher-puzzle/glyph_app.h"

#include <new>

#include "window-library/screen.h"
#include "window-library/text_view.h"

namespace glyphant {

using winlib::CommandEntry;
using winlib::Desktop;
using winlib::gDesktop;
using winlib::gMaxX;
using winlib::gMaxY;
using winlib::gStatusLine;
using winlib::kCmdMenu;
using winlib::kCmdMove;
using winlib::kCmdQuit;
using winlib::Rect;
using winlib::StatusLine;

GlyphApp::GlyphApp() {
  setName("GlyphApp");
  hotKeys->push(new CommandEntry(0x2D00, kCmdQuit));  // Alt-X
  hotKeys->push(new CommandEntry(0x4400, kCmdMenu));  // F10
  hotKeys->push(new CommandEntry(0x4000, kCmdMove));  // F6
  // Nothing to save, solve or reshape before there is a puzzle.
  for (Command command :
       {kCmdSave, kCmdSaveAs, kCmdEnterText, kCmdSolve, kCmdTriangle, kCmdCircle, kCmdSquare})
    disableCommand(command);

  if (auto* status =
          new (std::nothrow) StatusLine(Rect(0, gMaxY - 29, gMaxX + 1, 30), 3, {5, 8, 0, 1})) {
    gStatusLine = status;
    insert(status);
  }
  if (auto* desktop = new (std::nothrow) Desktop(0, 30, gMaxX + 1, gMaxY - 59, 2)) {
    gDesktop = desktop;
    insert(desktop);
  }
}

std::string GlyphApp::defaultHelpText() { return "Glyphant  (C) 1995 Dara Quint"; }

}  // namespace glyphant
