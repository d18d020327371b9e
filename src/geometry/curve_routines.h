#pragma once
// The routines of curves (loci and function plots) that belong above the geometry: a point of a
// function plot at a curve parameter is the function evaluated there. The registry defines the
// table with the other tables whose rows point at routines.

#include "core/geometry_types.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

struct CurveRoutines {
  // The point of the function plot `plot` at curve parameter t in [0, 1]; false where the
  // function is undefined.
  bool (*plotPointAt)(Sketch& sketch, SketchObject& plot, double t, Vec2& point) = nullptr;
};

extern const CurveRoutines kCurveRoutines;

}  // namespace plinthora
