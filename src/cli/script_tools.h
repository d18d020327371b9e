#pragma once
// The script statements of custom tools:
//   tool create "NAME" from OBJ...    defines a tool from those objects (as the selection, in order)
//   tool apply "NAME" to OBJ...       applies it to objects matched to its givens in order
//   tool apply "NAME" at X Y ...      applies it by clicks at those sketch points, one per given
//   tool step "NAME" [OBJ...]         makes the next step (starting with the objects, or the selection)
//   tool rename "OLD" "NEW"           gives a tool of the document a new name
//   tool delete "NAME"                deletes a tool of the document
//   tools                             lists the tools of the document and of the tool folder
//   script "NAME"                     prints the tool's script view lines
// "R = tool apply ..." and "R = tool step ..." bind R to the objects the tool made or found.

#include <span>

#include "cli/script.h"

namespace plinthora::cli {

bool CommandToolCreate(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandToolApply(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandToolStep(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandToolRename(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandToolDelete(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandTools(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandScript(ScriptContext& ctx, std::span<const ScriptValue> args);

}  // namespace plinthora::cli
