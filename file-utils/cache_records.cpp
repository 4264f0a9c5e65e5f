/*
 * Turns the bytes that fill delivers into checked name and path pairs: readRecord takes two lines
 * from readLine, which keeps its place in the caller's buffer between calls. What that buffer
 * holds must therefore stay untouched from one call to the next.
 */
#include "file-utils/cache_records.h"

#include <cstring>

namespace fileutils {

bool recordInStep(std::string_view name, std::string_view path) {
  if (name.empty() || path.empty() || path.front() != '\\') return false;
  const std::size_t slash = path.rfind('\\');
  // "\DATA\LETTERS" gives "LETTERS", compared with case; "\" alone gives an empty name and so
  // never passes.
  return path.substr(slash + 1) == name;
}

bool CacheRecordReader::readLine(char* buffer, std::size_t size, const Fill& fill,
                                 std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (start_ == end_) {
      start_ = end_ = 0;
      const std::size_t got = fill(buffer, size);
      if (got == 0) {
        // A last line without its line end may still carry the CR of one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return any;
      }
      // A count above size must not carry end_ past the buffer.
      end_ = got < size ? got : size;
    }
    const char* p = buffer + start_;
    const std::size_t n = end_ - start_;
    any = true;
    if (const void* lf = std::memchr(p, '\n', n)) {
      const std::size_t len = static_cast<const char*>(lf) - p;
      line.append(p, len);
      start_ += len + 1;
      // Looked for in line, as the CR may have come with the fill before its LF.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.append(p, n);
    start_ = end_;
  }
}

bool CacheRecordReader::readRecord(char* buffer, std::size_t size, const Fill& fill,
                                   std::string& name, std::string& path) {
  if (outOfStep_ || !readLine(buffer, size, fill, name)) return false;
  if (!readLine(buffer, size, fill, path)) {
    // A lone empty line at the end counts as a plain end.
    outOfStep_ = !name.empty();  // half a record
    return false;
  }
  if (!recordInStep(name, path)) {
    outOfStep_ = true;
    return false;
  }
  return true;
}

}  // namespace fileutils
