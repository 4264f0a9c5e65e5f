// The reading of a directory cache file's records (the format is told in cache.h), apart
// from where its bytes come from, so that it can be fuzzed on its own: lines split at LF
// with a CR before it dropped, taken two by two, each record checked to be in step.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace fileutils {

// Whether a record is in step: a name line, and a path line that begins with "\" and whose
// last component is that name. A line lost or added shifts every later record, so that the
// path of one would be taken for the name of the next.
[[nodiscard]] bool recordInStep(std::string_view name, std::string_view path);

class CacheRecordReader {
 public:
  // Puts up to capacity of the file's next bytes at data; 0 at its end (or on a failure).
  using Fill = std::function<std::size_t(char* data, std::size_t capacity)>;

  // The next record, read through buffer (the same one, of size bytes, at every call) that
  // fill fills. False at the end of the file, and at a record out of step or a name line
  // without its path line, after which outOfStep() is true and nothing more is read.
  [[nodiscard]] bool readRecord(char* buffer, std::size_t size, const Fill& fill, std::string& name,
                                std::string& path);
  [[nodiscard]] bool outOfStep() const { return outOfStep_; }

 private:
  bool readLine(char* buffer, std::size_t size, const Fill& fill, std::string& line);

  std::size_t start_ = 0, end_ = 0;  // what of the buffer is still to be read
  bool outOfStep_ = false;
};

}  // namespace fileutils
