#pragma once
// The BASIC-style run time tumbleon runs on, one per host (a Host service, made on first
// use): its screen, speaker, sequential files, random numbers and error trap, and the
// keyboard poll and time of day. Single-threaded, like the host.
//
//   host::basic::Runtime& rt = host::basic::runtime();
//   rt.trap().point(reportNoVga);
//   if (!rt.trap().run([&] { rt.display().setGraphicsMode(); })) ...
//   rt.display().locate(25, 67);
//   rt.display().printUsing("#####", score);
//   if (host::basic::keyCode(rt.inkey()) == 545) rt.end();
#include <string>

#include "host/basic/display.h"
#include "host/basic/error.h"
#include "host/basic/files.h"
#include "host/basic/keys.h"
#include "host/basic/music.h"
#include "host/basic/random.h"

namespace host {
class Host;
}

namespace host::basic {

class Runtime {
 public:
  explicit Runtime(Host& host);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Display& display() { return display_; }
  Music& music() { return music_; }
  SequentialFiles& files() { return files_; }
  RandomSource& random() { return random_; }
  ErrorTrap& trap() { return trap_; }

  // INKEY$: the key waiting, taken from the keyboard buffer, or "" at once (see keys.h).
  // A poll that finds nothing lets the host wait for the next tick or input when it is the
  // second empty one in a tick, so a polling loop never spins a core.
  std::string inkey();
  // INKEY$ as tumbleon's key code (keyCode in keys.h).
  int inkeyCode() { return keyCode(inkey()); }
  // TIMER: seconds since midnight as a single, the BIOS tick count / 18.2, so it moves in
  // steps of a tick and goes back to 0 at midnight. Reading it twice in one tick waits for
  // the next, as the poll does.
  float timer();
  // RND and RANDOMIZE.
  float rnd() { return random_.next(); }
  void randomize(float seed) { random_.randomize(seed); }

  // END: closes the files (a failure raises as CLOSE does) and ends the program with the
  // code through the host (ProgramExit).
  [[noreturn]] void end(int code = 0);

 private:
  Host& host_;
  Display display_;
  Music music_;
  SequentialFiles files_;
  RandomSource random_;
  ErrorTrap trap_;
};

// The run time of the current host; throws std::logic_error when no host is current.
Runtime& runtime();

}  // namespace host::basic
