/*
 * Converts between sketch pixels and radians and the document's distance and angle units, and
 * builds the formatted-text units that follow a value. Conversions read their unit from
 * DocumentOptions (the current sketch, otherwise the application preferences) and the resolution
 * in effect from the engine preferences, so results change when either changes. UnitsTextFor picks
 * a markup template from the signs of the two powers. It parses that template with UnitsResolver,
 * whose ResolveUnit turns %A, %a, %L and %l into unit strings from the units list, raising the
 * short forms to their power.
 */
#include "values/units.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/sketch.h"
#include "shell/string_lists.h"
#include "text/mfs_normalize.h"
#include "text/mfs_parse.h"

namespace plinthora {
namespace {

// An out-of-range distance unit falls back to pixels, and an out-of-range angle unit to radians.
int ValidDistanceUnit(int unit) { return unit >= kUnitPixels && unit <= kUnitInches ? unit : kUnitPixels; }
int ValidAngleUnit(int unit) { return unit >= kUnitRadians && unit <= kUnitDirectedDegrees ? unit : kUnitRadians; }

// The resolver of units templates: %A and %a the angle unit (long, short), %L and %l the distance
// unit; the short forms carry their power as a raised number when it is not 1.
struct UnitsResolver : MfsResolver {
  int angleUnit = 0;
  int distanceUnit = 0;
  int anglePower = 0;
  int distancePower = 0;
};

MfsResult ResolveUnit(MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver& base) {
  const auto& resolver = static_cast<const UnitsResolver&>(base);
  // Only single-letter arguments are accepted; anything else makes the parse fail.
  if (argument.size() != 1) return MfsSyntax;
  int item = 0;
  int power = 1;
  switch (argument[0]) {
    case 'A': item = 12 + resolver.angleUnit; break;
    case 'a': item = 18 + resolver.angleUnit; power = resolver.anglePower; break;
    case 'L': item = 9 + resolver.distanceUnit; break;
    case 'l': item = 15 + resolver.distanceUnit; power = resolver.distancePower; break;
    default: return MfsSyntax;
  }
  const std::string_view unitText = ListString(kListUnits, item);
  // A power of 1 gives the unit text alone. Otherwise the result is a Superscript of the unit and
  // the power; for example, distance power 2 gives the unit with a raised "2".
  if (power == 1) {
    *out = MfsNewText(parent, unitText);
    return *out != nullptr ? MfsOk : MfsNoMemory;
  }
  // The superscript is built parentless and attached only when complete, so a failure frees it
  // without touching `parent`.
  MfsNode* raised = MfsNewNode(kMfsSuperscript, nullptr, 0);
  if (raised == nullptr || MfsNewText(raised, unitText) == nullptr ||
      MfsNewText(raised, std::to_string(power)) == nullptr) {
    MfsFreeNode(raised);
    return MfsNoMemory;
  }
  *out = MfsAppendChild(parent, raised);
  return MfsOk;
}

}  // namespace

double PixelsPerUnitAt(int distanceUnit, double pixelsPerInch) {
  switch (ValidDistanceUnit(distanceUnit)) {
    // The factor is 1/2.54; at 96 pixels per inch, one centimetre is about 37.8 pixels.
    case kUnitCentimetres: return pixelsPerInch * 0.39370078740157477;
    case kUnitInches: return pixelsPerInch;
    default: return 1.0;
  }
}

double PixelsPerUnit(int distanceUnit) {
  return PixelsPerUnitAt(distanceUnit, TheEngine().preferences.resolutionInEffect);
}

void SetScreenResolution(int pixelsPerInch) {
  // The resolution is stored as a uint16, hence the 1..65535 range.
  if (pixelsPerInch < 1 || pixelsPerInch > 65535) return;
  TheEngine().preferences.resolutionInEffect = static_cast<std::uint16_t>(pixelsPerInch);
}

int ThickLineWidth(int pixelsPerInch) {
  // For example, 96 ppi gives 3, 40 ppi gives floor(1.75) = 1, and 10 ppi gives 0, which is raised
  // to 1.
  return std::max(1, static_cast<int>(std::floor(pixelsPerInch / 32.0 + 0.5)));
}

const OptionsBlock& DocumentOptions() {
  const Engine& engine = TheEngine();
  return engine.currentSketch != nullptr ? engine.currentSketch->options : engine.preferences.options;
}

double ToDistanceUnits(double pixels) { return ToDistanceUnitsOf(pixels, DocumentOptions().distanceUnit); }

double ToDistanceUnitsOf(double pixels, int distanceUnit) {
  // Pixels pass unchanged and skip the resolution lookup.
  if (ValidDistanceUnit(distanceUnit) == kUnitPixels) return pixels;
  return pixels / PixelsPerUnit(distanceUnit);
}

double FromDistanceUnits(double value, int distanceUnit) {
  if (ValidDistanceUnit(distanceUnit) == kUnitPixels) return value;
  return value * PixelsPerUnit(distanceUnit);
}

double ToAngleUnits(double radians, bool directed) {
  return ToAngleUnitsOf(radians, DocumentOptions().angleUnit, directed);
}

double ToAngleUnitsOf(double radians, int angleUnit, bool directed) {
  switch (angleUnit) {
    case kUnitRadians: return radians;
    // For example, -pi/2 gives 90 in degrees but -90 in directed degrees or with `directed`.
    case kUnitDegrees: return directed ? radians * kRadiansToDegrees : std::fabs(radians * kRadiansToDegrees);
    case kUnitDirectedDegrees: return radians * kRadiansToDegrees;
    default: return 0;
  }
}

double FromAngleUnits(double value, int angleUnit) {
  switch (angleUnit) {
    case kUnitRadians: return value;
    case kUnitDegrees:
    case kUnitDirectedDegrees: return value * kDegreesToRadians;
    default: return 0;
  }
}

MfsTree UnitsText(int anglePower, int distancePower, bool withPi) {
  const OptionsBlock& options = DocumentOptions();
  return UnitsTextFor(anglePower, distancePower, withPi, options.angleUnit, options.distanceUnit);
}

MfsTree UnitsTextFor(int anglePower, int distancePower, bool withPi, int angleUnit, int distanceUnit) {
  UnitsResolver resolver;
  resolver.parameter = ResolveUnit;
  resolver.angleUnit = ValidAngleUnit(angleUnit);
  resolver.distanceUnit = ValidDistanceUnit(distanceUnit);
  resolver.anglePower = anglePower;
  resolver.distancePower = distancePower;
  const int a = anglePower;
  const int b = distancePower;
  std::string_view markup;
  if (a == 0 && b == 0) {
    markup = "<0>";
  } else if (a == 1 && b == 0) {
    // For a first-power angle, radians use the long unit name (%A), with an added item before it
    // when `withPi`. Other angle units take a fixed item and make no resolver call.
    markup = resolver.angleUnit != kUnitRadians ? "<!b0>" : withPi ? "<H<!70><%A>>" : "<%A>";
  } else if (b == 0) {
    markup = "<H<T' '><%a>>";
  } else if (a == 0) {
    markup = b == 1 ? "<%L>" : "<H<T' '><%l>>";
  } else if ((a > 0 && b > 0) || (a < 0 && b < 0)) {
    markup = "<H<T' '><%l><!d7><%a>>";
  } else if (a > 0) {
    // With mixed signs the result is a fraction. The negative power is flipped so the denominator
    // shows a positive power; for example, a = 1 and b = -1 shows no raised 1 below.
    resolver.distancePower = -b;  // angle over distance
    markup = "<H<T' '><S+2</<%a><%l>>>>";
  } else {
    resolver.anglePower = -a;  // distance over angle
    markup = "<H<T' '><S+2</<%l><%a>>>>";
  }
  MfsParseResult parsed = MfsParse(markup, &resolver);
  // A parse failure, including a resolver out of memory, gives null.
  if (MfsFailed(parsed.code)) return nullptr;
  MfsNormalize(parsed.tree);
  return std::move(parsed.tree);
}

std::string_view PrecisionName(int precision) {
  // A precision outside 0..5 gives an empty name.
  if (precision < 0 || precision > 5) return {};
  return ListString(kListMisc, 40 + precision);
}

std::string_view DistanceUnitName(int distanceUnit) { return ListString(kListUnits, 3 + ValidDistanceUnit(distanceUnit)); }

std::string_view AngleUnitName(int angleUnit) { return ListString(kListUnits, 6 + ValidAngleUnit(angleUnit)); }

}  // namespace plinthora
