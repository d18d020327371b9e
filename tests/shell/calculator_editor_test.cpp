// The calculator's token editor: enable flags from check-only compiles, typing with name
// completion, caret and selection, deleting paired openings, and the preview texts.

#include "shell/calculator_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/sketch.h"
#include "values/units.h"

namespace plinthora {
namespace {

// Two measured values ("m1" = 3, "m2" undefined) and, once referenced, the sketch's functions.
class TestHost final : public CalculatorHost {
 public:
  class HostParents final : public ExpressionParents {
   public:
    std::vector<std::string> names = {"m1", "m2"};
    std::vector<std::optional<double>> values = {3.0, std::nullopt};
    [[nodiscard]] int Count() const override { return static_cast<int>(names.size()); }
    [[nodiscard]] std::string Name(int index) const override { return names[static_cast<std::size_t>(index)]; }
    [[nodiscard]] bool Value(int index, double& value) const override {
      const std::optional<double>& v = values[static_cast<std::size_t>(index)];
      if (v) value = *v;
      return v.has_value();
    }
    [[nodiscard]] Dimension ValueDimension(int) const override { return {0, 1, false}; }
  };

  [[nodiscard]] const ExpressionParents& Parents() const override { return parents; }
  [[nodiscard]] std::vector<std::string> FunctionNames() const override { return functions; }
  int ReferenceFunction(int index) override {
    parents.names.push_back(functions[static_cast<std::size_t>(index)]);
    parents.values.push_back(std::nullopt);
    referenced.push_back(index);
    return parents.Count() - 1;
  }

  HostParents parents;
  std::vector<std::string> functions = {"f", "g1", "sum"};
  std::vector<int> referenced;
};

class CalculatorEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TheEngine().preferences.options;
    savedSeparator_ = TheEngine().preferences.decimalSeparator;
    savedSketch_ = SetCurrentSketch(nullptr);
    TheEngine().preferences.options.angleUnit = kUnitDegrees;
    TheEngine().preferences.options.distanceUnit = kUnitCentimetres;
    TheEngine().preferences.options.otherPrecision = 2;
    TheEngine().preferences.options.distancePrecision = 2;
  }
  void TearDown() override {
    TheEngine().preferences.options = saved_;
    TheEngine().preferences.decimalSeparator = savedSeparator_;
    SetCurrentSketch(savedSketch_);
  }

  // An editor after typing `keys`, one character at a time.
  CalculatorEditor Typed(std::string_view keys, ExpressionKind kind = ExpressionKind::kCalculation) {
    CalculatorEditor editor(host_, kind);
    for (char c : keys) (void)editor.Type(std::string_view(&c, 1));
    return editor;
  }

  TestHost host_;

 private:
  OptionsBlock saved_;
  std::string savedSeparator_;
  Sketch* savedSketch_ = nullptr;
};

using Tokens = std::vector<ExpressionToken>;

// The flags read as one string: each of digits, point, operators, minus, close, open, units,
// backspace, OK as its letter when enabled and "." when not.
std::string FlagString(const CalculatorFlags& f) {
  std::string s;
  for (const auto& [on, letter] : {std::pair{f.digits, 'd'}, {f.point, 'p'}, {f.operators, 'o'}, {f.minus, 'm'},
                                   {f.close, 'c'}, {f.open, 'n'}, {f.units, 'u'}, {f.backspace, 'b'}, {f.ok, 'K'}}) {
    s.push_back(on ? letter : '.');
  }
  return s;
}

TEST_F(CalculatorEditorTest, EnableFlagsFollowWhatCanComeNext) {
  struct Case {
    Tokens tokens;
    int caret;  // -1: at the end
    const char* flags;
  };
  const Case cases[] = {
      {{}, -1, "dp.m.n..."},                                        // empty: no operator, no ")", no OK
      {{2}, -1, "dpom.nubK"},                                       // "2": a point, an implied product, a unit
      {{2, kTokenPlus}, -1, "dp.m.n.b."},                           // "2 +": no operator, no ")"
      {{kTokenOpen, 2}, -1, "dpomcnubK"},                           // "(2": ")" and OK (implied)
      {{kTokenPi}, -1, "..om..ubK"},                                // pi: nothing multiplies a symbol
      {{2, kTokenAngleUnit + 1}, -1, "..om.n.bK"},                  // "2°": no second unit, no digit
      {{kTokenMinus}, -1, "dp.m.n.b."},                             // a negation waits for its operand
      {{2, kTokenClose, 3}, -1, "dpomcnub."},                       // repairing: ")" without partner before the caret
      {{2, kTokenClose, 3}, 1, "dpom.nub."},                        // the error lies after the caret: probe
      {{2, kTokenPlus, 3}, 0, "dp.m.n..K"},                         // caret at the start of a whole expression
      {{kTokenVariable}, -1, "dpomcnub."},                          // no variable in a calculation: repairing
  };
  for (const Case& c : cases) {
    CalculatorEditor editor(host_, ExpressionKind::kCalculation, c.tokens);
    if (c.caret >= 0) editor.SetCaret(c.caret, false);
    SCOPED_TRACE(::testing::Message() << "tokens " << ::testing::PrintToString(c.tokens) << ", caret "
                                      << editor.Caret());
    EXPECT_EQ(FlagString(editor.Flags()), c.flags);
  }
}

// Every flag agrees with what inserting its representative token would give: a keypad that is
// enabled never leads into a token the compiler cannot continue from.
TEST_F(CalculatorEditorTest, EnabledKeysKeepTheExpressionValid) {
  const ExpressionToken keys[] = {0, 5, kTokenDecimalPoint, kTokenOpen, kTokenClose, kTokenPi, kTokenE,
                                  kTokenPlus, kTokenMinus, kTokenTimes, kTokenPower, kTokenAngleUnit + 1,
                                  kTokenDistanceUnit + 1, FunctionToken(kFnSqrt), ReferenceToken(0)};
  auto enabled = [](const CalculatorFlags& f, ExpressionToken t) {
    if (IsDigitToken(t)) return f.digits;
    if (t == kTokenDecimalPoint) return f.point;
    if (t == kTokenMinus) return f.minus;
    if (IsOperatorToken(t)) return f.operators;
    if (t == kTokenClose) return f.close;
    if (IsAngleUnitToken(t) || IsDistanceUnitToken(t)) return f.units;
    return f.open;
  };
  std::uint32_t seed = 7;
  for (int round = 0; round < 400; ++round) {
    CalculatorEditor editor(host_, ExpressionKind::kCalculation);
    for (int step = 0; step < 12; ++step) {
      seed = seed * 1103515245u + 12345u;
      const ExpressionToken key = keys[(seed >> 16) % std::size(keys)];
      if (!enabled(editor.Flags(), key)) continue;
      editor.Insert(key);
      const CompileResult result = CheckExpression(editor.Tokens(), ExpressionKind::kCalculation, 2).result;
      SCOPED_TRACE(::testing::PrintToString(editor.Tokens()));
      ASSERT_TRUE(result == CompileResult::kOk || result == CompileResult::kUnclosed ||
                  result == CompileResult::kValueExpected)
          << static_cast<int>(result);
      EXPECT_EQ(editor.Flags().ok, result != CompileResult::kValueExpected);
    }
  }
}

TEST_F(CalculatorEditorTest, TypingWithNameCompletion) {
  struct Case {
    const char* keys;
    ExpressionKind kind;
    Tokens tokens;
    const char* buffer;
  };
  const auto calc = ExpressionKind::kCalculation;
  const ExpressionToken f = ApplicationToken(2);  // the first sketch function referenced becomes parent 2
  const Case cases[] = {
      {"s", calc, {}, "s"},                                        // sin, sqrt, sgn: wait
      {"si", calc, {FunctionToken(kFnSin)}, ""},
      {"sq", calc, {FunctionToken(kFnSqrt)}, ""},
      {"Arct", calc, {FunctionToken(kFnArctan)}, ""},              // names match in any case
      {"arc", calc, {}, "arc"},
      {"2+3", calc, {2, kTokenPlus, 3}, ""},
      {"2-3", calc, {2, kTokenMinus, 3}, ""},
      {"-2", calc, {kTokenMinus, 2}, ""},
      {"+", calc, {}, ""},                                         // no operator at the start
      {"2pe", calc, {2, kTokenPi}, ""},                            // no e right after pi
      {"e", calc, {kTokenE}, ""},
      {"(2))", calc, {kTokenOpen, 2, kTokenClose}, ""},            // the second ")" has no partner
      {"2cm", calc, {2, kTokenDistanceUnit + 1}, ""},
      {"2in", calc, {2, kTokenDistanceUnit + 2}, ""},
      {"30d", calc, {3, 0, kTokenAngleUnit + 1}, ""},
      {"1r", calc, {1}, "r"},                                      // round or radians
      {"1ra", calc, {1, kTokenAngleUnit + 0}, ""},
      {"c", calc, {FunctionToken(kFnCos)}, ""},                    // no unit at the start: only cos
      {"2c", calc, {2}, "c"},                                      // cos or cm
      {"2co", calc, {2, FunctionToken(kFnCos)}, ""},
      {"x", calc, {}, ""},                                         // no variable in a calculation
      {"x", ExpressionKind::kYOfX, {kTokenVariable}, ""},
      {"2x^2", ExpressionKind::kYOfX, {2, kTokenVariable, kTokenPower, 2}, ""},
      {"t", ExpressionKind::kROfTheta, {}, "t"},                   // theta, tan, trunc
      {"t+1", ExpressionKind::kROfTheta, {kTokenVariable, kTokenPlus, 1}, ""},
      {"ta", ExpressionKind::kROfTheta, {FunctionToken(kFnTan)}, ""},
      {"f", calc, {f}, ""},                                        // a sketch function
      {"g", calc, {f}, ""},                                        // g1, the only name with g
      {"su", calc, {f}, ""},                                       // "sum" (and no built-in name)
      {"zq", calc, {}, ""},                                        // nothing matches
      {"s2", calc, {2}, ""},                                       // a digit ends the name
      {"3.5", calc, {3, kTokenDecimalPoint, 5}, ""},
      // Names typed out in full: the letters after the completion belong to the name.
      {"30degrees", calc, {3, 0, kTokenAngleUnit + 1}, ""},
      {"2inches", calc, {2, kTokenDistanceUnit + 2}, ""},
      {"sqrt4)", calc, {FunctionToken(kFnSqrt), 4, kTokenClose}, ""},
      {"arctan1)", calc, {FunctionToken(kFnArctan), 1, kTokenClose}, ""},
      {"sie", calc, {FunctionToken(kFnSin), kTokenE}, ""},        // "e" does not continue "sin"
      {"si2in", calc, {FunctionToken(kFnSin), 2, kTokenDistanceUnit + 2}, ""},
      // ... unless they begin another name: "s" ends "cos" or begins "sin".
      {"cosi", calc, {FunctionToken(kFnCos), FunctionToken(kFnSin)}, ""},
      {"cossin", calc, {FunctionToken(kFnCos), FunctionToken(kFnSin)}, ""},
      {"arctarcs", calc, {FunctionToken(kFnArctan), FunctionToken(kFnArcsin)}, ""},
      {"arctanarcsin", calc, {FunctionToken(kFnArctan), FunctionToken(kFnArcsin)}, ""},
      // A function brings its own opening: "(" typed after it opens a second parenthesis, whose
      // partner the calculation implies when OK is pressed.
      {"sin(x)", ExpressionKind::kYOfX, {FunctionToken(kFnSin), kTokenOpen, kTokenVariable, kTokenClose}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    host_ = TestHost{};
    const CalculatorEditor editor = Typed(c.keys, c.kind);
    EXPECT_EQ(editor.Tokens(), c.tokens);
    EXPECT_EQ(editor.TypingBuffer(), c.buffer);
  }
  // A keypad press ends the name being typed.
  CalculatorEditor interrupted = Typed("s");
  interrupted.Insert(kTokenOpen);
  EXPECT_EQ(interrupted.TypingBuffer(), "");
  (void)interrupted.Type("i");
  EXPECT_EQ(interrupted.Tokens(), (Tokens{kTokenOpen}));

  // Return accepts only what OK would; Escape cancels.
  CalculatorEditor editor(host_, ExpressionKind::kCalculation);
  EXPECT_EQ(editor.Type("2"), CalculatorTyped::kHandled);
  EXPECT_EQ(editor.Type("+"), CalculatorTyped::kHandled);
  EXPECT_EQ(editor.Type("\r"), CalculatorTyped::kHandled);
  EXPECT_EQ(editor.Type("1"), CalculatorTyped::kHandled);
  EXPECT_EQ(editor.Type("\r"), CalculatorTyped::kAccept);
  EXPECT_EQ(editor.Type("\x1B"), CalculatorTyped::kCancel);
}

TEST_F(CalculatorEditorTest, TypingTheDecimalSeparatorAndBackspace) {
  TheEngine().preferences.decimalSeparator = ",";
  CalculatorEditor editor = Typed("2,5");
  EXPECT_EQ(editor.Tokens(), (Tokens{2, kTokenDecimalPoint, 5}));
  (void)editor.Type("\b");
  EXPECT_EQ(editor.Tokens(), (Tokens{2, kTokenDecimalPoint}));
}

TEST_F(CalculatorEditorTest, CaretAndSelection) {
  CalculatorEditor editor(host_, ExpressionKind::kCalculation, {1, kTokenPlus, 2, kTokenTimes, 3});
  EXPECT_EQ(editor.Caret(), 5);
  editor.Command(CalculatorCommand::kLeft, false);
  editor.Command(CalculatorCommand::kLeft, true);
  EXPECT_EQ(editor.Caret(), 3);
  EXPECT_EQ(editor.Anchor(), 4);
  editor.Command(CalculatorCommand::kLeft, true);
  EXPECT_EQ(editor.SelectionStart(), 2);
  EXPECT_EQ(editor.SelectionEnd(), 4);
  editor.Insert(7);  // replaces "2 *"
  EXPECT_EQ(editor.Tokens(), (Tokens{1, kTokenPlus, 7, 3}));
  EXPECT_EQ(editor.Caret(), 3);
  EXPECT_EQ(editor.Anchor(), 3);
  editor.Command(CalculatorCommand::kHome, true);
  EXPECT_EQ(editor.SelectionStart(), 0);
  EXPECT_EQ(editor.SelectionEnd(), 3);
  editor.Command(CalculatorCommand::kRight, false);  // collapses to the selection's end
  EXPECT_EQ(editor.Caret(), 3);
  EXPECT_EQ(editor.Anchor(), 3);
  editor.Command(CalculatorCommand::kEnd, false);
  editor.Command(CalculatorCommand::kRight, false);  // stays inside the tokens
  EXPECT_EQ(editor.Caret(), 4);
  editor.SetCaret(-5, false);
  EXPECT_EQ(editor.Caret(), 0);
  EXPECT_FALSE(editor.Flags().backspace);
  editor.SetCaret(2, true);
  editor.Command(CalculatorCommand::kDelete, false);  // removes the selection
  EXPECT_EQ(editor.Tokens(), (Tokens{7, 3}));
  EXPECT_EQ(editor.Caret(), 0);
}

TEST_F(CalculatorEditorTest, DeletingAnOpeningTakesItsImmediatePartner) {
  struct Case {
    Tokens tokens;
    int caret;
    CalculatorCommand command;
    Tokens after;
  };
  const ExpressionToken sin = FunctionToken(kFnSin);
  const Case cases[] = {
      {{2, kTokenTimes, sin, kTokenClose}, 3, CalculatorCommand::kBackspace, {2, kTokenTimes}},
      {{2, kTokenTimes, sin, kTokenClose}, 2, CalculatorCommand::kDelete, {2, kTokenTimes}},
      {{ApplicationToken(0), kTokenClose}, 1, CalculatorCommand::kBackspace, {}},
      {{kTokenOpen, kTokenClose, 5}, 1, CalculatorCommand::kBackspace, {5}},
      {{sin, 1, kTokenClose}, 1, CalculatorCommand::kBackspace, {1, kTokenClose}},       // not adjacent
      {{sin, kTokenClose}, 2, CalculatorCommand::kBackspace, {sin}},                     // ")" alone
      {{sin, kTokenClose}, 0, CalculatorCommand::kBackspace, {sin, kTokenClose}},        // nothing before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.tokens));
    CalculatorEditor editor(host_, ExpressionKind::kCalculation, c.tokens);
    editor.SetCaret(c.caret, false);
    editor.Command(c.command, false);
    EXPECT_EQ(editor.Tokens(), c.after);
  }
}

TEST_F(CalculatorEditorTest, PreviewTexts) {
  struct Case {
    Tokens tokens;
    ExpressionKind kind;
    CalculatorPreview::Shows shows;
    const char* text;
  };
  const auto calc = ExpressionKind::kCalculation;
  using S = CalculatorPreview::Shows;
  const Case cases[] = {
      {{2, kTokenPlus, 3}, calc, S::kExpression, "2 + 3 = 5.00"},
      {{kTokenOpen, 2, kTokenPlus, 3}, calc, S::kExpression, "2 + 3 = 5.00"},       // ")" implied
      {{2, kTokenPlus}, calc, S::kExpression, "2 ...?"},
      {{2, kTokenTimes, kTokenOpen, 1, kTokenPlus}, calc, S::kExpression, "2*1 ...?"},
      {{1, kTokenDivide, 0, kTokenMinus, 1, kTokenDivide, 0}, calc, S::kExpression, " = undefined"},
      {{ReferenceToken(1), kTokenPlus, 1}, calc, S::kExpression, "m2 + 1 = undefined"},
      {{ReferenceToken(0), kTokenTimes, 2}, calc, S::kExpression, "m1*2 = 6.00 cm"},
      {{kTokenClose}, calc, S::kNothing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.tokens));
    const CalculatorEditor editor(host_, c.kind, c.tokens);
    const CalculatorPreview preview = editor.Preview();
    EXPECT_EQ(preview.shows, c.shows);
    if (c.text[0] == ' ') {
      EXPECT_TRUE(preview.text.ends_with(c.text)) << preview.text;
    } else {
      EXPECT_EQ(preview.text, c.text);
    }
    EXPECT_EQ(preview.tree != nullptr, c.shows == S::kExpression);
  }
  const CalculatorPreview sum = CalculatorEditor(host_, calc, {2, kTokenPlus, 3}).Preview();
  EXPECT_TRUE(sum.complete);
  EXPECT_TRUE(sum.hasValue);
  EXPECT_EQ(sum.value, 5.0);

  const CalculatorPreview empty = CalculatorEditor(host_, calc).Preview();
  EXPECT_EQ(empty.shows, S::kHelp);
  EXPECT_EQ(empty.text,
            "\nCreate an expression using the keypad\nor keyboard and pop-up menus,\nor insert existing values and "
            "functions\nby clicking them in the sketch.");

  // 24 nested openings fill the operator stack; 23 still compile.
  for (const int depth : {23, 24}) {
    Tokens nested(static_cast<std::size_t>(depth), kTokenOpen);
    nested.push_back(1);
    nested.insert(nested.end(), static_cast<std::size_t>(depth), kTokenClose);
    const CalculatorPreview preview = CalculatorEditor(host_, calc, nested).Preview();
    SCOPED_TRACE(depth);
    if (depth == 24) {
      EXPECT_EQ(preview.shows, S::kTooComplex);
      EXPECT_EQ(preview.text,
                "\nThat expression is too complex.\nPlease simplify it or break it\ninto multiple expressions.");
    } else {
      EXPECT_EQ(preview.shows, S::kExpression);
      EXPECT_EQ(preview.text, "1 = 1.00");
    }
  }

  // Up to ten missing closing parentheses are implied.
  for (const int missing : {10, 11}) {
    Tokens unclosed(static_cast<std::size_t>(missing), kTokenOpen);
    unclosed.push_back(1);
    SCOPED_TRACE(missing);
    EXPECT_EQ(CalculatorEditor(host_, calc, unclosed).Preview().text, missing == 10 ? "1 = 1.00" : "");
  }

  // A function shows its name and variable first, and no value.
  const CalculatorPreview function =
      CalculatorEditor(host_, ExpressionKind::kYOfX, {kTokenVariable, kTokenPlus, 1}, "f").Preview();
  EXPECT_EQ(function.text, "f(x) = x + 1");
  EXPECT_FALSE(function.hasValue);
}

// Changing the kind re-reads the variable tokens and the flags.
TEST_F(CalculatorEditorTest, ChangingTheKind) {
  CalculatorEditor editor(host_, ExpressionKind::kYOfX, {2, kTokenVariable}, "f");
  EXPECT_TRUE(editor.Flags().ok);
  editor.SetKind(ExpressionKind::kCalculation);
  EXPECT_FALSE(editor.Flags().ok);
  editor.SetKind(ExpressionKind::kXOfY);
  EXPECT_TRUE(editor.Flags().ok);
  EXPECT_EQ(editor.Preview().text, "f(y) = 2*y");
}

}  // namespace
}  // namespace plinthora
