// The PC as klon and trax1 see it: the text screen with its BIOS video calls, the BIOS
// keyboard read from the terminal (or a pipe), and DOS character output to standard output,
// which on this PC is the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/core/current.h"
#include "host/text/key_decoder.h"
#include "host/text/renderer.h"
#include "host/text/text_screen.h"
#include "host/time/clock.h"

namespace host {

class TextConsole {
 public:
  TextConsole(std::unique_ptr<TextRenderer> renderer, std::unique_ptr<KeySource> keys,
              std::unique_ptr<Clock> clock);
  // Standard input and output of the process, with a real clock; with NO_COLOR set or on a
  // terminal without colours the screen is a monochrome adapter's (terminal_mode.h).
  static std::unique_ptr<TextConsole> openStandardStreams();
  // Finishes the display (see finish()).
  ~TextConsole();
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  // The console of this process: the most recently made one still alive. current() throws
  // std::logic_error when there is none (see host/core/current.h).
  static TextConsole& current() { return CurrentRegistration<TextConsole>::current(); }
  static TextConsole* currentOrNull() { return CurrentRegistration<TextConsole>::currentOrNull(); }

  TextScreen& screen() { return screen_; }
  Clock& clock() { return *clock_; }
  TextRenderer& renderer() { return *renderer_; }

  // ---- Interrupt 16h. Every read first shows the screen as it is.
  // Function 00h: waits for a key; the end of input is reported as such.
  KeyRead readKey();
  // Function 01h: the next key without taking it, empty when none has arrived.
  std::optional<KeyRead> peekKey();
  // The same keys one byte at a time, as a character read delivers them: the character, or 0
  // and then the scan code for an extended key. Empty at the end of input.
  std::optional<std::uint8_t> readKeyByte();

  // ---- Interrupt 21h output to standard output (the console): function 02h, and 40h with
  // handle 1 (returns the bytes written). Bytes go through the BIOS teletype; a tab moves to
  // the next multiple of 8 columns.
  void dosDisplayOutput(std::uint8_t character);
  std::size_t dosWriteStandardOutput(const void* data, std::size_t size);

  // Shows the screen now, all of it, also to a pipe: called before the program is busy for
  // a while (a copy, a rescan, a wait), so that what it wrote is seen meanwhile.
  void flush() { screen_.present(PresentReason::Flush); }
  // Shows the final screen and hands the terminal back: default colours, the cursor shown,
  // on the line after the output. Nothing is shown after this; called again it does nothing.
  void finish() { screen_.finish(); }

 private:
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<TextRenderer> renderer_;
  std::unique_ptr<KeySource> keys_;
  TextScreen screen_;
  std::optional<KeyRead> peeked_;
  std::optional<std::uint8_t> pendingScan_;
  CurrentRegistration<TextConsole> registration_{*this};
};

}  // namespace host
