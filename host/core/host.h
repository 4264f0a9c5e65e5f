// The one object that stands in for "the PC": devices, clock, screen backend, the pump that
// moves backend input into the BIOS keyboard and the mouse driver, runs the installed
// "interrupt" hooks and presents the visible page. Single-threaded, like the originals.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "host/core/current.h"
#include "host/core/exit.h"
#include "host/core/settings.h"
#include "host/input/keyboard.h"
#include "host/input/mouse.h"
#include "host/screen/presenter.h"
#include "host/sound/speaker.h"
#include "host/time/clock.h"
#include "host/vga/vga.h"

namespace host {

class InputScript;

class Host final : private InputSink {
 public:
  explicit Host(HostOptions options);
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host of this process: the most recently constructed one still alive. current()
  // throws std::logic_error when there is none (see current.h).
  static Host& current() { return CurrentRegistration<Host>::current(); }
  static Host* currentOrNull() { return CurrentRegistration<Host>::currentOrNull(); }

  const HostOptions& options() const { return options_; }
  Clock& clock() { return *clock_; }
  VirtualClock* virtualClock();  // null with a real clock
  VgaDevice& vga() { return vga_; }
  BiosKeyboard& keyboard() { return keyboard_; }
  MouseDriver& mouse() { return mouse_; }
  Speaker& speaker() { return speaker_; }
  ScreenBackend& screen() { return *screen_; }
  HeadlessScreen* headlessScreen();  // null with the real window
  RecordingSink* soundRecorder();    // null unless sound is recorded
  InputScript& script();             // empty unless one was loaded

  // ---- Screen. The graphics programs open it when they set a graphics mode; the file
  // utilities never do. openScreen() is also "can a 640x480 16-colour screen be opened".
  bool openScreen();
  void closeScreen();
  bool screenOpen() const;

  // ---- Pump. One pass: backend input, script input due by now, typematic repeats, the
  // timer hook once for each tick passed, the mouse callback for each queued condition,
  // and a present when the picture changed and one is due (at most about 60 a second).
  void pump();
  // Waits for the next tick or input (an idle program's sleep), then pumps.
  void waitForTickOrInput();

  // ---- Polling BIOS/driver services. Each pumps first; two empty polls in one tick wait
  // for the next tick or input, so polling loops never spin a core.
  bool keyWaiting();                       // keyboard function 1
  std::optional<std::uint16_t> peekKey();  // keyboard function 1 with the key word
  std::uint16_t readKey();                 // keyboard function 0: waits for a key
  std::uint8_t shiftFlags();               // keyboard function 2 (no wait)
  MouseStatus mouseStatus();               // mouse function 3
  std::uint32_t biosTicks();               // 0:046Ch
  TimeOfDay timeOfDay();                   // DOS 2Ch
  CalendarDate date();                     // DOS 2Ah

  // ---- Waits (they pump while waiting).
  void delayMillis(std::uint32_t millis);
  void waitTicks(std::uint32_t ticks);
  void toneOn(std::uint32_t hz);
  void toneOff();
  void toneForMillis(std::uint32_t hz, std::uint32_t millis);
  void toneForTicks(std::uint32_t hz, std::uint32_t ticks);
  // Background tones (see Speaker): queued at once, played by the pump with exact lengths;
  // waitForQueuedTones is the foreground wait until the queue has played out.
  void queueTone(std::uint32_t hz, std::uint64_t lengthMicros);
  void waitForQueuedTones();

  // ---- "Interrupts". The timer hook stands for interrupt 1Ch: setTimerHook returns the
  // previous one (the saved vector), which a hook may chain to. Hooks and the mouse callback
  // run only from the pump, never while interrupts are disabled or while a hook runs.
  using TimerHook = std::function<void()>;
  TimerHook setTimerHook(TimerHook hook);
  void disableInterrupts() { ++interruptsOff_; }
  void enableInterrupts();
  bool interruptsEnabled() const { return interruptsOff_ == 0; }
  bool inInterrupt() const { return inHook_; }

  // ---- Window close and program exit.
  // Called (from the pump) when the user closes the window. Without one, the program ends
  // with exit code 0.
  void setCloseHook(std::function<void()> hook) { closeHook_ = std::move(hook); }
  [[noreturn]] void exitProgram(int code);

  // ---- Frames.
  void presentNow();
  const Frame& renderCurrentFrame();        // the picture as it would be presented now
  bool dumpFrame(const std::string& path);  // relative paths go under options().frameDir

  // ---- Per-host services (the kit, the DOS layer, ...): made on first use with Host&.
  template <class T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it == services_.end())
      it = services_.emplace(std::type_index(typeid(T)), std::make_shared<T>(*this)).first;
    return *static_cast<T*>(it->second.get());
  }

 private:
  // InputSink
  void keyEvent(Key key, bool down) override;
  void lockStates(std::uint8_t locks) override;
  void mouseMotion(int x, int y) override;
  void mouseButton(std::uint16_t buttonBit, bool down) override;
  void focusLost() override;
  void closeRequested() override;

  friend class InputScript;
  void afterPoll(bool empty);
  void checkScriptExhausted();
  void runHooks();
  void openAudioOnce();

  HostOptions options_;
  std::unique_ptr<Clock> clock_;
  VgaDevice vga_;
  BiosKeyboard keyboard_;
  MouseDriver mouse_;
  Speaker speaker_;
  RecordingSink* recorder_ = nullptr;
  bool audioTried_ = false;
  std::unique_ptr<ScreenBackend> screen_;
  std::unique_ptr<InputScript> script_;
  Frame frame_;

  TimerHook timerHook_;
  std::function<void()> closeHook_;
  bool closePending_ = false;
  int interruptsOff_ = 0;
  bool inHook_ = false;
  bool inPump_ = false;
  std::uint64_t ticksDone_ = 0;  // timer hook runs accounted for, in ticks since the origin
  std::uint64_t lastPresentMicros_ = 0;
  std::uint64_t presentedVga_ = 0, presentedMouse_ = 0;
  bool presentedOnce_ = false;
  // Empty-poll detection.
  std::uint64_t lastEmptyPollTick_ = ~0ull;
  MouseStatus lastMouseStatus_{};
  std::uint32_t lastTicksRead_ = ~0u;

  CurrentRegistration<Host> registration_{*this};
  // Declared last so services go before the devices they use.
  std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace host
