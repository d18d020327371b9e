#pragma once
// The script statements of iteration:
//   R = Iterate(DEPTH, [S1 -> I1, S2 -> I2], [S1 -> J1], ..., options)
//       one bracket per map, each pairing a seed with its first image under that map (a seed left
//       out of a map keeps an empty cell); DEPTH a number, or the name of a value (Iterate To
//       Depth); options after the maps: final, random, points, nonpoints. R names the rule and
//       every iterated image made, in order.
//   T = TerminalPoint(IMG)      the terminal point of an iterated image of a point
//   depth R N                   the rule's depth

#include <ostream>
#include <span>
#include <vector>

#include "cli/script.h"

namespace plinthora::cli {

bool MakeIteration(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);
bool MakeTerminalPoint(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);
bool CommandDepth(ScriptContext& ctx, std::span<const ScriptValue> args);

}  // namespace plinthora::cli
