#pragma once
// The script statements of action buttons:
//   b = Button(hide|show|animate, NAME...)     b = Button(move, P -> Q, ...)
//   b = Button(scroll, P)   b = Button(page, N)   b = Button(link, "URL")
//   b = Button(present, b1, b2, ... [, sequence|simultaneous])
//   press b     a click on the button; a link prints the address it would open instead of opening it
//   page new    adds a blank page after the last one and shows it
//   page N      shows page N (from 1)

#include <span>
#include <vector>

#include "cli/script.h"

namespace plinthora::cli {

bool MakeButton(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);
bool CommandPress(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandPageNew(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandPage(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandPageRemove(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandPageName(ScriptContext& ctx, std::span<const ScriptValue> args);
bool CommandPages(ScriptContext& ctx, std::span<const ScriptValue> args);

}  // namespace plinthora::cli
