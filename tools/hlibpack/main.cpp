// hlibpack: packs pictures into ponderoo's archive GRAPHICS.PDR.
//
//   hlibpack OUT FILE...     each FILE an entry, named by its file name in upper case
//   hlibpack OUT @LIST       the files named in LIST, one a line, relative to LIST's directory
//
// Each chunk is compressed when that makes it smaller, else stored. Every error is one line on
// standard error and exit code 2; OUT is replaced only when the run succeeds.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "tools/hlibpack/hlib_writer.h"

namespace {

namespace fs = std::filesystem;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open " + path.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) throw Failure("cannot read " + path.string());
  return bytes;
}

std::vector<fs::path> listedFiles(const fs::path& list) {
  std::ifstream in(list);
  if (!in) throw Failure("cannot open " + list.string());
  std::vector<fs::path> files;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) files.push_back(list.parent_path() / line);
  }
  return files;
}

void writeReplacing(const fs::path& out, const std::vector<std::uint8_t>& bytes) {
  const fs::path temp = out.string() + ".partial";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
      std::error_code ignored;  // the write failed already; that is what is reported
      fs::remove(temp, ignored);
      throw Failure("cannot write " + temp.string());
    }
  }
  std::error_code ec;
  fs::rename(temp, out, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw Failure("cannot replace " + out.string());
  }
}

void run(int argc, char** argv) {
  if (argc < 3) throw Failure("usage: hlibpack OUT FILE... | hlibpack OUT @LIST");
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.size() > 1 && arg[0] == '@') {
      const std::vector<fs::path> listed = listedFiles(arg.substr(1));
      files.insert(files.end(), listed.begin(), listed.end());
    } else {
      files.emplace_back(arg);
    }
  }
  std::vector<ponderoo::ArchiveSource> entries;
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    entries.push_back({name, readFile(file), ponderoo::Packing::Smaller});
  }
  writeReplacing(argv[1], ponderoo::packArchive(entries));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    run(argc, argv);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hlibpack: %s\n", e.what());
    return 2;
  }
}
