// DOS console input (interrupt 21h) on the graphics host, as crossmere reads its keys: the
// console status and the character reads without echo, over the BIOS keyboard of the host.
//
// An extended key (a BIOS key word whose character byte is 0: arrows, function keys, Alt
// with a letter) arrives as two characters, 0 and then its scan code on the next read, as
// DOS's console driver hands it out.
//
// Ctrl-C. DOS's "checked" functions would call interrupt 23h for Ctrl-C, whose default ends
// the program on the spot: in a graphics program that leaves without its own quit question
// and without restoring the screen. No program here installs a break handler, so Ctrl-C is
// never fatal: every function hands it on as the character 03h, like any other key, and
// the program decides (tumbleon takes it as Enter).
#pragma once

#include <cstdint>
#include <optional>

namespace host {

class Host;

class DosConsole {
 public:
  // A service of its host (Host::service<DosConsole>()); it keeps the scan code half of an
  // extended key between two reads, as DOS does.
  explicit DosConsole(Host& host);

  // Function 0Bh, console input status: 0xFF when a character is waiting (also the scan
  // code still owed for an extended key), 0x00 when none. It polls through the host, so a
  // loop that asks again and again waits for the next tick or input instead of spinning.
  std::uint8_t inputStatus();
  // Function 07h, read a character without echo: waits (the host pumps) until a key comes.
  std::uint8_t readCharNoEcho();
  // Function 08h, the same with the Ctrl-C check; Ctrl-C is read as 03h (see above).
  std::uint8_t readCharNoEchoChecked();

 private:
  Host& host_;
  std::optional<std::uint8_t> pendingScan_;  // the second half of an extended key
};

// The console of the current host.
DosConsole& dosConsole();

}  // namespace host
