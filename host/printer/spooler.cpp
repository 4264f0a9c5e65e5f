// The spooler sink: one `lp` process per print run, fed through a pipe.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/printer/printer.h"

extern char** environ;

namespace host {

namespace {

constexpr const char* kSpooler = "lp";

// Whether an executable lp is on PATH (the search posix_spawnp makes, with its default path
// when PATH is unset).
bool spoolerOnPath() {
  const char* env = std::getenv("PATH");
  const std::string_view path = env != nullptr ? env : "/bin:/usr/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view dir = path.substr(start, end - start);
    std::string file(dir.empty() ? std::string_view(".") : dir);
    file += '/';
    file += kSpooler;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

// Holds SIGPIPE back on this thread for a scope, and takes away a SIGPIPE raised in it, so a
// write to a pipe whose reader has gone fails with EPIPE instead of ending the process. The
// process's own disposition of the signal is never touched.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    pendingBefore_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    if (raised_ && !pendingBefore_) {
      const struct timespec now {};
      while (::sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  void raised() { raised_ = true; }

 private:
  sigset_t pipe_, old_;
  bool pendingBefore_ = false;
  bool raised_ = false;
};

class SpoolerSink final : public PrinterSink {
 public:
  ~SpoolerSink() override { (void)close(); }

  std::uint8_t status() override {
    if (child_ < 0) return spoolerOnPath() ? kPrinterReady : kPrinterNotResponding;
    if (failed_) return kPrinterWriteFault;
    int st = 0;
    if (::waitpid(child_, &st, WNOHANG) == child_) {
      // Gone before its input ended: the job cannot be whole.
      child_ = -1;
      failed_ = true;
      return kPrinterWriteFault;
    }
    return kPrinterReady;
  }

  std::uint8_t open() override {
    if (pipe_ >= 0) return kPrinterReady;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return kPrinterNotResponding;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // "-s" keeps the job number off the screen; anything else lp says goes to stderr.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The child starts with no signal held and with the default action for the signals the
    // host holds back or ignores for itself.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char arg0[] = "lp";
    char arg1[] = "-s";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, kSpooler, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (error != 0) {
      ::close(ends[1]);
      return kPrinterNotResponding;
    }
    child_ = pid;
    pipe_ = ends[1];
    failed_ = false;
    return kPrinterReady;
  }

  PrinterResult write(const std::uint8_t* data, std::size_t count) override {
    PrinterResult res;
    // The job of a failed write is lost; writing again starts a new one.
    if (failed_ || pipe_ < 0) {
      (void)close();
      if (const std::uint8_t opened = open(); opened != kPrinterReady) {
        res.status = opened;
        return res;
      }
    }
    SigpipeHeld held;
    while (res.bytes < count) {
      const ssize_t put = ::write(pipe_, data + res.bytes, count - res.bytes);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        if (put < 0 && errno == EPIPE) held.raised();
        failed_ = true;
        res.status = kPrinterWriteFault;
        break;
      }
      res.bytes += static_cast<std::size_t>(put);
    }
    return res;
  }

  // Ends the job: lp sees the end of its input and is waited for.
  std::uint8_t close() override {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    bool ok = !failed_;
    if (child_ >= 0) {
      int st = 0;
      pid_t got = -1;
      do {
        got = ::waitpid(child_, &st, 0);
      } while (got < 0 && errno == EINTR);
      ok = ok && got == child_ && WIFEXITED(st) && WEXITSTATUS(st) == 0;
      child_ = -1;
    }
    failed_ = false;
    return ok ? kPrinterReady : kPrinterWriteFault;
  }

 private:
  pid_t child_ = -1;
  int pipe_ = -1;
  bool failed_ = false;  // the job broke: a write failed or lp went early
};

}  // namespace

std::unique_ptr<PrinterSink> makeSpoolerSink() { return std::make_unique<SpoolerSink>(); }

}  // namespace host
