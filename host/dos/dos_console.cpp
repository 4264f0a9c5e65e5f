/*
 * Turns the host's BIOS key words into the single characters a DOS program reads, with one pending
 * byte shared by the status call and both reads.
 */
#include "host/dos/dos_console.h"

#include "host/core/host.h"

namespace host {

DosConsole::DosConsole(Host& host) : host_(host) {}

DosConsole& dosConsole() { return Host::current().service<DosConsole>(); }

std::uint8_t DosConsole::inputStatus() {
  // The owed scan code is DOS's own: no need to ask the BIOS.
  if (pendingScan_) return 0xFF;
  return host_.keyWaiting() ? 0xFF : 0x00;
}

std::uint8_t DosConsole::readCharNoEcho() {
  if (pendingScan_) {
    const std::uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return scan;
  }
  const std::uint16_t word = host_.readKey();
  const auto character = static_cast<std::uint8_t>(word & 0xFF);
  // Key word 4800h has low byte 0: this call returns 0 and the next returns 48h without touching
  // the keyboard.
  if (character == 0) pendingScan_ = static_cast<std::uint8_t>(word >> 8);
  return character;
}

std::uint8_t DosConsole::readCharNoEchoChecked() { return readCharNoEcho(); }

}  // namespace host
