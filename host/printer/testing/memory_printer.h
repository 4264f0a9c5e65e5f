// A printer in memory for tests, with failures to inject: a test makes one, keeps a reference
// and hands it to a Printer, which owns it:
//
//   auto sink = std::make_unique<host::MemoryPrinter>();
//   host::MemoryPrinter& paper = *sink;
//   host::Printer printer(std::move(sink));
//   paper.failAfter(10, host::kPrinterPaperOut);   // 10 more bytes, then out of paper
//
// Each print run is kept apart, so a test sees where runs began and ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/printer/printer.h"

namespace host {

class MemoryPrinter final : public PrinterSink {
 public:
  // The bytes of each run so far, in order; the last one is still open when runOpen().
  const std::vector<std::string>& runs() const { return runs_; }
  // Every byte of every run.
  std::string bytes() const;
  bool runOpen() const { return open_; }

  // ---- Failures.
  // The status while nothing has failed: a printer that is not ready (10h busy, 09h off)
  // refuses to open a run with it. kPrinterReady again makes it ready.
  void setIdleStatus(std::uint8_t status) { idle_ = status; }
  // Takes `bytes` more bytes, then fails: the write that reaches past them takes what fits and
  // reports status, and so does every write after it (taking nothing) until clearFault().
  void failAfter(std::size_t bytes, std::uint8_t status);
  // The run's end reports status (a spooler refusing the job), once.
  void failClose(std::uint8_t status) { closeFault_ = status; }
  // The paper is back: writes go through again (the run stays open).
  void clearFault();

  // PrinterSink
  std::uint8_t status() override;
  std::uint8_t open() override;
  PrinterResult write(const std::uint8_t* data, std::size_t count) override;
  std::uint8_t close() override;

 private:
  std::vector<std::string> runs_;
  bool open_ = false;
  std::uint8_t idle_ = kPrinterReady;
  bool armed_ = false;  // failAfter is waiting for its mark
  std::size_t room_ = 0;
  std::uint8_t fault_ = 0;  // the failure standing (0: none)
  std::uint8_t armedStatus_ = 0;
  std::uint8_t closeFault_ = 0;
};

}  // namespace host
