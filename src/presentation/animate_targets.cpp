/*
 * Connects the Animate page to the records an animate button stores. Record i always belongs to
 * button.Parent(i). AnimateTargetsOf decodes the records and, for parameter targets, turns
 * internal-unit settings into display units. SetAnimateTargets checks the edited values, converts
 * parameter settings back with StoredParameterSettings, encodes the records and swaps the new
 * words into the construction data as one undo step. AnimateMotionSettings turns a record into the
 * motion that a press starts, scaled by the engine's base speed. AnimateTargetSentence fills a
 * motion-list template whose ^-placeholders stand for labels, directions, speeds and domain ends.
 */
#include "presentation/animate_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/undo.h"
#include "core/undo_steps.h"
#include "geometry/path_types.h"
#include "core/payloads.h"
#include "presentation/animate_records.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "values/calculations.h"
#include "values/coordinate_systems.h"

namespace plinthora {
namespace {

// List 17: the sentences of the Animate page.
enum SentenceItem : int {
  kFreePoint = 60,
  kPathPoint = 61,
  kUnitPoint = 62,
  kDependentPoint = 63,
  kRandomParameter = 64,
  kBidirectionalParameter = 65,
  kIncreasingParameter = 66,
  kDecreasingParameter = 67,
};

// Indexed by the speed choice. The fourth phrase is completed by the number put in for ^S.
constexpr const char* kSpeedPhrases[] = {"at slow speed", "at medium speed", "at fast speed", "at speed "};
// Slow, medium and fast as multiples of the base speed. Medium is 3 × base, which is why stored
// custom speeds are divided or multiplied by 3 when they are shown or set.
constexpr double kSpeedFactors[] = {1, 3, 5};
constexpr std::int32_t kAnimateSubtype = 2;

// A point counts as on a path only when parent 0 exists, because the sentence takes the path's
// label and shape from that parent.
bool IsOnPath(const SketchObject& o) {
  return o.objectClass == ObjectClass::kPoint && o.construction == Construction::kPointOnPath && o.Parent(0) != nullptr;
}
bool IsFree(const SketchObject& o) { return o.objectClass == ObjectClass::kPoint && o.construction == Construction::kFree; }
bool IsAnimatedParameter(const SketchObject& o) { return o.objectClass == ObjectClass::kCalculation && IsParameter(o); }

bool IsAnimateButton(const SketchObject& o) {
  // The class is checked before ButtonIf, so only action buttons have their payload inspected.
  const ButtonPayload* b = o.objectClass == ObjectClass::kActionButton ? ButtonIf(o.payload) : nullptr;
  return b != nullptr && b->subtype == kAnimateSubtype;
}

std::vector<AnimateRecord> RecordsOf(const SketchObject& button) {
  // The record count always equals the button's target count. Words missing for a target decode to
  // defaults.
  return DecodeAnimateRecords(button.constructionData.Entries(), button.ParentCount());
}

// A parameter's settings as its button keeps them (or its own), in display units.
ParameterSettingsValues ParameterSettingsFor(const Sketch& sketch, const SketchObject& parameter, const AnimateRecord& r) {
  // Without settings of the button's own, the parameter's own settings are returned unchanged.
  if (!r.hasParameter) return ParameterSettings(sketch, parameter);
  ParameterSettingsValues internal;
  internal.domainFrom = r.low;
  internal.domainTo = r.high;
  internal.changeBy = r.changeBy;
  internal.period = r.period;
  internal.continuous = r.continuous;
  internal.direction = static_cast<int>(r.direction);
  internal.keyboardStep = 1;
  // The record's internal values go through ShownParameterSettings, the counterpart of the
  // StoredParameterSettings call in SetAnimateTargets.
  return ShownParameterSettings(sketch, parameter, internal);
}

// The direction word of a point on a path: along straight paths forward and backward, around
// circles and arcs counterclockwise and clockwise.
const char* DirectionWord(MotionDirection direction, bool round) {
  switch (direction) {
    case MotionDirection::kForward: return round ? "counterclockwise" : "forward";
    case MotionDirection::kBackward: return round ? "clockwise" : "backward";
    case MotionDirection::kBidirectional: return "bidirectionally";
    case MotionDirection::kRandom: return "randomly";
  }
  // Reached only for a value outside the four enumerators, which yields an empty word.
  return "";
}

std::string Number(double value) {
  char text[32];
  // %g gives at most six significant digits: 0.5 becomes "0.5" and 1000000 becomes "1e+06".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Replaces each "^c" of the template by fill(c); other characters stay.
template <typename Fill>
std::string Expand(std::string_view pattern, Fill fill) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '^' that ends the template has no code letter, so it is copied as is. "^a runs" with label
    // "t1" gives "t1 runs".
    if (pattern[i] == '^' && i + 1 < pattern.size()) {
      out += fill(pattern[++i]);
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::vector<AnimateTarget> AnimateTargetsOf(const Sketch& sketch, const SketchObject& button) {
  const std::vector<AnimateRecord> records = RecordsOf(button);
  std::vector<AnimateTarget> targets(records.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const AnimateRecord& r = records[i];
    AnimateTarget& t = targets[i];
    t.direction = r.direction;
    t.once = r.once;
    t.speed = r.speed;
    // Stored custom speeds are multiples of the base speed, while the page shows multiples of
    // medium speed. A stored 6 is shown as 2.
    if (r.speed == kAnimateCustomSpeed) t.otherSpeed = r.customSpeed / 3;
    const SketchObject* target = button.Parent(i);
    // Targets that are not animated parameters keep the struct's defaults for the parameter
    // fields: a change of 0 and a 0-0 domain.
    if (target == nullptr || !IsAnimatedParameter(*target)) continue;
    const ParameterSettingsValues p = ParameterSettingsFor(sketch, *target, r);
    // Without settings of the button's own the parameter runs in its own direction.
    if (!r.hasParameter) t.direction = static_cast<MotionDirection>(p.direction & 3);
    t.continuous = p.continuous;
    t.changeBy = p.changeBy;
    t.period = p.period;
    t.domainLow = p.domainFrom;
    t.domainHigh = p.domainTo;
  }
  return targets;
}

Result SetAnimateTargets(Sketch& sketch, SketchObject& button, const std::vector<AnimateTarget>& targets) {
  // Fails before anything changes if the button is not an animate button or the target count
  // differs.
  if (!IsAnimateButton(button) || targets.size() != button.ParentCount()) return kErrInvalid;
  // otherSpeed must be finite even when the speed choice does not use it.
  for (const AnimateTarget& t : targets)
    if (t.speed < 0 || t.speed > kAnimateOtherSpeed || static_cast<int>(t.direction) > 3 || !std::isfinite(t.otherSpeed))
      return kErrInvalid;
  try {
    std::vector<AnimateRecord> records(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const AnimateTarget& t = targets[i];
      AnimateRecord& r = records[i];
      r.direction = t.direction;
      r.once = t.once;
      r.speed = t.speed;
      if (t.speed == kAnimateOtherSpeed) {
        // A speed of its own is kept in multiples of the base speed.
        r.customSpeed = 3 * std::clamp(t.otherSpeed, kAnimateOtherSpeedLow, kAnimateOtherSpeedHigh);
      }
      const SketchObject* target = button.Parent(i);
      // Targets that are not animated parameters keep hasParameter false, so their parameter
      // fields are never written.
      if (target == nullptr || !IsAnimatedParameter(*target)) continue;
      // Amounts are checked only for parameter targets. Returning here is still safe because
      // nothing has been modified yet.
      if (!std::isfinite(t.changeBy) || !std::isfinite(t.period) || !std::isfinite(t.domainLow) || !std::isfinite(t.domainHigh))
        return kErrInvalid;
      ParameterSettingsValues shown;
      shown.domainFrom = t.domainLow;
      shown.domainTo = t.domainHigh;
      shown.changeBy = t.changeBy;
      shown.period = t.period;
      shown.continuous = t.continuous;
      shown.direction = static_cast<int>(t.direction);
      // The direction is read back from the stored settings, because the conversion may change it.
      const ParameterSettingsValues stored = StoredParameterSettings(sketch, *target, shown);
      r.hasParameter = true;
      r.direction = static_cast<MotionDirection>(stored.direction & 3);
      r.continuous = stored.continuous;
      r.changeBy = stored.changeBy;
      r.period = stored.period;
      r.low = stored.domainFrom;
      r.high = stored.domainTo;
    }
    const std::vector<std::uint32_t> words = EncodeAnimateRecords(records);
    const auto present = button.constructionData.Entries();
    // Words identical to the present ones, in content and in count, give kErrCancelled and no undo
    // step.
    if (std::equal(words.begin(), words.end(), present.begin(), present.end())) return kErrCancelled;
    std::unique_ptr<UndoStep> step = BeginStep(sketch, kActionChange, KindNameItem(Kind::kActionButton, false));
    // The step keeps the words as they were (their count, then each word, as the entry that
    // exchanges construction data reads them); undoing exchanges them with the new ones.
    std::vector<std::uint8_t> saved;
    // Appends one 32-bit word as four bytes in the machine's byte order.
    const auto put = [&saved](std::int32_t word) {
      const std::size_t at = saved.size();
      saved.resize(at + 4);
      std::memcpy(saved.data() + at, &word, 4);
    };
    // The saved words are collected before the construction data is replaced. Doing it in the
    // other order would store the new words as the undo state.
    put(static_cast<std::int32_t>(button.constructionData.Count()));
    for (std::uint32_t word : button.constructionData) put(static_cast<std::int32_t>(word));
    AddEntry(*step, kEntryPathParameter, {&button}, std::move(saved));
    button.constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(words));
    // The new data is already in place, so the step is committed without being applied again.
    const Result result = CommitStep(sketch, std::move(step), false);
    NotifyChanged(sketch);
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

MotionSettings AnimateMotionSettings(const Sketch& sketch, const SketchObject& button, std::size_t i) {
  MotionSettings settings;
  const std::vector<AnimateRecord> records = RecordsOf(button);
  // An index past the button's targets gives default motion settings.
  if (i >= records.size()) return settings;
  const AnimateRecord& r = records[i];
  settings.direction = r.direction;
  settings.once = r.once;
  const double base = TheEngine().preferences.motionBaseSpeed;
  // Preset speeds scale the base speed by 1, 3 or 5. A custom 6 gives 6 × base, twice medium. The
  // clamp keeps the table index in range.
  settings.speed = r.speed == kAnimateCustomSpeed ? r.customSpeed * base : base * kSpeedFactors[std::clamp(r.speed, 0, 2)];
  const SketchObject* target = button.Parent(i);
  // Parameter settings are attached only when the button holds its own. Otherwise the motion
  // leaves the parameter to its own settings.
  if (r.hasParameter && target != nullptr && IsAnimatedParameter(*target))
    settings.parameter = ParameterSettingsFor(sketch, *target, r);
  return settings;
}

std::string AnimateTargetSentence(Sketch& sketch, SketchObject& target, const AnimateTarget& settings) {
  const std::string label = LabelText(sketch, target);
  const std::string once = settings.once ? " (once only)" : "";
  // A speed choice out of range is described as medium.
  const int speedChoice = settings.speed >= 0 && settings.speed <= kAnimateOtherSpeed ? settings.speed : 1;
  const std::string speed = kSpeedPhrases[speedChoice];
  // The number is filled in only for a speed of its own, matching the fourth phrase.
  const std::string otherSpeed = speedChoice == kAnimateOtherSpeed ? Number(settings.otherSpeed) : std::string();
  if (IsAnimatedParameter(target)) {
    const MotionDirection d = settings.direction;
    // Forward, and any value not listed, reads as increasing.
    const int item = d == MotionDirection::kRandom          ? kRandomParameter
                     : d == MotionDirection::kBidirectional ? kBidirectionalParameter
                     : d == MotionDirection::kBackward      ? kDecreasingParameter
                                                            : kIncreasingParameter;
    return Expand(ListString(kListMotion, item), [&](char c) -> std::string {
      switch (c) {
        case 'a': return label;
        case 'x': return settings.continuous ? "continuously" : "discretely";
        // The ends are ordered, so a domain entered backwards still reads from low to high.
        case 'L': return Number(std::min(settings.domainLow, settings.domainHigh));
        case 'H': return Number(std::max(settings.domainLow, settings.domainHigh));
        case 'o': return once;
        default: return {};
      }
    });
  }
  // A point that is neither free, on a path, nor an animatable unit point is described as
  // dependent.
  int item = kDependentPoint;
  std::string pathLabel;
  bool round = false;
  if (IsFree(target)) {
    item = kFreePoint;
  } else if (IsOnPath(target)) {
    item = kPathPoint;
    SketchObject& path = *target.Parent(0);
    pathLabel = LabelText(sketch, path);
    const PathType type = PathTypeOf(path);
    // Circles and arcs switch both the preposition and the direction words to the round forms.
    round = type == kPathCircle || type == kPathArc;
  } else if (IsAnimatableUnitPoint(target)) {
    item = kUnitPoint;
  }
  return Expand(ListString(kListMotion, item), [&](char c) -> std::string {
    switch (c) {
      case 'A': return label;
      case 'P': return pathLabel;
      case 'p': return round ? "around" : "along";
      case 'd': return DirectionWord(settings.direction, round);
      case 's': return speed;
      case 'S': return otherSpeed;
      case 'o': return once;
      default: return {};
    }
  });
}

}  // namespace plinthora
