#pragma once
// The script statements of loci: the construction Locus, the command `samples`, and the fields
// `print` adds for objects that record samples.

#include <iosfwd>
#include <span>
#include <vector>

#include "cli/script.h"

namespace plinthora::cli {

// Locus(B, D): the locus of B as D moves along its path; Locus(B, D, K) names the path K. Made as
// Construct > Locus makes it from that selection.
bool MakeLocus(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);

// samples NAME: one JSON line per sample drawing visits, in order: "index", the traced shape's
// fields as `print` names them, and "joined" (a line runs to it from the previous sample).
// samples NAME N: gives the locus N samples as the user would (clamped, one undo step).
bool CommandSamples(ScriptContext& ctx, std::span<const ScriptValue> args);

// The fields `print` adds for an object that records samples: "samples" (the count drawing
// visits) and "bounds" ([left, top, right, bottom]).
void PrintSampleFields(std::ostream& out, const SketchObject& object);

}  // namespace plinthora::cli
