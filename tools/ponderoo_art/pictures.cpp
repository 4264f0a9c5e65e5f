#include "tools/ponderoo_art/pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/fonts/fonts.h"

namespace ponderoo {

namespace {

// The palette of INFO.PDR.
enum Colour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// Sizes that follow from the places of the pictures on the screen.
constexpr int kScreenWidth = 640;
constexpr int kButtonWidth = 97;  // every button rectangle is 97 pixels wide
constexpr int kButtonHeight = 19;
constexpr int kFigureWidth = 64;  // the last two figures stand 66 pixels apart
constexpr int kFigureHeight = 96;

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t fill)
      : picture_{width, height,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, fill)} {}
  explicit Canvas(Picture picture) : picture_(std::move(picture)) {}

  int width() const { return picture_.width; }
  int height() const { return picture_.height; }

  void point(int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    picture_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) +
                    static_cast<std::size_t>(x)] = c;
  }
  // Inclusive corners, as the program's rectangles.
  void bar(int x1, int y1, int x2, int y2, std::uint8_t c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) point(x, y, c);
  }
  void line(int x1, int y1, int x2, int y2, std::uint8_t c) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    for (int err = dx + dy;;) {
      point(x1, y1, c);
      if (x1 == x2 && y1 == y2) return;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x1 += sx;
      if (e2 <= dx) err += dx, y1 += sy;
    }
  }
  // A line `thickness` pixels wide (square pen).
  void thickLine(int x1, int y1, int x2, int y2, int thickness, std::uint8_t c) {
    for (int oy = 0; oy < thickness; ++oy)
      for (int ox = 0; ox < thickness; ++ox) line(x1 + ox, y1 + oy, x2 + ox, y2 + oy, c);
  }
  void ellipse(int cx, int cy, int rx, int ry, std::uint8_t c) {
    for (int y = -ry; y <= ry; ++y)
      for (int x = -rx; x <= rx; ++x)
        if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) point(cx + x, cy + y, c);
  }
  void disc(int cx, int cy, int r, std::uint8_t c) { ellipse(cx, cy, r, r, c); }
  // A filled triangle, by rows.
  void triangle(int x1, int y1, int x2, int y2, int x3, int y3, std::uint8_t c) {
    const auto side = [](int ax, int ay, int bx, int by, int px, int py) {
      return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int y = std::min({y1, y2, y3}); y <= std::max({y1, y2, y3}); ++y)
      for (int x = std::min({x1, x2, x3}); x <= std::max({x1, x2, x3}); ++x) {
        const int a = side(x1, y1, x2, y2, x, y), b = side(x2, y2, x3, y3, x, y),
                  d = side(x3, y3, x1, y1, x, y);
        if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) point(x, y, c);
      }
  }
  // The 8x8 ROM font, each pixel a scale x scale block.
  void text(int x, int y, std::string_view s, std::uint8_t c, int scale = 1) {
    const std::uint8_t* font = host::romFont(8);
    for (unsigned char ch : s) {
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          if (font[ch * 8 + row] & (0x80 >> col))
            bar(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                y + row * scale + scale - 1, c);
      x += 8 * scale;
    }
  }
  void shadowText(int x, int y, std::string_view s, std::uint8_t c, std::uint8_t shadow,
                  int scale) {
    text(x + scale / 2 + 1, y + scale / 2 + 1, s, shadow, scale);
    text(x, y, s, c, scale);
  }
  // A bevel `depth` pixels deep: raised with light on the top and left edges, sunken with it
  // on the bottom and right.
  void bevel(int x1, int y1, int x2, int y2, int depth, bool raised) {
    const std::uint8_t lit = raised ? kWhite : kDarkGrey, dark = raised ? kDarkGrey : kWhite;
    for (int i = 0; i < depth; ++i) {
      bar(x1 + i, y1 + i, x2 - i, y1 + i, lit);
      bar(x1 + i, y1 + i, x1 + i, y2 - i, lit);
      bar(x1 + i, y2 - i, x2 - i, y2 - i, dark);
      bar(x2 - i, y1 + i, x2 - i, y2 - i, dark);
    }
  }
  // A raised grey plate with a black outline.
  void plate(int x1, int y1, int x2, int y2) {
    bar(x1, y1, x2, y2, kBlack);
    bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1, kLightGrey);
    bevel(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 2, true);
  }

  const Picture& picture() const { return picture_; }
  Picture crop(int x, int y, int w, int h) const {
    Picture out{w, h, {}};
    out.pixels.reserve(static_cast<std::size_t>(w) * h);
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) out.pixels.push_back(picture_.at(col, row));
    return out;
  }

 private:
  Picture picture_;
};

int textWidth(std::string_view s) { return static_cast<int>(s.size()) * 8; }

// The screen the three backgrounds are cut from: sky, the left column's plate for the
// buttons, the title plate, the frame of the question area, and the ground where the figures
// stand and the thermometer lies.
Canvas drawScreen() {
  Canvas c(kScreenWidth, 480, kCyan);
  for (int y = 0; y < 345; y += 4) c.bar(0, y, kScreenWidth - 1, y, y < 120 ? kLightBlue : kCyan);
  // Sun and clouds over the right-hand side.
  c.disc(608, 30, 17, kYellow);
  c.ellipse(596, 96, 26, 8, kWhite);
  c.ellipse(612, 88, 16, 8, kWhite);
  c.ellipse(196, 300, 24, 7, kWhite);
  c.ellipse(180, 294, 14, 7, kWhite);
  c.ellipse(604, 222, 22, 7, kWhite);
  // The left column: title picture, buttons, maker's logo.
  c.plate(12, 18, 158, 341);
  c.bevel(31, 117, 137, 287, 2, false);
  // The title plate and the frame around the question area (237, 65)-(562, 268).
  c.plate(225, 8, 574, 50);
  const std::string_view title = "PONDEROO";
  c.shadowText(225 + (350 - textWidth(title) * 3) / 2, 17, title, kBlue, kWhite, 3);
  c.plate(225, 55, 574, 278);
  c.bevel(233, 61, 566, 272, 3, false);
  c.plate(225, 286, 574, 334);
  const std::string_view hint1 = "Answer with 1-5, A-E or the mouse.";
  const std::string_view hint2 = "F4 starts a new quiz.";
  c.text(225 + (350 - textWidth(hint1)) / 2, 299, hint1, kBlack);
  c.text(225 + (350 - textWidth(hint2)) / 2, 313, hint2, kBlue);
  // The ground: grass along its top edge, tufts here and there.
  c.bar(0, 345, kScreenWidth - 1, 479, kGreen);
  c.bar(0, 345, kScreenWidth - 1, 347, kLightGreen);
  for (int x = 6; x < kScreenWidth; x += 37) {
    c.line(x, 476, x - 2, 471, kLightGreen);
    c.line(x + 2, 476, x + 3, 470, kLightGreen);
  }
  return c;
}

// A button: the label centred, its key in red, pressed in when down (the bevel turned round
// and the label one pixel right and down). symbol: the sound button's mark at its right end,
// '|' (sound on), 'o' (off) or 0.
Picture drawButton(std::string_view key, std::string_view label, bool down, char symbol = 0) {
  Canvas c(kButtonWidth, kButtonHeight, kLightGrey);
  c.bar(0, 0, kButtonWidth - 1, kButtonHeight - 1, kBlack);
  c.bar(1, 1, kButtonWidth - 2, kButtonHeight - 2, kLightGrey);
  c.bevel(1, 1, kButtonWidth - 2, kButtonHeight - 2, 2, !down);
  const int shift = down ? 1 : 0;
  const int room = symbol ? kButtonWidth - 16 : kButtonWidth;
  // "F1 Help", but "Close" with its C in red.
  const int gap = key.size() > 1 ? 8 : 0;
  const int width = textWidth(key) + gap + textWidth(label);
  const int x = (room - width) / 2 + shift, y = 6 + shift;
  c.text(x, y, key, kRed);
  c.text(x + textWidth(key) + gap, y, label, kBlack);
  if (symbol == '|') c.bar(84 + shift, 5 + shift, 85 + shift, 13 + shift, kGreen);
  if (symbol == 'o') c.text(81 + shift, y - 1, "o", kRed);
  return c.picture();
}

// A page button: an arrow up or down and its key's name.
Picture drawPageButton(bool up, bool down) {
  Canvas c(drawButton("", up ? "   PgUp" : "   PgDn", down));
  const int s = down ? 1 : 0;
  const int x = 24 + s, y = 5 + s;
  if (up)
    c.triangle(x, y + 8, x + 12, y + 8, x + 6, y, kBlue);
  else
    c.triangle(x, y, x + 12, y, x + 6, y + 8, kBlue);
  return c.picture();
}

// The title picture: the name on a plate, a question mark and five answer marks.
Picture drawLogo() {
  Canvas c(128, 72, kLightGrey);
  c.bevel(0, 0, 127, 71, 2, true);
  c.shadowText(0, 8, "PONDEROO", kBlue, kWhite, 2);
  c.bar(6, 28, 121, 29, kDarkGrey);
  c.shadowText(10, 36, "?", kRed, kDarkGrey, 3);
  const std::uint8_t marks[] = {kLightRed, kYellow, kLightGreen, kLightCyan, kLightMagenta};
  for (int i = 0; i < 5; ++i) {
    c.disc(48 + i * 14, 47, 5, kBlack);
    c.disc(48 + i * 14, 47, 4, marks[i]);
  }
  c.text(44, 58, "the quiz", kBlack);
  return c.picture();
}

// The maker's logo, under the buttons.
Picture drawMakersLogo() {
  Canvas c(99, 44, kLightGrey);
  c.bevel(0, 0, 98, 43, 2, false);
  c.disc(18, 21, 12, kBlue);
  c.disc(18, 21, 8, kLightCyan);
  c.triangle(12, 27, 24, 27, 18, 13, kBlue);
  c.text(35, 11, "HALVORN", kBlue);
  c.text(35, 24, "soft", kBlack);
  c.bar(35, 36, 90, 36, kDarkGrey);
  return c.picture();
}

// The empty thermometer: a white tube on the ground, the track (x 17 to 621 on the screen)
// inside its frame, ticks at every tenth.
Picture drawThermometer() {
  Canvas c(609, 14, kBlack);
  c.bar(1, 1, 607, 12, kWhite);
  c.bar(1, 1, 607, 1, kLightGrey);
  for (int i = 1; i < 10; ++i) c.bar(2 + i * 605 / 10, 10, 2 + i * 605 / 10, 12, kDarkGrey);
  return c.picture();
}

// The eight figures, from a cell in the water to a graduate standing upright: each is taller
// and more upright than the one before.
Picture drawFigure(int k) {
  Canvas c(kFigureWidth, kFigureHeight, kGreen);
  const int ground = kFigureHeight - 4;
  c.ellipse(32, ground + 1, 22, 3, kDarkGrey);  // the shadow
  switch (k) {
    case 1:  // a cell
      c.ellipse(32, ground - 6, 9, 6, kLightCyan);
      c.ellipse(32, ground - 6, 7, 4, kCyan);
      c.disc(34, ground - 7, 2, kBlue);
      return c.picture();
    case 2:  // a fish on the shore
      c.ellipse(30, ground - 8, 16, 7, kLightBlue);
      c.triangle(44, ground - 8, 56, ground - 15, 56, ground - 1, kBlue);
      c.disc(22, ground - 10, 2, kWhite);
      c.point(22, ground - 10, kBlack);
      return c.picture();
    case 3:  // a lizard
      c.ellipse(30, ground - 8, 16, 5, kLightGreen);
      c.ellipse(12, ground - 13, 6, 4, kLightGreen);
      c.thickLine(12, ground - 10, 18, ground - 8, 3, kLightGreen);  // the neck
      c.thickLine(44, ground - 8, 60, ground - 3, 2, kLightGreen);
      for (int x : {22, 38}) c.thickLine(x, ground - 5, x - 3, ground, 2, kLightGreen);
      c.point(10, ground - 14, kBlack);
      return c.picture();
    default: break;
  }
  // Figures 4 to 8: a body leaning less each time, on two legs from figure 6.
  const int lean = (8 - k) * 5;      // how far the neck stands before the hips
  const int height = 30 + k * 5;     // hips to the top of the head
  const int hipY = ground - 12 - k;  // longer legs as they rise
  const int hipX = 36 - lean / 3;
  const int neckX = hipX - lean, neckY = hipY - height + 12;
  const std::uint8_t fur = k <= 6 ? kBrown : kYellow;
  c.thickLine(hipX, hipY, neckX, neckY, 5, fur);  // the body
  c.disc(neckX - 1, neckY - 6, 6, fur);           // the head
  c.point(neckX - 4, neckY - 7, kBlack);
  c.thickLine(hipX, hipY, hipX - 6, ground, 3, fur);  // the legs
  c.thickLine(hipX + 2, hipY, hipX + 8, ground, 3, fur);
  const int handY = k <= 5 ? ground : hipY - (k - 5) * 6;  // hands on the ground until 6
  c.thickLine(neckX + 1, neckY + 4, neckX - 4, handY, 2, fur);
  c.thickLine(neckX + 3, neckY + 4, neckX + 6, handY, 2, fur);
  if (k >= 7) {  // clothes: a tunic, then a gown and a mortarboard
    c.thickLine(hipX - 1, hipY - 2, neckX + 1, neckY + 4, 6, k == 7 ? kRed : kBlue);
    if (k == 8) {
      c.bar(neckX - 9, neckY - 14, neckX + 7, neckY - 13, kBlack);
      c.bar(neckX - 5, neckY - 13, neckX + 3, neckY - 11, kBlack);
      c.line(neckX + 7, neckY - 13, neckX + 9, neckY - 6, kYellow);
    } else {
      c.thickLine(neckX + 6, handY, neckX + 12, handY - 16, 3, kBrown);  // a club
    }
  }
  return c.picture();
}

}  // namespace

std::vector<NamedPicture> drawPictures() {
  std::vector<NamedPicture> out;
  const Canvas screen = drawScreen();
  // The backgrounds stand at y 0, 151 and 345; each band's block stays under 64 KiB.
  out.push_back({"VGA_BK1.PIC", screen.crop(0, 0, kScreenWidth, 151)});
  out.push_back({"VGA_BK2.PIC", screen.crop(0, 151, kScreenWidth, 194)});
  out.push_back({"VGA_BK3.PIC", screen.crop(0, 345, kScreenWidth, 135)});
  out.push_back({"VGA_BAR.PIC", drawThermometer()});
  for (int k = 1; k <= 8; ++k)
    out.push_back({"VGA_MAN" + std::to_string(k) + ".PIC", drawFigure(k)});
  out.push_back({"VGA_HVLG.PIC", drawMakersLogo()});
  out.push_back({"VGA_F1U.PIC", drawButton("F1", "Help", false)});
  out.push_back({"VGA_F2ON.PIC", drawButton("F2", "Sound", false, '|')});
  out.push_back({"VGA_F2OF.PIC", drawButton("F2", "Sound", false, 'o')});
  out.push_back({"VGA_F4U.PIC", drawButton("F4", "New Quiz", false)});
  out.push_back({"VGA_F5U.PIC", drawButton("F5", "Print", false)});
  out.push_back({"VGA_F9U.PIC", drawButton("F9", "About", false)});
  out.push_back({"VGA_ESCU.PIC", drawButton("Esc", "Quit", false)});
  out.push_back({"VGA_F1D.PIC", drawButton("F1", "Help", true)});
  out.push_back({"VGA_F2D.PIC", drawButton("F2", "Sound", true, ' ')});
  out.push_back({"VGA_F4D.PIC", drawButton("F4", "New Quiz", true)});
  out.push_back({"VGA_F5D.PIC", drawButton("F5", "Print", true)});
  out.push_back({"VGA_F9D.PIC", drawButton("F9", "About", true)});
  out.push_back({"VGA_ESCD.PIC", drawButton("Esc", "Quit", true)});
  out.push_back({"VGA_ECUP.PIC", drawButton("Esc", "Abort", false)});
  out.push_back({"VGA_ECDN.PIC", drawButton("Esc", "Abort", true)});
  out.push_back({"VGA_CAUP.PIC", drawButton("C", "lose", false)});
  out.push_back({"VGA_CADN.PIC", drawButton("C", "lose", true)});
  out.push_back({"VGA_LOGO.PIC", drawLogo()});
  out.push_back({"VGA_OKUP.PIC", drawButton("O", "K", false)});
  out.push_back({"VGA_OKDN.PIC", drawButton("O", "K", true)});
  out.push_back({"VGA_WAUP.PIC", drawButton("W", "arranty", false)});
  out.push_back({"VGA_WADN.PIC", drawButton("W", "arranty", true)});
  out.push_back({"VGA_ABUP.PIC", drawButton("A", "bout", false)});
  out.push_back({"VGA_ABDN.PIC", drawButton("A", "bout", true)});
  out.push_back({"VGA_PGUU.PIC", drawPageButton(true, false)});
  out.push_back({"VGA_PGDU.PIC", drawPageButton(false, false)});
  out.push_back({"VGA_PGUD.PIC", drawPageButton(true, true)});
  out.push_back({"VGA_PGDD.PIC", drawPageButton(false, true)});
  return out;
}

}  // namespace ponderoo
