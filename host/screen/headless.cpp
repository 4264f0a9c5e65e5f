#include "host/screen/presenter.h"

namespace host {

bool HeadlessScreen::open(int, int) {
  if (!canOpen_) return false;
  open_ = true;
  return true;
}

void HeadlessScreen::present(const Frame& frame) {
  last_ = frame;
  ++presents_;
}

}  // namespace host
