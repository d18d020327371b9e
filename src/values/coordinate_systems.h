#pragma once
// Coordinates on a coordinate system: x grows to the right in units of ux pixels, y grows upwards
// on the screen in units of uy pixels, from the origin (ox, oy) in sketch pixels.

#include "core/geometry_types.h"
#include "core/payloads.h"
#include "core/sketch_object.h"

namespace plinthora {

[[nodiscard]] inline Vec2 ToCoordinates(const CoordinateSystemPayload& system, Vec2 pixels) {
  return {(pixels.x - system.ox) / system.ux, -(pixels.y - system.oy) / system.uy};
}

[[nodiscard]] inline Vec2 FromCoordinates(const CoordinateSystemPayload& system, Vec2 coordinates) {
  return {system.ox + system.ux * coordinates.x, system.oy - system.uy * coordinates.y};
}

// The system an object holds when it exists and both its units are positive, else null.
[[nodiscard]] inline const CoordinateSystemPayload* UsableSystem(const SketchObject* object) {
  if (object == nullptr || !object->Exists()) return nullptr;
  const CoordinateSystemPayload* system = CoordinateSystemIf(object->payload);
  return system != nullptr && system->ux > 0 && system->uy > 0 ? system : nullptr;
}

}  // namespace plinthora
