// pixelruns: encodes an authored picture (the text form of picture_text.h) into the kit's
// run-length format, for the pictures the programs draw with Kit::drawPixelRuns.
//
//   pixelruns [--cpp NAMESPACE::NAME] PICTURE OUT
//
// Without --cpp OUT holds the bare runs (two bytes a run, bottom row first); with it, a C++
// header defining NAME, NAMEWidth, NAMEHeight and NAMERunCount. Every error is one line on
// standard error and exit code 2; OUT is written under another name and renamed into place,
// so a failed run leaves no half-written OUT behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/pixelruns/picture_text.h"

namespace {

constexpr const char* kUsage = "usage: pixelruns [--cpp NAMESPACE::NAME] PICTURE OUT";

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string readFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw Failure(path + " is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Failure("cannot read " + path);
  return text.str();
}

void writeFile(const std::string& path, std::string_view bytes) {
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(part.c_str());
      throw Failure("cannot write " + path);
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::remove(part.c_str());
    throw Failure("cannot write " + path + ": " + ec.message());
  }
}

void run(int argc, char** argv) {
  std::optional<std::string> cppName;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--cpp") {
      if (i + 1 >= argc) throw Failure("--cpp needs a name");
      cppName = argv[++i];
      if (!pixelruns::isQualifiedName(*cppName))
        throw Failure("--cpp takes NAMESPACE::NAME of C++ names, not '" + *cppName + "'");
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Failure("unknown option '" + std::string(arg) + "'; " + kUsage);
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.size() != 2) throw Failure(kUsage);

  std::string error;
  const std::optional<pixelruns::Picture> picture =
      pixelruns::parsePictureText(readFile(files[0]), &error);
  if (!picture) throw Failure(files[0] + ": " + error);
  const std::vector<std::uint8_t> runs = pixelruns::encodeRuns(*picture);
  if (cppName) {
    const std::string source = std::filesystem::path(files[0]).filename().string();
    writeFile(files[1], pixelruns::cppHeader(runs, *picture, *cppName, source));
  } else {
    writeFile(files[1], std::string_view(reinterpret_cast<const char*>(runs.data()), runs.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    run(argc, argv);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pixelruns: %s\n", e.what());
    return 2;
  }
}
