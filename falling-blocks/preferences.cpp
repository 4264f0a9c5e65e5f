#include "falling-blocks/preferences.h"

#include "falling-blocks/hooks.h"
#include "host/dos/dos.h"

namespace tumbleon {

namespace {

// A file the game writes is under 600 bytes; one far larger is not a preference file.
constexpr std::size_t kLargestFile = 64 * 1024;

// The whole file into text; false when it cannot be read or is too large to be ours.
bool readWholeFile(std::string& text) {
  host::Dos& dos = host::Dos::current();
  host::DosFile file;
  if (dos.open(kPreferenceFile, host::Dos::OpenMode::Read, file)) return false;
  text.resize(kLargestFile + 1);
  const host::IoResult got = file.read(text.data(), text.size());
  (void)file.close();  // read only: nothing is lost when the close fails
  if (got.error || got.bytes > kLargestFile) return false;
  text.resize(got.bytes);
  return true;
}

}  // namespace
bool readPreferenceFile() {
  std::string text;
  if (!readWholeFile(text)) {
    useDefaultPreferences();
    return false;
  }
  return readPreferenceText(text);
}

bool savePreferences() {
  const std::string text = preferenceText();
  host::ReplaceFile replace;
  bool saved = !host::Dos::current().beginReplace(kPreferenceFile, replace);
  if (saved) {
    const host::IoResult wrote = replace.file().write(text.data(), text.size());
    saved = !wrote.error && wrote.bytes == text.size() &&
            !replace.commit(host::ReplaceFile::Flush::WhenReplacing);
  }
  if (!saved) hooks().beep();
  return saved;
}

}  // namespace tumbleon
