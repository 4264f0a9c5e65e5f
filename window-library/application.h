// The root of the view tree and the source of all events (Application), the group between
// the menu bar and the status line that holds the windows and runs dialogs modally
// (Desktop), and the small list behind the hot keys and the disabled commands (CommandList).
// A program derives its own application class that builds the status line, the menu bar and
// the desktop, inserts them into the application and sets the globals below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "window-library/group.h"

namespace winlib {

class MenuBar;
class StatusLine;
class Desktop;
class Application;

// All null until set; gApplication by the Application constructor, the other three by the
// program's application class when it builds them (the constructor clears them).
extern Application* gApplication;
extern StatusLine* gStatusLine;
extern MenuBar* gMenuBar;
extern Desktop* gDesktop;

// The critical-error box's dialog, registered by the box when it builds it and cleared when
// it destroys it; the application's validity test asks it.
extern View* gCriticalErrorDialog;

// A command number carried in a broadcast's info pointer (broadcasts 8 and 9), and back.
inline void* commandInfo(Command command) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(command));
}
inline Command infoCommand(const Event& event) {
  return static_cast<Command>(reinterpret_cast<std::uintptr_t>(event.infoPointer));
}

// What the quit command leaves as the application's modal result.
inline constexpr std::uint16_t kQuitResult = 236;

struct CommandEntry {
  CommandEntry(KeyCode keyCode, Command cmd) : key(keyCode), command(cmd) {}
  CommandEntry(KeyCode keyCode, Command cmd, CommandEntry* link)
      : key(keyCode), command(cmd), next(link) {}

  KeyCode key = 0;  // 0 when unused
  Command command = 0;
  CommandEntry* next = nullptr;
};

// Owns its entries; new ones go to the front.
class CommandList {
 public:
  CommandList() = default;
  virtual ~CommandList();
  CommandList(const CommandList&) = delete;
  CommandList& operator=(const CommandList&) = delete;

  void push(CommandEntry* entry);  // takes ownership
  // Unlink and free the first entry with that command (key code); false when there is none.
  [[nodiscard]] bool removeByCommand(Command command);
  [[nodiscard]] bool removeByKey(KeyCode key);
  bool containsCommand(Command command) const;

  CommandEntry* first = nullptr;
};

class Application : public Group {
 public:
  Application();            // the whole screen, colour 0
  ~Application() override;  // menu bar, status line, desktop, then the lists

  std::unique_ptr<CommandList> hotKeys;           // (key code, command)
  std::unique_ptr<CommandList> disabledCommands;  // (0, command)

  // ---- Operations added by the application.
  virtual void onIdle();  // the status line follows the current help context
  virtual std::string helpText(HelpContext context);
  virtual void beep();                        // 440 Hz for 3 ticks
  virtual std::string defaultHelpText() = 0;  // the program's status text for context 0

  // ---- Overridden operations.
  void getEvent(Event& event) override;
  void getEventOfKind(Event& event, std::uint16_t kind) override;
  void postEvent(const Event& event) override;
  void disableCommand(Command command) override;
  void enableCommand(Command command) override;
  bool isCommandEnabled(Command command) override;
  [[nodiscard]] bool isValid(Command command) override;
  void handleEvent(Event& event) override;
  void draw() override;

 private:
  void afterGet(Event& event);  // idle work for the empty event, hot keys into commands
};

class Desktop : public Group {
 public:
  Desktop(int x, int y, int width, int height, int colour);
  ~Desktop() override;

  void draw() override;
  void handleEvent(Event& event) override;
  std::uint16_t runModal(View* view) override;
};

}  // namespace winlib
