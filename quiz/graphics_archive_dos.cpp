// LoadHLIBFile over the host's DOS view, so that tests can fail its reads and seeks.
#include "host/dos/dos.h"
#include "quiz/graphics_archive.h"

namespace ponderoo {

namespace {

class DosArchiveFile final : public ArchiveFile {
 public:
  explicit DosArchiveFile(host::DosFile& file) : file_(file) {}
  std::ptrdiff_t read(std::span<std::uint8_t> into) override {
    const host::IoResult r = file_.read(into.data(), into.size());
    if (r.error) return -1;
    return static_cast<std::ptrdiff_t>(r.bytes);
  }
  bool skip(std::uint32_t offset) override {
    return !file_.seek(offset, host::DosFile::Origin::Current);
  }

 private:
  host::DosFile& file_;
};

}  // namespace

ArchiveLoad LoadHLIBFile(host::Dos& dos, const std::string& archivePath, std::string_view name) {
  host::DosFile file;
  if (dos.open(archivePath, host::Dos::OpenMode::Read, file)) return {};
  DosArchiveFile archive(file);
  ArchiveLoad result = loadArchiveEntry(archive, name);
  (void)file.close();  // read only: nothing of the entry depends on the close
  return result;
}

}  // namespace ponderoo
