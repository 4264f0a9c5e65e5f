// Windows: a titled group of a Frame and a Client (the interior that holds the contents),
// which moves, resizes, zooms and closes on commands and moves the focus with Tab; and the
// Dialog, a movable window that ends its modal run on the commands 2 to 5 and turns Esc into
// Cancel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window-library/frame.h"
#include "window-library/group.h"

namespace winlib {

using WindowFlags = std::uint16_t;
inline constexpr WindowFlags kWinCloseBox = 1;
inline constexpr WindowFlags kWinZoomBox = 2;
inline constexpr WindowFlags kWinResizable = 4;
inline constexpr WindowFlags kWinMovable = 8;

// Posted by a dialog for an Enter that nobody used.
inline constexpr std::uint16_t kBroadcastEnter = 6;

class Client : public Group {
 public:
  Client(int x, int y, int width, int height, int colour);

  View* defaultButton = nullptr;  // the child inserted with kOptDefaultButton

  void insert(View* view) override;
  void remove(View* view) override;
  void setFocus(View* child, bool on) override;
  void draw() override;
};

class Window : public Group {
 public:
  Window(int x, int y, int width, int height, int colour, std::string_view title,
         const FrameColours& frameColours);
  ~Window() override;

  std::int16_t frameHeight = 0;  // the window's size.y less the client's
  Frame* frame = nullptr;
  std::string title;
  Client* client = nullptr;
  WindowFlags windowFlags = 0;
  Rect savedBounds{0, 0, 0, 0};  // origin and size before zooming

  // ---- Operations added by windows.
  virtual void close();  // destroys the window; the former owner redraws
  virtual Rect clientBounds();
  virtual Frame* createFrame(int x, int y, int width, int height, const FrameColours& frameColours);
  virtual Client* createClient();
  virtual void zoom();

  // ---- Overridden operations. Views other than the frame and the client go into the client.
  using Group::resizeTo;
  void insert(View* view) override;
  void remove(View* view) override;
  Point minimumSize() override;
  Point minOrigin() override;
  void setState(ViewState bits, bool on, bool redraw) override;
  void resizeTo(int w, int h) override;
  void handleEvent(Event& event) override;
};

class Dialog : public Window {
 public:
  Dialog(int x, int y, int width, int height, int colour, std::string_view title,
         const FrameColours& frameColours);

  void handleEvent(Event& event) override;
};

}  // namespace winlib
