#include <memory>

#include "host/core/host.h"
#include "host/dos/dos.h"
#include "quiz/startup.h"

int main(int argc, char** argv) {
  int code = 0;
  try {
    host::Host host(host::HostOptions::fromEnvironment("ponderoo"));
    // The printer and the critical-error handler live in the DOS layer.
    const std::unique_ptr<host::Dos> dos = host::Dos::fromEnvironment();
    ponderoo::runPonderoo(argc, argv);
  } catch (const host::ProgramExit& exit) {
    code = exit.code;
  }
  // After the host is gone, so the window has closed and the text lands at the prompt.
  ponderoo::printExitText();
  return code;
}
