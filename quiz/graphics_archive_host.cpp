// LoadHLIBFile for an archive the program found among its data files, by its Linux path: read
// through a DOS view of its directory, so that disk faults meet the critical-error box.
#include "host/dos/file_drive.h"
#include "quiz/graphics_archive.h"

namespace ponderoo {

ArchiveLoad LoadHLIBFile(const std::filesystem::path& archivePath, std::string_view name) {
  host::FileDrive drive(archivePath);
  if (!drive.ready()) return {};
  return LoadHLIBFile(drive.dos(), drive.dosPath(), name);
}

}  // namespace ponderoo
