// mapPoints of the geometric classes: the defining data pass through a point map, and the object is
// finished as its construction would finish it. Source and destination may be the same object, so
// the source's data are read before anything is written.

#include <cmath>

#include "core/construction_table.h"
#include "core/sampling.h"
#include "core/transform_record.h"
#include "geometry/arcs.h"
#include "geometry/class_ops.h"
#include "geometry/path_types.h"
#include "values/coordinate_systems.h"
#include "geometry/straight.h"

namespace plinthora {

namespace {

void Refresh(SketchObject& object) {
  if (ScreenGeometryDeferred()) return;
  if (auto refresh = OpsOf(object).refreshScreenGeometry) refresh(object);
}

}  // namespace

void MapPointPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                    const PointMap& map) {
  const PointPayload from = source.point();
  Vec2 p = map.point({from.x, from.y}, record);
  // A point on a path stays on it: it goes to the nearest place of its path and keeps that
  // parameter.
  if (destination.construction == Construction::kPointOnPath && destination.Parent(0) != nullptr) {
    SketchObject& path = *destination.Parent(0);
    Vec2 foot;
    PathParameter parameter;
    if (ProjectToPath(path, p, foot, parameter)) {
      p = foot;
      const std::vector<std::uint32_t> words = EncodeParameter(PathTypeOf(path), parameter);
      destination.constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(words));
    }
  }
  // A unit point keeps the distance it was dragged to along its axis.
  (void)KeepDraggedUnitPoint(destination, p);
  destination.point() = {p.x, p.y};
  Refresh(destination);
}

void MapStraightPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                       const PointMap& map) {
  const StraightPayload from = source.straight();
  const Vec2 a = map.point({from.x1, from.y1}, record);
  const Vec2 b = map.point({from.x2, from.y2}, record);
  StraightPayload& to = destination.straight();
  to.x1 = a.x;
  to.y1 = a.y;
  to.x2 = b.x;
  to.y2 = b.y;
  if (FinishStraight(to, destination.exists)) Refresh(destination);
}

void MapCirclePoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                     const PointMap& map) {
  const CirclePayload from = source.circle();
  const Vec2 centre = map.point({from.cx, from.cy}, record);
  CirclePayload& to = destination.circle();
  to.cx = centre.x;
  to.cy = centre.y;
  to.radius = std::fabs(map.length(from.radius, record));
  Refresh(destination);
}

void MapPolygonPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                      const PointMap& map) {
  const std::vector<Vec2> from = source.polygon().vertices;
  PolygonPayload& to = destination.polygon();
  to.vertices.resize(from.size());
  to.work.resize(from.size());
  for (std::size_t i = 0; i < from.size(); ++i) to.vertices[i] = map.point(from[i], record);
  Refresh(destination);
}

void MapArcPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                  const PointMap& map) {
  const ArcPayload from = source.arc();
  ArcPayload& to = destination.arc();
  if (from.orientation == 0) {
    const Vec2 a = map.point({from.cx, from.cy}, record);
    const Vec2 b = map.point({from.radius, from.startAngle}, record);
    to.cx = a.x;
    to.cy = a.y;
    to.radius = b.x;
    to.startAngle = b.y;
    to.endAngle = 0;
    to.orientation = 0;
  } else {
    const Vec2 centre = map.point({from.cx, from.cy}, record);
    to.cx = centre.x;
    to.cy = centre.y;
    to.radius = std::fabs(map.length(from.radius, record));
    to.startAngle = map.angle(from.startAngle, record);
    to.endAngle = map.angle(from.endAngle, record);
    to.orientation = from.orientation;
    if (map.type == MapType::kReflect) {
      // A mirror reverses the sense of turning: the arc now runs from the image of its end point.
      std::swap(to.startAngle, to.endAngle);
      to.orientation = -to.orientation;
    }
    SetArcEndPointsFromAngles(to);
  }
  FinishArc(destination);
}

}  // namespace plinthora
