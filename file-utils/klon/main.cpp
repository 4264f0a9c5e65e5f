// klon on the terminal: the DOS view of the Linux drives and the text console over standard
// input and output (which put the terminal back on SIGINT, SIGTERM and SIGHUP).
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "file-utils/klon/klon.h"
#include "host/dos/dos.h"
#include "host/text/console.h"

int main(int argc, char** argv) {
  std::unique_ptr<host::Dos> dos = host::Dos::fromEnvironment();
  std::unique_ptr<host::TextConsole> console = host::TextConsole::openStandardStreams();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    const int code = runKlon(arguments);
    console.reset();  // the terminal is handed back before the process ends
    return code;
  } catch (const std::exception& e) {
    // Whatever went wrong, the terminal must not be left in raw mode.
    console.reset();
    std::fprintf(stderr, "klon: %s\n", e.what());
    return 1;
  }
}
