/*
 * Ties the BASIC parts to one host, which supplies keys, ticks and program exit.
 */
#include "host/basic/runtime.h"

#include "host/core/host.h"

namespace host::basic {

Runtime::Runtime(Host& host) : host_(host), display_(host), music_(host) {}

Runtime& runtime() { return Host::current().service<Runtime>(); }

std::string Runtime::inkey() {
  if (!host_.keyWaiting()) return {};
  return keyText(host_.readKey());
}

float Runtime::timer() { return static_cast<float>(host_.biosTicks()) / 18.2f; }

void Runtime::end(int code) {
  // Comes first: if a close raises, the program does not exit here.
  files_.closeAll();
  host_.exitProgram(code);
}

}  // namespace host::basic
