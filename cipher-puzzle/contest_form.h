// The contest entry form (command Print, kCmdPrintForm): a fixed blank form on which the user
// writes a name, an address, a customer number and ten contest answers, printed through the
// window library's printing (window-library/print_text.h) while a small box says how to
// cancel. Nothing of the current puzzle is printed.
#pragma once

#include <string>
#include <string_view>

#include "window-library/view.h"

namespace glyphant {

// Where the entries go: the organiser's postal address, two lines.
inline constexpr std::string_view kContestAddress[2] = {"Post Office Box 4417",
                                                        "Quillmoor Falls, OR 97999"};

// Each line a string handed to printLine; a line ending in "\r\n\n" is followed by blank
// lines. True when every line and the closing form feed were sent. Stops at the first failed
// line (reported) or at Esc (the page then already ejected).
[[nodiscard]] bool printEntryForm(winlib::View& app);
// False at once for Esc (printAborted). Otherwise prints the mapped line with its LF CR and
// tells the application (broadcast kBroadcastPrinted, app as the information); a printer
// failure is reported ("Printing NOT successful") and gives false.
[[nodiscard]] bool printLine(winlib::View& app, std::string_view line);
// Takes the next event through app; for the key Esc ejects the page and answers true.
[[nodiscard]] bool printAborted(winlib::View& app);
// A mapped copy of the line (the screen font's arrows and box characters as printable ASCII,
// byte 3 left alone) with LF CR after it. The caller's text is never changed.
std::string toPrintableLine(std::string_view line);

}  // namespace glyphant
