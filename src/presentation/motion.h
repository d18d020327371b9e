#pragma once
// Motion: points and parameters set running. Each running animation of one object is a motion in
// the page's motion list; the tick advances every motion that is neither paused nor finished,
// moves its object and recomputes what depends on it. The engine never reads a clock: the caller
// passes the current monotonic time in milliseconds to MotionTick, so time can be driven by hand.
//
// Speeds are in sketch pixels per tick for points (the preference motionBaseSpeed is the base
// speed; medium is 3 x base), and relative factors for parameters (1 runs the parameter's own
// settings: changeBy units every period seconds).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/result.h"
#include "core/sketch.h"
#include "values/calculations.h"

namespace plinthora {

enum class MotionType : std::uint8_t {
  kPathPoint = 0,     // a point on a path, along its path
  kFreePoint = 1,     // a free point wandering in the plane
  kRandomOnPath = 2,  // a point on a path jumping to random places at discrete deadlines
  kUnitPoint = 3,     // a unit point along its axis (the axis's unit length changes)
  kMove = 4,          // a point toward a destination point (move buttons)
  kParameter = 5,     // a parameter's value between limits
};

enum class MotionDirection : std::uint8_t { kForward = 0, kBackward = 1, kBidirectional = 2, kRandom = 3 };

// How a path or parameter motion treats its ends.
enum class MotionEnd : std::uint8_t { kWrap = 0, kReflect = 1, kOnce = 2 };

// Settings of a new motion. Parameters take their own animation settings unless `parameter` gives
// others (in the parameter's display units; its direction then replaces `direction`).
struct MotionSettings {
  MotionDirection direction = MotionDirection::kForward;
  bool once = false;
  double speed = 0;  // pixels per tick; 0: medium (3 x base speed)
  std::optional<ParameterSettingsValues> parameter = std::nullopt;
};

inline constexpr std::int64_t kMotionTickMs = 16;
inline constexpr double kMotionTickSeconds = 0.016;
// Three Faster (or Slower) presses double (or halve) a speed.
inline constexpr double kMotionFaster = 1.2599210498949;
inline constexpr double kMotionSlower = 0.7937005259841;
// Speeds are kept within these multiples of the base speed.
inline constexpr double kMotionSpeedFloor = 0.00003;
inline constexpr double kMotionSpeedCeiling = 30000;

struct Motion {
  std::uint32_t group = 0;
  bool paused = false;
  MotionType type = MotionType::kPathPoint;
  bool started = false;
  bool finished = false;
  std::int64_t discreteDeadline = -1;  // ms; -1: due at the next tick
  std::int64_t discreteInterval = 0;   // ms; 0: every tick
  SketchObject* target = nullptr;
  std::uint64_t targetUid = 0;
  // Points on paths.
  SketchObject* path = nullptr;
  std::uint64_t pathUid = 0;
  double t = 0, step = 0, lower = 0, upper = 1, stopAt = 0;
  MotionDirection direction = MotionDirection::kForward;
  MotionEnd end = MotionEnd::kWrap;
  double speed = 0;
  // Free points: the heading in radians, y down.
  double heading = 0;
  // Parameters: value, domain and change per tick (or per discrete change), display units.
  double value = 0, low = 0, high = 1, change = 0, endValue = 0;
  bool discrete = false;
  bool random = false;
  // The action button that started the motion (null for none): its active count is raised when the
  // motion starts and lowered when it ends.
  SketchObject* owner = nullptr;
  std::uint64_t ownerUid = 0;
  // Moves: the destination, the share of the way gone so far and one tick's share of it; whether
  // the way follows a destination that moves after the start.
  SketchObject* destination = nullptr;
  std::uint64_t destinationUid = 0;
  double progress = 0, share = 1;
  bool follow = true;
  Vec2 goal{};  // where the destination was at the start
};

// A hide or show button fading its targets out (level 0 up to the background's 20) or in (20
// down to 0) before it hides or shows them. The targets carry the current-fade attribute meanwhile;
// targets to be shown are made visible for the fade, their former visibility kept to put back
// before the undoable show.
struct Fade {
  SketchObject* button = nullptr;
  std::uint64_t buttonUid = 0;
  bool show = false;
  std::vector<SketchObject*> targets;
  std::vector<std::uint64_t> targetUids;
  std::vector<std::int32_t> visibility;  // show: each target's visibility before the fade
  std::int64_t start = -1;               // ms; -1: the next firing of the timer starts it
};

// The page's motions, newest first, and the timer state.
struct MotionList {
  std::vector<std::unique_ptr<Motion>> motions;
  std::vector<Fade> fades;
  std::uint32_t groupCounter = 0;
  std::int64_t nextDeadline = -1;  // -1: the next firing ticks
  std::int32_t extraDelay = 0;     // adaptive timing, ms
  std::uint32_t structureSeen = 0;
  // Buttons whose last motion ended since they were last collected (see TakeReleasedButtons).
  std::vector<SketchObject*> released;
  std::int64_t clock = 0;  // the time of the latest firing of the page's timer, ms
};

// The list of the page (null when it has none).
[[nodiscard]] MotionList* MotionsOf(const Sketch& sketch);
// The list of the page, made when it has none.
MotionList& EnsureMotionList(Sketch& sketch);

// Makes the motion of `target` with `settings` (points) or the parameter's own settings. Point
// targets that are neither free nor on a path give kErrInvalid (see AnimateObjects for those).
[[nodiscard]] Result CreateMotion(Sketch& sketch, SketchObject& target, const MotionSettings& settings,
                                  std::unique_ptr<Motion>& out);
// The move of `point` toward `destination` at `speed` pixels per tick (0: one step), following a
// destination that moves when `follow`. Free points and points on paths move; other points give
// kErrInvalid.
[[nodiscard]] Result CreateMoveMotion(Sketch& sketch, SketchObject& point, SketchObject& destination, double speed,
                                      bool follow, std::unique_ptr<Motion>& out);
// A new group number for motions started together.
[[nodiscard]] std::uint32_t NewMotionGroup(Sketch& sketch);
// The buttons whose active count fell to 0 because their motions ended, oldest first; the list is
// emptied.
[[nodiscard]] std::vector<SketchObject*> TakeReleasedButtons(Sketch& sketch);
// Stops every motion started by `button`.
void StopButtonMotions(Sketch& sketch, const SketchObject& button);

// Starts a motion: checks its path or parameter still exists (kErrMotionPathMissing,
// kErrMotionParameterChanged), links it at the head of the page's list.
[[nodiscard]] Result StartMotion(Sketch& sketch, std::unique_ptr<Motion> motion);

// Animates the objects with `settings`: free points, points on paths and parameters directly, any
// other point through the movable objects it depends on. Motions already running on an object are
// replaced. All new motions share one group. kErrCancelled when nothing could be animated.
// `owner` is the animate button that starts them, or null.
[[nodiscard]] Result AnimateObjects(Sketch& sketch, std::span<SketchObject* const> objects,
                                    const MotionSettings& settings = {}, SketchObject* owner = nullptr);
// Runs the moves of `group` that take a single step (instant moves) to their end at once.
void CompleteMoves(Sketch& sketch, std::uint32_t group);
// Display > Animate: the selection with default settings.
[[nodiscard]] Result AnimateSelection(Sketch& sketch);

// The objects (or all when `targets` is empty and `all`) stop; with selectStopped the objects they
// moved become the selection.
void StopMotions(Sketch& sketch, std::span<SketchObject* const> targets, bool all, bool selectStopped);
void ReverseMotions(Sketch& sketch, std::span<SketchObject* const> targets, bool all);
// relative: each speed times `value`; absolute: value x medium speed.
void SetMotionSpeed(Sketch& sketch, std::span<SketchObject* const> targets, bool all, double value, bool relative);
void PauseAllMotions(Sketch& sketch, bool on);

// Whether the page has motions (the timer runs while it has).
[[nodiscard]] bool MotionsRunning(const Sketch& sketch);
// The motion that moves `object`, or null.
[[nodiscard]] const Motion* MotionOf(const Sketch& sketch, const SketchObject& object);

// One firing of the page's timer at monotonic time `nowMs`: when the deadline has passed, every
// running motion steps once and the dependents are recomputed. True when anything ticked. A
// motion whose path no longer exists (102) or whose parameter became a calculation (103) ends, and
// the result is reported once.
bool MotionTick(Sketch& sketch, std::int64_t nowMs);
// Adaptive timing: after a drawing pass, whether the redraw overran its deadline.
void NoteMotionDrawPass(Sketch& sketch, bool overran);
// The interval to the next tick (16 ms plus the adaptive delay when the preference is on).
[[nodiscard]] std::int64_t MotionTickInterval(const Sketch& sketch);

}  // namespace plinthora
