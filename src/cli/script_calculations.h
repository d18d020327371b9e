#pragma once
// The script statements of calculations, parameters and functions: the constructions Calculate,
// Function and Parameter, and the commands `value`, `calculator` and `set` on a parameter.
// Expression texts are typed into the calculator's token editor as keystrokes; "{NAME}" inserts a
// reference to the script object NAME as a click in the sketch would.

#include <span>
#include <vector>

#include "cli/script.h"

namespace plinthora::cli {

bool MakeCalculation(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);
bool MakeFunction(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);
bool MakeParameter(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made);

// value F X: {"name": F, "x": X, "value": ...} (null when undefined).
bool CommandValue(ScriptContext& ctx, std::span<const ScriptValue> args);
// calculator "TEXT": the editor's state after typing TEXT into an empty calculation, one JSON line.
bool CommandCalculator(ScriptContext& ctx, std::span<const ScriptValue> args);
// set NAME VALUE: a parameter's new value (display units).
bool CommandSetParameter(ScriptContext& ctx, std::span<const ScriptValue> args);

// The fields `print` adds for an object of class Calculation: "value", "units".
void PrintCalculationFields(std::ostream& out, const Sketch& sketch, const SketchObject& object);

}  // namespace plinthora::cli
