#include "host/dos/file_drive.h"

namespace host {

FileDrive::FileDrive(const std::filesystem::path& file) : name_(file.filename().string()) {
  const std::string directory = file.parent_path().empty() ? "." : file.parent_path().string();
  DriveMap drives;
  if (!drives.set('C', directory)) return;
  Dos& outer = Dos::current();
  const CriticalHandler handler = outer.criticalHandler();
  view_.emplace(drives, directory, outer.fileSystemCalls());
  (void)view_->setCriticalHandler(handler);  // the view starts without one
}

FileBytesRead readWholeFile(const std::filesystem::path& file) {
  FileDrive drive(file);
  if (!drive.ready()) return {dos_error::kPathNotFound, {}};
  DosFile in;
  if (DosError e = drive.dos().open(drive.dosPath(), Dos::OpenMode::Read, in)) return {e, {}};
  FileBytesRead out;
  std::uint8_t buffer[16384];
  for (;;) {
    const IoResult r = in.read(buffer, sizeof buffer);
    if (r.error) return {r.error, {}};
    out.bytes.insert(out.bytes.end(), buffer, buffer + r.bytes);
    if (r.bytes < sizeof buffer) break;  // reads fill the buffer until the end
  }
  (void)in.close();  // read only: nothing read depends on the close
  return out;
}

}  // namespace host
