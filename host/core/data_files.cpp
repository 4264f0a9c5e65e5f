/*
 * Finds a program's data file by trying a list of directories in order. findDataFile builds the
 * list and passes it to findDataFileIn, which checks the name once and then asks findIn about each
 * directory until one has the file. Filesystem queries report through std::error_code, so an
 * unreadable directory does not end the search.
 */
#include "host/core/data_files.h"

#include <string>
#include <system_error>

#include "host/dos/dos_names.h"

// Set by the build (host/core/CMakeLists.txt): the install layout's way from the directory of
// the executables to the data directory, and the build tree's data directory.
#ifndef PC_BIN_TO_DATA
#error "PC_BIN_TO_DATA must be defined by the build"
#endif
#ifndef PC_BUILD_DATA_DIR
#error "PC_BUILD_DATA_DIR must be defined by the build"
#endif

namespace host {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The name is later joined to a directory: an absolute one would replace that directory, and ".."
// would step out of it.
bool isPlainFileName(std::string_view name) {
  return isDosWritableName(name) && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos;
}

// `name` in `directory`: the exact name, else the first name equal but for ASCII case.
std::optional<fs::path> findIn(const fs::path& directory, std::string_view name) {
  const fs::path exact = directory / std::string(name);
  if (isRegularFile(exact)) return exact;
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  std::optional<std::string> best;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (!equalsIgnoringAsciiCase(candidate, name) || !isRegularFile(it->path())) continue;
    // Directory order is unspecified, so the scan goes on to the end and keeps the smallest name:
    // for "a.txt", "A.TXT" wins over "A.txt".
    if (!best || candidate < *best) best = candidate;
  }
  if (!best) return std::nullopt;
  return directory / *best;
}

}  // namespace

std::vector<fs::path> dataDirectories(std::string_view program) {
  std::vector<fs::path> dirs;
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  if (!ec) dirs.push_back(std::move(current));
  // A successful call clears ec, so an earlier failure of current_path does not drop this entry.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) dirs.push_back((exe.parent_path() / PC_BIN_TO_DATA / program).lexically_normal());
  dirs.push_back(fs::path(PC_BUILD_DATA_DIR) / program);
  return dirs;
}

std::optional<fs::path> findDataFileIn(const std::vector<fs::path>& directories,
                                       std::string_view name) {
  if (!isPlainFileName(name)) return std::nullopt;
  for (const fs::path& dir : directories)
    if (auto found = findIn(dir, name)) return found;
  return std::nullopt;
}

std::optional<fs::path> findDataFile(std::string_view program, std::string_view name) {
  return findDataFileIn(dataDirectories(program), name);
}

}  // namespace host
