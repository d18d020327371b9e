#pragma once
// The calculator's four pop-up menus (Values, Functions, Units, Equation) and the clicks on values
// and functions in the sketch while it is open. What each item is called, whether it can be chosen
// and what choosing it inserts is decided here; the dialog only shows the items and reports the
// choice, so the menus can be tested without a window.
//
// Every menu starts with its button's name, greyed, and a separator. An item that inserts a token
// replaces the editor's selection; a value or a function is referenced first (it becomes a parent
// of the expression's owner).

#include <string>
#include <vector>

#include "core/sketch.h"
#include "shell/calculator_editor.h"
#include "shell/calculator_host.h"

namespace plinthora {

enum class CalculatorMenu : int { kValues = 0, kFunctions = 1, kUnits = 2, kEquation = 3 };

struct CalculatorMenuItem {
  enum class Type : int {
    kTitle,          // the button's name, never enabled
    kSeparator,
    kToken,          // inserts `token` (the variable, π, e, a built-in function, a unit)
    kValue,          // references `object` and inserts the reference
    kFunction,       // references `object` and inserts its application
    kNewParameter,   // the dialog makes a new parameter, then inserts it as a value (InsertSketchObject)
    kEquation,       // makes `kind` the expression's kind
  };
  Type type = Type::kSeparator;
  std::string text;
  bool enabled = false;
  bool checked = false;  // kEquation: the current form
  ExpressionToken token = 0;
  SketchObject* object = nullptr;
  ExpressionKind kind = ExpressionKind::kCalculation;
};

// The button names, with their mnemonics.
[[nodiscard]] std::string CalculatorMenuTitle(CalculatorMenu menu);
// Whether the menu's button can be pressed now: Values and Functions where an operand can come,
// Units after a number, Equation for functions.
[[nodiscard]] bool CalculatorMenuEnabled(const CalculatorEditor& editor, CalculatorMenu menu);
// The menu's items, as they are now.
[[nodiscard]] std::vector<CalculatorMenuItem> CalculatorMenuItems(Sketch& sketch, const SketchCalculatorHost& host,
                                                                  const CalculatorEditor& editor, CalculatorMenu menu);

enum class CalculatorChoice : int {
  kDone = 0,          // inserted, or the kind changed
  kRefused = 1,       // a disabled item, a title or separator, or no more references
  kNewParameter = 2,  // the dialog must ask for the new parameter
};
[[nodiscard]] CalculatorChoice ChooseCalculatorItem(SketchCalculatorHost& host, CalculatorEditor& editor,
                                                    const CalculatorMenuItem& item);

// What a click on `object` in the sketch inserts while the calculator is open: a reference to a
// value (measurement, calculation, parameter), the application of a function; nothing for other
// objects, for the expression's own owner and what was made after it, or where no operand can come.
enum class SketchClickInserts : int { kNothing = 0, kValue = 1, kFunction = 2 };
[[nodiscard]] SketchClickInserts WhatAClickInserts(const SketchCalculatorHost& host, const CalculatorEditor& editor,
                                                   const SketchObject& object);
// Inserts it; false when it inserts nothing.
bool InsertSketchObject(SketchCalculatorHost& host, CalculatorEditor& editor, SketchObject& object);

}  // namespace plinthora
