// The answer to DOS critical errors (drive not ready, write-protected disk, printer out of
// paper, ...): the handler classifies the error by its extended error information, shows the
// message in a small "Error" dialog with Retry and Cancel (or other configured buttons) and
// answers retry or fail. Other code reads and clears the last error code afterwards
// (takeError); the printing code uses the same box for its own messages with other buttons.
//
// Lifetime: one box, made at start-up before the first DOS call that may fail and kept to
// the end; it installs the handler and becomes gCriticalErrorBox, and its destructor puts
// back what was there before. It shows itself on the desktop (gDesktop): while there is
// none, a critical error simply fails the call.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/dos/dos.h"
#include "window-library/view.h"

namespace host {
struct CriticalError;
enum class CriticalAnswer;
}  // namespace host

namespace winlib {

class Button;
class Dialog;
class FramedTextView;

inline constexpr Command kCmdRetry = 4;

// Answers to DOS.
inline constexpr std::uint16_t kCriticalIgnore = 0;
inline constexpr std::uint16_t kCriticalRetry = 1;
inline constexpr std::uint16_t kCriticalAbort = 2;
inline constexpr std::uint16_t kCriticalFail = 3;

// Button indices.
inline constexpr std::uint16_t kCriticalButtonOk = 0;
inline constexpr std::uint16_t kCriticalButtonCancel = 1;
inline constexpr std::uint16_t kCriticalButtonRetry = 2;

// Where an extended error happened (function 59h, BH).
inline constexpr std::uint8_t kLocusUnknown = 1;
inline constexpr std::uint8_t kLocusBlockDevice = 2;
inline constexpr std::uint8_t kLocusNetwork = 3;
inline constexpr std::uint8_t kLocusSerialDevice = 4;
inline constexpr std::uint8_t kLocusMemory = 5;

// ---- The run time's interrupt 24h hook.
//
// What the DOS layer reports for an I/O failure it maps to a critical error: the error value
// DOS hands the handler, the device information (low byte: the drive number, 0 = A; bit 15
// set when the error is not on a disk), the extended error information (function 59h) of
// that moment, and the failing device header's attribute word (bit 15: a character device,
// the printer).
struct CriticalErrorReport {
  std::uint16_t errorValue = 0;
  std::uint16_t deviceInfo = 0;
  std::uint16_t extendedCode = 0;
  std::uint8_t errorClass = 0;
  std::uint8_t suggestedAction = 0;
  std::uint8_t locus = 0;
  std::uint16_t deviceAttribute = 0;
};

// Answers kCriticalIgnore, kCriticalRetry, kCriticalAbort or kCriticalFail.
using CriticalErrorHandler = std::function<std::uint16_t(const CriticalErrorReport&)>;

// Installs the handler a program answers critical errors with; returns the one before.
CriticalErrorHandler installCriticalErrorHandler(CriticalErrorHandler handler);
// What the DOS layer (and a test injecting a fault) calls for each critical error: the
// installed handler's answer, or fail when none is installed (DOS's own default handling).
[[nodiscard]] std::uint16_t raiseCriticalError(const CriticalErrorReport& report);

// The DOS layer's view of a failed call (host/dos) as the handler sees it: the error value
// and the drive, with the extended error DOS gives for a critical error (the value plus 13h),
// on a block device, or for the printer (a character device) on a serial device with bit 15
// of the device information set. And the handler's answer back (retry, else fail).
CriticalErrorReport criticalErrorReportFor(const host::CriticalError& error);
host::CriticalAnswer criticalAnswerFor(std::uint16_t answer);

class CriticalErrorBox {
 public:
  // Seven colours: light and dark bevel, text, background, button outline, inactive title,
  // highlight (title bar, hot letters).
  using Colours = std::array<std::uint16_t, 7>;

  struct Mode {
    std::uint16_t mode = 0;  // 0 no dialog, 1 one button, 2 two buttons
    std::uint16_t firstButton = 0, firstResult = 0;
    std::uint16_t secondButton = 0, secondResult = 0;
  };

  CriticalErrorBox();
  virtual ~CriticalErrorBox();
  CriticalErrorBox(const CriticalErrorBox&) = delete;
  CriticalErrorBox& operator=(const CriticalErrorBox&) = delete;

  // Each returns 1 and changes nothing for an index outside 0 to 2 or a result outside 0 to
  // 3, else sets the mode and returns 0.
  [[nodiscard]] int setTwoButtons(std::uint16_t firstIndex, std::uint16_t firstResult,
                                  std::uint16_t secondIndex, std::uint16_t secondResult);
  [[nodiscard]] int setOneButton(std::uint16_t index, std::uint16_t result);
  [[nodiscard]] int setNoDialog(std::uint16_t result);
  // So a caller can put the configuration back with the setters afterwards.
  Mode getMode() const;

  // The last critical error's DOS error value, cleared by the call (and by a retry).
  std::uint16_t takeError();

  // Shows the text with the configured buttons and returns the answer (0 to 3).
  [[nodiscard]] std::uint16_t show(std::string_view text);

  // The critical-error handler: classifies, remembers the error and asks the user.
  [[nodiscard]] std::uint16_t handleCriticalError(const CriticalErrorReport& report);

  // Replaces the seven colours and gives them to the dialog, its frame and the buttons.
  void setColors(const Colours& colours);
  const Colours& colors() const { return colours_; }

  // The message table: its text for an index (empty outside it), the index chosen for a
  // locus and extended code, and the formatted message.
  static std::string_view messageText(int index);
  static int messageIndex(std::uint8_t locus, std::uint16_t extendedCode);
  static std::string formatMessage(int index, std::uint16_t extendedCode, char driveLetter);

  Dialog* dialog() const { return dialog_; }
  FramedTextView* messageLine() const { return messageLine_; }
  Button* button(std::uint16_t index) const { return index < 3 ? buttons_[index] : nullptr; }
  bool busy() const { return busy_ != 0; }

 protected:
  virtual void beforeShow();
  virtual void afterShow();

 private:
  class ShowScope;

  Colours colours_{15, 10, 0, 11, 0, 0, 1};
  std::uint16_t firstResult_ = 0, secondResult_ = 0;
  std::uint16_t firstButton_ = 0, secondButton_ = 0;
  std::uint16_t mode_ = 0;
  std::uint16_t lastError_ = 0;
  std::uint16_t busy_ = 0;
  Dialog* dialog_ = nullptr;
  std::array<Button*, 3> buttons_{};
  FramedTextView* messageLine_ = nullptr;

  CriticalErrorHandler previousHandler_;
  host::CriticalHandler previousDosHandler_;  // the DOS layer's handler before the box
  CriticalErrorBox* previous_ = nullptr;
};

extern CriticalErrorBox* gCriticalErrorBox;

}  // namespace winlib
