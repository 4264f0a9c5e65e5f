/*
 * Binds one host's VGA, clock and screen-opening check to the TextScreen that videoBios() looks
 * up.
 */
#include "host/text/video_bios.h"

#include "host/core/host.h"

namespace host {

VideoBios::VideoBios(Host& host) : screen_(host.vga(), &host.clock()) {
  screen_.setDisplayCheck([&host] { return host.openScreen(); });
}

TextScreen& videoBios() { return Host::current().service<VideoBios>().screen(); }

}  // namespace host
