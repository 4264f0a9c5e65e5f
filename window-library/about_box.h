// The library's about dialog (AboutBox): a credits page with a picture, a logo and the
// program's credits, and two text pages (the maker's page and the warranty) that take the
// credits' place in a scrolling text view, with buttons to switch pages, print the shown text
// page and close the box. The logo (LogoView) hides a text, the program's revision, that its
// hot key or a mouse button held on it shows in a line of the credits.
//
// The box changes the application's command list for its page commands (91, 94, 95) and for
// Print (10), and leaves them so when it goes: a box that prints enables 10 again itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "window-library/button.h"
#include "window-library/frame.h"
#include "window-library/image_view.h"
#include "window-library/scroll_bar.h"
#include "window-library/window.h"

namespace winlib {

class TextScroller;
class TextView;

// The about box's 25 colours, in blocks: frame (5), picture bevel pair (2), buttons (7),
// text page (5), scroll bar (6).
inline constexpr std::array<std::uint16_t, 25> gAboutColors{
    15, 10, 15, 1,  0,          // frame
    15, 10,                     // picture bevel pair
    15, 10, 0,  1,  10, 0,  2,  // buttons
    15, 10, 0,  1,  11,         // text page
    15, 10, 15, 10, 0,  15,     // scroll bar
};

// The page commands of the box's buttons (Print is kCmdPrint, Continue kCmdOk).
inline constexpr Command kCmdAboutPage = 91;
inline constexpr Command kCmdWarrantyPage = 94;
inline constexpr Command kCmdMakerPage = 95;

// Alt-V: shows and hides the logo's hidden text.
inline constexpr KeyCode kLogoHotKey = 0x2F00;

class LogoView : public ImageView {
 public:
  // The picture as for ImageView (referenced, not copied). linkedText: the view the hidden
  // text is shown in, not owned; it must outlive the logo or be null (then nothing shows).
  // The hidden text is copied.
  LogoView(const Rect& bounds, int colour, const BevelColours& colourPair,
           std::span<const std::uint8_t> image, std::size_t runCount, TextView* linkedText,
           std::string_view hiddenText, KeyCode hotKey, int bevelStyle, int bevelWidth);
  ~LogoView() override;

  std::int16_t shown = 0;  // 1 while the hidden text is in the linked view
  KeyCode hotKey = 0;
  TextView* linkedText = nullptr;
  std::string hiddenText;

  // Each redraws the linked view when it changes it; neither does anything twice.
  void showText();
  void hideText();

  // The hot key toggles the text. A left press inside shows it and follows the mouse until
  // the left button comes up: shown while the pointer is inside, hidden outside, hidden at
  // the end. Both are consumed.
  void handleEvent(Event& event) override;

 private:
  void trackMouse();
};

class AboutBox : public Dialog {
 public:
  // makerPageLines, warrantyLines: null-terminated tables, not copied; they must outlive the
  // box. The pictures are the ImageView format (referenced, not copied), sizes in pixels
  // (width, height). noticeText: the first small-print line; without one the box says who
  // holds the copyright in the year the library was built.
  AboutBox(std::string_view programName, std::string_view programmer, std::string_view artist,
           const char* const* makerPageLines, const char* const* warrantyLines,
           std::string_view version, std::string_view revisionText,
           std::span<const std::uint8_t> picture, std::size_t pictureRuns, Point pictureSize,
           std::span<const std::uint8_t> logo, std::size_t logoRuns, Point logoSize,
           std::optional<std::string_view> noticeText);
  // The text page's views go too when the credits page is on show (they are then not the
  // box's children).
  ~AboutBox() override;

  TextView* linkedText = nullptr;  // the credits line under the version
  Button* printButton = nullptr;
  Button* aboutButton = nullptr;
  Button* makerButton = nullptr;
  Button* warrantyButton = nullptr;
  Button* continueButton = nullptr;
  const char* const* makerPageLines = nullptr;
  const char* const* warrantyLines = nullptr;
  TextScroller* textScroller = nullptr;  // both made on first use
  ScrollBar* textBar = nullptr;

  // The Dialog handling, then showPage.
  void handleEvent(Event& event) override;
  // The page commands 10, 91, 94 and 95, each consumed; other events are left alone.
  void showPage(Event& event);
  // Prints the shown text page: 59 lines a page after a lone CR, with a progress window in
  // the box's frame colours. A failure is reported to the user where it happens.
  virtual void printPage();
  // Makes the text page's scroll bar and scroller over `lines` when there are none yet;
  // they are not inserted.
  virtual void makeTextPage(const char* const* lines);

 protected:
  // Whether the text page is on show (the credits are covered).
  bool textPageShown() const;
  // Enables or disables the command in the application and tells its button at once.
  void setPageCommand(Command command, bool enabled, Button* button);

 private:
  bool textPageOn_ = false;   // the text page's views are in the client
  LogoView* logo_ = nullptr;  // a child of the client
};

// The first small-print line of a box without a notice: the copyright of the library's
// publisher in the year of the build date.
std::string defaultAboutNotice();

}  // namespace winlib
