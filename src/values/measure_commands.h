#pragma once
// The Measure commands: which measurements a selection asks for, and making them. Each command
// takes the selection as a list in the order of selection and makes all its measurements with one
// ConstructBatch (the results selected, one undo step "Construct ..."), each placed as a new text
// and, when the page's preference asks for it, showing the labels of what it measures.

#include <functional>
#include <span>
#include <vector>

#include "core/construct.h"
#include "core/sketch.h"

namespace plinthora {

enum class MeasureCommand {
  kLength,              // one or more segments
  kDistance,            // two points, or one point and one straight object
  kPerimeter,           // polygon or arc interiors
  kCircumference,       // circles or circle interiors
  kAngle,               // three points, the vertex second
  kArea,                // interiors, arc interiors or circles
  kArcAngle,            // arcs; or a circle with two or three points on it
  kArcLength,           // as Arc Angle
  kGeometricSlope,      // straight objects
  kRadius,              // circles, circle interiors or arcs
  kRatio,               // two segments, or three collinear points
  kCoordinates,         // points (on a coordinate system)
  kAbscissa,            // points (on a coordinate system)
  kOrdinate,            // points (on a coordinate system)
  kCoordinateDistance,  // two points (on a coordinate system)
  kSlope,               // straight objects (on a coordinate system)
  kEquation,            // lines or circles (on a coordinate system)
};

// Whether the selection fits the command (the commands on a coordinate system only look at the
// selection: the system is found or made when they run).
// Whether the command measures against a coordinate system.
[[nodiscard]] bool NeedsSystem(MeasureCommand command);
[[nodiscard]] bool MeasureEnabled(const Sketch& sketch, MeasureCommand command, std::span<SketchObject* const> selection);

// The measurements the command makes from the selection: constructions with their parents. The
// commands on a coordinate system need `system` (they make nothing without one); its grid chooses
// rectangular or polar coordinates.
struct MeasureRequest {
  Construction construction;
  std::vector<SketchObject*> parents;
};
[[nodiscard]] std::vector<MeasureRequest> MeasureRequests(const Sketch& sketch, MeasureCommand command,
                                                          std::span<SketchObject* const> selection,
                                                          SketchObject* system = nullptr);

// Runs the command as one undo step; kErrCancelled when the selection makes nothing.
[[nodiscard]] BatchOutcome RunMeasure(Sketch& sketch, MeasureCommand command, std::span<SketchObject* const> selection,
                                      SketchObject* system = nullptr);

// A command on a coordinate system when the page has none yet: `systemParts` make the system (the
// last of them is the system) in the same undo step, before the measurements that use it.
[[nodiscard]] BatchOutcome RunMeasureMakingSystem(Sketch& sketch, MeasureCommand command,
                                                  std::span<SketchObject* const> selection,
                                                  std::vector<PartMaker> systemParts);

}  // namespace plinthora
