#include <cstdio>
#include <memory>

#include "falling-blocks/flow.h"
#include "falling-blocks/program_screens.h"
#include "host/core/host.h"
#include "host/dos/dos.h"

int main() {
  int code = 0;
  try {
    // The DOS view first: the preference file is read through it.
    const std::unique_ptr<host::Dos> dos = host::Dos::fromEnvironment();
    host::Host host(host::HostOptions::fromEnvironment("tumbleon"));
    tumbleon::ProgramScreens screens;
    tumbleon::runTumbleon(screens);
  } catch (const host::ProgramExit& exit) {
    code = exit.code;
  }
  // After the host is gone, so the window has closed and the text lands at the prompt.
  std::fputs(tumbleon::exitMessage().c_str(), stdout);
  return code;
}
