#pragma once
// Small helpers for building sketches in tests without the geometry routines.

#include <vector>

#include "core/construct.h"
#include "core/sketch.h"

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

inline ConstructOutcome Make(Sketch& sketch, int construction, std::vector<SketchObject*> parents,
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

}  // namespace plinthora::test
