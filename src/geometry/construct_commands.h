#pragma once
// The Construct commands: which constructions a selection asks for, and making them. Each command
// takes the selection as a list in the order of selection and makes all its objects with one
// ConstructBatch (duplicates found instead of made, the results selected, one undo step).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/construct.h"
#include "core/sketch.h"
#include "geometry/path_types.h"

namespace plinthora {

// The construct script table: byte-coded recipes, each starting at its entry position.
//   0 c      construct c once with the current list as parents, and end
//   1 k      move the first listed object of class k to the front of the list
//   2 k c    fewer than two listed objects of class k: construct c once with the whole list;
//            otherwise once for each of them, with the list in which the first one's place holds
//            it and the others are left out; and end
//   3 k c    as 2 with kind k (KindIs) in place of class k
//   4        append the marked coordinate system; 5 append one made from the first two values
//   other    skipped
inline constexpr std::array<std::uint8_t, 142> kConstructScriptTable = {{
    /*   0 */ 1, 1, 3, 7, 5, 1, 1, 2, 1, 5, 2, 2, 1, 0, 3, 1, 1, 3, 68, 4,
    /*  20 */ 1, 1, 2, 1, 4, 1, 1, 3, 7, 6, 1, 1, 2, 1, 6, 0, 7, 0, 8, 0,
    /*  40 */ 9, 2, 3, 10, 2, 2, 40, 1, 1, 0, 42, 3, 74, 43, 3, 1, 44, 0, 45, 3,
    /*  60 */ 1, 46, 3, 1, 47, 1, 3, 0, 47, 3, 1, 48, 1, 3, 0, 48, 3, 1, 49, 3,
    /*  80 */ 1, 50, 0, 51, 4, 1, 1, 2, 1, 69, 4, 1, 1, 2, 1, 70, 0, 41, 4, 2,
    /* 100 */ 1, 53, 5, 0, 73, 5, 0, 74, 4, 2, 1, 78, 4, 2, 11, 76, 1, 3, 0, 81,
    /* 120 */ 0, 82, 0, 83, 2, 12, 84, 2, 12, 85, 4, 0, 88, 4, 3, 7, 89, 2, 15, 19,
    /* 140 */ 0, 91,
}};

// Entry positions of the geometric scripts.
enum ConstructScriptEntry : int {
  kScriptPerpendicular = 0,          // one point, one or more straight objects
  kScriptPerpendiculars = 5,         // several points, one straight object
  kScriptMidpoints = 10,
  kScriptCircleByPoint = 13,
  kScriptCircleByRadius = 15,        // one centre, one or more distances
  kScriptCirclesByRadius = 20,       // several centres, one distance
  kScriptParallel = 25,
  kScriptParallels = 30,
  kScriptBisector = 35,
  kScriptPolygonInterior = 37,
  kScriptLineIntersection = 39,
  kScriptCircleInteriors = 41,
  // The measurement, coordinate and plotting scripts.
  kScriptLengths = 44,
  kScriptDistanceToStraight = 47,    // the point is moved to the front
  kScriptPerimeters = 51,
  kScriptCircumferences = 54,
  kScriptAngle = 57,
  kScriptAreas = 59,
  kScriptArcAngles = 62,
  kScriptArcAngleOnCircle = 65,      // the circle is moved to the front
  kScriptArcLengths = 69,
  kScriptArcLengthOnCircle = 72,
  kScriptGeometricSlopes = 76,
  kScriptRadii = 79,
  kScriptRatio = 82,
  kScriptAbscissas = 84,             // with the marked coordinate system
  kScriptOrdinates = 90,
  kScriptDistance = 96,
  kScriptCoordinates = 98,
  kScriptPlotRectangular = 102,      // a system made from the two values
  kScriptPlotPolar = 105,
  kScriptPolarCoordinates = 108,
  kScriptFunctionPlots = 112,
  kScriptCoordinateDistance = 130,
  kScriptSlopes = 133,
  kScriptArcOnCircle = 115,          // a circle and two points on it
  kScriptArcOnCircleByPoints = 119,  // centre, start and end points
  kScriptArcThroughPoints = 121,
  kScriptArcSectors = 124,
  kScriptArcSegments = 127,
  kScriptTerminalPoints = 136,
  kScriptTabulate = 139,
};

// Whether every object the script at `entry` can make is of a construction this version computes
// (and, for the steps that append coordinate systems, whether coordinate systems are computed).
[[nodiscard]] bool ScriptIsBuilt(int entry);

// The construction requests a script makes from a list (nothing when the entry makes nothing).
[[nodiscard]] std::vector<ConstructRequest> ScriptRequests(const Sketch& sketch, int entry,
                                                           std::vector<SketchObject*> list);
// Runs a script as one Construct command.
[[nodiscard]] BatchOutcome RunConstructScript(Sketch& sketch, int entry, std::vector<SketchObject*> list);

// Menu commands that run scripts, and the script each selection asks for (-1: none).
enum class ConstructCommand {
  kPerpendicular,
  kParallel,
  kMidpoint,
  kCircleByCentreAndPoint,
  kCircleByCentreAndRadius,
  kAngleBisector,
  kInterior,
  kArcOnCircle,
  kArcThroughPoints,
  kArcSector,
  kArcSegment,
};
[[nodiscard]] int ScriptEntryFor(const Sketch& sketch, ConstructCommand command, std::span<SketchObject* const> list);

// Code 1: a segment (2), line (67) or ray (68) from the first point to the second; with three or
// more points one from each point to the next and from the last to the first.
[[nodiscard]] BatchOutcome ConstructStraightsByPoints(Sketch& sketch, Construction construction,
                                                      std::span<SketchObject* const> points);

// Code 2: the intersections of two objects. Two straight objects give construction 9; a straight
// object and a circle or arc give 11 and 12 (the straight object first); two circles or arcs give
// 13 and 14 (in the order given). Both are made when both or neither side gives a point now, else
// only the one that does. side +1 or -1 asks for that side's construction alone.
struct IntersectionPlan {
  std::array<SketchObject*, 2> parents{};
  std::array<Construction, 2> constructions{};
  int count = 0;  // 0: the objects cannot be intersected
};
[[nodiscard]] IntersectionPlan PlanIntersections(SketchObject& a, SketchObject& b, int side = 0);
[[nodiscard]] BatchOutcome ConstructIntersections(Sketch& sketch, SketchObject& a, SketchObject& b, int side = 0);

// Code 3: a point on each path at a random parameter (limited to the window's view when there is a
// window).
[[nodiscard]] BatchOutcome ConstructPointsOnPaths(Sketch& sketch, std::span<SketchObject* const> paths);

// A point on a path at a given parameter, as one Construct command.
[[nodiscard]] BatchOutcome ConstructPointOnPath(Sketch& sketch, SketchObject& path, const PathParameter& parameter);

}  // namespace plinthora
