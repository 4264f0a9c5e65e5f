/*
 * Serves the decoders' reads from memory or a stdio stream, each read going on where the last one
 * ended.
 */
#include "codecs/byte_source.h"

#include <algorithm>
#include <cstring>

namespace codecs {

std::size_t MemorySource::read(std::span<std::uint8_t> into) {
  const std::size_t count = std::min(into.size(), rest_.size());
  // An empty span's data() may be null, which memcpy doesn't allow even for zero bytes.
  if (count != 0) std::memcpy(into.data(), rest_.data(), count);
  rest_ = rest_.subspan(count);
  return count;
}

std::size_t FileSource::read(std::span<std::uint8_t> into) {
  return std::fread(into.data(), 1, into.size(), file_);
}

bool FileSource::failed() const { return std::ferror(file_) != 0; }

}  // namespace codecs
