#pragma once
// A document whose page holds labels of every source that documents keep (letters, user texts with
// subscripts, a long text, derived labels of images), shown and hidden labels, a label dragged
// along its segment, advanced letter sequences, captions and merged captions (texts merged into one
// caption and a text merged to a point). Shared by the document tests and the fuzzer's seeds.

#include <memory>

#include "core/construct.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "text/captions.h"
#include "text/labels.h"

namespace plinthora::test {

inline std::unique_ptr<Document> LabelledDocument() {
  auto document = std::make_unique<Document>();
  document->pages.push_back(CreateSketch(document.get()));
  Sketch& sketch = *document->pages[0];
  Sketch* previous = SetCurrentSketch(&sketch);
  auto point = [&](double x, double y) {
    SketchObject* p = Construct(sketch, ConstructRequest{}).object;
    p->point() = {x, y};
    RecomputeObject(sketch, *p, nullptr, true);
    return p;
  };
  auto make = [&](Construction construction, std::vector<SketchObject*> parents) {
    ConstructRequest request;
    request.construction = construction;
    request.parents = std::move(parents);
    SketchObject* o = Construct(sketch, std::move(request)).object;
    RecomputeObject(sketch, *o, nullptr, true);
    return o;
  };
  SketchObject* a = point(120, 80);
  SketchObject* b = point(320, 140);
  SketchObject* c = point(200, 300);
  SketchObject* segment = make(Construction::kSegment, {a, b});
  SketchObject* circle = make(Construction::kCircleByCentreAndPoint, {c, a});
  SketchObject* image = make(Construction::kTranslateByVector, {a, b, c});
  (void)SetUserLabel(sketch, *b, "Vertex[12]");  // longer than a label keeps inline
  for (SketchObject* o : {a, b, segment, image}) ShowLabel(sketch, *o, true);
  MoveLabelTo(*segment, {300, 100});
  (void)LabelText(sketch, *circle);  // derived: named, never shown
  ShowLabel(sketch, *c, true);
  ShowLabel(sketch, *c, false);      // keeps its letter, hidden

  SketchObject* first = nullptr;
  SketchObject* second = nullptr;
  SketchObject* third = nullptr;
  (void)ConstructCaption(sketch, "Triangle ", {40, 400}, &first);
  (void)ConstructCaption(sketch, "<+<T'x'><T'2'>>", {40, 430}, &second);
  (void)ConstructCaption(sketch, "apex", {40, 460}, &third);
  SketchObject* parts[] = {first, second};
  (void)MergeTexts(sketch, parts);
  (void)MergeTextToPoint(sketch, *third, *c);
  sketch.labelSequences[IndexOf(ObjectClass::kArc)].subscript = 3;
  SetCurrentSketch(previous);
  return document;
}

}  // namespace plinthora::test
