/*
 * Opens without using the requested size, sleeps through input waits, and keeps a copy of the
 * latest frame plus a count of presents.
 */
#include "host/screen/presenter.h"

#include <chrono>
#include <thread>

namespace host {

void HeadlessScreen::waitForInput(std::uint64_t timeoutMicros) {
  std::this_thread::sleep_for(std::chrono::microseconds(timeoutMicros));
}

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
