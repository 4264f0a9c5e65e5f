// loadDictionary over the host's DOS view, apart from the reader so that the reader can be
// fuzzed without the host.
#include "host/dos/dos.h"
#include "word-tiles/dictionary.h"

namespace crossmere {

DictionaryLoad loadDictionary(host::Dos& dos, const std::string& path) {
  freeDictionary();
  host::DosFile file;
  if (dos.open(path, host::Dos::OpenMode::Read, file)) return DictionaryLoad::NotFound;
  std::vector<std::uint8_t> bytes(kDictionaryFileSize);
  const host::IoResult read = file.read(bytes.data(), bytes.size());
  (void)file.close();  // read only: nothing read depends on the close
  if (read.error) return DictionaryLoad::ReadError;
  bytes.resize(read.bytes);
  return readDictionary(bytes, gDictionary);
}

}  // namespace crossmere
