// Presenting the visible page: the picture is built from video memory through the palette
// and the DAC only here, with the mouse pointer laid over it. Two backends: a window
// (which also delivers keyboard and mouse input, translated to host keys) and a headless one
// that keeps frames in memory and writes PNG files. The window's toolkit stays inside
// sdl_screen.cpp: nothing here names its types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/input/key.h"

namespace host {

class VgaDevice;
class MouseDriver;

struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, row-major
  std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Builds the picture the monitor would show: the visible page from the display start
// address, each pixel through the resolved palette; text mode 3 drawn with the 8x16 font;
// the pointer (when the driver shows it) applied to the 4-bit pixel values with its screen
// and cursor masks before the palette. `mouse` may be null.
void renderFrame(const VgaDevice& vga, const MouseDriver* mouse, Frame& out);

// Writes the frame as an 8-bit RGB PNG. False (with errno-style detail in `error`) on failure.
bool writePng(const Frame& frame, const std::string& path, std::string* error = nullptr);

// Input the window delivers to the host.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void keyEvent(Key key, bool down) = 0;  // Key::Unknown for keys the PC lacks
  // The Num, Caps and Scroll Lock states of the real keyboard (the BIOS shift-flag bits).
  virtual void lockStates(std::uint8_t locks) = 0;
  virtual void mouseMotion(int x, int y) = 0;     // in mode pixels
  virtual void mouseButton(std::uint16_t buttonBit, bool down) = 0;
  virtual void focusLost() = 0;
  virtual void closeRequested() = 0;
};

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  // Opens the screen (a window for the real backend). False when it cannot be opened.
  virtual bool open(int width, int height) = 0;
  virtual bool isOpen() const = 0;
  virtual void close() = 0;
  virtual bool isHeadless() const = 0;
  // Moves pending window input into the sink. Returns true when anything arrived.
  virtual bool pollInput(InputSink& sink) = 0;
  // Sleeps until input arrives or the timeout ends (headless: no input comes, so the whole
  // timeout; a waiting program never spins).
  virtual void waitForInput(std::uint64_t timeoutMicros) = 0;
  // Shows the frame (the size may change with the mode).
  virtual void present(const Frame& frame) = 0;
  // Hides the window or shows it again (the script's "window hide" and "window show", which
  // test that a window shown again shows its picture). A screen without a window ignores it.
  virtual void setShown(bool) {}
};

// The headless screen keeps the last frame presented.
class HeadlessScreen final : public ScreenBackend {
 public:
  bool open(int width, int height) override;
  bool isOpen() const override { return open_; }
  void close() override { open_ = false; }
  bool isHeadless() const override { return true; }
  bool pollInput(InputSink&) override { return false; }
  void waitForInput(std::uint64_t timeoutMicros) override;
  void present(const Frame& frame) override;
  const Frame& lastFrame() const { return last_; }
  int presentCount() const { return presents_; }
  // Lets tests simulate a machine without a usable display.
  void setCanOpen(bool canOpen) { canOpen_ = canOpen; }

 private:
  bool open_ = false, canOpen_ = true;
  Frame last_;
  int presents_ = 0;
};

// The real window: integer-scaled, ARGB streaming texture, system pointer hidden over it.
// `scale` 0 picks the largest integer scale that fits the desktop.
std::unique_ptr<ScreenBackend> makeSdlScreen(int scale, const std::string& title);

}  // namespace host
