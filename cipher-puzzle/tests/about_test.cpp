#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "cipher-puzzle/about_texts.h"
#include "cipher-puzzle/glyph_app.h"
#include "cipher-puzzle/tests/fixture.h"
#include "window-library/about_box.h"

namespace glyphant {

namespace {

using namespace winlib;

// F9 (the Help menu's About) runs the box with the menus greyed; Continue ends it and the
// menus come back.
TEST_F(GlyphAppTest, AboutShowsTheBoxWithTheMenusGreyed) {
  EXPECT_FALSE(runSteps("wait 2\nkey F9\nwait 6\nkey Alt+W\nwait 4\nkey Alt+C\nwait 4\n"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "About Glyphant");
  EXPECT_FALSE(seen.menusLive);
  EXPECT_FALSE(seen.open);
  EXPECT_TRUE(enabled(0));
}

TEST(AboutTexts, EachPageHasItsShape) {
  struct Case {
    const char* name;
    const char* const* lines;
    std::size_t count, longest;  // the longest in bytes, a centring byte counted
  };
  const Case cases[] = {
      {"maker page", kMakerPageLines, 72, 56},
      {"warranty", kWarrantyLines, 45, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t count = 0, longest = 0;
    for (; c.lines[count] != nullptr; ++count)
      longest = std::max(longest, std::strlen(c.lines[count]));
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(longest, c.longest);
    // A centred line is the centring byte and a text; no other line holds control bytes.
    for (std::size_t i = 0; i < count; ++i) {
      const std::string line = c.lines[i];
      for (std::size_t k = line.size() && line[0] == kCenterMark ? 1 : 0; k < line.size(); ++k)
        EXPECT_GE(static_cast<unsigned char>(line[k]), 0x20) << "line " << i;
    }
  }
}

}  // namespace

}  // namespace glyphant
