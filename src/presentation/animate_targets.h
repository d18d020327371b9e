#pragma once
// The Animate page of an animate button: per target, the direction, once only and the speed
// choice it keeps (two construction-data words per target), and the sentence that describes what
// the target will do ("Point A counterclockwise around Circle c at medium speed.").

#include <string>
#include <vector>

#include "core/result.h"
#include "core/sketch.h"
#include "presentation/motion.h"

namespace plinthora {

struct AnimateTarget {
  MotionDirection direction = MotionDirection::kForward;
  bool once = false;
  int speed = 1;  // 0 slow, 1 medium, 2 fast
  friend bool operator==(const AnimateTarget&, const AnimateTarget&) = default;
};

// One entry per target of the button, in the order of its targets.
[[nodiscard]] std::vector<AnimateTarget> AnimateTargetsOf(const SketchObject& button);

// Changes the targets' settings as one undo step; kErrCancelled when nothing changes, kErrInvalid
// when the count differs from the button's targets or a value is out of range.
[[nodiscard]] Result SetAnimateTargets(Sketch& sketch, SketchObject& button, const std::vector<AnimateTarget>& targets);

// The sentence of the Animate page for a target with its settings: free points, points on paths,
// unit points, dependent points (which animate their parents) and parameters (by their own
// animation settings).
[[nodiscard]] std::string AnimateTargetSentence(Sketch& sketch, SketchObject& target, const AnimateTarget& settings);

}  // namespace plinthora
