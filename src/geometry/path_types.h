#pragma once
// The path type table: how a point is placed on, moved along and sampled from any path. A path's
// type comes from its kind (kind table, path type column). A point on a path (construction 15)
// keeps a parameter whose layout depends on the path type:
//   Segment, Ray, Line  t: the point is (x1, y1) + t (dx, dy)                         2 words
//   Polygon             t, then the edge index i: v[i] + t (v[i+1] - v[i])           4 words
//   Circle              (cos a, sin a): (cx + r cos a, cy - r sin a)                 4 words
//   Curve               t in [0, 1] along the curve                                  2 words
//   Arc                 t in [0, 1] along the boundary (arcs and arc interiors)      2 words
// Circle angles a are counter-clockwise on the screen (the mathematical orientation).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/kind_table.h"
#include "core/sketch_object.h"

namespace plinthora {

// A parameter in unpacked form. For circles, PointAtParameter reads t as the angle while the stored
// parameter keeps (cosine, sine).
struct PathParameter {
  double t = 0;
  std::int32_t edge = 0;
  double cosine = 1, sine = 0;
};

// Receives one sample of a path: the path's parameter, the position there (x, y) and whether it
// exists. The position comes as two numbers: a pair passed by value reaches the receiver through
// memory in two halves, and storing it whole reads it back in one piece the processor cannot
// forward, once for every sample.
using SampleVisitor = void (*)(void* context, double parameter, double x, double y, int exists);

struct PathTypeInfo {
  std::int8_t closedness;      // 2 open (segment, ray, line, curve, arc), 4 closed (polygon, circle)
  std::int8_t parameterWords;  // words of the stored parameter
  // The point at a parameter; false where the path does not exist there.
  bool (*pointAtParameter)(SketchObject& path, const PathParameter& parameter, Vec2& point);
  // The point for a stored parameter (the recompute of a point on a path).
  bool (*placePointOnPath)(SketchObject& path, const PathParameter& stored, Vec2& point);
  // A random parameter and its point; with inView, draws are repeated (a few times) until the point
  // lies in `view` when the path is visible there.
  void (*randomParameter)(SketchObject& path, bool inView, const Rect16& view, PathParameter& parameter, Vec2& point);
  // The nearest point of the path to `point` and its parameter.
  void (*projectToPath)(SketchObject& path, Vec2 point, Vec2& foot, PathParameter& parameter);
  // The parameter range in which the path is visible in `view`.
  void (*visibleRange)(const SketchObject& path, const Rect16& view, double& low, double& high);
  // 0 closed, 1 both ends bounded, 2 one end open (ray), 3 both ends open (line).
  int (*endKind)(const SketchObject& path);
  // Calls `visit(context, parameter, position, 1)` for `count` samples over [low, high] (below).
  void (*samplePath)(SketchObject& path, int count, double low, double high, SampleVisitor visit, void* context);
};

inline constexpr int kPathTypeCount = 7;
extern const std::array<PathTypeInfo, kPathTypeCount> kPathTypeTable;

// The path type of an object (by its kind), kPathNone when it is no path.
[[nodiscard]] PathType PathTypeOf(const SketchObject& object);
// The row of a path type, null for kPathNone.
[[nodiscard]] const PathTypeInfo* PathTypeInfoOf(PathType type);

// Packing of parameters into construction data words (doubles low word first).
[[nodiscard]] PathParameter DecodeParameter(PathType type, std::span<const std::uint32_t> words);
[[nodiscard]] std::vector<std::uint32_t> EncodeParameter(PathType type, const PathParameter& parameter);

// Convenience wrappers over the table; each reports false (or does nothing) for a path type that
// has no such operation yet.
[[nodiscard]] bool PlacePointOnPath(SketchObject& path, std::span<const std::uint32_t> stored, Vec2& point);
[[nodiscard]] bool ProjectToPath(SketchObject& path, Vec2 point, Vec2& foot, PathParameter& parameter);
[[nodiscard]] bool RandomParameter(SketchObject& path, bool inView, const Rect16& view, PathParameter& parameter,
                                   Vec2& point);
[[nodiscard]] bool VisibleRange(const SketchObject& path, const Rect16& view, double& low, double& high);
[[nodiscard]] int EndKind(const SketchObject& path);

// Sampling. Straight paths, arcs and curves: t runs from low in count - 1 equal steps to high, both
// ends included (a single sample lies at high). Circles: count angles 0, 2 pi / count, ... short of
// 2 pi. Polygons: count fractions of the perimeter 0, 1 / count, ... short of the whole.
[[nodiscard]] bool SamplePath(SketchObject& path, int count, double low, double high, SampleVisitor visit,
                              void* context);
// The point at a sampling parameter (as SamplePath passes it: a circle's angle, a polygon's
// perimeter fraction); false where the path does not exist there.
[[nodiscard]] bool PathPointAtSampleParameter(SketchObject& path, double parameter, Vec2& point);

}  // namespace plinthora
