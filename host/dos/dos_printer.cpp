// PRN: printer handles, function 5 and printer failures as critical errors.
#include <string_view>
#include <utility>

#include "host/dos/dos.h"

namespace host {

namespace de = dos_error;

namespace {

// What DOS's printer driver makes of a failed byte: the critical-error code and, for a Fail,
// the DOS error (the extended error: the code plus 13h).
struct PrinterFailure {
  int code;
  DosError error;
};

PrinterFailure failureFor(std::uint8_t status) {
  if ((status & kPrinterOutOfPaper) != 0) return {kCriticalOutOfPaper, de::kOutOfPaper};
  if ((status & kPrinterTimeOut) != 0) return {kCriticalNotReady, de::kNotReady};
  return {kCriticalWriteFault, de::kWriteFault};
}

DosError dosErrorForEnd(std::uint8_t status) {
  return status == kPrinterReady ? de::kNone : failureFor(status).error;
}

}  // namespace

bool Dos::namesPrinter(const std::string& path) {
  std::string_view name = path;
  if (const std::size_t cut = name.find_last_of("\\/:"); cut != std::string_view::npos) {
    // "PRN:" is PRN; so is "C:\ANY\PRN", as device names are in every directory.
    if (cut + 1 == name.size() && name[cut] == ':') name.remove_suffix(1);
    const std::size_t start = name.find_last_of("\\/:");
    if (start != std::string_view::npos) name.remove_prefix(start + 1);
  }
  return equalsIgnoringAsciiCase(name, "PRN") || equalsIgnoringAsciiCase(name, "LPT1");
}

void Dos::setPrinter(std::unique_ptr<Printer> printer) {
  printer_ = std::move(printer);
  (void)openPrinter(standardPrinter_);  // cannot fail
}

DosError Dos::openPrinter(DosFile& out) {
  out = DosFile{};
  out.dos_ = this;
  out.calls_ = &calls_;
  out.printer_ = printer_;
  return de::kNone;
}

DosError Dos::printerOutput(std::uint8_t byte) { return writeToPrinter(*printer_, &byte, 1).error; }

IoResult Dos::writeToPrinter(Printer& printer, const void* data, std::size_t count) {
  IoResult res;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (res.bytes < count) {
    const PrinterResult put = printer.write(bytes + res.bytes, count - res.bytes);
    res.bytes += put.bytes;
    if (put.status == kPrinterReady && put.bytes > 0) continue;
    const PrinterFailure failure = failureFor(put.status);
    const CriticalError info{failure.code,      0, true, failure.error, kDeviceCharacter,
                             std::string("PRN")};
    if (!critical_ || critical_(info) != CriticalAnswer::Retry) {
      res.error = failure.error;
      break;
    }
  }
  return res;
}

DosError DosFile::closePrinter() {
  const std::uint8_t ended = std::exchange(printer_, nullptr)->endRun();
  dos_ = nullptr;
  calls_ = nullptr;
  return dosErrorForEnd(ended);
}

}  // namespace host
