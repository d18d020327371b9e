#pragma once
// Document units: geometry is computed in sketch pixels and radians, values are shown in the
// document's distance unit (pixels, centimetres, inches) and angle unit (radians, degrees, directed
// degrees), with a precision per kind of value (sketch options, core/options.h).

#include <string_view>

#include "core/options.h"
#include "text/mfs_node.h"

namespace plinthora {

inline constexpr double kRadiansToDegrees = 57.295779513082195;
inline constexpr double kDegreesToRadians = 0.017453292519943334;

// Pixels in one unit at a screen resolution in pixels per inch: 1 for pixels, the resolution for
// inches, the resolution times 0.39370078740157477 (1 / 2.54) for centimetres. A unit outside 0..2
// counts as pixels. Every conversion between pixels and centimetres or inches goes through here.
[[nodiscard]] double PixelsPerUnitAt(int distanceUnit, double pixelsPerInch);
// The same at the resolution in effect (AppPreferences::resolutionInEffect).
[[nodiscard]] double PixelsPerUnit(int distanceUnit);

// Sets the resolution in effect, in pixels per inch: the desktop program passes its screen's at
// start; elsewhere it stays 96. Values outside 1..65535 are ignored.
void SetScreenResolution(int pixelsPerInch);

// The default width of thick lines for a resolution: resolution / 32 rounded, at least 1.
[[nodiscard]] int ThickLineWidth(int pixelsPerInch);

// The options of the current sketch, or the application's when no sketch is current.
[[nodiscard]] const OptionsBlock& DocumentOptions();

// Pixels to the document's distance unit, and the same with an explicit unit; FromDistanceUnits
// multiplies back.
[[nodiscard]] double ToDistanceUnits(double pixels);
[[nodiscard]] double ToDistanceUnitsOf(double pixels, int distanceUnit);
[[nodiscard]] double FromDistanceUnits(double value, int distanceUnit);

// Radians to the document's angle unit: radians keep their sign, degrees are made non-negative,
// directed degrees keep their sign; `directed` makes degrees behave as directed degrees. A unit
// outside 0..2 gives 0.
[[nodiscard]] double ToAngleUnits(double radians, bool directed);
[[nodiscard]] double ToAngleUnitsOf(double radians, int angleUnit, bool directed);
// A value in an angle unit to radians; a unit outside 0..2 gives 0.
[[nodiscard]] double FromAngleUnits(double value, int angleUnit);

// The formatted-text units that follow a number of dimension angle^a distance^b (a parentless
// normalised tree, or null when memory is short): the degree sign, " radians", " cm", a raised
// power ("cm" with a raised 2 for an area), a product with a centred dot, or a fraction of angle
// over distance. `withPi` tells that the number is shown as a multiple of pi (radians only).
[[nodiscard]] MfsTree UnitsText(int anglePower, int distancePower, bool withPi);
[[nodiscard]] MfsTree UnitsTextFor(int anglePower, int distancePower, bool withPi, int angleUnit, int distanceUnit);

// Names shown in menus and dialogs.
[[nodiscard]] std::string_view PrecisionName(int precision);  // 0..5: "units" .. "hundred thousandths"
[[nodiscard]] std::string_view DistanceUnitName(int distanceUnit);  // "pixels", "cm", "inches"
[[nodiscard]] std::string_view AngleUnitName(int angleUnit);        // "radians", "degrees", "directed degrees"

}  // namespace plinthora
