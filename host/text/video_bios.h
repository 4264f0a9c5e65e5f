// The BIOS video calls (interrupt 10h) of the graphics host: the text-screen calls over the
// host's VGA device, so what they write is what the window's text modes show. ponderoo's
// adapter identification, crossmere's mode switches, font copy and DAC loads and tumbleon's
// text screens go through here; the file utilities have their console's screen instead.
#pragma once

#include "host/text/text_screen.h"

namespace host {

class Host;

class VideoBios {
 public:
  // Made by the host on first use (Host::service). Takes over the device's state as the
  // host left it (text mode 3 at start). The display combination call reports a VGA with an
  // analog colour display only when the host can open its screen.
  explicit VideoBios(Host& host);
  VideoBios(const VideoBios&) = delete;
  VideoBios& operator=(const VideoBios&) = delete;

  TextScreen& screen() { return screen_; }

 private:
  TextScreen screen_;
};

// The current host's BIOS video calls; throws std::logic_error when no host is current.
TextScreen& videoBios();

}  // namespace host
