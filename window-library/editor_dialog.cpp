/*
 * Builds a dialog around one multi-line editor with three buttons and hands the text back on OK.
 * The constructor picks the row height and the dialog's height from the room on the desktop.
 * handleEvent() turns Esc, and Enter in a one-row field, into commands, has storeText() copy the
 * lines out and sets modalResult. runWithHelp() runs a dialog again after each help request until
 * another result ends it.
 */
#include "window-library/editor_dialog.h"

#include "window-library/application.h"
#include "window-library/button.h"
#include "window-library/colour_sets.h"
#include "window-library/editor_variants.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

constexpr KeyCode kKeyEnter = 0x1C0D;
constexpr KeyCode kKeyEsc = 0x011B;

constexpr int kDefaultHeight = 206;
constexpr int kButtonWidth = 65, kButtonHeight = 32;

}  // namespace

EditorDialog::EditorDialog(std::string_view titleText, std::vector<std::string>* lineBuffers,
                           int rowCount, int columnCount, HelpContext context,
                           std::string_view initialText)
    : Dialog(1, 1, columnCount * 8 + 117, kDefaultHeight, gDialogColor, titleText, gFrameColors),
      lines(lineBuffers),
      rows(static_cast<std::int16_t>(rowCount)) {
  setName("EditorDialog");
  options = static_cast<ViewOptions>(options | kOptCenterX | kOptCenterY);

  const int desktopLastRow = gDesktop != nullptr ? gDesktop->size.y : gMaxY;
  int rowHeight = 16;
  int needed = rows * 16 + 43;
  // A desktopLastRow of 349 leaves 309: 12 rows need 235 and keep 16 pixels each, while 18 rows
  // would need 331, so they fall back to 8 pixels and need 187.
  if (desktopLastRow - 40 < needed) {
    rowHeight = 8;
    needed = rows * 8 + 43;
  }
  const bool taller = kDefaultHeight < needed;
  if (taller) {
    // Resized as if on the desktop, so that the desktop's limits apply.
    owner = gDesktop;
    resizeTo(size.x, needed - 1);
    // runWithHelp() inserts a dialog only while its owner is null, so the borrowed owner must not
    // stay.
    owner = nullptr;
  }

  editor = new FramedEditor(Rect(10, 1, columnCount * 8 + 10, rows * rowHeight + 4), gDialogColor,
                            gEditorColors, rows, rows * columnCount, 2, '\x01', rowHeight, 9);
  if (!taller) editor->options = static_cast<ViewOptions>(editor->options | kOptCenterY);
  editor->setHelpContext(context);
  // A text longer than the field stays in it unshown; the user can still clear it.
  (void)editor->setText(initialText);
  insert(editor);

  const int gap = taller ? (size.y - 125) / 4 : 20;
  const int x = columnCount * 8 + 30;
  // With size.y 205 and a gap of 20 the buttons stand at y 20, 72 and 124.
  int y = (size.y - 29) / 2 - gap - 48;
  struct ButtonPlan {
    const char* label;
    Command command;
    bool isDefault;
    HelpContext help;
  };
  for (const ButtonPlan& b : {ButtonPlan{"~O~kay", kCmdOk, true, kHelpAccept},
                              ButtonPlan{"~C~ancel", kCmdCancel, false, kHelpCancel},
                              ButtonPlan{"~H~elp", kCmdHelp, false, kHelpShowHelp}}) {
    auto* button = new Button(Rect(x, y, kButtonWidth, kButtonHeight), gDialogColor, b.label,
                              b.command, gButtonColors, b.isDefault, 0);
    button->setHelpContext(b.help);
    insert(button);
    y += kButtonHeight + gap;
  }
  // Each insert made the newest button current; the next one round is the editor.
  if (client != nullptr) client->selectNextChild(true);
}

EditorDialog::~EditorDialog() = default;

// A result of 0 means there was nowhere to store the text, and handleEvent() then turns OK into
// Cancel. Even an empty text counts as one line.
int EditorDialog::storeText() {
  if (editor == nullptr || lines == nullptr) return 0;
  return editor->getLines(*lines);
}

bool EditorDialog::isValid(Command command) {
  if (command == 0) return editor != nullptr && Group::isValid(0);
  return Group::isValid(command);
}

void EditorDialog::handleEvent(Event& event) {
  if (event.what == kEventKey) {
    // Translated before Window::handleEvent() sees the key, since an editor types Enter as a line
    // break. With more than one row Enter is left to do just that.
    if (event.code == kKeyEnter && rows == 1) {
      event.what = kEventCommand;
      event.code = kCmdOk;
      event.infoPointer = this;
    } else if (event.code == kKeyEsc) {
      event.what = kEventCommand;
      event.code = kCmdCancel;
      event.infoPointer = this;
    }
  }
  Window::handleEvent(event);
  if (event.what != kEventCommand || event.code < kCmdCancel || event.code > kCmdNo) return;
  if (event.code == kCmdOk && storeText() == 0) event.code = kCmdCancel;
  if (state & kStateModal) {
    modalResult = event.code;
    consumeEvent(event);
  }
}

std::uint16_t runWithHelp(Desktop& desktop, View& dialog, const HelpHook& showHelp) {
  if (dialog.owner == nullptr) desktop.insert(&dialog);
  for (;;) {
    // The same dialog object runs again after help, so it is not rebuilt from its initial text.
    // With an empty showHelp it simply reopens.
    const std::uint16_t result = desktop.runModal(&dialog);
    if (result != kCmdHelp) return result;
    if (showHelp) showHelp();
  }
}

}  // namespace winlib
