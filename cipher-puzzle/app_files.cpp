// The application's puzzle files: choosing one in the file dialog, loading and saving.
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cipher-puzzle/glyph_app.h"
#include "cipher-puzzle/grid.h"
#include "cipher-puzzle/help_text.h"
#include "cipher-puzzle/puzzle_file.h"
#include "cipher-puzzle/startup.h"
#include "host/dos/dos.h"
#include "window-library/colour_sets.h"
#include "window-library/editor_dialog.h"
#include "window-library/file_dialog.h"
#include "window-library/message_box.h"
#include "window-library/screen.h"

namespace glyphant {

using winlib::kCmdCancel;
using winlib::kCmdNo;
using winlib::kCmdYes;
using winlib::kMbCancel;
using winlib::kMbInformation;
using winlib::kMbNo;
using winlib::kMbOk;
using winlib::kMbOwnTitle;
using winlib::kMbYes;
using winlib::messageBox;

namespace {

constexpr const char* kExtension = ".GLY";
constexpr const char* kWildcard = "*.GLY";

// Opens the file at path for reading; false when it cannot be.
bool openForReading(const std::string& path, host::DosFile& file) {
  return !host::Dos::current().open(path, host::Dos::OpenMode::Read, file);
}

// Up to count bytes from the start of the open file (fewer at its end); false on an error.
bool readUpTo(host::DosFile& file, std::size_t count, std::vector<std::uint8_t>& out) {
  out.assign(count, 0);
  const host::IoResult got = file.read(out.data(), out.size());
  out.resize(got.bytes);
  return !got.error;
}

bool fileExists(const std::string& path) {
  host::FindRecord record;
  // Ordinary files only: a directory of that name is not the file.
  return !host::Dos::current().findFirst(path, 0, record);
}

// Writes the bytes as a new version of the file at path, which takes the old one's place
// only when it is whole.
bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  host::ReplaceFile replace;
  if (host::Dos::current().beginReplace(path, replace)) return false;
  const host::IoResult wrote = replace.file().write(bytes.data(), bytes.size());
  if (wrote.error || wrote.bytes != bytes.size()) return false;  // dropped with replace
  return !replace.commit(host::ReplaceFile::Flush::WhenReplacing);
}

}  // namespace

std::string puzzleFilePath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':')
    path += '\\';
  path += name;
  path += kExtension;
  return path;
}

bool isPuzzleFile(const std::string& path) {
  host::DosFile file;
  std::vector<std::uint8_t> head;
  return openForReading(path, file) && readUpTo(file, kPuzzleSignature.size(), head) &&
         hasPuzzleSignature(head);
}

bool GlyphApp::askPuzzleFile(bool saveMode) {
  PuzzleFileRequest request{saveMode ? "Save Your Glyphant" : "Open a Glyphant", kWildcard,
                            saveMode, gPuzzleDir, gPuzzleName.empty() ? kNoName : gPuzzleName};
  bool chosen = false;
  for (;;) {
    const std::optional<PuzzleFileChoice> choice = choosePuzzleFile(request);
    if (!choice) break;
    // Asked again, the dialog shows what the user gave last.
    request.directory = choice->directory;
    request.name = choice->name;
    if (choice->name.empty()) {
      (void)messageBox("No file name was entered.", kMbInformation | kMbOk);
      continue;
    }
    const std::string path = puzzleFilePath(choice->directory, choice->name);
    const bool found = fileExists(path);
    if (!saveMode) {
      if (!found) {
        if (messageBox("Unable to find that file.", kMbInformation | kMbOk | kMbCancel) ==
            kCmdCancel)
          break;
        continue;
      }
      if (!isPuzzleFile(path)) {
        (void)messageBox("This file is not a valid Glyphant file.", kMbOwnTitle | kMbOk,
                         "Not a Glyphant");
        continue;
      }
    } else if (found) {
      const winlib::Command answer =
          messageBox("File \"" + choice->name + "\" already exists.  Do you want to replace it?",
                     kMbOwnTitle | kMbYes | kMbNo | kMbCancel, "File Already Exists!");
      if (answer == kCmdNo) continue;
      if (answer != kCmdYes) break;
    }
    chosen = true;
    break;
  }
  // The dialog leaves its picture behind.
  if (winlib::gDesktop != nullptr) winlib::gDesktop->redraw();
  if (!chosen) return false;
  gPuzzleName = request.name;
  gPuzzleDir = request.directory;
  return true;
}

std::optional<PuzzleFileChoice> GlyphApp::choosePuzzleFile(const PuzzleFileRequest& request) {
  using winlib::FileDialog;
  FileDialog* dialog = nullptr;
  if (winlib::gDesktop != nullptr) {
    dialog = new (std::nothrow)
        FileDialog(winlib::gDialogColor, request.title, winlib::gFrameColors, winlib::gRadioColors,
                   winlib::gListColors, winlib::gButtonColors, winlib::gEditorColors,
                   std::span(winlib::gScrollColors).first<winlib::kScrollBarColourCount>(),
                   {winlib::FilePattern{request.wildcard}}, request.directory, request.saveMode,
                   false, gSoundOn != 0, request.name, false, true);
  }
  if (dialog == nullptr || !dialog->isValid(0)) {
    winlib::destroyView(dialog);
    (void)messageBox("Error creating file dialog.", kMbInformation | kMbOk);
    return std::nullopt;
  }
  const std::uint16_t result = winlib::runWithHelp(
      *winlib::gDesktop, *dialog, [this] { showTextWindow(kHelpLines, "Glyphant Help"); });
  std::optional<PuzzleFileChoice> choice;
  if (result == winlib::kCmdOk)
    choice = PuzzleFileChoice{dialog->getDirectory(), dialog->getFileName()};
  winlib::destroyView(dialog);
  return choice;
}

bool GlyphApp::loadPuzzle() {
  host::DosFile file;
  // The file dialog found it a moment ago: there is nothing to explain.
  if (!openForReading(puzzleFilePath(gPuzzleDir, gPuzzleName), file)) return false;
  std::vector<std::uint8_t> bytes;
  const PuzzleFileContents contents =
      readUpTo(file, kPuzzleFileMax, bytes)
          ? readPuzzleFile(bytes)
          : PuzzleFileContents{PuzzleFileFault::ShortRead, std::nullopt, {}};
  if (contents.shape) gGridShape = *contents.shape;  // taken before the rest is read
  if (contents.fault != PuzzleFileFault::None) {
    closePuzzleWindow();  // also empties the text
    (void)messageBox("Error loading glyphant file.", kMbOwnTitle | kMbOk,
                     "Unable to Load Glyphant");
    return false;
  }
  std::memcpy(gPuzzleText, contents.text.data(), contents.text.size());
  gPuzzleText[contents.text.size()] = '\0';
  return true;
}

bool GlyphApp::savePuzzle(Command command) {
  const auto failed = [] {
    (void)messageBox("Glyphant file NOT saved.", kMbOwnTitle | kMbOk, "File Error");
    return false;
  };
  // Refused before a name is asked for or a file touched: an empty puzzle file would not
  // load again.
  const std::optional<std::vector<std::uint8_t>> bytes =
      encodePuzzleFile(gGridShape, std::string_view(gPuzzleText));
  if (!bytes) return failed();
  if ((gPuzzleName.empty() || command == kCmdSaveAs) && !askPuzzleFile(true)) return false;
  if (!replaceFile(puzzleFilePath(gPuzzleDir, gPuzzleName), *bytes)) return failed();
  return true;
}

}  // namespace glyphant
