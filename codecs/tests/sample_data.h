// Deterministic sample inputs for the codec's tests and benchmark, one per kind of data the
// coder meets: uniform noise, skewed noise, repeats, prose and planar 16-colour pictures.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

namespace codecs::sample {

// Uniform random bytes: nothing to gain, every symbol about 8 bits.
inline std::vector<std::uint8_t> incompressible(std::size_t bytes, std::uint32_t seed = 1) {
  std::mt19937 gen(seed);
  std::vector<std::uint8_t> out(bytes);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

// Random bytes from a small skewed alphabet: few matches, but a lopsided tree.
inline std::vector<std::uint8_t> skewedRandom(std::size_t bytes, std::uint32_t seed = 2) {
  std::mt19937 gen(seed);
  std::geometric_distribution<int> pick(0.3);
  std::vector<std::uint8_t> out(bytes);
  for (auto& b : out) b = static_cast<std::uint8_t>('a' + pick(gen) % 20);
  return out;
}

// A 37-byte pattern repeated, with runs of one byte between stretches: long matches, many of
// them overlapping their own output.
inline std::vector<std::uint8_t> repetitive(std::size_t bytes) {
  constexpr std::string_view kPattern = "The quick brown fox, 0123456789 ABCD.";
  std::vector<std::uint8_t> out;
  out.reserve(bytes);
  for (std::size_t block = 0; out.size() < bytes; ++block) {
    for (int k = 0; k < 50 && out.size() < bytes; ++k)
      out.insert(out.end(), kPattern.begin(), kPattern.end());
    out.insert(out.end(), 300 + block % 200, static_cast<std::uint8_t>(block * 7));
  }
  out.resize(bytes);
  return out;
}

// Prose-like lines of common words, CR LF line ends.
inline std::vector<std::uint8_t> text(std::size_t bytes, std::uint32_t seed = 3) {
  constexpr std::string_view kWords[] = {
      "the",  "quiz",   "answer", "question", "of",     "and",  "picture", "board",
      "tile", "letter", "score",  "a",        "player", "word", "points",  "is",
      "to",   "in",     "every",  "next",     "game",   "one",  "which",   "Press"};
  std::mt19937 gen(seed);
  std::vector<std::uint8_t> out;
  out.reserve(bytes + 16);
  int column = 0;
  while (out.size() < bytes) {
    const std::string_view word = kWords[gen() % std::size(kWords)];
    out.insert(out.end(), word.begin(), word.end());
    column += static_cast<int>(word.size()) + 1;
    if (gen() % 9 == 0) out.push_back(gen() % 2 ? ',' : '.');
    if (column > 70) {
      out.push_back('\r');
      out.push_back('\n');
      column = 0;
    } else {
      out.push_back(' ');
    }
  }
  out.resize(bytes);
  return out;
}

// 640 by 480 16-colour screens in the row-interleaved four-plane layout the games store
// (each row: its plane 0 bytes, then planes 1, 2, 3): flat backgrounds, panels and buttons,
// filled ellipses, a dithered band, patches of shading and blocks of glyph-like noise.
inline std::vector<std::uint8_t> picture(std::size_t bytes, std::uint32_t seed = 4) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  std::mt19937 gen(seed);
  auto below = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  std::vector<std::uint8_t> out;
  out.reserve(bytes + kWidth / 2 * kHeight);
  while (out.size() < bytes) {
    std::vector<std::uint8_t> px(kWidth * kHeight, static_cast<std::uint8_t>(below(16)));
    auto at = [&px](int x, int y) -> std::uint8_t& {
      return px[static_cast<std::size_t>(y * kWidth + x)];
    };
    for (int n = 0; n < 14; ++n) {  // panels with a one-pixel frame
      const int x0 = below(560), y0 = below(400), w = 20 + below(200), h = 12 + below(120);
      const auto fill = static_cast<std::uint8_t>(below(16));
      const auto frame = static_cast<std::uint8_t>(below(16));
      for (int y = y0; y < std::min(y0 + h, kHeight); ++y)
        for (int x = x0; x < std::min(x0 + w, kWidth); ++x)
          at(x, y) = (y == y0 || x == x0 || y == y0 + h - 1 || x == x0 + w - 1) ? frame : fill;
    }
    for (int n = 0; n < 6; ++n) {  // filled ellipses
      const int cx = below(kWidth), cy = below(kHeight), rx = 10 + below(90), ry = 10 + below(70);
      const auto colour = static_cast<std::uint8_t>(below(16));
      for (int y = std::max(0, cy - ry); y < std::min(kHeight, cy + ry); ++y)
        for (int x = std::max(0, cx - rx); x < std::min(kWidth, cx + rx); ++x) {
          const double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
          if (dx * dx + dy * dy <= 1.0) at(x, y) = colour;
        }
    }
    {  // a band dithered between two colours, denser to the right
      const int y0 = below(440);
      const auto a = static_cast<std::uint8_t>(below(16)), b = static_cast<std::uint8_t>(below(16));
      for (int y = y0; y < y0 + 40; ++y)
        for (int x = 0; x < kWidth; ++x)
          at(x, y) = ((x + y) % 4 == 0 || x * 4 / kWidth > (x + 2 * y) % 4) ? a : b;
    }
    for (int n = 0; n < 3; ++n) {  // shading: two colours mixed at random, as scanned art has
      const int x0 = below(480), y0 = below(380), w = 40 + below(120), h = 30 + below(70);
      const auto a = static_cast<std::uint8_t>(below(16)), b = static_cast<std::uint8_t>(below(16));
      for (int y = y0; y < std::min(y0 + h, kHeight); ++y)
        for (int x = x0; x < std::min(x0 + w, kWidth); ++x) at(x, y) = below(2) ? a : b;
    }
    for (int n = 0; n < 400; ++n) {  // glyph-like 8 by 8 blocks in lines of text
      const int x0 = 8 * below(kWidth / 8), y0 = 8 * below(kHeight / 8);
      const auto ink = static_cast<std::uint8_t>(below(16));
      for (int y = y0; y < y0 + 8; ++y)
        for (int x = x0; x < x0 + 8; ++x)
          if (below(3) == 0) at(x, y) = ink;
    }
    for (int y = 0; y < kHeight; ++y)
      for (int plane = 0; plane < 4; ++plane)
        for (int xb = 0; xb < kWidth / 8; ++xb) {
          std::uint8_t byte = 0;
          for (int bit = 0; bit < 8; ++bit)
            byte = static_cast<std::uint8_t>(byte << 1 | ((at(xb * 8 + bit, y) >> plane) & 1));
          out.push_back(byte);
        }
  }
  out.resize(bytes);
  return out;
}

}  // namespace codecs::sample
