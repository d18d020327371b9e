/*
 * Script commands that drive animation: each resolves its names with ArgObject and hands them to
 * the motion engine on the current sketch. Simulated time is kept in scriptClock, a
 * namespace-scope counter that every tick statement in the process shares and that only grows.
 * CommandTick advances it one motion tick at a time and passes each new time to PresentationTick.
 * Commands whose targets are optional pass an empty list with the all flag set, and OnTargets
 * makes the faster, slower and reverse commands plain functions that fit the command table.
 */
#include "cli/script_motion.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/buttons.h"
#include "presentation/motion.h"

namespace plinthora::cli {

namespace {

// The tool's simulated monotonic clock (ms): it only grows, like a real one.
std::int64_t scriptClock = 0;

// Resolves each argument in order; the first that fails leaves ArgObject's error in ctx and
// returns false.
bool Objects(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& objects) {
  for (const ScriptValue& arg : args) {
    SketchObject* object = ArgObject(ctx, arg);
    if (object == nullptr) return false;
    objects.push_back(object);
  }
  return true;
}

// Always stores the result; returns true only on failure, after setting the error from
// ResultError, so callers return !Failed(...).
bool Failed(ScriptContext& ctx, Result result) {
  ctx.result = result;
  if (!IsFailure(result)) return false;
  ctx.error = ResultError(result);
  return true;
}

// The engine call is a template argument, so each instance is a plain function with the command
// table's signature. No names gives an empty list and all = true.
template <void (*kApply)(Sketch&, std::span<SketchObject* const>, bool)>
bool OnTargets(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  if (!Objects(ctx, args, objects)) return false;
  kApply(ctx.sketch, objects, objects.empty());
  return true;
}

// Faster and Slower differ only in the speed step they pass to SetMotionSpeed.
void Faster(Sketch& sketch, std::span<SketchObject* const> targets, bool all) {
  SetMotionSpeed(sketch, targets, all, kMotionFaster, true);
}
void Slower(Sketch& sketch, std::span<SketchObject* const> targets, bool all) {
  SetMotionSpeed(sketch, targets, all, kMotionSlower, true);
}

}  // namespace

bool CommandAnimate(ScriptContext& ctx, std::span<const ScriptValue> args) {
  MotionSettings settings;
  std::vector<SketchObject*> objects;
  for (const ScriptValue& arg : args) {
    // Keywords are recognised only as bare names and are checked before lookup, so an object named
    // like a keyword ("once", "random") cannot be animated by that name. Keywords may appear
    // anywhere among the names, and a later direction word overrides an earlier one.
    if (arg.type == ScriptValue::Type::kName) {
      if (arg.text == "forward") { settings.direction = MotionDirection::kForward; continue; }
      if (arg.text == "backward") { settings.direction = MotionDirection::kBackward; continue; }
      if (arg.text == "bidirectional") { settings.direction = MotionDirection::kBidirectional; continue; }
      if (arg.text == "random") { settings.direction = MotionDirection::kRandom; continue; }
      if (arg.text == "once") { settings.once = true; continue; }
    }
    SketchObject* object = ArgObject(ctx, arg);
    if (object == nullptr) return false;
    objects.push_back(object);
  }
  if (objects.empty()) {
    ctx.error = "animate what?";
    return false;
  }
  const Result result = AnimateObjects(ctx.sketch, objects, settings);
  // A cancelled result gets its own message here; Failed would not report it.
  if (result == kErrCancelled) {
    ctx.error = "nothing there can be animated";
    return false;
  }
  return !Failed(ctx, result);
}

bool CommandTick(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1) {
    ctx.error = "expected tick N";
    return false;
  }
  const std::optional<double> count = ArgNumber(ctx, args[0]);
  if (!count) return false;
  // With 16 ms ticks this bound is 5400000 ticks, the figure the error message names.
  constexpr double kMostTicks = 86400000.0 / kMotionTickMs;  // a day of simulated time
  if (!std::isfinite(*count) || *count < 0 || *count > kMostTicks || *count != std::floor(*count)) {
    ctx.error = "tick takes a whole number of ticks, 0 to 5400000";
    return false;
  }
  // N firings of the timer, 16 ms of simulated time apart; each ticks when its deadline passed.
  const std::int64_t end = scriptClock + static_cast<std::int64_t>(*count) * kMotionTickMs;
  while (scriptClock + kMotionTickMs <= end) {
    scriptClock += kMotionTickMs;
    PresentationTick(ctx.sketch, scriptClock);
  }
  // Leaves the clock exactly at end; for N = 0 nothing fires and the clock does not move.
  scriptClock = end;
  return true;
}

bool CommandStop(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  if (!Objects(ctx, args, objects)) return false;
  // No names gives an empty list, which is passed with the all flag set.
  StopMotions(ctx.sketch, objects, objects.empty(), false);
  return true;
}

bool CommandPause(ScriptContext& ctx, std::span<const ScriptValue> args) {
  // Only the bare words on and off are accepted; quoted "on" is rejected.
  if (args.size() != 1 || args[0].type != ScriptValue::Type::kName || (args[0].text != "on" && args[0].text != "off")) {
    ctx.error = "expected pause on, or pause off";
    return false;
  }
  PauseAllMotions(ctx.sketch, args[0].text == "on");
  return true;
}

bool CommandFaster(ScriptContext& ctx, std::span<const ScriptValue> args) { return OnTargets<Faster>(ctx, args); }
bool CommandSlower(ScriptContext& ctx, std::span<const ScriptValue> args) { return OnTargets<Slower>(ctx, args); }
bool CommandReverse(ScriptContext& ctx, std::span<const ScriptValue> args) { return OnTargets<ReverseMotions>(ctx, args); }

}  // namespace plinthora::cli
