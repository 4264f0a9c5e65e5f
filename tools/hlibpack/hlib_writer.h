// Makes ponderoo's picture archive GRAPHICS.PDR (the format is in quiz/graphics_archive.h):
// version 2, the entries' directory in the order given, then their chunks in the same order.
// A chunk is LZH-compressed (a bare LZHUF stream, longest match 30) when that is smaller than
// its data, else stored; data of 64 KiB or more are always compressed, because the loader
// reads a stored chunk in one DOS read of less than 64 KiB.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ponderoo {

enum class Packing { Smaller, Stored, Compressed };

struct ArchiveSource {
  std::string name;  // 1 to 15 characters, no NUL
  std::vector<std::uint8_t> bytes;
  Packing packing = Packing::Smaller;  // tests force one or the other
};

// The whole archive. Throws std::invalid_argument for a name that does not fit its field, for
// a stored chunk of 64 KiB or more, or for more than 65535 entries.
std::vector<std::uint8_t> packArchive(std::span<const ArchiveSource> entries);

}  // namespace ponderoo
