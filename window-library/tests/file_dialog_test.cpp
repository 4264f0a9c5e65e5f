#include "window-library/file_dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "window-library/colour_sets.h"
#include "window-library/critical_error.h"
#include "window-library/framed_text_view.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/text_view.h"

namespace winlib {

namespace {

// Drives C: and D: over directories of the test's own:
//   c/  Puzzle.gly  other.GLY  notes.txt  Sub/ (deep/, x.gly)
//   d/  a.gly
// The dialog runs on the desktop with a status line (message boxes take its colours).
class FileDialogTest : public DesktopTest {
 protected:
  TempDir root{"winlib-file-dialog"};
  host::FaultCalls faults;
  std::unique_ptr<host::Dos> dos;
  FileDialog* dialog = nullptr;
  std::vector<std::string> boxesSeen;  // titles of the other modal boxes that came up

  void SetUp() override {
    DesktopTest::SetUp();
    for (const char* d : {"c/Sub/deep", "d"}) std::filesystem::create_directories(root.path() / d);
    for (const char* f : {"c/Puzzle.gly", "c/other.GLY", "c/notes.txt", "c/Sub/x.gly", "d/a.gly"})
      std::ofstream(root.path() / f) << "x";
    mapDrives("C=" + dir("c") + ";D=" + dir("d"), dir("c"));
    auto* status = new StatusLine(Rect(0, 450, 640, 30), 3, {5, 8, 0, 1});
    gStatusLine = status;
    app->insert(status);
    app->idleProbe = [this] {
      auto* box = dynamic_cast<Dialog*>(gModalView);
      if (box != nullptr && box != dialog && (boxesSeen.empty() || boxesSeen.back() != box->title))
        boxesSeen.push_back(box->title);
    };
  }
  void TearDown() override {
    if (dialog != nullptr) destroyView(dialog);
    DesktopTest::TearDown();
    gStatusLine = nullptr;
    dos.reset();
  }

  std::string dir(const std::string& name) const { return (root.path() / name).string(); }
  void mapDrives(const std::string& setting, const std::string& workingDirectory) {
    dos.reset();
    dos = std::make_unique<host::Dos>(host::DriveMap::parse(setting), workingDirectory, faults);
  }

  void open(const std::string& start, bool save = false, const std::string& name = "",
            bool extensions = false) {
    dialog =
        new FileDialog(gDialogColor, "Open", gFrameColors, gRadioColors, gListColors, gButtonColors,
                       gEditorColors, std::span(gScrollColors).first<6>(), {FilePattern{"*.GLY"}},
                       start, save, extensions, true, name, false, true);
    desktop->insert(dialog);
  }
  // Plays the steps into the dialog's modal run; its result.
  std::uint16_t run(const std::string& steps) {
    play(steps);
    return desktop->runModal(dialog);
  }

  static std::vector<std::string> texts(const PickItems& items) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < items.size(); ++i) out.emplace_back(items.at(i)->text());
    return out;
  }
  std::vector<char> pressedDrives() const {
    std::vector<char> out;
    int i = 0;
    for (View* v = dialog->driveGroup->first; v != nullptr; v = v->next, ++i)
      if (static_cast<RadioButton*>(v)->on != 0) out.push_back(dialog->driveLetters[i]);
    return out;
  }
  std::string at(View* view, int x, int y) const {
    const Point p = view->toScreen(Point(x, y));
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
};

TEST_F(FileDialogTest, DrivesComeFromTheMapAndAPhantomLetterIsLeftOut) {
  struct Case {
    const char* what;
    std::string setting;
    const char* letters;
  };
  const Case cases[] = {
      {"two drives", "C=" + dir("c") + ";D=" + dir("d"), "CD"},
      // A: and B: on one directory are one unit; the start drive A: (the first of equal
      // roots) is its letter, B: the phantom.
      {"one floppy unit", "A=" + dir("c") + ";B=" + dir("c") + ";D=" + dir("d"), "AD"},
      {"two floppy units", "A=" + dir("c") + ";B=" + dir("d"), "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mapDrives(c.setting, dir("c"));
    EXPECT_EQ(listDrives(), c.letters);
  }
}

TEST_F(FileDialogTest, ListsTheDirectoryWithRealNamesAndPatternsWithoutCase) {
  open("");
  EXPECT_EQ(dialog->getDirectory(), "C:\\");
  EXPECT_EQ(texts(dialog->directories), std::vector<std::string>({"Sub"}));
  // Extensions hidden; byte order puts capitals first.
  EXPECT_EQ(texts(dialog->files), std::vector<std::string>({"Puzzle", "other"}));
  EXPECT_EQ(dialog->driveLetters, "CD");
  EXPECT_EQ(pressedDrives(), std::vector<char>({'C'}));
  // With files and no initial name, the file list is current with its first name shown.
  EXPECT_EQ(dialog->client->current, dialog->fileList);
  EXPECT_EQ(dialog->nameField->getText(), "Puzzle");
  EXPECT_EQ(dialog->pathField->getText(), "C:\\");
}

TEST_F(FileDialogTest, ChangesDirectoryOnlyToOneThatExists) {
  open("C:\\");
  struct Case {
    const char* path;
    bool changes;
    const char* directory;
  };
  const Case cases[] = {
      {"C:\\Sub", true, "C:\\Sub\\"},
      {"C:\\SUB\\", true, "C:\\Sub\\"},   // found without regard to case, kept as on disk
      {"deep", true, "C:\\Sub\\deep\\"},  // relative to DOS's current directory
      {"C:\\nowhere", false, "C:\\Sub\\deep\\"},
      {"C:\\notes.txt", false, "C:\\Sub\\deep\\"},
      {"D:", true, "D:\\"},
      {"E:\\", false, "D:\\"},
      {"C:\\Sub\\..", true, "C:\\"},
  };
  // "deep" is relative to the current directory of the current drive, which is C:\Sub here.
  ASSERT_FALSE(dos->changeDirectory("C:\\Sub"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dialog->changeDirectory(c.path), c.changes);
    EXPECT_EQ(dialog->getDirectory(), c.directory);
  }
}

// A first letter is a drive only before a colon: "Sub" is not drive S:.
TEST_F(FileDialogTest, ARelativePathIsNotTakenForADrive) {
  open("C:\\");
  EXPECT_TRUE(dialog->changeDirectory("Sub"));
  EXPECT_EQ(dialog->getDirectory(), "C:\\Sub\\");
  EXPECT_EQ(texts(dialog->directories), std::vector<std::string>({".", "..", "deep"}));
  EXPECT_EQ(texts(dialog->files), std::vector<std::string>({"x"}));
}

TEST_F(FileDialogTest, NameChecks) {
  open("C:\\");
  struct Case {
    const char* name;
    bool extensions;
    std::optional<std::string> file;
  };
  const Case files[] = {
      {"hello", false, "hello"},
      {"Mixed_Case-1~!#$&'", false, "Mixed_Case-1~!#$&'"},
      {"hello   ", false, "hello"},  // cut at the first blank
      {"hel lo", false, std::nullopt},
      {"a.gly", false, std::nullopt},  // no dot while extensions are hidden
      {"a.gly", true, "a.gly"},
      {"a.glyx", true, std::nullopt},  // four letters after the dot
      {"a.b.c", true, std::nullopt},
      {"a/b", false, std::nullopt},
      {"a\\b", false, std::nullopt},
      {"", false, ""},
  };
  for (const Case& c : files) {
    SCOPED_TRACE(c.name);
    dialog->showExtensions = c.extensions;
    EXPECT_EQ(dialog->isValidFileName(c.name), c.file);
  }
  dialog->showExtensions = false;
  const std::pair<const char*, std::optional<std::string>> directories[] = {
      {"C:\\Sub\\deep", "C:\\Sub\\deep"},
      {"C:/Sub/", "C:/Sub/"},
      {"Sub  ", "Sub"},
      {"Sub x", std::nullopt},
      {"C:\\it's", std::nullopt},  // no apostrophe in directories
      {"CC:\\", std::nullopt},     // a colon only second
  };
  for (const auto& [path, expected] : directories) {
    SCOPED_TRACE(path);
    EXPECT_EQ(dialog->isValidDirectory(path), expected);
  }
}

TEST_F(FileDialogTest, ALongDirectoryShowsItsDrivePartAndItsLastComponent) {
  // "C:\aaaaaaaaaa\bbbbbbbbbb\cccccccccc\last\": 3 + 3 * 11 + 5 = 41 characters.
  std::filesystem::create_directories(root.path() / "c/aaaaaaaaaa/bbbbbbbbbb/cccccccccc/last");
  open("C:\\aaaaaaaaaa\\bbbbbbbbbb\\cccccccccc\\last");
  EXPECT_EQ(dialog->getDirectory(), "C:\\aaaaaaaaaa\\bbbbbbbbbb\\cccccccccc\\last\\");
  EXPECT_EQ(dialog->shownPath, "C:\\...\\last\\");
  EXPECT_EQ(dialog->pathField->getText(), "C:\\...\\last\\");
}

TEST_F(FileDialogTest, KeysInTheFileListChooseAName) {
  open("C:\\");
  // Down makes "other" current (its name goes into the field), Enter chooses it.
  EXPECT_EQ(run("key Down\nwait 2\nkey Enter\nwait 2"), kCmdOk);
  EXPECT_EQ(dialog->getFileName(), "other");
  EXPECT_EQ(dialog->getDirectory(), "C:\\");
}

TEST_F(FileDialogTest, KeysInTheDirectoryListChangeDirectory) {
  open("C:\\Sub", false, "");
  // The file list ("x") is current; the directory list is made current instead.
  ASSERT_EQ(dialog->client->current, dialog->fileList);
  dialog->directoryList->select();
  // ".", "..", "deep": End and Enter go down to deep; Home ("."), Down (".."), Enter go up.
  EXPECT_EQ(run("key End\nkey Enter\nwait 2\nkey Home\nkey Down\nkey Enter\nwait 2\nkey Esc"),
            kCmdCancel);
  EXPECT_EQ(dialog->getDirectory(), "C:\\Sub\\");
  EXPECT_EQ(dialog->getFileName(), "");
}

TEST_F(FileDialogTest, ClicksInTheListsChooseAndChangeDirectory) {
  open("C:\\");
  // Rows are 17 pixels apart from 4 below the list's top: row 1 is at y 4 + 17 + 8.
  const std::string otherRow = at(dialog->fileList, 20, 4 + 17 + 8);
  EXPECT_EQ(run("wait 2\nclick left " + otherRow + "\nwait 3\nclick left " + otherRow + "\nwait 4"),
            kCmdOk);
  EXPECT_EQ(dialog->getFileName(), "other");

  // The directory list is not current: the first click on "Sub" makes it current, the
  // second chooses it.
  const std::string subRow = at(dialog->directoryList, 20, 4 + 8);
  EXPECT_EQ(run("click left " + subRow + "\nwait 3\nclick left " + subRow + "\nwait 4\nkey Esc"),
            kCmdCancel);
  EXPECT_EQ(dialog->getDirectory(), "C:\\Sub\\");
}

TEST_F(FileDialogTest, ATypedPathChangesDirectoryAndABadOneIsRefused) {
  open("C:\\");
  const std::string field = at(dialog->pathField, 20, 10);
  EXPECT_EQ(
      run("click left " + field + "\nwait 2\ntype sub\\deep\nkey Enter\nwait 2\n" + "click left " +
          field + "\nwait 2\ntype a b\nkey Enter\nwait 4\nkey Enter\n" + "wait 4\nkey Esc"),
      kCmdCancel);
  EXPECT_EQ(dialog->getDirectory(), "C:\\Sub\\deep\\");
  EXPECT_EQ(boxesSeen, std::vector<std::string>({"Information"}));
}

TEST_F(FileDialogTest, ANameWithBlanksInsideIsRefusedAndTheDialogStays) {
  open("C:\\", true, "NONAME");
  ASSERT_EQ(dialog->client->current, dialog->nameField);
  EXPECT_EQ(run("type my puzzle\nkey Enter\nwait 4\nkey Enter\nwait 4\n"
                "key Ctrl+Y\ntype MyPuzzle\nkey Enter\nwait 4"),
            kCmdOk);
  EXPECT_EQ(boxesSeen, std::vector<std::string>({"Information"}));
  EXPECT_EQ(dialog->getFileName(), "MyPuzzle");  // kept as typed
}

TEST_F(FileDialogTest, DriveButtonsChangeDriveAndAFailedChangePressesTheOldOneAgain) {
  open("C:\\");
  EXPECT_EQ(run("key Alt+D\nwait 4\nkey Esc"), kCmdCancel);
  EXPECT_EQ(dialog->getDirectory(), "D:\\");
  EXPECT_EQ(texts(dialog->files), std::vector<std::string>({"a"}));
  EXPECT_EQ(pressedDrives(), std::vector<char>({'D'}));

  // C: cannot be read (no critical-error box: the call just fails).
  faults.inject(host::Fault{host::FaultOp::ReadDir, "/c", EIO, -1, 0});
  EXPECT_EQ(run("key Alt+C\nwait 4\nkey Esc"), kCmdCancel);
  EXPECT_EQ(dialog->getDirectory(), "D:\\");
  EXPECT_EQ(pressedDrives(), std::vector<char>({'D'}));
}

// Only six drives get buttons; the seventh one's directory presses none.
TEST_F(FileDialogTest, TheSeventhDriveHasNoButtonToPress) {
  std::string setting;
  for (char l = 'C'; l <= 'J'; ++l) {
    std::filesystem::create_directories(root.path() / std::string(1, l));
    setting += std::string(1, l) + "=" + dir(std::string(1, l)) + ";";
  }
  mapDrives(setting, dir("C"));
  open("I:");
  EXPECT_EQ(dialog->driveLetters, "CDEFGHIJ");
  EXPECT_EQ(dialog->driveGroup->size.x + 1, 8 * 45);
  int buttons = 0;
  for (View* v = dialog->driveGroup->first; v != nullptr; v = v->next) ++buttons;
  EXPECT_EQ(buttons, 6);
  EXPECT_EQ(dialog->getDirectory(), "I:\\");
  EXPECT_TRUE(pressedDrives().empty());
  EXPECT_TRUE(dialog->changeDirectory("E:"));
  EXPECT_EQ(pressedDrives(), std::vector<char>({}));  // the button check runs on events
  // The name field is current and keeps Alt+E: the button is clicked.
  View* e = dialog->driveGroup->first->next->next;
  EXPECT_EQ(run("click left " + at(e, 10, 10) + "\nwait 4\nkey Esc"), kCmdCancel);
  EXPECT_EQ(pressedDrives(), std::vector<char>({'E'}));
}

TEST_F(FileDialogTest, ACriticalErrorWhileListingIsShownAndAnswered) {
  NotingBox box;
  open("C:\\");
  struct Case {
    const char* answer;
    bool changes;
  };
  for (const Case& c : {Case{"key Alt+R", true}, Case{"key Esc", false}}) {
    SCOPED_TRACE(c.answer);
    ASSERT_TRUE(dialog->changeDirectory("C:\\"));
    box.shown.clear();
    faults.inject(host::Fault{host::FaultOp::ReadDir, "/c/Sub", EIO, 1, 0});
    play(c.answer);
    EXPECT_EQ(dialog->changeDirectory("C:\\Sub"), c.changes);
    EXPECT_EQ(box.shown, std::vector<std::string>({"\x03"
                                                   "General failure (1Fh) - Drive C"}));
    EXPECT_EQ(dialog->getDirectory(), c.changes ? "C:\\Sub\\" : "C:\\");
    faults.clear();
  }
}

}  // namespace

}  // namespace winlib
