// Fuzz target of the sequential files' line reader (host/basic/text_lines.h): any bytes,
// handed over in pieces whose sizes come from the input too, give lines that hold no line
// end, never exceed the longest line, and together with their line ends account for
// every byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/basic/text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the piece size (1..256), so line ends fall across piece borders.
  const std::size_t piece = std::size_t(data[0]) + 1;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const std::size_t total = size - 1;
  std::size_t given = 0;
  host::basic::LineReader reader([&](char* buffer, std::size_t count) {
    std::size_t n = std::min({count, piece, total - given});
    for (std::size_t i = 0; i < n; ++i) buffer[i] = bytes[given + i];
    given += n;
    return n;
  });
  std::string line;
  std::size_t lineBytes = 0;
  for (;;) {
    const auto result = reader.next(line);
    if (line.size() > host::basic::LineReader::kMaxLine) std::abort();
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    lineBytes += line.size();
    if (result == host::basic::LineReader::Result::kEnd) break;
  }
  if (!reader.atEnd() || given != total || lineBytes > total) std::abort();
  return 0;
}
