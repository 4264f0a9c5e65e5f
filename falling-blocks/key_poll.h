// The keyboard as tumbleon's screens read it: key codes of the run time's poll (keyCode in
// host/basic/keys.h). Each poll that finds nothing lets the host wait, so these never spin.
#pragma once

#include "host/basic/runtime.h"

namespace tumbleon {

// Drops every key already typed, so that a screen starts with no key left over.
inline void emptyKeyboard() {
  host::basic::Runtime& rt = host::basic::runtime();
  while (rt.inkeyCode() != 0) {
  }
}

// Polls until a key arrives; its code.
[[nodiscard]] inline int waitForKey() {
  host::basic::Runtime& rt = host::basic::runtime();
  int code = 0;
  while ((code = rt.inkeyCode()) == 0) {
  }
  return code;
}

}  // namespace tumbleon
