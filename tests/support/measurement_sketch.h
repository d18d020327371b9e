/*
 * Fills a page with labelled points, paths, regions and arcs, and runs every Measure command on
 * selections of them. LabelledPoint and Built recompute each object as soon as it is constructed,
 * so later constructions see computed parents. The results of each RunMeasure call are appended in
 * order. Each measurement then gets a precision and a name mode chosen from its position in that
 * order.
 */
#pragma once
// A page with every measurement the Measure menu makes (lengths, distances, perimeters,
// circumferences, angles, areas, arc angles and lengths, slopes, radii, ratios), in every name mode,
// with labelled parents, for documents, fuzzer seeds and scripts.

#include <cmath>
#include <string>
#include <vector>

#include "core/construct.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "text/mfs_parse.h"
#include "values/measure_commands.h"
#include "values/measurements.h"

namespace plinthora::test {

// A default ConstructRequest makes a point. Its position and label are set before the recompute so
// the recompute sees them.
inline SketchObject* LabelledPoint(Sketch& sketch, double x, double y, const char* label) {
  ConstructOutcome outcome = Construct(sketch, ConstructRequest{});
  outcome.object->point() = {x, y};
  outcome.object->label.text = label;
  outcome.object->label.source = 7;
  outcome.object->label.shown = 1;
  RecomputeObject(sketch, *outcome.object, nullptr, true);
  return outcome.object;
}

// Unlike the fixture's Make, this recomputes whatever object Construct returns without looking at
// outcome.flags.
inline SketchObject* Built(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents) {
  ConstructRequest request;
  request.construction = construction;
  request.parents = std::move(parents);
  ConstructOutcome outcome = Construct(sketch, std::move(request));
  RecomputeObject(sketch, *outcome.object, nullptr, true);
  return outcome.object;
}

// Fills the page and returns its measurements in the order made.
inline std::vector<SketchObject*> BuildMeasurementSketch(Sketch& sketch) {
  using C = Construction;
  using M = MeasureCommand;
  SketchObject* A = LabelledPoint(sketch, 100, 100, "A");
  SketchObject* B = LabelledPoint(sketch, 260, 120, "B");
  SketchObject* D = LabelledPoint(sketch, 180, 230, "D");
  // E sits exactly on A, so the segment A–E below has zero length.
  SketchObject* E = LabelledPoint(sketch, 100, 100, "E[1]");
  SketchObject* ab = Built(sketch, C::kSegment, {A, B});
  SketchObject* bd = Built(sketch, C::kSegment, {B, D});
  SketchObject* degenerate = Built(sketch, C::kSegment, {A, E});
  SketchObject* line = Built(sketch, C::kLine, {A, D});
  // The second point has A's x, so this line is vertical.
  SketchObject* vertical = Built(sketch, C::kLine, {A, LabelledPoint(sketch, 100, 300, "V")});
  SketchObject* circle = Built(sketch, C::kCircleByCentreAndPoint, {D, B});
  SketchObject* disc = Built(sketch, C::kCircleInterior, {circle});
  SketchObject* polygon = Built(sketch, C::kPolygonInterior, {A, B, D});
  SketchObject* arc = Built(sketch, C::kArcThroughPoints, {A, D, B});
  SketchObject* sector = Built(sketch, C::kArcSector, {arc});
  SketchObject* segment = Built(sketch, C::kArcSegment, {arc});
  // The circle's radius is the distance from D to B: hypot(80, -110) ≈ 136.0. F at (180 + radius,
  // 230) lies on the circle, level with its centre D.
  const double radius = std::hypot(260.0 - 180.0, 120.0 - 230.0);
  SketchObject* onCircle = LabelledPoint(sketch, 180 + radius, 230, "F");
  const struct {
    M command;
    std::vector<SketchObject*> selection;
  } commands[] = {
      {M::kLength, {ab, bd, degenerate}},
      {M::kDistance, {A, B}},
      {M::kDistance, {B, line}},
      {M::kPerimeter, {polygon, sector, segment}},
      {M::kCircumference, {circle, disc}},
      {M::kAngle, {A, D, B}},
      {M::kArea, {polygon, disc, sector, segment}},
      {M::kArcAngle, {arc}},
      {M::kArcAngle, {circle, B, onCircle}},
      {M::kArcLength, {circle, B, onCircle, D}},
      {M::kGeometricSlope, {line, vertical}},
      {M::kRadius, {circle, arc}},
      {M::kRatio, {ab, bd}},
  };
  std::vector<SketchObject*> measurements;
  for (const auto& c : commands) {
    // One command can give several results, such as one length for each of the three segments.
    const BatchOutcome made = RunMeasure(sketch, c.command, c.selection);
    measurements.insert(measurements.end(), made.results.begin(), made.results.end());
  }
  // Every name mode, and a precision of each size.
  for (std::size_t i = 0; i < measurements.size(); ++i) {
    SketchObject& m = *measurements[i];
    // Precisions 0–5 and name modes 0–3 cycle over consecutive measurements.
    SetMeasurementPrecision(m, static_cast<int>(i % 6));
    const int mode = static_cast<int>(i % 4);
    // Mode 3 gets its own label text, "m" followed by the index. Mode 2 passes a parsed tree that
    // includes the index, and the other modes pass an empty tree.
    if (mode == 3) {
      m.label.text = "m" + std::to_string(i);
      m.label.source = 7;
    }
    SetNameMode(sketch, m, mode, mode == 2 ? MfsParse("<H<T'r'><-<T'x'><T'" + std::to_string(i) + "'>>>").tree : MfsTree{});
  }
  return measurements;
}

}  // namespace plinthora::test
