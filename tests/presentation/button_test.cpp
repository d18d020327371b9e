#include "presentation/buttons.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/construct.h"
#include "core/undo.h"
#include "core/undo_steps.h"
#include "core/visibility.h"
#include "persistence/document.h"
#include "presentation/motion.h"
#include "support/sketch_fixture.h"
#include "text/labels.h"
#include "persistence/test_files.h"

namespace plinthora {
namespace {

using C = Construction;

class ButtonTest : public test::SketchTest {
 protected:
  SketchObject* Button(ButtonSubtype subtype, std::vector<SketchObject*> targets, bool withUndo = false) {
    SketchObject* made = nullptr;
    EXPECT_EQ(CreateButton(sketch(), subtype, targets, withUndo, false, &made), kOk);
    return made;
  }
  // Fires the page's timer every 16 ms for `count` ticks.
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      clock_ += kMotionTickMs;
      PresentationTick(sketch(), clock_);
    }
  }
  // A click, and the page's timer running until what it started is over (a fade, a motion).
  Result Click(SketchObject* button) {
    const Result result = PressButton(sketch(), *button);
    for (int i = 0; i < 1000 && PresentationBusy(sketch()); ++i) Ticks(1);
    return result;
  }
  static double Medium() { return 3 * TheEngine().preferences.motionBaseSpeed; }
  static ButtonPayload& Data(SketchObject* button) { return *ButtonIf(button->payload); }
  void Named(SketchObject* o, const std::string& name) {
    o->label.source = kLabelUser;
    SetLabelText(sketch(), *o, name, false);
  }
  std::int64_t clock_ = 1000;
};

// Two points at distances 100 and 50 from their destinations take the same whole number of ticks
// (the farther one's distance at medium speed), arrive on that tick exactly on their destinations
// and release the button.
TEST_F(ButtonTest, MovedPointsArriveTogetherExactlyOnTheirDestinations) {
  SketchObject* p = Point(0, 0);
  SketchObject* q = Point(100, 0);
  SketchObject* r = Point(0, 10);
  SketchObject* s = Point(30, 50);  // 50 from r
  SketchObject* move = Button(ButtonSubtype::kMove, {p, q, r, s});
  ASSERT_EQ(PressButton(sketch(), *move), kOk);
  EXPECT_TRUE(ButtonRunning(*move));
  const int ticks = static_cast<int>(std::ceil(100 / Medium()));
  Ticks(ticks - 1);
  EXPECT_LT(At(p).x, 100);
  EXPECT_NE(At(r).y, 50);
  // Both are on the straight way, the same share of it along.
  const double share = At(p).x / 100;
  EXPECT_NEAR(At(r).x, 30 * share, 1e-9);
  EXPECT_NEAR(At(r).y, 10 + 40 * share, 1e-9);
  Ticks(1);
  EXPECT_EQ(At(p).x, 100);
  EXPECT_EQ(At(p).y, 0);
  EXPECT_EQ(At(r).x, 30);
  EXPECT_EQ(At(r).y, 50);
  EXPECT_FALSE(ButtonRunning(*move));
  EXPECT_FALSE(MotionsRunning(sketch()));
}

// Points already on their destinations: 107, nothing starts.
TEST_F(ButtonTest, AMoveWithNothingToMoveReports107) {
  SketchObject* p = Point(5, 5);
  SketchObject* q = Point(5, 5);
  SketchObject* move = Button(ButtonSubtype::kMove, {p, q});
  EXPECT_EQ(PressButton(sketch(), *move), kErrNothingToMove);
  EXPECT_FALSE(ButtonRunning(*move));
  EXPECT_FALSE(MotionsRunning(sketch()));
}

// An instant move lands at once, without a tick.
TEST_F(ButtonTest, AnInstantMoveLandsAtOnce) {
  SketchObject* p = Point(0, 0);
  SketchObject* q = Point(70, -20);
  SketchObject* move = Button(ButtonSubtype::kMove, {p, q});
  ButtonSettings settings = SettingsOf(*move);
  settings.options = static_cast<std::int16_t>(MoveSpeed::kInstant);
  ASSERT_EQ(EditButton(sketch(), *move, settings), kOk);
  ASSERT_EQ(PressButton(sketch(), *move), kOk);
  EXPECT_EQ(At(p).x, 70);
  EXPECT_EQ(At(p).y, -20);
  EXPECT_FALSE(ButtonRunning(*move));
}

// Pressing a running animate or move button stops it where it is; pressing again starts it again.
TEST_F(ButtonTest, PressingARunningButtonStopsItAndAgainRestartsIt) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(1000, 0);
  SketchObject* segment = Make(C::kSegment, {a, b});
  SketchObject* p = PointOn(segment, 0.1);
  SketchObject* q = Point(0, 300);
  SketchObject* d = Point(900, 300);
  for (SketchObject* button : {Button(ButtonSubtype::kAnimate, {p}), Button(ButtonSubtype::kMove, {q, d})}) {
    SCOPED_TRACE(LabelText(sketch(), *button));
    ASSERT_EQ(PressButton(sketch(), *button), kOk);
    ASSERT_TRUE(ButtonRunning(*button));
    Ticks(3);
    ASSERT_EQ(PressButton(sketch(), *button), kOk);
    EXPECT_FALSE(ButtonRunning(*button));
    EXPECT_FALSE(MotionsRunning(sketch()));
    const Vec2 stoppedP = At(p), stoppedQ = At(q);
    Ticks(3);
    EXPECT_EQ(At(p), stoppedP);
    EXPECT_EQ(At(q), stoppedQ);
    ASSERT_EQ(PressButton(sketch(), *button), kOk);
    EXPECT_TRUE(ButtonRunning(*button));
    StopButton(sketch(), *button);
    EXPECT_FALSE(ButtonRunning(*button));
  }
}

// A once-only animation ends by itself and releases its button.
TEST_F(ButtonTest, OnceOnlyMotionsEndAndReleaseTheirButton) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* p = PointOn(Make(C::kSegment, {a, b}), 0.5);
  SketchObject* animate = Button(ButtonSubtype::kAnimate, {p});
  std::vector<std::uint32_t> words(animate->constructionData.Entries().begin(), animate->constructionData.Entries().end());
  ASSERT_EQ(words.size(), 2u);
  words[0] |= kAnimateOnceBit;
  animate->constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(words));
  ASSERT_EQ(PressButton(sketch(), *animate), kOk);
  ASSERT_TRUE(ButtonRunning(*animate));
  Ticks(static_cast<int>(std::ceil(100 / Medium())) + 2);
  EXPECT_FALSE(ButtonRunning(*animate));
  EXPECT_FALSE(MotionsRunning(sketch()));
  EXPECT_NEAR(At(p).x, 50, 1e-9) << "once round, back where it started";
}

// A toggle hides its targets and becomes a show button, renamed; the user's own name keeps its
// words and the case of its first word.
TEST_F(ButtonTest, HideShowTogglesAndRenames) {
  SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(50, 50)});
  SketchObject* toggle = Button(ButtonSubtype::kHide, {segment});
  EXPECT_EQ(toggle->label.text, "Hide Segment");
  ASSERT_EQ(Click(toggle), kOk);
  EXPECT_FALSE(segment->IsShown());
  EXPECT_EQ(SubtypeOf(*toggle), ButtonSubtype::kShow);
  EXPECT_EQ(toggle->label.text, "Show Segment");
  ASSERT_EQ(Click(toggle), kOk);
  EXPECT_TRUE(segment->IsShown());
  EXPECT_EQ(toggle->label.text, "Hide Segment");

  struct Case {
    const char* before;
    const char* after;
  };
  for (const Case& c : {Case{"HIDE segment", "SHOW segment"}, Case{"hide it", "show it"}, Case{"Hide", "Show"},
                        Case{"Hidden things", "Hidden things"}}) {
    SCOPED_TRACE(c.before);
    SketchObject* named = Button(ButtonSubtype::kHide, {segment});
    Named(named, c.before);
    ASSERT_EQ(Click(named), kOk);
    EXPECT_EQ(named->label.text, c.after);
    ASSERT_EQ(Click(named), kOk);
    EXPECT_EQ(named->label.text, c.before);
  }
  // Undoing the hide shows the segment again, and the toggle follows.
  ASSERT_EQ(Click(toggle), kOk);
  ASSERT_FALSE(segment->IsShown());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_TRUE(segment->IsShown());
  EXPECT_EQ(toggle->label.text, "Hide Segment");
  // Hiding the segment some other way (Display > Hide) turns the toggle round too.
  ASSERT_EQ(RecordObjects(sketch(), kActionHide, kNameFromSelection, {segment}, kEntryHid, true), kOk);
  EXPECT_EQ(toggle->label.text, "Show Segment");
}

// A fading hide/show button: while the fade runs its targets stay shown, carrying the current-fade
// attribute at a level that climbs to the background's (or falls from it when showing); at the end
// they are hidden (shown) as one undo step, which one undo takes back.
TEST_F(ButtonTest, FadingHidesAndShowsAsOneUndoStep) {
  SketchObject* a = Point(0, 0);
  SketchObject* segment = Make(C::kSegment, {a, Point(50, 50)});
  SketchObject* button = Button(ButtonSubtype::kHide, {a, segment});
  ASSERT_NE(SettingsOf(*button).options & kButtonFade, 0) << "new buttons fade";
  const auto fading = [&] {
    return a->IsShown() && segment->IsShown() && (a->attributes & kAttrCurrentFade) != 0 &&
           (segment->attributes & kAttrCurrentFade) != 0;
  };
  struct Case {
    const char* action;
    int firstLevel;
    bool shownAfter;
  };
  for (const Case& c : {Case{"hide", 0, false}, Case{"show", 20, true}}) {
    SCOPED_TRACE(c.action);
    const std::size_t steps = sketch().undo.doneCount;
    const std::vector<test::ObjectState> before = test::Snapshot(sketch());
    ASSERT_EQ(PressButton(sketch(), *button), kOk);
    EXPECT_TRUE(fading());
    EXPECT_TRUE(ButtonRunning(*button));
    EXPECT_EQ(sketch().fadeLevel, c.firstLevel);
    EXPECT_EQ(sketch().undo.doneCount, steps) << "no step before the fade ends";
    int previous = sketch().fadeLevel;
    bool between = false;
    while (PresentationBusy(sketch())) {
      Ticks(1);
      if (!PresentationBusy(sketch())) break;
      ASSERT_TRUE(fading());
      const int level = sketch().fadeLevel;
      EXPECT_TRUE(c.shownAfter ? level <= previous : level >= previous) << level << " after " << previous;
      between = between || (level > 0 && level < 20);
      previous = level;
    }
    EXPECT_TRUE(between) << "the fade passes through the levels between";
    EXPECT_EQ(a->IsShown(), c.shownAfter);
    EXPECT_EQ(segment->IsShown(), c.shownAfter);
    EXPECT_EQ(a->attributes & kAttrCurrentFade, 0);
    EXPECT_EQ(sketch().fadeLevel, -1);
    EXPECT_FALSE(ButtonRunning(*button));
    EXPECT_EQ(sketch().undo.doneCount, steps + 1);
    EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo).rfind(c.shownAfter ? "&Undo Show" : "&Undo Hide", 0), 0u)
        << StepMenuText(sketch(), StepMenu::kUndo);
    const std::vector<test::ObjectState> after = test::Snapshot(sketch());
    ASSERT_EQ(Undo(sketch()), kOk);
    EXPECT_EQ(test::Snapshot(sketch()), before);
    ASSERT_EQ(Redo(sketch()), kOk);
    EXPECT_EQ(test::Snapshot(sketch()), after);
  }
}

// A click on a button that is still fading ends the fade at once; a simultaneous presentation hides
// at once, a sequential one waits for the fade before its next action.
TEST_F(ButtonTest, FadesEndEarlyOnAClickAndHoldUpOnlySequences) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(40, 0);
  SketchObject* hideA = Button(ButtonSubtype::kHide, {a});
  ASSERT_EQ(PressButton(sketch(), *hideA), kOk);
  Ticks(3);
  ASSERT_TRUE(a->IsShown());
  ASSERT_EQ(PressButton(sketch(), *hideA), kOk);
  EXPECT_FALSE(a->IsShown());
  EXPECT_FALSE(PresentationBusy(sketch()));
  EXPECT_EQ(sketch().fadeLevel, -1);
  ASSERT_EQ(Click(hideA), kOk);
  ASSERT_TRUE(a->IsShown());

  SketchObject* hideB = Button(ButtonSubtype::kHide, {b});
  SketchObject* together = Button(ButtonSubtype::kPresent, {hideA, hideB});
  ASSERT_EQ(PressButton(sketch(), *together), kOk);
  EXPECT_FALSE(a->IsShown());
  EXPECT_FALSE(b->IsShown());
  ASSERT_EQ(Undo(sketch()), kOk);
  ASSERT_EQ(Undo(sketch()), kOk);
  ASSERT_TRUE(a->IsShown() && b->IsShown());

  SketchObject* sequence = Button(ButtonSubtype::kPresent, {hideA, hideB});
  ButtonSettings settings = SettingsOf(*sequence);
  settings.options = kPresentSequential;
  settings.time = 0;
  ASSERT_EQ(EditButton(sketch(), *sequence, settings), kOk);
  ASSERT_EQ(PressButton(sketch(), *sequence), kOk);
  EXPECT_TRUE(a->attributes & kAttrCurrentFade);
  EXPECT_FALSE(b->attributes & kAttrCurrentFade) << "the second action waits";
  for (int i = 0; i < 1000 && a->IsShown(); ++i) Ticks(1);
  EXPECT_FALSE(a->IsShown());
  EXPECT_TRUE(b->IsShown());
  EXPECT_TRUE(b->attributes & kAttrCurrentFade) << "the second action fades next";
  EXPECT_TRUE(ButtonRunning(*sequence));
  for (int i = 0; i < 1000 && PresentationBusy(sketch()); ++i) Ticks(1);
  EXPECT_FALSE(b->IsShown());
  EXPECT_FALSE(ButtonRunning(*sequence));
}

TEST_F(ButtonTest, DefaultNames) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(10, 0);
  SketchObject* c = Point(20, 0);
  Named(a, "A");
  Named(b, "B");
  SketchObject* s1 = Make(C::kSegment, {a, b});
  SketchObject* s2 = Make(C::kSegment, {b, c});
  // A new hide/show button toggles: it shows while none of its targets is visible.
  EXPECT_EQ(Button(ButtonSubtype::kShow, {s1, s2})->label.text, "Hide Segments");
  SetVisibility(sketch(), *s1, 1, true);
  SetVisibility(sketch(), *s2, 1, true);
  EXPECT_EQ(Button(ButtonSubtype::kHide, {s1, s2})->label.text, "Show Segments");
  EXPECT_EQ(Button(ButtonSubtype::kHide, {a})->label.text, "Hide A");
  EXPECT_EQ(Button(ButtonSubtype::kMove, {a, b})->label.text, "Move A -> B");
  EXPECT_EQ(Button(ButtonSubtype::kMove, {c, b})->label.text, "Move Point");
  EXPECT_EQ(Button(ButtonSubtype::kScroll, {a})->label.text, "Scroll");
  SketchObject* m1 = Button(ButtonSubtype::kMove, {a, c});
  SketchObject* m2 = Button(ButtonSubtype::kMove, {c, a});
  EXPECT_EQ(Button(ButtonSubtype::kPresent, {m1, m2})->label.text, "Present 2 Actions");
  EXPECT_EQ(Button(ButtonSubtype::kPresent, {m1})->label.text, "Present Action");
  SketchObject* link = nullptr;
  ASSERT_EQ(CreateUrlButton(sketch(), "example.org", false, false, &link), kOk);
  EXPECT_EQ(link->label.text, "example.org");
  // A page link in a one-page document links to an address instead.
  EXPECT_EQ(SubtypeOf(*Button(ButtonSubtype::kPageLink, {})), ButtonSubtype::kUrlLink);
  EXPECT_EQ(CreateButton(sketch(), ButtonSubtype::kMove, std::vector<SketchObject*>{a}, false, false), kErrCancelled);
}

// The scheme rules: no scheme gets "http://", schemes compare without case, and only web, mail and
// neighbouring-document addresses are handed on.
TEST(ButtonLinks, SchemesResolveAndOnlySafeOnesPass) {
  struct Case {
    const char* text;
    const char* documentFolder;
    Result result;
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"example.org/a", "", kOk, "http://example.org/a", true},
      {"http://example.org", "", kOk, "http://example.org", true},
      {"HTTPS://example.org", "", kOk, "HTTPS://example.org", true},
      {"mailto:someone@example.org", "", kOk, "mailto:someone@example.org", true},
      {"SKETCHDOC://next.zyl", "/home/u/docs/", kOk, "file:///home/u/docs/next.zyl", true},
      {"sketchdoc://next.zyl", "", kErrLinkNeedsSave, "", false},
      {"sketchdoc://../../bin/sh", "/home/u/docs/", kOk, "file:///home/u/docs/../../bin/sh", false},
      {"sketchdoc://tool.sh", "/home/u/docs/", kOk, "file:///home/u/docs/tool.sh", false},
      {"file:///usr/bin/xterm", "", kOk, "file:///usr/bin/xterm", false},
      {"javascript:alert(1)", "", kOk, "javascript:alert(1)", false},
      {"custom-app:run", "", kOk, "http://custom-app:run", true},
      {"myapp:run", "", kOk, "myapp:run", false},
      {"sketchapp://x.zyl", "", kOk, "file:///x.zyl", false},
      {"help://index.html", "", kErrHelpNotFound, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string url;
    const Result r = ResolveLinkUrl(c.text, c.documentFolder, "", "", url);
    EXPECT_EQ(r, c.result);
    if (r != kOk) continue;
    EXPECT_EQ(url, c.url);
    EXPECT_EQ(LinkAllowed(c.text, url), c.allowed);
  }
}

// A URL button hands only allowed addresses to the host; a refused one gives 403.
class RecordingHost final : public ButtonHost {
 public:
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  Rect16 Window(const Sketch& sketch) override { return sketch.visibleArea; }
  void ScrollTo(Sketch&, int h, int v) override { scrolls.push_back({static_cast<double>(h), static_cast<double>(v)}); }
  bool ShowPage(Sketch&, std::size_t) override { return false; }
  std::vector<std::string> opened;
  std::vector<Vec2> scrolls;
};

TEST_F(ButtonTest, LinksAndScrollsGoThroughTheHost) {
  RecordingHost host;
  SetButtonHost(&host);
  SketchObject* good = nullptr;
  SketchObject* bad = nullptr;
  ASSERT_EQ(CreateUrlButton(sketch(), "Example.org", false, false, &good), kOk);
  ASSERT_EQ(CreateUrlButton(sketch(), "file:///bin/sh", false, false, &bad), kOk);
  EXPECT_EQ(PressButton(sketch(), *good), kOk);
  EXPECT_EQ(PressButton(sketch(), *bad), kErrLinkFailed);
  EXPECT_EQ(host.opened, std::vector<std::string>{"http://Example.org"});
  // Scrolling: eight steps, the last one puts the point at the window's top left.
  sketch().visibleArea = {0, 0, 800, 600};
  SketchObject* scroll = Button(ButtonSubtype::kScroll, {Point(400, 800)});
  EXPECT_EQ(PressButton(sketch(), *scroll), kOk);
  ASSERT_EQ(host.scrolls.size(), 8u);
  EXPECT_EQ(host.scrolls.front(), (Vec2{50, 100}));
  EXPECT_EQ(host.scrolls.back(), (Vec2{400, 800}));
  SetButtonHost(nullptr);
}

// A simultaneous presentation presses its actions together; with "First Action Stops" the end of
// the shortest one stops the others.
TEST_F(ButtonTest, FirstActionStopsEndsThePresentationWithTheShortestAction) {
  SketchObject* p = Point(0, 0);
  SketchObject* q = Point(0, 100);
  SketchObject* near = Button(ButtonSubtype::kMove, {p, Point(30, 0)});
  SketchObject* far = Button(ButtonSubtype::kMove, {q, Point(3000, 100)});
  SketchObject* present = Button(ButtonSubtype::kPresent, {near, far});
  ButtonSettings settings = SettingsOf(*present);
  settings.options = kPresentFirstStops;
  ASSERT_EQ(EditButton(sketch(), *present, settings), kOk);
  ASSERT_EQ(PressButton(sketch(), *present), kOk);
  EXPECT_TRUE(ButtonRunning(*present));
  EXPECT_TRUE(ButtonRunning(*near));
  EXPECT_TRUE(ButtonRunning(*far));
  Ticks(static_cast<int>(std::ceil(30 / Medium())));
  EXPECT_EQ(At(p).x, 30);
  EXPECT_FALSE(ButtonRunning(*near));
  EXPECT_FALSE(ButtonRunning(*far));
  EXPECT_FALSE(ButtonRunning(*present));
  EXPECT_FALSE(MotionsRunning(sketch()));
  EXPECT_LT(At(q).x, 3000);
  // Pressing a running presentation stops it (the near point has nothing left to move: 107).
  EXPECT_EQ(PressButton(sketch(), *present), kErrNothingToMove);
  ASSERT_TRUE(ButtonRunning(*present));
  ASSERT_TRUE(ButtonRunning(*far));
  ASSERT_EQ(PressButton(sketch(), *present), kOk);
  EXPECT_FALSE(ButtonRunning(*present));
  EXPECT_FALSE(ButtonRunning(*far));
  EXPECT_FALSE(MotionsRunning(sketch()));
}

// A sequence starts each action when the one before has ended (after its pause), and ends after the
// last; an instant move in it lands at once.
TEST_F(ButtonTest, ASequenceRunsItsActionsOneAfterAnother) {
  SketchObject* p = Point(0, 0);
  SketchObject* q = Point(0, 100);
  SketchObject* r = Point(0, 200);
  SketchObject* first = Button(ButtonSubtype::kMove, {p, Point(30, 0)});
  SketchObject* instant = Button(ButtonSubtype::kMove, {r, Point(50, 200)});
  ButtonSettings now = SettingsOf(*instant);
  now.options = static_cast<std::int16_t>(MoveSpeed::kInstant);
  ASSERT_EQ(EditButton(sketch(), *instant, now), kOk);
  SketchObject* second = Button(ButtonSubtype::kMove, {q, Point(30, 100)});
  SketchObject* sequence = Button(ButtonSubtype::kPresent, {first, instant, second});
  ButtonSettings settings = SettingsOf(*sequence);
  settings.options = kPresentSequential;
  settings.time = 10;  // one second between actions
  ASSERT_EQ(EditButton(sketch(), *sequence, settings), kOk);
  EXPECT_EQ(sequence->label.text, "Sequence 3 Actions");
  ASSERT_EQ(PressButton(sketch(), *sequence), kOk);
  EXPECT_TRUE(ButtonRunning(*first));
  EXPECT_FALSE(ButtonRunning(*second));
  const int leg = static_cast<int>(std::ceil(30 / Medium()));
  Ticks(leg);
  EXPECT_EQ(At(p).x, 30);
  EXPECT_EQ(At(r).x, 0) << "the pause comes first";
  Ticks(1000 / 16 + 1);
  EXPECT_EQ(At(r).x, 50) << "the instant move landed at once";
  EXPECT_EQ(At(q).x, 0) << "and the pause after it runs";
  Ticks(1000 / 16 + 1);
  EXPECT_TRUE(ButtonRunning(*second));
  EXPECT_TRUE(ButtonRunning(*sequence));
  Ticks(leg);
  EXPECT_EQ(At(q).x, 30);
  EXPECT_FALSE(ButtonRunning(*sequence));
  EXPECT_FALSE(PresentationBusy(sketch()));
}

// Creating, editing and deleting buttons are undo steps: each undo puts the sketch back as it was
// and the redo does it again.
TEST_F(ButtonTest, CreateEditDeleteUndoAndRedo) {
  SketchObject* segment = Make(C::kSegment, {Point(0, 0), Point(50, 50)});
  const std::vector<test::ObjectState> empty = test::Snapshot(sketch());
  SketchObject* button = Button(ButtonSubtype::kHide, {segment}, true);
  const std::vector<test::ObjectState> made = test::Snapshot(sketch());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), empty);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), made);

  ButtonSettings settings = SettingsOf(*button);
  settings.options = 0;  // always hide
  settings.subtype = static_cast<std::int32_t>(ButtonSubtype::kShow);
  ASSERT_EQ(EditButton(sketch(), *button, settings), kOk);
  EXPECT_EQ(button->label.text, "Show Segment");
  const std::vector<test::ObjectState> edited = test::Snapshot(sketch());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(SettingsOf(*button).options, kButtonToggle | kButtonFade | kButtonSelectAfterShow);
  EXPECT_EQ(button->label.text, "Hide Segment");
  EXPECT_EQ(test::Snapshot(sketch()), made);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), edited);

  DeselectAll(sketch());
  Select(sketch(), *button);
  ASSERT_EQ(DeleteSelection(sketch()), kOk);
  EXPECT_FALSE(button->InSketch());
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), edited);
}

// Every kind of button, with settings off their defaults, saves, opens and saves again to the same
// bytes, and reads back the same settings.
TEST_F(ButtonTest, ButtonsSurviveSaveOpenSave) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 20);
  SketchObject* p = PointOn(Make(C::kSegment, {a, b}), 0.25);
  SketchObject* hide = Button(ButtonSubtype::kHide, {a, b});
  SketchObject* animate = Button(ButtonSubtype::kAnimate, {p});
  SketchObject* move = Button(ButtonSubtype::kMove, {a, b});
  ButtonSettings slow = SettingsOf(*move);
  slow.options = static_cast<std::int16_t>(MoveSpeed::kSlow);
  slow.time = kMoveTowardInitial;
  ASSERT_EQ(EditButton(sketch(), *move, slow), kOk);
  Button(ButtonSubtype::kScroll, {b});
  SketchObject* link = nullptr;
  ASSERT_EQ(CreateUrlButton(sketch(), "https://example.org/odd", false, false, &link), kOk);
  SketchObject* present = Button(ButtonSubtype::kPresent, {hide, animate, move});
  Named(present, "Go");
  (void)link;
  sketch().owner->isCopy = false;
  TempFolder folder;
  const std::string first = folder.Path("first.zyl");
  ASSERT_EQ(SaveDocumentFile(*sketch().owner, first, false), kOk);
  OpenedDocument opened;
  ASSERT_EQ(OpenDocumentFile(first, {}, opened), kOk);
  ASSERT_NE(opened.document, nullptr);
  const std::string second = folder.Path("second.zyl");
  ASSERT_EQ(SaveDocumentFile(*opened.document, second, false), kOk);
  EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(second));
  Sketch& page = *opened.document->pages.front();
  std::vector<const SketchObject*> before, after;
  for (const SketchObject* o : sketch().Objects())
    if (IsActionButton(*o)) before.push_back(o);
  for (const SketchObject* o : page.Objects())
    if (IsActionButton(*o)) after.push_back(o);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i]->label.text);
    const ButtonSettings x = SettingsOf(*before[i]), y = SettingsOf(*after[i]);
    EXPECT_EQ(x.subtype, y.subtype);
    EXPECT_EQ(x.options, y.options);
    EXPECT_EQ(x.time, y.time);
    EXPECT_EQ(x.url, y.url);
    EXPECT_EQ(before[i]->label.text, after[i]->label.text);
    EXPECT_EQ(before[i]->bounds, after[i]->bounds);
    EXPECT_EQ(before[i]->constructionData.Count(), after[i]->constructionData.Count());
  }
}

}  // namespace
}  // namespace plinthora
