// Where the LZHUF decoders take their packed bytes from. The decoders pull bytes in blocks
// and read zero bits past the end of what a source gives, so a source only has to say how many
// bytes arrived and whether a real error (not the end) happened.
//
// Programs hand in a source over their own file layer (host::DosFile); the memory and stdio
// sources here serve tests, tools and data already loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace codecs {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies up to into.size() bytes to into and returns how many arrived; 0 means the end of
  // the data or an error, which failed() tells apart.
  virtual std::size_t read(std::span<std::uint8_t> into) = 0;
  // The stream's error indicator: true once a read failed for another reason than the end.
  virtual bool failed() const { return false; }
};

// Bytes in memory; the memory must outlive the source. Never fails.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : rest_(bytes) {}
  // A temporary would be gone before the first read.
  explicit MemorySource(std::vector<std::uint8_t>&&) = delete;
  std::size_t read(std::span<std::uint8_t> into) override;
  std::size_t remaining() const { return rest_.size(); }

 private:
  std::span<const std::uint8_t> rest_;
};

// A stdio stream, read from its current position; the caller opens and closes it.
// failed() is the stream's ferror.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  std::size_t read(std::span<std::uint8_t> into) override;
  bool failed() const override;

 private:
  std::FILE* file_;
};

}  // namespace codecs
