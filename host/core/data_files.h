// Where a program finds its data files (pictures, texts, question files), so that it runs
// from any directory: the current directory first, where the programs have always looked and
// where a user's own copy wins; then the program's installed data directory, found from the
// executable (<exe dir>/../share/<program> in the default layout, so an installed tree can be
// moved); then the build tree's data directory (<build>/share/<program>, compiled in), so
// tests and runs from the build tree find the data the build made.
//
// Names are matched as the DOS layer matches them: an exact match wins, else the first match
// without regard to ASCII case in byte order. Only regular files (or links to them) count. A
// directory that cannot be read is passed over, as if the file were not in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// The directories looked in for `program`'s data files, in order (see above). The current
// directory is absolute; a directory that cannot be worked out (no executable path) is left
// out.
std::vector<std::filesystem::path> dataDirectories(std::string_view program);

// `name` (one file name, no directory part) in the first of `directories` that has it: the
// full path of the file as it is named on disk. Nothing when no directory has it or when
// `name` is no plain file name (empty, ".", "..", or holding "/", "\" or a control byte).
[[nodiscard]] std::optional<std::filesystem::path> findDataFileIn(
    const std::vector<std::filesystem::path>& directories, std::string_view name);

// findDataFileIn(dataDirectories(program), name).
[[nodiscard]] std::optional<std::filesystem::path> findDataFile(std::string_view program,
                                                                std::string_view name);

}  // namespace host
