#include "host/printer/printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "host/printer/testing/memory_printer.h"
#include "host/printer/tests/fixture.h"

namespace host {
namespace {

using test_support::PrinterFixture;

class PrinterTest : public PrinterFixture {
 public:
  // Writes text as one run and ends it; the status the end reports.
  static std::uint8_t printRun(Printer& printer, const std::string& text) {
    const PrinterResult put = printer.write(text.data(), text.size());
    EXPECT_EQ(put.status, kPrinterReady);
    EXPECT_EQ(put.bytes, text.size());
    return printer.endRun();
  }
};

// ---- Status bytes.

// The status byte each situation gives, worked by hand from the bits: not busy 80h, ack 40h,
// paper end 20h, selected 10h, I/O error 08h, time-out 01h.
struct StatusCase {
  const char* name;
  std::function<std::unique_ptr<Printer>(PrinterFixture&)> make;  // may set the scene up
  std::string write;  // written before the status is read (nothing when empty)
  std::uint8_t want;
};
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class PrinterStatus : public PrinterTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(PrinterStatus, IsTheByteTheBiosWouldGive) {
  const StatusCase& c = GetParam();
  std::unique_ptr<Printer> printer = c.make(*this);
  if (!c.write.empty()) (void)printer->write(c.write.data(), c.write.size());  // status tells
  EXPECT_EQ(printer->status(), c.want) << std::hex << int(printer->status());
}

std::unique_ptr<Printer> fileAt(PrinterFixture& f, const std::string& name) {
  return std::make_unique<Printer>(makeFileSink(f.at(name)));
}
std::unique_ptr<Printer> memory(std::function<void(MemoryPrinter&)> set) {
  auto sink = std::make_unique<MemoryPrinter>();
  set(*sink);
  return std::make_unique<Printer>(std::move(sink));
}

const StatusCase kStatusCases[] = {
    // 80h not busy + 10h selected = 90h, nothing else.
    {"FileInAnExistingDirectory", [](PrinterFixture& f) { return fileAt(f, "PRN.TXT"); }, "", 0x90},
    {"FileWhileItsRunIsOpen", [](PrinterFixture& f) { return fileAt(f, "PRN.TXT"); }, "x", 0x90},
    // 08h I/O error + 01h time-out = 09h (busy, not selected).
    {"FileInAMissingDirectory", [](PrinterFixture& f) { return fileAt(f, "gone/PRN.TXT"); }, "",
     0x09},
    {"FileThatIsADirectory", [](PrinterFixture& f) { return fileAt(f, "."); }, "", 0x09},
    {"Off", [](PrinterFixture&) { return std::make_unique<Printer>(makeOffSink()); }, "", 0x09},
    {"SpoolerOnPath",
     [](PrinterFixture& f) {
       f.useFakeSpooler();
       return std::make_unique<Printer>(makeSpoolerSink());
     },
     "", 0x90},
    {"NoSpoolerOnPath",
     [](PrinterFixture& f) {
       f.useNoSpooler();
       return std::make_unique<Printer>(makeSpoolerSink());
     },
     "", 0x09},
    // A job that broke: 10h selected + 08h I/O error = 18h.
    {"SpoolerGoneInTheMiddleOfAJob",
     [](PrinterFixture& f) {
       f.useFakeSpooler(0, false);
       return std::make_unique<Printer>(makeSpoolerSink());
     },
     std::string(std::size_t{1} << 20, 'x'), 0x18},
    // The memory printer's own: 10h selected but busy; D0h = 80h + 40h ack + 10h.
    {"Busy",
     [](PrinterFixture&) { return memory([](MemoryPrinter& m) { m.setIdleStatus(0x10); }); }, "",
     0x10},
    {"Acknowledging",
     [](PrinterFixture&) { return memory([](MemoryPrinter& m) { m.setIdleStatus(0xD0); }); }, "",
     0xD0},
    // 10h selected + 20h paper end + 08h I/O error = 38h.
    {"OutOfPaperAfterTwoBytes",
     [](PrinterFixture&) {
       return memory([](MemoryPrinter& m) { m.failAfter(2, kPrinterPaperOut); });
     },
     "abc", 0x38},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrinterStatus, testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A file.

TEST_F(PrinterTest, FileTakesEveryByteUnchangedAndEachRunIsAppended) {
  { std::ofstream(at("PRN.TXT"), std::ios::binary) << "kept\r\n"; }
  Printer printer(makeFileSink(at("PRN.TXT")));
  EXPECT_EQ(printRun(printer, everyByte()), kPrinterReady);
  EXPECT_EQ(printRun(printer, "\r\n\f"), kPrinterReady);
  EXPECT_EQ(read("PRN.TXT"), "kept\r\n" + everyByte() + "\r\n\f");
}

TEST_F(PrinterTest, FileIsMadeByTheFirstByteNotByAStatusCall) {
  Printer printer(makeFileSink(at("PRN.TXT")));
  EXPECT_EQ(printer.status(), kPrinterReady);
  EXPECT_FALSE(exists("PRN.TXT"));
  EXPECT_FALSE(printer.runOpen());
  EXPECT_EQ(printer.write("A", 1).status, kPrinterReady);
  EXPECT_TRUE(printer.runOpen());
  EXPECT_EQ(read("PRN.TXT"), "A");  // unbuffered: each byte is in the file at once
}

TEST_F(PrinterTest, FileThatCannotBeOpenedIsNotRespondingUntilItCan) {
  Printer printer(makeFileSink(at("later/PRN.TXT")));
  const PrinterResult failed = printer.write("abc", 3);
  EXPECT_EQ(failed.status, kPrinterNotResponding);
  EXPECT_EQ(failed.bytes, 0u);
  EXPECT_FALSE(printer.runOpen());
  std::filesystem::create_directories(at("later"));
  EXPECT_EQ(printRun(printer, "abc"), kPrinterReady);  // the retry opens it
  EXPECT_EQ(read("later/PRN.TXT"), "abc");
}

TEST_F(PrinterTest, FileOnAFullDiskIsOutOfPaper) {
  Printer printer(makeFileSink("/dev/full"));
  const PrinterResult failed = printer.write("abc", 3);
  EXPECT_EQ(failed.status, kPrinterPaperOut);
  EXPECT_EQ(failed.bytes, 0u);
  EXPECT_TRUE(printer.runOpen());  // the retry writes into the same run
  EXPECT_EQ(printer.endRun(), kPrinterReady);
}

// ---- The spooler.

TEST_F(PrinterTest, SpoolerGetsOneJobPerRunWithTheBytesUnchangedAndFixedArguments) {
  useFakeSpooler();
  Printer printer(makeSpoolerSink());
  EXPECT_EQ(printRun(printer, everyByte()), kPrinterReady);
  EXPECT_EQ(printRun(printer, "second\r\n\f"), kPrinterReady);
  EXPECT_EQ(read("job1"), everyByte());
  EXPECT_EQ(read("job2"), "second\r\n\f");
  EXPECT_FALSE(exists("job3"));
  EXPECT_EQ(read("args1"), "-s\n");  // no user text reaches the command line
  EXPECT_EQ(read("args2"), "-s\n");
}

TEST_F(PrinterTest, SpoolerJobEndsWhenThePrinterGoes) {
  useFakeSpooler();
  {
    Printer printer(makeSpoolerSink());
    EXPECT_EQ(printer.write("left open", 9).status, kPrinterReady);
  }
  EXPECT_EQ(read("job1"), "left open");  // waited for: the job is complete here
}

TEST_F(PrinterTest, SpoolerEndingWithAnErrorReportsAWriteFault) {
  useFakeSpooler(3);
  Printer printer(makeSpoolerSink());
  EXPECT_EQ(printRun(printer, "refused"), kPrinterWriteFault);
  EXPECT_EQ(read("job1"), "refused");
  EXPECT_EQ(printer.status(), kPrinterReady);  // lp is there; the next job may go through
}

TEST_F(PrinterTest, MissingSpoolerIsNotResponding) {
  useNoSpooler();
  Printer printer(makeSpoolerSink());
  const PrinterResult failed = printer.write("abc", 3);
  EXPECT_EQ(failed.status, kPrinterNotResponding);
  EXPECT_EQ(failed.bytes, 0u);
  EXPECT_FALSE(printer.runOpen());
  useFakeSpooler();
  EXPECT_EQ(printRun(printer, "abc"), kPrinterReady);  // the retry finds it
  EXPECT_EQ(read("job1"), "abc");
}

// More than a pipe holds, to a spooler that ends without reading: the write meets a pipe
// without a reader, which must fail the write and not end the test process by SIGPIPE.
TEST_F(PrinterTest, SpoolerDyingInTheMiddleFailsTheWriteAndTheNextWriteStartsANewJob) {
  useFakeSpooler(0, false);
  Printer printer(makeSpoolerSink());
  const std::string big(std::size_t{1} << 20, 'x');
  const PrinterResult failed = printer.write(big.data(), big.size());
  EXPECT_EQ(failed.status, kPrinterWriteFault);
  EXPECT_LT(failed.bytes, big.size());
  useFakeSpooler();  // lp works again
  EXPECT_EQ(printer.write("again", 5).status, kPrinterReady);
  EXPECT_EQ(printer.endRun(), kPrinterReady);
  EXPECT_EQ(read("job1"), "");  // the broken job took nothing
  EXPECT_EQ(read("job2"), "again");
}

// ---- Off.

TEST_F(PrinterTest, OffTakesNothing) {
  Printer printer(makeOffSink());
  const PrinterResult failed = printer.write("abc", 3);
  EXPECT_EQ(failed.status, kPrinterNotResponding);
  EXPECT_EQ(failed.bytes, 0u);
  EXPECT_FALSE(printer.runOpen());
  EXPECT_EQ(printer.endRun(), kPrinterReady);  // there was no run to end
}

TEST_F(PrinterTest, SettingsChooseTheSink) {
  PrinterSettings file = PrinterSettings::parse(at("OUT.PRN"));
  EXPECT_EQ(printRun(*Printer::fromSettings(file), "to the file"), kPrinterReady);
  EXPECT_EQ(read("OUT.PRN"), "to the file");

  useFakeSpooler();
  EXPECT_EQ(printRun(*Printer::fromSettings(PrinterSettings::parse("lp")), "to lp"), kPrinterReady);
  EXPECT_EQ(read("job1"), "to lp");

  EXPECT_EQ(Printer::fromSettings(PrinterSettings::parse("off"))->status(), kPrinterNotResponding);
}

// ---- Runs.

TEST_F(PrinterTest, PrintRunKeepsEverythingInsideItInOneRun) {
  auto sink = std::make_unique<MemoryPrinter>();
  MemoryPrinter& paper = *sink;
  Printer printer(std::move(sink));
  {
    PrintRun page(printer);
    for (const char* line : {"one\n\r", "two\n\r"}) {
      PrintRun lineRun(printer);  // as a routine that prints one line and ends its run
      EXPECT_EQ(printer.write(line, 5).status, kPrinterReady);
      EXPECT_EQ(lineRun.end(), kPrinterReady);
      EXPECT_EQ(printer.endRun(), kPrinterReady);  // held: nothing ends yet
      EXPECT_TRUE(paper.runOpen());
    }
  }
  EXPECT_FALSE(paper.runOpen());
  {
    PrintRun alone(printer);
    EXPECT_EQ(printer.write("\f", 1).status, kPrinterReady);
  }
  ASSERT_EQ(paper.runs().size(), 2u);
  EXPECT_EQ(paper.runs()[0], "one\n\rtwo\n\r");
  EXPECT_EQ(paper.runs()[1], "\f");
}

TEST_F(PrinterTest, PrintRunEndReportsHowTheRunEnded) {
  auto sink = std::make_unique<MemoryPrinter>();
  MemoryPrinter& paper = *sink;
  Printer printer(std::move(sink));
  PrintRun run(printer);
  EXPECT_EQ(printer.write("x", 1).status, kPrinterReady);
  paper.failClose(kPrinterWriteFault);
  EXPECT_EQ(run.end(), kPrinterWriteFault);
  EXPECT_EQ(run.end(), kPrinterReady);  // once
  EXPECT_FALSE(printer.runOpen());
}

TEST_F(PrinterTest, TimeOutByteIsKeptAndAScopePutsTheOldOneBack) {
  Printer printer(makeOffSink());
  EXPECT_EQ(printer.timeOut(), 0x14);  // the BIOS's start-up value, 20
  printer.setTimeOut(7);
  {
    PrinterTimeOutScope shortWait(printer, 3);
    EXPECT_EQ(printer.timeOut(), 3);
  }
  EXPECT_EQ(printer.timeOut(), 7);
}

}  // namespace
}  // namespace host
