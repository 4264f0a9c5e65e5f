// The common end of the data-file tools: make the file's bytes, write them to OUT, and on any
// failure say why in one line on standard error (prefixed by the tool's name), remove what
// was written of OUT and give exit code 2, so a build never keeps half a data file.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace tools {

template <class Make>
int writeDataFile(const char* tool, const std::filesystem::path& out, Make make) {
  try {
    const std::vector<std::uint8_t> file = make();
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    o.close();
    if (!o) throw std::runtime_error("cannot write " + out.string());
  } catch (const std::exception& e) {
    std::error_code ignored;  // the error is what is reported
    std::filesystem::remove(out, ignored);
    std::cerr << tool << ": " << e.what() << '\n';
    return 2;
  }
  return 0;
}

}  // namespace tools
