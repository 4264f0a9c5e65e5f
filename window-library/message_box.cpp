/*
 * Builds a framed text and a row of buttons inside a dialog, runs the dialog modally and returns
 * the command that ended it. The text is laid out first, because its height sets both the dialog's
 * height and the place of the buttons. Until a view is inserted it has to be destroyed here on
 * failure; after that only the dialog is destroyed.
 */
#include "window-library/message_box.h"

#include <algorithm>
#include <array>
#include <string>

#include "window-library/application.h"
#include "window-library/button.h"
#include "window-library/editor_variants.h"
#include "window-library/text_view.h"
#include "window-library/window.h"

namespace winlib {

namespace {

// Kept for the life of the program: an own title stays until the next one replaces it.
std::array<std::string, 5> gTitles{"Warning", "Error", "Information", "Confirmation", ""};

struct ButtonKind {
  std::uint16_t flag;
  const char* label;
  Command command;
};
constexpr ButtonKind kButtonKinds[] = {
    {kMbYes, "~Y~es", kCmdYes},
    {kMbNo, "~N~o", kCmdNo},
    {kMbOk, "~O~k", kCmdOk},
    {kMbCancel, "~C~ancel", kCmdCancel},
};

constexpr int kClientWidth = 308;  // a 320-wide dialog's client
constexpr int kButtonWidth = 65, kButtonHeight = 32;
constexpr int kMaxLines = 9, kMaxLength = 300;

// Out of the five entries the values 5 to 7 would run past the table.
std::size_t titleIndex(std::uint16_t flags) {
  return std::min<std::size_t>(flags & kMbTitleBits, kMbOwnTitle);
}

}  // namespace

std::string_view messageBoxTitle(std::uint16_t flags) { return gTitles[titleIndex(flags)]; }

Command messageBox(std::string_view text, std::uint16_t flags, std::string_view title) {
  if (gDesktop == nullptr || gStatusLine == nullptr) return kCmdCancel;
  const std::uint16_t st = gStatusLine->colour;
  const std::array<std::uint16_t, 4>& s = gStatusLine->colours;
  const FramedEditorColours editorColours{s[2], st, s[2], 0, s[0], s[1]};
  const FrameColours frameColours{s[0], s[1], s[2], st, s[1]};
  const ButtonColours buttonColours{s[0], s[1], s[2], s[3], s[1], s[1], 12};

  auto* editor = new FramedEditor(Rect(1, 1, 300, 200), st, editorColours, kMaxLines, kMaxLength, 2,
                                  '\x01', 0, 9);
  // A text that is refused ends the call before the editor has a parent, so it is destroyed on its
  // own.
  if (!editor->setText(text)) {
    destroyView(editor);
    return kCmdCancel;
  }
  // As high as the text; shown, never focused or edited.
  editor->size.y = static_cast<std::int16_t>((editor->lastLine + 1) * 16 + 4);
  editor->options = static_cast<ViewOptions>((editor->options | kOptCenterX) & ~kOptSelectable);
  const int editorLastRow = editor->size.y;

  // Stored before the dialog looks its title up. An omitted argument stores an empty title over
  // the earlier one.
  if ((flags & kMbTitleBits) == kMbOwnTitle) gTitles[kMbOwnTitle].assign(title);
  auto* dialog =
      new Dialog(1, 1, 320, editorLastRow + 100, st, gTitles[titleIndex(flags)], frameColours);
  dialog->options = static_cast<ViewOptions>(dialog->options | kOptCenterX | kOptCenterY);
  dialog->insert(editor);

  int count = 0;
  for (const ButtonKind& kind : kButtonKinds) count += (flags & kind.flag) != 0;
  // Two buttons leave (308 - 130) / 3 = 59, so they start at 59 and 183. Without button flags the
  // divisor is still 1.
  const int gap = (kClientWidth - count * kButtonWidth) / (count + 1);
  int x = gap;
  for (const ButtonKind& kind : kButtonKinds) {
    if (!(flags & kind.flag)) continue;
    auto* button = new Button(Rect(x, editorLastRow + 19, kButtonWidth, kButtonHeight), st,
                              kind.label, kind.command, buttonColours, false, 0);
    // A dropped button leaves x where it is, so the next one takes its place; the gap stays as
    // computed.
    if (!button->isValid(0)) {
      destroyView(button);
      continue;
    }
    dialog->insert(button);
    x += kButtonWidth + gap;
  }

  Command result = kCmdCancel;
  if (dialog->isValid(0)) {
    // The text is not selectable: the first button becomes current.
    if (dialog->client != nullptr) dialog->client->selectNextChild(true);
    result = gDesktop->runModal(dialog);
  }
  destroyView(dialog);
  return result;
}

}  // namespace winlib
