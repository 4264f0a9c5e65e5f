#include <cerrno>
#include <functional>
#include <stdexcept>

#include "quiz/tests/fixture.h"

namespace ponderoo::tests {
namespace {

struct RoundTripCase {
  std::string name;
  Bytes bytes;
  Packing packing;
  std::uint16_t expectedCompression;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class ArchiveRoundTrip : public ArchiveTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ArchiveRoundTrip, LoadsTheEntryBetweenOthers) {
  const RoundTripCase& c = GetParam();
  const ArchiveSource entries[] = {{"FIRST.PIC", repetitive(500), Packing::Smaller},
                                   {"WANTED.PIC", c.bytes, c.packing},
                                   {"LAST.PIC", noisy(300), Packing::Smaller}};
  const Bytes archive = packArchive(entries);
  const std::size_t chunk = chunkAt(archive, 1);
  EXPECT_EQ(archive.at(chunk + 8) | archive.at(chunk + 9) << 8, c.expectedCompression);

  const ArchiveLoad got = load(archive, "WANTED.PIC");
  ASSERT_EQ(got.status, LoadStatus::Loaded) << got.fatalMessage;
  EXPECT_EQ(got.bytes, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, ArchiveRoundTrip,
    ::testing::Values(
        RoundTripCase{"StoredText", bytesOf("Which planet is nearest to the Sun?"), Packing::Stored,
                      kChunkStored},
        RoundTripCase{"CompressedWhenSmaller", repetitive(20000), Packing::Smaller, kChunkLzh},
        RoundTripCase{"StoredWhenNoSmaller", noisy(4000), Packing::Smaller, kChunkStored},
        RoundTripCase{"CompressedNoise", noisy(4000, 7), Packing::Compressed, kChunkLzh},
        // A chunk of its header alone: length 10, nothing to read.
        RoundTripCase{"EmptyStored", {}, Packing::Stored, kChunkStored},
        RoundTripCase{"EmptyCompressed", {}, Packing::Compressed, kChunkLzh},
        // Past the 8000h root frequency the tree is rebuilt at least once.
        RoundTripCase{"CompressedWithRebuilds", noisy(70000, 3), Packing::Compressed, kChunkLzh}),
    CaseName());

TEST_F(ArchiveTest, TheLastOfTwoEntriesOfOneNameWins) {
  const ArchiveSource entries[] = {{"VGA_BK1.PIC", bytesOf("first"), Packing::Stored},
                                   {"OTHER.PIC", bytesOf("other"), Packing::Stored},
                                   {"Vga_Bk1.pic", bytesOf("second"), Packing::Compressed}};
  const ArchiveLoad got = load(packArchive(entries), "VGA_BK1.PIC");
  ASSERT_TRUE(got.loaded());
  EXPECT_EQ(got.bytes, bytesOf("second"));
}

TEST_F(ArchiveTest, LooksUpNamesWithoutRegardToCase) {
  const ArchiveSource entries[] = {{"VGA_BK1.PIC", bytesOf("background"), Packing::Stored}};
  const Bytes archive = packArchive(entries);
  for (const char* name : {"vga_bk1.pic", "VGA_BK1.PIC", "Vga_bK1.Pic"}) {
    const ArchiveLoad got = load(archive, name);
    ASSERT_TRUE(got.loaded()) << name;
    EXPECT_EQ(got.bytes, bytesOf("background")) << name;
  }
  // Only ASCII letters fold: a longer or shorter name, or a near one, is another entry.
  for (const char* name : {"VGA_BK1.PI", "VGA_BK1.PICX", "VGA-BK1.PIC", ""})
    EXPECT_EQ(load(archive, name).status, LoadStatus::NotLoaded) << name;
}

// One DOS read moves at most 65535 bytes, so a stored chunk of 65535 data bytes loads and
// one of 65536 ends the program; the packer compresses what it may not store.
TEST_F(ArchiveTest, StoredChunksReachUpTo65535Bytes) {
  const ArchiveSource largest[] = {{"BIG.PIC", noisy(65535), Packing::Stored}};
  const ArchiveLoad got = load(packArchive(largest), "BIG.PIC");
  ASSERT_TRUE(got.loaded()) << got.fatalMessage;
  EXPECT_EQ(got.bytes, noisy(65535));

  // The packer refuses to store 65536 bytes; forge the chunk from a stored one of 65535 by
  // one more byte in the data, the chunk length and the unpacked size.
  Bytes forged = packArchive(largest);
  forged.push_back(0x5A);
  setDword(forged, chunkLengthAt(0), 10 + 65536);
  setDword(forged, unpackedSizeAt(0), 65536);
  const ArchiveLoad refused = load(forged, "BIG.PIC");
  EXPECT_EQ(refused.status, LoadStatus::Fatal);
  EXPECT_EQ(refused.fatalMessage, kLargeReadMessage);
}

TEST(ArchivePacker, CompressesWhatItMayNotStore) {
  const ArchiveSource tooLarge[] = {{"BIG.PIC", noisy(65536), Packing::Stored}};
  EXPECT_THROW((void)packArchive(tooLarge), std::invalid_argument);
  const ArchiveSource smaller[] = {{"BIG.PIC", noisy(65536), Packing::Smaller}};
  const Bytes archive = packArchive(smaller);
  EXPECT_EQ(archive.at(chunkAt(archive, 0) + 8), kChunkLzh);
  // A name keeps its NUL in the 16-byte field: 15 characters fit, 16 and none do not.
  const ArchiveSource longest[] = {{"FIFTEEN_CHARS.P", {}, Packing::Stored}};
  EXPECT_NO_THROW((void)packArchive(longest));
  for (const char* name : {"", "SIXTEEN_CHARS.PI"}) {
    const ArchiveSource bad[] = {{name, {}, Packing::Stored}};
    EXPECT_THROW((void)packArchive(bad), std::invalid_argument) << name;
  }
}

// Archives that leave nothing loaded (the program then says "Error loading graphics image!").
TEST_F(ArchiveTest, OrdinaryFailuresLoadNothing) {
  const ArchiveSource entries[] = {{"A.PIC", bytesOf("picture"), Packing::Stored}};
  const Bytes good = packArchive(entries);
  EXPECT_EQ(LoadHLIBFile(*dos_, "MISSING.PDR", "A.PIC").status, LoadStatus::NotLoaded);
  EXPECT_EQ(load(good, "B.PIC").status, LoadStatus::NotLoaded);
  EXPECT_EQ(load(bytesOf("HLI"), "A.PIC").status, LoadStatus::NotLoaded);
  EXPECT_EQ(load(bytesOf("HLIX\x02\x00\x00\x00"), "A.PIC").status, LoadStatus::NotLoaded);
  // An empty directory holds no entry.
  EXPECT_EQ(load(bytesOf(std::string("HLIB\x02\x00\x00\x00", 8)), "A.PIC").status,
            LoadStatus::NotLoaded);

  // The stored data end before the chunk does: the one read comes back short.
  Bytes cut = good;
  cut.pop_back();
  EXPECT_EQ(load(cut, "A.PIC").status, LoadStatus::NotLoaded);

  // More than DOS's 640 KiB could ever hold: 655360 + 1.
  Bytes huge = good;
  setDword(huge, unpackedSizeAt(0), 655361);
  EXPECT_EQ(load(huge, "A.PIC").status, LoadStatus::NotLoaded);
  setDword(huge, unpackedSizeAt(0), 655360);  // the largest that may be allocated
  EXPECT_TRUE(load(huge, "A.PIC").loaded());
}

// A stored chunk shorter than its entry's unpacked size fills the rest with zeros, never with
// what the memory held before.
TEST_F(ArchiveTest, AShortStoredChunkLeavesZerosAfterItsData) {
  const ArchiveSource entries[] = {{"A.PIC", bytesOf("abc"), Packing::Stored}};
  Bytes archive = packArchive(entries);
  setDword(archive, unpackedSizeAt(0), 6);
  const ArchiveLoad got = load(archive, "A.PIC");
  ASSERT_TRUE(got.loaded());
  EXPECT_EQ(got.bytes, (Bytes{'a', 'b', 'c', 0, 0, 0}));
}

struct DamageCase {
  std::string name;
  std::function<void(Bytes&)> damage;
  std::string message;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class ArchiveDamage : public ArchiveTest, public ::testing::WithParamInterface<DamageCase> {};

// Every fatal message, from an archive of two entries (a stored one and the compressed one
// looked up, "B.PIC") damaged in one place.
TEST_P(ArchiveDamage, EndsTheProgramWithItsMessage) {
  const ArchiveSource entries[] = {{"A.PIC", bytesOf("first picture"), Packing::Stored},
                                   {"B.PIC", repetitive(3000), Packing::Compressed}};
  Bytes archive = packArchive(entries);
  GetParam().damage(archive);
  const ArchiveLoad got = load(archive, "B.PIC");
  EXPECT_EQ(got.status, LoadStatus::Fatal);
  EXPECT_EQ(got.fatalMessage, GetParam().message);
  EXPECT_TRUE(got.bytes.empty());
}

void storeB(Bytes& a) {  // entry B as a stored chunk of its packed bytes' length
  setWord(a, chunkAt(a, 1) + 8, kChunkStored);
  setDword(a, unpackedSizeAt(1), getDword(a, chunkLengthAt(1)) - 10);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ArchiveDamage,
    ::testing::Values(
        DamageCase{"CountCutOff", [](Bytes& a) { a.resize(6); },
                   "read error in LoadHLIBFile()\n\a"},
        DamageCase{"Version3", [](Bytes& a) { setWord(a, 4, 3); }, "Unsupported file ver 3"},
        DamageCase{"Version65535", [](Bytes& a) { setWord(a, 4, 0xFFFF); },
                   "Unsupported file ver 65535"},
        DamageCase{"HeaderCutOff", [](Bytes& a) { a.resize(chunkAt(a, 1) + 9); },
                   "LIB File - Unable to read Header!"},
        // The offset points past the end of the file (seeking there is allowed).
        DamageCase{"ChunkPastTheEnd", [](Bytes& a) { setDword(a, entryAt(1) + 16, 1u << 20); },
                   "LIB File - Unable to read Header!"},
        DamageCase{"BadHeaderId", [](Bytes& a) { a.at(chunkAt(a, 1) + 3) = 'C'; },
                   "LIB File - BAD HeaderID!"},
        DamageCase{"Compression1", [](Bytes& a) { setWord(a, chunkAt(a, 1) + 8, 1); },
                   "Unknown Chunk.Compression Type!"},
        DamageCase{"Compression3", [](Bytes& a) { setWord(a, chunkAt(a, 1) + 8, 3); },
                   "Unknown Chunk.Compression Type!"},
        DamageCase{"StoredLongerThanPicture",
                   [](Bytes& a) {
                     storeB(a);
                     setDword(a, unpackedSizeAt(1), getDword(a, unpackedSizeAt(1)) - 1);
                   },
                   "Cannot read graphics: a stored chunk is longer than its picture\n"},
        DamageCase{"ChunkLength9", [](Bytes& a) { setDword(a, chunkLengthAt(1), 9); },
                   "Cannot read graphics: a chunk is shorter than its header\n"},
        DamageCase{"ChunkLength0Stored",
                   [](Bytes& a) {
                     storeB(a);
                     setDword(a, chunkLengthAt(1), 0);
                   },
                   "Cannot read graphics: a chunk is shorter than its header\n"},
        // The name that is not looked for counts too: every name is compared.
        DamageCase{"NameWithoutNul",
                   [](Bytes& a) {
                     for (std::size_t i = 0; i < kArchiveNameField; ++i) a.at(entryAt(0) + i) = 'A';
                   },
                   "Cannot read graphics: an entry name has no end\n"},
        DamageCase{"DirectoryCutInAnEntry", [](Bytes& a) { a.resize(entryAt(1) + 29); },
                   "Cannot read graphics: the directory ends early\n"},
        // Three entries counted, the file ends after two.
        DamageCase{"CountBeyondTheFile",
                   [](Bytes& a) {
                     setWord(a, 6, 3);
                     a.resize(entryAt(2));
                   },
                   "Cannot read graphics: the directory ends early\n"}),
    CaseName());

// ---- I/O failures: through the DOS layer, and at each read of the loader.

TEST_F(ArchiveTest, AFileThatCannotBeOpenedOrReadLoadsNothing) {
  const ArchiveSource entries[] = {{"A.PIC", bytesOf("picture"), Packing::Stored}};
  write("ARCHIVE.PDR", packArchive(entries));
  faults_.inject({host::FaultOp::Open, "ARCHIVE.PDR", EACCES, 1});
  EXPECT_EQ(LoadHLIBFile(*dos_, "ARCHIVE.PDR", "A.PIC").status, LoadStatus::NotLoaded);
  faults_.inject({host::FaultOp::Read, "ARCHIVE.PDR", EIO, 1});
  EXPECT_EQ(LoadHLIBFile(*dos_, "ARCHIVE.PDR", "A.PIC").status, LoadStatus::NotLoaded);
  // The rules are used up: the same file loads again.
  EXPECT_TRUE(LoadHLIBFile(*dos_, "ARCHIVE.PDR", "A.PIC").loaded());
}

// An archive in memory whose n-th read (from 1) or whose seek fails.
class FailingArchive final : public ArchiveFile {
 public:
  FailingArchive(const Bytes& bytes, int failingRead, bool failSeek)
      : inner_(bytes), failingRead_(failingRead), failSeek_(failSeek) {}
  std::ptrdiff_t read(std::span<std::uint8_t> into) override {
    return ++reads_ == failingRead_ ? -1 : inner_.read(into);
  }
  bool skip(std::uint32_t offset) override { return !failSeek_ && inner_.skip(offset); }

 private:
  MemoryArchive inner_;
  int reads_ = 0;
  int failingRead_;
  bool failSeek_;
};

struct ReadFaultCase {
  std::string name;
  int failingRead;  // 1 magic, 2 version and count, 3 and 4 the entries, 5 header, 6 data
  bool failSeek;
  LoadStatus status;
  std::string message;
};
void PrintTo(const ReadFaultCase& c, std::ostream* os) { *os << c.name; }

class ArchiveReadFault : public ::testing::TestWithParam<ReadFaultCase> {};

TEST_P(ArchiveReadFault, GivesWhatTheLoaderSays) {
  const ReadFaultCase& c = GetParam();
  const ArchiveSource entries[] = {{"A.PIC", bytesOf("first"), Packing::Stored},
                                   {"B.PIC", bytesOf("second"), Packing::Stored}};
  const Bytes archive = packArchive(entries);
  FailingArchive file(archive, c.failingRead, c.failSeek);
  const ArchiveLoad got = loadArchiveEntry(file, "B.PIC");
  EXPECT_EQ(got.status, c.status);
  EXPECT_EQ(got.fatalMessage, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ArchiveReadFault,
    ::testing::Values(ReadFaultCase{"Magic", 1, false, LoadStatus::NotLoaded, ""},
                      ReadFaultCase{"VersionAndCount", 2, false, LoadStatus::Fatal,
                                    "read error in LoadHLIBFile()\n\a"},
                      ReadFaultCase{"FirstEntry", 3, false, LoadStatus::NotLoaded, ""},
                      ReadFaultCase{"LastEntry", 4, false, LoadStatus::NotLoaded, ""},
                      ReadFaultCase{"Seek", 0, true, LoadStatus::NotLoaded, ""},
                      ReadFaultCase{"ChunkHeader", 5, false, LoadStatus::Fatal,
                                    "LIB File - Unable to read Header!"},
                      ReadFaultCase{"StoredData", 6, false, LoadStatus::NotLoaded, ""},
                      ReadFaultCase{"None", 0, false, LoadStatus::Loaded, ""}),
    CaseName());

// A compressed chunk whose read fails decodes the rest from zero bits, as past its end: it
// is the entry's size, never more.
TEST(ArchiveReadFaults, ACompressedChunkStillFillsItsSize) {
  const ArchiveSource entries[] = {{"B.PIC", repetitive(5000), Packing::Compressed}};
  const Bytes archive = packArchive(entries);
  FailingArchive file(archive, 5, false);  // 1 magic, 2 version, 3 entry, 4 header, 5 data
  const ArchiveLoad got = loadArchiveEntry(file, "B.PIC");
  ASSERT_TRUE(got.loaded());
  EXPECT_EQ(got.bytes.size(), 5000u);
}

}  // namespace
}  // namespace ponderoo::tests
