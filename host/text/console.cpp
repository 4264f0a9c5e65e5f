/*
 * Joins a key source, a clock and a renderer to one text screen and answers keyboard and DOS
 * output calls on it. Key reads present the screen first, then look for a key held back by an
 * earlier peek before asking the source. Output bytes end in the screen's teletype routine.
 */
#include "host/text/console.h"

#include "host/text/terminal.h"
#include "host/text/terminal_mode.h"

namespace host {

TextConsole::TextConsole(std::unique_ptr<TextRenderer> renderer, std::unique_ptr<KeySource> keys,
                         std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      renderer_(std::move(renderer)),
      keys_(std::move(keys)),
      screen_(clock_.get()) {
  screen_.setRenderer(renderer_.get());
}

std::unique_ptr<TextConsole> TextConsole::openStandardStreams() {
  TerminalSetup setup;
  TerminalParts parts = openTerminal(setup);
  auto console = std::make_unique<TextConsole>(std::move(parts.renderer), std::move(parts.keys),
                                               std::make_unique<RealClock>());
  // Without colours the programs take the monochrome columns of their colour tables, whose
  // attributes the terminal shows as bold, underline, reverse and blink.
  if (monochromeTerminal(setup.outputFd)) console->screen().useMonochromeAdapter();
  return console;
}

TextConsole::~TextConsole() { finish(); }

KeyRead TextConsole::readKey() {
  screen_.present(PresentReason::AwaitInput);
  if (peeked_) {
    const KeyRead k = *peeked_;
    peeked_.reset();
    return k;
  }
  return keys_->waitKey();
}

std::optional<KeyRead> TextConsole::peekKey() {
  screen_.present(PresentReason::AwaitInput);
  // A polled end of input is held like a key, so the next readKey returns it too.
  if (!peeked_) peeked_ = keys_->pollKey();
  return peeked_;
}

std::optional<std::uint8_t> TextConsole::readKeyByte() {
  if (pendingScan_) {
    const std::uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return scan;
  }
  const KeyRead k = readKey();
  if (k.endOfInput) return std::nullopt;
  // An extended key has character 0: Up, 4800h, gives 0 now and 48h on the next call, which
  // returns without presenting the screen or waiting.
  if (k.character() == 0) pendingScan_ = k.scanCode();
  return k.character();
}

void TextConsole::dosDisplayOutput(std::uint8_t character) {
  if (character == '\t') {
    // Writes at least one space, so a tab at column 8 goes on to 16.
    do {
      screen_.teletype(' ');
    } while (screen_.cursor(screen_.activePage()).column % 8 != 0);
    return;
  }
  screen_.teletype(character);
}

std::size_t TextConsole::dosWriteStandardOutput(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) dosDisplayOutput(bytes[i]);
  return size;
}

}  // namespace host
