// ponderoo's screen: the fixed layout of the 640x480 screen, the picture slots loaded from
// GRAPHICS.PDR, the main screen, the bevelled panel every box is drawn on, centred text, the
// layers over the mouse driver and the BIOS keyboard, the press protocol of every picture
// button, and the main loop that turns keys and presses into the six commands and answers.
//
// Drawing. Every drawing step hides the pointer before and shows it after, one hide to one
// show (PointerHidden). Hit tests are strict: a rectangle's border lines are outside it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ponderoo {

// Inclusive corners, pixels.
struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// ---- Layout.
inline constexpr Rect kHelpButton{36, 123, 132, 141};
inline constexpr Rect kSoundButton{36, 151, 132, 169};
inline constexpr Rect kNewTestButton{36, 179, 132, 197};
inline constexpr Rect kPrintButton{36, 207, 132, 225};
inline constexpr Rect kAboutButton{36, 235, 132, 253};
inline constexpr Rect kQuitButton{36, 263, 132, 281};
inline constexpr Rect kQuestionArea{237, 65, 562, 268};
inline constexpr Rect kDialogRect{73, 51, 567, 300};
inline constexpr Rect kScoreBox{128, 51, 514, 238};
inline constexpr Rect kMessageBox{142, 119, 497, 229};
inline constexpr Rect kMessageBoxButton{271, 195, 367, 213};
inline constexpr Rect kScoreOkButton{273, 205, 369, 223};
inline constexpr int kAnswerTop[5] = {197, 211, 225, 239, 253};  // each answer is 9 rows high
inline constexpr int kFigureX[8] = {20, 96, 172, 248, 324, 400, 476, 542};
inline constexpr int kFigureY = 350;
inline constexpr int kThermometerLeft = 17, kThermometerTop = 456, kThermometerBottom = 467;
inline constexpr int kThermometerTrack = 605;  // pixels at most

// ---- Pictures: the 41 slots, each named by its archive entry.
enum Pic : int {
  kPicBk1,
  kPicBk2,
  kPicBk3,
  kPicBar,
  kPicMan1,
  kPicMan2,
  kPicMan3,
  kPicMan4,
  kPicMan5,
  kPicMan6,
  kPicMan7,
  kPicMan8,
  kPicMakersLogo,
  kPicF1Up,
  kPicF2On,
  kPicF2Off,
  kPicF4Up,
  kPicF5Up,
  kPicF9Up,
  kPicEscUp,
  kPicF1Down,
  kPicF2Down,
  kPicF4Down,
  kPicF5Down,
  kPicF9Down,
  kPicEscDown,
  kPicPrintEscUp,
  kPicPrintEscDown,
  kPicCloseUp,
  kPicCloseDown,
  kPicLogo,
  kPicOkUp,
  kPicOkDown,
  kPicWarrantyUp,
  kPicWarrantyDown,
  kPicAboutUp,
  kPicAboutDown,
  kPicPageUpUp,
  kPicPageDownUp,
  kPicPageUpDown,
  kPicPageDownDown,
  kPictureSlots
};
// The first kScreenPictures slots are the ones loadScreenPictures loads, in its order.
inline constexpr int kScreenPictures = kPicLogo;
std::string_view pictureName(Pic slot);
// Draws the slot's picture with its top-left corner at (x, y), loading it first when its
// slot is empty; a picture that cannot be loaded is fatal ("Error loading graphics
// image!\n", or the archive's own message).
void putPicture(Pic slot, int x, int y);
bool pictureLoaded(Pic slot);
void loadScreenPictures();
void releasePictures();

// ---- Mouse layer (driver functions 0-3).
struct MouseState {
  int x = 0, y = 0;
  std::uint16_t buttons = 0;  // any bit: a button is held
};
extern MouseState gMouse;
// Driver reset: the number of buttons, 0 without a driver (then nothing is shown or hidden).
[[nodiscard]] int mouseReset();
void mouseShow();
void mouseHide();
// Whether the pointer is on the screen now (false without a driver).
bool pointerShown();
void mouseGetState(MouseState& state);  // called in every pass of every polling loop
// The last state's pointer strictly inside r.
bool mouseInRect(const Rect& r);
// One hide to one show around a drawing step. Only a pointer on the screen is hidden, so that
// steps inside a box that keeps it hidden (the print run, the critical-error box) leave it
// hidden, and the show at the box's end finds the driver's count as the hide left it.
class PointerHidden {
 public:
  PointerHidden() : hid_(pointerShown()) {
    if (hid_) mouseHide();
  }
  ~PointerHidden() {
    if (hid_) mouseShow();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  bool hid_;
};
// Loads the slot's picture when its slot is empty (fatal as putPicture's load is).
void loadPictureIfEmpty(Pic slot);

// ---- Keyboard layer (BIOS keyboard functions 0-2); key words as the BIOS gives them.
inline constexpr std::uint16_t kKeyF1 = 0x3B00, kKeyF2 = 0x3C00, kKeyF4 = 0x3E00, kKeyF5 = 0x3F00,
                               kKeyF9 = 0x4300, kKeyEsc = 0x011B, kKeyEnter = 0x1C0D;
bool keyWaiting();
// Never waits: 0 when no key waits, else the key word, bit 15 set when Ctrl and Alt are both
// held. Once the window's close button was pressed, Esc, so every box closes and the main
// loop quits as with the key.
std::uint16_t readKey();
void flushKeyboard();
// The window's close button: from now on the program takes its way out as on Esc.
void requestQuit();
bool quitRequested();

// ---- Drawing.
void drawPanel(int x1, int y1, int x2, int y2);
void drawCentredText(int x1, int x2, int y, std::string_view text);
void drawMainScreen(bool withBackgrounds);
void resetProgressStrip();
// The six main buttons in their down look while a box is open, and up again.
void pressMainButtons();
void releaseMainButtons();

// ---- Buttons.
enum class Trigger { None, Key, Mouse };
// The press protocol of a picture button after its trigger: down picture, 40 ms, wait while
// a button is held inside, up picture. False when a mouse press ended outside (cancelled).
bool pressButton(const Rect& r, Pic down, Pic up, Trigger trigger);

// Waits for Esc, "O", "o", Enter or a press on the OK button at r, and runs the press
// protocol on it (a release outside goes back to waiting).
void waitForOkButton(const Rect& r);

// The main loop; returns when quit is chosen.
void runMainLoop();

// Everything of the screen module as at start (for runs in one process).
void resetScreenState();

}  // namespace ponderoo
