#include "file-utils/runner.h"

#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>

#include "file-utils/cache.h"
#include "file-utils/field.h"
#include "file-utils/screen.h"
#include "file-utils/search.h"
#include "host/core/exit.h"

namespace fileutils {

namespace {

// Releases the program's run state however the run is left.
struct ReleaseGuard {
  const UtilityProgram& program;
  ~ReleaseGuard() { program.release(); }
};

}  // namespace

int runProgram(const UtilityProgram& program, const std::vector<std::string>& arguments) {
  // Every run starts from the state of a freshly loaded program.
  resetDirectoryCache();
  resetDirectorySearch();
  resetVideoState();
  resetFieldState();
  ReleaseGuard release{program};
  int code = 0;
  try {
    try {
      program.reset();
      program.run(arguments);
    } catch (const std::bad_alloc&) {
      static constexpr std::string_view kNoMemory = "Not enough memory";
      host::TextConsole::current().dosWriteStandardOutput(kNoMemory.data(), kNoMemory.size());
      program.quit(-2);
    }
  } catch (const host::ProgramExit& exit) {
    code = exit.code;
  }
  DirectoryCacheState& cache = directoryCache();
  if (cache.file.isOpen()) (void)cache.file.close();  // a lost record costs a rescan
  freeCacheBuffer();
  host::TextConsole::current().flush();
  return code & 0xFF;
}

UtilityHost standardHost() {
  return {[] { return host::Dos::fromEnvironment(); },
          [] { return host::TextConsole::openStandardStreams(); }};
}

int runUtility(const UtilityProgram& program, const std::vector<std::string>& arguments,
               const UtilityHost& host) {
  std::unique_ptr<host::Dos> dos;
  std::unique_ptr<host::TextConsole> console;
  try {
    dos = host.makeDos();
    // Else the run would take the first drive's root for where it started.
    if (!dos->foundWorkingDirectory())
      throw std::runtime_error("the current directory no longer exists");
    console = host.makeConsole();
    const int code = runProgram(program, arguments);
    console.reset();  // the terminal is handed back before the process ends
    return code;
  } catch (const std::exception& e) {
    // Whatever went wrong, the terminal must not be left in raw mode, and the message must
    // land on the terminal in its own mode.
    console.reset();
    std::fprintf(stderr, "%s: %s\n", program.name, e.what());
    return 1;
  } catch (...) {
    console.reset();
    std::fprintf(stderr, "%s: unexpected failure\n", program.name);
    return 1;
  }
}

int runUtility(int argc, char** argv, const UtilityProgram& program) {
  // Before anything is opened, so that no file becomes standard input or output.
  host::openMissingStandardHandles();
  return runUtility(program, std::vector<std::string>(argv + 1, argv + argc), standardHost());
}

}  // namespace fileutils
