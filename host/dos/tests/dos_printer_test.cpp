#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/tests/scoped_env.h"
#include "host/dos/dos.h"
#include "host/printer/testing/memory_printer.h"
#include "host/testing/temporary_directory.h"

namespace host {
namespace {

namespace de = dos_error;

// A Dos over a temporary C: with a memory printer, and a critical-error handler that records
// what it is shown and answers as the test says.
class DosPrinterTest : public ::testing::Test {
 protected:
  DosPrinterTest() {
    auto sink = std::make_unique<MemoryPrinter>();
    paper = sink.get();
    dos.setPrinter(std::make_unique<Printer>(std::move(sink)));
    (void)dos.setCriticalHandler([this](const CriticalError& e) {
      shown.push_back(e);
      if (onError) onError();
      return answers.empty() ? CriticalAnswer::Fail : next();
    });
  }

  CriticalAnswer next() {
    const CriticalAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
  }

  test_support::TemporaryDirectory dir{"pchost-dos-printer"};
  Dos dos{DriveMap::parse("C=" + dir.string()), dir.string()};
  MemoryPrinter* paper = nullptr;
  std::vector<CriticalError> shown;
  std::vector<CriticalAnswer> answers;  // in order; Fail when used up
  std::function<void()> onError;        // runs while the handler is asked
};

TEST_F(DosPrinterTest, PrinterNamesOpenThePrinterInEveryDirectory) {
  std::filesystem::create_directories(dir.path() / "SUB");
  { std::ofstream(dir.path() / "PRN.TXT") << "a file"; }
  struct Case {
    const char* path;
    bool printer;
  };
  const Case cases[] = {
      {"PRN", true},   {"prn", true},      {"PRN:", true},     {"C:\\SUB\\lpt1", true},
      {"C:PRN", true}, {"SUB/Prn:", true}, {"PRN.TXT", false}, {"PRNX", false},
      {"LPT2", false}, {"C:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DosFile file;
    const DosError opened = dos.open(c.path, Dos::OpenMode::Write, file);
    if (c.printer) {
      EXPECT_EQ(opened, de::kNone);
      EXPECT_TRUE(file.isOpen());
      EXPECT_EQ(file.hostPath(), "");
    } else {
      EXPECT_TRUE(!file.isOpen() || file.hostPath() != "");
    }
  }
}

TEST_F(DosPrinterTest, HandleWritesGoOutUnchangedAndClosingEndsTheRun) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  DosFile prn;
  ASSERT_EQ(dos.open("PRN", Dos::OpenMode::Write, prn), de::kNone);
  const IoResult put = prn.write(every.data(), every.size());
  EXPECT_EQ(put.error, de::kNone);
  EXPECT_EQ(put.bytes, 256u);
  char c = 0;
  const IoResult got = prn.read(&c, 1);
  EXPECT_EQ(got.bytes, 0u);  // nothing to read from a printer
  EXPECT_EQ(got.error, de::kNone);
  EXPECT_TRUE(paper->runOpen());
  EXPECT_EQ(prn.close(), de::kNone);
  EXPECT_FALSE(paper->runOpen());

  DosFile created;
  ASSERT_EQ(dos.create("lpt1", created), de::kNone);  // making "a file" PRN opens it too
  EXPECT_EQ(created.write("\f", 1).error, de::kNone);
  created = DosFile{};  // dropped: the run ends as by close
  ASSERT_EQ(paper->runs().size(), 2u);
  EXPECT_EQ(paper->runs()[0], every);
  EXPECT_EQ(paper->runs()[1], "\f");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lpt1"));
}

TEST_F(DosPrinterTest, FunctionFiveAndTheStandardPrinterShareOneRun) {
  {
    PrintRun run(dos.printer());
    EXPECT_EQ(dos.standardPrinter().write("line\r\n", 6).error, de::kNone);
    EXPECT_EQ(dos.printerOutput(0x0C), de::kNone);
  }
  ASSERT_EQ(paper->runs().size(), 1u);
  EXPECT_EQ(paper->runs()[0], "line\r\n\f");
  EXPECT_TRUE(dos.standardPrinter().isOpen());  // handle 4 stays open
}

// Each failure status as DOS's printer driver reports it: the critical-error code, and the
// DOS error a Fail gives (the extended error, the code + 13h).
struct FailureCase {
  const char* name;
  std::uint8_t status;
  int code;
  DosError error;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class PrinterFailures : public DosPrinterTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PrinterFailures, ReachTheHandlerAsTheCharacterDevicePrn) {
  const FailureCase& c = GetParam();
  paper->failAfter(3, c.status);
  DosFile prn;
  ASSERT_EQ(dos.open("PRN", Dos::OpenMode::Write, prn), de::kNone);
  const IoResult put = prn.write("abcdef", 6);  // Fail
  EXPECT_EQ(put.error, c.error);
  EXPECT_EQ(put.bytes, 3u);
  ASSERT_EQ(shown.size(), 1u);
  const CriticalError& e = shown[0];
  EXPECT_EQ(e.code, c.code);
  EXPECT_EQ(e.dosError, c.error);
  EXPECT_TRUE(e.characterDevice());
  EXPECT_EQ(e.deviceAttribute, 0x8000);  // bit 15
  EXPECT_EQ(e.deviceName, "PRN");
  EXPECT_EQ(e.drive, 0);
  EXPECT_TRUE(e.writing);
}

const FailureCase kFailureCases[] = {
    // 38h has the paper-end bit 20h: code 9, 9 + 13h = 1Ch = 28.
    {"OutOfPaper", kPrinterPaperOut, 9, de::kOutOfPaper},
    // 09h has the time-out bit 01h: code 2 (not ready), 2 + 13h = 15h = 21.
    {"NotResponding", kPrinterNotResponding, 2, de::kNotReady},
    // 18h, an error without either: code 0Ah (write fault), 0Ah + 13h = 1Dh = 29.
    {"WriteFault", kPrinterWriteFault, 0x0A, de::kWriteFault},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrinterFailures, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosPrinterTest, RetryAfterThePaperIsBackPrintsTheRestInTheSameRun) {
  paper->failAfter(4, kPrinterPaperOut);
  answers = {CriticalAnswer::Retry, CriticalAnswer::Retry};
  int asked = 0;
  onError = [&] {
    if (++asked == 2) paper->clearFault();  // the first retry meets the empty tray again
  };
  PrintRun run(dos.printer());
  const IoResult put = dos.standardPrinter().write("question\r\n", 10);
  EXPECT_EQ(put.error, de::kNone);
  EXPECT_EQ(put.bytes, 10u);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(run.end(), kPrinterReady);
  ASSERT_EQ(paper->runs().size(), 1u);
  EXPECT_EQ(paper->runs()[0], "question\r\n");
}

TEST_F(DosPrinterTest, FunctionFiveFailedGivesTheErrorAndPrintsNothing) {
  paper->setIdleStatus(kPrinterNotResponding);  // switched off
  EXPECT_EQ(dos.printerOutput(0x0C), de::kNotReady);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].code, kCriticalNotReady);
  EXPECT_EQ(paper->bytes(), "");
}

TEST_F(DosPrinterTest, WithoutAHandlerAFailureFailsAtOnce) {
  (void)dos.setCriticalHandler(nullptr);
  paper->failAfter(0, kPrinterPaperOut);
  EXPECT_EQ(dos.printerOutput('x'), de::kOutOfPaper);
}

TEST_F(DosPrinterTest, ARunThatEndsBadlyFailsTheClose) {
  DosFile prn;
  ASSERT_EQ(dos.open("PRN", Dos::OpenMode::Write, prn), de::kNone);
  EXPECT_EQ(prn.write("job", 3).error, de::kNone);
  paper->failClose(kPrinterWriteFault);  // the spooler refused the job
  EXPECT_EQ(prn.close(), de::kWriteFault);
  EXPECT_FALSE(prn.isOpen());
}

TEST_F(DosPrinterTest, AHandleOutlivesTheDosThatOpenedIt) {
  auto own = std::make_unique<Dos>(DriveMap::parse("C=" + dir.string()), dir.string());
  auto sink = std::make_unique<MemoryPrinter>();
  MemoryPrinter& kept = *sink;
  own->setPrinter(std::make_unique<Printer>(std::move(sink)));
  DosFile prn;
  ASSERT_EQ(own->open("PRN", Dos::OpenMode::Write, prn), de::kNone);
  EXPECT_EQ(prn.write("x", 1).error, de::kNone);
  own.reset();  // its standard printer handle closes, which ends the run
  EXPECT_FALSE(kept.runOpen());
  EXPECT_EQ(kept.bytes(), "x");
  EXPECT_EQ(prn.close(), de::kNone);  // the handle held the printer: it goes only now
}

TEST(DosPrinterSetting, ADosStartsOffAndFromEnvironmentTakesTheSetting) {
  test_support::TemporaryDirectory dir("pchost-dos-printer");
  {
    Dos plain(DriveMap::parse("C=" + dir.string()), dir.string());
    EXPECT_EQ(plain.printer().status(), kPrinterNotResponding);
    EXPECT_EQ(plain.printerOutput('x'), de::kNotReady);
  }
  const std::string out = (dir.path() / "OUT.PRN").string();
  ScopedEnv env("PCHOST_PRINTER", out.c_str());
  env.set("PCHOST_DRIVES", ("C=" + dir.string()).c_str());
  {
    std::unique_ptr<Dos> dos = Dos::fromEnvironment();
    EXPECT_EQ(dos->printerOutput('A'), de::kNone);
    EXPECT_EQ(dos->printerOutput('\f'), de::kNone);
  }  // the run ends with the Dos
  std::ifstream in(out, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "A\f");
}

}  // namespace
}  // namespace host
