/*
 * Routes printer output through a Printer to one PrinterSink, here either a file that is appended
 * to or a sink that refuses everything. The first non-empty write opens the sink, later writes go
 * straight to it, and endRun() closes it once no PrintRun holds it. The Printer's open_ and the
 * hold count decide when a run starts and ends, while the sink keeps its own descriptor. Failures
 * travel back as status bytes, with the count of bytes already taken.
 */
#include "host/printer/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace host {

namespace {

class OffSink final : public PrinterSink {
 public:
  std::uint8_t status() override { return kPrinterNotResponding; }
  std::uint8_t open() override { return kPrinterNotResponding; }
  PrinterResult write(const std::uint8_t*, std::size_t) override {
    return {0, kPrinterNotResponding};
  }
  std::uint8_t close() override { return kPrinterReady; }
};

class FileSink final : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override {
    if (fd_ >= 0) ::close(fd_);  // the Printer ends its run first; nothing is left to tell
  }

  std::uint8_t status() override {
    if (fd_ >= 0) return kPrinterReady;
    // Whether open() would succeed, without making the file.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0)
      return !S_ISDIR(st.st_mode) && ::access(path_.c_str(), W_OK) == 0 ? kPrinterReady
                                                                        : kPrinterNotResponding;
    const std::size_t slash = path_.rfind('/');
    // The directory that would hold a new file: "out.txt" gives ".", "/out.txt" gives "/", and
    // "/a/out.txt" gives "/a".
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path_.substr(0, slash);
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                   ::access(dir.c_str(), W_OK | X_OK) == 0
               ? kPrinterReady
               : kPrinterNotResponding;
  }

  std::uint8_t open() override {
    if (fd_ >= 0) return kPrinterReady;
    int fd = -1;
    do {
      // O_APPEND keeps what earlier runs wrote, and O_NOCTTY stops a terminal device from becoming
      // the controlling terminal.
      fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return kPrinterNotResponding;
    fd_ = fd;
    return kPrinterReady;
  }

  PrinterResult write(const std::uint8_t* data, std::size_t count) override {
    PrinterResult res;
    if (fd_ < 0) {
      res.status = kPrinterNotResponding;
      return res;
    }
    // A write may take only part: if 60 of 100 bytes go out, the next pass starts at data + 60 and
    // asks for 40.
    while (res.bytes < count) {
      const ssize_t put = ::write(fd_, data + res.bytes, count - res.bytes);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        // A return of 0 sets no errno, so it is counted as a full medium instead of reading a
        // stale value.
        const int error = put == 0 ? ENOSPC : errno;
        res.status = error == ENOSPC || error == EDQUOT || error == EFBIG ? kPrinterPaperOut
                                                                          : kPrinterWriteFault;
        break;
      }
      res.bytes += static_cast<std::size_t>(put);
    }
    return res;
  }

  std::uint8_t close() override {
    if (fd_ < 0) return kPrinterReady;
    const int failed = ::close(fd_);
    // Cleared even when the close failed, so the destructor cannot close a descriptor number that
    // may since have been reused.
    fd_ = -1;
    return failed == 0 || errno == EINTR ? kPrinterReady : kPrinterWriteFault;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterSink> makeFileSink(std::string path) {
  return std::make_unique<FileSink>(std::move(path));
}

std::unique_ptr<PrinterSink> makeOffSink() { return std::make_unique<OffSink>(); }

// ---- Printer.

Printer::Printer(std::unique_ptr<PrinterSink> sink) : sink_(std::move(sink)) {}

std::unique_ptr<Printer> Printer::fromSettings(const PrinterSettings& settings) {
  switch (settings.kind) {
    case PrinterSettings::Kind::Spooler: return std::make_unique<Printer>(makeSpoolerSink());
    case PrinterSettings::Kind::Off: return std::make_unique<Printer>(makeOffSink());
    case PrinterSettings::Kind::File: break;
  }
  return std::make_unique<Printer>(makeFileSink(settings.path));
}

Printer::~Printer() {
  // A hold still counted would make endRun() return early and leave the sink's run open.
  holds_ = 0;
  (void)endRun();  // see the header: no one is left to tell
}

std::uint8_t Printer::status() { return sink_->status(); }

PrinterResult Printer::write(const void* data, std::size_t count) {
  // An empty write opens no run, so it cannot start an empty spooler job.
  if (count == 0) return {};
  if (!open_) {
    const std::uint8_t opened = sink_->open();
    if (opened != kPrinterReady) return {0, opened};
    open_ = true;
  }
  return sink_->write(static_cast<const std::uint8_t*>(data), count);
}

std::uint8_t Printer::endRun() {
  if (holds_ > 0 || !open_) return kPrinterReady;
  // Cleared before the close, so a run that ends in failure is still over and the next write opens
  // a new one.
  open_ = false;
  return sink_->close();
}

// ---- PrintRun.

PrintRun::PrintRun(Printer& printer) : printer_(&printer) { ++printer.holds_; }

PrintRun::~PrintRun() { (void)end(); }  // see the header

std::uint8_t PrintRun::end() {
  if (printer_ == nullptr) return kPrinterReady;
  // Emptying the pointer first lets each PrintRun drop its hold only once. With two nested, holds_
  // goes from 2 to 1 and the run stays open, then to 0 and endRun() closes it.
  Printer& printer = *std::exchange(printer_, nullptr);
  --printer.holds_;
  return printer.endRun();
}

}  // namespace host
