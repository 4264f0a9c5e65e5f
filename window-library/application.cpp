/*
 * Holds the root of the view tree and prepares queued events for the views. Events fetched through
 * the application pass afterGet, which does idle work for an empty event and rewrites hot keys as
 * commands. Hot keys and disabled commands both live in a CommandList, a linked list that owns its
 * entries; a command counts as enabled as long as it is not on the disabled list. Enabling or
 * disabling one is also broadcast from the application, so that controls can follow.
 */
#include "window-library/application.h"

#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/menu_bar.h"
#include "window-library/screen.h"
#include "window-library/text_view.h"

namespace winlib {

Application* gApplication = nullptr;
StatusLine* gStatusLine = nullptr;
MenuBar* gMenuBar = nullptr;
Desktop* gDesktop = nullptr;
View* gCriticalErrorDialog = nullptr;

// ---- CommandList ---------------------------------------------------------------------

CommandList::~CommandList() {
  while (first != nullptr) {
    CommandEntry* entry = first;
    first = entry->next;
    delete entry;
  }
}

void CommandList::push(CommandEntry* entry) {
  if (entry == nullptr) return;
  entry->next = first;
  first = entry;
}

namespace {

// link points at the pointer that leads to an entry, either the head or the next of the entry
// before, so removing the first needs no special case. With A, B, C and a match on B, link is A's
// next, which takes C before B is freed.
template <class Match>
bool removeFirst(CommandEntry*& head, Match match) {
  for (CommandEntry** link = &head; *link != nullptr; link = &(*link)->next) {
    if (match(**link)) {
      CommandEntry* gone = *link;
      *link = gone->next;
      delete gone;
      return true;
    }
  }
  return false;
}

}  // namespace

bool CommandList::removeByCommand(Command command) {
  return removeFirst(first, [command](const CommandEntry& e) { return e.command == command; });
}

bool CommandList::removeByKey(KeyCode key) {
  return removeFirst(first, [key](const CommandEntry& e) { return e.key == key; });
}

bool CommandList::containsCommand(Command command) const {
  for (const CommandEntry* e = first; e != nullptr; e = e->next)
    if (e->command == command) return true;
  return false;
}

// ---- Application ---------------------------------------------------------------------

Application::Application() : Group(0, 0, gMaxX + 1, gMaxY + 1, 0) {
  setName("Application");
  // A derived class builds these three after this constructor has run; a value stored earlier is
  // lost here.
  gStatusLine = nullptr;
  gMenuBar = nullptr;
  gDesktop = nullptr;
  hotKeys = std::make_unique<CommandList>();
  disabledCommands = std::make_unique<CommandList>();
  gApplication = this;
  state = static_cast<ViewState>(state | kStateVisible | kStateSelected | kStateFocused |
                                 kStateAppBit | kStateModal);
}

Application::~Application() {
  // The bar goes through the child list, so only while it is still one of the children.
  if (gMenuBar != nullptr) {
    for (View* c = first; c != nullptr; c = c->next) {
      if (c == gMenuBar) {
        destroyView(c);
        // Leaves the loop at once: c has been destroyed, so its next can no longer be read.
        break;
      }
    }
    gMenuBar = nullptr;
  }
  if (gStatusLine != nullptr) {
    destroyView(gStatusLine);
    gStatusLine = nullptr;
  }
  if (gDesktop != nullptr) {
    destroyView(gDesktop);
    gDesktop = nullptr;
  }
  destroyChildren();
  hotKeys.reset();
  disabledCommands.reset();
  if (gApplication == this) gApplication = nullptr;
}

void Application::onIdle() {
  if (gStatusLine != nullptr) gStatusLine->update(helpContext());
}

std::string Application::helpText(HelpContext context) {
  switch (context) {
    case kHelpDefault: return defaultHelpText();
    case kHelpAccept: return "Accept and continue";
    case kHelpPrint: return "Print this information";
    case kHelpMouseDrag: return "Release the mouse to stop dragging";
    case kHelpKeyDrag: return "Press Enter to Place, ESC to Cancel";
    case kHelpCancel: return "Cancel requested operation and continue";
    default: return {};
  }
}

void Application::beep() { host::kit().tone(440, 3); }

void Application::afterGet(Event& event) {
  if (event.what == kEventNone) {
    onIdle();
    sendMessage(current, kEventBroadcast, kBroadcastIdle, this);
    return;
  }
  if (event.what != kEventKey || hotKeys == nullptr) return;
  // The newest entry is tried first, because push adds at the front. An entry whose command is
  // disabled is passed over, so an older one with the same key can still match; if none does, the
  // event stays a key.
  for (const CommandEntry* e = hotKeys->first; e != nullptr; e = e->next) {
    if (e->key == event.code && isCommandEnabled(e->command)) {
      event.what = kEventCommand;
      event.code = e->command;
      return;
    }
  }
}

// Without a queue the event is empty, which still runs the idle work.
void Application::getEvent(Event& event) {
  if (gEventQueue != nullptr)
    gEventQueue->get(event);
  else
    event = Event{};
  afterGet(event);
}

void Application::getEventOfKind(Event& event, std::uint16_t kind) {
  if (gEventQueue != nullptr)
    gEventQueue->getOfKind(event, kind);
  else
    event = Event{};
  afterGet(event);
}

void Application::postEvent(const Event& event) {
  if (gEventQueue != nullptr) gEventQueue->put(event);
}

// A command is listed once at most, since enableCommand removes only the first match: with two
// entries a single enable would leave it off. The broadcast goes out even if nothing changed.
void Application::disableCommand(Command command) {
  if (disabledCommands != nullptr && !disabledCommands->containsCommand(command))
    disabledCommands->push(new CommandEntry(0, command));
  sendMessage(this, kEventBroadcast, kBroadcastDisabled, commandInfo(command));
}

void Application::enableCommand(Command command) {
  // Enabling a command that was never disabled is no error: the broadcast goes out alike.
  if (disabledCommands != nullptr) (void)disabledCommands->removeByCommand(command);
  sendMessage(this, kEventBroadcast, kBroadcastEnabled, commandInfo(command));
}

bool Application::isCommandEnabled(Command command) {
  return disabledCommands == nullptr || !disabledCommands->containsCommand(command);
}

// Command 0 asks whether the application itself is ready: both lists and the critical-error dialog
// must exist, and the dialog must be valid. For another command the group's answer stands.
bool Application::isValid(Command command) {
  if (!Group::isValid(command)) return false;
  if (command != 0) return true;
  return hotKeys != nullptr && disabledCommands != nullptr && gCriticalErrorDialog != nullptr &&
         gCriticalErrorDialog->isValid(0);
}

// The group's handling comes first, so quit is acted on here only if it is still unconsumed
// afterwards.
void Application::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what == kEventCommand && event.code == kCmdQuit) {
    consumeEvent(event);
    modalResult = kQuitResult;
  }
}

// Paints no background of its own, unlike Desktop::draw.
void Application::draw() { drawChildren(first, nullptr); }

// ---- Desktop -------------------------------------------------------------------------

Desktop::Desktop(int x, int y, int width, int height, int c) : Group(x, y, width, height, c) {
  setName("Desktop");
  // Assigned, not or'ed, so options set by Group are replaced.
  options = kOptSelectable | kOptRaiseOnSelect | kOptCenterX | kOptCenterY;
}

// Destroyed with the application's other children (destroyView of the application), the
// global must not go on naming it.
Desktop::~Desktop() {
  if (gDesktop == this) gDesktop = nullptr;
}

void Desktop::draw() {
  View::draw();
  drawChildren(first, nullptr);
}

void Desktop::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what != kEventCommand) return;
  if (event.code == kCmdNextWindow) {
    selectNextChild(false);
    consumeEvent(event);
  } else if (event.code == kCmdPrevWindow) {
    selectNextChild(true);
    consumeEvent(event);
  }
}

// The view must still exist after the run, as its owner is read then. One that still belongs to
// the desktop needs no repaint.
std::uint16_t Desktop::runModal(View* view) {
  const std::uint16_t result = Group::runModal(view);
  // A view inserted only for the run leaves a hole to paint over.
  if (view != nullptr && view->owner != this) redraw();
  return result;
}

}  // namespace winlib
