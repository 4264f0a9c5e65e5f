// The test fixture of ponderoo's data: a temporary directory mapped as drive C: (and current)
// under a DOS view with injectable faults, archives written there and loaded back, and the
// byte patches that damage an archive made by the packer.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/testing/temporary_directory.h"
#include "quiz/graphics_archive.h"
#include "tools/hlibpack/hlib_writer.h"

namespace ponderoo::tests {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Little-endian fields of an archive, for damaging it on purpose.
inline void setWord(Bytes& b, std::size_t at, std::uint32_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
inline void setDword(Bytes& b, std::size_t at, std::uint32_t v) {
  setWord(b, at, v & 0xFFFF);
  setWord(b, at + 2, v >> 16);
}
inline std::uint32_t getDword(const Bytes& b, std::size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
         static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

// Where entry i's record and its fields lie, and where its chunk starts.
inline std::size_t entryAt(std::size_t i) { return kArchiveHeaderSize + kArchiveEntrySize * i; }
inline std::size_t chunkLengthAt(std::size_t i) { return entryAt(i) + 20; }
inline std::size_t unpackedSizeAt(std::size_t i) { return entryAt(i) + 24; }
inline std::size_t chunkAt(const Bytes& archive, std::size_t i) {
  const std::size_t count = archive.at(6) | archive.at(7) << 8;
  return entryAt(count) + getDword(archive, entryAt(i) + 16);
}

// Text that the coder shortens well, and bytes that it cannot shorten.
inline Bytes repetitive(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>("ponderoo "[i % 9]);
  return b;
}
inline Bytes noisy(std::size_t n, std::uint32_t seed = 1) {
  Bytes b(n);
  for (auto& v : b) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>(seed >> 16);
  }
  return b;
}

class ArchiveTest : public ::testing::Test {
 protected:
  ArchiveTest() {
    host::DriveMap drives;
    (void)drives.set('C', dir_.string());
    dos_ = std::make_unique<host::Dos>(drives, dir_.string(), faults_);
  }

  void write(const std::string& name, const Bytes& bytes) {
    std::ofstream(dir_.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The archive written as ARCHIVE.PDR, then one entry loaded from it.
  ArchiveLoad load(const Bytes& archive, std::string_view entry) {
    write("ARCHIVE.PDR", archive);
    return LoadHLIBFile(*dos_, "ARCHIVE.PDR", entry);
  }

  host::test_support::TemporaryDirectory dir_{"ponderoo-test"};
  host::FaultCalls faults_;
  std::unique_ptr<host::Dos> dos_;
};

// A parameterized case's name from its `name` field.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

}  // namespace ponderoo::tests
