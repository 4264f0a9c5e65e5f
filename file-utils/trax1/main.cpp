#include <memory>
#include <string>
#include <vector>

#include "file-utils/trax1/trax1.h"
#include "host/dos/dos.h"
#include "host/text/console.h"

int main(int argc, char** argv) {
  std::unique_ptr<host::Dos> dos = host::Dos::fromEnvironment();
  int code = 0;
  {
    // The console goes before the DOS, and puts the terminal back as it goes.
    std::unique_ptr<host::TextConsole> console = host::TextConsole::openStandardStreams();
    code = runTrax1(std::vector<std::string>(argv + 1, argv + argc));
  }
  return code;
}
