#include "host/signals/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace host {

namespace {

constexpr int kSlots = 8;
constexpr std::size_t kPathBytes = 4096;
constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// Kept where a handler can reach it without locks or allocation: a slot's path is complete
// before its flag is raised, and the flag is lowered before the path is touched again. The
// signal fences keep the compiler from moving the path's bytes across the flag.
char gPaths[kSlots][kPathBytes];
volatile std::sig_atomic_t gArmed[kSlots] = {};
struct sigaction gPrevious[3];
volatile std::sig_atomic_t gInstalled[3] = {};

bool isOurs(const struct sigaction& action);

// Runs what stood before us, with the signal's own details (a handler taking siginfo may
// read them).
void runPrevious(int k, int sig, siginfo_t* info, void* context) {
  const struct sigaction& p = gPrevious[k];
  if ((p.sa_flags & SA_SIGINFO) != 0) {
    if (p.sa_sigaction != nullptr) p.sa_sigaction(sig, info, context);
  } else if (p.sa_handler != SIG_DFL && p.sa_handler != SIG_IGN && p.sa_handler != nullptr) {
    p.sa_handler(sig);
  }
}

extern "C" void removeAndExit(int sig, siginfo_t* info, void* context) {
  int k = 0;
  while (k < 3 && kSignals[k] != sig) ++k;
  if (k == 3) return;
  bool any = false;
  for (int s = 0; s < kSlots; ++s) {
    if (gArmed[s] == 0) continue;
    std::atomic_signal_fence(std::memory_order_acquire);
    if (gPaths[s][0] != '\0') ::unlink(gPaths[s]);
    any = true;
  }
  if (!any) {
    // Nothing to clean up (the signal came as the last file was forgotten): behave as if we
    // were not there.
    const struct sigaction& p = gPrevious[k];
    const bool plain = (p.sa_flags & SA_SIGINFO) == 0;
    if (plain && p.sa_handler == SIG_DFL) {
      // The default action, once this handler returns and the signal is unblocked.
      struct sigaction dfl;
      std::memset(&dfl, 0, sizeof dfl);
      dfl.sa_handler = SIG_DFL;
      sigemptyset(&dfl.sa_mask);
      ::sigaction(sig, &dfl, nullptr);
      ::raise(sig);
      return;
    }
    runPrevious(k, sig, info, context);
    return;
  }
  // The handler before ours puts the terminal back. If it raises the signal again, the signal
  // stays blocked while we run, and _exit comes first.
  runPrevious(k, sig, info, context);
  ::_exit(kInterruptedExitCode);
}

bool isOurs(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == removeAndExit;
}

// Puts our handler first, over whatever was installed since the last time.
void installFirst() {
  for (int k = 0; k < 3; ++k) {
    struct sigaction now;
    if (::sigaction(kSignals[k], nullptr, &now) != 0) continue;
    if (isOurs(now)) continue;
    if ((now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN) continue;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = removeAndExit;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (const int s : kSignals) sigaddset(&sa.sa_mask, s);
    // gPrevious[k] is read only while our handler stands for that signal, which it does not
    // yet.
    gPrevious[k] = now;
    std::atomic_signal_fence(std::memory_order_release);
    if (::sigaction(kSignals[k], &sa, nullptr) == 0) gInstalled[k] = 1;
  }
}

// With no file left to remove, the handlers that stood before ours come back, so that a
// later signal does what it did before any copy.
void uninstallWhenIdle() {
  for (int s = 0; s < kSlots; ++s) {
    if (gArmed[s] != 0) return;
  }
  for (int k = 0; k < 3; ++k) {
    if (gInstalled[k] == 0) continue;
    struct sigaction now;
    if (::sigaction(kSignals[k], nullptr, &now) == 0 && isOurs(now))
      ::sigaction(kSignals[k], &gPrevious[k], nullptr);
    gInstalled[k] = 0;
  }
}

}  // namespace

namespace {

// The first free slot armed with the path (empty: nothing to remove); -1 when none is free.
int arm(const std::string& hostPath) {
  for (int k = 0; k < kSlots; ++k) {
    if (gArmed[k] != 0) continue;
    std::memcpy(gPaths[k], hostPath.c_str(), hostPath.size() + 1);
    installFirst();
    std::atomic_signal_fence(std::memory_order_release);
    gArmed[k] = 1;
    return k;
  }
  return -1;
}

}  // namespace

int removeOnSignal(const std::string& hostPath) {
  if (hostPath.empty() || hostPath.size() >= kPathBytes) return -1;
  return arm(hostPath);
}

int endOnSignal() { return arm({}); }

void forgetOnSignal(int slot) {
  if (slot < 0 || slot >= kSlots || gArmed[slot] == 0) return;
  gArmed[slot] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  uninstallWhenIdle();
}

}  // namespace host
