#include "cli/script_motion.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/buttons.h"
#include "presentation/motion.h"
#include "shell/result_table.h"

namespace plinthora::cli {

namespace {

// The tool's simulated monotonic clock (ms): it only grows, like a real one.
std::int64_t scriptClock = 0;

bool Objects(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& objects) {
  for (const ScriptValue& arg : args) {
    SketchObject* object = ArgObject(ctx, arg);
    if (object == nullptr) return false;
    objects.push_back(object);
  }
  return true;
}

bool Failed(ScriptContext& ctx, Result result) {
  ctx.result = result;
  if (!IsFailure(result)) return false;
  ctx.error = "result " + std::to_string(NumberOf(result)) + ": " + std::string(ResultTitle(result)) + ": " +
              std::string(ResultMessage(result));
  return true;
}

template <void (*kApply)(Sketch&, std::span<SketchObject* const>, bool)>
bool OnTargets(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  if (!Objects(ctx, args, objects)) return false;
  kApply(ctx.sketch, objects, objects.empty());
  return true;
}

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
  if (result == kErrCancelled) {
    ctx.error = "nothing there can be animated";
    return false;
  }
  return !Failed(ctx, result);
}

bool CommandTick(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 1) {
    ctx.error = "expected tick MS";
    return false;
  }
  const std::optional<double> ms = ArgNumber(ctx, args[0]);
  if (!ms) return false;
  if (!std::isfinite(*ms) || *ms < 0 || *ms > 86400000 || *ms != std::floor(*ms)) {
    ctx.error = "tick takes a whole number of milliseconds, 0 to 86400000";
    return false;
  }
  // The timer fires every 16 ms of the simulated time; each firing ticks when its deadline passed.
  const std::int64_t end = scriptClock + static_cast<std::int64_t>(*ms);
  while (scriptClock + kMotionTickMs <= end) {
    scriptClock += kMotionTickMs;
    PresentationTick(ctx.sketch, scriptClock);
  }
  scriptClock = end;
  return true;
}

bool CommandStop(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  if (!Objects(ctx, args, objects)) return false;
  StopMotions(ctx.sketch, objects, objects.empty(), false);
  return true;
}

bool CommandPause(ScriptContext& ctx, std::span<const ScriptValue> args) {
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
