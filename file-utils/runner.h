// The one way klon and trax1 run: the DOS view and the text console made, the module state of
// a freshly loaded program, the run, and whatever ended it turned into the exit code, with the
// terminal handed back in every case.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/dos/dos.h"
#include "host/text/console.h"

namespace fileutils {

// What a program gives the runner. Every member is set.
struct UtilityProgram {
  // "klon": the start of the line on standard error for a failure nothing else caught.
  const char* name = "";
  // The program's own state as when it is loaded (the shared modules' state the runner
  // resets itself). May allocate: a failure is the out-of-memory exit.
  void (*reset)() = nullptr;
  // The run with the command-line arguments (without the program's name); it ends through
  // quit (a host::ProgramExit).
  void (*run)(const std::vector<std::string>& arguments) = nullptr;
  // The program's exit routine: its closing words, then host::ProgramExit with the code;
  // never returns.
  void (*quit)(int code) = nullptr;
  // Drops the program's run state once the run ended, however it ended.
  void (*release)() = nullptr;
};

// The program on the process's current DOS view and text console (tests make both):
// the shared module state and the program's reset, the run, the cache file closed and its
// buffer freed at the end, the console flushed. Running out of memory anywhere in the run
// writes "Not enough memory" through DOS standard output and quits with -2. Returns the
// program's exit code as the shell sees it (0-255). Exceptions other than host::ProgramExit
// and std::bad_alloc pass on, after the program's state was released.
int runProgram(const UtilityProgram& program, const std::vector<std::string>& arguments);

// Where the runner gets the DOS view and the text console from; each is made once per run,
// the DOS first, and the console destroyed before the DOS.
struct UtilityHost {
  std::function<std::unique_ptr<host::Dos>()> makeDos;
  std::function<std::unique_ptr<host::TextConsole>()> makeConsole;
};

// The drives of the environment and the console over standard input and output (which put
// the terminal back on SIGINT, SIGTERM and SIGHUP).
UtilityHost standardHost();

// A whole process: runProgram on a DOS and a console made by the host. Any other exception
// (from the run or from making them) destroys the console first, so the terminal is back in
// its own mode, then writes "<name>: <what>" on standard error and gives exit code 1; so
// does a working directory that no longer exists ("the current directory no longer
// exists"), before the console is made.
int runUtility(const UtilityProgram& program, const std::vector<std::string>& arguments,
               const UtilityHost& host);
// main's: the arguments after the program's own name, on the standard host, once standard
// input, output and error are open (/dev/null for any that was closed).
int runUtility(int argc, char** argv, const UtilityProgram& program);

}  // namespace fileutils
