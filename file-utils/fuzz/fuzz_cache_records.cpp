// Fuzz target of the directory cache reader: any bytes read in blocks of any size (the
// first byte picks it) give records that are each in step, the same records as read in one
// block, and nothing more once the file is out of step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "file-utils/cache_records.h"

namespace {

struct Reading {
  std::vector<std::pair<std::string, std::string>> records;
  bool outOfStep = false;
};

Reading readAll(const std::uint8_t* data, std::size_t size, std::size_t block) {
  std::vector<char> buffer(block);
  std::size_t offset = 0;
  const fileutils::CacheRecordReader::Fill fill = [&](char* out, std::size_t capacity) {
    const std::size_t n = std::min(capacity, size - offset);
    std::memcpy(out, data + offset, n);
    offset += n;
    return n;
  };
  fileutils::CacheRecordReader reader;
  Reading reading;
  std::string name, path;
  while (reader.readRecord(buffer.data(), buffer.size(), fill, name, path)) {
    if (!fileutils::recordInStep(name, path)) __builtin_trap();
    reading.records.emplace_back(name, path);
  }
  reading.outOfStep = reader.outOfStep();
  if (reader.readRecord(buffer.data(), buffer.size(), fill, name, path) && reading.outOfStep)
    __builtin_trap();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t block = 1 + data[0] % 64;
  const Reading small = readAll(data + 1, size - 1, block);
  const Reading whole = readAll(data + 1, size - 1, size);
  if (small.records != whole.records || small.outOfStep != whole.outOfStep) __builtin_trap();
  return 0;
}
