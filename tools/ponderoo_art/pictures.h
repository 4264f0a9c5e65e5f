// ponderoo's 41 pictures, drawn here with a few primitives in the colours of its palette
// (assets/ponderoo/INFO.PDR, the sixteen standard EGA colours), at the sizes their places on
// the screen need. The drawing is deterministic: integer arithmetic only, so every build makes
// the same pictures.
#pragma once

#include <string>
#include <vector>

#include "tools/ponderoo_art/picture.h"

namespace ponderoo {

struct NamedPicture {
  std::string name;  // the archive entry, "VGA_BK1.PIC"
  Picture picture;
};

// All 41, in the order ponderoo loads them: the 30 screen pictures first, then the about
// box's 11.
std::vector<NamedPicture> drawPictures();

}  // namespace ponderoo
