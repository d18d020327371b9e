/*
 * Reads or writes the stored payload of points, straight objects, circles, polygons and arcs
 * through one Transfer, visiting the fields in the same order in both directions, so each function
 * serves as both reader and writer. Each returns kOk while the transfer is sound and
 * kNoticeUnknownObjects once it has failed.
 */
#include "core/transfer.h"
#include "geometry/class_ops.h"

namespace plinthora {

Result TransferPointPayload(SketchObject& object, Transfer& transfer) {
  PointPayload& p = object.point();
  transfer.F64(p.x);
  transfer.F64(p.y);
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

Result TransferStraightPayload(SketchObject& object, Transfer& transfer) {
  StraightPayload& s = object.straight();
  transfer.F64(s.x1);
  transfer.F64(s.y1);
  transfer.F64(s.x2);
  transfer.F64(s.y2);
  // The direction (dx, dy) is not stored. After reading, it is derived from the end points so that
  // it agrees with them.
  if (transfer.Reading()) {
    s.dx = s.x2 - s.x1;
    s.dy = s.y2 - s.y1;
  }
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

Result TransferCirclePayload(SketchObject& object, Transfer& transfer) {
  CirclePayload& c = object.circle();
  transfer.F64(c.cx);
  transfer.F64(c.cy);
  transfer.F64(c.radius);
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

Result TransferPolygonPayload(SketchObject& object, Transfer& transfer) {
  PolygonPayload& p = object.polygon();
  std::int32_t count = static_cast<std::int32_t>(p.vertices.size());
  // The vertex count goes first. When writing, it is the current size; when reading, the stored
  // value overwrites it.
  transfer.I32(count);
  if (transfer.Reading()) {
    // Never trust a count before the data prove it: each vertex takes 16 bytes.
    if (!transfer.Ok() || count < 0 || count > 0xFFFF || static_cast<std::size_t>(count) > transfer.Remaining() / 16)
      return kNoticeUnknownObjects;
    // Sizing the vectors before the loop lets the same loop fill them when reading. Screen
    // vertices and work entries are kept the same length as the vertices.
    p.vertices.assign(static_cast<std::size_t>(count), Vec2{});
    p.screenVertices.assign(static_cast<std::size_t>(count), ScreenPoint{});
    p.work.assign(static_cast<std::size_t>(count), 0);
  }
  for (Vec2& v : p.vertices) {
    transfer.F64(v.x);
    transfer.F64(v.y);
  }
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

Result TransferArcPayload(SketchObject& object, Transfer& transfer) {
  ArcPayload& a = object.arc();
  transfer.F64(a.cx);
  transfer.F64(a.cy);
  transfer.F64(a.radius);
  transfer.F64(a.startAngle);
  transfer.F64(a.endAngle);
  // The orientation goes through the 16-bit integer form of the transfer.
  transfer.I16As(a.orientation);
  return transfer.Ok() ? kOk : kNoticeUnknownObjects;
}

}  // namespace plinthora
