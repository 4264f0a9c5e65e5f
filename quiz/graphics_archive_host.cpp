// LoadHLIBFile for an archive the program found among its data files, by its Linux path.
#include <fstream>

#include "quiz/graphics_archive.h"

namespace ponderoo {

namespace {

class HostArchiveFile final : public ArchiveFile {
 public:
  explicit HostArchiveFile(std::ifstream& in) : in_(in) {}
  std::ptrdiff_t read(std::span<std::uint8_t> into) override {
    in_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
    if (in_.bad()) return -1;
    const std::streamsize got = in_.gcount();
    in_.clear();  // a short read at the end is no failure; the next one returns 0
    return static_cast<std::ptrdiff_t>(got);
  }
  bool skip(std::uint32_t offset) override {
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset), std::ios::cur);
    return !in_.fail();
  }

 private:
  std::ifstream& in_;
};

}  // namespace

ArchiveLoad LoadHLIBFile(const std::filesystem::path& archivePath, std::string_view name) {
  std::ifstream in(archivePath, std::ios::binary);
  if (!in) return {};
  HostArchiveFile archive(in);
  return loadArchiveEntry(archive, name);
}

}  // namespace ponderoo
