// The program's colour sets that the library's ready-made dialogs are drawn with (the editor
// dialog). The library holds them so that it links without the program; the program draws
// its own dialogs with the same sets.
#pragma once

#include <array>
#include <cstdint>

#include "window-library/button.h"
#include "window-library/editor_variants.h"
#include "window-library/frame.h"
#include "window-library/pick_list.h"
#include "window-library/toggle_item.h"

namespace winlib {

inline constexpr std::uint16_t gDialogColor = 11;
inline constexpr FrameColours gFrameColors{15, 10, 15, 4, 10};
inline constexpr ButtonColours gButtonColors{15, 10, 0, 4, 10, 0, 14};
inline constexpr FramedEditorColours gEditorColors{0, 15, 4, 6, 15, 10};
// Scroll bars take the first six (std::span(gScrollColors).first<6>()).
inline constexpr std::array<std::uint16_t, 11> gScrollColors{15, 10, 15, 10, 0, 11,
                                                             15, 10, 0,  1,  14};
inline constexpr PickListColours gListColors{15, 10, 9, 15};
inline constexpr ToggleColours gRadioColors{1, 15, 10, 15, 10, 0, 1, 11, 11, 15};

}  // namespace winlib
