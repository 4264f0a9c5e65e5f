/*
 * Runs the emulated PC on a single thread. Polls and waits call pump(), which takes in input,
 * advances keyboard and sound, runs the hooks and presents a changed picture. The flags inPump_
 * and inHook_ keep this from nesting: while either is set, a further pump() returns at once.
 * Repeated empty polls are turned into sleep by afterPoll(). A program ends by a thrown
 * ProgramExit, which may pass through pump() or a hook.
 */
#include "host/core/host.h"

#include <algorithm>
#include <cstdio>

#include "host/core/script.h"

namespace host {

namespace {

// Presents are capped at about 60 a second.
constexpr std::uint64_t kPresentIntervalMicros = 16667;
// After a long stall the timer hook catches up at most a second of ticks.
constexpr std::uint64_t kMaxCatchUpTicks = 18;

// Clears a flag when a scope ends, also when a hook throws (exitProgram).
class FlagGuard {
 public:
  // The flag ends as false, not as its earlier value, so a guard may only be taken on a flag that
  // is clear; pump() and runHooks() test theirs first.
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) {
  if (options_.virtualClock)
    clock_ = std::make_unique<VirtualClock>();
  else
    clock_ = std::make_unique<RealClock>();
  vga_.setClock(clock_.get());  // retrace and blinking follow the host's clock

  if (options_.recordSound) {
    auto recorder = std::make_unique<RecordingSink>();
    // Ownership moves to the speaker on the next line, so only this plain pointer stays here.
    // While it is set, openAudioOnce() leaves the sink alone.
    recorder_ = recorder.get();
    speaker_.setSink(std::move(recorder));
  }

  if (options_.screen == HostOptions::Screen::Headless)
    screen_ = std::make_unique<HeadlessScreen>();
  else
    screen_ = makeSdlScreen(options_.scale, options_.title);

  script_ = std::make_unique<InputScript>();
  if (!options_.scriptPath.empty()) {
    std::string error;
    if (!script_->load(options_.scriptPath, &error)) {
      std::fprintf(stderr, "%s: input script %s: %s\n", options_.title.c_str(),
                   options_.scriptPath.c_str(), error.c_str());
      // Thrown from the constructor, so ~Host does not run and the caller's catch must enclose the
      // construction too.
      throw ProgramExit{2};
    }
  }
}

Host::~Host() {
  // Services go while every device still works and this host is still registered, so their
  // destructors can use both.
  services_.clear();
  speaker_.stopQueuedTones(clock_->nowMicros());
  speaker_.toneOff(clock_->nowMicros());
  if (screen_) screen_->close();
}

VirtualClock* Host::virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }
HeadlessScreen* Host::headlessScreen() { return dynamic_cast<HeadlessScreen*>(screen_.get()); }
RecordingSink* Host::soundRecorder() { return recorder_; }
InputScript& Host::script() { return *script_; }

// ---- Screen ------------------------------------------------------------------------------

bool Host::openScreen() {
  if (screen_->isOpen()) return true;
  if (!screen_->open(640, 480)) return false;
  // The window is 640 x 480 in every mode, but the mouse gets the size of the current graphics
  // mode.
  mouse_.setScreenSize(vga_.isGraphicsMode() ? vga_.width() : 640,
                       vga_.isGraphicsMode() ? vga_.height() : 480);
  presentedOnce_ = false;
  return true;
}

void Host::closeScreen() { screen_->close(); }
bool Host::screenOpen() const { return screen_->isOpen(); }

// ---- Pump --------------------------------------------------------------------------------

void Host::pump() {
  // inHook_ is tested as well because enableInterrupts() can run hooks outside a pump.
  if (inPump_ || inHook_) return;
  FlagGuard pumping(inPump_);
  const std::uint64_t now = clock_->nowMicros();

  if (screen_->isOpen()) screen_->pollInput(*this);
  if (script_->loaded()) script_->feed(*this, ticksAtMicros(now));
  keyboard_.advance(now);
  speaker_.advance(now);

  // Cleared before acting, because the hook may throw or pump again later and one request must not
  // be handled twice.
  if (closePending_) {
    closePending_ = false;
    if (closeHook_)
      closeHook_();
    else
      exitProgram(0);
  }

  // Hooks run after the devices have advanced, so they see fresh input, and before the present, so
  // what they draw can appear in this pass.
  runHooks();

  if (screen_->isOpen()) {
    const bool changed = !presentedOnce_ || vga_.generation() != presentedVga_ ||
                         mouse_.generation() != presentedMouse_;
    // The first frame ignores the cap. A change that comes too early is left for a later pump:
    // after a present at 100000, one at 110000 waits until 116667.
    if (changed && (!presentedOnce_ || now - lastPresentMicros_ >= kPresentIntervalMicros))
      presentNow();
  }
}

void Host::runHooks() {
  if (!interruptsEnabled() || inHook_) return;
  const std::uint64_t tick = clock_->ticksSinceOrigin();
  if (tick > ticksDone_) {
    // If 50 ticks have passed, the hook runs 18 times and the other 32 are dropped. ticksDone_
    // moves on before the first run, so a hook that throws gets no replay, and ticks passed
    // without a hook are not owed to one set later.
    const std::uint64_t runs = std::min<std::uint64_t>(tick - ticksDone_, kMaxCatchUpTicks);
    ticksDone_ = tick;
    for (std::uint64_t i = 0; i < runs && timerHook_; ++i) {
      FlagGuard hook(inHook_);
      timerHook_();
    }
  }
  MouseCallbackArgs args;
  // Interrupts are tested again for each entry, since a callback may disable them; the rest then
  // stays queued. Entries taken while no callback is set are discarded.
  while (interruptsEnabled() && mouse_.takePendingCallback(args)) {
    if (!mouse_.callback()) continue;
    FlagGuard hook(inHook_);
    mouse_.callback()(args);
  }
}

// Calls nest: two disables need two enables, and a surplus enable does nothing. Hooks may run, and
// throw, inside this call.
void Host::enableInterrupts() {
  if (interruptsOff_ > 0) --interruptsOff_;
  // What became due while they were off happens now, as a pending interrupt would.
  if (interruptsOff_ == 0 && !inHook_) runHooks();
}

void Host::waitForTickOrInput() {
  if (inHook_ || inPump_) return;
  const std::uint64_t now = clock_->nowMicros();
  std::uint64_t until = microsAtTick(ticksAtMicros(now) + 1);
  if (screen_->isOpen() && presentedOnce_ && vga_.generation() != presentedVga_)
    until = std::min(until, lastPresentMicros_ + kPresentIntervalMicros);
  // A sound change already overdue is moved up to now, which means no sleep at all.
  until = std::min(until, std::max(now, speaker_.nextQueueChangeMicros()));
  // A present may be overdue, which puts until before now; without this test the unsigned
  // difference below would wrap to a huge wait.
  if (until > now) {
    if (!clock_->isVirtual() && screen_->isOpen())
      screen_->waitForInput(until - now);
    else
      clock_->sleepUntil(until);
  }
  pump();
}

// ---- Polls -------------------------------------------------------------------------------

// A second empty poll within one tick waits for the next tick or input.
void Host::afterPoll(bool empty) {
  // No real tick equals ~0, so the next empty poll counts as a first one again.
  if (!empty) {
    lastEmptyPollTick_ = ~0ull;
    return;
  }
  const std::uint64_t tick = clock_->ticksSinceOrigin();
  // Keyboard, mouse and tick polls share this mark. An empty key poll in tick 40 sets it, and an
  // empty mouse poll in the same tick then sleeps.
  if (tick == lastEmptyPollTick_) {
    lastEmptyPollTick_ = ~0ull;
    waitForTickOrInput();
  } else {
    lastEmptyPollTick_ = tick;
  }
}

void Host::checkScriptExhausted() {
  if (!script_->loaded() || !script_->finished() || inHook_ || inPump_) return;
  // With a script ending at tick 200 and a grace of 36, tick 235 still returns and tick 236 ends
  // the run.
  if (clock_->ticksSinceOrigin() < script_->endTick() + options_.scriptGraceTicks) return;
  std::fprintf(stderr,
               "%s: the input script is used up and the program is still waiting for input\n",
               options_.title.c_str());
  throw ProgramExit{kScriptExhaustedExit};
}

bool Host::keyWaiting() {
  if (inHook_ || inPump_) return keyboard_.hasKey();
  pump();
  if (keyboard_.hasKey()) {
    afterPoll(false);
    return true;
  }
  checkScriptExhausted();
  afterPoll(true);
  // Asked again because afterPoll() may have slept and pumped a key in.
  return keyboard_.hasKey();
}

std::optional<std::uint16_t> Host::peekKey() {
  // Called for its pumping and idle sleep; the answer comes from the buffer below.
  keyWaiting();
  return keyboard_.peekKey();
}

std::uint16_t Host::readKey() {
  if (inHook_ || inPump_) return keyboard_.takeKey();
  pump();
  while (!keyboard_.hasKey()) {
    // Tested before each wait, so a scripted run ends here instead of waiting forever for a key.
    checkScriptExhausted();
    waitForTickOrInput();
  }
  return keyboard_.takeKey();
}

std::uint8_t Host::shiftFlags() {
  pump();
  return keyboard_.shiftFlags();
}

MouseStatus Host::mouseStatus() {
  if (inHook_ || inPump_) return mouse_.status();
  pump();
  MouseStatus st = mouse_.status();
  // A poll is empty when nothing differs from the last status returned, so a button held still
  // counts as idle.
  const bool empty = st.buttons == lastMouseStatus_.buttons && st.x == lastMouseStatus_.x &&
                     st.y == lastMouseStatus_.y;
  if (empty) {
    checkScriptExhausted();
    afterPoll(true);
    st = mouse_.status();
  } else {
    afterPoll(false);
  }
  lastMouseStatus_ = st;
  return st;
}

std::uint32_t Host::biosTicks() {
  if (inHook_ || inPump_) return clock_->biosTicks();
  pump();
  std::uint32_t t = clock_->biosTicks();
  // A loop waiting for the count to change reads 500, then 500 again, which sets the mark; the
  // third read sleeps to the next tick and fetches the count anew.
  if (t == lastTicksRead_) {
    afterPoll(true);
    t = clock_->biosTicks();
  } else {
    afterPoll(false);
  }
  lastTicksRead_ = t;
  return t;
}

TimeOfDay Host::timeOfDay() {
  pump();
  return clock_->timeOfDay();
}

CalendarDate Host::date() {
  pump();
  return clock_->date();
}

// ---- Waits -------------------------------------------------------------------------------

namespace {
// Sleeps in steps that end at the next tick or sound change at the latest, pumping after each, so
// hooks and queued tones keep time during a long wait. A 100 ms delay wakes at least once on the
// way, as a tick lasts about 55 ms.
void waitUntil(Host& host, Clock& clock, ScreenBackend& screen, std::uint64_t target) {
  host.pump();
  while (clock.nowMicros() < target) {
    const std::uint64_t now = clock.nowMicros();
    const std::uint64_t until = std::min({target, microsAtTick(ticksAtMicros(now) + 1),
                                          std::max(now, host.speaker().nextQueueChangeMicros())});
    if (!clock.isVirtual() && screen.isOpen())
      screen.waitForInput(until - now);
    else
      clock.sleepUntil(until);
    host.pump();
  }
}
}  // namespace

void Host::delayMillis(std::uint32_t millis) {
  if (inHook_ || inPump_) return;
  // Widened before multiplying, since 5000000 ms make 5000000000 microseconds, too many for 32
  // bits.
  waitUntil(*this, *clock_, *screen_, clock_->nowMicros() + std::uint64_t{millis} * 1000);
}

void Host::waitTicks(std::uint32_t ticks) {
  if (inHook_ || inPump_) return;
  // Counts tick boundaries, not full tick lengths: one tick asked for just before a boundary ends
  // almost at once, and zero only pumps.
  waitUntil(*this, *clock_, *screen_, microsAtTick(clock_->ticksSinceOrigin() + ticks));
}

void Host::openAudioOnce() {
  // The audio device is opened at the first tone, so a program that never sounds one never
  // touches the sound system.
  if (!audioTried_ && !recorder_ && options_.sound &&
      options_.screen == HostOptions::Screen::Window) {
    // Set before the attempt, so a device that fails to open is not tried again at every tone.
    audioTried_ = true;
    if (auto sink = openSdlSoundSink()) speaker_.setSink(std::move(sink));
  }
}

void Host::toneOn(std::uint32_t hz) {
  openAudioOnce();
  speaker_.toneOn(hz, clock_->nowMicros());
}
void Host::toneOff() { speaker_.toneOff(clock_->nowMicros()); }

// Inside a hook the delay returns at once, so the tone is switched off straight away. If the wait
// throws, toneOff() is skipped and ~Host silences the speaker.
void Host::toneForMillis(std::uint32_t hz, std::uint32_t millis) {
  toneOn(hz);
  delayMillis(millis);
  toneOff();
}

void Host::toneForTicks(std::uint32_t hz, std::uint32_t ticks) {
  toneOn(hz);
  waitTicks(ticks);
  toneOff();
}

void Host::queueTone(std::uint32_t hz, std::uint64_t lengthMicros) {
  openAudioOnce();
  speaker_.queueTone(hz, lengthMicros, clock_->nowMicros());
}

void Host::waitForQueuedTones() {
  if (inHook_ || inPump_) return;
  pump();
  while (speaker_.queuedTones(clock_->nowMicros()) > 0) waitForTickOrInput();
}

Host::TimerHook Host::setTimerHook(TimerHook hook) {
  TimerHook previous = std::move(timerHook_);
  timerHook_ = std::move(hook);
  return previous;
}

void Host::exitProgram(int code) { throw ProgramExit{code}; }

// ---- Frames ------------------------------------------------------------------------------

void Host::presentNow() {
  renderFrame(vga_, &mouse_, frame_);
  if (screen_->isOpen()) screen_->present(frame_);
  // Records what this frame shows; pump() compares these numbers to see whether a new one is
  // needed.
  presentedVga_ = vga_.generation();
  presentedMouse_ = mouse_.generation();
  presentedOnce_ = true;
  lastPresentMicros_ = clock_->nowMicros();
}

// The reference is to the shared frame_, which the next render or present overwrites.
const Frame& Host::renderCurrentFrame() {
  renderFrame(vga_, &mouse_, frame_);
  return frame_;
}

bool Host::dumpFrame(const std::string& path) {
  // With frameDir "out", "a.png" becomes "out/a.png"; an absolute or empty path is passed on
  // unchanged.
  const std::string full = path.empty() || path[0] == '/' ? path : options_.frameDir + "/" + path;
  std::string error;
  if (!writePng(renderCurrentFrame(), full, &error)) {
    std::fprintf(stderr, "%s: cannot write frame %s: %s\n", options_.title.c_str(), full.c_str(),
                 error.c_str());
    return false;
  }
  return true;
}

// ---- Backend input -----------------------------------------------------------------------

void Host::keyEvent(Key key, bool down) {
  if (down)
    keyboard_.keyDown(key, clock_->nowMicros());
  else
    keyboard_.keyUp(key, clock_->nowMicros());
}

void Host::lockStates(std::uint8_t locks) { keyboard_.setLockStates(locks); }
void Host::mouseMotion(int x, int y) { mouse_.hostMoveTo(x, y); }
void Host::mouseButton(std::uint16_t buttonBit, bool down) { mouse_.hostButton(buttonBit, down); }
// Once the focus is gone, key releases go to another window, so held keys would otherwise stay
// down.
void Host::focusLost() { keyboard_.releaseAll(); }
// Only noted here; pump() acts once input has been taken in, so an exit does not unwind through
// the backend's polling.
void Host::closeRequested() { closePending_ = true; }

}  // namespace host
