#pragma once
// Transformation records and point maps: how an image's defining data follow its pre-image, and how
// a drag moves the objects it moves directly. A record holds every amount a map may need; the map
// says which of them it uses. Coordinates are sketch coordinates (y grows downwards); the rotation
// sine is taken in those coordinates, so a positive s turns clockwise on the screen.

#include "core/geometry_types.h"

namespace plinthora {

struct TransformRecord {
  double tx = 0, ty = 0;   // translation
  double s = 0, c = 1;     // rotation: sine and cosine as used by the rotation map
  double scale = 1;        // dilation factor
  double cx = 0, cy = 0;   // centre of rotation or dilation
  double ax = 0, ay = 0;   // mirror: first defining point
  double bx = 0, by = 0;   // mirror: second defining point
};

enum class MapType : int { kTranslate = 0, kRotate = 1, kDilate = 2, kReflect = 3, kCopy = 4 };

// One map applied to the three things a class's defining data are made of: points, lengths (radii)
// and direction angles (radians, y-down, as arcs keep them).
struct PointMap {
  MapType type;
  Vec2 (*point)(Vec2 point, const TransformRecord& record);
  double (*length)(double length, const TransformRecord& record);
  double (*angle)(double angle, const TransformRecord& record);
};

}  // namespace plinthora
