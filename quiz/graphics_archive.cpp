#include "quiz/graphics_archive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "codecs/byte_source.h"
#include "codecs/lzhuf_decode.h"

namespace ponderoo {

namespace {

std::uint16_t word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t dword(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(word(p)) | static_cast<std::uint32_t>(word(p + 2)) << 16;
}

ArchiveLoad notLoaded() { return {}; }
ArchiveLoad fatal(std::string_view message) {
  return {LoadStatus::Fatal, {}, std::string(message)};
}
ArchiveLoad damaged(std::string_view why) {
  return fatal("Cannot read graphics: " + std::string(why) + "\n");
}

// Reads exactly into.size() bytes: 1 when they all arrived, 0 when the file ended first, -1
// for a failed read.
int readExactly(ArchiveFile& file, std::span<std::uint8_t> into) {
  const std::ptrdiff_t got = file.read(into);
  if (got < 0) return -1;
  return static_cast<std::size_t>(got) == into.size() ? 1 : 0;
}

bool sameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// The LZH decoder's packed bytes, straight from the archive file; a failed read ends the
// input, which then reads as zero bits as at the end of the chunk.
class ArchiveByteSource final : public codecs::ByteSource {
 public:
  explicit ArchiveByteSource(ArchiveFile& file) : file_(file) {}
  std::size_t read(std::span<std::uint8_t> into) override {
    if (failed_) return 0;
    const std::ptrdiff_t got = file_.read(into);
    if (got < 0) {
      failed_ = true;
      return 0;
    }
    return static_cast<std::size_t>(got);
  }
  bool failed() const override { return failed_; }

 private:
  ArchiveFile& file_;
  bool failed_ = false;
};

struct Entry {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::uint32_t unpacked = 0;
};

// CA_FarRead: one read of a stored chunk's data; false unless every byte arrived.
bool CA_FarRead(ArchiveFile& file, std::span<std::uint8_t> destination) {
  return readExactly(file, destination) == 1;
}

}  // namespace

std::string unsupportedVersionMessage(unsigned version) {
  return "Unsupported file ver " + std::to_string(version);
}

std::ptrdiff_t MemoryArchive::read(std::span<std::uint8_t> into) {
  if (position_ >= bytes_.size()) return 0;
  const std::size_t n = std::min<std::uint64_t>(into.size(), bytes_.size() - position_);
  std::memcpy(into.data(), bytes_.data() + position_, n);
  position_ += n;
  return static_cast<std::ptrdiff_t>(n);
}

bool MemoryArchive::skip(std::uint32_t offset) {
  position_ += offset;
  return true;
}

ArchiveLoad loadArchiveEntry(ArchiveFile& archive, std::string_view name) {
  std::array<std::uint8_t, 4> magic{};
  if (readExactly(archive, magic) != 1 || std::memcmp(magic.data(), "HLIB", 4) != 0)
    return notLoaded();

  std::array<std::uint8_t, 4> versionAndCount{};
  if (readExactly(archive, versionAndCount) != 1) return fatal(kReadErrorMessage);
  const std::uint16_t version = word(versionAndCount.data());
  const std::uint16_t count = word(versionAndCount.data() + 2);
  if (version > kArchiveVersion) return fatal(unsupportedVersionMessage(version));

  bool found = false;
  Entry entry;
  std::array<std::uint8_t, kArchiveEntrySize> record{};
  for (unsigned i = 0; i < count; ++i) {
    const int got = readExactly(archive, record);
    if (got < 0) return notLoaded();
    // A directory that ends inside its entries would leave one half read.
    if (got == 0) return damaged("the directory ends early");
    const auto* nameEnd = std::find(record.begin(), record.begin() + kArchiveNameField, 0);
    if (nameEnd == record.begin() + kArchiveNameField) return damaged("an entry name has no end");
    const std::string_view entryName(reinterpret_cast<const char*>(record.data()),
                                     static_cast<std::size_t>(nameEnd - record.begin()));
    if (sameName(entryName, name)) {
      found = true;
      entry = {dword(&record[16]), dword(&record[20]), dword(&record[24])};
    }
  }
  if (!found) return notLoaded();

  if (!archive.skip(entry.offset)) return notLoaded();
  std::array<std::uint8_t, kChunkHeaderSize> header{};
  if (readExactly(archive, header) != 1) return fatal(kNoHeaderMessage);
  if (std::memcmp(header.data(), "CUNK", 4) != 0) return fatal(kBadHeaderMessage);
  const std::uint16_t compression = word(&header[8]);
  // The header counts in the chunk length; a shorter length has no data length at all.
  if (entry.length < kChunkHeaderSize) return damaged("a chunk is shorter than its header");
  const std::uint32_t dataLength = entry.length - static_cast<std::uint32_t>(kChunkHeaderSize);

  if (entry.unpacked > kLargestEntry) return notLoaded();
  ArchiveLoad result{LoadStatus::Loaded, {}, {}};
  try {
    result.bytes.resize(entry.unpacked);
  } catch (const std::bad_alloc&) {
    return notLoaded();
  }

  switch (compression) {
    case kChunkStored:
      if (dataLength > kLargestStoredChunk) return fatal(kLargeReadMessage);
      // The buffer is only as large as the picture.
      if (dataLength > entry.unpacked) return damaged("a stored chunk is longer than its picture");
      if (!CA_FarRead(archive, std::span(result.bytes).first(dataLength))) return notLoaded();
      return result;
    case kChunkLzh: {
      ArchiveByteSource source(archive);
      (void)codecs::lzhExpand(source, dataLength, result.bytes,  // always the whole entry
                              codecs::LongestMatch::F30);
      return result;
    }
    default: return fatal(kUnknownCompressionMessage);
  }
}

}  // namespace ponderoo
