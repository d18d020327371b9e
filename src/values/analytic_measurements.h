#pragma once
// Analytic measurements: texts that show a point's coordinates (rectangular or polar), a line's
// equation or a circle's equation on a coordinate system, the last parent. Numbers are in the
// system's units with y upwards; the text is one Choice over the forms of the object's group, so a
// line that turns vertical only selects another alternative.

#include <array>
#include <cstdint>
#include <span>

#include "core/sketch.h"

namespace plinthora {

// The ten forms; the numbers they show are kept in the payload in this order:
//   coordinates (x, y); polar (r, theta); line (m, b, c, d); circle (-h, -k, R/ux, R/uy).
enum AnalyticForm : std::int32_t {
  kFormRectangular = 0,      // (x, y)
  kFormPolar = 1,            // (r, theta)
  kFormLine = 2,             // y = m x + b
  kFormVerticalLine = 3,     // x = c
  kFormHorizontalLine = 4,   // y = d
  kFormCircle = 5,           // (x - h)^2 + (y - k)^2 = r^2
  kFormCircleOnYAxis = 6,    // x^2 + (y - k)^2 = r^2
  kFormCircleOnXAxis = 7,    // (x - h)^2 + y^2 = r^2
  kFormCircleAtOrigin = 8,   // x^2 + y^2 = r^2
  kFormEllipse = 9,          // a circle on unequal axes: (x - h)^2/a^2 + (y - k)^2/b^2 = 1
};
inline constexpr int kAnalyticFormCount = 10;

// One number of a form: the template letter it fills, the payload number it shows and its
// formatting mode (values/number_format.h).
struct FormNumber {
  char letter;
  std::int8_t number;
  std::int8_t mode;
};

struct AnalyticFormRow {
  std::int16_t templateItem;  // list 6
  std::int8_t count;          // numbers shown
  std::array<FormNumber, 4> numbers;
};
extern const std::array<AnalyticFormRow, kAnalyticFormCount> kAnalyticForms;

// The construction routine of constructions 53 (rectangular coordinates), 78 (polar coordinates),
// 54 (a line's equation) and 55 (a circle's equation).
void RecomputeAnalyticMeasurement(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents);

// Builds the text again from the forms (the object's label changed) and shows the last numbers.
void RebuildAnalyticText(Sketch& sketch, SketchObject& object);

}  // namespace plinthora
