/*
 * Checks the status line, the text view and the library version by counting and reading pixels of
 * page 0. The status tests set a help context on the focused view, let the application run one
 * idle getEvent and then look at what was drawn. The text view tests draw a view with no owner by
 * setting its visible bit by hand. Reading the text back proves its place, and comparing the count
 * of text-coloured pixels with the glyphs' own bits proves that nothing else was drawn in that
 * colour.
 */
#include "window-library/text_view.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "host/core/host.h"
#include "host/fonts/fonts.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

// The ROM font holds one byte per glyph row, `height` bytes per character, so the set bits are the
// pixels drawn. The loop takes unsigned chars because a negative char would index before the
// table.
int glyphPixels(const std::string& text, int height = 16) {
  const std::uint8_t* font = host::romFont(height);
  int n = 0;
  for (unsigned char ch : text)
    for (int r = 0; r < height; ++r) n += std::popcount(font[ch * height + r]);
  return n;
}

// Both corners are included: x 2 to 637 is 636 columns.
int pixelsOfColour(host::VgaDevice& vga, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += vga.pixel(0, x, y) == colour;
  return n;
}

class HintApp : public Application {
 public:
  std::string defaultHelpText() override { return "Default hint"; }
  // Only context 1000 is answered here; others fall through to the library's texts, and 7 has
  // none, which gives the empty case below.
  std::string helpText(HelpContext context) override {
    return context == 1000 ? "Own hint" : Application::helpText(context);
  }
};

// Adds only a suite name, since GoogleTest names a suite after its fixture class.
class TextTest : public LibraryTest {
 protected:
};

// The program's layout: status line across the bottom, a desktop with one focused view.
class StatusTest : public TextTest {
 protected:
  std::unique_ptr<HintApp> app;
  View* focused = nullptr;
  static constexpr int kTextColour = 0;

  void SetUp() override {
    TextTest::SetUp();
    app = std::make_unique<HintApp>();
    gStatusLine = new StatusLine(Rect(0, gMaxY - 29, gMaxX + 1, 30), 3, {5, 8, kTextColour, 1});
    app->insert(gStatusLine);
    gDesktop = new Desktop(0, 30, gMaxX + 1, gMaxY - 59, 2);
    app->insert(gDesktop);
    focused = new View(10, 10, 100, 100, 4);
    // Set before the insertion, because that is when a selectable view can become the current one,
    // whose help context is shown.
    focused->options = kOptSelectable;
    gDesktop->insert(focused);
  }
  void TearDown() override { app.reset(); }

  // A failed ASSERT returns from this helper only; the calling test goes on.
  void idle() {
    Event e;
    app->getEvent(e);
    ASSERT_EQ(e.what, kEventNone);
  }
};

TEST_F(StatusTest, ShowsTheTextOfTheCurrentHelpContext) {
  const struct {
    HelpContext context;
    std::string text;
  } cases[] = {
      {kHelpPrint, "Print this information"},
      {kHelpAccept, "Accept and continue"},
      {kHelpDefault, "Default hint"},
      {kHelpCancel, "Cancel requested operation and continue"},
      {1000, "Own hint"},
      {7, ""},
      {kHelpKeyDrag, "Press Enter to Place, ESC to Cancel"},
      {kHelpMouseDrag, "Release the mouse to stop dragging"},
  };
  const int top = gMaxY - 29 + 22 - 15;  // text bottom at row 22 of the line
  for (const auto& c : cases) {
    focused->setHelpContext(c.context);
    idle();
    EXPECT_EQ(gStatusLine->storedHelpContext, c.context);
    const int len = static_cast<int>(c.text.size());
    EXPECT_EQ(readText(h.vga(), (gMaxX - 8 * len) >> 1, top, len, kTextColour), c.text);
    // Nothing of a longer text shown before is left.
    EXPECT_EQ(pixelsOfColour(h.vga(), 2, gMaxY - 27, gMaxX - 2, gMaxY - 2, kTextColour),
              glyphPixels(c.text))
        << c.context;
  }
}

TEST_F(StatusTest, RedrawsOnlyWhenTheContextChanges) {
  focused->setHelpContext(kHelpPrint);
  idle();
  // Lies right of the centred hints, so only a repaint of the background can change it. The
  // planted pixel survives an unchanged context and turns to the face colour 3 after a new one.
  const int x = 600, y = gMaxY - 10;
  h.vga().setPixel(0, x, y, 14);
  idle();
  EXPECT_EQ(h.vga().pixel(0, x, y), 14);
  focused->setHelpContext(kHelpAccept);
  idle();
  EXPECT_EQ(h.vga().pixel(0, x, y), 3);
}

TEST_F(TextTest, StatusLineWithoutAnApplicationShowsNoHint) {
  StatusLine line(Rect(0, 450, 640, 30), 3, {5, 8, 0, 1});
  line.state |= kStateVisible;
  line.update(kHelpAccept);
  EXPECT_EQ(pixelsOfColour(h.vga(), 2, 452, 637, 477, 3), 636 * 26);
}

TEST_F(TextTest, TextViewDrawsLeftOrCentredInItsOwnFont) {
  const struct {
    const char* name;
    // A hex escape swallows all hex digits after it, so a centred text starting with A to F would
    // have to be split after \x03.
    std::string text;
    int fontHeight;
    int readX;
    std::string shown;
  } cases[] = {
      // A 200 x 20 view at (100, 50): the text starts at x 101, or is centred on x 200.
      {"left", "Hello", 0, 101, "Hello"},
      {"centred", "\x03Hi", 0, 192, "Hi"},
      {"own font", "\x03Small", 8, 180, "Small"},
      {"empty", "", 0, 101, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextView view(Rect(100, 50, 200, 20), 14, 1, c.text, c.fontHeight);
    view.state |= kStateVisible;
    view.redraw();
    const int height = c.fontHeight != 0 ? c.fontHeight : 16;
    // The text is centred on row 9 of the view: 50 + 9 - 8 = 51 for 16 pixels, 50 + 9 - 4 = 55 for
    // 8.
    const int top = 50 + (19 >> 1) - height / 2;
    const int len = static_cast<int>(c.shown.size());
    EXPECT_EQ(readText(h.vga(), c.readX, top, len, 14, height), c.shown);
    EXPECT_EQ(pixelsOfColour(h.vga(), 100, 50, 299, 69, 14), glyphPixels(c.shown, height));
    // Background and glyph pixels together fill all 4000 pixels, so no third colour is left in the
    // view.
    EXPECT_EQ(pixelsOfColour(h.vga(), 100, 50, 299, 69, 1) + glyphPixels(c.shown, height),
              200 * 20);
    EXPECT_EQ(host::kit().fontHeight(), gRowHeight);
    EXPECT_EQ(host::kit().activePage(), 0);
  }
}

TEST(TextViewText, ShorterTextReusesTheBuffer) {
  host::Host h(host::HostOptions::forTests());
  TextView view(Rect(0, 0, 100, 20), 14, 1, "A fairly long label text", 0);
  const char* buffer = view.text.data();
  view.setText("Short");
  EXPECT_EQ(view.text, "Short");
  EXPECT_EQ(view.text.data(), buffer);
  // Here only the content is compared, as 46 characters after a first text of 24 may need a new
  // buffer.
  view.setText("A label text that is longer than the first one");
  EXPECT_EQ(view.text, "A label text that is longer than the first one");
  EXPECT_TRUE(view.isValid(0));
}

TEST(LibraryVersion, IsOnePointFiftyThreeRevisionOne) {
  EXPECT_EQ(libraryMajorVersion(), 1);
  EXPECT_EQ(libraryMinorVersion(), 53);
  EXPECT_EQ(libraryRevision(), 1);
}

}  // namespace

}  // namespace winlib
