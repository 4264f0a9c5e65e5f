// Files to remove when SIGINT, SIGTERM or SIGHUP end the process: the temporary files of
// copies in progress, which must not be left behind by an interrupted run.
//
// While at least one path is registered a handler for the three signals stands first: it
// removes the registered files, runs the handler that stood before it (the terminal's, which
// puts the terminal back) and ends the process with kInterruptedExitCode. A signal that was
// ignored stays ignored. Once the last path is forgotten the earlier handlers stand again, so
// a signal after the copies does what it did before them. Registering and forgetting are
// for one thread.
#pragma once

#include <string>

namespace host {

inline constexpr int kInterruptedExitCode = 130;

// Registers a Linux path for removal. Returns its slot, or -1 when the path cannot be kept
// (too long, or every slot is in use); the file is then simply not removed on a signal.
int removeOnSignal(const std::string& hostPath);

// Arms the same ending with nothing to remove: for a copy into an unnamed file, which
// vanishes by itself. Returns its slot (forgotten as a path's is), or -1 when none is free.
int endOnSignal();

// Forgets the path of a slot (-1 and a slot not in use are ignored). Call it once the file is
// renamed into place or removed.
void forgetOnSignal(int slot);

}  // namespace host
