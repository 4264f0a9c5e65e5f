// The test fixtures of the utilities: a text console on the fake renderer with scripted keys
// and the screen layer started on it; drives over the subdirectories of a temporary directory
// of the test's own; the reader of what the screen showed; whole-file reads and writes.
// Every fixture makes its DOS view and console itself, never from the environment.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "file-utils/field.h"
#include "file-utils/screen.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/testing/temporary_directory.h"
#include "host/text/console.h"
#include "host/text/renderer.h"
#include "host/time/clock.h"

namespace fileutils::tests {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes the parent directories the file needs.
inline void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A row as describeRow gives it, without its "{XX}" colour marks.
inline std::string withoutColourMarks(std::string_view row) {
  std::string plain;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '{' && i + 3 < row.size() && row[i + 3] == '}' &&
        std::isxdigit(static_cast<unsigned char>(row[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(row[i + 2]))) {
      i += 3;
      continue;
    }
    plain += row[i];
  }
  return plain;
}

// The name of a parameterized test's case: its parameter as its PrintTo gives it, every
// character but letters and digits turned into "_", so that the names read as the cases do.
struct PrintedName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    std::string name = ::testing::PrintToString(info.param);
    for (char& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
  }
};

// What the screen showed, read from the fake renderer's transcript: every line in order, the
// rows that scrolled off the top included, as describeRow gives them (colour marks kept).
class ScreenTranscript {
 public:
  // Takes the events that followed those read before.
  void read(const std::vector<std::string>& events) {
    for (const std::string& event : events) {
      if (event.rfind("row ", 0) == 0) {
        const std::size_t colon = event.find(": ");
        const std::size_t row = top_ + std::stoul(event.substr(4, colon - 4));
        if (lines_.size() <= row) lines_.resize(row + 1);
        lines_[row] = event.substr(colon + 2);
      } else if (event.rfind("scroll ", 0) == 0) {
        top_ += std::stoul(event.substr(7));
      } else if (event == "bell") {
        ++bells_;
      }
    }
  }
  void clear() { *this = ScreenTranscript{}; }

  // Every line, the blank rows at the end left out.
  std::vector<std::string> coloured() const {
    std::vector<std::string> lines = lines_;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  // The same without the colour marks and trailing blanks.
  std::vector<std::string> plain() const {
    std::vector<std::string> lines;
    for (const std::string& l : coloured()) {
      std::string p = withoutColourMarks(l);
      while (!p.empty() && p.back() == ' ') p.pop_back();
      lines.push_back(p);
    }
    return lines;
  }
  int bells() const { return bells_; }

 private:
  std::vector<std::string> lines_;  // [top_ ...] are the screen's rows now
  std::size_t top_ = 0;
  int bells_ = 0;
};

class ConsoleTest : public ::testing::Test {
 protected:
  // keys: the bytes a terminal would send; after them the input ends. The screen layer
  // and the field input start afresh on the new console.
  void startConsole(std::string_view keys = {}) {
    console_.reset();  // the console that is current goes first
    auto renderer = std::make_unique<host::FakeRenderer>();
    fake_ = renderer.get();
    console_ = std::make_unique<host::TextConsole>(std::move(renderer),
                                                   std::make_unique<host::ByteKeySource>(keys),
                                                   std::make_unique<host::VirtualClock>());
    transcript_.clear();
    resetVideoState();
    resetFieldState();
    videoInit();
  }
  void SetUp() override { startConsole(); }

  host::TextConsole& console() { return *console_; }
  host::TextScreen& screen() { return console_->screen(); }
  host::FakeRenderer& fake() { return *fake_; }

  // What the display was told since the last call (or the last read of the transcript).
  std::vector<std::string> shown() {
    console_->flush();
    std::vector<std::string> t = fake_->transcript();
    fake_->clearTranscript();
    return t;
  }
  // Everything the console showed since it started.
  const ScreenTranscript& transcript() {
    transcript_.read(shown());
    return transcript_;
  }
  std::string row(int r) { return host::describeRow(screen().view(), r); }

 private:
  std::unique_ptr<host::TextConsole> console_;
  host::FakeRenderer* fake_ = nullptr;
  ScreenTranscript transcript_;
};

// Drives over subdirectories of the test's temporary directory, and the DOS view over them.
class DriveTest : public ConsoleTest {
 protected:
  void TearDown() override {
    dos_.reset();
    if (cacheHome_) {
      if (cacheHome_->had)
        ::setenv("XDG_CACHE_HOME", cacheHome_->old.c_str(), 1);
      else
        ::unsetenv("XDG_CACHE_HOME");
    }
  }

  const std::filesystem::path& base() const { return temporary_.path(); }
  // The directory of a drive mapped by its letter alone: the letter in lower case.
  std::filesystem::path drive(char letter) const {
    return base() / std::string(1, static_cast<char>(std::tolower(letter)));
  }
  // Maps the drive onto the directory (by default its own, made when missing). A DOS
  // view started afterwards sees it.
  void mapDrive(char letter, std::filesystem::path directory = {}) {
    if (directory.empty()) {
      directory = drive(letter);
      std::filesystem::create_directories(directory);
    }
    ASSERT_TRUE(drives_.set(letter, directory.string()));
  }
  void mapDrives(std::string_view letters) {
    for (const char letter : letters) mapDrive(letter);
  }
  // A DOS view over the drives, started in the directory, for the caller to keep; its
  // file-system calls go through the fixture's fault layer.
  std::unique_ptr<host::Dos> makeDos(const std::filesystem::path& workingDirectory) {
    return std::make_unique<host::Dos>(drives_, workingDirectory.string(), faults_);
  }
  // The fixture's DOS view afresh over the drives, started in the directory; the old view
  // goes first.
  host::Dos& startDos(const std::filesystem::path& workingDirectory) {
    dos_.reset();
    dos_ = makeDos(workingDirectory);
    return *dos_;
  }
  void stopDos() { dos_.reset(); }
  bool hasDos() const { return dos_ != nullptr; }
  host::Dos& dos() { return *dos_; }
  // Failures injected into every DOS view the fixture makes; they stay until cleared.
  host::FaultCalls& faults() { return faults_; }

  // The user's cache directory ($XDG_CACHE_HOME) in the test's directory until the test ends.
  std::filesystem::path useOwnCacheHome() {
    const std::filesystem::path home = base() / "home-cache";
    std::filesystem::create_directories(home);
    if (!cacheHome_) {
      const char* old = std::getenv("XDG_CACHE_HOME");
      cacheHome_ = CacheHome{old != nullptr, old != nullptr ? old : ""};
    }
    ::setenv("XDG_CACHE_HOME", home.c_str(), 1);
    return home;
  }

 private:
  struct CacheHome {
    bool had = false;
    std::string old;
  };
  host::test_support::TemporaryDirectory temporary_{"file-utils"};
  host::DriveMap drives_;
  host::FaultCalls faults_;  // declared before the DOS views, which use it
  std::unique_ptr<host::Dos> dos_;
  std::optional<CacheHome> cacheHome_;
};

}  // namespace fileutils::tests
