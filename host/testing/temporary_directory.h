// A fresh directory of a test's own under the system's temporary directory, removed with
// everything in it when the object goes, so also when the test fails. Header-only: the tests
// of every folder use it without linking anything.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace host::test_support {

class TemporaryDirectory {
 public:
  // prefix: the start of the directory's name, so that one left by a crashed run tells whose
  // it was. The path is canonical (tests compare it with what the DOS layer resolves).
  explicit TemporaryDirectory(std::string_view prefix = "pchost-test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary directory like " + pattern);
    path_ = std::filesystem::canonical(pattern);
  }
  ~TemporaryDirectory() {
    std::error_code ignored;  // nothing is left to report to once the test is over
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace host::test_support
