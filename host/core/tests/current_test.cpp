/*
 * Checks how CurrentRegistration tracks the current object of a type, with a bare Thing and with a
 * real Host. The tests start and end with nothing current, because the registrations are shared by
 * all objects of a type and a leftover one would upset the next test.
 */
#include "host/core/current.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "host/core/host.h"

namespace host {
namespace {

struct Thing {
  CurrentRegistration<Thing> registration{*this};
};

// Returns the message of the std::logic_error that `ask` throws. The text returned when nothing is
// thrown contains none of the searched phrases, so the checks then fail and show it. Being a plain
// function pointer, `ask` takes only lambdas without captures.
std::string failureOf(void (*ask)()) {
  try {
    ask();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

TEST(Current, NoneIsAFailureThatNamesTheType) {
  EXPECT_EQ(CurrentRegistration<Thing>::currentOrNull(), nullptr);
  const std::string what = failureOf([] { CurrentRegistration<Thing>::current(); });
  EXPECT_NE(what.find("no host::(anonymous namespace)::Thing is current"), std::string::npos)
      << what;
  EXPECT_NE(failureOf([] { Host::current(); }).find("no host::Host is current"), std::string::npos);
  EXPECT_EQ(Host::currentOrNull(), nullptr);
}

TEST(Current, TheLatestAliveIsCurrentAlsoWhenTheyEndOutOfOrder) {
  auto a = std::make_unique<Thing>();
  auto b = std::make_unique<Thing>();
  auto c = std::make_unique<Thing>();
  EXPECT_EQ(&CurrentRegistration<Thing>::current(), c.get());
  b.reset();  // from the middle: c stays current, and a comes after it
  EXPECT_EQ(&CurrentRegistration<Thing>::current(), c.get());
  c.reset();
  EXPECT_EQ(&CurrentRegistration<Thing>::current(), a.get());
  a.reset();
  EXPECT_EQ(CurrentRegistration<Thing>::currentOrNull(), nullptr);
}

TEST(Current, AHostIsCurrentForItsLifetime) {
  {
    Host outer(HostOptions::forTests());
    EXPECT_EQ(&Host::current(), &outer);
    {
      Host inner(HostOptions::forTests());
      EXPECT_EQ(&Host::current(), &inner);
    }
    EXPECT_EQ(&Host::current(), &outer);
  }
  EXPECT_EQ(Host::currentOrNull(), nullptr);
  // A host whose construction fails (a script that cannot be read) never stays current.
  HostOptions o = HostOptions::forTests();
  o.scriptPath = "/nonexistent/script.txt";
  // Keeps the message about the unreadable script out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_THROW(Host{o}, ProgramExit);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Host::currentOrNull(), nullptr);
}

}  // namespace
}  // namespace host
