/*
 * Checks a view's geometry limits, message results, selection, dragging and clipped drawing.
 * Geometry and selection tests build small groups on the stack and call the view directly, then
 * compare its fields. The drag tests play a script of mouse or key input and pass a start event to
 * drag(), which runs its own loop until the button is up or a closing key comes; the box records
 * the help context of its draws on the way. In these tests a view's size is its width and height
 * less one, so an 80 x 60 box has size (79, 59).
 */
#include "window-library/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/core/script.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

class ViewTestApp : public Application {
 public:
  std::string defaultHelpText() override { return "ready"; }
};

// Records the help context at every draw, so a drag's hint can be checked as it is shown.
class DragBox : public View {
 public:
  DragBox(int x, int y, int w, int h) : View(x, y, w, h, 9) {}
  std::vector<HelpContext> contextsWhileDragging;
  int draws = 0;
  void draw() override {
    ++draws;
    // Draws outside a drag count in `draws` but record no context, so the tests can demand the
    // same hint of all entries.
    if (state & kStateDragging) contextsWhileDragging.push_back(helpContext());
    View::draw();
  }
};

class ViewTest : public LibraryTest {
 protected:
};

// A root group of the whole screen with a child area (the "desktop") at y 30.
class DragTest : public ViewTest {
 protected:
  std::unique_ptr<ViewTestApp> app;
  Group* area = nullptr;
  DragBox* box = nullptr;

  void SetUp() override {
    ViewTest::SetUp();
    app = std::make_unique<ViewTestApp>();
    area = new Group(0, 30, 640, 420, 2);
    app->insert(area);
    box = new DragBox(100, 100, 80, 60);  // screen (100, 130)..(179, 189)
    area->insert(box);
  }

  // Drops events of other kinds on the way, so the played script must still hold one of the wanted
  // kind.
  Event nextOfKind(std::uint16_t kind) {
    Event e;
    do app->getEvent(e);
    while (e.what != kind);
    return e;
  }
};

TEST(ViewGeometry, HitsAreHalfOpen) {
  host::Host h(host::HostOptions::forTests());
  Group owner(0, 0, 200, 100, 0);
  // Size is (39, 19) and a hit needs a coordinate below it: x 38 hits, while x 39 misses although
  // it is the view's last column. At origin (0, 0) the view's and the owner's coordinates agree.
  View* v = new View(0, 0, 40, 20, 1);
  owner.insert(v);
  const struct {
    int x, y;
    bool hit;
  } cases[] = {{0, 0, true},  {38, 0, true},  {39, 0, false},
               {0, 18, true}, {0, 19, false}, {-1, 5, false}};
  for (const auto& c : cases)
    EXPECT_EQ(v->containsPoint(Point(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(ViewTest, MoveToKeepsAnAxisOutsideItsRange) {
  // The owner hangs over the right edge of the screen: only x 600..639 of it can be seen.
  Group root(0, 0, 640, 480, 0);
  Group* owner = new Group(600, 0, 200, 100, 0);
  root.insert(owner);
  // Twenty pixels have to stay inside the owner: 199 - 20 = 179 and 99 - 20 = 79 at most, 20 - 49
  // = -29 and 20 - 29 = -9 at least.
  View* v = new View(0, 0, 50, 30, 1);  // max origin (179, 79), min origin (-29, -9)
  owner->insert(v);
  const struct {
    const char* name;
    int x, y;
    Point expected;
  } cases[] = {
      {"both inside", 10, 40, Point(10, 40)},
      {"x beyond max", 190, 50, Point(0, 50)},
      {"y below min", 5, -10, Point(5, 0)},
      {"too little left visible", 30, 20, Point(0, 20)},  // 630..639 is 10 < 20
  };
  for (const auto& c : cases) {
    // Reset directly, not through moveTo, so that a refused axis reads 0 and not the place of the
    // case before. The axes are judged apart: (190, 50) keeps x 0 but takes y 50.
    v->origin = Point(0, 0);
    v->moveTo(c.x, c.y);
    EXPECT_EQ(v->origin, c.expected) << c.name;
  }
}

TEST_F(ViewTest, ResizeToKeepsTheOldSizeOnAnAxisThatWouldNotFit) {
  Group root(0, 0, 640, 480, 0);
  Group* owner = new Group(600, 0, 200, 100, 0);
  root.insert(owner);
  View* v = new View(0, 0, 30, 30, 1);
  owner->insert(v);
  const struct {
    const char* name;
    Point origin;
    Point request;
    Point expected;
    bool zoomedAfter;
  } cases[] = {
      {"grows", Point(0, 0), Point(35, 40), Point(35, 40), false},
      {"wider than the owner", Point(0, 0), Point(200, 40), Point(29, 40), false},
      {"less than the minimum visible", Point(25, 0), Point(10, 29), Point(29, 29), true},
      {"unchanged", Point(0, 0), Point(29, 29), Point(29, 29), true},
  };
  for (const auto& c : cases) {
    v->origin = c.origin;
    v->size = Point(29, 29);
    // The zoomed bit goes only when the size really changes. A request of (200, 40) loses its
    // width, as the owner's size is 199, but the new height still clears the bit. At origin x 25 a
    // width of 10 shows just x 625 to 635, under twenty columns, so nothing changes and the bit
    // stays.
    v->state |= kStateZoomed;
    v->resizeTo(c.request);
    EXPECT_EQ(v->size, c.expected) << c.name;
    EXPECT_EQ((v->state & kStateZoomed) != 0, c.zoomedAfter) << c.name;
  }
}

// Gives the three outcomes of a message: code 1 is consumed, code 2 is consumed with an answer of
// its own, and other codes are left alone.
class Consumer : public View {
 public:
  explicit Consumer(void* store) : View(0, 0, 10, 10, 0), store_(store) {}
  void handleEvent(Event& e) override {
    if (e.code == 1) consumeEvent(e);
    if (e.code == 2) {
      // Consuming comes first, because it makes the view itself the answer; storing the pointer
      // before it would lose the pointer.
      consumeEvent(e);
      e.infoPointer = store_;
    }
  }

 private:
  // Not owned; it is handed back as an address and never read through.
  void* store_;
};

TEST_F(ViewTest, SendMessageReportsWhoConsumed) {
  int marker = 0;
  Consumer v(&marker);
  EXPECT_EQ(sendMessage(&v, kEventCommand, 0, nullptr), nullptr);  // ignored
  EXPECT_EQ(sendMessage(&v, kEventCommand, 1, nullptr), &v);
  EXPECT_EQ(sendMessage(&v, kEventCommand, 2, nullptr), &marker);
  EXPECT_EQ(sendMessage(nullptr, kEventCommand, 1, nullptr), nullptr);
}

TEST_F(ViewTest, LeftPressSelectsAndConsumesUnlessFirstClick) {
  const struct {
    const char* name;
    ViewOptions options;
    ViewState state;
    bool selected, consumed;
  } cases[] = {
      {"selectable", kOptSelectable, 0, true, true},
      {"first click", kOptSelectable | kOptFirstClick, 0, true, false},
      {"not selectable", 0, 0, false, false},
      {"disabled", kOptSelectable, kStateDisabled, false, false},
  };
  for (const auto& c : cases) {
    Group owner(0, 0, 200, 200, 0);
    View* target = new View(0, 0, 50, 50, 1);
    target->options = c.options;
    View* other = new View(60, 0, 50, 50, 1);
    other->options = kOptSelectable;
    owner.insert(target);
    // Inserted last and selectable, `other` is the current view before the press, so finding
    // `target` current shows that the press selected it.
    owner.insert(other);
    // Added after the insertion, so that only the handling of the press meets the disabled state.
    target->state |= c.state;
    Event press;
    press.what = kEventMouse;
    press.code = 2;
    target->handleEvent(press);
    EXPECT_EQ(owner.current == target, c.selected) << c.name;
    EXPECT_EQ(press.what == kEventNone, c.consumed) << c.name;
  }
}

TEST_F(ViewTest, SelectingARaisingViewBringsItToTheTopWithoutCentringIt) {
  Group owner(0, 0, 300, 200, 0);
  View* a = new View(0, 0, 100, 50, 1);
  a->options = kOptSelectable | kOptRaiseOnSelect | kOptCenterX;
  owner.insert(a);
  EXPECT_EQ(a->origin.x, 100);  // centred once, on insertion
  // Moved off the centred x, (300 - 100) / 2 = 100, so that a second centring during the raise
  // would show.
  a->moveTo(10, 10);
  View* b = new View(0, 0, 100, 50, 1);
  b->options = kOptSelectable;
  owner.insert(b);
  ASSERT_EQ(owner.current, b);

  a->select();
  EXPECT_EQ(owner.last, a);
  EXPECT_EQ(owner.current, a);
  EXPECT_EQ(a->origin, Point(10, 10));
  // The centring bit must still be set after the raise, so a later insertion can centre the view
  // again.
  EXPECT_EQ(a->options, kOptSelectable | kOptRaiseOnSelect | kOptCenterX);
  EXPECT_TRUE(a->state & kStateSelected);
  EXPECT_FALSE(b->state & kStateSelected);
}

TEST_F(DragTest, MouseMovesAndResizesTheView) {
  const struct {
    const char* name;
    std::uint16_t mode;
    Point origin, size;
  } cases[] = {
      {"move", kDragMove, Point(130, 120), Point(79, 59)},
      {"resize", kDragResize, Point(100, 100), Point(109, 79)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box->origin = Point(100, 100);
    box->size = Point(79, 59);
    box->contextsWhileDragging.clear();
    // The pointer travels from (150, 150) to (180, 170), a distance of (30, 20). Moving adds it to
    // the origin, giving (130, 120); resizing adds it to the size, giving (109, 79).
    play("move 150 150\ndown left\nmove 160 155\nmove 180 170\nwait 2\nup left\nwait 2\n");
    Event press = nextOfKind(kEventMouse);
    ASSERT_EQ(press.code & 2, 2);
    box->drag(press, c.mode);
    EXPECT_EQ(box->origin, c.origin);
    EXPECT_EQ(box->size, c.size);
    EXPECT_FALSE(box->state & kStateDragging);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(box->contextsWhileDragging.empty());
    for (HelpContext hc : box->contextsWhileDragging) EXPECT_EQ(hc, kHelpMouseDrag);
  }
}

TEST_F(DragTest, MouseDragStartedAfterTheReleaseDoesNothing) {
  play("move 150 150\ndown left\nwait 1\nup left\nwait 2\n");
  const Event press = nextOfKind(kEventMouse);
  nextOfKind(kEventMouse);  // the release
  // The origin alone would not show a drag that began and ended on the spot; an unchanged draw
  // count does.
  const int draws = box->draws;
  box->drag(press, kDragMove);
  EXPECT_EQ(box->origin, Point(100, 100));
  EXPECT_EQ(box->draws, draws);
  EXPECT_EQ(box->state & (kStateDragging | kStateKeyDrag), 0);
}

// The release may never reach the queue (a full queue drops it, another loop may take it);
// the drag still ends once the button is seen up instead of waiting for it forever.
TEST_F(DragTest, MouseDragEndsWhenTheButtonIsUpWithoutItsRelease) {
  play("move 150 150\ndown left\nwait 2\nmove 170 160\nwait 2\nup left\nwait 4\n");
  // Taken before the handler is removed, since the press has to come through the queue. The drag
  // then follows the pointer by (20, 10) to (120, 110).
  const Event press = nextOfKind(kEventMouse);
  h.mouse().setEventHandler(0, {});  // from here on no mouse event is queued
  EXPECT_NO_THROW(box->drag(press, kDragMove));
  EXPECT_EQ(box->origin, Point(120, 110));
  EXPECT_FALSE(box->state & kStateDragging);
}

TEST_F(DragTest, KeysMoveAndResizeAndEscPutsTheBoundsBack) {
  const struct {
    const char* name;
    const char* keys;
    Point origin, size;
  } cases[] = {
      {"arrows", "key Right Right Down Enter", Point(102, 101), Point(79, 59)},
      {"page keys", "key PgDn PgUp PgUp Left Enter", Point(99, 95), Point(79, 59)},
      {"ctrl steps five", "press Ctrl\nkey Right\nrelease Ctrl\nkey Enter", Point(105, 100),
       Point(79, 59)},
      {"shift resizes", "press Shift\nkey Right Down Down\nrelease Shift\nkey Enter",
       Point(100, 100), Point(80, 61)},
      {"other keys are ignored", "key a Enter", Point(100, 100), Point(79, 59)},
      {"esc restores", "key Right Down\npress Shift\nkey Right\nrelease Shift\nkey Esc",
       Point(100, 100), Point(79, 59)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box->origin = Point(100, 100);
    box->size = Point(79, 59);
    box->contextsWhileDragging.clear();
    // Page keys step by five: 100 + 5 - 5 - 5 = 95. With Shift held, arrows change the size even
    // though the mode is kDragMove. Before Esc the box is at (101, 101) with size (80, 59), so
    // both origin and size have to be put back.
    play(std::string(c.keys) + "\nwait 2\n");
    Event start;
    // A start event that is no mouse event makes drag() take its steps from the keys.
    start.what = kEventCommand;
    start.code = kCmdMove;
    box->drag(start, kDragMove);
    EXPECT_EQ(box->origin, c.origin);
    EXPECT_EQ(box->size, c.size);
    EXPECT_FALSE(box->state & kStateDragging);
    EXPECT_TRUE(box->state & kStateKeyDrag);  // stays until the next mouse drag
    ASSERT_FALSE(box->contextsWhileDragging.empty());
    for (HelpContext hc : box->contextsWhileDragging) EXPECT_EQ(hc, kHelpKeyDrag);
  }
}

TEST_F(ViewTest, ComposedViewReachesThePageOnlyInsideItsClip) {
  // An owner of 100 x 60 at (200, 100); the view hangs over its right and bottom edges.
  Group root(0, 0, 640, 480, 0);
  // Set before anything is inserted, so that the views below become visible and inserting the
  // painter draws it.
  root.state |= kStateVisible;
  Group* owner = new Group(200, 100, 100, 60, 0);
  root.insert(owner);

  class Painter : public View {
   public:
    Painter() : View(70, 40, 60, 40, 5) {}
    void draw() override {
      // The composer supplies the background in the view's colour 5, as draw() itself paints only
      // the inner part in 12. It has to live until the painting is done, and x positions are
      // offset by compose.x() while y starts at 0.
      Composer compose(*this);
      host::kit().setColor(12);
      host::kit().fillRect(compose.x() + 2, 2, compose.x() + size.x - 2, size.y - 2);
    }
  };
  Painter* p = new Painter;
  owner->insert(p);  // draws: the owner is visible

  // Unclipped, the view would cover (270, 140) to (329, 179); the scan reaches beyond that and
  // beyond the owner's left and top edges, so a spill on any side is seen.
  for (int y = 90; y < 190; ++y) {
    for (int x = 190; x < 350; ++x) {
      const bool inClip = x >= 270 && x <= 299 && y >= 140 && y <= 159;
      // Only the left and top rims are tested for, because the right and bottom ones fall outside
      // the clip, which ends at (299, 159).
      const bool inner = x >= 272 && y >= 142;
      const int expected = !inClip ? 0 : inner ? 12 : 5;
      ASSERT_EQ(h.vga().pixel(0, x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(host::kit().activePage(), 0);
}

}  // namespace

}  // namespace winlib
