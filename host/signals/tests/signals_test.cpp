/*
 * Drives the signal handling with real signals and real files. Where a signal is raised, the body
 * runs in the child process of EXPECT_EXIT, and the parent then checks the exit code and what is
 * left on disk, including a mark file that shows an earlier handler ran. The other tests register
 * in the test process itself, so they forget the slots they took; otherwise later tests would
 * start with our handlers installed and slots in use.
 */
#include "host/signals/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string makeFile(const std::string& name) {
  const std::string path = ::testing::TempDir() + name;
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("partial", f);
  std::fclose(f);
  return path;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Stands for the terminal's handler: leaves a mark and raises the signal again, as that one
// does.
std::string gMarkPath;
// The mark stays empty, as only its existence is checked.
extern "C" void earlierHandler(int sig) {
  FILE* f = std::fopen(gMarkPath.c_str(), "w");
  if (f != nullptr) std::fclose(f);
  ::raise(sig);
}

// Stands for a handler that reads the signal's details.
extern "C" void detailedHandler(int sig, siginfo_t* info, void*) {
  FILE* f = std::fopen(gMarkPath.c_str(), "w");
  if (f != nullptr) {
    // Writing -1 for absent details lets the reader tell a null info from a wrong signal number.
    std::fprintf(f, "%d", info != nullptr ? info->si_signo : -1);
    std::fclose(f);
  }
  (void)sig;
}

void installDetailed(int sig) {
  struct sigaction sa {};
  sa.sa_sigaction = detailedHandler;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
}

// Reads at most 64 bytes, plenty for a signal number. A missing file reads as empty text, so the
// comparison fails instead of the read.
std::string readAll(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return text;
  char buffer[64];
  const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
  std::fclose(f);
  return std::string(buffer, n);
}

}  // namespace

class SignalsDeathTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalsDeathTest, RemovesRegisteredFilesRunsTheEarlierHandlerAndExits130) {
  const int sig = GetParam();
  const std::string temp = makeFile("signals_temp_" + std::to_string(sig));
  const std::string kept = makeFile("signals_kept_" + std::to_string(sig));
  gMarkPath = ::testing::TempDir() + "signals_mark_" + std::to_string(sig);
  // A mark left by an earlier run would pass the check even if the handler never ran.
  std::remove(gMarkPath.c_str());
  // Forgetting the only slot puts earlierHandler back, so registering temp has to install ours a
  // second time. The exit with 0 is reached only if the signal fails to end the process, and then
  // the expected 130 does not match.
  EXPECT_EXIT(
      {
        ::signal(sig, earlierHandler);
        host::forgetOnSignal(host::removeOnSignal(kept));  // forgotten: must stay
        host::removeOnSignal(temp);
        ::raise(sig);
        std::exit(0);
      },
      ::testing::ExitedWithCode(host::kInterruptedExitCode), "");
  EXPECT_FALSE(exists(temp));
  EXPECT_TRUE(exists(kept));
  EXPECT_TRUE(exists(gMarkPath));
}

// Names each instance after its signal; the default would be a running number.
INSTANTIATE_TEST_SUITE_P(Signals, SignalsDeathTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) -> std::string {
                           switch (info.param) {
                             case SIGINT: return "SIGINT";
                             case SIGTERM: return "SIGTERM";
                             case SIGHUP: return "SIGHUP";
                             default: return "signal" + std::to_string(info.param);
                           }
                         });

TEST(SignalsDeathTest, AnIgnoredSignalStaysIgnored) {
  const std::string temp = makeFile("signals_ignored");
  // Exit code 7 proves that the child ran on past the raise, as neither our handler nor a plain
  // success gives it.
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        host::removeOnSignal(temp);
        ::raise(SIGHUP);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_TRUE(exists(temp));
}

TEST(Signals, PathsThatCannotBeKeptGetNoSlot) {
  EXPECT_EQ(host::removeOnSignal(""), -1);
  // 5000 characters do not fit the 4096 bytes a slot has for its path.
  EXPECT_EQ(host::removeOnSignal(std::string(5000, 'a')), -1);
  host::forgetOnSignal(-1);  // ignored
}

TEST(SignalsDeathTest, AnEarlierHandlerTakingDetailsGetsThem) {
  const std::string temp = makeFile("signals_detailed");
  gMarkPath = ::testing::TempDir() + "signals_detailed_mark";
  std::remove(gMarkPath.c_str());
  EXPECT_EXIT(
      {
        installDetailed(SIGTERM);
        host::removeOnSignal(temp);
        ::raise(SIGTERM);
        std::exit(0);
      },
      ::testing::ExitedWithCode(host::kInterruptedExitCode), "");
  EXPECT_FALSE(exists(temp));
  EXPECT_EQ(readAll(gMarkPath), std::to_string(SIGTERM));
}

// Setting earlierHandler displaces ours for SIGINT. The second registration finds it there, saves
// it as the previous one and installs ours over it. The first file is forgotten before the signal
// and so must survive.
TEST(SignalsDeathTest, AHandlerInstalledLaterIsPutBehindOursAtTheNextRegistration) {
  const std::string first = makeFile("signals_first");
  const std::string second = makeFile("signals_second");
  gMarkPath = ::testing::TempDir() + "signals_later_mark";
  std::remove(gMarkPath.c_str());
  EXPECT_EXIT(
      {
        const int slot = host::removeOnSignal(first);
        ::signal(SIGINT, earlierHandler);  // the terminal, set up after the first file
        host::removeOnSignal(second);
        host::forgetOnSignal(slot);
        ::raise(SIGINT);
        std::exit(0);
      },
      ::testing::ExitedWithCode(host::kInterruptedExitCode), "");
  EXPECT_TRUE(exists(first));
  EXPECT_FALSE(exists(second));
  EXPECT_TRUE(exists(gMarkPath));
}

TEST(Signals, OnceEveryPathIsForgottenTheEarlierHandlersStandAgain) {
  const std::string temp = makeFile("signals_restored");
  struct sigaction before[3], during{}, after{};
  const int sigs[3] = {SIGINT, SIGTERM, SIGHUP};
  for (int k = 0; k < 3; ++k) ::sigaction(sigs[k], nullptr, &before[k]);
  const int a = host::removeOnSignal(temp);
  const int b = host::removeOnSignal(temp + "-2");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // Two live slots are needed here: forgetting one must leave our handlers in place, and only
  // forgetting the other brings the old ones back.
  EXPECT_NE(a, b);
  host::forgetOnSignal(a);
  ::sigaction(SIGTERM, nullptr, &during);
  EXPECT_NE(during.sa_handler, before[1].sa_handler);  // b still stands
  host::forgetOnSignal(b);
  host::forgetOnSignal(b);  // twice is harmless
  for (int k = 0; k < 3; ++k) {
    ::sigaction(sigs[k], nullptr, &after);
    EXPECT_EQ(after.sa_handler, before[k].sa_handler);
  }
  EXPECT_TRUE(exists(temp));
}

TEST(Signals, EverySlotInUseGivesNoSlot) {
  std::vector<int> slots;
  for (int k = 0;; ++k) {
    const int slot = host::removeOnSignal("/nonexistent/signals-slot-" + std::to_string(k));
    if (slot < 0) break;
    slots.push_back(slot);
    // Keeps the loop from running on if slots never ran out. With 8 slots free, k = 0 to 7 succeed
    // and k = 8 gets -1.
    ASSERT_LT(k, 1000);
  }
  EXPECT_FALSE(slots.empty());
  for (const int slot : slots) host::forgetOnSignal(slot);
  const int again = host::removeOnSignal("/nonexistent/signals-slot-again");
  EXPECT_GE(again, 0);
  host::forgetOnSignal(again);
}
