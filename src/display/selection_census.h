#pragma once
// The selection census: what the enable rules know of the selection. For every naming kind k the
// number of selected objects of that kind, the general kinds and the unions added in (a selected
// segment also counts as a straight object, a path object, a geometric object and an object, and
// under the union "distance"): index 1 counts every selected object, index 2 the geometric ones.
// Then the condition flags (CensusFlag) and the rule tests (RuleTest) that look closer at the
// selected objects. Objects of parts this version does not build yet (motions, edited text,
// parameters) give what a sketch without them gives.

#include <array>
#include <cstdint>
#include <vector>

#include "core/kind_table.h"
#include "display/command_environment.h"
#include "display/command_ids.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

struct SelectionCensus {
  const Sketch* sketch = nullptr;
  std::vector<SketchObject*> selection;  // the first selected first
  std::array<int, kKindCount + 1> counts{};
  std::uint32_t flags = 0;               // bit k: CensusFlag k

  [[nodiscard]] int Count(Kind kind) const { return IsValidKind(kind) ? counts[IndexOf(kind)] : 0; }
  [[nodiscard]] bool Has(CensusFlag flag) const { return (flags >> flag & 1u) != 0; }
};

// The census of the active page's selection (empty without a page).
[[nodiscard]] SelectionCensus TakeCensus(const CommandEnvironment& environment);
// The census of a list of objects of `sketch` taken as the selection, in this order.
[[nodiscard]] SelectionCensus TakeCensus(const Sketch* sketch, std::vector<SketchObject*> objects,
                                         const CommandEnvironment& environment);

[[nodiscard]] bool RuleTestHolds(RuleTest test, const SelectionCensus& census, const CommandEnvironment& environment);

// How many of the intersections of the two selected objects exist now (0 unless exactly two
// objects that can be intersected are selected).
[[nodiscard]] int SelectedIntersections(const SelectionCensus& census);

// The line styles of the selected objects that have one (0 dashed, 1 thin, 2 thick).
struct LineStyleCensus {
  std::array<bool, 3> present{};
  int styled = 0;          // selected objects with a line style
  bool allSystems = true;  // ... and every one is a coordinate system (their dashes are dots)
};
[[nodiscard]] LineStyleCensus LineStyles(const SelectionCensus& census);

// The capabilities of a class that the commands ask about.
enum ClassCapability : std::uint16_t {
  kCapabilityLabel = 1u << 0,   // carries a label
  kCapabilityColour = 1u << 1,  // capability 1: takes a colour of its own
  kCapabilityTextLike = 1u << 2,// a text-like object: a text style applies to it
};
[[nodiscard]] bool ClassHas(const SketchObject& object, ClassCapability capability);

// Whether a selected measurement or calculation has a defined value. Values do not exist yet in this
// version: an existing measurement counts as defined.
[[nodiscard]] bool HasDefinedValue(const SketchObject& object);

}  // namespace plinthora
