#include "host/basic/error.h"

#include <string>
#include <vector>

#include "host/basic/tests/fixture.h"

namespace host::basic {
namespace {

TEST(ErrorTrap, RunsBodyAndHandsErrorsToTheHandlerInForce) {
  ErrorTrap trap;
  std::vector<std::string> log;
  const auto logAs = [&log](std::string name) {
    return [&log, name](const BasicError& e) {
      log.push_back(name + " " + std::to_string(static_cast<int>(e.code())));
    };
  };
  EXPECT_TRUE(trap.run([] {}));
  // Without a handler the error goes on, as BASIC stopped on it.
  EXPECT_THROW((void)trap.run([] { raise(ErrorCode::kFileNotFound); }), BasicError);

  trap.point(logAs("noVga"));
  EXPECT_FALSE(trap.run([] { raise(ErrorCode::kIllegalFunctionCall); }));
  // Re-pointed inside the body: the handler in force at the error takes it.
  trap.point(logAs("unexpected"));
  EXPECT_FALSE(trap.run([&] {
    ScopedTrap save(trap, logAs("beep"));
    raise(ErrorCode::kDiskFull);
  }));
  // The scope ended with the error: the previous handler is back.
  EXPECT_FALSE(trap.run([] { raise(ErrorCode::kOverflow); }));
  // A nested run catches first, and the outer body goes on.
  bool after = false;
  EXPECT_TRUE(trap.run([&] {
    ScopedTrap save(trap, logAs("inner"));
    EXPECT_FALSE(trap.run([] { raise(ErrorCode::kPathNotFound); }));
    after = true;
  }));
  EXPECT_TRUE(after);
  EXPECT_EQ(log, (std::vector<std::string>{"noVga 5", "beep 61", "unexpected 6", "inner 76"}));
  EXPECT_STREQ(BasicError(ErrorCode::kInputPastEnd).what(), "Input past end of file");
}

class TrapTest : public BasicTest {};

TEST_F(TrapTest, AHandlerMayEndTheProgram) {
  // tumbleon's "Unexpected error occurs.": text mode, a message, the end.
  rt().trap().point([this](const BasicError&) {
    rt().display().setTextMode(80);
    rt().display().print("Unexpected error occurs.");
    rt().end(0);
  });
  try {
    (void)rt().trap().run(
        [this] { rt().files().open("NOFILE.TXT", SequentialFiles::Mode::kInput, 1); });
    ADD_FAILURE() << "the program did not end";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(textCells(1, 1, 24), "Unexpected error occurs.");
}

}  // namespace
}  // namespace host::basic
