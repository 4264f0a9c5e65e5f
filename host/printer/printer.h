// The first parallel printer, LPT1, as DOS's PRN device and the BIOS printer services see it:
// a status byte (interrupt 17h function 2), a byte sink behind it (a file, the print spooler,
// nothing at all, or memory in tests), and LPT1's time-out byte in the BIOS data area.
//
// Print runs. Bytes go out unchanged, in print runs: a run opens with the first byte written
// (the file is opened for appending, a spooler job is started) and ends when the program ends
// it (Printer::endRun, the end of a PrintRun, closing a PRN handle) or when the Printer goes.
// A PrintRun held across several writes keeps them in one run (one spooler job) even when the
// code inside ends runs of its own; the outermost one ends it.
//
// Failures are status bytes, as the BIOS reports them; the DOS layer turns a failed write into
// a critical error with the printer as the failing device (host/dos). Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/core/settings.h"

namespace host {

// ---- The BIOS printer status byte (AH after interrupt 17h). Bits 1 and 2 are unused.
inline constexpr std::uint8_t kPrinterTimeOut = 0x01;      // bit 0: a byte was not taken in time
inline constexpr std::uint8_t kPrinterIoError = 0x08;      // bit 3: the printer signals an error
inline constexpr std::uint8_t kPrinterSelected = 0x10;     // bit 4: on line
inline constexpr std::uint8_t kPrinterOutOfPaper = 0x20;   // bit 5: paper end
inline constexpr std::uint8_t kPrinterAcknowledge = 0x40;  // bit 6: the last byte acknowledged
inline constexpr std::uint8_t kPrinterNotBusy = 0x80;      // bit 7: ready for the next byte

// Exactly this is a printer ready to print: not busy, selected, no error bits.
inline constexpr std::uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;  // 90h
// What the sinks report when they cannot take bytes:
// switched off, no spooler, a file that cannot be opened: busy, not selected, time-out, error.
inline constexpr std::uint8_t kPrinterNotResponding = kPrinterTimeOut | kPrinterIoError;  // 09h
// the medium is full (a full disk for a file): selected, paper end, error.
inline constexpr std::uint8_t kPrinterPaperOut =
    kPrinterSelected | kPrinterOutOfPaper | kPrinterIoError;  // 38h
// the bytes could not be written, or the spooler refused the job: selected, error.
inline constexpr std::uint8_t kPrinterWriteFault = kPrinterSelected | kPrinterIoError;  // 18h

// LPT1's time-out byte at BIOS data 40:78h, as the BIOS sets it at start-up (20).
inline constexpr std::uint8_t kPrinterDefaultTimeOut = 0x14;

struct [[nodiscard]] PrinterResult {
  std::size_t bytes = 0;                // bytes taken, also when the status is a failure
  std::uint8_t status = kPrinterReady;  // kPrinterReady when all of them were taken
};

// Where a printer's bytes go. open() begins a run, write() takes bytes of the open run, close()
// ends it; status() is the status now: of the open run, else whether a run could open (with
// no side effects). Each returns kPrinterReady or a failure status.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual std::uint8_t status() = 0;
  virtual std::uint8_t open() = 0;
  // All count bytes with kPrinterReady, or the bytes taken before the failure.
  virtual PrinterResult write(const std::uint8_t* data, std::size_t count) = 0;
  virtual std::uint8_t close() = 0;
};

// The sinks of PCHOST_PRINTER.
// Appends each run to the file at path (created when missing; a device such as a printer's
// own /dev node works too). Cannot be opened: kPrinterNotResponding; a full disk:
// kPrinterPaperOut; another write or close error: kPrinterWriteFault.
std::unique_ptr<PrinterSink> makeFileSink(std::string path);
// One job of the spooler `lp` (found on PATH, started without a shell with the fixed
// arguments "-s", its standard output discarded) per run, the run's bytes on its standard
// input. No lp to start: kPrinterNotResponding. lp gone before the run ended, or ending with
// a status other than 0: kPrinterWriteFault. A write after such a failure starts a new job.
// SIGPIPE is held back around the writes, so a spooler that dies cannot end the program.
std::unique_ptr<PrinterSink> makeSpoolerSink();
// A printer that is switched off: always kPrinterNotResponding.
std::unique_ptr<PrinterSink> makeOffSink();

class Printer {
 public:
  explicit Printer(std::unique_ptr<PrinterSink> sink);
  // The sink the setting names.
  static std::unique_ptr<Printer> fromSettings(const PrinterSettings& settings);
  // Ends a run still open (its outcome has no one to go to).
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Interrupt 17h function 2, read status.
  std::uint8_t status();
  // Writes into the run, opening one first when none is open. A failed write leaves the run
  // open: writing again is the retry.
  PrinterResult write(const void* data, std::size_t count);
  // Ends the open run, unless a PrintRun holds it. kPrinterReady, or the failure that ends it
  // (a spooler refusing the job).
  [[nodiscard]] std::uint8_t endRun();
  bool runOpen() const { return open_; }

  // LPT1's time-out byte, 40:78h. Only kept: no sink ever waits on a busy printer.
  std::uint8_t timeOut() const { return timeOut_; }
  void setTimeOut(std::uint8_t value) { timeOut_ = value; }

 private:
  friend class PrintRun;
  std::unique_ptr<PrinterSink> sink_;
  bool open_ = false;
  int holds_ = 0;
  std::uint8_t timeOut_ = kPrinterDefaultTimeOut;
};

// Keeps one print run across everything written while it lives, and ends it when it goes
// (the outermost one, when they nest).
class PrintRun {
 public:
  explicit PrintRun(Printer& printer);
  ~PrintRun();  // ends it as end() does, the outcome dropped
  PrintRun(const PrintRun&) = delete;
  PrintRun& operator=(const PrintRun&) = delete;

  // Lets go of the run now: the outermost one ends it and reports how it ended; an inner one
  // (or a second call) reports kPrinterReady.
  [[nodiscard]] std::uint8_t end();

 private:
  Printer* printer_;
};

// Sets LPT1's time-out byte for a scope and puts the old value back after it (printing
// routines set a short time-out while they print).
class PrinterTimeOutScope {
 public:
  PrinterTimeOutScope(Printer& printer, std::uint8_t value)
      : printer_(printer), old_(printer.timeOut()) {
    printer.setTimeOut(value);
  }
  ~PrinterTimeOutScope() { printer_.setTimeOut(old_); }
  PrinterTimeOutScope(const PrinterTimeOutScope&) = delete;
  PrinterTimeOutScope& operator=(const PrinterTimeOutScope&) = delete;

 private:
  Printer& printer_;
  std::uint8_t old_;
};

}  // namespace host
