#include "word-tiles/data_path.h"

#include <optional>
#include <string>

#include "host/dos/dos.h"

namespace crossmere {

namespace {

// A DOS view with the file's directory as drive C:, current while it lives.
class FileDrive {
 public:
  explicit FileDrive(const std::filesystem::path& file)
      : directory_(file.parent_path().string()), name_(file.filename().string()) {
    host::DriveMap drives;
    if (!drives.set('C', directory_)) return;
    view_.emplace(drives, directory_, host::Dos::current().fileSystemCalls());
  }
  bool ready() const { return view_.has_value(); }
  host::Dos& dos() { return *view_; }
  std::string dosPath() const { return "C:\\" + name_; }

 private:
  std::string directory_, name_;
  std::optional<host::Dos> view_;
};

}  // namespace

bool loadGraphicsFile(const std::filesystem::path& file, Pictures& out) {
  FileDrive drive(file);
  return drive.ready() && loadGraphics(drive.dos(), drive.dosPath(), out);
}

DictionaryLoad loadDictionaryFile(const std::filesystem::path& file) {
  FileDrive drive(file);
  if (!drive.ready()) {
    freeDictionary();
    return DictionaryLoad::NotFound;
  }
  return loadDictionary(drive.dos(), drive.dosPath());
}

}  // namespace crossmere
