// loadGraphics over the host's DOS view, so that tests can fail its reads, and the reader
// can be fuzzed without the host.
#include <span>

#include "host/dos/dos.h"
#include "word-tiles/graphics_file.h"

namespace crossmere {

namespace {

// A DOS file as the decoder's byte source: a failed read sets the error indicator.
class DosFileSource final : public codecs::ByteSource {
 public:
  explicit DosFileSource(host::DosFile& file) : file_(file) {}
  std::size_t read(std::span<std::uint8_t> into) override {
    if (failed_) return 0;
    const host::IoResult r = file_.read(into.data(), into.size());
    if (r.error) {
      failed_ = true;
      return 0;
    }
    return r.bytes;
  }
  bool failed() const override { return failed_; }

 private:
  host::DosFile& file_;
  bool failed_ = false;
};

}  // namespace

bool loadGraphics(host::Dos& dos, const std::string& path, Pictures& out) {
  host::DosFile file;
  if (dos.open(path, host::Dos::OpenMode::Read, file)) return false;
  DosFileSource source(file);
  const bool read = readGraphics(source, out);
  (void)file.close();  // read only: the pictures do not depend on the close
  return read;
}

}  // namespace crossmere
