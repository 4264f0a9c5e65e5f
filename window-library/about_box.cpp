/*
 * Builds the about dialog and moves it between a credits page and a scrolling text page. A
 * button's command comes back through handleEvent to showPage, which changes the views, the
 * enabled commands and the table of lines together. The credits stay in place during a text page:
 * the scroller and its bar are inserted over them and later taken out, and textPageOn_ records
 * whether the client or the box owns those two. The logo writes its hidden text into a credits
 * line, which has to be created before it.
 */
#include "window-library/about_box.h"

#include <string>
#include <utility>

#include "host/input/mouse.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/print_text.h"
#include "window-library/scroller.h"
#include "window-library/text_view.h"

namespace winlib {

namespace {

constexpr int kBoxWidth = 520, kBoxHeight = 350;
constexpr int kBoxColour = 11;
constexpr int kDefaultFont = 0, kSmallFont = 8;

// The blocks of gAboutColors.
constexpr FrameColours kFrameColours{gAboutColors[0], gAboutColors[1], gAboutColors[2],
                                     gAboutColors[3], gAboutColors[4]};
constexpr BevelColours kPictureBevel{gAboutColors[5], gAboutColors[6]};
constexpr ButtonColours kButtonColours{gAboutColors[7],  gAboutColors[8],  gAboutColors[9],
                                       gAboutColors[10], gAboutColors[11], gAboutColors[12],
                                       gAboutColors[13]};
// The blocks are found by offsets counted by hand: 5 + 2 + 7 puts the text page at 14, and 5 more
// puts the scroll bar at 19. A block that changes size shifts the ones after it.
constexpr std::span<const std::uint16_t, kTextScrollerColourCount> kTextPageColours{
    gAboutColors.data() + 14, kTextScrollerColourCount};
constexpr std::span<const std::uint16_t, kScrollBarColourCount> kScrollBarColours{
    gAboutColors.data() + 19, kScrollBarColourCount};
static_assert(19 + kScrollBarColourCount == gAboutColors.size());

// The text page: a scroller and its bar beside it, over the credits.
const Rect kTextPageBounds{0, 0, 490, 280};
const Rect kTextBarBounds{492, 0, 14, 280};
constexpr int kTextPageMargin = 3;

// The buttons start at 285, below the text page's bottom edge at 280, so they stay in reach on
// both pages. With a pitch of 99 the fifth starts at 24 + 4 * 99 = 420 and ends at 495.
constexpr int kButtonY = 285, kButtonWidth = 75, kButtonHeight = 25;
constexpr int kFirstButtonX = 24, kButtonPitch = 99;

// One line of the credits, at the credits' x and width.
struct CreditLine {
  int y, height, textColour, fontHeight;
};
constexpr CreditLine kPresenting{8, 16, 10, kDefaultFont};
constexpr CreditLine kProgramName{26, 20, 0, kDefaultFont};
constexpr CreditLine kVersionLine{51, 10, 1, kSmallFont};
constexpr CreditLine kRevisionLine{66, 10, 1, kSmallFont};
constexpr CreditLine kFrom{89, 16, 10, kDefaultFont};
constexpr CreditLine kPublisher{107, 20, 0, kDefaultFont};
constexpr CreditLine kCollection{127, 20, 0, kDefaultFont};
constexpr CreditLine kProgrammedBy{157, 10, 0, kSmallFont};
constexpr CreditLine kProgrammer{172, 16, 1, kDefaultFont};
constexpr CreditLine kArtworkBy{195, 10, 0, kSmallFont};
constexpr CreditLine kArtist{210, 16, 1, kDefaultFont};

// The small print spans the client; its second line is the library's own.
constexpr int kSmallPrintWidth = 508, kSmallPrintHeight = 10;
constexpr int kFirstNoticeY = 253, kSecondNoticeY = 265;
constexpr const char* kSecondNotice = "Lumenary Collection is a trademark of Halvorn Publishing.";

std::string centred(std::string_view text) { return std::string(1, kCenterMark).append(text); }

}  // namespace

std::string defaultAboutNotice() {
  // __DATE__ is "Mmm dd yyyy": the year is its last four characters.
  constexpr std::string_view date = __DATE__;
  // The date string has 11 characters, so the year starts at index 7. It is the year this file was
  // compiled, not the year the program runs.
  return "(C) Copyright " + std::string(date.substr(date.size() - 4)) +
         " Halvorn Publishing.  All rights reserved.";
}

// ---- LogoView ------------------------------------------------------------------------

LogoView::LogoView(const Rect& bounds, int c, const BevelColours& colourPair,
                   std::span<const std::uint8_t> picture, std::size_t runs, TextView* linked,
                   std::string_view hidden, KeyCode key, int style, int width)
    : ImageView(bounds, c, colourPair, picture, runs, style, width),
      hotKey(key),
      linkedText(linked),
      hiddenText(hidden) {
  setName("LogoView");
  acceptedEvents = static_cast<std::uint16_t>(acceptedEvents | kEventKey);
  options = static_cast<ViewOptions>(options | kOptEarly);
}

LogoView::~LogoView() = default;

// The flag is set even without a linked view, so the hot key keeps alternating between the two
// states. The early return spares a redraw for each mouse event while the pointer stays inside.
void LogoView::showText() {
  if (shown) return;
  if (linkedText != nullptr) {
    linkedText->setText(hiddenText);
    linkedText->redraw();
  }
  shown = 1;
}

void LogoView::hideText() {
  if (!shown) return;
  if (linkedText != nullptr) {
    linkedText->setText("");
    linkedText->redraw();
  }
  shown = 0;
}

// The base handling runs first and may change the event, so its kind is read only afterwards.
// Other keys and presses outside the logo pass on unconsumed.
void LogoView::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == kEventKey) {
    if (event.code != hotKey) return;
    if (shown)
      hideText();
    else
      showText();
    consumeEvent(event);
  } else if (event.what == kEventMouse) {
    if (!(event.code & host::kMouseLeftPressed) || !containsPoint(Point(event.x, event.y))) return;
    trackMouse();
    consumeEvent(event);
  }
}

// Runs its own event loop from press to release. A release ends it before its position is looked
// at, and the last hideText clears the text wherever the pointer is. That also goes for a text the
// hot key had shown earlier: the press changes nothing, the release hides it.
void LogoView::trackMouse() {
  showText();
  Event e;
  for (;;) {
    getEventOfKind(e, kEventMouse);
    if (e.what == kEventMouse && (e.code & host::kMouseLeftReleased)) break;
    // A release the full queue dropped must not hold the text up for good: with no mouse
    // event waiting the empty event carries the buttons as they are.
    if (e.what == kEventNone && !(e.info & host::kMouseLeft)) break;
    if (containsPoint(Point(e.x, e.y)))
      showText();
    else
      hideText();
  }
  hideText();
}

// ---- AboutBox ------------------------------------------------------------------------

AboutBox::AboutBox(std::string_view programName, std::string_view programmer,
                   std::string_view artist, const char* const* makerLines,
                   const char* const* warrantyTable, std::string_view version,
                   std::string_view revisionText, std::span<const std::uint8_t> picture,
                   std::size_t pictureRuns, Point pictureSize, std::span<const std::uint8_t> logo,
                   std::size_t logoRuns, Point logoSize, std::optional<std::string_view> noticeText)
    : Dialog(0, 0, kBoxWidth, kBoxHeight, kBoxColour, "About " + std::string(programName),
             kFrameColours),
      makerPageLines(makerLines),
      warrantyLines(warrantyTable) {
  setName("AboutBox");
  options = static_cast<ViewOptions>(options | kOptCenterX | kOptCenterY);
  const int pw = pictureSize.x, ph = pictureSize.y;
  const int lw = logoSize.x, lh = logoSize.y;

  // A bevel of 2 on each side makes the view 4 wider and higher than the picture. It ends at 5 +
  // pw + 4 = pw + 9, where the divider begins; that is 6 wide, so the credits start at pw + 15.
  insert(new ImageView(Rect(5, 5, pw + 4, ph + 4), kBoxColour, kPictureBevel, picture, pictureRuns,
                       kBevelSunken, 2));

  const int creditsX = pw + 15, creditsWidth = 504 - pw;
  auto credit = [&](const CreditLine& line, std::string_view text) {
    auto* view = new TextView(Rect(creditsX, line.y, creditsWidth, line.height), line.textColour,
                              kBoxColour, text, line.fontHeight);
    insert(view);
    return view;
  };
  credit(kPresenting, centred("Presenting"));
  credit(kProgramName, centred(programName));
  credit(kVersionLine, centred("Version " + std::string(version)));
  // Kept because the logo is handed this view to show the revision in; until then the line is
  // empty.
  linkedText = credit(kRevisionLine, "");
  credit(kFrom, centred("From"));
  credit(kPublisher, centred("Halvorn Publishing's"));
  credit(kCollection, centred("Lumenary Collection"));
  credit(kProgrammedBy, centred("Programmed by"));
  credit(kProgrammer, centred(programmer));
  credit(kArtworkBy, centred("Artwork by"));
  credit(kArtist, centred(artist));

  // A named string, since the pairs in the loop hold only views of it. A notice that is given but
  // empty stays empty; only a missing one gets the default.
  const std::string firstNotice = noticeText ? std::string(*noticeText) : defaultAboutNotice();
  for (const auto& [y, text] : {std::pair<int, std::string_view>{kFirstNoticeY, firstNotice},
                                {kSecondNoticeY, kSecondNotice}})
    insert(new TextView(Rect(0, y, kSmallPrintWidth, kSmallPrintHeight), 0, kBoxColour,
                        centred(text), kSmallFont));

  // The divider and the logo are centred on the room below the picture.
  const int m = (ph + 270) / 2;
  // m is the middle between the picture's height and 270. With ph = 150 it is 210: the divider
  // runs from 154 to 267, and a logo 60 high starts at 180.
  insert(new BevelPanel(Rect(pw + 9, m - 56, 6, 113), kPictureBevel[0], kPictureBevel[1], 2,
                        kBevelRaised));
  logo_ =
      new LogoView(Rect(pw / 2 - lw / 2 + 5, m - lh / 2, lw + 4, lh + 4), kBoxColour, kPictureBevel,
                   logo, logoRuns, linkedText, centred(revisionText), kLogoHotKey, kBevelSunken, 2);
  insert(logo_);

  auto button = [&](int index, std::string_view label, Command command) {
    auto* b = new Button(
        Rect(kFirstButtonX + index * kButtonPitch, kButtonY, kButtonWidth, kButtonHeight),
        kBoxColour, label, command, kButtonColours, false, kDefaultFont);
    insert(b);
    return b;
  };
  aboutButton = button(0, "~A~bout", kCmdAboutPage);
  makerButton = button(1, "~H~alvorn", kCmdMakerPage);
  printButton = button(2, "~P~rint", kCmdPrint);
  warrantyButton = button(3, "~W~arranty", kCmdWarrantyPage);
  continueButton = button(4, "~C~ontinue", kCmdOk);

  // The credits first. The box is in no view tree yet, so the application's broadcasts do
  // not reach its buttons: they are told themselves.
  setPageCommand(kCmdAboutPage, false, aboutButton);
  setPageCommand(kCmdPrint, false, printButton);
  setPageCommand(kCmdMakerPage, true, makerButton);
  setPageCommand(kCmdWarrantyPage, true, warrantyButton);
}

// On the text page its views are the client's and have gone with it already (a destroyed
// group takes its children before its destructor runs): their pointers are not touched then.
AboutBox::~AboutBox() {
  // While the credits show, the two views belong to no group, so nothing else would free them.
  if (!textPageOn_) {
    destroyView(textScroller);
    destroyView(textBar);
  }
  textScroller = nullptr;
  textBar = nullptr;
}

bool AboutBox::textPageShown() const { return textPageOn_; }

void AboutBox::setPageCommand(Command command, bool enabled, Button* button) {
  if (gApplication != nullptr) {
    if (enabled)
      gApplication->enableCommand(command);
    else
      gApplication->disableCommand(command);
  }
  sendMessage(button, kEventBroadcast, enabled ? kBroadcastEnabled : kBroadcastDisabled,
              commandInfo(command));
}

void AboutBox::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  showPage(event);
}

// The page and print branches end at the shared consumeEvent; another command returns before it
// and stays available. Print is consumed even when printPage finds nothing to print.
void AboutBox::showPage(Event& event) {
  if (event.what != kEventCommand) return;
  const Command command = event.code;
  if (command == kCmdPrint) {
    printPage();
  } else if (command == kCmdAboutPage) {
    // The client is made invisible while its views are exchanged, and the redraw at the end paints
    // the finished page. The constructor disables this command and the text branch enables it
    // after making both views, so there is something to remove.
    client->setState(kStateVisible, false, false);
    disableCommand(kCmdAboutPage);
    disableCommand(kCmdPrint);
    enableCommand(kCmdMakerPage);
    enableCommand(kCmdWarrantyPage);
    // The credits were only covered: taking the text page away shows them again.
    remove(textScroller);
    remove(textBar);
    textPageOn_ = false;
    logo_->setState(kStateDisabled, false, false);
    client->setState(kStateVisible, true, false);
    redraw();
  } else if (command == kCmdMakerPage || command == kCmdWarrantyPage) {
    const bool maker = command == kCmdMakerPage;
    const char* const* lines = maker ? makerPageLines : warrantyLines;
    client->setState(kStateVisible, false, false);
    makeTextPage(lines);
    if (!textPageOn_) {
      insert(textBar);
      insert(textScroller);
      textPageOn_ = true;
      // Covered, the logo would still take its hot key and draw its line over the text.
      logo_->setState(kStateDisabled, true, false);
    }
    // makeTextPage uses its argument only when it creates the scroller, so a reused one gets its
    // new table here, before setLimits.
    textScroller->lines = lines;
    // The page on show has its own command disabled. For the maker's page 95 goes off and 94, 91
    // and 10 come on; for the warranty 94 goes off and 95 comes on instead.
    disableCommand(command);
    enableCommand(maker ? kCmdWarrantyPage : kCmdMakerPage);
    enableCommand(kCmdAboutPage);
    enableCommand(kCmdPrint);
    textScroller->scrollTo(0, 0);
    if (textBar != nullptr) textBar->value = 0;
    textScroller->setLimits();
    client->setState(kStateVisible, true, false);
    redraw();
  } else {
    return;
  }
  consumeEvent(event);
}

// The views are made once and kept across page changes; a later call returns at once and ignores
// its argument. The bar comes first because the scroller's constructor takes it. Until showPage
// inserts them, the box itself owns them.
void AboutBox::makeTextPage(const char* const* lines) {
  if (textScroller != nullptr) return;
  textBar = new ScrollBar(kTextBarBounds, kBoxColour, kScrollBarColours);
  textBar->acceptedEvents = static_cast<std::uint16_t>(textBar->acceptedEvents | kEventKey);
  textBar->options = static_cast<ViewOptions>(textBar->options | kOptLate);
  textScroller = new TextScroller(kTextPageBounds, kBoxColour, kTextPageColours, lines, nullptr,
                                  textBar, kTextPageMargin, kDefaultFont);
}

void AboutBox::printPage() {
  // The credits page has nothing to print. The flag is tested first because the scroller may not
  // have been made yet.
  if (!textPageShown() || textScroller->lines == nullptr) return;
  const FrameColours colours = frame != nullptr ? frame->colours : kFrameColours;
  // Each outcome has been shown to the user where it happened.
  (void)printTextPage(*this, textScroller->lines, std::nullopt, colours);
}

}  // namespace winlib
