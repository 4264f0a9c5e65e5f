// The line of menu titles at the top of the screen. Its menus, the menu loop and its drawing
// come with the menu classes, which put the menu view between it and View; until then it is
// a plain view, so that gMenuBar has its real type and the application finds and destroys
// the bar as the view it is.
#pragma once

#include "window-library/view.h"

namespace winlib {

class MenuBar : public View {
 public:
  using View::View;
};

}  // namespace winlib
