// The about box, the help viewer, the message box and the critical-error handler with its
// two boxes (see boxes.h).
#include <cstdint>
#include <vector>

#include "host/bgi/bgi.h"
#include "host/core/host.h"
#include "quiz/boxes.h"
#include "quiz/main_screen.h"
#include "quiz/startup.h"

namespace ponderoo {

namespace {

// Draws modal boxes over the main screen and polls keyboard and mouse until a key or button ends
// each one. Boxes built on BoxPanel save the covered screen on construction and put it back on
// destruction; the about box does the same by hand, and only in its full form. The warranty and
// help texts share one viewer: a ViewerLayout gives the geometry, runViewer turns input into a
// Scroll, and scrollBy moves the text and the caller's top line. The critical-error handler uses
// the same panels but takes typed letters only, and leaves a flag behind when a character device
// is aborted.
constexpr std::uint16_t kKeyUp = 0x4800, kKeyLeft = 0x4B00, kKeyPad8 = 0x4838, kKeyPad4 = 0x4B34;
constexpr std::uint16_t kKeyDown = 0x5000, kKeyRight = 0x4D00, kKeyPad2 = 0x5032, kKeyPad6 = 0x4D36;
// Each value is a BIOS key word with the scan code in the high byte and the character in the low
// one. A keypad key with Num Lock on therefore needs its own entry: 4900h is PgUp, while 4939h is
// the same scan code with the character "9".
constexpr std::uint16_t kKeyPgUp = 0x4900, kKeyPad9 = 0x4939, kKeyPgDn = 0x5100, kKeyPad3 = 0x5133;
constexpr std::uint16_t kKeyO = 0x184F, kKeyLowerO = 0x186F, kKeyW = 0x1157, kKeyLowerW = 0x1177,
                        kKeyA = 0x1E41, kKeyLowerA = 0x1E61, kKeyC = 0x2E43, kKeyLowerC = 0x2E63,
                        kKeyR = 0x1352, kKeyLowerR = 0x1372;

// These rectangles are both the area tested for a mouse press and the place of the button's
// picture, drawn at x1, y1. Both corners count, so 382 to 478 is 97 columns. Moving a rectangle
// moves its picture and its hit area together.
constexpr Rect kCreditsOk{382, 266, 478, 283};
constexpr Rect kCreditsWarranty{161, 266, 257, 283};
constexpr Rect kWarrantyAbout{103, 258, 199, 276};
constexpr Rect kWarrantyPageUp{215, 258, 311, 276};
constexpr Rect kWarrantyPageDown{327, 258, 423, 276};
constexpr Rect kWarrantyOk{439, 258, 535, 276};
constexpr Rect kHelpClose{133, 258, 229, 276};
constexpr Rect kHelpPageUp{271, 258, 367, 276};
constexpr Rect kHelpPageDown{409, 258, 505, 276};

// The text between the panel's grooves; the scrolled blocks reach one column further.
constexpr int kTextLeft = 88, kTextRight = 550, kLastLineTop = 233, kLineStep = 11;

bool isOneOf(std::uint16_t key, std::initializer_list<std::uint16_t> keys) {
  for (std::uint16_t k : keys)
    if (key == k) return true;
  return false;
}

// The key is tested first, so it wins when a key and a mouse press arrive in the same pass. The
// mouse part looks only at gMouse, so the polling loop has to call mouseGetState before it asks.
Trigger triggerFor(std::uint16_t key, std::initializer_list<std::uint16_t> keys, const Rect& r) {
  if (isOneOf(key, keys)) return Trigger::Key;
  if (gMouse.buttons != 0 && mouseInRect(r)) return Trigger::Mouse;
  return Trigger::None;
}

// The screen under a box, got before it is drawn and put back when it closes.
std::vector<std::uint8_t> saveScreen(const Rect& r, std::string_view failure) {
  std::vector<std::uint8_t> saved = host::bgi().getImage(r.x1, r.y1, r.x2, r.y2);
  // An empty block is the sign of failure, and quitWithMessage does not come back. A caller that
  // gets a result therefore always holds something to put back.
  if (saved.empty()) quitWithMessage(failure);
  return saved;
}
void restoreScreen(const Rect& r, const std::vector<std::uint8_t>& saved) {
  (void)host::bgi().putImage(r.x1, r.y1, saved);  // a block got from the screen always fits it
}

// ---- The scrolling viewers: the warranty page and the help.
struct ViewerLayout {
  // Borrowed from the static text arrays, which live as long as the program. There is no length
  // beside it: only keeping top between 0 and lastTop keeps the index inside the array.
  const std::string* lines;
  // lastTop is the number of lines less those shown: 49 - 15 = 34 for the warranty and 56 - 14 =
  // 42 for the help. A change to a text's length or to shown has to carry through to it.
  int shown, pageStep, lastTop;
  // Has to satisfy firstLineTop + 11 * (shown - 1) = 233, because line scrolling draws the bottom
  // line at the fixed kLastLineTop. The warranty gives 79 + 11 * 14 = 233 and the help 90 + 11 *
  // 13 = 233.
  int firstLineTop;        // y of the top line shown
  Rect pageFill;           // cleared for a page step
  int lineBackFillBottom;  // one line back clears (88, firstLineTop) to here
  Rect pageUp, pageDown;
  int colour;
};

void drawViewerLine(const ViewerLayout& v, int index, int y) {
  host::bgi().setColor(v.colour);
  drawCentredText(kDialogRect.x1, kDialogRect.x2, y, v.lines[index]);
}

// Draws without clearing, so the caller must have a fresh panel or a filled area underneath. With
// the warranty, line top lands at y 79, the next at 90 and the fifteenth at 233.
void drawViewerLines(const ViewerLayout& v, int top) {
  for (int i = 0; i < v.shown; ++i) drawViewerLine(v, top + i, v.firstLineTop + kLineStep * i);
}

enum class Scroll { None, PageBack, PageOn, LineBack, LineOn };

void scrollBy(const ViewerLayout& v, Scroll action, int& top) {
  host::Bgi& g = host::bgi();
  // The pointer stays hidden through the whole step, since the line steps read the screen back; a
  // pointer on the text would be copied along with it.
  PointerHidden hidden;
  g.setSolidFill(gColours.face);
  switch (action) {
    case Scroll::None: return;
    case Scroll::PageBack:
    case Scroll::PageOn: {
      // At either end nothing is drawn and top stays as it is, so a caller may ask for a step that
      // cannot be made.
      if (action == Scroll::PageBack ? top <= 0 : top >= v.lastTop) return;
      // A page step is one less than the lines shown, which keeps one old line in view, and it is
      // cut off at the ends. Paging the warranty forward takes top from 0 to 14, 28 and then 34,
      // not 42.
      top = action == Scroll::PageBack ? std::max(0, top - v.pageStep)
                                       : std::min(v.lastTop, top + v.pageStep);
      g.bar(v.pageFill.x1, v.pageFill.y1, v.pageFill.x2, v.pageFill.y2);
      drawViewerLines(v, top);
      return;
    }
    case Scroll::LineBack: {
      if (top <= 0) return;
      // Everything but the bottom line: it ends at y 229, so that moved down by 11 it ends at 240,
      // the last row of the bottom line's area.
      const Rect block{kTextLeft, v.firstLineTop, kTextRight, kLastLineTop - 4};
      // Must come before the bar, which clears rows that belong to this block.
      const std::vector<std::uint8_t> saved = saveScreen(block, "Error getting memory!\n");
      g.bar(kTextLeft, v.firstLineTop, kTextRight, v.lineBackFillBottom);
      (void)g.putImage(kTextLeft, v.firstLineTop + kLineStep, saved);  // fits: got from it
      --top;
      drawViewerLine(v, top, v.firstLineTop);
      return;
    }
    case Scroll::LineOn: {
      if (top >= v.lastTop) return;
      // Everything but the top line, down to y 240. Put back 11 rows higher it ends at 229, clear
      // of the bottom line's area from 233 to 240, which is filled for the new line.
      const Rect block{kTextLeft, v.firstLineTop + kLineStep, kTextRight, kLastLineTop + 7};
      const std::vector<std::uint8_t> saved = saveScreen(block, "Error getting memory!\n");
      g.bar(kTextLeft, kLastLineTop, kTextRight, kLastLineTop + 7);
      (void)g.putImage(kTextLeft, v.firstLineTop, saved);  // fits: got from it
      ++top;
      drawViewerLine(v, top + v.shown - 1, kLastLineTop);
      return;
    }
  }
}

// A button that ends the viewer's polling: its keys, pictures and what it leads to.
struct ViewerExit {
  Rect rect;
  // An initializer_list only points at its array. The array lives as long as the named ViewerExit
  // it was written in, so copies passed to runViewer are good during the call, but one returned
  // from a function would point at dead storage.
  std::initializer_list<std::uint16_t> keys;
  Pic down, up;
  bool waitAfter;  // a further 40 ms after the up picture
};

// Runs a viewer page from the pending action (none on arrival) until one of the exits is
// taken; returns its index. top keeps its value for the caller.
std::size_t runViewer(const ViewerLayout& v, int& top, std::initializer_list<ViewerExit> exits) {
  host::Host& h = host::Host::current();
  Scroll pending = Scroll::None;
  for (;;) {
    // Nothing is drawn on arrival, as pending is None, so the caller must already have drawn the
    // lines for the top it passes in. Later passes carry out the step chosen by the polling loop
    // below.
    scrollBy(v, pending, top);
    pending = Scroll::None;
    {
      PointerHidden hidden;
      // A page button that can go no further is shown in its down picture. This runs after each
      // step, so the buttons follow the new top: paging back to 0 leaves page-up looking pressed.
      putPicture(top > 0 ? kPicPageUpUp : kPicPageUpDown, v.pageUp.x1, v.pageUp.y1);
      putPicture(top < v.lastTop ? kPicPageDownUp : kPicPageDownDown, v.pageDown.x1, v.pageDown.y1);
    }
    // Drops keys that piled up during the drawing, so that a held arrow key does not go on
    // scrolling from a backlog.
    flushKeyboard();
    while (pending == Scroll::None) {
      mouseGetState(gMouse);
      const std::uint16_t key = readKey();
      std::size_t index = 0;
      // The exits are tried before the scrolling keys, in the order given, and index counts along
      // with them. It reaches exits.size() only when none of them was triggered.
      for (const ViewerExit& e : exits) {
        const Trigger t = triggerFor(key, e.keys, e.rect);
        if (t != Trigger::None && pressButton(e.rect, e.down, e.up, t)) {
          if (e.waitAfter) h.delayMillis(40);
          return index;
        }
        // The input belonged to this button although the press was not completed. Leaving here
        // keeps index below exits.size(), so the test after the loop starts a new poll instead of
        // offering the same input to the page buttons.
        if (t != Trigger::None) break;
        ++index;
      }
      if (index < exits.size()) continue;  // a press released outside
      Trigger t = Trigger::None;
      // The test of top comes first, so a page button drawn as pressed at the end of the text
      // takes neither key nor mouse. t is set inside the condition because pressButton needs to
      // know which of the two it was.
      if (top > 0 && (t = triggerFor(key, {kKeyPgUp, kKeyPad9}, v.pageUp)) != Trigger::None) {
        if (pressButton(v.pageUp, kPicPageUpDown, kPicPageUpUp, t)) pending = Scroll::PageBack;
      } else if (top < v.lastTop &&
                 (t = triggerFor(key, {kKeyPgDn, kKeyPad3}, v.pageDown)) != Trigger::None) {
        if (pressButton(v.pageDown, kPicPageDownDown, kPicPageDownUp, t)) pending = Scroll::PageOn;
      } else if (isOneOf(key, {kKeyUp, kKeyLeft, kKeyPad8, kKeyPad4})) {
        // Not checked against top here; scrollBy ignores the step at the first line, and the
        // line-on case below relies on it in the same way at the last.
        pending = Scroll::LineBack;
      } else if (isOneOf(key, {kKeyDown, kKeyRight, kKeyPad2, kKeyPad6})) {
        pending = Scroll::LineOn;
      }
    }
  }
}

// The page fill stops at y 255, above the buttons that start at 258, so a page step leaves them
// alone. The colour is copied when the layout is made, so gColours has to be set up by then.
ViewerLayout warrantyLayout() {
  return {warrantyLines().data(),
          kWarrantyShown,
          kWarrantyShown - 1,
          kWarrantyLastTop,
          79,
          {89, 65, 549, 255},
          86,
          kWarrantyPageUp,
          kWarrantyPageDown,
          gColours.warranty};
}

ViewerLayout helpLayout() {
  return {helpLines().data(), kHelpShown, kHelpShown - 1, kHelpLastTop,  90,
          {89, 81, 549, 255}, 100,        kHelpPageUp,    kHelpPageDown, gColours.help};
}

void drawCreditsPage() {
  const Rect& r = kDialogRect;
  drawPanel(r.x1, r.y1, r.x2, r.y2);
  PointerHidden hidden;
  putPicture(kPicLogo, 256, 74);
  putPicture(kPicOkUp, kCreditsOk.x1, kCreditsOk.y1);
  putPicture(kPicWarrantyUp, kCreditsWarranty.x1, kCreditsWarranty.y1);
  host::bgi().setColor(gColours.title);
  drawCentredText(r.x1, r.x2, 157, "Programming by Ira Stenwick");
  drawCentredText(r.x1, r.x2, 166, "Art by Halvorn Art Department");
  constexpr int kNoticeTop[7] = {180, 189, 198, 207, 221, 230, 239};
  // The number of notice lines drives the loop, so kNoticeTop needs an entry for each of them. The
  // step is 9 within a group and 14 between the groups, from 207 to 221.
  for (std::size_t i = 0; i < makersNotice().size(); ++i)
    drawCentredText(r.x1, r.x2, kNoticeTop[i], makersNotice()[i]);
}

// The credits page until its OK (true: the box ends) or its warranty button (false).
bool runCreditsPage() {
  host::Host& h = host::Host::current();
  for (;;) {
    mouseGetState(gMouse);
    const std::uint16_t key = readKey();
    Trigger t = triggerFor(key, {kKeyW, kKeyLowerW}, kCreditsWarranty);
    if (t != Trigger::None) {
      if (pressButton(kCreditsWarranty, kPicWarrantyDown, kPicWarrantyUp, t)) {
        PointerHidden hidden;
        // Puts the About picture where the Warranty one was; it shows until drawWarrantyPage draws
        // the whole panel afresh with its own buttons.
        putPicture(kPicAboutUp, kCreditsWarranty.x1, kCreditsWarranty.y1);
        return false;
      }
      // The input was meant for the warranty button but the press was not completed, so it is
      // dropped and a fresh state is read before OK is considered.
      continue;
    }
    // Esc has to stay among these keys: once the window is closed readKey gives Esc, and that is
    // what lets this page end without the user.
    t = triggerFor(key, {kKeyEsc, kKeyO, kKeyLowerO, kKeyEnter}, kCreditsOk);
    if (t != Trigger::None && pressButton(kCreditsOk, kPicOkDown, kPicOkUp, t)) {
      h.delayMillis(40);
      return true;
    }
  }
}

void drawWarrantyPage(const ViewerLayout& v, int top) {
  const Rect& r = kDialogRect;
  drawPanel(r.x1, r.y1, r.x2, r.y2);
  PointerHidden hidden;
  putPicture(kPicAboutUp, kWarrantyAbout.x1, kWarrantyAbout.y1);
  putPicture(kPicPageUpUp, kWarrantyPageUp.x1, kWarrantyPageUp.y1);
  putPicture(kPicPageDownUp, kWarrantyPageDown.x1, kWarrantyPageDown.y1);
  putPicture(kPicOkUp, kWarrantyOk.x1, kWarrantyOk.y1);
  drawViewerLines(v, top);
}

// The pictures the about box shows, loaded once for the rest of the run.
void loadAboutPictures() {
  for (Pic p : {kPicLogo, kPicOkUp, kPicOkDown, kPicWarrantyUp, kPicWarrantyDown, kPicAboutUp,
                kPicAboutDown, kPicPageUpUp, kPicPageDownUp, kPicPageUpDown, kPicPageDownDown})
    loadPictureIfEmpty(p);
}

// Set only when a character device's error is answered with A. A later Retry does not reset it, so
// a print run has to call clearPrintAborted before it starts.
bool gPrintAborted = false;

// The critical-error boxes: the message at y 170 on a panel on the message box.
class CriticalBox {
 public:
  explicit CriticalBox(std::string_view message)
      : panel_(kMessageBox, "Error getting memory for error box!\n") {
    PointerHidden hidden;
    // panel_ is built before this body runs, so the message goes on the finished panel. No button
    // is drawn, as the boxes using this class take typed letters or a delay.
    host::bgi().setColor(gColours.message);
    drawCentredText(kMessageBox.x1, kMessageBox.x2, 170, message);
  }

 private:
  BoxPanel panel_;
};

}  // namespace

const std::array<std::string, kWarrantyLines>& warrantyLines() {
  // Built on the first call and kept, so the pointer that warrantyLayout takes stays good. Too
  // many strings do not compile; too few would leave blank lines at the end.
  static const std::array<std::string, kWarrantyLines> lines = {
      "LIMITED WARRANTY AND DISCLAIMER",
      "",
      "Halvorn Software warrants to the original buyer",
      "that the disk on which Ponderoo is supplied is",
      "free from defects in materials and workmanship",
      "under normal use for ninety days from the date",
      "of purchase.  If the disk proves faulty within",
      "that time, return it with your dated receipt",
      "and we will replace it at no charge.  This is",
      "your only remedy under this warranty.",
      "",
      "Apart from the warranty above, Ponderoo is",
      "supplied as it is, without any other warranty,",
      "express or implied, including any implied",
      "warranty of merchantability or of fitness for",
      "a particular purpose.  You take on the whole",
      "risk as to the quality and performance of the",
      "program and of the questions you give it, and",
      "you are responsible for the results you reach.",
      "",
      "No dealer, agent or employee of Halvorn",
      "Software may change or add to this warranty.",
      "Some places do not allow implied warranties to",
      "be limited, so the limits above may not apply",
      "to you.",
      "",
      "LIMITATION OF LIABILITY",
      "",
      "In no event shall Halvorn Software, or anyone",
      "else who took part in making Ponderoo, be liable",
      "for any damages, including lost profits, lost",
      "savings, lost data or other incidental or",
      "consequential damages, arising out of the use",
      "of, or the inability to use, this program, even",
      "when Halvorn Software has been told that such",
      "damages may occur.  Our liability shall never",
      "be more than the price you paid for Ponderoo.",
      "Some places do not allow the exclusion or",
      "limitation of incidental or consequential",
      "damages, so this limitation may not apply to",
      "you.  This warranty gives you particular legal",
      "rights, and you may have other rights that",
      "differ from place to place.  It is governed by",
      "the laws of the place where you bought the",
      "program.",
      "",
      "Questions about this warranty?  Write to",
      "Halvorn Software, 14 Quarry Lane, Westbridge.",
      "Thank you for choosing Ponderoo.",
  };
  return lines;
}

const std::array<std::string, kHelpLines>& helpLines() {
  static const std::array<std::string, kHelpLines> lines = [] {
    // Entries that get no text below stay empty strings and show as blank lines, such as 1, 5 and
    // 55.
    std::array<std::string, kHelpLines> l;
    l[0] = "---PONDEROO---";
    l[2] = "Ponderoo is a simple test presentation";
    l[3] = "program.  It operates from the keyboard";
    l[4] = "or with the mouse with equal ease.";
    l[6] = "There are six buttons on the main screen,";
    l[7] = "each is explained below:";
    l[9] = "F1  Help - Brings up this dialog box.";
    l[11] = "F2  Sound - Turns sound on and off.";
    l[12] = "    When sound is on the symbol at";
    l[13] = "    the right of the button will";
    l[14] = "    look like a vertical line.";
    l[15] = "    When sound is off, the symbol";
    l[16] = "    will look like an \"o.\"";
    l[18] = "F4  New Quiz - This allows you to";
    l[19] = "    start a quiz at any time.";
    l[21] = "F5  Print - Print the questions.";
    l[22] = "    Make sure your printer is ready!";
    l[24] = "F9  About - Our copyright notice,";
    l[25] = "    warranty and more.";
    l[27] = "Esc Quit - End your testing session.";
    // Padded so that, each centred on its own, they stand as one left-aligned column.
    for (int i = 9; i <= 27; ++i)
      if (!l[i].empty()) l[i].resize(37, ' ');
    l[29] = "Once you have started a test, you";
    l[30] = "will see a question at the top of the";
    l[31] = "\"question and answer area,\"";
    l[32] = "and a set of answers listed";
    l[33] = "below.  You can choose an answer";
    l[34] = "either by pressing a letter key";
    l[35] = "(\"a\" through \"e\") pressing a number";
    l[36] = "(\"1\" through \"5\") or by clicking";
    l[37] = "the mouse on the line directly.";
    l[39] = "Each correct answer increases your";
    l[40] = "score.  As your score increases a";
    l[41] = "\"thermometer\" at the bottom of the";
    l[42] = "screen will advance.  You will also";
    l[43] = "see the \"shapes\" at the bottom";
    l[44] = "of the screen \"evolve.\"  Your final";
    l[45] = "score will be presented at the end of";
    l[46] = "the test.  If you answer all the";
    l[47] = "questions right, you will reveal the";
    l[48] = "Ponderoo Secret Word (brag to your";
    l[49] = "friends or flaunt it in front of those";
    l[50] = "who haven't mastered Ponderoo).  Good";
    l[51] = "luck!";
    l[53] = "Technical support: Halvorn Software,";
    l[54] = "telephone (555) 014-2291, weekdays 9 to 5.";
    return l;
  }();
  return lines;
}

const std::array<std::string_view, 7>& makersNotice() {
  static constexpr std::array<std::string_view, 7> notice = {
      "Ponderoo is copyright (c) Halvorn Software.",
      "All rights reserved.  This copy is licensed",
      "for use on one computer at a time; you may",
      "make one copy of it for your own back-up.",
      "Halvorn Software",
      "14 Quarry Lane, Westbridge",
      "Telephone (555) 014-2290",
  };
  return notice;
}

void showAboutBox(AboutForm form) {
  const bool full = form == AboutForm::Full;
  const Rect& r = kDialogRect;
  // Stays empty in the start-up form, which is why putting the screen back is also tied to full.
  // BoxPanel is not used here because it would save, press and restore in both forms.
  std::vector<std::uint8_t> saved;
  if (full) {
    PointerHidden hidden;
    pressMainButtons();
    saved = saveScreen(r, "Not enough memory for operation.\n");
  }
  loadAboutPictures();
  const ViewerLayout warranty = warrantyLayout();
  int top = 0;  // kept while the box is open, across page changes
  // Alternates between the two pages until one of them reports OK. Each turn draws its page's
  // whole panel, so nothing of the other page is left, and the screen saved above is still the one
  // from before the box.
  for (bool credits = true;;) {
    if (credits) {
      drawCreditsPage();
      if (runCreditsPage()) break;
      credits = false;
    } else {
      drawWarrantyPage(warranty, top);
      const ViewerExit toCredits{
          kWarrantyAbout, {kKeyA, kKeyLowerA}, kPicAboutDown, kPicAboutUp, false};
      const ViewerExit ok{
          kWarrantyOk, {kKeyEsc, kKeyO, kKeyLowerO, kKeyEnter}, kPicOkDown, kPicOkUp, true};
      // The result is the position in this list: 0 goes back to the credits and 1, the OK button,
      // ends the box. Changing the order of the exits changes what the 1 means.
      if (runViewer(warranty, top, {toCredits, ok}) == 1) break;
      credits = true;
    }
  }
  if (full) {
    PointerHidden hidden;
    restoreScreen(r, saved);
    releaseMainButtons();
  }
}

BoxPanel::BoxPanel(const Rect& r, std::string_view failure) : rect_(r) {
  PointerHidden hidden;
  pressMainButtons();
  // Has to come before drawPanel, or the box itself would be saved and put back. It follows
  // pressMainButtons, and the destructor undoes the two in the opposite order.
  saved_ = saveScreen(r, failure);
  drawPanel(r.x1, r.y1, r.x2, r.y2);
}

BoxPanel::~BoxPanel() {
  PointerHidden hidden;
  restoreScreen(rect_, saved_);
  releaseMainButtons();
}

void showHelp() {
  const Rect& r = kDialogRect;
  const ViewerLayout help = helpLayout();
  BoxPanel panel(r, "Not enough memory for operation.\n");
  {
    PointerHidden hidden;
    host::bgi().setColor(gColours.help);
    drawCentredText(r.x1, r.x2, r.y1 + 19, "PONDEROO HELP");
    putPicture(kPicCloseUp, kHelpClose.x1, kHelpClose.y1);
    putPicture(kPicPageUpUp, kHelpPageUp.x1, kHelpPageUp.y1);
    putPicture(kPicPageDownUp, kHelpPageDown.x1, kHelpPageDown.y1);
    drawViewerLines(help, 0);
  }
  // Must match the top given to drawViewerLines just above: runViewer scrolls from this value and
  // does not redraw the text when it starts.
  int top = 0;
  const ViewerExit close{
      kHelpClose, {kKeyEsc, kKeyC, kKeyLowerC}, kPicCloseDown, kPicCloseUp, false};
  (void)runViewer(help, top, {close});  // the one way out
}

void showMessageBox(std::string_view text) {
  BoxPanel panel(kMessageBox, "Not enough memory for operation.\n");
  {
    // Hidden for the drawing only. The block ends before the wait, so the pointer can be back on
    // the screen for a click on OK.
    PointerHidden hidden;
    host::bgi().setColor(gColours.message);
    drawCentredText(kMessageBox.x1, kMessageBox.x2, 155, text);
    putPicture(kPicOkUp, kMessageBoxButton.x1, kMessageBoxButton.y1);
  }
  waitForOkButton(kMessageBoxButton);
}

// ---- The critical-error handler.

void installCriticalErrorHandler() {
  (void)host::Dos::current().setCriticalHandler(criticalErrorHandler);  // none before it
}

host::CriticalAnswer criticalErrorHandler(const host::CriticalError& error) {
  if (error.characterDevice()) {
    // The answer is 1 or 2, nothing else, so whatever is not Retry here is Abort. The flag is set
    // before the failure is returned, so code that sees the failed write can already ask
    // printAborted.
    if (askAbortRetry("Device error: A)bort, R)etry") == 1) return host::CriticalAnswer::Retry;
    gPrintAborted = true;
    return host::CriticalAnswer::Fail;
  }
  // showTimedMessage does not return, so the Retry below is reached only with answer 1. The
  // question's box is closed by then, and the next box saves the screen without it.
  if (askAbortRetry("Disk Error: A)bort, R)etry") == 2)
    showTimedMessage("USER BREAK : Program aborted!");
  return host::CriticalAnswer::Retry;
}

bool printAborted() { return gPrintAborted; }
void clearPrintAborted() { gPrintAborted = false; }

int askAbortRetry(std::string_view message) {
  // Stays in force for the whole wait, as the box is worked from the keyboard alone. The inner
  // block closes the box first, so the screen is restored before the pointer can return.
  PointerHidden hidden;  // shown again after, only when it was on the screen
  int answer = 0;
  {
    CriticalBox box(message);
    while (answer == 0) {
      // A closed window answers Abort: readKey then gives Esc at once, which this box
      // ignores, and waiting on would never end.
      if (quitRequested()) answer = 2;
      // Also read in the pass that found the window closed. The Esc it then gives is in neither
      // list below, so the answer 2 stands.
      const std::uint16_t key = readKey();
      if (isOneOf(key, {kKeyR, kKeyLowerR})) answer = 1;
      if (isOneOf(key, {kKeyA, kKeyLowerA})) answer = 2;
    }
  }
  return answer;
}

void showTimedMessage(std::string_view message) {
  {
    PointerHidden hidden;
    CriticalBox box(message);
    host::Host::current().delayMillis(800);
  }
  // Called after the inner block, since it does not return: by then the box has gone and the
  // screen under it is back.
  quitWithMessage("");
}

}  // namespace ponderoo
