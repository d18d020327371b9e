#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "core/construct.h"
#include "core/drag.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "core/marks.h"
#include "geometry/path_types.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

using test::Snapshot;

constexpr double kTolerance = 1e-9;

class DragTest : public ::testing::Test {
 protected:
  Sketch& sketch() { return doc_.sketch(); }

  SketchObject* Point(double x, double y) {
    SketchObject* p = test::FreePoint(sketch(), x, y);
    RecomputeObject(sketch(), *p, nullptr, true);
    return p;
  }
  SketchObject* Make(Construction construction, std::vector<SketchObject*> parents) {
    SketchObject* o = test::Make(sketch(), construction, std::move(parents)).object;
    RecomputeObject(sketch(), *o, nullptr, true);
    return o;
  }

  // Drags the objects (in order) from start to end in ten moves and ends the drag.
  void Drag(std::vector<SketchObject*> objects, int mode, Vec2 start, Vec2 end) {
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->nextMoved = i + 1 < objects.size() ? objects[i + 1] : nullptr;
    DragPlan plan;
    ASSERT_EQ(PlanDrag(sketch(), objects.front(), mode, plan), kOk);
    for (SketchObject* o : objects) o->nextMoved = nullptr;
    for (int i = 1; i <= 10; ++i)
      ApplyDrag(sketch(), plan, start, {start.x + (end.x - start.x) * i / 10, start.y + (end.y - start.y) * i / 10});
    ASSERT_EQ(FinishDrag(sketch(), plan), kOk);
  }

  void MarkCentre(SketchObject* centre) {
    SketchObject* objects[] = {centre};
    ASSERT_TRUE(MarkObjects(sketch(), MarkCommand::kCentre, objects));
  }

  static void ExpectAt(const SketchObject* p, double x, double y) {
    EXPECT_NEAR(p->point().x, x, kTolerance);
    EXPECT_NEAR(p->point().y, y, kTolerance);
  }

  test::TestDocument doc_;
};

TEST_F(DragTest, SegmentWithFreeEndsMovesBothEnds) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  SketchObject* m = Make(C::kMidpoint, {s});
  a->nextMoved = nullptr;
  s->nextMoved = nullptr;
  DragPlan plan;
  ASSERT_EQ(PlanDrag(sketch(), s, kDragTranslate, plan), kOk);
  // Both end points are moved directly by the drag; the segment and the midpoint are recomputed.
  ASSERT_EQ(plan.moved.size(), 2u);
  EXPECT_TRUE((plan.moved[0] == a && plan.moved[1] == b) || (plan.moved[0] == b && plan.moved[1] == a));
  for (const DragPlanEntry& entry : plan.entries) EXPECT_TRUE(entry.flags & kDragTakesDrag);
  ApplyDrag(sketch(), plan, {50, 0}, {60, 30});
  ASSERT_EQ(FinishDrag(sketch(), plan), kOk);
  ExpectAt(a, 10, 30);
  ExpectAt(b, 110, 30);
  ExpectAt(m, 60, 30);
  EXPECT_NEAR(s->straight().x1, 10, kTolerance);
}

TEST_F(DragTest, DraggingAMidpointCarriesItsSegment) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* m = Make(C::kMidpoint, {Make(C::kSegment, {a, b})});
  Drag({m}, kDragTranslate, {50, 0}, {55, 5});
  ExpectAt(a, 5, 5);
  ExpectAt(b, 105, 5);
  ExpectAt(m, 55, 5);
}

TEST_F(DragTest, UndoRestoresEveryObjectAndRedoMovesThemAgain) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  Make(C::kMidpoint, {s});
  Make(C::kCircleByCentreAndPoint, {a, b});
  const auto before = Snapshot(sketch());
  Drag({a}, kDragTranslate, {0, 0}, {10, 20});
  const auto after = Snapshot(sketch());
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Translate");
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(Snapshot(sketch()), before);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(Snapshot(sketch()), after);
}

// A point on a path that the drag moves goes to where it projects and takes that parameter: undoing
// the drag gives back the old parameter as well as the old position (the point is placed by its
// parameter whenever its path moves), and redoing gives back the new one.
TEST_F(DragTest, UndoPutsPointsOnPathsBackOnTheirParameters) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(200, 100);
  SketchObject* centre = Point(400, 300);
  SketchObject* rim = Point(500, 300);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {centre, rim});
  auto on = [&](SketchObject* path, double t) {
    const PathParameter parameter{t, 0, std::cos(t), std::sin(t)};
    SketchObject* p = test::Make(sketch(), C::kPointOnPath, {path}, EncodeParameter(PathTypeOf(*path), parameter)).object;
    RecomputeObject(sketch(), *p, nullptr, true);
    return p;
  };
  SketchObject* onSegment = on(Make(C::kSegment, {a, b}), 0.5);
  SketchObject* onLine = on(Make(C::kLine, {a, b}), 0.5);
  SketchObject* onRay = on(Make(C::kRay, {b, a}), 0.25);
  SketchObject* onCircle = on(circle, 0.5);
  Make(C::kSegment, {onLine, onCircle});  // something built on the moved points follows them
  MarkCentre(centre);
  struct Case {
    const char* name;
    std::vector<SketchObject*> dragged;
    int mode;
    Vec2 start, end;
  };
  const Case cases[] = {
      {"segment", {onSegment}, kDragTranslate, {150, 100}, {-150, 130}},
      {"line", {onLine}, kDragTranslate, {150, 100}, {-150, 130}},
      {"ray", {onRay}, kDragTranslate, {175, 100}, {110, 160}},
      {"circle", {onCircle}, kDragTranslate, {488, 252}, {300, 350}},
      {"circle, rotated", {onCircle}, kDragRotate, {488, 252}, {300, 350}},
      {"circle, dilated", {onCircle}, kDragDilate, {488, 252}, {300, 350}},
      {"circle with its rim point", {onCircle, rim}, kDragTranslate, {488, 252}, {300, 350}},
      {"rim point with the point on the circle", {rim, onCircle}, kDragRotate, {500, 300}, {400, 400}},
      {"rim point with the point on the circle, dilated", {rim, onCircle}, kDragDilate, {500, 300}, {450, 310}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Snapshot(sketch());
    Drag(c.dragged, c.mode, c.start, c.end);
    const auto after = Snapshot(sketch());
    ASSERT_NE(after, before);
    RecomputeAll(sketch(), false);
    EXPECT_EQ(Snapshot(sketch()), after) << "the drag left a point off the place its parameter gives";
    ASSERT_EQ(Undo(sketch()), kOk);
    EXPECT_EQ(Snapshot(sketch()), before);
    ASSERT_EQ(Redo(sketch()), kOk);
    EXPECT_EQ(Snapshot(sketch()), after);
  }
}

TEST_F(DragTest, RotationWithTheStartAtTheCentreIsTheIdentity) {
  SketchObject* c = Point(50, 50);
  SketchObject* p = Point(100, 50);
  MarkCentre(c);
  Drag({p}, kDragRotate, {50, 50}, {80, 90});
  ExpectAt(p, 100, 50);
  const TransformRecord r = DragTransform(kDragRotate, {50, 50}, {80, 90}, {50, 50});
  EXPECT_EQ(r.s, 0);
  EXPECT_EQ(r.c, 1);
}

TEST_F(DragTest, RotationTurnsAboutTheMarkedCentre) {
  SketchObject* c = Point(50, 50);
  SketchObject* p = Point(100, 50);
  MarkCentre(c);
  // From the right of the centre to below it: a quarter turn (clockwise on the screen).
  Drag({p}, kDragRotate, {60, 50}, {50, 70});
  ExpectAt(p, 50, 100);
  ExpectAt(c, 50, 50);
}

TEST_F(DragTest, DilationPastTheCentreTurnsTheFigureOver) {
  SketchObject* c = Point(0, 0);
  SketchObject* a = Point(10, 0);
  SketchObject* b = Point(20, 10);
  SketchObject* s = Make(C::kSegment, {a, b});
  MarkCentre(c);
  const TransformRecord r = DragTransform(kDragDilate, {10, 0}, {-20, 5}, {0, 0});
  EXPECT_DOUBLE_EQ(r.scale, -2);
  Drag({s}, kDragDilate, {10, 0}, {-20, 5});
  ExpectAt(a, -20, 0);
  ExpectAt(b, -40, -20);
}

TEST_F(DragTest, DraggingATranslatedImageMovesThePreImage) {
  SketchObject* p = Point(0, 0);
  SketchObject* v1 = Point(100, 100);
  SketchObject* v2 = Point(130, 140);
  SketchObject* image = Make(C::kTranslateByVector, {p, v1, v2});
  ExpectAt(image, 30, 40);
  Drag({image}, kDragTranslate, {30, 40}, {35, 50});
  ExpectAt(p, 5, 10);
  ExpectAt(image, 35, 50);
  ExpectAt(v1, 100, 100);  // the vector stays
  ExpectAt(v2, 130, 140);
}

TEST_F(DragTest, DraggingAReflectedImageMovesThePreImageMirrored) {
  SketchObject* p = Point(10, 20);
  SketchObject* m1 = Point(0, 0);
  SketchObject* m2 = Point(100, 0);
  SketchObject* mirror = Make(C::kSegment, {m1, m2});
  SketchObject* image = Make(C::kReflect, {p, mirror});
  ExpectAt(image, 10, -20);
  Drag({image}, kDragTranslate, {10, -20}, {15, -30});
  ExpectAt(image, 15, -30);
  ExpectAt(p, 15, 30);
  ExpectAt(m1, 0, 0);
}

}  // namespace
}  // namespace plinthora

namespace plinthora {
namespace {

// Random sketches, random drags: the incremental recomputation of a drag leaves every object as a
// recomputation from scratch would, and undoing the drag restores the whole sketch. The sketches
// hold points on segments, lines, rays and circles (which the drag moves along their paths), and
// circles through such points; some drags take a point on a circle together with a defining point
// of that circle.
class RandomDrags : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomDrags, MatchAFullRecomputationAndUndoExactly) {
  test::TestDocument doc;
  Sketch& sketch = doc.sketch();
  std::mt19937 random(GetParam());
  auto coordinate = [&] { return std::uniform_real_distribution<double>(0, 600)(random); };
  auto between = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  std::vector<SketchObject*> points, straights, circles, onCircles, all;
  auto add = [&](SketchObject* o, std::vector<SketchObject*>& into) {
    RecomputeObject(sketch, *o, nullptr, true);
    into.push_back(o);
    all.push_back(o);
  };
  auto pick = [&](const std::vector<SketchObject*>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  // A point on the path: on a segment between its ends, a little beyond the defining points on
  // rays and lines, at any angle on a circle.
  auto pointOn = [&](SketchObject* path) {
    const PathType type = PathTypeOf(*path);
    const double t = type == kPathCircle ? between(0, 2 * std::numbers::pi)
                     : type == kPathSegment ? between(0, 1)
                     : type == kPathRay     ? between(0, 2)
                                            : between(-1, 2);
    return test::Make(sketch, C::kPointOnPath, {path}, EncodeParameter(type, {t, 0, std::cos(t), std::sin(t)}));
  };
  for (int i = 0; i < 6; ++i) add(test::FreePoint(sketch, coordinate(), coordinate()), points);
  for (int i = 0; i < 60; ++i) {
    const int what = std::uniform_int_distribution<int>(0, 8)(random);
    SketchObject* a = pick(points);
    SketchObject* b = pick(points);
    if (a == b) continue;
    ConstructOutcome made;
    if (what == 0) made = test::Make(sketch, C::kSegment, {a, b});
    else if (what == 1) made = test::Make(sketch, C::kCircleByCentreAndPoint, {a, b});
    else if (what == 2 && !straights.empty()) made = test::Make(sketch, C::kMidpoint, {pick(straights)});
    else if (what == 3 && !straights.empty()) made = test::Make(sketch, C::kPerpendicular, {a, pick(straights)});
    else if (what == 4 && straights.size() >= 2) made = test::Make(sketch, C::kIntersectStraights, {straights[0], straights.back()});
    else if (what == 5) made = test::Make(sketch, C::kLine, {a, b});
    else if (what == 6) made = test::Make(sketch, C::kRay, {a, b});
    else if (what == 7 && !straights.empty()) made = pointOn(pick(straights));
    else if (what == 8 && !circles.empty()) made = pointOn(pick(circles));
    if (!made.object || made.flags != 0) continue;
    add(made.object, made.object->objectClass == ObjectClass::kPoint ? points : made.object->objectClass == ObjectClass::kStraight ? straights : circles);
    if (what == 8) onCircles.push_back(made.object);
  }
  ASSERT_FALSE(onCircles.empty());
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<SketchObject*> dragged{pick(all)};
    if (round % 4 == 3) {
      // A point on a circle with the centre or the rim point of its circle, in either order.
      SketchObject* onCircle = pick(onCircles);
      dragged = {onCircle, onCircle->Parent(0)->Parent(round % 8 == 3 ? 0 : 1)};
      if (round % 16 >= 8) std::swap(dragged[0], dragged[1]);
    }
    // Translations, rotations and dilations in turn, about one of the first free points.
    const int mode = round % 3;
    SketchObject* centre[] = {points[static_cast<std::size_t>(round) % 6]};
    ASSERT_TRUE(MarkObjects(sketch, MarkCommand::kCentre, centre));
    for (std::size_t i = 0; i < dragged.size(); ++i) dragged[i]->nextMoved = i + 1 < dragged.size() ? dragged[i + 1] : nullptr;
    const auto before = Snapshot(sketch);
    DragPlan plan;
    ASSERT_EQ(PlanDrag(sketch, dragged.front(), mode, plan), kOk);
    for (SketchObject* o : dragged) o->nextMoved = nullptr;
    const Vec2 start{coordinate(), coordinate()};
    for (int i = 1; i <= 5; ++i) ApplyDrag(sketch, plan, start, {start.x + 7.5 * i, start.y - 3.25 * i});
    ASSERT_EQ(FinishDrag(sketch, plan), kOk);
    const auto after = Snapshot(sketch);
    RecomputeAll(sketch, false);
    EXPECT_EQ(Snapshot(sketch), after) << "incremental and full recomputation differ";
    ASSERT_EQ(Undo(sketch), kOk);
    EXPECT_EQ(Snapshot(sketch), before);
    ASSERT_EQ(Redo(sketch), kOk);
    EXPECT_EQ(Snapshot(sketch), after);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomDrags, ::testing::Values(7u, 8u, 9u, 10u));

}  // namespace
}  // namespace plinthora
