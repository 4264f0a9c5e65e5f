// The model's loaders for the data files the game finds with host::findDataFile (Linux paths),
// each read through a host::FileDrive of its directory. A DOS view must be current.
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
