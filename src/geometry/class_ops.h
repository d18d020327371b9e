#pragma once
// The operations of the geometric classes that the object class table points at: payload
// transfers, screen geometry, hit tests, payload set-up, state copies and transformation of the
// defining data. Their draw operations live with the draw loop (display/class_draw.h).

#include "core/sketch_object.h"
#include "core/transform_record.h"

namespace plinthora {

struct PayloadArguments;

// Saved state of the geometric payloads: the defining values only (screen values are derived).
Result TransferPointPayload(SketchObject& object, Transfer& transfer);
Result TransferStraightPayload(SketchObject& object, Transfer& transfer);
Result TransferCirclePayload(SketchObject& object, Transfer& transfer);
Result TransferPolygonPayload(SketchObject& object, Transfer& transfer);
Result TransferArcPayload(SketchObject& object, Transfer& transfer);

// Screen geometry: screen coordinates and bounds from the sketch coordinates. A point's bounds are
// the square of the point radius around its rounded position; curves keep the hit tolerance
// around what they cover.
void RefreshPoint(SketchObject& object);
void RefreshStraight(SketchObject& object);
void RefreshCircle(SketchObject& object);
void RefreshPolygon(SketchObject& object);
void RefreshArc(SketchObject& object);

// Hit tests, called only once the screen point (rectangle) meets the bounds.
bool HitAlwaysPoint(const SketchObject& object, int h, int v);
bool HitAlwaysRect(const SketchObject& object, const Rect16& rect);
bool HitTestStraightPoint(const SketchObject& object, int h, int v);
bool HitTestStraightRect(const SketchObject& object, const Rect16& rect);
bool HitTestCirclePoint(const SketchObject& object, int h, int v);
bool HitTestCircleInteriorPoint(const SketchObject& object, int h, int v);
bool HitTestCircleRect(const SketchObject& object, const Rect16& rect);
bool HitTestPolygonPoint(const SketchObject& object, int h, int v);
bool HitTestPolygonRect(const SketchObject& object, const Rect16& rect);
bool HitTestArcPoint(const SketchObject& object, int h, int v);
bool HitTestArcRect(const SketchObject& object, const Rect16& rect);
bool HitTestArcInteriorPoint(const SketchObject& object, int h, int v);
bool HitTestArcInteriorRect(const SketchObject& object, const Rect16& rect);

// Polygon interiors size their vertex arrays at creation: the number of parents for a polygon of
// points, the pre-image's vertex count for images, the given count for free polygons.
bool InitPolygonPayload(SketchObject* object, const PayloadArguments* arguments);

// Copies existence and position (iteration).
void CopyPointState(const SketchObject& from, SketchObject& to);

// Transformation of the defining data (images and dragging).
void MapPointPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                    const PointMap& map);
void MapStraightPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                       const PointMap& map);
void MapCirclePoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                     const PointMap& map);
void MapPolygonPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                      const PointMap& map);
void MapArcPoints(const SketchObject& source, SketchObject& destination, const TransformRecord& record,
                  const PointMap& map);

}  // namespace plinthora
