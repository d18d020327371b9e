#pragma once
// What geometry needs from value objects (measurements, calculations, parameters): whether an
// object has a value now, and the conversions of a value from the sketch's units to sketch units.

#include <optional>

#include "core/result.h"
#include "core/sketch.h"

namespace plinthora {

// The object's current value in its display units, or no value: a measurement's when it exists and
// has one. Infinities are values.
[[nodiscard]] std::optional<double> ObjectValue(const SketchObject& object);

// A source of values: ObjectValue, or another answer where a caller supplies one.
using ValueSource = std::optional<double> (*)(const SketchObject& object);

// Screen pixels in one unit of a distance unit (0 pixels, 1 centimetres, 2 inches), from the
// screen resolution in effect; other units count as pixels.
[[nodiscard]] double PixelsPerDistanceUnit(int distanceUnit);
// A distance in the sketch's distance unit, in sketch units (pixels).
[[nodiscard]] double DistanceToSketchUnits(const Sketch& sketch, double value);
// An angle in angle unit `angleUnit` (0 radians, 1 degrees, 2 directed degrees), in radians; other
// units give 0.
[[nodiscard]] double AngleToRadians(double value, int angleUnit);
// Radians in angle unit `angleUnit`, signed.
[[nodiscard]] double RadiansToAngleUnit(double radians, int angleUnit);

// The slot's object, or null. When the object is missing or does not exist and no warning is
// pending yet, `warning` becomes pending.
SketchObject* MarkedObject(Sketch& sketch, int slot, Result warning, Result& pendingWarning);
// As MarkedObject; the warning also becomes pending when the object has no value, or an infinite
// or not-a-number one.
SketchObject* MarkedValue(Sketch& sketch, int slot, Result warning, Result& pendingWarning);

}  // namespace plinthora
