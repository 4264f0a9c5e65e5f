/*
 * Collects printed bytes in memory, one string per run: open starts a string, write appends to the
 * last one, and close ends the run. Faults armed beforehand surface in write or close. A standing
 * write fault outlives close, so open then refuses a new run until clearFault.
 */
#include "host/printer/testing/memory_printer.h"

#include <algorithm>
#include <utility>

namespace host {

std::string MemoryPrinter::bytes() const {
  std::string all;
  for (const std::string& run : runs_) all += run;
  return all;
}

void MemoryPrinter::failAfter(std::size_t bytes, std::uint8_t status) {
  armed_ = true;
  room_ = bytes;
  armedStatus_ = status;
}

void MemoryPrinter::clearFault() {
  armed_ = false;
  fault_ = 0;
}

std::uint8_t MemoryPrinter::status() {
  return fault_ != 0 ? fault_ : open_ ? kPrinterReady : idle_;
}

std::uint8_t MemoryPrinter::open() {
  if (open_) return kPrinterReady;
  if (const std::uint8_t now = status(); now != kPrinterReady) return now;
  open_ = true;
  runs_.emplace_back();
  return kPrinterReady;
}

PrinterResult MemoryPrinter::write(const std::uint8_t* data, std::size_t count) {
  PrinterResult res;
  if (!open_) {
    res.status = kPrinterNotResponding;
    return res;
  }
  if (fault_ != 0) {
    res.status = fault_;
    return res;
  }
  // Filling the room exactly is no failure: with room 10, writes of 6 and 4 both succeed, and the
  // next byte is refused and raises the fault.
  res.bytes = armed_ ? std::min(count, room_) : count;
  runs_.back().append(reinterpret_cast<const char*>(data), res.bytes);
  if (armed_) {
    room_ -= res.bytes;
    if (res.bytes < count) {
      armed_ = false;
      fault_ = armedStatus_;
      res.status = fault_;
    }
  }
  return res;
}

std::uint8_t MemoryPrinter::close() {
  if (!open_) return kPrinterReady;
  open_ = false;
  const std::uint8_t fault = std::exchange(closeFault_, 0);
  return fault != 0 ? fault : kPrinterReady;
}

}  // namespace host
