/*
 * Checks how a Group treats its children: the order in which they get events, which of them is
 * current, and how they are drawn, resized, asked for validity and destroyed. Recording views
 * append to a log shared with the test, which compares it with the expected sequence; other views
 * reveal ownership and state through counters and fields. Children are linked from first, the
 * bottom, to last, the top, so insertion order decides the expected results. A group destroys the
 * children it still holds, so the tests hand over raw pointers and free by hand only views that no
 * group holds.
 */
#include "window-library/group.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

using Log = std::vector<std::string>;

// Writes "tag:stage" for every event it is handed (the stage of the group that delivered it).
class Spy : public View {
 public:
  Spy(std::string tag, Log& log, ViewOptions opts, int x = 0, int y = 0, int w = 50, int h = 50)
      : View(x, y, w, h, 1), tag_(std::move(tag)), log_(log) {
    // Replaces whatever options the base class set, whereas the key bit below is added to the
    // events View already accepts.
    options = opts;
    acceptedEvents |= kEventKey;
  }
  bool consumes = false;
  void handleEvent(Event& e) override {
    // The stage is read through owner, so a Spy must be in a group when it gets an event. Logging
    // comes before consuming, so a consumer still shows up in the log.
    log_.push_back(tag_ + ":" + std::to_string(owner->dispatchStage));
    if (consumes) consumeEvent(e);
  }
  void draw() override { log_.push_back("draw " + tag_); }

 private:
  std::string tag_;
  Log& log_;
};

class GroupTest : public LibraryTest {
 protected:
};

// Inserted bottom to top: early, cur (the current child), late, both, plain.
class DispatchTest : public GroupTest {
 protected:
  // Declared before the group so that it outlives it: the spies hold a reference to this log and
  // are destroyed with the group.
  Log log;
  Group group{0, 0, 640, 480, 0};
  Spy* early = new Spy("early", log, kOptEarly);
  Spy* cur = new Spy("cur", log, kOptSelectable);
  Spy* late = new Spy("late", log, kOptLate);
  Spy* both = new Spy("both", log, kOptEarly | kOptLate);
  Spy* plain = new Spy("plain", log, 0);

  void SetUp() override {
    // The video mode has to be set first, because inserting into a visible group draws.
    GroupTest::SetUp();
    group.state |= kStateVisible;
    for (Spy* s : {early, cur, late, both, plain}) group.insert(s);
    // Drops the "draw" entries that the insertions left behind.
    log.clear();
  }
};

TEST_F(DispatchTest, KeysCommandsAndBroadcastsGoThroughTheStages) {
  // Each stage walks from the top down, so "both", inserted after "early" and "late", precedes
  // them in stages 0 and 2. "plain" is neither early, late nor current and therefore sees
  // broadcasts only, which go to the children in one pass at stage 1.
  const struct {
    const char* name;
    std::uint16_t kind;
    const char* consumer;  // "" for nobody
    const char* disabled;  // "" for nobody
    ViewOptions extraOnCurrent;
    Log expected;
  } cases[] = {
      {"key", kEventKey, "", "", 0, {"both:0", "early:0", "cur:1", "both:2", "late:2"}},
      {"command", kEventCommand, "", "", 0, {"both:0", "early:0", "cur:1", "both:2", "late:2"}},
      {"early consumer stops it", kEventKey, "early", "", 0, {"both:0", "early:0"}},
      {"current consumer stops it", kEventCommand, "cur", "", 0, {"both:0", "early:0", "cur:1"}},
      {"current that is also late sees it twice",
       kEventKey,
       "",
       "",
       kOptLate,
       {"both:0", "early:0", "cur:1", "both:2", "late:2", "cur:2"}},
      {"disabled child misses keys", kEventKey, "", "both", 0, {"early:0", "cur:1", "late:2"}},
      {"broadcast to everyone from the top",
       kEventBroadcast,
       "",
       "",
       0,
       {"plain:1", "both:1", "late:1", "cur:1", "early:1"}},
      {"disabled child still gets broadcasts",
       kEventBroadcast,
       "",
       "late",
       0,
       {"plain:1", "both:1", "late:1", "cur:1", "early:1"}},
      {"broadcast stops when consumed", kEventBroadcast, "both", "", 0, {"plain:1", "both:1"}},
  };
  // "cur" is the only selectable spy, and the key and command rows rely on it being current.
  ASSERT_EQ(group.current, cur);
  for (const auto& c : cases) {
    log.clear();
    // The same spies serve all the cases, so what the previous case switched on must be cleared
    // first.
    for (Spy* s : {early, cur, late, both, plain}) {
      s->consumes = false;
      s->state &= ~kStateDisabled;
    }
    cur->options = kOptSelectable | c.extraOnCurrent;
    const auto pick = [&](const std::string& n) -> Spy* {
      if (n == "early") return early;
      if (n == "cur") return cur;
      if (n == "late") return late;
      if (n == "both") return both;
      if (n == "plain") return plain;
      return nullptr;
    };
    if (Spy* s = pick(c.consumer)) s->consumes = true;
    if (Spy* s = pick(c.disabled)) s->state |= kStateDisabled;
    Event e;
    e.what = c.kind;
    e.code = 1000;
    group.handleEvent(e);
    EXPECT_EQ(log, c.expected) << c.name;
    // The right side is true only when a consumer is named: a consumed event must come back as
    // kEventNone, and one that nobody consumed must keep its kind.
    EXPECT_EQ(e.what == kEventNone, *c.consumer != 0) << c.name;
  }
}

// The views cover 0..99 and 50..149 on both axes, so (60, 60) lies in both and (10, 10) only in
// the lower. When the upper view does not accept the mouse, the event is dropped rather than
// passed to the one beneath.
TEST_F(GroupTest, MouseGoesOnlyToTheTopmostViewUnderIt) {
  Log log;
  Group group(0, 0, 640, 480, 0);
  group.state |= kStateVisible;
  Spy* lower = new Spy("lower", log, 0, 0, 0, 100, 100);
  Spy* upper = new Spy("upper", log, 0, 50, 50, 100, 100);
  group.insert(lower);
  group.insert(upper);
  const struct {
    const char* name;
    int x, y;
    std::uint16_t upperAccepts;
    Log expected;
  } cases[] = {
      {"overlap", 60, 60, 0x1E, {"upper:1"}},
      {"upper does not take the mouse", 60, 60, kEventKey, {}},
      {"only the lower one", 10, 10, 0x1E, {"lower:1"}},
      {"nobody", 300, 300, 0x1E, {}},
  };
  for (const auto& c : cases) {
    log.clear();
    upper->acceptedEvents = c.upperAccepts;
    Event e;
    e.what = kEventMouse;
    e.code = 4;
    e.x = static_cast<std::int16_t>(c.x);
    e.y = static_cast<std::int16_t>(c.y);
    group.handleEvent(e);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

// Closes itself on every event it gets, as a window does on its close command.
class SelfCloser : public View {
 public:
  SelfCloser(Log& log, bool consume) : View(0, 0, 50, 50, 1), log_(log), consume_(consume) {
    options = kOptEarly;
    acceptedEvents |= kEventKey;
  }
  void handleEvent(Event& e) override {
    log_.push_back("closer");
    if (consume_) consumeEvent(e);
    // Must stay the last statement: the object is gone afterwards, so log_ and consume_ have to be
    // used before it.
    destroyView(this);
  }

 private:
  Log& log_;
  bool consume_;
};

TEST_F(GroupTest, AHandlerMayDestroyItsOwnView) {
  for (bool consume : {true, false}) {
    SCOPED_TRACE(consume);
    for (std::uint16_t kind : {kEventKey, kEventBroadcast}) {
      Log log;
      Group group(0, 0, 640, 480, 0);
      // Early and selectable at once, so an unconsumed key reaches it in stage 0 and again as the
      // current child. That shows the group carrying on both within a stage and into the next
      // after the closer above has vanished.
      group.insert(new Spy("below", log, kOptEarly | kOptSelectable));
      group.insert(new SelfCloser(log, consume));
      Event e;
      e.what = kind;
      group.handleEvent(e);
      Log expected = {"closer"};
      if (!consume) {
        if (kind == kEventKey)
          expected.insert(expected.end(), {"below:0", "below:1"});
        else
          expected.push_back("below:1");
      }
      EXPECT_EQ(log, expected);
      EXPECT_EQ(group.first, group.last);  // only the spy is left
    }
  }
}

TEST_F(GroupTest, InsertRefusesAnOwnedViewAndRemoveTakesOnlyOwnChildren) {
  Group a(0, 0, 200, 200, 0), b(0, 0, 200, 200, 0);
  View* v = new View(0, 0, 20, 20, 1);
  View* w = new View(0, 0, 20, 20, 1);
  a.insert(v);
  a.insert(w);
  // Refused because v already belongs to a; b must stay empty and a's links must not change.
  b.insert(v);
  EXPECT_EQ(v->owner, &a);
  EXPECT_EQ(b.first, nullptr);
  EXPECT_EQ(b.last, nullptr);
  a.insert(v);  // a second time into the same group
  EXPECT_EQ(a.first, v);
  EXPECT_EQ(a.last, w);
  EXPECT_EQ(w->prev, v);
  EXPECT_EQ(w->next, nullptr);

  // Has no effect, since v's owner is a and not b.
  b.remove(v);
  EXPECT_EQ(v->owner, &a);
  EXPECT_EQ(a.first, v);
  EXPECT_EQ(v->next, w);
}

TEST_F(GroupTest, RemovingTheCurrentChildSelectsTheNearestSelectableBelow) {
  Log log;
  Group group(0, 0, 640, 480, 0);
  Spy* s1 = new Spy("s1", log, kOptSelectable);
  Spy* p = new Spy("p", log, 0);
  Spy* s2 = new Spy("s2", log, kOptSelectable);
  Spy* s3 = new Spy("s3", log, kOptSelectable);
  // Each selectable child becomes current as it is inserted, which leaves s3 current. p is not
  // selectable and must be passed over in the searches below.
  for (View* v : {(View*)s1, (View*)p, (View*)s2, (View*)s3}) group.insert(v);
  ASSERT_EQ(group.current, s3);

  group.remove(s3);
  EXPECT_EQ(group.current, s2);
  EXPECT_TRUE(s2->state & kStateSelected);

  group.makeCurrent(s1, kCurrentNormal);
  group.remove(s1);  // nothing below: wraps to the top
  EXPECT_EQ(group.current, s2);

  group.remove(s2);  // no selectable child left
  EXPECT_EQ(group.current, nullptr);
  // Removed views no longer belong to the group, so they are destroyed here; p is still inside and
  // goes with it.
  destroyView(s1);
  destroyView(s2);
  destroyView(s3);
}

TEST_F(GroupTest, DrawChildrenGoesOnceAroundFromWhereItStarts) {
  Log log;
  Group group(0, 0, 640, 480, 0);
  group.state |= kStateVisible;
  Spy* a = new Spy("a", log, 0);
  Spy* b = new Spy("b", log, 0);
  Spy* c = new Spy("c", log, 0);
  for (Spy* s : {a, b, c}) group.insert(s);
  // Drawing runs upward from the first view and wraps from the top to the bottom. A null stop
  // means one full round; otherwise the stop view itself is not drawn, so from b to a gives b, c.
  const struct {
    View* from;
    View* stop;
    Log expected;
  } cases[] = {
      {a, nullptr, {"draw a", "draw b", "draw c"}},
      {b, nullptr, {"draw b", "draw c", "draw a"}},
      {b, a, {"draw b", "draw c"}},
  };
  for (const auto& cs : cases) {
    log.clear();
    group.drawChildren(cs.from, cs.stop);
    EXPECT_EQ(log, cs.expected);
  }
  log.clear();
  b->state &= ~kStateVisible;
  group.draw();
  EXPECT_EQ(log, (Log{"draw a", "draw c"}));
}

TEST_F(GroupTest, DraggedGroupDrawsAnOutlineThatASecondDrawErases) {
  Group group(100, 100, 120, 80, 7);
  group.state |= kStateVisible;
  std::vector<std::uint8_t> before;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // Neighbouring pixels differ, so a pixel that is not restored exactly shows up in the
      // comparison of whole pages.
      const std::uint8_t v = static_cast<std::uint8_t>((x + y) % 16);
      h.vga().setPixel(0, x, y, v);
      before.push_back(v);
    }
  const auto page = [&] {
    std::vector<std::uint8_t> now;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) now.push_back(h.vga().pixel(0, x, y));
    return now;
  };

  group.setState(kStateDragging, true, false);
  group.draw();
  const std::vector<std::uint8_t> outlined = page();
  EXPECT_NE(outlined, before);
  // Pixels are stored row by row, hence y * 640 + x. Here (101 + 101) % 16 = 10, and 10 ^ 15 = 5.
  EXPECT_EQ(h.vga().pixel(0, 101, 101), before[101 * 640 + 101] ^ 15);  // a dash
  EXPECT_EQ(h.vga().pixel(0, 150, 150), before[150 * 640 + 150]);       // inside: untouched
  group.draw();
  // Applying the same exclusive-or twice gives back the old value: 5 ^ 15 = 10.
  EXPECT_EQ(page(), before);
  // The drawing must also put the write mode back, or later drawing would be combined with the
  // screen instead of replacing it.
  EXPECT_EQ(host::kit().writeMode(), host::Kit::WriteMode::Replace);
}

// Counts live objects so that lost and doubly destroyed views both show.
int gLive = 0;

class CountedView : public View {
 public:
  explicit CountedView(ViewOptions opts) : View(0, 0, 40, 40, 1) {
    options = opts;
    ++gLive;
  }
  ~CountedView() override { --gLive; }
};

class CountedGroup : public Group {
 public:
  explicit CountedGroup(ViewOptions opts) : Group(0, 0, 200, 200, 1) {
    options = opts;
    ++gLive;
  }
  ~CountedGroup() override { --gLive; }
};

// Children first..last: A (current, selectable), B (selectable, raised when selected), C, D.
// Removing A selects B by wrapping from the top and brings it to the front, so a walk along
// the links from A would go on at B, now on top, and lose C and D.
CountedGroup* buildTree(int depth) {
  CountedGroup* g = new CountedGroup(0);
  View* a = new CountedView(kOptSelectable);
  g->insert(a);
  g->insert(new CountedView(kOptSelectable | kOptRaiseOnSelect));
  if (depth > 0)
    g->insert(buildTree(depth - 1));
  else
    g->insert(new CountedView(0));
  g->insert(new CountedView(0));
  // Done after the insertions, because inserting B, also selectable, takes the current place from
  // A.
  g->makeCurrent(a, kCurrentNormal);
  return g;
}

TEST_F(GroupTest, DestroyingAGroupDestroysEveryChildOnce) {
  gLive = 0;
  Group* root = buildTree(3);
  root->state |= kStateVisible | kStateFocused;
  // Depths 3, 2 and 1 each add a group with A, B and D, four objects; depth 0 adds a group with
  // four plain children, five objects: 17 in all.
  ASSERT_EQ(gLive, 4 * 3 + 5);
  destroyView(root);
  EXPECT_EQ(gLive, 0);

  {
    // A plain Group is not counted itself, so zero afterwards means that both trees are gone.
    Group local(0, 0, 640, 480, 0);  // destroyed by going out of scope
    local.insert(buildTree(2));
    local.insert(buildTree(1));
  }
  EXPECT_EQ(gLive, 0);
}

class Vetoer : public View {
 public:
  explicit Vetoer(Command refused) : View(0, 0, 10, 10, 0), refused_(refused) {}
  int asked = 0;
  bool isValid(Command command) override {
    ++asked;
    return command != refused_;
  }

 private:
  Command refused_;
};

TEST_F(GroupTest, ValidityAsksEveryChildAndStopsAtTheFirstRefusal) {
  Group group(0, 0, 200, 200, 0);
  Vetoer* bottom = new Vetoer(0);
  Vetoer* top = new Vetoer(5);
  group.insert(bottom);
  group.insert(top);
  EXPECT_TRUE(group.isValid(3));
  EXPECT_EQ(bottom->asked, 1);
  // The top child is asked first and refuses 5, so the bottom one's counter stays at 1.
  EXPECT_FALSE(group.isValid(5));
  EXPECT_EQ(bottom->asked, 1);  // the top one refused first
  // The top child accepts 0 and the bottom one refuses it, so a refusal from the last child asked
  // decides the result too.
  EXPECT_FALSE(group.isValid(0));
}

TEST_F(GroupTest, StateBitsArePassedDownAsTheyShould) {
  Group group(0, 0, 200, 200, 0);
  View* current = new View(0, 0, 10, 10, 0);
  current->options = kOptSelectable;
  View* other = new View(0, 0, 10, 10, 0);
  group.insert(other);
  group.insert(current);
  // Three of the bits reach both children, focus reaches only the current one, and the modified
  // bit stays with the group.
  const struct {
    ViewState bit;
    bool current, other;
  } cases[] = {
      {kStateActive, true, true},   {kStateDragging, true, true},   {kStateKeyDrag, true, true},
      {kStateFocused, true, false}, {kStateModified, false, false},
  };
  for (const auto& c : cases) {
    group.setState(c.bit, true, false);
    EXPECT_EQ((current->state & c.bit) != 0, c.current) << c.bit;
    EXPECT_EQ((other->state & c.bit) != 0, c.other) << c.bit;
    group.setState(c.bit, false, false);
    EXPECT_FALSE(current->state & c.bit);
  }
}

TEST_F(GroupTest, ResizeGrowsAndMovesTheChildrenThatAskForIt) {
  Group root(0, 0, 640, 480, 0);
  Group* group = new Group(0, 0, 200, 100, 0);
  root.insert(group);
  View* grower = new View(10, 10, 50, 30, 0);
  // Each axis has its own factor for the owner's change in size: 1 follows it fully, 0 ignores it.
  grower->growWithOwner = {1, 1};
  View* wide = new View(10, 10, 50, 30, 0);
  wide->growWithOwner = {1, 0};
  View* mover = new View(10, 10, 50, 30, 0);
  mover->moveWithOwner = {1, 1};
  View* still = new View(10, 10, 50, 30, 0);
  for (View* v : {grower, wide, mover, still}) group->insert(v);

  group->resizeBy(20, 10);
  // Sizes are stored as width - 1 and height - 1: 200 by 100 is held as (199, 99), and growing by
  // (20, 10) gives (219, 109). The grower goes from (49, 29) to (69, 39) in the same way, while
  // the mover's origin shifts from (10, 10) to (30, 20).
  EXPECT_EQ(group->size, Point(219, 109));
  EXPECT_EQ(grower->size, Point(69, 39));
  EXPECT_EQ(wide->size, Point(69, 29));
  EXPECT_EQ(mover->origin, Point(30, 20));
  EXPECT_EQ(still->origin, Point(10, 10));
  EXPECT_EQ(still->size, Point(49, 29));
}

}  // namespace

}  // namespace winlib
