/*
 * Keeps analytic measurement texts up to date. RecomputeAnalyticMeasurement passes the measured
 * object (first parent) and a usable coordinate system (last parent) to Compute, which picks the
 * form and its numbers. The text is built only when it is missing or the polar angle unit changed;
 * ShowNumbers then selects the form's alternative and formats the numbers into the nodes.
 * BuildText parses each form's template, and ResolveAnalytic records the nodes made for each
 * parameter in slotNodes, so later updates write into the existing tree without parsing again. The
 * building flag makes both public functions return early until a build ends.
 */
#include "values/analytic_measurements.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "core/construction_table.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "text/mfs_parse.h"
#include "text/object_reference.h"
#include "text/text_objects.h"
#include "values/coordinate_systems.h"
#include "values/number_format.h"
#include "values/units.h"

namespace plinthora {

// The forms: template, and for each number its letter, the payload number and the mode (0 plain,
// 1 additive term, 2 leading coefficient).
const std::array<AnalyticFormRow, kAnalyticFormCount> kAnalyticForms = {{
    /* 0 (x, y)            */ {17, 2, {{{'a', 0, kNumberPlain}, {'b', 1, kNumberPlain}}}},
    /* 1 (r, theta)        */ {18, 2, {{{'a', 0, kNumberPlain}, {'b', 1, kNumberPlain}}}},
    /* 2 y = m x + b       */ {19, 2, {{{'a', 0, kNumberLeadingCoefficient}, {'b', 1, kNumberTerm}}}},
    /* 3 x = c             */ {20, 1, {{{'c', 2, kNumberPlain}}}},
    /* 4 y = d             */ {21, 1, {{{'d', 3, kNumberPlain}}}},
    /* 5 circle            */ {22, 3, {{{'a', 0, kNumberTerm}, {'b', 1, kNumberTerm}, {'c', 2, kNumberPlain}}}},
    /* 6 centre on y axis  */ {23, 2, {{{'d', 1, kNumberTerm}, {'e', 2, kNumberPlain}}}},
    /* 7 centre on x axis  */ {24, 2, {{{'f', 0, kNumberTerm}, {'g', 2, kNumberPlain}}}},
    /* 8 at the origin     */ {25, 1, {{{'h', 2, kNumberPlain}}}},
    /* 9 unequal axes      */
    {26, 4, {{{'i', 0, kNumberTerm}, {'j', 1, kNumberTerm}, {'k', 2, kNumberPlain}, {'l', 3, kNumberPlain}}}},
}};

namespace {

constexpr double kPi = std::numbers::pi;

// The forms a construction chooses among, in the order of the text's alternatives.
std::span<const std::int32_t> GroupOf(Construction construction) {
  static constexpr std::int32_t kRectangular[] = {kFormRectangular};
  static constexpr std::int32_t kPolar[] = {kFormPolar};
  static constexpr std::int32_t kLines[] = {kFormLine, kFormVerticalLine, kFormHorizontalLine};
  static constexpr std::int32_t kCircles[] = {kFormCircle, kFormCircleOnYAxis, kFormCircleOnXAxis, kFormCircleAtOrigin,
                                              kFormEllipse};
  switch (construction) {
    case Construction::kCoordinatesText: return kRectangular;
    case Construction::kCoordinatesTextOnSystem: return kPolar;
    case Construction::kLinearEquationText: return kLines;
    case Construction::kQuadraticEquationText: return kCircles;
    // Other constructions have no group: RecomputeAnalyticMeasurement marks the object
    // non-existent, and RebuildAnalyticText does nothing.
    default: return {};
  }
}

// Each letter owns three consecutive slots from 3 × its index; e.g. 'c' has index 2 and slots 6, 7
// and 8. Within each group the forms use distinct letters (lines a to d, circles a to l), so each
// slot records nodes of only one alternative.
int LetterIndex(char letter) { return letter >= 'a' && letter < 'a' + AnalyticPayload::kLetterCount ? letter - 'a' : -1; }

// A form of -1 means none chosen; unused numbers stay 0.
struct Computed {
  std::int32_t form = -1;
  std::array<double, 4> numbers{};
  std::array<std::int32_t, 4> precisions{};
};

// The numbers and the form from the measured object; nothing when it cannot be measured.
std::optional<Computed> Compute(const Sketch& sketch, Construction construction, const SketchObject& measured,
                                const CoordinateSystemPayload& system) {
  const OptionsBlock& options = sketch.options;
  Computed c;
  // Every number starts at the other-values precision; only the polar angle uses the angle
  // precision.
  c.precisions.fill(options.otherPrecision);
  switch (construction) {
    case Construction::kCoordinatesText:
    case Construction::kCoordinatesTextOnSystem: {
      const auto* point = std::get_if<PointPayload>(&measured.payload);
      if (point == nullptr) return std::nullopt;
      const Vec2 p = ToCoordinates(system, {point->x, point->y});
      if (construction == Construction::kCoordinatesText) {
        c.form = kFormRectangular;
        c.numbers = {p.x, p.y, 0, 0};
        return c;
      }
      const double r = std::sqrt(p.x * p.x + p.y * p.y);
      // At the origin theta is 0 rather than taken from atan2. In radians theta is kept divided by
      // π, so π/2 radians is stored as 0.5.
      double theta = r == 0 ? 0 : ToAngleUnitsOf(std::atan2(p.y, p.x), options.angleUnit, true);
      if (options.angleUnit == kUnitRadians) theta /= kPi;
      c.form = kFormPolar;
      c.numbers = {r, theta, 0, 0};
      c.precisions[1] = options.anglePrecision;
      return c;
    }
    case Construction::kLinearEquationText: {
      const auto* line = std::get_if<StraightPayload>(&measured.payload);
      if (line == nullptr) return std::nullopt;
      const Vec2 p1 = ToCoordinates(system, {line->x1, line->y1});
      const Vec2 p2 = ToCoordinates(system, {line->x2, line->y2});
      // Equal x means a vertical line, whose x goes to number 2, the one x = c shows; computing a
      // slope here would divide by zero.
      if (p2.x == p1.x) {
        c.form = kFormVerticalLine;
        c.numbers[2] = p1.x;
        return c;
      }
      // Example: through (0, 1) and (2, 5), m = 2 and b = 5 − 2·2 = 1. Through (0, 3) and (4, 3),
      // m = 0, so the horizontal form shows number 3, which holds b = 3.
      const double m = (p2.y - p1.y) / (p2.x - p1.x);
      const double b = p2.y - m * p2.x;
      c.numbers = {m, b, 0, b};
      c.form = m != 0 ? kFormLine : kFormHorizontalLine;
      return c;
    }
    case Construction::kQuadraticEquationText: {
      const auto* circle = std::get_if<CirclePayload>(&measured.payload);
      if (circle == nullptr) return std::nullopt;
      const Vec2 centre = ToCoordinates(system, {circle->cx, circle->cy});
      const double h = centre.x, k = centre.y;
      // The numbers are -h and -k, so that "(x" followed by a signed term reads x minus h.
      c.numbers = {-h, -k, circle->radius / system.ux, circle->radius / system.uy};
      // Unequal axis units always give the ellipse form, whatever the centre. Example on equal
      // axes: centre (2, 0) gives the x-axis form, whose 'f' shows number 0, −2, as a term,
      // reading x − 2.
      if (system.ux != system.uy) c.form = kFormEllipse;
      else if (h != 0 && k != 0) c.form = kFormCircle;
      else if (k != 0) c.form = kFormCircleOnYAxis;
      else if (h != 0) c.form = kFormCircleOnXAxis;
      else c.form = kFormCircleAtOrigin;
      return c;
    }
    default: return std::nullopt;
  }
}

// The forms' parameters: "A" the object's label, "X" and "Y" the axis names, "U" the angle unit,
// "a".."l" the numbers; everything else names objects as in any description.
struct AnalyticResolver : ObjectResolver {
  // slotNodes holds three nodes per number letter from slot 0, then one label Choice per
  // alternative from kLabelSlots, then the form Choice at kFormSlot.
  Sketch* page = nullptr;
  SketchObject* measurement = nullptr;
  std::array<MfsNode*, AnalyticPayload::kFormSlot + 1> slotNodes{};
};

// Turns a null node, a failed allocation, into MfsNoMemory; otherwise passes the node out.
MfsResult Attached(MfsNode* node, MfsNode** out) {
  if (node == nullptr) return MfsNoMemory;
  *out = node;
  return MfsOk;
}

MfsResult ResolveAnalytic(MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver& base) {
  auto& r = static_cast<AnalyticResolver&>(base);
  // Only one-character parameters are handled here; longer ones and unmatched characters name
  // objects through ResolveObjectReference.
  if (argument.size() == 1) {
    const char letter = argument.front();
    switch (letter) {
      case 'A':
        (void)LabelText(*r.page, *r.measurement);
        return DecoratedLabel(*r.measurement, r.page, 0, false, parent, out);
      case 'X': return Attached(MfsNewText(parent, "x"), out);
      case 'Y': return Attached(MfsNewText(parent, "y"), out);
      case 'U': {
        const int angleUnit = r.page->options.angleUnit;
        MfsTree units = UnitsTextFor(1, 0, angleUnit == kUnitRadians, angleUnit, r.page->options.distanceUnit);
        if (!units) return MfsNoMemory;
        return Attached(MfsAppendChild(parent, units.release()), out);
      }
      default: break;
    }
    // A number letter becomes a row of number nodes whose three nodes are recorded, so ShowNumbers
    // can fill them later without parsing again.
    if (const int index = LetterIndex(letter); index >= 0) {
      NumberSlot slot;
      MfsNode* row = BuildNumberNodes(parent, slot);
      if (row == nullptr) return MfsNoMemory;
      r.slotNodes[static_cast<std::size_t>(3 * index)] = slot.number;
      r.slotNodes[static_cast<std::size_t>(3 * index + 1)] = slot.holder;
      r.slotNodes[static_cast<std::size_t>(3 * index + 2)] = slot.exponent;
      *out = row;
      return MfsOk;
    }
  }
  return ResolveObjectReference(out, argument, parent, base);
}

// Parses every form of the group into one Choice; on failure the previous text stays.
void BuildText(Sketch& sketch, SketchObject& object, AnalyticPayload& a, std::span<const std::int32_t> group) {
  // Set for the whole parse, so that both public functions return early for this object until it
  // ends.
  a.building = 1;
  AnalyticResolver resolver;
  resolver.parameter = ResolveAnalytic;
  resolver.object = &object;
  resolver.sketch = &sketch;
  resolver.page = &sketch;
  resolver.measurement = &object;
  // The outer Choice, with no parent; each parsed form is appended as one alternative, in group
  // order.
  MfsTree choice(MfsNewNode(kMfsChoice, nullptr, 0));
  bool complete = choice != nullptr;
  for (std::size_t i = 0; complete && i < group.size(); ++i) {
    const AnalyticFormRow& row = kAnalyticForms[static_cast<std::size_t>(group[i])];
    MfsParseResult parsed = MfsParse(ListString(kListMeasurementLabels, row.templateItem), &resolver);
    // A failed or empty parse stops the build, and the payload's slotNodes and angleUnitAtBuild
    // keep their old values too, since they are assigned only on completion.
    complete = !MfsFailed(parsed.code) && parsed.tree != nullptr;
    if (!complete) break;
    // Every form starts with the Choice that shows the label.
    MfsNode* first = parsed.tree->firstChild;
    // The label Choice of alternative i goes to slot kLabelSlots + i, where ShowNumbers switches
    // it by whether the label is shown.
    if (first != nullptr && first->Is(kMfsChoice)) resolver.slotNodes[AnalyticPayload::kLabelSlots + i] = first;
    MfsNode* alternative = parsed.tree.release();
    complete = MfsChoiceAppend(choice.get(), alternative);
    // The Choice did not take the alternative, so it is freed here.
    if (!complete) MfsFreeNode(alternative);
  }
  if (complete) {
    resolver.slotNodes[AnalyticPayload::kFormSlot] = choice.get();
    a.text = std::move(choice);
    a.slotNodes = resolver.slotNodes;
    // The angle unit's text is fixed when 'U' is parsed, so this value tells
    // RecomputeAnalyticMeasurement when a polar text needs building again.
    a.angleUnitAtBuild = sketch.options.angleUnit;
  }
  a.building = 0;
}

// Selects the form's alternative and writes its numbers.
void ShowNumbers(const SketchObject& object, AnalyticPayload& a, std::span<const std::int32_t> group) {
  // Each label Choice shows alternative 1 when the label is shown, 0 otherwise.
  for (std::size_t i = 0; i < AnalyticPayload::kAlternativeCount; ++i)
    if (MfsNode* label = a.slotNodes[AnalyticPayload::kLabelSlots + i]) MfsSetChoice(label, object.label.shown != 0 ? 1 : 0);
  // The form Choice gets the form's position in the group plus one, or 0 when the form is not in
  // the group.
  std::int32_t position = 0;
  for (std::size_t i = 0; i < group.size(); ++i)
    if (group[i] == a.form) position = static_cast<std::int32_t>(i + 1);
  if (MfsNode* choice = a.slotNodes[AnalyticPayload::kFormSlot]) MfsSetChoice(choice, position);
  if (a.form < 0 || a.form >= kAnalyticFormCount) return;
  const AnalyticFormRow& row = kAnalyticForms[static_cast<std::size_t>(a.form)];
  for (int n = 0; n < row.count; ++n) {
    const FormNumber& number = row.numbers[static_cast<std::size_t>(n)];
    // Example: form 2 writes number 0 (m) as a leading coefficient into the slots of 'a' (0 to 2),
    // and number 1 (b) as a term into those of 'b' (3 to 5).
    const auto at = static_cast<std::size_t>(3 * LetterIndex(number.letter));
    const NumberSlot slot{a.slotNodes[at], a.slotNodes[at + 1], a.slotNodes[at + 2]};
    // Letters missing the number or holder node are skipped; the exponent node may be null.
    if (slot.number == nullptr || slot.holder == nullptr) continue;
    const auto k = static_cast<std::size_t>(number.number);
    FormatNumber(slot, a.numbers[k], a.precisions[k], number.mode);
  }
}

}  // namespace

void RecomputeAnalyticMeasurement(Sketch& sketch, SketchObject& object, std::span<SketchObject* const> parents) {
  AnalyticPayload* a = AnalyticIf(object.payload);
  if (a == nullptr || a->building != 0) return;
  const std::span<const std::int32_t> group = GroupOf(object.construction);
  // Fewer than two parents, an unusable system, a construction without a group or an unmeasurable
  // object all mark the object non-existent and leave its payload untouched.
  const CoordinateSystemPayload* system = parents.size() >= 2 ? UsableSystem(parents.back()) : nullptr;
  const std::optional<Computed> computed =
      system != nullptr && !group.empty() ? Compute(sketch, object.construction, *parents[0], *system) : std::nullopt;
  if (!computed) {
    object.exists = 0;
    return;
  }
  a->form = computed->form;
  a->numbers = computed->numbers;
  a->precisions = computed->precisions;
  const bool polar = object.construction == Construction::kCoordinatesTextOnSystem;
  // Other forms keep their tree and only get new numbers and a new alternative.
  if (!a->text || (polar && a->angleUnitAtBuild != sketch.options.angleUnit)) BuildText(sketch, object, *a, group);
  ShowNumbers(object, *a, group);
  RefreshTextObject(object);
}

void RebuildAnalyticText(Sketch& sketch, SketchObject& object) {
  AnalyticPayload* a = AnalyticIf(object.payload);
  const std::span<const std::int32_t> group = GroupOf(object.construction);
  if (a == nullptr || a->building != 0 || group.empty()) return;
  // Always builds again, then shows the numbers kept from the last computation without computing
  // new ones.
  BuildText(sketch, object, *a, group);
  ShowNumbers(object, *a, group);
  RefreshTextObject(object);
}

}  // namespace plinthora
