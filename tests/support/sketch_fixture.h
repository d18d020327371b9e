#pragma once
// The sketch fixtures of every test suite: a one-page document made current, objects built the way
// commands build them, whole-sketch snapshots and the structural invariants of a sketch, random
// configurations with fixed seeds.

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <ostream>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/construct.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "geometry/path_types.h"
#include "support/printers.h"


namespace plinthora::test {

// A one-page document that is the current sketch for the test's lifetime.
class TestDocument {
 public:
  TestDocument() {
    document_.pages.push_back(CreateSketch(&document_));
    previous_ = SetCurrentSketch(document_.pages.front().get());
  }
  ~TestDocument() { SetCurrentSketch(previous_ == &sketch() ? nullptr : previous_); }
  Sketch& sketch() { return *document_.pages.front(); }

 private:
  Document document_;
  Sketch* previous_ = nullptr;
};

inline SketchObject* FreePoint(Sketch& sketch, double x, double y) {
  ConstructRequest request;
  ConstructOutcome outcome = Construct(sketch, std::move(request));
  outcome.object->point() = {x, y};
  outcome.object->exists = 1;
  return outcome.object;
}

inline ConstructOutcome Make(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents,
                             std::vector<std::uint32_t> data = {}, std::int32_t visibility = 0) {
  ConstructRequest request;
  request.construction = construction;
  request.parents = std::move(parents);
  request.data = std::move(data);
  request.visibility = visibility;
  return Construct(sketch, std::move(request));
}

// Objects of the sketch in construction order.
inline std::vector<SketchObject*> Order(const Sketch& sketch) {
  std::vector<SketchObject*> objects;
  for (SketchObject* o : sketch.Objects()) objects.push_back(o);
  return objects;
}

// Objects of a layer ring, from its head along layerNext.
inline std::vector<SketchObject*> Ring(const Sketch& sketch, int layer) {
  std::vector<SketchObject*> objects;
  SketchObject* head = sketch.layerRing[static_cast<std::size_t>(layer)];
  if (!head) return objects;
  SketchObject* o = head;
  do {
    objects.push_back(o);
    o = o->layerNext;
  } while (o != head && objects.size() < 100000);
  return objects;
}

// The state of every object, in construction order, for comparing whole sketches. The construction
// data are defining state (a point on a path keeps its parameter there), so they are compared too.
struct ObjectState {
  std::uint64_t uid;
  Construction construction;
  ObjectClass objectClass;
  Kind kind;
  std::int32_t visibility, exists;
  std::vector<std::uint64_t> parents;
  Payload payload;
  std::vector<std::uint32_t> data;
  friend bool operator==(const ObjectState&, const ObjectState&) = default;
  friend void PrintTo(const ObjectState& s, std::ostream* os) {
    *os << "{uid " << s.uid << " construction " << NumberOf(s.construction) << " kind " << NumberOf(s.kind) << " visibility "
        << s.visibility << " exists " << s.exists << " parents";
    for (std::uint64_t p : s.parents) *os << " " << p;
    // Every digit: states that differ in the last bit must print differently.
    if (const auto* point = std::get_if<PointPayload>(&s.payload))
      *os << " at " << std::setprecision(17) << point->x << "," << point->y << std::setprecision(6);
    *os << " data";
    for (std::uint32_t word : s.data) *os << " " << word;
    *os << "}";
  }
};

inline std::vector<ObjectState> Snapshot(const Sketch& sketch) {
  std::vector<ObjectState> states;
  for (const SketchObject* o : sketch.Objects()) {
    // An object that does not exist keeps whatever payload it last had, which depends on the way
    // the sketch went there: only the geometry of existing objects is compared.
    ObjectState s{o->uid, o->construction, o->objectClass, o->kind, o->visibility, o->exists, {},
                  o->exists ? o->payload : Payload{}, {o->constructionData.begin(), o->constructionData.end()}};
    for (const SketchObject* p : o->parents) s.parents.push_back(p->uid);
    states.push_back(std::move(s));
  }
  return states;
}

inline void CheckStructure(const Sketch& sketch) {
  std::map<const SketchObject*, std::size_t> position;
  const std::vector<SketchObject*> order = Order(sketch);
  for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = i;
  ASSERT_EQ(sketch.firstObject, order.empty() ? nullptr : order.front());
  ASSERT_EQ(sketch.lastObject, order.empty() ? nullptr : order.back());
  int hidden = 0;
  std::size_t selected = 0;
  for (const SketchObject* o : order) {
    ASSERT_TRUE(o->InSketch());
    if (o->visibility == 1) ++hidden;
    if (o->IsSelected()) ++selected;
    ASSERT_EQ(o->nextInSketch ? o->nextInSketch->prevInSketch : sketch.lastObject, o);
    for (const SketchObject* p : o->parents) {
      ASSERT_TRUE(position.count(p)) << "a parent left the sketch";
      ASSERT_LT(position[p], position[o]) << "construction order is not topological";
      ASSERT_EQ(std::count(p->children.begin(), p->children.end(), o), std::count(o->parents.begin(), o->parents.end(), p));
    }
    for (const SketchObject* c : o->children) {
      ASSERT_TRUE(position.count(c)) << "a child left the sketch but not the children list";
      ASSERT_TRUE(c->parents.Contains(const_cast<SketchObject*>(o)));
    }
  }
  ASSERT_EQ(sketch.hiddenCount, hidden);
  std::size_t inRings = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    for (const SketchObject* o : Ring(sketch, layer)) {
      ASSERT_TRUE(position.count(o));
      ASSERT_EQ(ObjectLayer(*o), layer);
      ASSERT_EQ(o->layerNext->layerPrev, o);
      ++inRings;
    }
  }
  ASSERT_EQ(inRings, order.size());
  std::size_t listed = 0;
  for (const SketchObject* o = sketch.firstSelected; o; o = o->nextSelected) {
    ASSERT_TRUE(position.count(o));
    ASSERT_LE(++listed, order.size());
  }
  ASSERT_EQ(listed, selected);
}

// A fixture whose sketch is a fresh current page, with helpers that build objects the way commands
// do (finding duplicates, recomputing what they make).
class SketchTest : public ::testing::Test {
 public:
  Sketch& sketch() { return document_.sketch(); }

  SketchObject* Point(double x, double y) {
    ConstructRequest request;
    ConstructOutcome outcome = Construct(sketch(), std::move(request));
    EXPECT_NE(outcome.object, nullptr);
    outcome.object->point() = {x, y};
    RecomputeObject(sketch(), *outcome.object, nullptr, true);
    return outcome.object;
  }

  // Constructs (finding duplicates) and recomputes a new object.
  SketchObject* Make(Construction construction, std::vector<SketchObject*> parents, std::vector<std::uint32_t> data = {}) {
    ConstructRequest request;
    request.construction = construction;
    request.parents = std::move(parents);
    request.data = std::move(data);
    ConstructOutcome outcome = Construct(sketch(), std::move(request));
    EXPECT_NE(outcome.object, nullptr);
    if (outcome.object && outcome.flags == 0) RecomputeObject(sketch(), *outcome.object, nullptr, true);
    return outcome.object;
  }

  // A point on the path at parameter t (for a circle, the angle t).
  SketchObject* PointOn(SketchObject* path, double t) {
    PathParameter parameter;
    parameter.t = t;
    parameter.cosine = std::cos(t);
    parameter.sine = std::sin(t);
    return Make(Construction::kPointOnPath, {path}, EncodeParameter(PathTypeOf(*path), parameter));
  }

  // Moves a free point and recomputes everything that depends on it.
  void MovePoint(SketchObject* point, double x, double y) {
    point->point() = {x, y};
    point->nextMoved = nullptr;
    std::vector<DependentEntry> dependents;
    ASSERT_EQ(CollectDependents(sketch(), point, dependents), kOk);
    RecomputeDependents(sketch(), dependents, nullptr, false);
    RecomputeObject(sketch(), *point, nullptr, true);
  }

  static Vec2 At(const SketchObject* point) { return {point->point().x, point->point().y}; }

 private:
  TestDocument document_;
};

// Uniform doubles for random configurations (fixed seeds: every run sees the same cases).
class RandomPlane {
 public:
  explicit RandomPlane(std::uint64_t seed) : engine_(seed) {}
  double Coordinate(double limit = 1000) { return std::uniform_real_distribution<double>(-limit, limit)(engine_); }
  double Positive(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }
  Vec2 PointIn(double limit = 1000) { return {Coordinate(limit), Coordinate(limit)}; }

 private:
  std::mt19937_64 engine_;
};

// Distance from p to the line through a and b.
inline double DistanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = Sub(b, a);
  return std::fabs(Cross(d, Sub(p, a))) / std::sqrt(Dot(d, d));
}

// The scale of a configuration, for relative tolerances.
inline double ScaleOf(std::initializer_list<double> values) {
  double scale = 1;
  for (double v : values) scale = std::max(scale, std::fabs(v));
  return scale;
}

}  // namespace plinthora::test
