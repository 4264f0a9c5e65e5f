// ponderoo's picture archive GRAPHICS.PDR: the "HLIB" header (magic, version, entry count), a
// directory of 30-byte named entries, and one chunk per entry ("CUNK" header, then the data
// stored as they are or as one bare LZHUF stream of longest match 30). `LoadHLIBFile` finds
// one entry by name and returns its unpacked bytes.
//
// Outcomes. The archive's ordinary failures (no such file, not an archive, no such entry, a
// failed read or seek, no memory) leave nothing loaded; ponderoo's callers end with "Error
// loading graphics image!\n". Damage the loader refuses to go on from is fatal: the result
// carries the message, and the program ends through its fatal exit with it. The messages are
// the program's own, byte for byte (the first ends in the bell character).
//
// Damage that would make the loader write past its buffer or read a name past its field (a
// stored chunk longer than its picture, a chunk length shorter than its header, an entry
// name without its NUL, a directory cut off inside an entry) is fatal with a message that
// begins "Cannot read graphics". A damaged LZH stream is not detected: it decodes to the
// entry's size, missing input reading as zero bits.
//
// Every call opens the archive, scans the whole directory (the last matching entry wins, the
// names compared without regard to ASCII case) and closes it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Dos;
}

namespace ponderoo {

inline constexpr std::size_t kArchiveHeaderSize = 8;
inline constexpr std::size_t kArchiveEntrySize = 30;
inline constexpr std::size_t kArchiveNameField = 16;  // at most 15 characters and a NUL
inline constexpr std::size_t kChunkHeaderSize = 10;
inline constexpr std::uint16_t kArchiveVersion = 2;  // the newest the loader reads
inline constexpr std::uint16_t kChunkStored = 0;
inline constexpr std::uint16_t kChunkLzh = 2;
// One DOS read moves less than 64 KiB, so a stored chunk holds at most this many data bytes.
inline constexpr std::uint32_t kLargestStoredChunk = 65535;
// DOS's far heap never held more than its 640 KiB: an entry that claims more cannot be
// loaded, as on the PC.
inline constexpr std::uint32_t kLargestEntry = 640 * 1024;

// The fatal messages, as the program writes them.
inline constexpr std::string_view kReadErrorMessage = "read error in LoadHLIBFile()\n\a";
inline constexpr std::string_view kNoHeaderMessage = "LIB File - Unable to read Header!";
inline constexpr std::string_view kBadHeaderMessage = "LIB File - BAD HeaderID!";
inline constexpr std::string_view kUnknownCompressionMessage = "Unknown Chunk.Compression Type!";
inline constexpr std::string_view kLargeReadMessage = "CA_FarRead doesn't support 64K reads yet!";
// "Unsupported file ver %d" with the version.
std::string unsupportedVersionMessage(unsigned version);

enum class LoadStatus {
  Loaded,     // bytes hold the entry, exactly its unpacked size
  NotLoaded,  // the original's NULL: nothing to show, the caller decides
  Fatal,      // fatalMessage says why; the program must end with it
};

struct [[nodiscard]] ArchiveLoad {
  LoadStatus status = LoadStatus::NotLoaded;
  std::vector<std::uint8_t> bytes;
  std::string fatalMessage;
  bool loaded() const { return status == LoadStatus::Loaded; }
};

// What the loader reads an archive through: an open file positioned at its start.
class ArchiveFile {
 public:
  virtual ~ArchiveFile() = default;
  // Reads up to into.size() bytes; the count that arrived (short only at the end of the
  // file), or -1 for a failed read.
  virtual std::ptrdiff_t read(std::span<std::uint8_t> into) = 0;
  // Moves the position forward by offset bytes (past the end is allowed, as in DOS); false
  // when the seek failed.
  virtual bool skip(std::uint32_t offset) = 0;
};

// An archive already in memory (tests, the fuzz target). The bytes must outlive it.
class MemoryArchive final : public ArchiveFile {
 public:
  explicit MemoryArchive(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::ptrdiff_t read(std::span<std::uint8_t> into) override;
  bool skip(std::uint32_t offset) override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
};

// Steps 2 to 8 of the loader on an open archive.
ArchiveLoad loadArchiveEntry(ArchiveFile& archive, std::string_view name);

// The loader: opens the archive at the DOS path read-only, loads the entry, closes it. A
// file that cannot be opened is NotLoaded.
ArchiveLoad LoadHLIBFile(host::Dos& dos, const std::string& archivePath, std::string_view name);
// The same for an archive the program found by its Linux path (host::findDataFile).
ArchiveLoad LoadHLIBFile(const std::filesystem::path& archivePath, std::string_view name);

}  // namespace ponderoo
