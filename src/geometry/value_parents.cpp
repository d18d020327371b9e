#include "geometry/value_parents.h"

#include "values/units.h"

namespace plinthora {

std::optional<double> ObjectValue(const SketchObject&) { return std::nullopt; }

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

}  // namespace plinthora
