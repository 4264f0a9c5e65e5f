// How a program ends through the host: its exit routine throws, main() catches and returns
// the code, so tests can run a program in-process and read its exit code.
#pragma once

namespace host {

struct ProgramExit {
  int code = 0;
};

// Exit code of a headless run whose script ran out while the program still waited for input.
inline constexpr int kScriptExhaustedExit = 124;

}  // namespace host
