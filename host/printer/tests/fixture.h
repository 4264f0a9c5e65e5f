// The shared fixture of the printer tests: a temporary directory of the test's own, and a
// stand-in spooler, a shell script named lp first on PATH, that records each job's standard
// input and arguments in files (job1, args1, job2, ...) and ends with the exit status the
// test gives it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/core/tests/scoped_env.h"
#include "host/testing/temporary_directory.h"

namespace host::test_support {

class PrinterFixture : public ::testing::Test {
 public:  // also for the scenes of parameterised cases
  std::string at(const std::string& name) const { return (temporary_.path() / name).string(); }
  std::string read(const std::string& name) const {
    std::ifstream in(at(name), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(at(name)); }

  // The stand-in lp, alone on PATH. readsInput false: it ends without reading, so that the
  // writer meets a pipe with no reader.
  void useFakeSpooler(int exitStatus = 0, bool readsInput = true) {
    std::filesystem::create_directories(at("bin"));
    std::ofstream script(at("bin/lp"));
    script << "#!/bin/sh\n"
           << "PATH=/usr/bin:/bin\n"
           << "d='" << temporary_.string() << "'\n"
           << "n=1; while [ -e \"$d/job$n\" ]; do n=$((n+1)); done\n"
           << "printf '%s\\n' \"$@\" > \"$d/args$n\"\n"
           << (readsInput ? "cat > \"$d/job$n\"\n" : ": > \"$d/job$n\"\n") << "exit " << exitStatus
           << "\n";
    script.close();
    ::chmod(at("bin/lp").c_str(), 0755);
    path_.set("PATH", at("bin").c_str());
  }
  // A PATH on which there is no lp.
  void useNoSpooler() {
    std::filesystem::create_directories(at("empty"));
    path_.set("PATH", at("empty").c_str());
  }

  // Every byte value once, 00h to FFh: output must come out unchanged.
  static std::string everyByte() {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    return all;
  }

 private:
  TemporaryDirectory temporary_{"pchost-printer"};
  ScopedEnv path_;
};

}  // namespace host::test_support
