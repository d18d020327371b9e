/*
 * Answers geometry's questions about value objects. ObjectValue reads a measurement payload's
 * value, and the unit helpers scale values between display units and sketch units. MarkedObject
 * and MarkedValue fetch marked slots and record only the first warning in the caller's
 * pendingWarning.
 */
#include "geometry/value_parents.h"

#include <cmath>

#include "values/units.h"

namespace plinthora {

std::optional<double> ObjectValue(const SketchObject& object) {
  const MeasurementPayload* measurement = MeasurementIf(object.payload);
  // A payload that is not a measurement, an object that does not exist, or a zero hasValue flag
  // gives no value; a stored NaN or infinity is still returned.
  if (measurement == nullptr || !object.Exists() || measurement->hasValue == 0) return std::nullopt;
  return measurement->value;
}

double PixelsPerDistanceUnit(int distanceUnit) { return PixelsPerUnit(distanceUnit); }

double DistanceToSketchUnits(const Sketch& sketch, double value) {
  return value * PixelsPerDistanceUnit(sketch.options.distanceUnit);
}

double AngleToRadians(double value, int angleUnit) {
  switch (angleUnit) {
    case kUnitRadians: return value;
    case kUnitDegrees:
    case kUnitDirectedDegrees: return value * 0.017453292519943334;
    default: return 0;
  }
}

double RadiansToAngleUnit(double radians, int angleUnit) {
  return angleUnit == kUnitRadians ? radians : radians * 57.295779513082195;
}

SketchObject* MarkedObject(Sketch& sketch, int slot, Result warning, Result& pendingWarning) {
  SketchObject* object = sketch.marks[static_cast<std::size_t>(slot)].object;
  if ((object == nullptr || !object->Exists()) && pendingWarning == kOk) pendingWarning = warning;
  return object;
}

SketchObject* MarkedValue(Sketch& sketch, int slot, Result warning, Result& pendingWarning) {
  SketchObject* object = MarkedObject(sketch, slot, warning, pendingWarning);
  // The value is checked only while no warning is pending, so an earlier slot's warning is never
  // replaced by a later one.
  if (object && pendingWarning == kOk) {
    const std::optional<double> value = ObjectValue(*object);
    if (!value || !std::isfinite(*value)) pendingWarning = warning;
  }
  return object;
}

}  // namespace plinthora
