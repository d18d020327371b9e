// The calculator's pop-up menus and the clicks on values and functions in the sketch: what each
// item inserts, when it can be chosen, and which objects a click can name.

#include "shell/calculator_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/construction_table.h"
#include "support/sketch_fixture.h"
#include "values/calculations.h"
#include "values/expression_tokens.h"

namespace plinthora {
namespace {

// Fixture that gives each test one object of every sort: two points, the distance between them, a
// parameter t = 2, a y-of-x function and a calculation 1 + 2. The tests compare items, host lists
// and clicks against these by pointer.
class CalculatorMenus : public test::SketchTest {
 protected:
  void SetUp() override {
    // The sketch is made current before anything is built in it, and TearDown sets it back to
    // null.
    SetCurrentSketch(&sketch());
    a_ = Point(0, 0);
    b_ = Point(300, 400);
    distance_ = Make(Construction::kMeasureDistance, {a_, b_});
    parameter_ = NewParameter(sketch(), "t", 2, NumberUnit::kNone).object;
    ExpressionDraft square;
    square.kind = ExpressionKind::kYOfX;
    // Variable, times, variable: the function x·x in y-of-x form.
    square.tokens = {kTokenVariable, kTokenTimes, kTokenVariable};
    function_ = NewCalculation(sketch(), square).object;
    ExpressionDraft sum;
    sum.tokens = {1, kTokenPlus, 2};
    calculation_ = NewCalculation(sketch(), sum).object;
    // A fatal failure in SetUp skips the test body, so no test runs with a null object.
    ASSERT_NE(parameter_, nullptr);
    ASSERT_NE(function_, nullptr);
    ASSERT_NE(calculation_, nullptr);
  }
  void TearDown() override { SetCurrentSketch(nullptr); }

  // Returns true if any item satisfies the predicate; the auto&& parameter accepts any lambda.
  static bool Has(const std::vector<CalculatorMenuItem>& items, auto&& match) {
    return std::any_of(items.begin(), items.end(), match);
  }

  // Objects made by SetUp, used only as pointers to compare with menu items and host objects.
  SketchObject* a_ = nullptr;
  SketchObject* b_ = nullptr;
  SketchObject* distance_ = nullptr;
  SketchObject* parameter_ = nullptr;
  SketchObject* function_ = nullptr;
  SketchObject* calculation_ = nullptr;
};

// Every item that can be chosen puts what it names in place of the selection and nothing else:
// tokens as they are, values as references and functions as applications of the parent the
// host made of them. Titles and separators cannot be chosen.
TEST_F(CalculatorMenus, EachEnabledItemReplacesTheSelectionWithWhatItNames) {
  // Every menu is tried for both a calculation and a function, because the variable and the
  // Equation menu depend on the kind.
  for (const ExpressionKind kind : {ExpressionKind::kCalculation, ExpressionKind::kYOfX}) {
    for (const CalculatorMenu menu :
         {CalculatorMenu::kValues, CalculatorMenu::kFunctions, CalculatorMenu::kUnits, CalculatorMenu::kEquation}) {
      // Units are offered after a number; the other menus where an operand can come. The selected
      // "+" between two operands is replaced.
      const std::vector<ExpressionToken> start =
          menu == CalculatorMenu::kUnits ? std::vector<ExpressionToken>{2} : std::vector<ExpressionToken>{2, kTokenPlus, 3};
      // This host and editor only list the items. Each item is then chosen with a fresh host and
      // editor, so one choice never changes the tokens or the host objects the next choice starts
      // from.
      SketchCalculatorHost probe(sketch());
      CalculatorEditor probing(probe, kind, start);
      if (menu != CalculatorMenu::kUnits) {
        // Caret to 1, then extended to 2, selects the "+" in {2, +, 3}.
        probing.SetCaret(1, false);
        probing.SetCaret(2, true);
      }
      const std::vector<CalculatorMenuItem> items = CalculatorMenuItems(sketch(), probe, probing, menu);
      // At least a title, a separator and one real item.
      ASSERT_GE(items.size(), 3u);
      EXPECT_EQ(items[0].type, CalculatorMenuItem::Type::kTitle);
      EXPECT_FALSE(items[0].enabled);
      EXPECT_EQ(items[1].type, CalculatorMenuItem::Type::kSeparator);
      int chosen = 0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        const CalculatorMenuItem& item = items[i];
        SCOPED_TRACE(CalculatorMenuTitle(menu) + " item " + std::to_string(i) + " " + item.text);
        SketchCalculatorHost host(sketch());
        CalculatorEditor editor(host, kind, start);
        if (menu != CalculatorMenu::kUnits) {
          editor.SetCaret(1, false);
          editor.SetCaret(2, true);
        }
        const CalculatorChoice choice = ChooseCalculatorItem(host, editor, item);
        // A refused choice must leave the tokens exactly as they started.
        if (!item.enabled || item.type == CalculatorMenuItem::Type::kTitle ||
            item.type == CalculatorMenuItem::Type::kSeparator) {
          EXPECT_EQ(choice, CalculatorChoice::kRefused);
          EXPECT_EQ(editor.Tokens(), start);
          continue;
        }
        // A new parameter is handed back to the caller as kNewParameter, without touching the
        // tokens.
        if (item.type == CalculatorMenuItem::Type::kNewParameter) {
          EXPECT_EQ(choice, CalculatorChoice::kNewParameter);
          EXPECT_EQ(editor.Tokens(), start);
          continue;
        }
        ASSERT_EQ(choice, CalculatorChoice::kDone);
        ++chosen;
        // An equation item changes only the form; the tokens stay as they were.
        if (item.type == CalculatorMenuItem::Type::kEquation) {
          EXPECT_EQ(editor.Kind(), item.kind);
          EXPECT_EQ(editor.Tokens(), start);
          continue;
        }
        ExpressionToken expected = item.token;
        if (item.type == CalculatorMenuItem::Type::kValue || item.type == CalculatorMenuItem::Type::kFunction) {
          // The fresh host starts with no objects, so the chosen object becomes index 0. Its token
          // refers to that index: ReferenceToken(0) for a value, ApplicationToken(0) for a
          // function.
          ASSERT_EQ(host.Objects().size(), 1u);
          EXPECT_EQ(host.Objects()[0], item.object);
          expected = item.type == CalculatorMenuItem::Type::kValue ? ReferenceToken(0) : ApplicationToken(0);
        }
        std::vector<ExpressionToken> want = start;
        // A unit goes after the number, so {2} becomes {2, unit}. Any other item replaces the
        // selected "+", so {2, +, 3} becomes {2, item, 3}.
        if (menu == CalculatorMenu::kUnits) want.push_back(expected);
        else want[1] = expected;
        EXPECT_EQ(editor.Tokens(), want);
      }
      // Each menu had something to choose here (the Equation menu for functions only).
      if (menu != CalculatorMenu::kEquation || IsFunctionKind(kind)) {
        EXPECT_GT(chosen, 0) << CalculatorMenuTitle(menu);
      }
    }
  }
}

// What the menus offer: the page's values and functions, the variable for functions only, each
// built-in function once, π and e, a new parameter; each menu's button follows the editor's flags.
TEST_F(CalculatorMenus, TheMenusOfferThePagesValuesAndFunctionsAndFollowTheFlags) {
  SketchCalculatorHost host(sketch());
  CalculatorEditor calculation(host, ExpressionKind::kCalculation);
  const auto values = CalculatorMenuItems(sketch(), host, calculation, CalculatorMenu::kValues);
  // The measurement, the parameter and the calculation each appear as a value with a non-empty
  // title. The function appears only in the Functions menu.
  for (SketchObject* value : {distance_, parameter_, calculation_}) {
    EXPECT_TRUE(Has(values, [&](const CalculatorMenuItem& i) {
      return i.type == CalculatorMenuItem::Type::kValue && i.object == value && !i.text.empty();
    }));
  }
  EXPECT_FALSE(Has(values, [&](const CalculatorMenuItem& i) { return i.object == function_; }));
  // A calculation has no variable, so none is offered.
  EXPECT_FALSE(Has(values, [](const CalculatorMenuItem& i) { return i.token == kTokenVariable && i.type == CalculatorMenuItem::Type::kToken; }));
  EXPECT_TRUE(Has(values, [](const CalculatorMenuItem& i) { return i.type == CalculatorMenuItem::Type::kNewParameter; }));
  for (const ExpressionToken constant : {kTokenPi, kTokenE})
    EXPECT_TRUE(Has(values, [&](const CalculatorMenuItem& i) { return i.type == CalculatorMenuItem::Type::kToken && i.token == constant; }));

  // For x of y, the variable comes right after the title and separator and is named "y".
  CalculatorEditor function(host, ExpressionKind::kXOfY);
  const auto functionValues = CalculatorMenuItems(sketch(), host, function, CalculatorMenu::kValues);
  ASSERT_GE(functionValues.size(), 3u);
  EXPECT_EQ(functionValues[2].token, kTokenVariable);
  EXPECT_EQ(functionValues[2].text, "y");

  const auto functions = CalculatorMenuItems(sketch(), host, calculation, CalculatorMenu::kFunctions);
  EXPECT_TRUE(Has(functions, [&](const CalculatorMenuItem& i) {
    return i.type == CalculatorMenuItem::Type::kFunction && i.object == function_;
  }));
  // Exactly one token item for each built-in function, so no function is listed twice or left out.
  for (int f = 0; f < kBuiltInFunctionCount; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(std::count_if(functions.begin(), functions.end(),
                            [&](const CalculatorMenuItem& i) { return i.type == CalculatorMenuItem::Type::kToken && i.token == FunctionToken(f); }),
              1);
  }

  // The buttons, and every item that inserts, follow the flags as the tokens change.
  struct Case {
    const char* what;
    std::vector<ExpressionToken> tokens;
  };
  // Cases that end in a number, an operator, an opening and a closing, plus the empty case. Each
  // one changes whether an operand or a unit may follow.
  const Case cases[] = {{"empty", {}}, {"after a number", {2}}, {"after an operator", {2, kTokenPlus}},
                        {"after an opening", {kTokenOpen}}, {"after a closing", {kTokenOpen, 2, kTokenClose}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalculatorEditor editor(host, ExpressionKind::kYOfX, c.tokens);
    // The caret goes at the end, so the flags describe what may follow the last token.
    editor.SetCaret(static_cast<int>(c.tokens.size()), false);
    // Values and Functions follow the open flag, Units follow the units flag, and Equation stays
    // enabled for a function whatever the tokens are.
    EXPECT_EQ(CalculatorMenuEnabled(editor, CalculatorMenu::kValues), editor.Flags().open);
    EXPECT_EQ(CalculatorMenuEnabled(editor, CalculatorMenu::kFunctions), editor.Flags().open);
    EXPECT_EQ(CalculatorMenuEnabled(editor, CalculatorMenu::kUnits), editor.Flags().units);
    EXPECT_TRUE(CalculatorMenuEnabled(editor, CalculatorMenu::kEquation));
    for (const CalculatorMenu menu : {CalculatorMenu::kValues, CalculatorMenu::kFunctions, CalculatorMenu::kUnits}) {
      // Each item that inserts is enabled exactly when its menu's button is.
      for (const CalculatorMenuItem& item : CalculatorMenuItems(sketch(), host, editor, menu))
        if (item.type != CalculatorMenuItem::Type::kTitle && item.type != CalculatorMenuItem::Type::kSeparator) {
          EXPECT_EQ(item.enabled, CalculatorMenuEnabled(editor, menu)) << item.text;
        }
    }
  }
  // A calculation has no forms to switch between, so its Equation button is disabled.
  EXPECT_FALSE(CalculatorMenuEnabled(calculation, CalculatorMenu::kEquation));
}

// The Equation menu checks the current form and changes it.
TEST_F(CalculatorMenus, TheEquationMenuChecksTheCurrentFormAndChangesIt) {
  SketchCalculatorHost host(sketch());
  // The editor starts in y-of-x form, holding the lone variable.
  CalculatorEditor editor(host, ExpressionKind::kYOfX, {kTokenVariable});
  // Each step switches to a different form, and the last step returns to y-of-x.
  for (const ExpressionKind kind : {ExpressionKind::kROfTheta, ExpressionKind::kXOfY, ExpressionKind::kThetaOfR, ExpressionKind::kYOfX}) {
    const auto items = CalculatorMenuItems(sketch(), host, editor, CalculatorMenu::kEquation);
    // Exactly one form is checked, which is the current one.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const CalculatorMenuItem& i) { return i.checked; }), 1);
    const auto chosen = std::find_if(items.begin(), items.end(), [&](const CalculatorMenuItem& i) { return i.kind == kind; });
    ASSERT_NE(chosen, items.end());
    ASSERT_EQ(ChooseCalculatorItem(host, editor, *chosen), CalculatorChoice::kDone);
    EXPECT_EQ(editor.Kind(), kind);
    const auto after = CalculatorMenuItems(sketch(), host, editor, CalculatorMenu::kEquation);
    EXPECT_TRUE(std::find_if(after.begin(), after.end(), [&](const CalculatorMenuItem& i) { return i.kind == kind; })->checked);
    // Changing the form keeps the tokens.
    EXPECT_EQ(editor.Tokens(), std::vector<ExpressionToken>{kTokenVariable});
  }
}

// A click names values and functions, never the edited object, what was made after it, or other
// objects; naming the same object twice makes one parent.
TEST_F(CalculatorMenus, AClickInsertsValuesAndFunctionsItCanName) {
  // A measurement made after calculation_. While calculation_ is being edited, a click on this
  // object is refused.
  SketchObject* later = Make(Construction::kMeasureDistance, {b_, a_});
  struct Case {
    const char* what;
    SketchObject* object;
    SketchClickInserts newCalculation;
    SketchClickInserts editingTheCalculation;
  };
  // Each row gives what a click inserts into a new calculation and into calculation_ while it is
  // edited. An object cannot be named in itself or in anything made before it, and a point is
  // never named.
  const Case cases[] = {
      {"measurement", distance_, SketchClickInserts::kValue, SketchClickInserts::kValue},
      {"parameter", parameter_, SketchClickInserts::kValue, SketchClickInserts::kValue},
      {"function", function_, SketchClickInserts::kFunction, SketchClickInserts::kFunction},
      {"calculation", calculation_, SketchClickInserts::kValue, SketchClickInserts::kNothing},
      {"made after the edited one", later, SketchClickInserts::kValue, SketchClickInserts::kNothing},
      {"point", a_, SketchClickInserts::kNothing, SketchClickInserts::kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool editing : {false, true}) {
      // The second argument is the object being edited; nullptr means a new calculation.
      SketchCalculatorHost host(sketch(), editing ? calculation_ : nullptr);
      CalculatorEditor editor(host, ExpressionKind::kCalculation);
      const SketchClickInserts expected = editing ? c.editingTheCalculation : c.newCalculation;
      // The prediction and the insertion must agree: InsertSketchObject succeeds exactly when
      // WhatAClickInserts is not kNothing.
      EXPECT_EQ(WhatAClickInserts(host, editor, *c.object), expected);
      const bool inserted = InsertSketchObject(host, editor, *c.object);
      EXPECT_EQ(inserted, expected != SketchClickInserts::kNothing);
      // A refused click adds neither a token nor a host object.
      if (!inserted) {
        EXPECT_TRUE(editor.Tokens().empty());
        EXPECT_TRUE(host.Objects().empty());
        continue;
      }
      // The clicked object is the host's first object, index 0.
      const ExpressionToken token = expected == SketchClickInserts::kFunction ? ApplicationToken(0) : ReferenceToken(0);
      EXPECT_EQ(editor.Tokens(), std::vector<ExpressionToken>{token});
      // Where no operand can come (after a value), a click inserts nothing.
      if (expected == SketchClickInserts::kValue) {
        // After the reference, the caret follows an operand, so the same click is refused. After
        // "+" it is accepted again.
        EXPECT_EQ(WhatAClickInserts(host, editor, *c.object), SketchClickInserts::kNothing);
        editor.Insert(kTokenPlus);
        ASSERT_TRUE(InsertSketchObject(host, editor, *c.object));
        // Both references use index 0, so the repeated object was not added a second time. The
        // result {ref, +, ref} is a complete expression.
        EXPECT_EQ(editor.Tokens(), (std::vector<ExpressionToken>{token, kTokenPlus, token}));
        EXPECT_TRUE(editor.Flags().ok);
      }
      // In every accepted case, the host holds only the clicked object.
      EXPECT_EQ(host.Objects(), std::vector<SketchObject*>{c.object});
    }
  }
}

}  // namespace
}  // namespace plinthora
