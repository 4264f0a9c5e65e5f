#include <memory>

#include "host/core/host.h"
#include "host/dos/dos.h"
#include "word-tiles/game.h"

int main(int argc, char** argv) {
  int code = 0;
  try {
    // The DOS view first: the data files are read through it.
    const std::unique_ptr<host::Dos> dos = host::Dos::fromEnvironment();
    host::Host host(host::HostOptions::fromEnvironment("crossmere"));
    crossmere::runCrossmere(argc, argv);
  } catch (const host::ProgramExit& exit) {
    code = exit.code;
  }
  // After the host is gone, so the window has closed and the text lands at the prompt.
  crossmere::printExitText();
  return code;
}
