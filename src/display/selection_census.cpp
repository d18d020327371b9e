/*
 * Builds a SelectionCensus from a list of selected objects and answers the enable rules asked of
 * it. TakeCensus makes one pass over the selection: it adds to the per-kind counts and gathers the
 * facts behind the CensusFlag bits. RuleTestHolds runs the closer geometric and structural tests
 * on request, using the helpers in the unnamed namespace on the census's own selection. LineStyles
 * and SelectedIntersections read the same census. A census stays useful only while its selected
 * objects are unchanged, because it keeps raw pointers to them.
 */
#include "display/selection_census.h"

#include <algorithm>
#include <cmath>

#include "core/merge_split.h"
#include "core/sketch.h"
#include "geometry/construct_commands.h"
#include "geometry/intersections.h"

namespace plinthora {

namespace {

using OC = ObjectClass;

// Capabilities per class, in class order.
constexpr std::array<std::uint16_t, kObjectClassCount> kClassCapabilities = {{
    /* Text             */ kCapabilityColour | kCapabilityTextLike,
    /* Point            */ kCapabilityLabel | kCapabilityColour,
    /* Straight         */ kCapabilityLabel | kCapabilityColour,
    /* Circle           */ kCapabilityLabel | kCapabilityColour,
    /* PolygonInterior  */ kCapabilityLabel | kCapabilityColour,
    /* CircleInterior   */ kCapabilityLabel | kCapabilityColour,
    /* Locus            */ kCapabilityLabel | kCapabilityColour,
    /* Measurement      */ kCapabilityLabel | kCapabilityColour | kCapabilityTextLike,
    /* CoordinateSystem */ kCapabilityLabel | kCapabilityColour,
    /* Axis             */ kCapabilityLabel | kCapabilityColour,
    /* ActionButton     */ kCapabilityColour,
    /* Calculation      */ kCapabilityLabel | kCapabilityColour | kCapabilityTextLike,
    /* Arc              */ kCapabilityLabel | kCapabilityColour,
    /* ArcInterior      */ kCapabilityLabel | kCapabilityColour,
    /* IterationRule    */ 0,
    /* IteratedImage    */ kCapabilityColour,
    /* Picture          */ 0,
    /* Table            */ kCapabilityLabel | kCapabilityColour,
}};

// Squared coordinates below this cross product make three points collinear (pixels squared).
constexpr double kCollinearCross = 0.0004;
// A point lies on a circle when |d^2 - r^2| < this factor times r.
constexpr double kOnCircleFactor = 0.0008;

// Measurements and calculations are the only classes treated as carrying a value; the
// value-definedness flag and the value-and-pre-images test both rely on this.
bool IsValue(const SketchObject& o) {
  return o.objectClass == OC::kMeasurement || o.objectClass == OC::kCalculation;
}

// True only for a calculation whose kind matches one of the three parameter kinds; any other class
// fails even if its kind matches.
bool IsParameter(const Sketch& sketch, const SketchObject& o) {
  const Kind kind = KindOf(sketch, o);
  return o.objectClass == OC::kCalculation &&
         (KindIs(kind, Kind::kParameter) || KindIs(kind, Kind::kDistanceParameter) || KindIs(kind, Kind::kAngleParameter));
}

// A free point, a point on a path or a parameter: what animation and iteration move.
bool IsMovable(const Sketch& sketch, const SketchObject& o) {
  // Free points and points on a path count; points made by other constructions, such as
  // intersections, do not.
  if (o.objectClass == OC::kPoint && (o.construction == Construction::kFree || o.construction == Construction::kPointOnPath))
    return true;
  return IsParameter(sketch, o);
}

// Exact comparison with no tolerance, so two points a tiny distance apart count as different
// places.
bool SamePlace(const SketchObject& a, const SketchObject& b) {
  return a.point().x == b.point().x && a.point().y == b.point().y;
}

// An object takes a text style when its label is shown or its class is text-like, so a labelled
// point counts while its label is visible.
bool TakesTextStyle(const SketchObject& o) { return o.label.shown != 0 || ClassHas(o, kCapabilityTextLike); }

// Keeps only objects of the point class, in selection order; later tests treat index 1 as the
// middle point.
std::vector<SketchObject*> SelectedPoints(const SelectionCensus& census) {
  std::vector<SketchObject*> points;
  for (SketchObject* o : census.selection)
    if (o->objectClass == OC::kPoint) points.push_back(o);
  return points;
}

bool Collinear(const SelectionCensus& census) {
  const std::vector<SketchObject*> points = SelectedPoints(census);
  // Both counts must be 3, so three points plus any other selected object fail.
  if (points.size() != 3 || census.selection.size() != 3) return false;
  const PointPayload& p1 = points[0]->point();
  const PointPayload& p2 = points[1]->point();
  const PointPayload& p3 = points[2]->point();
  // Twice the signed area of the triangle. For (0,0), (10,0), (20,0.00001) it is 10*0.00001 - 0*20
  // = 0.0001, which is within 0.0004, so the points count as collinear.
  const double cross = (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
  return std::abs(cross) <= kCollinearCross;
}

bool PointsOnCircle(const SelectionCensus& census) {
  // Only the first circle in selection order is used; any other selected circles are ignored.
  const auto circle = std::find_if(census.selection.begin(), census.selection.end(),
                                   [](const SketchObject* o) { return o->objectClass == OC::kCircle; });
  if (circle == census.selection.end() || !(*circle)->Exists()) return false;
  const CirclePayload& c = (*circle)->circle();
  const std::vector<SketchObject*> points = SelectedPoints(census);
  // Without points the test fails, so a lone circle is never "points on circle".
  if (points.empty()) return false;
  for (const SketchObject* p : points) {
    if (!p->Exists()) return false;
    const double dx = p->point().x - c.cx, dy = p->point().y - c.cy;
    // Squared distances are compared, so the tolerance grows with the radius. For radius 100 the
    // limit is 0.08; a point at (100.0003, 0) from the centre gives 10000.06 - 10000 = 0.06, so it
    // counts as on the circle.
    if (std::abs(dx * dx + dy * dy - c.radius * c.radius) >= kOnCircleFactor * c.radius) return false;
  }
  return true;
}

// A point on a path driving what else is selected; or a driving point, a path it does not drive,
// and an object the point drives.
bool DefinesLocus(const SelectionCensus& census) {
  // Two or three selected objects are accepted; any other count fails.
  const std::vector<SketchObject*>& list = census.selection;
  if (list.size() == 2) {
    // Each of the two objects is tried as the driver, so selection order does not matter.
    for (std::size_t i = 0; i < 2; ++i) {
      const SketchObject* driver = list[i];
      const SketchObject* traced = list[1 - i];
      if (driver->construction == Construction::kPointOnPath && traced != driver && DependsOn(*traced, *driver))
        return true;
    }
    return false;
  }
  // Three objects: the driver must be of the point class, and any construction counts.
  if (list.size() != 3) return false;
  for (const SketchObject* driver : list) {
    if (driver->objectClass != OC::kPoint) continue;
    for (const SketchObject* path : list) {
      // The path must be a path object that the driver does not move, because a path the driver
      // moves cannot serve as a fixed track.
      if (path == driver || !KindIs(KindOf(*census.sketch, *path), Kind::kPathObject) || DependsOn(*path, *driver)) continue;
      for (const SketchObject* traced : list)
        if (traced != driver && traced != path && DependsOn(*traced, *driver)) return true;
    }
  }
  return false;
}

// Exactly one object. It qualifies if it is itself an axis or coordinate system, or if it is a
// point or circle with a child of either class.
bool CanDefineSystem(const SelectionCensus& census) {
  if (census.selection.size() != 1) return false;
  const SketchObject& o = *census.selection.front();
  if (o.objectClass == OC::kAxis || o.objectClass == OC::kCoordinateSystem) return true;
  if (o.objectClass != OC::kPoint && o.objectClass != OC::kCircle) return false;
  for (const SketchObject* child : o.children)
    if (child->objectClass == OC::kAxis || child->objectClass == OC::kCoordinateSystem) return true;
  return false;
}

// True when the sketch has a current system or, failing that, any coordinate-system object at all.
bool HasCoordinateSystem(const Sketch* sketch) {
  if (sketch == nullptr) return false;
  if (sketch->currentCoordinateSystem != nullptr) return true;
  for (const SketchObject* o : sketch->Objects())
    if (o->objectClass == OC::kCoordinateSystem) return true;
  return false;
}

}  // namespace

// The table is indexed by the class's position, so its rows must stay in ObjectClass order.
bool ClassHas(const SketchObject& object, ClassCapability capability) {
  return (kClassCapabilities[IndexOf(object.objectClass)] & capability) != 0;
}

// A measurement or calculation counts as defined exactly when the object exists.
bool HasDefinedValue(const SketchObject& object) { return object.Exists(); }

// Without a sketch the selection list stays empty.
SelectionCensus TakeCensus(const CommandEnvironment& environment) {
  std::vector<SketchObject*> selection;
  if (environment.sketch != nullptr) selection = SelectionArray(*environment.sketch);
  return TakeCensus(environment.sketch, std::move(selection), environment);
}

SelectionCensus TakeCensus(const Sketch* sketch, std::vector<SketchObject*> objects, const CommandEnvironment& environment) {
  SelectionCensus census;
  census.sketch = sketch;
  census.selection = std::move(objects);
  // With no sketch the selection is dropped, so the loop and later tests never dereference a null
  // sketch.
  if (sketch == nullptr) census.selection.clear();
  // The helper only turns bits on; flags start at 0, so a false condition just leaves its bit
  // clear.
  auto set = [&census](CensusFlag flag, bool on) {
    if (on) census.flags |= 1u << flag;
  };
  // The "all" facts start true and are cleared by any object that fails them. With an empty
  // selection AllTraced, AllLabelsShown, Colourable and ValuesDefined therefore end up set; the
  // other "all" flags are guarded by `any`.
  bool allTraced = true, someTraced = false, allLabelsShown = true, labelable = false, allColoured = true;
  bool valuesDefined = true, hasParents = false, hasChildren = false, allStyled = true, someStyled = false;
  bool transformable = false, motionAbove1 = false, allMotion3 = true, allMovable = true;
  bool traceable = false, untraceable = false;
  for (const SketchObject* o : census.selection) {
    const Kind kind = KindOf(*sketch, *o);
    // Every kind the object's kind belongs to is counted, so one object adds to several entries;
    // index 0 is never written.
    for (int k = 1; k <= kKindCount; ++k)
      if (KindIs(kind, static_cast<Kind>(k))) ++census.counts[static_cast<std::size_t>(k)];
    const ObjectClassInfo& info = ClassInfo(*o);
    // Traced state is examined only for traceable classes; an untraceable object leaves AllTraced
    // alone and sets Untraceable instead.
    if (info.traceable) {
      traceable = true;
      if (o->traced != 0) someTraced = true;
      else allTraced = false;
    } else {
      untraceable = true;
    }
    // Only classes that carry a label affect AllLabelsShown, so a text among labelled points does
    // not clear it.
    if (ClassHas(*o, kCapabilityLabel)) {
      labelable = true;
      if (o->label.shown == 0) allLabelsShown = false;
    }
    if (!ClassHas(*o, kCapabilityColour)) allColoured = false;
    if (IsValue(*o) && !HasDefinedValue(*o)) valuesDefined = false;
    if (o->ParentCount() > 0) hasParents = true;
    if (o->children.Count() > 0) hasChildren = true;
    if (TakesTextStyle(*o)) someStyled = true;
    else allStyled = false;
    // An object counts as transformable when its class supplies a point-mapping operation.
    if (OpsOf(*o).mapPoints != nullptr) transformable = true;
    if (o->motionState > 1) motionAbove1 = true;
    // AllMotion3 requires every object's motion state to be at least 3.
    if (o->motionState < 3) allMotion3 = false;
    if (!IsMovable(*sketch, *o)) allMovable = false;
  }
  const bool any = !census.selection.empty();
  set(kCensusShift, environment.shift);
  set(kCensusAllTraced, allTraced);
  set(kCensusSomeTraced, someTraced);
  set(kCensusAllLabelsShown, allLabelsShown);
  set(kCensusLabelable, labelable);
  set(kCensusColourable, allColoured);
  // Both the kind count and the class list must be 2, and the two objects must be different and
  // not coincide; two points at the same place fail.
  const std::vector<SketchObject*> points = SelectedPoints(census);
  set(kCensusTwoDistinctPoints, census.Count(Kind::kPoint) == 2 && points.size() == 2 && points[0] != points[1] &&
                                    !SamePlace(*points[0], *points[1]));
  set(kCensusMotionRunning, sketch != nullptr && sketch->motionCount > 0 && !sketch->motionsPaused);
  set(kCensusMotionPaused, sketch != nullptr && sketch->motionCount > 0 && sketch->motionsPaused);
  set(kCensusValuesDefined, valuesDefined);
  set(kCensusHasParents, hasParents);
  set(kCensusHasChildren, hasChildren);
  set(kCensusEditableCalculation, census.selection.size() == 1 &&
                                      census.selection.front()->objectClass == OC::kCalculation &&
                                      !KindIs(KindOf(*sketch, *census.selection.front()), Kind::kDerivative));
  set(kCensusAllStyled, any && allStyled);
  set(kCensusSomeStyled, someStyled);
  set(kCensusTransformable, transformable);
  set(kCensusPointLike, census.Count(Kind::kPointLike) > 0);
  set(kCensusMotionAbove1, motionAbove1);
  set(kCensusMotionAll3, any && allMotion3);
  set(kCensusGeometricOrParameter, census.Count(Kind::kGeometricObject) > 0 || census.Count(Kind::kParameter) > 0 ||
                                       census.Count(Kind::kDistanceParameter) > 0 ||
                                       census.Count(Kind::kAngleParameter) > 0);
  set(kCensusMotionExists, sketch != nullptr && sketch->motionCount > 0);
  set(kCensusWindowShown, environment.windowFlag);
  set(kCensusAnimatable, any && allMovable);
  set(kCensusTraceable, traceable);
  set(kCensusUntraceable, untraceable);
  return census;
}

// Tests not listed in the switch fall through to false.
bool RuleTestHolds(RuleTest test, const SelectionCensus& census, const CommandEnvironment& environment) {
  const std::vector<SketchObject*>& list = census.selection;
  switch (test) {
    case kTestDefinesLocus:
      return DefinesLocus(census);
    case kTestCollinear:
      return Collinear(census);
    case kTestPointsOnCircle:
      return PointsOnCircle(census);
    case kTestBisectorDegenerate: {
      // The bisector of A-V-B has no direction when A or B lies on the vertex V.
      const std::vector<SketchObject*> points = SelectedPoints(census);
      // The vertex V is the second selected point, in selection order.
      if (points.size() != 3) return false;
      return SamePlace(*points[0], *points[1]) || SamePlace(*points[2], *points[1]);
    }
    case kTestStraightsMeet:
      if (list.size() != 2) return false;
      // With two objects, true when at least one intersection of theirs exists now.
      return SelectedIntersections(census) > 0;
    case kTestRectangularSystem:
      // Coordinate systems are rectangular until polar grids exist.
      return true;
    case kTestPlottedPoint:
      return list.size() == 1 && KindIs(KindOf(*census.sketch, *list.front()), Kind::kPlottedPoint);
    case kTestEvenCount:
      // An empty selection counts as even.
      return list.size() % 2 == 0;
    case kTestMotionControllerShown:
      return environment.motionControllerShown;
    case kTestTextEditing:
      return environment.textEditing;
    case kTestTextRange:
      return environment.textEditing && environment.textRangeSelected;
    case kTestHasCoordinateSystem:
      return HasCoordinateSystem(census.sketch);
    case kTestCanDefineSystem:
      return CanDefineSystem(census);
    case kTestTerminalPoints:
      // Every selected object must be an iterated image whose first parent is a point; an empty
      // selection fails.
      return !list.empty() && std::all_of(list.begin(), list.end(), [](const SketchObject* o) {
        return o->objectClass == OC::kIteratedImage && o->ParentCount() > 0 && o->Parent(0)->objectClass == OC::kPoint;
      });
    case kTestValueAndPreImages:
      // The first selected object must be a value, and every object after it must be a free point,
      // a point on a path or a parameter.
      return list.size() >= 2 && IsValue(*list.front()) &&
             std::all_of(list.begin() + 1, list.end(), [&](const SketchObject* o) { return IsMovable(*census.sketch, *o); });
    case kTestRemovableTableData:
      // Tables hold no data this version can remove.
      return false;
    case kTestPointOnPath:
      return list.size() == 1 && list.front()->construction == Construction::kPointOnPath;
  }
  return false;
}

// Counts the intersection constructions planned for the pair whose point can be computed; an
// unintersectable pair plans none and yields 0.
int SelectedIntersections(const SelectionCensus& census) {
  if (census.selection.size() != 2) return 0;
  SketchObject& a = *census.selection[0];
  SketchObject& b = *census.selection[1];
  const IntersectionPlan plan = PlanIntersections(a, b);
  int count = 0;
  for (int i = 0; i < plan.count; ++i)
    if (IntersectionPoint(plan.constructions[static_cast<std::size_t>(i)], *plan.parents[0], *plan.parents[1], false))
      ++count;
  return count;
}

// Only classes that have a line style take part; the others are skipped entirely.
LineStyleCensus LineStyles(const SelectionCensus& census) {
  LineStyleCensus styles;
  for (const SketchObject* o : census.selection) {
    if (!ClassInfo(*o).hasLineStyle) continue;
    ++styles.styled;
    // A style outside 0 to 2 is still counted in `styled` but marks no entry in `present`.
    if (o->lineStyle >= 0 && o->lineStyle <= 2) styles.present[static_cast<std::size_t>(o->lineStyle)] = true;
    if (o->objectClass != OC::kCoordinateSystem) styles.allSystems = false;
  }
  // With nothing styled, allSystems would otherwise stay true, so it is cleared.
  if (styles.styled == 0) styles.allSystems = false;
  return styles;
}

}  // namespace plinthora
