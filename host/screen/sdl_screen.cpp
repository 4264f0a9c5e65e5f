#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#include "host/input/mouse.h"
#include "host/screen/presenter.h"
#include "host/screen/sdl_keys.h"

namespace host {
namespace {

// Every frame fills the window's 4:3 area of 640x480 logical pixels: the 720x400 and 640x400
// text modes are scaled into it as a monitor stretches them, and mouse coordinates are in it.
constexpr int kAreaWidth = 640, kAreaHeight = 480;

class SdlScreen final : public ScreenBackend {
 public:
  SdlScreen(int scale, std::string title) : scale_(std::max(0, scale)), title_(std::move(title)) {}
  ~SdlScreen() override { close(); }

  bool open(int width, int height) override {
    if (window_) return true;
    // The window's close button is an input like any other; SDL_QUIT then only comes from
    // outside (a signal), so one close is reported once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoStarted_ = true;
    lastX_ = lastY_ = -1;
    locksPending_ = true;  // the lock states the keyboard has at start
    if (!realDisplay()) {
      close();
      return false;
    }
    const int scale = chooseScale(width, height);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width * scale, height * scale, 0);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_ || !makeTexture(width, height)) {
      close();
      return false;
    }
    SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is part of the frame
    SDL_StopTextInput();          // characters come from scancodes through the BIOS keyboard
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  bool isOpen() const override { return window_ != nullptr; }

  void close() override {
    if (!videoStarted_) return;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    texW_ = texH_ = 0;
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }

  bool isHeadless() const override { return false; }

  bool pollInput(InputSink& sink) override {
    if (!window_) return false;
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (e.key.repeat) break;  // the BIOS keyboard makes its own typematic repeats
          sink.keyEvent(keyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
          any = true;
          break;
        case SDL_MOUSEMOTION: any |= moveTo(sink, e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          const std::uint16_t bit = buttonBit(e.button.button);
          if (!bit) break;
          moveTo(sink, e.button.x, e.button.y);  // a click may come without motion first
          sink.mouseButton(bit, e.type == SDL_MOUSEBUTTONDOWN);
          any = true;
          break;
        }
        case SDL_WINDOWEVENT:
          // Lock keys pressed while another window had the focus changed the lights.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) locksPending_ = true;
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            sink.focusLost();
            any = true;
          } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            sink.closeRequested();
            any = true;
          } else if (needsRedraw(e.window.event)) {
            presentAgain();
          }
          break;
        case SDL_QUIT:
          sink.closeRequested();
          any = true;
          break;
        default: break;
      }
    }
    // Read after the queue is drained: SDL brings its modifier state up to date when the
    // focus comes back.
    if (locksPending_) {
      locksPending_ = false;
      sink.lockStates(lockStatesFromSdl(SDL_GetModState()));
      any = true;
    }
    return any;
  }

  void waitForInput(std::uint64_t timeoutMicros) override {
    const std::uint64_t ms = std::min<std::uint64_t>((timeoutMicros + 999) / 1000, INT_MAX);
    if (!window_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return;
    }
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));  // null leaves the event queued
  }

  void present(const Frame& frame) override {
    if (!window_ || frame.width <= 0 || frame.height <= 0) return;
    if ((frame.width != texW_ || frame.height != texH_) && !makeTexture(frame.width, frame.height))
      return;
    SDL_UpdateTexture(texture_, nullptr, frame.argb.data(),
                      frame.width * static_cast<int>(sizeof(std::uint32_t)));
    textureHoldsFrame_ = true;
    presentAgain();
  }

  void setShown(bool shown) override {
    if (!window_) return;
    if (shown)
      SDL_ShowWindow(window_);
    else
      SDL_HideWindow(window_);
  }

 private:
  // Without a display SDL falls back to a driver that draws nowhere; that is no screen,
  // unless someone asked for it by name.
  static bool realDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested && std::string(requested).find(name) != std::string::npos;
  }

  // The window system keeps no copy of a window it covered, minimised, hid or resized: the
  // window shows the last frame again at once, as a monitor would, without the program
  // drawing anything (the picture changes only when video memory does).
  static bool needsRedraw(std::uint8_t windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SHOWN ||
           windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED;
  }

  // Shows the frame the texture keeps (the last one presented) again; black before any.
  void presentAgain() {
    SDL_RenderClear(renderer_);
    if (textureHoldsFrame_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  int chooseScale(int width, int height) const {
    if (scale_ > 0) return scale_;
    SDL_Rect usable;
    if (width <= 0 || height <= 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / width, usable.h / height));
  }

  bool makeTexture(int width, int height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texW_ = texH_ = 0;
    textureHoldsFrame_ = false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) return false;
    // A frame that is not the area's size is stretched by a fraction: smoothed, not uneven.
    const bool exact = width == kAreaWidth && height == kAreaHeight;
    SDL_SetTextureScaleMode(texture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The logical size also maps mouse coordinates from the window to the area.
    SDL_RenderSetLogicalSize(renderer_, kAreaWidth, kAreaHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texW_ = width;
    texH_ = height;
    return true;
  }

  bool moveTo(InputSink& sink, int x, int y) {
    x = std::clamp(x, 0, kAreaWidth - 1);
    y = std::clamp(y, 0, kAreaHeight - 1);
    if (x == lastX_ && y == lastY_) return false;
    lastX_ = x;
    lastY_ = y;
    sink.mouseMotion(x, y);
    return true;
  }

  static std::uint16_t buttonBit(std::uint8_t sdlButton) {
    switch (sdlButton) {
      case SDL_BUTTON_LEFT: return kMouseLeft;
      case SDL_BUTTON_RIGHT: return kMouseRight;
      case SDL_BUTTON_MIDDLE: return kMouseMiddle;
      default: return 0;
    }
  }

  int scale_;
  std::string title_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  bool textureHoldsFrame_ = false;  // the texture has the last frame presented
  int lastX_ = -1, lastY_ = -1;
  bool locksPending_ = false;
};

}  // namespace

std::unique_ptr<ScreenBackend> makeSdlScreen(int scale, const std::string& title) {
  return std::make_unique<SdlScreen>(scale, title);
}

}  // namespace host
