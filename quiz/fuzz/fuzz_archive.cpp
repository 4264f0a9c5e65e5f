// libFuzzer target for ponderoo's archive loader: any archive, any entry name, never an
// access outside the loader's buffers, and a loaded entry always of a size DOS could hold.
// Input: [name length n] then n bytes of the name looked up, then the archive.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "quiz/graphics_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t n = data[0] < size - 1 ? data[0] : size - 1;
  const std::string_view name(reinterpret_cast<const char*>(data + 1), n);
  ponderoo::MemoryArchive archive(std::span(data + 1 + n, size - 1 - n));
  const ponderoo::ArchiveLoad got = ponderoo::loadArchiveEntry(archive, name);
  if (got.loaded() && got.bytes.size() > ponderoo::kLargestEntry) __builtin_trap();
  if (got.status == ponderoo::LoadStatus::Fatal && got.fatalMessage.empty()) __builtin_trap();
  return 0;
}
