#include "cipher-puzzle/startup.h"
#include "host/core/host.h"

int main(int argc, char** argv) {
  int code = 0;
  try {
    host::Host host(host::HostOptions::fromEnvironment("glyphant"));
    code = glyphant::runGlyphant(argc, argv);
  } catch (const host::ProgramExit& exit) {
    code = exit.code;
  }
  // After the host is gone, so the window has closed and the text lands at the prompt.
  glyphant::printExitMessage();
  return code;
}
