// The key codes tumbleon's screens and game flow read from the run time's key poll
// (host/basic/keys.h: 500 x (length - 1) + the last character's code).
#pragma once

namespace tumbleon {

inline constexpr int kKeyCtrlC = 3, kKeyEnter = 13, kKeyEsc = 27, kKeyAltX = 545;

}  // namespace tumbleon
