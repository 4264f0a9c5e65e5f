/*
 * Polls the mouse and keyboard, matches each pass against the six main buttons and the five
 * answers, and paints the screen those presses act on. Polling loops refresh gMouse, and the hit
 * tests read that copy instead of the driver. Pictures come from the archive on demand and stay in
 * their slots until released. A quit request is latched and reaches the loops as an endless Esc.
 * mouseReset has to run before mouseShow and mouseHide have any effect.
 */
#include "quiz/main_screen.h"

#include <optional>
#include <vector>

#include "host/bgi/bgi.h"
#include "host/core/host.h"
#include "quiz/boxes.h"
#include "quiz/graphics_archive.h"
#include "quiz/quiz_run.h"
#include "quiz/startup.h"

namespace ponderoo {

MouseState gMouse;

namespace {

// Indexed by Pic value, so the order must match the enum entry for entry: kPicLogo is 30, and
// VGA_LOGO.PIC is the 31st name. A slot inserted in one place only would shift the pictures after
// it.
constexpr std::string_view kPictureNames[kPictureSlots] = {
    "VGA_BK1.PIC",  "VGA_BK2.PIC",  "VGA_BK3.PIC",  "VGA_BAR.PIC",  "VGA_MAN1.PIC", "VGA_MAN2.PIC",
    "VGA_MAN3.PIC", "VGA_MAN4.PIC", "VGA_MAN5.PIC", "VGA_MAN6.PIC", "VGA_MAN7.PIC", "VGA_MAN8.PIC",
    "VGA_HVLG.PIC", "VGA_F1U.PIC",  "VGA_F2ON.PIC", "VGA_F2OF.PIC", "VGA_F4U.PIC",  "VGA_F5U.PIC",
    "VGA_F9U.PIC",  "VGA_ESCU.PIC", "VGA_F1D.PIC",  "VGA_F2D.PIC",  "VGA_F4D.PIC",  "VGA_F5D.PIC",
    "VGA_F9D.PIC",  "VGA_ESCD.PIC", "VGA_ECUP.PIC", "VGA_ECDN.PIC", "VGA_CAUP.PIC", "VGA_CADN.PIC",
    "VGA_LOGO.PIC", "VGA_OKUP.PIC", "VGA_OKDN.PIC", "VGA_WAUP.PIC", "VGA_WADN.PIC", "VGA_ABUP.PIC",
    "VGA_ABDN.PIC", "VGA_PGUU.PIC", "VGA_PGDU.PIC", "VGA_PGUD.PIC", "VGA_PGDD.PIC",
};

// An empty vector means the slot is not loaded; loadPicture never stores an empty one.
std::vector<std::uint8_t> gPictures[kPictureSlots];

bool gMousePresent = false, gPointerShown = false;
// Stays set until resetScreenState, so a box that swallows one Esc does not use the request up.
bool gQuitRequested = false;

// The six main buttons: place, key, up and down pictures (F2's up picture follows the sound).
struct MainButton {
  Rect rect;
  std::uint16_t key;
  Pic up, down;
};
constexpr MainButton kMainButtons[6] = {
    {kHelpButton, kKeyF1, kPicF1Up, kPicF1Down},    {kSoundButton, kKeyF2, kPicF2On, kPicF2Down},
    {kNewTestButton, kKeyF4, kPicF4Up, kPicF4Down}, {kPrintButton, kKeyF5, kPicF5Up, kPicF5Down},
    {kAboutButton, kKeyF9, kPicF9Up, kPicF9Down},   {kQuitButton, kKeyEsc, kPicEscUp, kPicEscDown},
};
// Indexes into kMainButtons, in the same order as its rows.
enum { kHelp, kSound, kNewTest, kPrint, kAbout, kQuit };

Pic soundUpPicture() { return gSoundOn != 0 ? kPicF2On : kPicF2Off; }

// The answer keys: "1" to "5", "A" to "E", "a" to "e" and the keypad digits with Num Lock.
constexpr std::uint16_t kAnswerKeys[5][4] = {
    {0x0231, 0x1E41, 0x1E61, 0x4F31}, {0x0332, 0x3042, 0x3062, 0x5032},
    {0x0433, 0x2E43, 0x2E63, 0x5133}, {0x0534, 0x2044, 0x2064, 0x4B34},
    {0x0635, 0x1245, 0x1265, 0x4C35},
};

// The fifth row of pixels is the middle one: slot 0 covers rows 197 to 205, and the strict hit
// test accepts rows 198 to 204.
Rect answerRect(int slot) { return {gAnswerX1, kAnswerTop[slot], gAnswerX2, kAnswerTop[slot] + 8}; }

// A key wins over a press in the same pass. readKey's 0 for no key matches no button, since none
// has 0 as its key word.
Trigger triggered(const Rect& r, std::uint16_t key, std::uint16_t wanted) {
  if (key == wanted) return Trigger::Key;
  if (gMouse.buttons != 0 && mouseInRect(r)) return Trigger::Mouse;
  return Trigger::None;
}

// Fills one pixel beyond the answer's rectangle on both sides and leaves the fill colour changed;
// chooseAnswer sets it back to the face colour.
void drawAnswerBar(int slot, int fill, int text) {
  const Rect r = answerRect(slot);
  host::Bgi& g = host::bgi();
  g.setSolidFill(fill);
  g.bar(r.x1 - 1, r.y1, r.x2 + 1, r.y2);
  g.setColor(text);
  g.outTextXY(r.x1, r.y1 + 1, gAnswers[static_cast<std::size_t>(slot)]);
}

// An answer chosen by key or by a press on it.
void chooseAnswer(int slot, Trigger trigger) {
  host::Host& h = host::Host::current();
  {
    PointerHidden hidden;
    drawAnswerBar(slot, gColours.choosingFill, gColours.choosingText);
  }
  h.delayMillis(40);
  const Rect r = answerRect(slot);
  // Polls at least once, so the test after the loop sees a fresh position. With no button held, as
  // after most key presses, it ends at once.
  do mouseGetState(gMouse);
  while (gMouse.buttons != 0 && mouseInRect(r));
  {
    PointerHidden hidden;
    drawAnswerBar(slot, gColours.questionArea, gColours.answer);
  }
  // A key always counts; a press counts only if the pointer is still inside on leaving the loop,
  // so dragging off the answer cancels it.
  if (trigger == Trigger::Key || mouseInRect(r)) scoreAnswer(slot);
  host::bgi().setSolidFill(gColours.face);
}

// The strip is reset after the main screen is drawn, and the keyboard is emptied last, so keys
// typed during the redraw are not taken as answers.
void startNewTest() {
  drawMainScreen(false);
  resetProgressStrip();
  startQuiz();
  gRunning = true;
  readQuestion();
  PointerHidden hidden;
  drawQuestion();
  drawAnswers();
  flushKeyboard();
}

}  // namespace

std::string_view pictureName(Pic slot) { return kPictureNames[slot]; }

bool pictureLoaded(Pic slot) { return !gPictures[slot].empty(); }

namespace {
void loadPicture(Pic slot) {
  const std::optional<std::filesystem::path> archive = findProgramFile("GRAPHICS.PDR");
  if (!archive) quitWithMessage("Error loading graphics image!\n");
  ArchiveLoad load = LoadHLIBFile(*archive, pictureName(slot));
  if (load.status == LoadStatus::Fatal) quitWithMessage(load.fatalMessage);
  // An entry of unpacked size 0 loads successfully but with no bytes. It is refused here because
  // an empty slot would count as not loaded.
  if (!load.loaded() || load.bytes.empty()) quitWithMessage("Error loading graphics image!\n");
  gPictures[slot] = std::move(load.bytes);
}
}  // namespace

void loadPictureIfEmpty(Pic slot) {
  if (!pictureLoaded(slot)) loadPicture(slot);
}

void putPicture(Pic slot, int x, int y) {
  if (!pictureLoaded(slot)) loadPicture(slot);
  // A damaged picture draws nothing rather than garbage.
  (void)host::bgi().putImage(x, y, gPictures[slot]);
}

// Loads slots 0 to 29 afresh even when they are full; later slots wait for their first use.
void loadScreenPictures() {
  for (int i = 0; i < kScreenPictures; ++i) loadPicture(static_cast<Pic>(i));
}

// Emptied slots count as not loaded, so the next putPicture fetches its picture again.
void releasePictures() {
  for (std::vector<std::uint8_t>& p : gPictures) p = {};
}

int mouseReset() {
  const int buttons = host::Host::current().mouse().reset();
  gMousePresent = buttons != 0;
  gPointerShown = false;
  return buttons;
}

// A repeated show is dropped here, which keeps calls to the driver paired.
void mouseShow() {
  if (!gMousePresent || gPointerShown) return;
  host::Host::current().mouse().show();
  gPointerShown = true;
}

// PointerHidden calls this only while the pointer is shown, so nested drawing steps send the
// driver a single hide.
void mouseHide() {
  if (!gMousePresent) return;
  host::Host::current().mouse().hide();
  gPointerShown = false;
}

bool pointerShown() { return gPointerShown; }

void mouseGetState(MouseState& state) {
  host::Host& h = host::Host::current();
  const host::MouseStatus s = h.mouseStatus();
  // Without a driver the buttons read as 0, so no mouse trigger can fire.
  state = {s.x, s.y, h.mouse().present() ? s.buttons : std::uint16_t{0}};
}

// Tests gMouse, so a caller must have polled into it first.
bool mouseInRect(const Rect& r) {
  return r.x1 < gMouse.x && gMouse.x < r.x2 && r.y1 < gMouse.y && gMouse.y < r.y2;
}

bool keyWaiting() { return gQuitRequested || host::Host::current().keyWaiting(); }

std::uint16_t readKey() {
  if (gQuitRequested) return kKeyEsc;
  host::Host& h = host::Host::current();
  if (!h.keyWaiting()) return 0;
  std::uint16_t key = h.readKey();
  constexpr std::uint8_t kCtrlAlt = host::kShiftCtrl | host::kShiftAlt;
  // Both modifiers must be down, hence the comparison with the whole mask. The extra bit keeps the
  // word from matching a plain key: 0x3B00 would become 0xBB00.
  if ((h.shiftFlags() & kCtrlAlt) == kCtrlAlt) key |= 0x8000;
  return key;
}

// Asks the host directly: after a quit request this module's keyWaiting stays true, and a loop on
// it would never end.
void flushKeyboard() {
  host::Host& h = host::Host::current();
  while (h.keyWaiting()) (void)h.readKey();  // dropped on purpose
}

void requestQuit() { gQuitRequested = true; }

bool quitRequested() { return gQuitRequested; }

void drawPanel(int x1, int y1, int x2, int y2) {
  PointerHidden hidden;
  host::Bgi& g = host::bgi();
  g.setSolidFill(gColours.face);
  g.bar(x1, y1, x2, y2);
  g.setColor(gColours.highlight);
  for (int i = 0; i < 3; ++i) g.line(x1, y1 + i, x2 - 2 - i, y1 + i);
  // The ends step back to leave a mitred corner: for kMessageBox, with y2 = 229, the left columns
  // end at rows 228, 227, 227 and 226.
  const int columnEnd[4] = {y2 - 1, y2 - 2, y2 - 2, y2 - 3};
  for (int i = 0; i < 4; ++i) g.line(x1 + i, y1 + 3, x1 + i, columnEnd[i]);
  g.setColor(gColours.shadow);
  // The bottom shadow rows start further left going down, meeting the highlight: for x1 = 142 at
  // columns 145, 143 and 142.
  const int rowStart[3] = {x1 + 3, x1 + 1, x1};
  for (int i = 0; i < 3; ++i) g.line(rowStart[i], y2 - 2 + i, x2, y2 - 2 + i);
  const int columnTop[4] = {y1 + 3, y1 + 2, y1 + 1, y1};
  for (int i = 0; i < 4; ++i) g.line(x2 - 4 + i, y2 - 3, x2 - 4 + i, columnTop[i]);
  g.line(x2, y2 - 3, x2, y1);
  // A frame two pixels thick, inset from the bevel: for kMessageBox it spans columns 155 to 482
  // and rows 130 to 219.
  g.setColor(gColours.groove);
  g.line(x1 + 13, y1 + 11, x2 - 15, y1 + 11);
  g.line(x1 + 13, y1 + 12, x2 - 15, y1 + 12);
  g.line(x1 + 13, y1 + 13, x1 + 13, y2 - 10);
  g.line(x1 + 14, y1 + 13, x1 + 14, y2 - 10);
  g.line(x1 + 15, y2 - 11, x2 - 15, y2 - 11);
  g.line(x1 + 15, y2 - 10, x2 - 15, y2 - 10);
  g.line(x2 - 16, y2 - 12, x2 - 16, y1 + 13);
  g.line(x2 - 15, y2 - 12, x2 - 15, y1 + 13);
}

// For x1 = 142, x2 = 497 and text 80 pixels wide, the start is 142 + 275 / 2 = 279. Text wider
// than the span begins left of x1.
void drawCentredText(int x1, int x2, int y, std::string_view text) {
  host::bgi().outTextXY(x1 + (x2 - x1 - host::Bgi::textWidth(text)) / 2, y, text);
}

void drawMainScreen(bool withBackgrounds) {
  PointerHidden hidden;
  if (withBackgrounds) {
    putPicture(kPicBk1, 0, 0);
    putPicture(kPicBk2, 0, 151);
    putPicture(kPicBk3, 0, 345);
  }
  putPicture(kPicLogo, 22, 32);
  releaseMainButtons();
  putPicture(kPicMakersLogo, 35, 295);
  putPicture(kPicBar, 15, 455);
  host::Bgi& g = host::bgi();
  g.setSolidFill(gColours.questionArea);
  g.bar(kQuestionArea.x1, kQuestionArea.y1, kQuestionArea.x2, kQuestionArea.y2);
  g.setSolidFill(gColours.face);
}

void resetProgressStrip() {
  PointerHidden hidden;
  // The background goes down first so that the bar and the first figure end up on top of it.
  putPicture(kPicBk3, 0, 345);
  putPicture(kPicBar, 15, 455);
  putPicture(kPicMan1, kFigureX[0], kFigureY);
}

// Neither this nor releaseMainButtons hides the pointer, so the caller should hold a
// PointerHidden, as drawMainScreen does.
void pressMainButtons() {
  for (const MainButton& b : kMainButtons) putPicture(b.down, b.rect.x1, b.rect.y1);
}

void releaseMainButtons() {
  for (const MainButton& b : kMainButtons)
    putPicture(b.up == kPicF2On ? soundUpPicture() : b.up, b.rect.x1, b.rect.y1);
}

bool pressButton(const Rect& r, Pic down, Pic up, Trigger trigger) {
  host::Host& h = host::Host::current();
  {
    PointerHidden hidden;
    putPicture(down, r.x1, r.y1);
  }
  h.delayMillis(40);
  // The pointer is visible again during this wait, and the last poll decides whether a mouse press
  // counts.
  do mouseGetState(gMouse);
  while (gMouse.buttons != 0 && mouseInRect(r));
  {
    PointerHidden hidden;
    putPicture(up, r.x1, r.y1);
  }
  return trigger == Trigger::Key || mouseInRect(r);
}

void waitForOkButton(const Rect& r) {
  constexpr std::uint16_t kKeyO = 0x184F, kKeyLowerO = 0x186F;
  for (;;) {
    mouseGetState(gMouse);
    const std::uint16_t key = readKey();
    Trigger trigger = Trigger::None;
    if (key == kKeyEsc || key == kKeyO || key == kKeyLowerO || key == kKeyEnter)
      trigger = Trigger::Key;
    else if (gMouse.buttons != 0 && mouseInRect(r))
      trigger = Trigger::Mouse;
    if (trigger != Trigger::None && pressButton(r, kPicOkDown, kPicOkUp, trigger)) return;
  }
}

void runMainLoop() {
  host::Host& h = host::Host::current();
  flushKeyboard();
  installCriticalErrorHandler();
  showStartPrompt();
  for (;;) {
    mouseGetState(gMouse);
    const std::uint16_t key = readKey();
    Trigger t = Trigger::None;
    const MainButton* b = kMainButtons;
    // At most one command runs per pass, and the buttons are tested before the answers.
    if ((t = triggered(b[kHelp].rect, key, b[kHelp].key)) != Trigger::None) {
      if (pressButton(b[kHelp].rect, b[kHelp].down, b[kHelp].up, t)) showHelp();
    } else if ((t = triggered(b[kSound].rect, key, b[kSound].key)) != Trigger::None) {
      {
        // Does not use pressButton, because the up picture depends on the setting: gSoundOn must
        // change before soundUpPicture is asked.
        PointerHidden hidden;
        putPicture(kPicF2Down, kSoundButton.x1, kSoundButton.y1);
      }
      h.delayMillis(40);
      do mouseGetState(gMouse);
      while (gMouse.buttons != 0 && mouseInRect(kSoundButton));
      if (t == Trigger::Key || mouseInRect(kSoundButton)) gSoundOn = gSoundOn != 0 ? 0 : 1;
      PointerHidden hidden;
      putPicture(soundUpPicture(), kSoundButton.x1, kSoundButton.y1);
    } else if ((t = triggered(b[kNewTest].rect, key, b[kNewTest].key)) != Trigger::None) {
      if (pressButton(b[kNewTest].rect, b[kNewTest].down, b[kNewTest].up, t)) startNewTest();
    } else if ((t = triggered(b[kPrint].rect, key, b[kPrint].key)) != Trigger::None) {
      if (pressButton(b[kPrint].rect, b[kPrint].down, b[kPrint].up, t)) {
        if (printerReady())
          printQuestionFile();
        else
          showPrinterError();
      }
    } else if ((t = triggered(b[kAbout].rect, key, b[kAbout].key)) != Trigger::None) {
      if (pressButton(b[kAbout].rect, b[kAbout].down, b[kAbout].up, t)) {
        h.delayMillis(40);
        showAboutBox(AboutForm::Full);
      }
    } else if ((t = triggered(b[kQuit].rect, key, b[kQuit].key)) != Trigger::None) {
      // A key trigger cannot be cancelled, so the Esc that follows a quit request always gets
      // through here and ends the loop.
      if (pressButton(b[kQuit].rect, b[kQuit].down, b[kQuit].up, t)) {
        h.delayMillis(40);
        return;
      }
    } else if (gRunning) {
      for (int slot = 0; slot < 5; ++slot) {
        t = Trigger::None;
        for (std::uint16_t k : kAnswerKeys[slot])
          if (key == k) t = Trigger::Key;
        if (t == Trigger::None && gMouse.buttons != 0 && mouseInRect(answerRect(slot)))
          t = Trigger::Mouse;
        if (t != Trigger::None) {
          chooseAnswer(slot, t);
          // chooseAnswer has polled gMouse anew, so testing further slots could take the same
          // press for a second answer.
          break;
        }
      }
    }
  }
}

// Mouse calls do nothing after this until mouseReset finds a driver again. gSoundOn and gRunning
// are not touched.
void resetScreenState() {
  gMouse = {};
  gMousePresent = gPointerShown = gQuitRequested = false;
  releasePictures();
}

}  // namespace ponderoo
