// Plain text on the first printer (DOS's PRN, through host::Dos), with the conventions every
// printing routine of the program shares: lines end with LF CR, a line starting with
// kCenterMark is centred in 80 columns, the others are indented by the page margin, a form
// feed follows every kPrintPageLines lines and ends the printout, and the screen font's arrows
// and box-drawing characters go out as printable ASCII. A printer fault is a critical error
// of the PRN device, answered by the critical-error box (Retry writes again).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "window-library/frame.h"
#include "window-library/progress_window.h"
#include "window-library/view.h"

namespace winlib {

inline constexpr int kPrintPageLines = 59;
// Sent to the application after each printed line, the printing view as the information.
inline constexpr std::uint16_t kBroadcastPrinted = 99;
// LPT1's time-out while printing: a printer that is off fails quickly.
inline constexpr std::uint8_t kPrintTimeOut = 3;
inline constexpr char kFormFeed = 0x0C;

// Writes the text to PRN byte by byte, with LPT1's time-out set to kPrintTimeOut for the call,
// stopping at the first failed byte. The bytes go out in one print run (one spooler job)
// unless a host::PrintRun around the call already holds one. True when every byte was sent
// (and the run it ended, if any, ended well).
[[nodiscard]] bool printText(std::string_view text);
// The text right-aligned in (width + its length) / 2 columns, which centres it in width
// columns; the length counts everything, a line end too. printText's result.
[[nodiscard]] bool printCentered(std::string_view text, int width);
// "Printing NOT successful" in the critical-error box with one button; the box's button mode
// is put back afterwards. Nothing without a box.
void reportPrintFailure();
// A paragraph in lines of at most width characters, each after indent blanks, broken at the
// last blank (a word longer than the line is cut at width); blanks at the start of a following
// line are skipped. Full lines end with CR LF, the last one with nothing. False when a write
// fails. A width below 1 is taken as 1.
[[nodiscard]] bool printWrapped(std::string_view text, int width, int indent);
// The character table applied to a copy; mapCenterMark: byte 3 becomes a blank.
std::string toPrintable(std::string_view line, bool mapCenterMark);

// Takes the requester's next event (View::getEvent): true when it is the key Esc, with which
// the user stops a printout between lines.
[[nodiscard]] bool escPressed(View& requester);

// The page margin of a table of lines: (79 - the longest line's length) / 2, at least 1.
int printMargin(const char* const* lines);
// One printed line of a page: a centred line as a blank before it, any other after margin
// blanks; mapped (byte 3 too) and ended with LF CR.
std::string printedLine(std::string_view line, int margin);

enum class PrintOutcome { Printed, Cancelled, Failed };
// The page printer of the help window, also used by the about box. requester: the view whose
// getEvent is polled for Esc between lines and that is the information of broadcast 99.
// With a title: the title block (lone CR, title centred in 79, CR LF LF), line count from 2,
// a failure there stops at once. Without (std::nullopt): a lone CR only, whose failure calls
// reportPrintFailure and stops; line count from 0; the progress broadcast only when the
// progress window exists. progressColours: the frame colour set of the progress window.
//
// lines: null-terminated, not owned; null is an empty text. The progress window ("Press ESC
// to cancel") sits centred on gDesktop while the lines print (none without a desktop) and is
// closed at the end, the desktop redrawn under it. Esc ends with a form feed (Cancelled); a
// failed line or form feed stops at once (Failed), the caller reports it.
PrintOutcome printTextPage(View& requester, const char* const* lines,
                           std::optional<std::string_view> title,
                           const FrameColours& progressColours);

}  // namespace winlib
