#pragma once
// The recompute routines of the geometric constructions (construction table column `recompute`):
// free points, midpoints, straight objects, perpendiculars, parallels, bisectors, circles,
// interiors, intersections, points on paths, arcs and arc interiors. Each writes the payload and
// refreshes the screen geometry, or clears exists and leaves the payload as it was.

#include <span>

#include "core/sketch.h"

namespace plinthora {

void RecomputeFreeObject(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeMidpoint(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeStraightByPoints(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeCircleByPoint(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeCircleByRadius(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputePerpendicular(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeParallel(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeBisector(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputePolygonInterior(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeIntersection(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeCircleInterior(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputePointOnPath(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeArcByCentre(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeArcThroughPoints(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);
void RecomputeArcInterior(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

// The saved construction data of a point on a path: the parameter, sized by the path type.
Result TransferPointOnPathData(SketchObject& object, Transfer& transfer);

}  // namespace plinthora
