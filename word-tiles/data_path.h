// The model's loaders read through a DOS view, but the game finds its data files with
// host::findDataFile, which gives host paths (the current directory or the data directory,
// neither of them necessarily on a DOS drive). These load from a host path through a DOS view
// of their own whose drive C: is the file's directory, over the current DOS view's
// file-system calls, so that faults injected there reach these loads too. A DOS view must be
// current.
#pragma once

#include <filesystem>

#include "word-tiles/dictionary.h"
#include "word-tiles/graphics_file.h"

namespace crossmere {

// loadGraphics of the file; false also when its directory does not exist.
[[nodiscard]] bool loadGraphicsFile(const std::filesystem::path& file, Pictures& out);
// loadDictionary of the file into gDictionary; NotFound also when its directory does not
// exist.
[[nodiscard]] DictionaryLoad loadDictionaryFile(const std::filesystem::path& file);

}  // namespace crossmere
