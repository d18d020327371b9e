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

// What the Animate page edits for one target. Parameters use the direction as increasing,
// decreasing, bidirectional or random (random values within the domain) and carry how their value
// changes, in the parameter's display units; other targets leave those fields alone.
struct AnimateTarget {
  MotionDirection direction = MotionDirection::kForward;
  bool once = false;
  int speed = 1;           // 0 slow, 1 medium, 2 fast, kAnimateOtherSpeed: otherSpeed
  double otherSpeed = 1;   // multiples of medium speed
  bool continuous = true;  // parameters: continuously, or in jumps once every period
  double changeBy = 0;     // parameters: by this much per period (continuous) or at each jump
  double period = 1;       // seconds
  double domainLow = 0, domainHigh = 0;
  friend bool operator==(const AnimateTarget&, const AnimateTarget&) = default;
};
inline constexpr int kAnimateOtherSpeed = 3;
// Speeds of their own lie within these multiples of medium speed (the motions' bounds).
inline constexpr double kAnimateOtherSpeedLow = kMotionSpeedFloor / 3;
inline constexpr double kAnimateOtherSpeedHigh = kMotionSpeedCeiling / 3;

// One entry per target of the button, in the order of its targets. A parameter the button keeps
// no settings for shows its own.
[[nodiscard]] std::vector<AnimateTarget> AnimateTargetsOf(const Sketch& sketch, const SketchObject& button);

// Changes the targets' settings as one undo step; kErrCancelled when nothing changes, kErrInvalid
// when the count differs from the button's targets or a choice is out of range. Amounts are
// clamped as a parameter's own settings are (a domain entered backwards is turned round, a
// negative change reverses the direction), speeds of their own to the motions' bounds.
[[nodiscard]] Result SetAnimateTargets(Sketch& sketch, SketchObject& button, const std::vector<AnimateTarget>& targets);

// The motion settings of target i of an animate button, as pressing it starts them.
[[nodiscard]] MotionSettings AnimateMotionSettings(const Sketch& sketch, const SketchObject& button, std::size_t i);

// The sentence of the Animate page for a target with its settings: free points, points on paths,
// unit points, dependent points (which animate their parents) and parameters (by their own
// animation settings).
[[nodiscard]] std::string AnimateTargetSentence(Sketch& sketch, SketchObject& target, const AnimateTarget& settings);

}  // namespace plinthora
