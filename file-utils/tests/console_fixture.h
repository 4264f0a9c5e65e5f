// A text console on the fake renderer with scripted keys, and the screen layer started on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file-utils/field.h"
#include "file-utils/screen.h"
#include "host/text/console.h"
#include "host/time/clock.h"

class ConsoleTest : public ::testing::Test {
 protected:
  // keys: the bytes a terminal would send; after them the input ends.
  void startConsole(std::string_view keys = {}) {
    console_.reset();  // the console that is current goes first
    auto renderer = std::make_unique<host::FakeRenderer>();
    fake_ = renderer.get();
    console_ = std::make_unique<host::TextConsole>(
        std::move(renderer), std::make_unique<host::ByteKeySource>(keys),
        std::make_unique<host::VirtualClock>());
    fileutils::resetVideoState();
    fileutils::resetFieldState();
    fileutils::videoInit();
  }
  void SetUp() override { startConsole(); }

  host::TextScreen& screen() { return console_->screen(); }
  host::FakeRenderer& fake() { return *fake_; }

  // What the display was told since the last call.
  std::vector<std::string> shown() {
    console_->flush();
    std::vector<std::string> t = fake_->transcript();
    fake_->clearTranscript();
    return t;
  }
  std::string row(int r) { return host::describeRow(screen().view(), r); }

 private:
  std::unique_ptr<host::TextConsole> console_;
  host::FakeRenderer* fake_ = nullptr;
};
