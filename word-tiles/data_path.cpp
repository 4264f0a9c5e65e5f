/*
 * Opens a drive for each file and runs the model's loader on it.
 */
#include "word-tiles/data_path.h"

#include "host/dos/file_drive.h"

namespace crossmere {

bool loadGraphicsFile(const std::filesystem::path& file, Pictures& out) {
  host::FileDrive drive(file);
  return drive.ready() && loadGraphics(drive.dos(), drive.dosPath(), out);
}

DictionaryLoad loadDictionaryFile(const std::filesystem::path& file) {
  host::FileDrive drive(file);
  if (!drive.ready()) {
    // loadDictionary is not reached here, so words from an earlier load are dropped explicitly.
    freeDictionary();
    return DictionaryLoad::NotFound;
  }
  return loadDictionary(drive.dos(), drive.dosPath());
}

}  // namespace crossmere
