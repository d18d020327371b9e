/*
 * Builds the calculator's pop-up menus as plain item lists and carries out the chosen item.
 * CalculatorMenuItems reads the editor's flags and the host's Values and Functions. It labels
 * items from the calculator and units string lists by fixed item numbers. ChooseCalculatorItem
 * turns an item into an editor Insert, a SetKind, or a request for a new parameter. Sketch objects
 * go through InsertSketchObject, which references the object in the host first so that the
 * inserted token carries its parent index.
 */
#include "shell/calculator_menus.h"

#include "shell/string_lists.h"
#include "text/labels.h"
#include "text/mfs_write.h"
#include "values/measurements.h"

namespace plinthora {

namespace {

// Items of the calculator's string list.
constexpr int kFunctionNamesFirst = 0;  // the 13 built-in functions, in token order
// The loop below puts a separator after built-in function 5, splitting the first six built-ins
// from the rest.
constexpr int kArctanFunction = 5;      // a separator follows it in the Functions menu
// The variable's name for a kind is item 34 plus the kind's integer value, so kind 2 reads item
// 36.
constexpr int kVariableNamesFirst = 34;  // + expression kind
// The Equation menu reads items 38 to 41 for kinds 0 to 3.
constexpr int kExpressionKindsFirst = 38;  // "y = f(x)" ... by expression kind
constexpr int kNewParameterItem = 56;
constexpr int kConstantEItem = 57;
// Items of the units list: distance units from 3, angle units from 6.
constexpr int kDistanceUnitNamesFirst = 3;
// Distance units are items 3 to 5 and angle units are items 6 and 7, matching the 3- and 2-step
// loops below.
constexpr int kAngleUnitNamesFirst = 6;

std::string Item(int list, int item) { return std::string(ListString(list, item)); }

CalculatorMenuItem Title(CalculatorMenu menu) {
  CalculatorMenuItem title;
  title.type = CalculatorMenuItem::Type::kTitle;
  std::string text = CalculatorMenuTitle(menu);
  // Removing the mnemonic marker turns "E&quation" into "Equation" for the greyed title.
  std::erase(text, '&');
  title.text = std::move(text);
  return title;
}

// A default item has type kSeparator and enabled false, so it is a disabled separator.
CalculatorMenuItem Separator() { return CalculatorMenuItem{}; }

CalculatorMenuItem TokenItem(std::string text, ExpressionToken token, bool enabled) {
  CalculatorMenuItem item;
  item.type = CalculatorMenuItem::Type::kToken;
  item.text = std::move(text);
  item.token = token;
  item.enabled = enabled;
  return item;
}

// A value's formatted name as the sketch shows it; a function's label.
std::string NameOf(Sketch& sketch, SketchObject& object) {
  // A value prefers the plain text of its formatted measurement name. When that is missing or
  // empty, and always for functions, the label is used.
  if (!SketchCalculatorHost::IsFunction(object)) {
    const MfsTree name = MeasurementName(sketch, object);
    if (name) {
      std::string text = MfsPlainTextString(name.get());
      if (!text.empty()) return text;
    }
  }
  return LabelText(sketch, object);
}

}  // namespace

std::string CalculatorMenuTitle(CalculatorMenu menu) {
  static constexpr const char* kTitles[] = {"&Values", "&Functions", "&Units", "E&quation"};
  // The table is indexed by the enum's value, so its order must match kValues to kEquation.
  return kTitles[static_cast<int>(menu)];
}

bool CalculatorMenuEnabled(const CalculatorEditor& editor, CalculatorMenu menu) {
  switch (menu) {
    case CalculatorMenu::kValues:
    case CalculatorMenu::kFunctions: return editor.Flags().open;
    case CalculatorMenu::kUnits: return editor.Flags().units;
    // Equation depends only on the kind, not on the caret or the tokens.
    case CalculatorMenu::kEquation: return IsFunctionKind(editor.Kind());
  }
  // This is reached only for a value outside the four enumerators.
  return false;
}

std::vector<CalculatorMenuItem> CalculatorMenuItems(Sketch& sketch, const SketchCalculatorHost& host,
                                                    const CalculatorEditor& editor, CalculatorMenu menu) {
  std::vector<CalculatorMenuItem> items{Title(menu), Separator()};
  // Every operand item shares the open flag, so they are all enabled or disabled together.
  const bool operand = editor.Flags().open;
  switch (menu) {
    case CalculatorMenu::kValues: {
      // The variable item exists only for function kinds and is named for the current kind.
      if (IsFunctionKind(editor.Kind())) {
        items.push_back(TokenItem(Item(kListCalculator, kVariableNamesFirst + static_cast<int>(editor.Kind())),
                                  kTokenVariable, operand));
        items.push_back(Separator());
      }
      for (SketchObject* value : host.Values()) {
        CalculatorMenuItem item;
        item.type = CalculatorMenuItem::Type::kValue;
        item.text = NameOf(sketch, *value);
        item.object = value;
        item.enabled = operand;
        items.push_back(std::move(item));
      }
      CalculatorMenuItem parameter;
      parameter.type = CalculatorMenuItem::Type::kNewParameter;
      parameter.text = Item(kListCalculator, kNewParameterItem);
      parameter.enabled = operand;
      items.push_back(std::move(parameter));
      // π is written as its UTF-8 bytes.
      items.push_back(TokenItem("\xCF\x80", kTokenPi, operand));  // π
      items.push_back(TokenItem(Item(kListCalculator, kConstantEItem), kTokenE, operand));
      break;
    }
    case CalculatorMenu::kFunctions: {
      for (SketchObject* function : host.Functions()) {
        CalculatorMenuItem item;
        item.type = CalculatorMenuItem::Type::kFunction;
        item.text = NameOf(sketch, *function);
        item.object = function;
        item.enabled = operand;
        items.push_back(std::move(item));
      }
      // The separator appears only when sketch functions were listed above the built-ins.
      if (!host.Functions().empty()) items.push_back(Separator());
      for (int f = 0; f < kBuiltInFunctionCount; ++f) {
        items.push_back(TokenItem(Item(kListCalculator, kFunctionNamesFirst + f), FunctionToken(f), operand));
        if (f == kArctanFunction) items.push_back(Separator());
      }
      break;
    }
    case CalculatorMenu::kUnits: {
      const bool units = editor.Flags().units;
      // Tokens are kTokenDistanceUnit plus 0 to 2, all gated by the units flag rather than by
      // open.
      for (int unit = 0; unit < 3; ++unit)
        items.push_back(TokenItem(Item(kListUnits, kDistanceUnitNamesFirst + unit),
                                  static_cast<ExpressionToken>(kTokenDistanceUnit + unit), units));
      items.push_back(Separator());
      for (int unit = 0; unit < 2; ++unit)
        items.push_back(TokenItem(Item(kListUnits, kAngleUnitNamesFirst + unit),
                                  static_cast<ExpressionToken>(kTokenAngleUnit + unit), units));
      break;
    }
    case CalculatorMenu::kEquation: {
      const bool function = IsFunctionKind(editor.Kind());
      // All four kinds are listed. They are enabled only while the current kind is a function
      // kind, and then only the current one is checked.
      for (int kind = 0; kind < 4; ++kind) {
        CalculatorMenuItem item;
        item.type = CalculatorMenuItem::Type::kEquation;
        item.text = Item(kListCalculator, kExpressionKindsFirst + kind);
        item.kind = static_cast<ExpressionKind>(kind);
        item.enabled = function;
        item.checked = function && item.kind == editor.Kind();
        items.push_back(std::move(item));
      }
      break;
    }
  }
  return items;
}

CalculatorChoice ChooseCalculatorItem(SketchCalculatorHost& host, CalculatorEditor& editor,
                                      const CalculatorMenuItem& item) {
  // Titles and separators are built with enabled false, so they are refused here already. The
  // switch refuses them again whatever their flag.
  if (!item.enabled) return CalculatorChoice::kRefused;
  switch (item.type) {
    case CalculatorMenuItem::Type::kTitle:
    case CalculatorMenuItem::Type::kSeparator: return CalculatorChoice::kRefused;
    case CalculatorMenuItem::Type::kToken: editor.Insert(item.token); return CalculatorChoice::kDone;
    case CalculatorMenuItem::Type::kValue:
    case CalculatorMenuItem::Type::kFunction:
      if (item.object == nullptr) return CalculatorChoice::kRefused;
      return InsertSketchObject(host, editor, *item.object) ? CalculatorChoice::kDone : CalculatorChoice::kRefused;
    // Nothing is inserted here. The dialog creates the parameter and then inserts it through
    // InsertSketchObject.
    case CalculatorMenuItem::Type::kNewParameter: return CalculatorChoice::kNewParameter;
    case CalculatorMenuItem::Type::kEquation: editor.SetKind(item.kind); return CalculatorChoice::kDone;
  }
  return CalculatorChoice::kRefused;
}

SketchClickInserts WhatAClickInserts(const SketchCalculatorHost& host, const CalculatorEditor& editor,
                                     const SketchObject& object) {
  // Both the open flag and CanReference must hold. The object's type then picks an application or
  // a reference token.
  if (!editor.Flags().open || !host.CanReference(object)) return SketchClickInserts::kNothing;
  return SketchCalculatorHost::IsFunction(object) ? SketchClickInserts::kFunction : SketchClickInserts::kValue;
}

bool InsertSketchObject(SketchCalculatorHost& host, CalculatorEditor& editor, SketchObject& object) {
  const SketchClickInserts inserts = WhatAClickInserts(host, editor, object);
  if (inserts == SketchClickInserts::kNothing) return false;
  // This may append the object to the host's parents; it gives -1 when the list is full.
  const int index = host.Reference(&object);
  // Only indices from 0 to kMaxReferenceIndex become tokens.
  if (index < 0 || index > kMaxReferenceIndex) return false;
  editor.Insert(inserts == SketchClickInserts::kFunction ? ApplicationToken(index) : ReferenceToken(index));
  return true;
}

}  // namespace plinthora
