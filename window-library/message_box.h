// The library's message box: a text (at most 9 lines of 36 columns, 300 characters) above a
// row of buttons chosen by flag bits, under a title chosen by the low three bits, drawn in
// the status line's colours and run modally on the desktop. It answers with the command of
// the button that ended it (kCmdYes 4, kCmdNo 5, kCmdOk 3, kCmdCancel 2), or 2 for Esc.
#pragma once

#include <cstdint>
#include <string_view>

#include "window-library/view.h"

namespace winlib {

// Titles (the low three bits).
inline constexpr std::uint16_t kMbWarning = 0;       // "Warning"
inline constexpr std::uint16_t kMbError = 1;         // "Error"
inline constexpr std::uint16_t kMbInformation = 2;   // "Information"
inline constexpr std::uint16_t kMbConfirmation = 3;  // "Confirmation"
inline constexpr std::uint16_t kMbOwnTitle = 4;      // the title argument
inline constexpr std::uint16_t kMbTitleBits = 7;

// Buttons, shown left to right in this order.
inline constexpr std::uint16_t kMbYes = 0x100;     // "~Y~es", 4
inline constexpr std::uint16_t kMbNo = 0x200;      // "~N~o", 5
inline constexpr std::uint16_t kMbOk = 0x400;      // "~O~k", 3
inline constexpr std::uint16_t kMbCancel = 0x800;  // "~C~ancel", 2

// The title each value of the title bits shows. The unused values 5 to 7 show the last own
// title, as 4 would without a new one.
std::string_view messageBoxTitle(std::uint16_t flags);

// Shows the box on gDesktop and returns its command. Returns 2 and shows nothing when there
// is no desktop or status line to take the colours from, or the text does not fit. The title
// argument is kept (as the own title) only when the title bits are kMbOwnTitle.
Command messageBox(std::string_view text, std::uint16_t flags, std::string_view title = {});

}  // namespace winlib
