/*
 * Packs named byte blocks into one archive in memory. packArchive walks the entries once, growing
 * a directory and a chunk area side by side, and joins them behind the archive header at the end.
 * makeChunk settles how an entry is held before its sizes are recorded, and putWord and putDword
 * write the numbers low byte first.
 */
#include "tools/hlibpack/hlib_writer.h"

#include <stdexcept>

#include "codecs/lzhuf_encode.h"
#include "quiz/graphics_archive.h"

namespace ponderoo {

namespace {

// Keeps only the low 16 bits: 0x1234 goes out as 34 12.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void putDword(std::vector<std::uint8_t>& out, std::uint32_t value) {
  putWord(out, value & 0xFFFF);
  putWord(out, value >> 16);
}

struct Chunk {
  std::uint16_t compression = kChunkStored;
  std::vector<std::uint8_t> data;
};

// Equal size counts as no gain, so 100 bytes that pack to 100 stay stored under Packing::Smaller,
// as does empty data.
Chunk makeChunk(const ArchiveSource& source) {
  const bool storable = source.bytes.size() <= kLargestStoredChunk;
  if (source.packing == Packing::Stored) {
    if (!storable) throw std::invalid_argument(source.name + " is too large to be stored");
    return {kChunkStored, source.bytes};
  }
  std::vector<std::uint8_t> packed = codecs::lzhEncode(source.bytes, codecs::LongestMatch::F30);
  if (source.packing == Packing::Smaller && storable && packed.size() >= source.bytes.size())
    return {kChunkStored, source.bytes};
  return {kChunkLzh, std::move(packed)};
}

}  // namespace

std::vector<std::uint8_t> packArchive(std::span<const ArchiveSource> entries) {
  if (entries.size() > 0xFFFF) throw std::invalid_argument("an archive holds 65535 entries");
  std::vector<std::uint8_t> directory, chunks;
  for (const ArchiveSource& source : entries) {
    // The name must be shorter than its field, so that the padding leaves at least one NUL after
    // it.
    if (source.name.empty() || source.name.size() >= kArchiveNameField ||
        source.name.find('\0') != std::string::npos)
      throw std::invalid_argument("entry name '" + source.name + "' does not fit");
    const Chunk chunk = makeChunk(source);
    std::string field = source.name;
    field.resize(kArchiveNameField, '\0');
    directory.insert(directory.end(), field.begin(), field.end());
    // Offsets count from the start of the chunk area, not of the archive, so this must be taken
    // before the chunk is appended.
    putDword(directory, static_cast<std::uint32_t>(chunks.size()));
    putDword(directory, static_cast<std::uint32_t>(kChunkHeaderSize + chunk.data.size()));
    putDword(directory, static_cast<std::uint32_t>(source.bytes.size()));
    putWord(directory, 0);
    // The ten bytes from here to the data (tag, size, compression) are what kChunkHeaderSize has
    // to count.
    chunks.insert(chunks.end(), {'C', 'U', 'N', 'K'});
    putDword(chunks, static_cast<std::uint32_t>(source.bytes.size()));
    putWord(chunks, chunk.compression);
    chunks.insert(chunks.end(), chunk.data.begin(), chunk.data.end());
  }
  std::vector<std::uint8_t> archive{'H', 'L', 'I', 'B'};
  putWord(archive, kArchiveVersion);
  putWord(archive, static_cast<std::uint32_t>(entries.size()));
  archive.insert(archive.end(), directory.begin(), directory.end());
  archive.insert(archive.end(), chunks.begin(), chunks.end());
  return archive;
}

}  // namespace ponderoo
