#include "presentation/animate_targets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/undo.h"
#include "core/undo_steps.h"
#include "geometry/path_types.h"
#include "presentation/buttons.h"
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

constexpr const char* kSpeedPhrases[] = {"at slow speed", "at medium speed", "at fast speed"};

bool IsOnPath(const SketchObject& o) {
  return o.objectClass == ObjectClass::kPoint && o.construction == Construction::kPointOnPath && o.Parent(0) != nullptr;
}
bool IsFree(const SketchObject& o) { return o.objectClass == ObjectClass::kPoint && o.construction == Construction::kFree; }

// The direction word of a point on a path: along straight paths forward and backward, around
// circles and arcs counterclockwise and clockwise.
const char* DirectionWord(MotionDirection direction, bool round) {
  switch (direction) {
    case MotionDirection::kForward: return round ? "counterclockwise" : "forward";
    case MotionDirection::kBackward: return round ? "clockwise" : "backward";
    case MotionDirection::kBidirectional: return "bidirectionally";
    case MotionDirection::kRandom: return "randomly";
  }
  return "";
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Replaces each "^c" of the template by fill(c); other characters stay.
template <typename Fill>
std::string Expand(std::string_view pattern, Fill fill) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '^' && i + 1 < pattern.size()) {
      out += fill(pattern[++i]);
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::vector<AnimateTarget> AnimateTargetsOf(const SketchObject& button) {
  std::vector<AnimateTarget> targets(button.ParentCount());
  const auto words = button.constructionData.Entries();
  for (std::size_t i = 0; i < targets.size() && words.size() >= 2 * i + 2; ++i) {
    targets[i].direction = static_cast<MotionDirection>((words[2 * i] >> 28) & 3);
    targets[i].once = (words[2 * i] & kAnimateOnceBit) != 0;
    targets[i].speed = words[2 * i + 1] < 3 ? static_cast<int>(words[2 * i + 1]) : 1;
  }
  return targets;
}

Result SetAnimateTargets(Sketch& sketch, SketchObject& button, const std::vector<AnimateTarget>& targets) {
  if (!IsActionButton(button) || SettingsOf(button).subtype != static_cast<std::int32_t>(ButtonSubtype::kAnimate) ||
      targets.size() != button.ParentCount())
    return kErrInvalid;
  for (const AnimateTarget& t : targets)
    if (t.speed < 0 || t.speed > 2 || static_cast<int>(t.direction) > 3) return kErrInvalid;
  if (targets == AnimateTargetsOf(button) && button.constructionData.Count() == 2 * targets.size()) return kErrCancelled;
  try {
    std::vector<std::uint32_t> words;
    for (const AnimateTarget& t : targets) {
      words.push_back((static_cast<std::uint32_t>(t.direction) << 28) | (t.once ? kAnimateOnceBit : 0));
      words.push_back(static_cast<std::uint32_t>(t.speed));
    }
    std::unique_ptr<UndoStep> step = BeginStep(sketch, kActionChange, KindNameItem(Kind::kActionButton, false));
    // The step keeps the words as they were (their count, then each word, as the entry that
    // exchanges construction data reads them); undoing exchanges them with the new ones.
    std::vector<std::uint8_t> saved;
    const auto put = [&saved](std::int32_t word) {
      const std::size_t at = saved.size();
      saved.resize(at + 4);
      std::memcpy(saved.data() + at, &word, 4);
    };
    put(static_cast<std::int32_t>(button.constructionData.Count()));
    for (std::uint32_t word : button.constructionData) put(static_cast<std::int32_t>(word));
    AddEntry(*step, kEntryPathParameter, {&button}, std::move(saved));
    button.constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(words));
    const Result result = CommitStep(sketch, std::move(step), false);
    NotifyChanged(sketch);
    return result;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

std::string AnimateTargetSentence(Sketch& sketch, SketchObject& target, const AnimateTarget& settings) {
  const std::string label = LabelText(sketch, target);
  const std::string once = settings.once ? " (once only)" : "";
  const std::string speed = kSpeedPhrases[settings.speed >= 0 && settings.speed <= 2 ? settings.speed : 1];
  if (target.objectClass == ObjectClass::kCalculation && IsParameter(target)) {
    const ParameterSettingsValues p = ParameterSettings(sketch, target);
    const int item = p.direction == 3   ? kRandomParameter
                     : p.direction == 2 ? kBidirectionalParameter
                     : p.direction == 1 ? kDecreasingParameter
                                        : kIncreasingParameter;
    return Expand(ListString(kListMotion, item), [&](char c) -> std::string {
      switch (c) {
        case 'a': return label;
        case 'x': return p.continuous ? "continuously" : "discretely";
        case 'L': return Number(std::min(p.domainFrom, p.domainTo));
        case 'H': return Number(std::max(p.domainFrom, p.domainTo));
        case 'o': return once;
        default: return {};
      }
    });
  }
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
      case 'o': return once;
      default: return {};  // ^S: the custom speed, which the speed choices here never have
    }
  });
}

}  // namespace plinthora
