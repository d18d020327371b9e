#pragma once
// The script statements of motion: animate, tick, stop, pause, faster, slower, reverse. Time in
// scripts is simulated: `tick MS` moves a clock of the tool's own by MS milliseconds and fires the
// page's motion timer every 16 ms of it.

#include <span>

#include "cli/script.h"

namespace plinthora::cli {

// animate NAME... [forward|backward|bidirectional|random] [once]
bool CommandAnimate(ScriptContext& ctx, std::span<const ScriptValue> args);
// tick MS
bool CommandTick(ScriptContext& ctx, std::span<const ScriptValue> args);
// stop [NAME...]: the motions of those objects, or all.
bool CommandStop(ScriptContext& ctx, std::span<const ScriptValue> args);
// pause on|off
bool CommandPause(ScriptContext& ctx, std::span<const ScriptValue> args);
// faster, slower, reverse [NAME...]: the motions of those objects, or all.
bool CommandFaster(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandSlower(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandReverse(ScriptContext& ctx, std::span<const ScriptValue> args);

}  // namespace plinthora::cli
