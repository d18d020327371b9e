#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

#include "core/construct.h"
#include "core/merge_split.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "core/visibility.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

using test::CheckStructure;
using test::FreePoint;
using test::Make;
using test::Order;
using test::Snapshot;
using test::TestDocument;


// Runs `action`, checks the structure, then checks that undo restores the whole sketch exactly and
// redo brings the action's result back.
template <typename Action>
void CheckUndoRestores(Sketch& sketch, Action action) {
  RecomputeAll(sketch, false);
  const auto before = Snapshot(sketch);
  ASSERT_EQ(action(), kOk);
  ASSERT_NO_FATAL_FAILURE(CheckStructure(sketch));
  const auto after = Snapshot(sketch);
  ASSERT_EQ(Undo(sketch), kOk);
  ASSERT_NO_FATAL_FAILURE(CheckStructure(sketch));
  EXPECT_EQ(Snapshot(sketch), before);
  ASSERT_EQ(Redo(sketch), kOk);
  ASSERT_NO_FATAL_FAILURE(CheckStructure(sketch));
  EXPECT_EQ(Snapshot(sketch), after);
}

TEST(Merge, DuplicateSegmentsMergeIntoOne) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* c = FreePoint(sketch, 5, 5);
  SketchObject* ac = Make(sketch, C::kSegment, {a, c}).object;
  SketchObject* bc = Make(sketch, C::kSegment, {b, c}).object;
  SketchObject* mac = Make(sketch, C::kMidpoint, {ac}).object;
  SketchObject* mbc = Make(sketch, C::kMidpoint, {bc}).object;
  SketchObject* onAc = Make(sketch, C::kPointOnPath, {ac}, {0, 0}).object;
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  // A, the segment AC and its midpoint merged away; the point on AC now lies on BC.
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{b, c, bc, mbc, onAc}));
  EXPECT_EQ(onAc->Parent(0), bc);
  EXPECT_FALSE(a->InSketch());
  EXPECT_FALSE(mac->InSketch());
  EXPECT_EQ(SelectionArray(sketch), (std::vector<SketchObject*>{b}));
}

// Moves free points and recomputes what depends on them, in construction order, as a drag does.
void MoveFreePoints(Sketch& sketch, std::vector<std::pair<SketchObject*, PointPayload>> moves) {
  std::vector<SketchObject*> moved;
  for (auto& [point, at] : moves) {
    point->point() = at;
    moved.push_back(point);
  }
  RecomputeChanged(sketch, moved);
}

// A merge may give an object a parent made after it: the object, and what is built on it, then
// move to just after that parent in construction order, so that construction order stays
// topological and recomputing follows the new parent; nothing else moves.
TEST(Merge, IntoAnIntersectionMadeAfterTheFreePointsChildren) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* c = FreePoint(sketch, 100, 50);
  SketchObject* s = Make(sketch, C::kSegment, {a, c}).object;
  SketchObject* p = FreePoint(sketch, -100, 0);
  SketchObject* q = FreePoint(sketch, 100, 0);
  SketchObject* r = FreePoint(sketch, 0, -100);
  SketchObject* t = FreePoint(sketch, 0, 100);
  SketchObject* horizontal = Make(sketch, C::kLine, {p, q}).object;
  SketchObject* vertical = Make(sketch, C::kLine, {r, t}).object;
  SketchObject* x = Make(sketch, C::kIntersectStraights, {horizontal, vertical}).object;
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *x); }));
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{c, p, q, r, t, horizontal, vertical, x, s}));
  EXPECT_EQ(s->Parent(0), x);
  MoveFreePoints(sketch, {{r, {10, -100}}, {t, {10, 100}}});
  EXPECT_NEAR(x->point().x, 10, 1e-9);
  EXPECT_NEAR(x->point().y, 0, 1e-9);
  const auto& segment = std::get<StraightPayload>(s->payload);
  EXPECT_EQ(segment.x1, x->point().x);
  EXPECT_EQ(segment.y1, x->point().y);
}

TEST(Merge, IntoADuplicateMadeAfterTheChildrenItTakesOver) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* c = FreePoint(sketch, 100, 50);
  SketchObject* ac = Make(sketch, C::kSegment, {a, c}).object;
  SketchObject* m = Make(sketch, C::kMidpoint, {ac}).object;
  SketchObject* mc = Make(sketch, C::kSegment, {m, c}).object;
  SketchObject* u = FreePoint(sketch, 30, 30);
  SketchObject* b = FreePoint(sketch, 0, 0);
  SketchObject* bc = Make(sketch, C::kSegment, {b, c}).object;
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  // AC merged into BC: its midpoint and the segment on it follow BC, in their old order.
  EXPECT_FALSE(ac->InSketch());
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{c, u, b, bc, m, mc}));
  EXPECT_EQ(m->Parent(0), bc);
  MoveFreePoints(sketch, {{b, {40, 10}}});
  EXPECT_EQ(m->point(), (PointPayload{70, 30}));
  EXPECT_EQ(std::get<StraightPayload>(mc->payload).x1, 70);
}

TEST(Merge, OntoAPathMadeAfterTheFreePointsChildren) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* c = FreePoint(sketch, 100, 50);
  SketchObject* s = Make(sketch, C::kSegment, {a, c}).object;
  SketchObject* centre = FreePoint(sketch, 0, 100);
  SketchObject* d = FreePoint(sketch, 50, 100);
  SketchObject* circle = Make(sketch, C::kCircleByCentreAndPoint, {centre, d}).object;
  const SplitMergeChoice choice = SplitMergeState(sketch, {a, circle});
  ASSERT_EQ(choice.command, SplitMergeCommand::kMergeToPath);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return RunSplitMerge(sketch, choice); }));
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{c, centre, d, circle, a, s}));
  EXPECT_EQ(a->construction, C::kPointOnPath);
  EXPECT_NEAR(a->point().y, 50, 1e-9);
  MoveFreePoints(sketch, {{centre, {0, 200}}, {d, {50, 200}}});
  // The whole circle moved down by 100: so did the point on it, and the segment from it.
  EXPECT_NEAR(a->point().x, 0, 1e-9);
  EXPECT_NEAR(a->point().y, 150, 1e-9);
  EXPECT_EQ(std::get<StraightPayload>(s->payload).y1, a->point().y);
}

TEST(Merge, ReversedDuplicateReversesPointsOnIt) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* c = FreePoint(sketch, 5, 5);
  SketchObject* ac = Make(sketch, C::kSegment, {a, c}).object;
  SketchObject* cb = Make(sketch, C::kSegment, {c, b}).object;
  SketchObject* onAc = Make(sketch, C::kPointOnPath, {ac}, {0, 0}).object;
  SetDataDouble(onAc->constructionData, 0, 0.25);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  // AC became BC, which exists as CB: the point on it keeps its place by taking 1 - t.
  EXPECT_EQ(onAc->Parent(0), cb);
  EXPECT_EQ(DataDouble(onAc->constructionData, 0), 0.75);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(DataDouble(onAc->constructionData, 0), 0.25);
}

// The defining coordinates of an existing point, straight object or circle; empty otherwise.
std::vector<double> Where(const SketchObject& o) {
  if (!o.Exists()) return {};
  if (const auto* p = std::get_if<PointPayload>(&o.payload)) return {p->x, p->y};
  if (const auto* s = std::get_if<StraightPayload>(&o.payload)) return {s->x1, s->y1, s->x2, s->y2};
  if (const auto* c = std::get_if<CirclePayload>(&o.payload)) return {c->cx, c->cy, c->radius};
  return {};
}

// Merging a point into another at the same place changes what depends on what, never where
// anything is: in particular a line-circle intersection on a straight object that turns out to be
// an existing one in reverse order stays on its side of the circle (it takes the other
// construction of the pair), so nothing built on it jumps to the other crossing.
TEST(Merge, CoincidentPointsMergeWithoutMovingAnything) {
  struct Case {
    const char* name;
    Construction straight;  // construction of AC and CB
    Construction side;      // construction of the intersection X of AC with the circle
    bool twinsOnCb;  // whether CB has both intersections (else only the one of X's number)
  };
  const Case cases[] = {
      {"segment, first crossing, both twins", C::kSegment, C::kIntersectStraightCurveFirst, true},
      {"segment, second crossing, both twins", C::kSegment, C::kIntersectStraightCurveSecond, true},
      {"segment, first crossing, twin of the same number only", C::kSegment, C::kIntersectStraightCurveFirst, false},
      {"segment, second crossing, twin of the same number only", C::kSegment, C::kIntersectStraightCurveSecond, false},
      {"line, first crossing, both twins", C::kLine, C::kIntersectStraightCurveFirst, true},
      {"line, second crossing, twin of the same number only", C::kLine, C::kIntersectStraightCurveSecond, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDocument doc;
    Sketch& sketch = doc.sketch();
    SketchObject* a = FreePoint(sketch, 0, 100);
    SketchObject* b = FreePoint(sketch, 0, 100);
    SketchObject* cPoint = FreePoint(sketch, 400, 100);
    SketchObject* ac = Make(sketch, c.straight, {a, cPoint}).object;
    SketchObject* cb = Make(sketch, c.straight, {cPoint, b}).object;
    SketchObject* circle = Make(sketch, C::kCircleByCentreAndPoint, {FreePoint(sketch, 200, 100), FreePoint(sketch, 300, 100)}).object;
    SketchObject* x = Make(sketch, c.side, {ac, circle}).object;
    Make(sketch, c.side, {cb, circle});
    if (c.twinsOnCb) Make(sketch, c.side == C::kIntersectStraightCurveFirst ? C::kIntersectStraightCurveSecond : C::kIntersectStraightCurveFirst, {cb, circle});
    SketchObject* onAc = Make(sketch, C::kPointOnPath, {ac}, {0, 0}).object;
    SetDataDouble(onAc->constructionData, 0, 0.25);
    SketchObject* m = FreePoint(sketch, 100, 300);
    SketchObject* fromX = Make(sketch, C::kSegment, {x, m}).object;
    Make(sketch, C::kSegment, {onAc, m});  // on a point that takes 1 - t
    RecomputeAll(sketch, false);
    ASSERT_TRUE(x->Exists());
    std::vector<std::pair<SketchObject*, std::vector<double>>> before;
    for (SketchObject* o : Order(sketch)) before.push_back({o, Where(*o)});

    ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
    EXPECT_FALSE(ac->InSketch());
    EXPECT_EQ(onAc->Parent(0), cb);
    for (const auto& [o, where] : before) {
      if (!o->InSketch()) continue;
      SCOPED_TRACE(o->uid);
      const std::vector<double> now = Where(*o);
      ASSERT_EQ(now.size(), where.size());
      for (std::size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(now[i], where[i], 1e-9);
    }
    // What was built on X now starts from the intersection of CB on X's side.
    ASSERT_TRUE(fromX->Parent(0)->InSketch());
    EXPECT_EQ(fromX->Parent(0)->Parent(0), cb);
    EXPECT_NEAR(fromX->Parent(0)->point().x, c.side == C::kIntersectStraightCurveFirst ? 100 : 300, 1e-9);
  }
}

// Random sketches whose free points share a few places: merging a free point into another point at
// its place moves nothing that exists and stays, construction order stays topological, and undo
// and redo restore the sketch exactly. The sketches are made in layers (free points; segments,
// lines and circles on them, some straight objects also the other way round to a twin of their
// first point; intersections, midpoints and points on those; segments from those points), then
// points made after all that at places of free points: late twins with copies of the straight
// objects and circles of the originals (duplicates made after the children a merge hands them),
// and intersections of the straight objects. Each sketch merges a free point into another of the
// first free points, then, from the same sketch again, a free point into one of the late points.
class RandomMerges : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomMerges, MoveNothing) {
  std::mt19937 random(GetParam());
  auto pick = [&](const std::vector<SketchObject*>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  auto chance = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int sketchNumber = 0; sketchNumber < 16; ++sketchNumber) {
    SCOPED_TRACE(::testing::Message() << "sketch " << sketchNumber);
    TestDocument doc;
    Sketch& sketch = doc.sketch();
    std::vector<SketchObject*> free, straights, circles, derived;
    std::map<SketchObject*, SketchObject*> twinOf;
    // Places on a coarse grid, so that free points often coincide; some points get a twin.
    for (int i = 0; i < 6; ++i) {
      SketchObject* p = FreePoint(sketch, 100.0 * chance(3), 100.0 * chance(3));
      free.push_back(p);
      if (chance(2)) free.push_back(twinOf[p] = FreePoint(sketch, p->point().x, p->point().y));
    }
    for (int i = 0; i < 8; ++i) {
      SketchObject* a = pick(free);
      SketchObject* b = pick(free);
      if (a == b) continue;
      const int what = chance(3);
      const Construction construction = what == 0 ? C::kSegment : what == 1 ? C::kLine : C::kCircleByCentreAndPoint;
      ConstructOutcome made = Make(sketch, construction, {a, b});
      if (!made.object || made.flags != 0) continue;
      (what == 2 ? circles : straights).push_back(made.object);
      if (what != 2 && twinOf.count(a) && twinOf[a] != b) {
        made = Make(sketch, construction, {b, twinOf[a]});
        if (made.object && made.flags == 0) straights.push_back(made.object);
      }
    }
    if (straights.empty()) continue;
    for (SketchObject* straight : straights)
      for (SketchObject* circle : circles)
        for (Construction side : {C::kIntersectStraightCurveFirst, C::kIntersectStraightCurveSecond})
          if (chance(2)) derived.push_back(Make(sketch, side, {straight, circle}).object);
    for (int i = 0; i < 4; ++i) {
      derived.push_back(Make(sketch, C::kMidpoint, {pick(straights)}).object);
      SketchObject* on = Make(sketch, C::kPointOnPath, {pick(straights)}, {0, 0}).object;
      SetDataDouble(on->constructionData, 0, std::uniform_real_distribution<double>(0, 1)(random));
      derived.push_back(on);
    }
    // Something built on every point that a merge may take away, to see where its place goes.
    for (SketchObject* point : derived)
      if (point) Make(sketch, C::kSegment, {point, pick(free)});
    std::vector<SketchObject*> late;
    for (SketchObject* p : free) {
      if (chance(2)) continue;
      SketchObject* twin = FreePoint(sketch, p->point().x, p->point().y);
      late.push_back(twin);
      const std::vector<SketchObject*> children(p->children.begin(), p->children.end());
      for (SketchObject* child : children) {
        const Construction copied = child->construction;
        if (copied != C::kSegment && copied != C::kLine && copied != C::kCircleByCentreAndPoint) continue;
        std::vector<SketchObject*> parents(child->parents.begin(), child->parents.end());
        std::replace(parents.begin(), parents.end(), p, twin);
        if (chance(2)) Make(sketch, copied, std::move(parents));
      }
    }
    for (std::size_t i = 0; i < straights.size(); ++i)
      for (std::size_t j = i + 1; j < straights.size(); ++j) {
        const ConstructOutcome made = Make(sketch, C::kIntersectStraights, {straights[i], straights[j]});
        if (made.object && made.flags == 0) late.push_back(made.object);
      }
    RecomputeAll(sketch, false);
    auto mergeMovesNothing = [&](SketchObject* away, SketchObject* kept) {
      std::vector<std::pair<SketchObject*, std::vector<double>>> before;
      for (SketchObject* o : Order(sketch)) before.push_back({o, Where(*o)});
      ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *away, *kept); }));
      // (An object that did not exist may come to: a point on a segment whose ends became one
      // merges into that point.)
      for (const auto& [o, where] : before) {
        if (!o->InSketch() || where.empty()) continue;
        SCOPED_TRACE(o->uid);
        const std::vector<double> now = Where(*o);
        ASSERT_EQ(now.size(), where.size()) << "an object stopped existing";
        for (std::size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(now[i], where[i], 1e-9);
      }
    };
    auto pairsAt = [&](const std::vector<SketchObject*>& targets) {
      std::vector<std::pair<SketchObject*, SketchObject*>> pairs;
      for (SketchObject* a : free)
        for (SketchObject* b : targets)
          if (a != b && !Where(*a).empty() && Where(*a) == Where(*b) && !DependsOn(*b, *a)) pairs.push_back({a, b});
      return pairs;
    };
    const auto earlier = pairsAt(free);
    if (!earlier.empty()) {
      SCOPED_TRACE("into an earlier free point");
      const auto [away, kept] = earlier[std::uniform_int_distribution<std::size_t>(0, earlier.size() - 1)(random)];
      ASSERT_NO_FATAL_FAILURE(mergeMovesNothing(away, kept));
      ASSERT_EQ(Undo(sketch), kOk);
    }
    const auto later = pairsAt(late);
    if (!later.empty()) {
      SCOPED_TRACE("into a later point");
      const auto [away, kept] = later[std::uniform_int_distribution<std::size_t>(0, later.size() - 1)(random)];
      ASSERT_NO_FATAL_FAILURE(mergeMovesNothing(away, kept));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomMerges, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST(Merge, SegmentWhoseEndsBecomeOneGoesWithItsMidpoint) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, C::kMidpoint, {ab}).object;
  SketchObject* c = FreePoint(sketch, 3, 3);
  SketchObject* mc = Make(sketch, C::kSegment, {m, c}).object;
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  // The midpoint merged into B, so the segment from it now starts at B.
  EXPECT_EQ(Order(sketch), (std::vector<SketchObject*>{b, c, mc}));
  EXPECT_EQ(mc->Parent(0), b);
}

TEST(Merge, KeptObjectTakesTheSmallerVisibility) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SetVisibility(sketch, *b, 1, false);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return MergePoints(sketch, *a, *b); }));
  EXPECT_EQ(b->visibility, 0);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(b->visibility, 1);
}

TEST(Merge, NotIntoAPointThatDependsOnIt) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, C::kMidpoint, {ab}).object;
  EXPECT_EQ(SplitMergeState(sketch, {a, m}).command, SplitMergeCommand::kNone);
  EXPECT_EQ(SplitMergeState(sketch, {a, b}).command, SplitMergeCommand::kMergePoints);
  EXPECT_NE(MergePoints(sketch, *a, *m), kOk);
  EXPECT_EQ(Order(sketch).size(), 4u);
}

TEST(Split, SharedPointSplitsOnACircleOfRadius15) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 100, 100);
  SketchObject* b = FreePoint(sketch, 200, 100);
  SketchObject* c = FreePoint(sketch, 100, 200);
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* ac = Make(sketch, C::kSegment, {a, c}).object;
  const SplitMergeChoice choice = SplitMergeState(sketch, {a});
  EXPECT_EQ(choice.command, SplitMergeCommand::kSplitPoint);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return SplitPoint(sketch, *a); }));
  SketchObject* other = ab->Parent(0) == a ? ac->Parent(0) : ab->Parent(0);
  ASSERT_NE(other, a);
  EXPECT_TRUE(ab->Parent(0) == a || ac->Parent(0) == a);
  // The split point at 15 degrees, the new one at 195 degrees (y grows downwards).
  const double r = 15, alpha = std::numbers::pi / 12;
  EXPECT_NEAR(a->point().x, 100 + r * std::cos(alpha), 1e-12);
  EXPECT_NEAR(a->point().y, 100 - r * std::sin(alpha), 1e-12);
  EXPECT_NEAR(other->point().x, 100 + r * std::cos(alpha + std::numbers::pi), 1e-12);
  EXPECT_NEAR(other->point().y, 100 - r * std::sin(alpha + std::numbers::pi), 1e-12);
}

TEST(Split, PointWithOneChildCannotBeSplit) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  Make(sketch, C::kSegment, {a, b});
  EXPECT_EQ(SplitPoint(sketch, *a), kCannotSplitPoint);
  EXPECT_EQ(sketch.undo.steps.size(), 0u);
}

TEST(Split, ChildListingThePointTwiceGetsAPointForEachPlace) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* polygon = Make(sketch, C::kPolygonInterior, {a, b, a}).object;  // a degenerate polygon ABA
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return SplitPoint(sketch, *a); }));
  EXPECT_NE(polygon->Parent(0), polygon->Parent(2));
  EXPECT_EQ(Order(sketch).size(), 6u);  // two new points
  (void)ab;
}

TEST(Split, ConstrainedPointSplitsFromItsDefinition) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* m = Make(sketch, C::kMidpoint, {ab}).object;
  m->point() = {5, 0};
  EXPECT_EQ(SplitMergeState(sketch, {m}).command, SplitMergeCommand::kSplitFrom);
  EXPECT_EQ(SplitMergeState(sketch, {ab, m}).command, SplitMergeCommand::kSplitFrom);
  ASSERT_NO_FATAL_FAILURE(CheckUndoRestores(sketch, [&] { return SplitFrom(sketch, *m); }));
  EXPECT_EQ(m->construction, Construction::kFree);
  EXPECT_EQ(m->ParentCount(), 0);
  EXPECT_TRUE(ab->children.Empty());
  EXPECT_EQ(m->point(), (PointPayload{5, 0}));
}

TEST(Split, MenuTexts) {
  TestDocument doc;
  Sketch& sketch = doc.sketch();
  SketchObject* a = FreePoint(sketch, 0, 0);
  SketchObject* b = FreePoint(sketch, 10, 0);
  SketchObject* ab = Make(sketch, C::kSegment, {a, b}).object;
  SketchObject* c = FreePoint(sketch, 3, 3);
  auto name = [](const SketchObject& o) { return std::string(o.objectClass == ObjectClass::kPoint ? "P" : "s"); };
  EXPECT_EQ(SplitMergeMenuText(SplitMergeState(sketch, {c, b}), name), "&Merge Points");
  EXPECT_EQ(SplitMergeMenuText(SplitMergeState(sketch, {c, ab}), name), "&Merge P To s");
  EXPECT_EQ(SplitMergeMenuText(SplitMergeState(sketch, {ab}), name), "&Split/Merge");
}

}  // namespace
}  // namespace plinthora
