/*
 * Runs the sketch's motions: points carried along paths, free points wandering in the window, unit
 * points swinging, parameters stepping, and button moves that carry a point to a destination.
 * CreateMotion or CreateMoveMotion builds a Motion. StartMotion fills in its starting state,
 * counts it on its owning button and puts it at the front of the sketch's MotionList. MotionTick,
 * given the monotonic time, steps each due motion, recomputes the moved points and their
 * dependents in one pass, and releases finished motions. Objects are held by address plus uid, and
 * Prune drops motions whose objects left the sketch whenever the sketch's structure counter
 * changes.
 */
#include "presentation/motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/recompute.h"
#include "core/undo.h"
#include "geometry/path_types.h"
#include "shell/alerts.h"
#include "values/calculations.h"
#include "values/coordinate_systems.h"

namespace plinthora {

namespace {

constexpr double kPi = std::numbers::pi;
// NextRandom results are multiplied by a range and divided by this, so a result of 32767 lands on
// the top of the range and 0 on the bottom.
constexpr double kRandomScale = 32767.0;
// Chords summed for a path's screen length between its bounds.
constexpr int kLengthChords = 256;

// Speeds are pixels per tick, measured from the preference; "medium" is three times the base.
// ClampSpeed keeps any requested speed between the floor and ceiling multiples of the base.
double BaseSpeed() { return TheEngine().preferences.motionBaseSpeed; }
double MediumSpeed() { return 3 * BaseSpeed(); }
double ClampSpeed(double speed) {
  return std::clamp(speed, kMotionSpeedFloor * BaseSpeed(), kMotionSpeedCeiling * BaseSpeed());
}

// Creates the list on first use. MotionsOf, by contrast, returns null until a motion has been
// started, and the read-only helpers below rely on that null.
MotionList& EnsureList(Sketch& sketch) {
  if (!sketch.motions) sketch.motions = std::make_shared<MotionList>();
  return *static_cast<MotionList*>(sketch.motions.get());
}

// Parent 0 of such a point is the path its motion runs along.
bool IsPathPoint(const SketchObject& o) {
  return o.objectClass == ObjectClass::kPoint && o.construction == Construction::kPointOnPath && o.Parent(0) != nullptr;
}
bool IsFreePoint(const SketchObject& o) {
  return o.objectClass == ObjectClass::kPoint && o.construction == Construction::kFree;
}
bool IsAnimatedParameter(const SketchObject& o) { return o.objectClass == ObjectClass::kCalculation && IsParameter(o); }

// --- Points on paths ---------------------------------------------------------------------------
// A motion runs one parameter u over [lower, upper]: the path's own t for straight paths, curves
// and arcs; the angle for circles; edge + t for polygons.

PathParameter Unpack(const Motion& m, double u) {
  // Polygons split u into an edge index and a position on that edge. For example, u = 2.4 on a
  // five-vertex polygon gives edge 2, t 0.4. At u = upper (the vertex count), the clamp keeps edge
  // 4 and t becomes 1. Circles precompute cosine and sine of the angle.
  PathParameter p;
  const PathType type = PathTypeOf(*m.path);
  if (type == kPathPolygon) {
    const double edge = std::floor(u);
    const int count = static_cast<int>(m.path->polygon().vertices.size());
    p.edge = std::clamp(static_cast<int>(edge), 0, std::max(count - 1, 0));
    p.t = u - p.edge;
  } else if (type == kPathCircle) {
    p.t = u;
    p.cosine = std::cos(u);
    p.sine = std::sin(u);
  } else {
    p.t = u;
  }
  return p;
}

// Inverse of Unpack. The circle angle from atan2 lies in (-π, π] and is moved into [0, 2π): -π/2
// becomes 3π/2.
double Pack(const Motion& m, const PathParameter& p) {
  const PathType type = PathTypeOf(*m.path);
  if (type == kPathPolygon) return p.edge + p.t;
  if (type == kPathCircle) {
    const double a = std::atan2(p.sine, p.cosine);
    return a < 0 ? a + 2 * kPi : a;
  }
  return p.t;
}

// False when the path type has no info row or the path cannot give a point at that parameter.
bool PointAt(const Motion& m, double u, Vec2& point) {
  const PathTypeInfo* info = PathTypeInfoOf(PathTypeOf(*m.path));
  return info != nullptr && info->pointAtParameter(*m.path, Unpack(m, u), point);
}

// Defaults to [0, 1]. Circles run a full turn and polygons run one unit per edge. Rays and lines,
// which are unbounded, run only over the part inside the visible area; the default stays when that
// part cannot be found or is empty.
void PathBounds(const Sketch& sketch, Motion& m) {
  const PathType type = PathTypeOf(*m.path);
  m.lower = 0;
  m.upper = 1;
  if (type == kPathCircle) m.upper = 2 * kPi;
  else if (type == kPathPolygon) m.upper = static_cast<double>(m.path->polygon().vertices.size());
  else if (type == kPathRay || type == kPathLine) {
    double low = 0, high = 1;
    if (VisibleRange(*m.path, sketch.visibleArea, low, high) && high > low) {
      m.lower = low;
      m.upper = high;
    }
  }
}

// Sums 256 chords between 257 evenly spaced parameters. A parameter where no point exists resets
// `have`, so no chord bridges a gap in the path.
double PathLength(const Motion& m) {
  double length = 0;
  Vec2 previous{};
  bool have = false;
  for (int i = 0; i <= kLengthChords; ++i) {
    Vec2 p{};
    if (!PointAt(m, m.lower + (m.upper - m.lower) * i / kLengthChords, p)) {
      have = false;
      continue;
    }
    if (have) length += std::hypot(p.x - previous.x, p.y - previous.y);
    previous = p;
    have = true;
  }
  return length;
}

// Turns the pixel speed into a parameter step per tick. For example, width 1, length 300 px and
// speed 3 give a step of 0.01, which is 100 ticks per traversal. A path of zero length gets step
// 0, and StepPath then leaves the point where it is.
void PathStep(Motion& m) {
  const double length = PathLength(m);
  m.step = length > 0 ? (m.upper - m.lower) * m.speed / length : 0;
  if (m.direction == MotionDirection::kBackward) m.step = -m.step;
}

// Brings u back into [lower, upper]: modulo the width (wrap), or mirrored at the bounds with the
// step's sign flipped (reflect; after four reflections the rest is taken modulo twice the width).
void ReflectInto(double& u, double& step, double lower, double upper) {
  const double width = upper - lower;
  if (width <= 0) return;
  for (int reflections = 0; u < lower || u > upper; ++reflections) {
    if (reflections == 4) {
      double r = std::fmod(u - lower, 2 * width);
      if (r < 0) r += 2 * width;
      if (r > width) {
        r = 2 * width - r;
        step = -step;
      }
      u = lower + r;
      break;
    }
    // For example, with bounds [0, 1], u = 1.3 becomes 0.7 and the step changes sign. A step
    // larger than the width can need several reflections before u lands inside the bounds.
    if (u > upper) u = 2 * upper - u;
    else u = 2 * lower - u;
    step = -step;
  }
}
// For example, with bounds [0, 2π], u = 2π + 0.5 becomes 0.5. A u exactly on either bound is kept
// as it is.
void WrapInto(double& u, double lower, double upper) {
  const double width = upper - lower;
  if (width <= 0) return;
  if (u >= lower && u <= upper) return;
  double r = std::fmod(u - lower, width);
  if (r < 0) r += width;
  u = lower + r;
}

bool PlaceOnPath(Motion& m, double u) {
  // Only the point's construction data changes here. Its position comes from that data when
  // MotionTick recomputes the moved points.
  std::vector<std::uint32_t> words = EncodeParameter(PathTypeOf(*m.path), Unpack(m, u));
  m.target->constructionData = DataListHandle::FromSpan(std::span<const std::uint32_t>(words));
  return true;
}

// Steps a path point; true when a once-only motion reached its stop parameter.
bool StepPath(Motion& m) {
  // A zero step never moves the point and never finishes a once-only motion.
  if (m.step == 0) return false;
  double u = m.t + m.step;
  bool done = false;
  if (m.end == MotionEnd::kOnce) {
    // Once round the path (endValue counts the way gone) and the point stops where it started.
    m.endValue += std::abs(m.step);
    // For example, on a circle the way round is 2π. Once the summed steps reach it, the point is
    // put back on stopAt, its parameter at the start, and the motion reports done.
    if (m.endValue >= m.upper - m.lower) {
      u = m.stopAt;
      done = true;
    } else {
      WrapInto(u, m.lower, m.upper);
    }
  } else if (m.end == MotionEnd::kReflect) {
    ReflectInto(u, m.step, m.lower, m.upper);
  } else {
    WrapInto(u, m.lower, m.upper);
  }
  m.t = u;
  PlaceOnPath(m, u);
  return done;
}

bool StepRandomOnPath(Motion& m) {
  // Jumps to a uniformly chosen parameter and never finishes on its own. How often it jumps comes
  // from discreteInterval, which MotionTick checks.
  const double u = m.lower + NextRandom() * (m.upper - m.lower) / kRandomScale;
  m.t = u;
  PlaceOnPath(m, u);
  return false;
}

// Milliseconds between random jumps. Medium speed gives rate 1 and 1000 ms; twice medium gives 500
// ms. A rate of 200 or more gives 0, a jump every tick. A non-positive rate falls back to 1000 ms.
std::int64_t RandomInterval(double speed) {
  const double rate = speed / MediumSpeed();
  if (rate <= 0) return 1000;
  if (rate >= 200) return 0;
  return static_cast<std::int64_t>(1000 / rate);
}

// --- Free points -------------------------------------------------------------------------------

double EdgeBend(double p) {
  // p is the point's position across the window, 0 at the left or top edge and 1 at the right or
  // bottom edge. Within 20% of an edge the point is pushed back inward: p = 0.1 adds 1/3 of the
  // speed, p = 0 adds 2/3, and anything past -0.1 adds the full speed. The far edge is the mirror
  // image, with a negative push.
  if (p < 0.2) return p < -0.1 ? 1 : (0.2 - p) * 10 / 3;
  if (p > 0.8) return p > 1.1 ? -1 : -(p - 0.8) * 10 / 3;
  return 0;
}

bool StepFree(const Sketch& sketch, Motion& m) {
  // The heading turns by a random angle in [-π/4, π/4] each tick. The width and height are kept at
  // least 1, so an empty visible area does not divide by zero.
  m.heading += NextRandom() * (kPi / 2) / kRandomScale - kPi / 4;
  PointPayload& at = m.target->point();
  const Rect16& view = sketch.visibleArea;
  const double w = std::max(1, view.right - view.left), h = std::max(1, view.bottom - view.top);
  double dx = m.speed * std::cos(m.heading), dy = m.speed * std::sin(m.heading);
  dx += EdgeBend((at.x - view.left) / w) * m.speed;
  dy += EdgeBend((at.y - view.top) / h) * m.speed;
  // The point's coordinates are written directly, and a free point never finishes by itself.
  at.x += dx;
  at.y += dy;
  return false;
}

// --- Parameters --------------------------------------------------------------------------------

// The unit length grows by the step each tick, reflecting at the bounds; never below 1.
void StepUnitPoint(Motion& m) {
  double u = m.value + m.change;
  // ReflectInto may flip the sign of m.change, so the swing turns around at its bounds.
  ReflectInto(u, m.change, m.low, m.high);
  m.value = std::max(1.0, u);
  SetUnitPointDistance(*m.target, m.value);
}

bool StepParameter(Sketch& sketch, Motion& m) {
  double v = m.value;
  bool done = false;
  if (m.random) {
    // Random parameters take a uniform value in [low, high]. Their timing comes from
    // discreteInterval, not from here.
    v = m.low + NextRandom() * (m.high - m.low) / kRandomScale;
  } else {
    v += m.change;
    if (m.end == MotionEnd::kReflect) {
      ReflectInto(v, m.change, m.low, m.high);
    } else if (m.end == MotionEnd::kOnce) {
      // Once-only motions stop exactly on endValue, which StartMotion sets to high when stepping
      // up and to low when stepping down.
      if ((m.change > 0 && v >= m.endValue) || (m.change < 0 && v <= m.endValue)) {
        v = m.endValue;
        done = true;
      }
    } else if (v > m.high || v < m.low) {
      // Past one end the value continues from the other. Discrete values step onto both ends, so
      // their cycle is one step longer than the domain.
      const double cycle = (m.high - m.low) + (m.discrete ? std::abs(m.change) : 0);
      if (cycle > 0) {
        if (m.change >= 0) {
          // Continuous example with low 0 and high 10: stepping up to 10.2 continues at 0.2.
          // Stepping down to -0.3 gives r = fmod(10.3, 10) = 0.3, so the value continues at 9.7.
          double r = std::fmod(v - m.low, cycle);
          if (r < 0) r += cycle;
          v = m.low + r;
        } else {
          double r = std::fmod(m.high - v, cycle);
          if (r < 0) r += cycle;
          v = m.high - r;
        }
      }
    }
  }
  m.value = v;
  // A value the parameter will not take ends the motion, but it is not added to MotionTick's
  // reported problem.
  if (MoveParameterValue(sketch, *m.target, v) != kOk) return true;
  return done;
}

// --- Moves -------------------------------------------------------------------------------------
// Each tick the point goes one tick's share of the way that is left, toward where the destination
// is now (following) or was at the start; the last step puts it exactly on the destination.

Vec2 PositionOf(const SketchObject& point) { return {point.point().x, point.point().y}; }

// The path parameter of the place on the path nearest `at`; circles take the way round that is
// shorter from `from`.
double PathParameterToward(Motion& m, Vec2 at, double from) {
  // If the goal cannot be projected onto the path, `from` is returned and the point keeps its
  // place. On circles, from = 0.2 and a projection at 6.0 gives 6.0 - 2π ≈ -0.28, so the point
  // moves backward across angle 0.
  Vec2 foot{};
  PathParameter p;
  if (!ProjectToPath(*m.path, at, foot, p)) return from;
  double u = Pack(m, p);
  if (PathTypeOf(*m.path) == kPathCircle) {
    if (u - from > kPi) u -= 2 * kPi;
    else if (from - u > kPi) u += 2 * kPi;
  }
  return u;
}

bool StepMove(Motion& m) {
  // Each tick moves share/left of the remaining way. With share 0.25 the fractions are 1/4, 1/3
  // and 1/2, then 1 once left ≤ share. A fixed goal is therefore reached in equal steps, with the
  // last step landing exactly on it. The 1e-9 absorbs rounding in the summed shares.
  const Vec2 goal = m.follow ? PositionOf(*m.destination) : m.goal;
  const double left = 1 - m.progress;
  const double fraction = left <= m.share ? 1 : m.share / left;
  m.progress += m.share;
  const bool done = fraction >= 1 || m.progress >= 1 - 1e-9;
  if (m.path != nullptr) {
    // On a path the current parameter is decoded from the point's own construction data each tick,
    // so any change made to the point between ticks is respected.
    const double from = Pack(m, DecodeParameter(PathTypeOf(*m.path), m.target->constructionData.Entries()));
    const double to = PathParameterToward(m, goal, from);
    PlaceOnPath(m, done ? to : from + (to - from) * fraction);
  } else {
    PointPayload& at = m.target->point();
    if (done) {
      at.x = goal.x;
      at.y = goal.y;
    } else {
      at.x += (goal.x - at.x) * fraction;
      at.y += (goal.y - at.y) * fraction;
    }
  }
  return done;
}

// --- Motion list helpers ------------------------------------------------------------------------

bool StillInSketch(const Sketch& sketch, const SketchObject* object, std::uint64_t uid) {
  // Linear scan over the sketch. The uid check keeps a new object that reuses a freed address from
  // being taken for the old one.
  for (const SketchObject* o : sketch.Objects())
    if (o == object) return o->uid == uid;
  return false;
}

bool Targets(const Motion& m, std::span<SketchObject* const> targets, bool all) {
  // `all` ignores the list and matches every motion.
  return all || std::find(targets.begin(), targets.end(), m.target) != targets.end();
}

void Release(Sketch& sketch, MotionList& list, std::size_t index) {
  // Called after Prune: a target still set is in the sketch.
  Motion& m = *list.motions[index];
  // The owning button is trusted only if it is still in the sketch under the same uid. When its
  // active count falls to zero, it is queued in `released` for TakeReleasedButtons and redrawn.
  if (SketchObject* o = m.target) o->motionState = 0;
  if (m.owner != nullptr && StillInSketch(sketch, m.owner, m.ownerUid)) {
    if (ButtonPayload* b = ButtonIf(m.owner->payload); b != nullptr && b->activeCount > 0) {
      if (--b->activeCount == 0) {
        list.released.push_back(m.owner);
        InvalidateObject(sketch, *m.owner);
      }
    }
  }
  // Erasing shifts every later index down by one, which is why each caller walks the list from the
  // end.
  list.motions.erase(list.motions.begin() + static_cast<std::ptrdiff_t>(index));
  sketch.motionCount = static_cast<std::int32_t>(list.motions.size());
  // With no motions left, the next start ticks at once, and a pause does not outlive the motions
  // it paused.
  if (list.motions.empty()) {
    list.nextDeadline = -1;
    sketch.motionsPaused = false;
  }
}

// Motions whose object or path left the sketch end (deleted objects are never touched: they are
// only compared by address and identity).
void Prune(Sketch& sketch, MotionList& list) {
  // Skips the scan while the sketch's structure is unchanged since the last prune.
  if (list.structureSeen == sketch.structureCounter) return;
  list.structureSeen = sketch.structureCounter;
  for (std::size_t i = list.motions.size(); i-- > 0;) {
    Motion& m = *list.motions[i];
    const bool targetGone = !StillInSketch(sketch, m.target, m.targetUid);
    const bool pathGone = m.path != nullptr && !StillInSketch(sketch, m.path, m.pathUid);
    const bool destinationGone = m.destination != nullptr && !StillInSketch(sketch, m.destination, m.destinationUid);
    if (!targetGone && !pathGone && !destinationGone) continue;
    // A gone target is nulled so that Release does not write motionState into a deleted object.
    if (targetGone) m.target = nullptr;
    Release(sketch, list, i);
  }
}

// Every public operation that searches the list goes through this, so stale motions are removed
// before matching.
MotionList* PrunedList(Sketch& sketch) {
  MotionList* list = MotionsOf(sketch);
  if (list != nullptr) Prune(sketch, *list);
  return list;
}

// The movable objects a dependent point depends on, nearest first, without repeats.
void MovableAncestors(SketchObject& object, std::vector<SketchObject*>& out) {
  // The recursion goes up only through parents that cannot move themselves. It stops at the first
  // movable ancestor on each branch, so that ancestor's own parents are not collected. The `out`
  // check keeps an ancestor reached along two branches from being added twice.
  for (SketchObject* parent : object.parents) {
    if (std::find(out.begin(), out.end(), parent) != out.end()) continue;
    if (IsFreePoint(*parent) || IsPathPoint(*parent) || IsAnimatedParameter(*parent)) out.push_back(parent);
    else MovableAncestors(*parent, out);
  }
}

}  // namespace

MotionList* MotionsOf(const Sketch& sketch) { return static_cast<MotionList*>(sketch.motions.get()); }
MotionList& EnsureMotionList(Sketch& sketch) { return EnsureList(sketch); }

// The speed defaults to medium and is clamped. Only path points, free points, animatable unit
// points and parameters get a motion; any other object gives kErrInvalid.
Result CreateMotion(Sketch& sketch, SketchObject& target, const MotionSettings& settings, std::unique_ptr<Motion>& out) {
  auto m = std::make_unique<Motion>();
  m->target = &target;
  m->targetUid = target.uid;
  m->direction = settings.direction;
  m->speed = ClampSpeed(settings.speed > 0 ? settings.speed : MediumSpeed());
  if (IsPathPoint(target)) {
    m->path = target.Parent(0);
    m->pathUid = m->path->uid;
    if (settings.direction == MotionDirection::kRandom) {
      m->type = MotionType::kRandomOnPath;
      m->discreteInterval = RandomInterval(m->speed);
    } else {
      m->type = MotionType::kPathPoint;
      // On a path, once-only wins over the direction. Otherwise bidirectional reflects at the
      // bounds, and any other direction wraps round.
      m->end = settings.once ? MotionEnd::kOnce
               : settings.direction == MotionDirection::kBidirectional ? MotionEnd::kReflect
                                                                      : MotionEnd::kWrap;
    }
  } else if (IsFreePoint(target)) {
    m->type = MotionType::kFreePoint;
  } else if (IsAnimatableUnitPoint(target)) {
    m->type = MotionType::kUnitPoint;
    m->end = MotionEnd::kReflect;
  } else if (IsAnimatedParameter(target)) {
    m->type = MotionType::kParameter;
    const ParameterSettingsValues s = settings.parameter ? *settings.parameter : ParameterSettings(sketch, target);
    m->low = std::min(s.domainFrom, s.domainTo);
    m->high = std::max(s.domainFrom, s.domainTo);
    m->discrete = !s.continuous;
    // The parameter's own settings decide here: direction 3 is random and direction 2 reflects.
    // The direction field is taken from the low two bits of that setting.
    m->random = s.direction == 3;
    m->direction = static_cast<MotionDirection>(s.direction & 3);
    m->end = s.direction == 2 ? MotionEnd::kReflect : settings.once ? MotionEnd::kOnce : MotionEnd::kWrap;
    const double period = s.period > 0 ? s.period : 1;
    // Continuous: the change per 16 ms tick; discrete: one whole step every period.
    m->change = m->discrete ? s.changeBy : s.changeBy / period * kMotionTickSeconds;
    if (m->direction == MotionDirection::kBackward) m->change = -m->change;
    // Discrete and random parameters step once every period, so a period of 0.5 s gives 500 ms.
    // Speed 1 is the base that SetMotionSpeed multiplies.
    m->discreteInterval = m->discrete || m->random ? static_cast<std::int64_t>(std::llround(period * 1000)) : 0;
    m->speed = 1;
  } else {
    return kErrInvalid;
  }
  out = std::move(m);
  return kOk;
}

Result CreateMoveMotion(Sketch&, SketchObject& point, SketchObject& destination, double speed, bool follow,
                        std::unique_ptr<Motion>& out) {
  // The mover must be a free or path point, while the destination may be any point. The speed is
  // taken as given, without ClampSpeed.
  if (!IsFreePoint(point) && !IsPathPoint(point)) return kErrInvalid;
  if (destination.objectClass != ObjectClass::kPoint) return kErrInvalid;
  auto m = std::make_unique<Motion>();
  m->type = MotionType::kMove;
  m->target = &point;
  m->targetUid = point.uid;
  m->destination = &destination;
  m->destinationUid = destination.uid;
  m->speed = speed;
  m->follow = follow;
  if (IsPathPoint(point)) {
    m->path = point.Parent(0);
    m->pathUid = m->path->uid;
  }
  out = std::move(m);
  return kOk;
}

std::uint32_t NewMotionGroup(Sketch& sketch) { return ++EnsureList(sketch).groupCounter; }

// Hands over and empties the queue, so each button whose motions all ended is reported once.
std::vector<SketchObject*> TakeReleasedButtons(Sketch& sketch) {
  MotionList* list = MotionsOf(sketch);
  if (list == nullptr) return {};
  std::vector<SketchObject*> out;
  out.swap(list->released);
  return out;
}

// Walks from the end because Release erases entries.
void StopButtonMotions(Sketch& sketch, const SketchObject& button) {
  MotionList* list = PrunedList(sketch);
  if (list == nullptr) return;
  for (std::size_t i = list->motions.size(); i-- > 0;)
    if (list->motions[i]->owner == &button) Release(sketch, *list, i);
  NotifyChanged(sketch);
}

Result StartMotion(Sketch& sketch, std::unique_ptr<Motion> motion) {
  Motion& m = *motion;
  // A missing or non-existent path refuses the start. A point that does not exist starts in the
  // middle of the bounds; otherwise it starts from its stored parameter, which is also where a
  // once-only motion stops.
  if (m.type == MotionType::kPathPoint || m.type == MotionType::kRandomOnPath) {
    if (m.path == nullptr || !StillInSketch(sketch, m.path, m.pathUid) || m.path->exists == 0)
      return kErrMotionPathMissing;
    PathBounds(sketch, m);
    const PathParameter stored = DecodeParameter(PathTypeOf(*m.path), m.target->constructionData.Entries());
    m.t = m.target->exists ? Pack(m, stored) : (m.lower + m.upper) / 2;
    m.stopAt = m.t;
    m.endValue = 0;
    PathStep(m);
  } else if (m.type == MotionType::kFreePoint) {
    m.heading = NextRandom() * 2 * kPi / kRandomScale;
  } else if (m.type == MotionType::kUnitPoint) {
    // The unit length swings within 150 pixels above max(1, u0 - 75), u0 the length at the start.
    m.value = UnitPointDistance(*m.target);
    // For example, u0 = 200 gives [125, 275], while u0 = 50 gives [1, 151].
    m.low = std::max(1.0, std::abs(m.value) - 75);
    m.high = m.low + 150;
    m.value = std::clamp(std::abs(m.value), m.low, m.high);
    m.change = m.direction == MotionDirection::kBackward ? -m.speed : m.speed;
  } else if (m.type == MotionType::kMove) {
    if (m.destination == nullptr || !StillInSketch(sketch, m.destination, m.destinationUid) || m.destination->exists == 0)
      return kErrMoveDestinationMissing;
    if (m.path != nullptr && (!StillInSketch(sketch, m.path, m.pathUid) || m.path->exists == 0)) return kErrMotionPathMissing;
    m.goal = PositionOf(*m.destination);
    const Vec2 at = PositionOf(*m.target);
    const double distance = std::hypot(m.goal.x - at.x, m.goal.y - at.y);
    // Points that share a travel time take the same whole number of ticks.
    const double ticks = m.speed > 0 ? std::max(1.0, std::ceil(distance / m.speed - 1e-9)) : 1.0;
    m.share = 1 / ticks;
    m.progress = 0;
  } else if (m.type == MotionType::kParameter) {
    if (!IsAnimatedParameter(*m.target)) return kErrMotionParameterChanged;
    const CalculationPayload* c = CalculationIf(m.target->payload);
    // Starts from the parameter's current value, or from low when it has none.
    m.value = c != nullptr && c->hasValue ? c->value : m.low;
    m.endValue = m.change >= 0 ? m.high : m.low;
  }
  m.started = true;
  m.target->motionState = 2;
  if (m.owner != nullptr) {
    m.ownerUid = m.owner->uid;
    if (ButtonPayload* b = ButtonIf(m.owner->payload)) ++b->activeCount;
  }
  MotionList& list = EnsureList(sketch);
  // Marks the structure as seen when the list fills from empty, so changes made before any motion
  // existed do not trigger a prune.
  if (list.motions.empty()) list.structureSeen = sketch.structureCounter;
  // New motions go first, so MotionOf finds an object's newest motion first.
  list.motions.insert(list.motions.begin(), std::move(motion));
  sketch.motionCount = static_cast<std::int32_t>(list.motions.size());
  return kOk;
}

// Points that depend on others animate their movable ancestors instead. Objects that are neither
// animatable nor points are ignored.
Result AnimateObjects(Sketch& sketch, std::span<SketchObject* const> objects, const MotionSettings& settings,
                      SketchObject* owner) {
  std::vector<SketchObject*> targets;
  for (SketchObject* o : objects) {
    if (IsFreePoint(*o) || IsPathPoint(*o) || IsAnimatedParameter(*o) || IsAnimatableUnitPoint(*o)) {
      if (std::find(targets.begin(), targets.end(), o) == targets.end()) targets.push_back(o);
    } else if (o->objectClass == ObjectClass::kPoint) {
      // This dependent point animates its parents.
      std::vector<SketchObject*> movable;
      MovableAncestors(*o, movable);
      for (SketchObject* a : movable)
        if (std::find(targets.begin(), targets.end(), a) == targets.end()) targets.push_back(a);
    }
  }
  if (targets.empty()) return kErrCancelled;
  // Existing motions of these targets stop first, and the new ones share one new group number.
  StopMotions(sketch, targets, false, false);
  MotionList& list = EnsureList(sketch);
  const std::uint32_t group = ++list.groupCounter;
  Result worst = kOk;
  bool started = false;
  for (SketchObject* target : targets) {
    std::unique_ptr<Motion> motion;
    Result r = CreateMotion(sketch, *target, settings, motion);
    if (r == kOk) {
      motion->group = group;
      motion->owner = owner;
      r = StartMotion(sketch, std::move(motion));
    }
    if (r == kOk) started = true;
    else worst = ErrorAccumulate(worst, r);
  }
  // Any started motion makes the call proceed, returning the worst error of the others. If none
  // started, the result is kErrCancelled when there was no error to report.
  if (!started) return worst == kOk ? kErrCancelled : worst;
  NotifyChanged(sketch);
  return worst;
}

void CompleteMoves(Sketch& sketch, std::uint32_t group) {
  MotionList* list = MotionsOf(sketch);
  if (list == nullptr) return;
  std::vector<SketchObject*> moved;
  for (std::size_t i = list->motions.size(); i-- > 0;) {
    Motion& m = *list->motions[i];
    // Only single-tick moves of the group (share 1, as an instant speed gives) are finished here.
    // Each is stepped straight onto its destination and released even when its destination no
    // longer exists.
    if (m.group != group || m.type != MotionType::kMove || m.share < 1) continue;
    if (m.destination->exists != 0) {
      (void)StepMove(m);
      moved.push_back(m.target);
    }
    Release(sketch, *list, i);
  }
  if (!moved.empty()) RecomputeChanged(sketch, moved);
  NotifyChanged(sketch);
}

Result AnimateSelection(Sketch& sketch) {
  const std::vector<SketchObject*> selection = SelectionArray(sketch);
  return AnimateObjects(sketch, selection);
}

void StopMotions(Sketch& sketch, std::span<SketchObject* const> targets, bool all, bool selectStopped) {
  MotionList* list = PrunedList(sketch);
  if (list == nullptr) return;
  std::vector<SketchObject*> stopped;
  for (std::size_t i = list->motions.size(); i-- > 0;) {
    if (!Targets(*list->motions[i], targets, all)) continue;
    stopped.push_back(list->motions[i]->target);
    Release(sketch, *list, i);
  }
  // The stopped targets become the selection, leaving out any that are no longer in the sketch.
  if (selectStopped && !stopped.empty()) {
    DeselectAll(sketch);
    for (SketchObject* o : stopped)
      if (StillInSketch(sketch, o, o->uid)) Select(sketch, *o);
  }
  NotifyChanged(sketch);
}

void ReverseMotions(Sketch& sketch, std::span<SketchObject* const> targets, bool all) {
  MotionList* list = PrunedList(sketch);
  if (list == nullptr) return;
  for (auto& m : list->motions) {
    if (!Targets(*m, targets, all)) continue;
    // Random directions keep their value, but step and change are still negated. A once-only
    // parameter heads for the bound on its new side.
    if (m->direction == MotionDirection::kForward) m->direction = MotionDirection::kBackward;
    else if (m->direction == MotionDirection::kBackward) m->direction = MotionDirection::kForward;
    m->step = -m->step;
    m->change = -m->change;
    if (m->type == MotionType::kParameter && m->end == MotionEnd::kOnce) m->endValue = m->change >= 0 ? m->high : m->low;
  }
}

void SetMotionSpeed(Sketch& sketch, std::span<SketchObject* const> targets, bool all, double value, bool relative) {
  MotionList* list = PrunedList(sketch);
  if (list == nullptr) return;
  for (auto& m : list->motions) {
    if (!Targets(*m, targets, all)) continue;
    if (m->type == MotionType::kParameter) {
      // For parameters, an absolute value divided by the current speed gives the factor, so the
      // speed ends up equal to the value. Discrete intervals shrink by the factor: 1000 ms at
      // factor 2 becomes 500 ms, and never less than 1 ms.
      const double factor = relative ? value : value / m->speed;
      m->speed *= factor;
      if (!m->discrete) m->change *= factor;
      else if (m->discreteInterval > 0) m->discreteInterval = std::max<std::int64_t>(1, std::llround(m->discreteInterval / factor));
      continue;
    }
    // For other motions, an absolute value is a multiple of medium speed. Path steps are
    // recomputed from the new speed and keep their sign.
    m->speed = ClampSpeed(relative ? m->speed * value : value * MediumSpeed());
    if (m->type == MotionType::kUnitPoint) {
      m->change = m->change < 0 ? -m->speed : m->speed;
    } else if (m->type == MotionType::kPathPoint) {
      const bool backward = m->step < 0;
      const double length = PathLength(*m);
      m->step = length > 0 ? (m->upper - m->lower) * m->speed / length : 0;
      if (backward) m->step = -m->step;
    } else if (m->type == MotionType::kRandomOnPath) {
      m->discreteInterval = RandomInterval(m->speed);
    }
  }
}

void PauseAllMotions(Sketch& sketch, bool on) {
  // Pausing with no motions leaves the sketch unpaused.
  sketch.motionsPaused = on && sketch.motionCount > 0;
  NotifyChanged(sketch);
}

bool MotionsRunning(const Sketch& sketch) { return sketch.motionCount > 0; }

const Motion* MotionOf(const Sketch& sketch, const SketchObject& object) {
  const MotionList* list = MotionsOf(sketch);
  if (list == nullptr) return nullptr;
  for (const auto& m : list->motions)
    if (m->target == &object) return m.get();
  return nullptr;
}

std::int64_t MotionTickInterval(const Sketch& sketch) {
  const MotionList* list = MotionsOf(sketch);
  const bool adaptive = TheEngine().preferences.adaptiveMotionTiming != 0;
  // With adaptive timing, the delay that NoteMotionDrawPass gathered is added to the base tick.
  return kMotionTickMs + (adaptive && list != nullptr ? list->extraDelay : 0);
}

void NoteMotionDrawPass(Sketch& sketch, bool overran) {
  MotionList* list = MotionsOf(sketch);
  if (list == nullptr) return;
  if (overran) {
    // Each overrun adds 30 ms while the delay is under 250, so the delay tops out at 270 ms. Each
    // pass that keeps up takes 15 ms off: two overruns (60 ms) recover after four good passes.
    if (list->extraDelay < 250) list->extraDelay += 30;
  } else if (list->extraDelay > 0) {
    list->extraDelay = std::max(0, list->extraDelay - 15);
  }
}

bool MotionTick(Sketch& sketch, std::int64_t nowMs) {
  MotionList* list = MotionsOf(sketch);
  if (list == nullptr || list->motions.empty()) return false;
  // The deadline is moved on even while paused, so a paused sketch costs one check per interval.
  if (list->nextDeadline >= 0 && nowMs < list->nextDeadline) return false;
  list->nextDeadline = nowMs + MotionTickInterval(sketch);
  if (sketch.motionsPaused) return false;
  Prune(sketch, *list);
  SketchObject* firstMoved = nullptr;
  std::vector<SketchObject*> moved;
  std::vector<std::size_t> finished;
  Result problem = kOk;
  for (std::size_t i = 0; i < list->motions.size(); ++i) {
    Motion& m = *list->motions[i];
    if (m.paused || m.finished) continue;
    // Discrete and random motions also keep their own deadline and are skipped until it passes. A
    // random path motion with interval 0 still jumps each tick.
    if (m.discreteInterval > 0 || m.type == MotionType::kRandomOnPath) {
      if (m.discreteDeadline >= 0 && nowMs < m.discreteDeadline) continue;
      m.discreteDeadline = nowMs + m.discreteInterval;
    }
    bool done = false;
    bool failed = false;
    switch (m.type) {
      case MotionType::kPathPoint:
      case MotionType::kRandomOnPath:
        if (!StillInSketch(sketch, m.path, m.pathUid) || m.path->exists == 0) {
          problem = ErrorAccumulate(problem, kErrMotionPathMissing);
          failed = true;
          done = true;
          break;
        }
        done = m.type == MotionType::kPathPoint ? StepPath(m) : StepRandomOnPath(m);
        break;
      case MotionType::kFreePoint: done = StepFree(sketch, m); break;
      case MotionType::kUnitPoint: StepUnitPoint(m); break;
      case MotionType::kMove:
        if (m.destination == nullptr || m.destination->exists == 0 ||
            (m.path != nullptr && m.path->exists == 0)) {
          problem = ErrorAccumulate(problem, kErrMoveDestinationMissing);
          failed = true;
          done = true;
          break;
        }
        done = StepMove(m);
        break;
      case MotionType::kParameter:
        if (!IsAnimatedParameter(*m.target)) {
          problem = ErrorAccumulate(problem, kErrMotionParameterChanged);
          failed = true;
          done = true;
          break;
        }
        done = StepParameter(sketch, m);
        break;
      default: done = true; break;
    }
    // Parameters are left out of the moved list because StepParameter sends their value through
    // MoveParameterValue. A failed motion left its object unchanged.
    if (m.type != MotionType::kParameter && !failed) moved.push_back(m.target);
    if (done) {
      m.finished = true;
      finished.push_back(i);
    }
  }
  // The moved points, then everything that depends on them, in one pass in construction order.
  for (SketchObject* o : moved) {
    InvalidateObject(sketch, *o);
    // nextMoved chains the moved points into the list CollectDependents starts from. The chain is
    // unlinked after the recompute.
    o->nextMoved = firstMoved;
    firstMoved = o;
  }
  if (firstMoved != nullptr) {
    for (SketchObject* o : moved) RecomputeObject(sketch, *o, &sketch.dirtyRect, true);
    std::vector<DependentEntry> dependents;
    if (CollectDependents(sketch, firstMoved, dependents) == kOk)
      RecomputeDependents(sketch, dependents, &sketch.dirtyRect, false);
    for (SketchObject* o : moved) o->nextMoved = nullptr;
  }
  // The finished indices come in ascending order. Releasing them from highest to lowest keeps the
  // indices not yet released valid.
  std::sort(finished.rbegin(), finished.rend());
  for (std::size_t i : finished) Release(sketch, *list, i);
  NotifyChanged(sketch);
  // The motions that could not go on have ended; the user is told once.
  if (problem != kOk) ReportResult(problem);
  // True whenever a tick ran, even if no motion was due.
  return true;
}

}  // namespace plinthora
