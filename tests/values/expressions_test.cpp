// Compiling editable tokens: every result code with the position it reports, the postfix program
// and its constants, implied products, the new parent list; the texts of tokens and expressions;
// the program written back as tokens and as web-page codes.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "values/expression_support.h"

namespace plinthora {
namespace {

using test::Compile;
using test::Evaluate;
using test::TestParent;
using test::TestParents;
using test::Tokens;

class Compiling : public test::ExpressionTest {};

// Repeat("(", 2) gives "( ( ": each copy is followed by one space. The doubled spaces that
// Repeat(" )", n) makes therefore fall between the words that Tokens splits.
std::string Repeat(std::string_view word, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) (s += word) += ' ';
  return s;
}

// Each case compiles its spelling with an IndexedParents of the given count and must give that
// result at that position. The position of a success is the token count: "2 pi" has two tokens and
// reports 2. A failure reports the offending token, or the token count when input ends too early:
// "2 +" stops at 2.
TEST_F(Compiling, ResultCodesAndPositions) {
  struct Case {
    std::string spelling;
    ExpressionKind kind;
    int parents;
    CompileResult result;
    int position;
  };
  const ExpressionKind calc = ExpressionKind::kCalculation;
  const ExpressionKind fx = ExpressionKind::kYOfX;
  // In the depth rows, Repeat("(", 23) + "1" + Repeat(" )", 23) has 23 + 1 + 23 = 47 tokens and
  // succeeds at 47. With 24 openings, the 24th sits at index 23 and fails there. A right-to-left
  // power chain keeps each "^" pending. "2" followed by 24 " ^ 2" fails at index 47, the 24th "^".
  const Case cases[] = {
      {"", calc, 0, CompileResult::kEmpty, 0},
      {"2 pi", calc, 0, CompileResult::kOk, 2},
      {"pi 2", calc, 0, CompileResult::kMisplaced, 1},  // no product after a symbol
      {"e 2", calc, 0, CompileResult::kMisplaced, 1},
      {"2 +", calc, 0, CompileResult::kValueExpected, 2},
      {"-", calc, 0, CompileResult::kValueExpected, 1},
      {"2 * ( 3 +", calc, 0, CompileResult::kValueExpected, 5},
      {"( 2", calc, 0, CompileResult::kUnclosed, 2},
      {"sin( 2", calc, 0, CompileResult::kUnclosed, 2},
      {"@0( 2", calc, 1, CompileResult::kUnclosed, 2},
      {"( ( 2 ) + 1", calc, 0, CompileResult::kUnclosed, 6},
      {"2 )", calc, 0, CompileResult::kUnopened, 1},
      {"( 2 ) ) + 3", calc, 0, CompileResult::kUnopened, 3},
      {".", calc, 0, CompileResult::kValueExpected, 1},  // a lone point at the end: a value is expected
      {". + 2", calc, 0, CompileResult::kMisplaced, 0},  // elsewhere it cannot stand
      {"2 * .", calc, 0, CompileResult::kValueExpected, 3},
      {"1.2.3", calc, 0, CompileResult::kMisplaced, 3},  // a second point ends the number
      {"( )", calc, 0, CompileResult::kMisplaced, 1},
      {"sin( )", calc, 0, CompileResult::kMisplaced, 1},
      {"#0 #0", calc, 1, CompileResult::kMisplaced, 1},   // two values in a row
      {"( 2 ) ( 3 )", calc, 0, CompileResult::kMisplaced, 3},
      {"x 2", fx, 0, CompileResult::kMisplaced, 1},
      {"#1", calc, 1, CompileResult::kMisplaced, 0},      // past the parent list
      {"2 + @3( 1 )", calc, 3, CompileResult::kMisplaced, 2},
      {"x", calc, 0, CompileResult::kMisplaced, 0},       // a calculation has no variable
      {"x", fx, 0, CompileResult::kOk, 1},
      {"deg", calc, 0, CompileResult::kMisplaced, 0},
      {"2 deg cm", calc, 0, CompileResult::kMisplaced, 2},
      {"2 + ?300", calc, 0, CompileResult::kMisplaced, 2},
      {"?8205 ( 2 )", calc, 0, CompileResult::kMisplaced, 0},  // function 13 does not exist
      {"2 ?4102 3", calc, 0, CompileResult::kMisplaced, 1},    // a stored end marker stands nowhere
      {"?65535", calc, 0, CompileResult::kMisplaced, 0},
      {"2 ^", calc, 0, CompileResult::kValueExpected, 2},
      // The stack holds the end marker and 24 more: the 24th opening fills it.
      {Repeat("(", 23) + "1" + Repeat(" )", 23), calc, 0, CompileResult::kOk, 47},
      {Repeat("(", 24) + "1" + Repeat(" )", 24), calc, 0, CompileResult::kTooComplex, 23},
      {Repeat("sin(", 24) + "1" + Repeat(" )", 24), calc, 0, CompileResult::kTooComplex, 23},
      {Repeat("-", 24) + "1", calc, 0, CompileResult::kTooComplex, 23},
      {"2" + Repeat(" ^ 2", 23), calc, 0, CompileResult::kOk, 47},
      {"2" + Repeat(" ^ 2", 24), calc, 0, CompileResult::kTooComplex, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    const std::vector<ExpressionToken> tokens = Tokens(c.spelling);
    // Only the count matters here: references "#k" and applications "@k(" are valid for k below
    // it, and nothing in this table gives identities.
    const IndexedParents parents(c.parents);
    const CompileOutput output = CompileExpression(tokens, c.kind, parents);
    EXPECT_EQ(output.result, c.result);
    EXPECT_EQ(output.position, c.position);
    // The check-only compile runs the same grammar.
    const CompileCheck check = CheckExpression(tokens, c.kind, c.parents);
    EXPECT_EQ(check.result, c.result);
    EXPECT_EQ(check.position, c.position);
    // A failed compile leaves no partial program and no renumbered tokens, so nothing half-built
    // can be kept by a caller.
    if (c.result != CompileResult::kOk) {
      EXPECT_TRUE(output.compiled.tokens.empty());
      EXPECT_TRUE(output.tokens.empty());
    }
  }
}

// Compiled tokens spelled for comparison: "c0" constant entry 0, "a1" angle, "d1" distance, "v0"
// parent value, "f7" function, "@0" application, "+ - * / ^ neg" operators.
std::string Program(const CompiledExpression& compiled) {
  // Classes are spelled as the comment above lists. A class not in the switch prints "?", so an
  // unexpected class shows up in the string comparison instead of being dropped.
  std::string s;
  for (const CompiledToken t : compiled.tokens) {
    if (!s.empty()) s += ' ';
    const int i = CompiledIndexOf(t);
    switch (CompiledClassOf(t)) {
      // at() throws for an operator index past "neg", which fails the test instead of reading past
      // the six names.
      case kClassOperator: s += std::vector<std::string>{"+", "-", "*", "/", "^", "neg"}.at(static_cast<std::size_t>(i)); break;
      case kClassFunction: s += "f" + std::to_string(i); break;
      case kClassConstant: s += "c" + std::to_string(i); break;
      case kClassAngle: s += "a" + std::to_string(i); break;
      case kClassDistance: s += "d" + std::to_string(i); break;
      case kClassValue: s += "v" + std::to_string(i); break;
      case kClassApplication: s += "@" + std::to_string(i); break;
      default: s += "?"; break;
    }
  }
  return s;
}

// Each case gives the expected postfix spelling and the constant table it indexes. Equal constants
// are stored once: in "2 ^ 3 ^ 2" both 2s are c0, so the table is {2, 3}.
TEST_F(Compiling, PostfixProgramsAndConstants) {
  struct Case {
    const char* spelling;
    ExpressionKind kind;
    const char* program;
    std::vector<double> constants;
  };
  const ExpressionKind calc = ExpressionKind::kCalculation;
  const ExpressionKind fx = ExpressionKind::kYOfX;
  const Case cases[] = {
      {"2 + 3 * 4", calc, "c0 c1 c2 * +", {2, 3, 4}},
      {"2 * 3 + 4", calc, "c0 c1 * c2 +", {2, 3, 4}},
      {"8 - 4 - 2", calc, "c0 c1 - c2 -", {8, 4, 2}},           // left to right
      {"8 / 4 / 2", calc, "c0 c1 / c2 /", {8, 4, 2}},
      {"2 ^ 3 ^ 2", calc, "c0 c1 c0 ^ ^", {2, 3}},              // right to left; equal values share
      {"- 2 ^ 2", calc, "c0 c0 ^ neg", {2}},                     // -(2^2)
      {"2 ^ - 3", calc, "c0 c1 neg ^", {2, 3}},                  // 2^(-3)
      {"neg 2 * 3", calc, "c0 neg c1 *", {2, 3}},
      {"2 pi", calc, "c0 c1 *", {2, kExpressionPi}},             // implied product
      {"3 ( 1 + 2 )", calc, "c0 c1 c2 + *", {3, 1, 2}},
      {"2 sin( 30 )", calc, "c0 c1 f0 *", {2, 30}},
      {"2 x", fx, "c1 c0 *", {0, 2}},                            // entry 0 is the variable
      {"0 + x", fx, "c1 c0 +", {0, 0}},                          // constants start at entry 1 in functions
      {"2 e", calc, "c0 c1 *", {2, kExpressionE}},
      {"12.25", calc, "c0", {12.25}},
      {"2.", calc, "c0", {2}},
      {".5", calc, "c0", {0.5}},
      {"30 deg", calc, "a0", {30 * kDegreesToRadians}},          // held in radians
      {"1 rad", calc, "a0", {1}},
      {"2 in", calc, "d0", {192}},                               // held in pixels (96 per inch)
      {"2 cm pi", calc, "d0 c1 *", {2 * 96 / 2.54, kExpressionPi}},  // a product after the unit
      {"abs( 2 ) + sqrt( 4 )", calc, "c0 f6 c1 f7 +", {2, 4}},
  };
  // The kind is passed through to the compiled program and checked at the end of each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    // No parents are given, so any reference in a spelling here would fail to compile.
    const CompileOutput output = Compile(c.spelling, IndexedParents(0), c.kind);
    ASSERT_EQ(output.result, CompileResult::kOk);
    EXPECT_EQ(Program(output.compiled), c.program);
    ASSERT_EQ(output.compiled.constants.size(), c.constants.size());
    for (std::size_t i = 0; i < c.constants.size(); ++i) {
      // The tolerance is relative to the expected constant. The variable's slot 0 in a y(x)
      // program, expected as 0, must therefore match exactly: 1e-12 × |0| = 0.
      EXPECT_NEAR(output.compiled.constants[i], c.constants[i], 1e-12 * std::fabs(c.constants[i]));
    }
    EXPECT_EQ(output.compiled.kind, c.kind);
  }
}

// EXPECT_EQ is exact, so the expected value is rebuilt with the same steps. It starts from 1234
// and adds 5 × 0.1, then 6 × 0.01, and so on, with the factor multiplied by 0.1 each time. The
// literal 1234.5678 is not what is compared.
TEST_F(Compiling, DigitsAccumulateAsTyped) {
  // Before the point 10v + d; after it each digit adds d times a running factor of 0.1.
  const CompileOutput output = Compile("1234.5678", IndexedParents(0));
  ASSERT_EQ(output.result, CompileResult::kOk);
  double expected = 1234;
  double factor = 1;
  for (int d : {5, 6, 7, 8}) {
    factor *= 0.1;
    expected += d * factor;
  }
  EXPECT_EQ(output.compiled.constants.at(0), expected);
  // "pi" and "e" are compared exactly against these literals, so the compiler must store precisely
  // these values.
  EXPECT_EQ(Compile("pi", IndexedParents(0)).compiled.constants.at(0), 3.1415926535898);
  EXPECT_EQ(Compile("e", IndexedParents(0)).compiled.constants.at(0), 2.7182818284591);
}

// Three distinct identities, so each position is its own object. In "#2 + #0 * #2 + @1( #0 )",
// first references come in the order 2, 0, 1, giving parents {2, 0, 1}. The tokens become #0, #1
// and @2, and the application takes its argument before @2 in the program.
TEST_F(Compiling, ParentListFollowsFirstReference) {
  int a = 0, b = 0, c = 0;
  TestParents parents({{.name = "a", .identity = &a}, {.name = "b", .identity = &b}, {.name = "c", .identity = &c}});
  const CompileOutput output = Compile("#2 + #0 * #2 + @1( #0 )", parents);
  ASSERT_EQ(output.result, CompileResult::kOk);
  EXPECT_EQ(output.parents, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(output.tokens, Tokens("#0 + #1 * #0 + @2( #1 )"));
  EXPECT_EQ(Program(output.compiled), "v0 v1 v0 * + v1 @2 +");

  // An object named at two positions is one entry.
  TestParents twice({{.name = "m", .identity = &a}, {.name = "m", .identity = &a}, {.name = "n", .identity = &b}});
  const CompileOutput once = Compile("#1 + #0 + #2 + #1", twice);
  ASSERT_EQ(once.result, CompileResult::kOk);
  EXPECT_EQ(once.parents, (std::vector<int>{1, 2}));
  EXPECT_EQ(once.tokens, Tokens("#0 + #0 + #1 + #0"));

  // A pinned object takes position 0 whether or not the tokens name it.
  const CompileOutput pinnedListed = CompileExpression(Tokens("#0 * #2"), ExpressionKind::kYOfX, parents, &c);
  ASSERT_EQ(pinnedListed.result, CompileResult::kOk);
  EXPECT_EQ(pinnedListed.parents, (std::vector<int>{2, 0}));
  EXPECT_EQ(pinnedListed.tokens, Tokens("#1 * #0"));
  int elsewhere = 0;
  // The pinned identity is in no position, so entry 0 is -1. #1 then lands on entry 1, and its
  // token keeps the same number.
  const CompileOutput pinnedOutside = CompileExpression(Tokens("#1"), ExpressionKind::kYOfX, parents, &elsewhere);
  ASSERT_EQ(pinnedOutside.result, CompileResult::kOk);
  EXPECT_EQ(pinnedOutside.parents, (std::vector<int>{-1, 1}));
  EXPECT_EQ(pinnedOutside.tokens, Tokens("#1"));

  // Nothing referenced: no parents; a failed compile gives none either.
  EXPECT_TRUE(Compile("2 + 3", parents).parents.empty());
  EXPECT_TRUE(Compile("#0 +", parents).parents.empty());
}

// Random token sequences drawn from every kind of code: the compiler answers each with a result
// and a position inside the sequence, the check-only compile agrees, and a success renumbers the
// references to a list of distinct objects in order of first reference.
TEST_F(Compiling, AnyTokenSequenceGetsAnAnswer) {
  // The alphabet mixes valid codes with ones that can never compile: a reference past three
  // parents, the end marker, 300 and 0xFFFF. This way unknown codes meet every grammar state.
  const ExpressionToken alphabet[] = {0,     1,     5,     9,     kTokenDecimalPoint, kTokenOpen, kTokenClose,
                                      kTokenPi, kTokenE, kTokenVariable, kTokenAngleUnit + 1, kTokenDistanceUnit + 2,
                                      kTokenPlus, kTokenMinus, kTokenTimes, kTokenDivide, kTokenPower, kTokenNegate,
                                      kTokenEnd, kTokenFunction + 3, kTokenFunction + 7, kTokenReference,
                                      kTokenReference + 1, kTokenReference + 2, kTokenReference + 9,
                                      kTokenApplication + 1, 300, 0xFFFF};
  int a = 0, b = 0;
  // Positions 0 and 2 share &a, so successes also exercise merging of duplicates.
  TestParents parents({{.identity = &a}, {.identity = &b}, {.identity = &a}});
  std::mt19937 random(14);
  int successes = 0;
  for (int round = 0; round < 20000; ++round) {
    // Lengths run from 0 to 12, so the empty sequence is drawn too.
    std::vector<ExpressionToken> tokens(std::uniform_int_distribution<std::size_t>(0, 12)(random));
    for (auto& t : tokens) t = alphabet[std::uniform_int_distribution<std::size_t>(0, std::size(alphabet) - 1)(random)];
    // Kind values 0 through 5 are drawn, including calculations, where the variable token is
    // misplaced.
    const auto kind = static_cast<ExpressionKind>(std::uniform_int_distribution<int>(0, 5)(random));
    const CompileOutput output = CompileExpression(tokens, kind, parents);
    const CompileCheck check = CheckExpression(tokens, kind, parents.Count());
    ASSERT_EQ(output.result, check.result);
    ASSERT_EQ(output.position, check.position);
    // Whatever the result, the position lies within the sequence, with its size as the largest
    // value.
    ASSERT_GE(output.position, 0);
    ASSERT_LE(output.position, static_cast<int>(tokens.size()));
    if (output.result != CompileResult::kOk) continue;
    ++successes;
    ASSERT_EQ(output.tokens.size(), tokens.size());
    // Distinct entries must name distinct objects, so inserting the identities loses none.
    std::set<const void*> identities;
    for (int old : output.parents) identities.insert(parents.Identity(old));
    ASSERT_EQ(identities.size(), output.parents.size());
    // Renumbered references must introduce indexes in order. Each index is either one already seen
    // or exactly the next new one, and the last new index equals the list length.
    int nextNew = 0;
    for (ExpressionToken t : output.tokens) {
      if (!IsReferenceToken(t) && !IsApplicationToken(t)) continue;
      const int k = ParentIndexOf(t);
      ASSERT_LE(k, nextNew);  // first references appear in order
      if (k == nextNew) ++nextNew;
    }
    ASSERT_EQ(nextNew, static_cast<int>(output.parents.size()));
    // Every constant-like index must fall inside the constant table, and every value or
    // application index inside the new parent list.
    for (CompiledToken t : output.compiled.tokens) {
      const int cls = CompiledClassOf(t);
      if (cls == kClassConstant || cls == kClassAngle || cls == kClassDistance) {
        ASSERT_LT(static_cast<std::size_t>(CompiledIndexOf(t)), output.compiled.constants.size());
      }
      if (cls == kClassValue || cls == kClassApplication) {
        ASSERT_LT(CompiledIndexOf(t), static_cast<int>(output.parents.size()));
      }
    }
  }
  EXPECT_GT(successes, 500);  // the alphabet reaches the grammar, not only its errors
}

// Digits repeat i % 10, so only ten distinct constants exist. Each digit 0 through 9 occurs 3000
// times, giving 3000 × 45 = 135000.
TEST_F(Compiling, LongSequencesAreBounded) {
  // A sum of 30000 terms compiles without depth: the operator stack never grows past 2.
  std::vector<ExpressionToken> sum;
  for (int i = 0; i < 30000; ++i) {
    if (i > 0) sum.push_back(kTokenPlus);
    sum.push_back(static_cast<ExpressionToken>(i % 10));
  }
  const CompileOutput output = CompileExpression(sum, ExpressionKind::kCalculation, IndexedParents(0));
  ASSERT_EQ(output.result, CompileResult::kOk);
  EXPECT_EQ(output.compiled.constants.size(), 10u);
  EXPECT_EQ(EvaluateExpression(output.compiled, NoParents()), 3000.0 * 45);

  // More distinct constants than a compiled token can index.
  std::vector<ExpressionToken> distinct;
  // The numbers 0 through 4199 are all distinct, so the constant table outgrows what a compiled
  // token can index. This fails as kNoMemory, not as a grammar error.
  for (int i = 0; i < 4200; ++i) {
    if (i > 0) distinct.push_back(kTokenPlus);
    for (char c : std::to_string(i)) distinct.push_back(static_cast<ExpressionToken>(c - '0'));
  }
  EXPECT_EQ(CompileExpression(distinct, ExpressionKind::kCalculation, IndexedParents(0)).result,
            CompileResult::kNoMemory);
  // One token past kMaxExpressionTokens is refused as kNoMemory even though it spells a single
  // number of ones.
  EXPECT_EQ(CompileExpression(std::vector<ExpressionToken>(kMaxExpressionTokens + 1, 1), ExpressionKind::kCalculation,
                              IndexedParents(0))
                .result,
            CompileResult::kNoMemory);
}

// ---- texts ----

TEST_F(Compiling, TokenTexts) {
  // Reference texts come from these names by position: #0 prints "AB", and @1( prints "f(".
  TestParents parents({{.name = "AB"}, {.name = "f"}});
  struct Case {
    ExpressionToken token;
    ExpressionKind kind;
    const char* text;
  };
  // Unit words carry a leading space and the degree signs none. The variable's letter depends on
  // the kind, with none in a calculation. Unknown codes and the end marker print as empty text.
  const Case cases[] = {
      {7, ExpressionKind::kCalculation, "7"},
      {kTokenDecimalPoint, ExpressionKind::kCalculation, "."},
      {kTokenOpen, ExpressionKind::kCalculation, "("},
      {kTokenClose, ExpressionKind::kCalculation, ")"},
      {kTokenPi, ExpressionKind::kCalculation, "Pi"},
      {kTokenE, ExpressionKind::kCalculation, "e"},
      {kTokenVariable, ExpressionKind::kYOfX, "x"},
      {kTokenVariable, ExpressionKind::kXOfY, "y"},
      {kTokenVariable, ExpressionKind::kROfTheta, "theta"},
      {kTokenVariable, ExpressionKind::kThetaOfR, "r"},
      {kTokenVariable, ExpressionKind::kCalculation, ""},
      {kTokenAngleUnit, ExpressionKind::kCalculation, " radians"},
      {kTokenAngleUnit + 1, ExpressionKind::kCalculation, "\u00B0"},
      {kTokenAngleUnit + 2, ExpressionKind::kCalculation, "\u00B0"},
      {kTokenDistanceUnit, ExpressionKind::kCalculation, " pixels"},
      {kTokenDistanceUnit + 1, ExpressionKind::kCalculation, " cm"},
      {kTokenDistanceUnit + 2, ExpressionKind::kCalculation, " in."},
      {kTokenPlus, ExpressionKind::kCalculation, "+"},
      {kTokenMinus, ExpressionKind::kCalculation, "-"},
      {kTokenTimes, ExpressionKind::kCalculation, "*"},
      {kTokenDivide, ExpressionKind::kCalculation, "/"},
      {kTokenPower, ExpressionKind::kCalculation, "^"},
      {kTokenNegate, ExpressionKind::kCalculation, "-"},
      {FunctionToken(kFnArcsin), ExpressionKind::kCalculation, "Arcsin("},
      {FunctionToken(kFnTrunc), ExpressionKind::kCalculation, "trunc("},
      {kTokenReference, ExpressionKind::kCalculation, "AB"},
      {kTokenApplication + 1, ExpressionKind::kCalculation, "f("},
      {kTokenEnd, ExpressionKind::kCalculation, ""},
      {300, ExpressionKind::kCalculation, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(TokenText(c.token, c.kind, &parents), c.text);
  }
  // Without a parent list a reference has no name to print and gives empty text.
  EXPECT_EQ(TokenText(kTokenReference, ExpressionKind::kCalculation), "");
  // The decimal point is printed with the separator preference, not a fixed ".".
  TheEngine().preferences.decimalSeparator = ",";
  EXPECT_EQ(TokenText(kTokenDecimalPoint, ExpressionKind::kCalculation), ",");
}

// Tokens are joined without spaces, and units print as in TokenText, so "30 deg" becomes "30°".
TEST_F(Compiling, PlainTextOfExpressions) {
  TestParents parents({{.name = "m1"}, {.name = "g"}});
  EXPECT_EQ(ExpressionToPlainText(Tokens("2 * #0 + sin( 30 deg )"), ExpressionKind::kCalculation, &parents),
            "2*m1+sin(30\u00B0)");
  const PlainTextHead head{.name = "f"};
  // The head prints the name, then the kind's variable in parentheses, then "=". In r(theta) the
  // variable token also prints as "theta".
  EXPECT_EQ(ExpressionToPlainText(Tokens("x ^ 2 + @1( x )"), ExpressionKind::kYOfX, &parents, &head), "f(x)=x^2+g(x)");
  EXPECT_EQ(ExpressionToPlainText(Tokens("2 x"), ExpressionKind::kROfTheta, &parents, &head), "f(theta)=2theta");
  const PlainTextHead derivative{.name = "f'", .derivativeOf = "f"};
  // A derivative head replaces the body: the tokens "3 x ^ 2" do not appear in the text.
  EXPECT_EQ(ExpressionToPlainText(Tokens("3 x ^ 2"), ExpressionKind::kYOfX, &parents, &derivative), "f'(x)= d/dx f");
  // A calculation has no head.
  EXPECT_EQ(ExpressionToPlainText(Tokens("1 + 2"), ExpressionKind::kCalculation, &parents, &head), "1+2");
}

// A missing value means the text gives no number, whether the text is malformed, empty or
// evaluates to 0/0.
TEST_F(Compiling, TextToValue) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const double pi = kExpressionPi;
  const Case cases[] = {
      {"2+3", 5},
      {" 2 + 3 ", 5},
      {"2*Pi", 2 * pi},
      {"2PI", 2 * pi},       // "P" and "I" together are pi, and a number before it multiplies
      {"p", pi},
      {"\xCF\x80/2", pi / 2},  // the pi character
      {"pi", std::nullopt},  // a lower-case "pi" is not a word of number fields
      {"e", kExpressionE},
      {"3(2)", 6},
      {"-2^2", -4},
      {"2^-1", 0.5},
      {"1.5e", 1.5 * kExpressionE},
      {"1/0", std::numeric_limits<double>::infinity()},
      {"-1/0", -std::numeric_limits<double>::infinity()},
      {"0/0", std::nullopt},
      {"", std::nullopt},
      {"2x", std::nullopt},
      {"2+", std::nullopt},
      {"(-8)^(1/3)", -2},
      {"1,5", std::nullopt},  // "," is no decimal point while the separator is "."
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> value = TextToValue(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    // Infinities are compared exactly. EXPECT_NEAR would subtract infinity from infinity, and the
    // NaN result fails any tolerance.
    if (value && std::isinf(*c.value)) {
      EXPECT_EQ(*value, *c.value);
    } else if (value) {
      // The tolerance is absolute near zero and relative above 1: for -4 it is 4e-12.
      EXPECT_NEAR(*value, *c.value, 1e-12 * std::max(1.0, std::fabs(*c.value)));
    }
  }
  // After switching to ",", "1,5" now reads as 1.5, while "." still reads as the point.
  TheEngine().preferences.decimalSeparator = ",";
  EXPECT_EQ(TextToValue("1,5"), 1.5);
  EXPECT_EQ(TextToValue("1.5"), 1.5);  // "." always reads as the point
}

// The plain text of tokens is what number fields read back: the same tokens, the same value.
TEST_F(Compiling, PlainTextReadsBackAsTheSameTokens) {
  // The seed is fixed so a failing round repeats. Formulas without functions need no parent list,
  // so nullptr serves the printing.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const auto formula = test::RandomFormula(random, {.functions = false});
    std::vector<ExpressionToken> tokens = test::FormulaTokens(*formula, true, &random);
    for (auto& t : tokens) {
      if (t == kTokenNegate) t = kTokenMinus;  // both print as "-", which reads back as the minus
    }
    const std::string text = ExpressionToPlainText(tokens, ExpressionKind::kCalculation, nullptr);
    SCOPED_TRACE(text);
    // Reading back must restore every token, not just the value.
    ASSERT_EQ(TextToTokens(text), tokens);
    const CompileOutput output = CompileExpression(tokens, ExpressionKind::kCalculation, IndexedParents(0));
    ASSERT_EQ(output.result, CompileResult::kOk);
    // Both tolerances are zero, so the text and the compiled tokens must give the same outcome
    // exactly.
    EXPECT_TRUE(test::SameOutcome(TextToValue(text), EvaluateExpression(output.compiled, NoParents()), 0, 0));
  }
}

// ---- the program written back ----

TEST_F(Compiling, CompiledToEditableCases) {
  // Writing back puts the later operand of a sum or product first. It adds parentheses only where
  // the order of evaluation needs them: the left-nested difference drops them, and the
  // right-nested one keeps them.
  struct Case {
    const char* spelling;
    ExpressionKind kind;
    const char* written;
  };
  const ExpressionKind calc = ExpressionKind::kCalculation;
  const ExpressionKind fx = ExpressionKind::kYOfX;
  // Very large or very small constants come back as a mantissa times a power of ten inside
  // parentheses, with a negative exponent written through "neg".
  const Case cases[] = {
      {"2 + 3", calc, "3 + 2"},                      // sums and products: the later operand first
      {"2 * 3", calc, "3 * 2"},
      {"2 - 3", calc, "2 - 3"},                      // differences keep their order
      {"2 / 3", calc, "2 / 3"},
      {"2 ^ 3", calc, "2 ^ 3"},
      {"( 2 + 3 ) * 4", calc, "4 * ( 3 + 2 )"},
      {"2 - ( 3 - 4 )", calc, "2 - ( 3 - 4 )"},
      {"( 2 - 3 ) - 4", calc, "2 - 3 - 4"},
      {"2 ^ 3 ^ 2", calc, "2 ^ 3 ^ 2"},
      {"( 2 ^ 3 ) ^ 2", calc, "( 2 ^ 3 ) ^ 2"},
      {"- 2 ^ 2", calc, "neg 2 ^ 2"},
      {"( - 2 ) ^ 2", calc, "( neg 2 ) ^ 2"},
      {"- ( 2 + 3 )", calc, "neg ( 3 + 2 )"},
      {"2 pi", calc, "pi * 2"},
      {"e", calc, "e"},
      {"sin( x ) + @0( x )", fx, "@0( x ) + sin( x )"},
      {"#0 * 1.5", calc, "1.5 * #0"},
      {"150000000000000000000", calc, "( 1.5 * 10 ^ 20 )"},
      {"0.000015", calc, "( 1.5 * 10 ^ neg 5 )"},
  };
  // One parent, so "#0" and "@0(" in the cases can compile.
  TestParents parents({{.name = "m"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    const CompileOutput output = Compile(c.spelling, parents, c.kind);
    ASSERT_EQ(output.result, CompileResult::kOk);
    EXPECT_EQ(CompiledToEditable(output.compiled), Tokens(c.written));
  }
}

TEST_F(Compiling, CompiledToEditableUnits) {
  // Angle constants in the document's unit (degrees as directed degrees), distances likewise.
  const CompileOutput angle = Compile("30 deg", IndexedParents(0));
  EXPECT_EQ(CompiledToEditable(angle.compiled), Tokens("30 ddeg"));
  Options().angleUnit = kUnitRadians;
  // Radians are written with seven significant digits: 30° is 0.5235988.
  EXPECT_EQ(CompiledToEditable(angle.compiled), Tokens("0.5235988 rad"));
  const CompileOutput distance = Compile("5 cm", IndexedParents(0));
  // 5 cm is 5 × 96 / 2.54 pixels, and written in inches that is 1.968504.
  Options().distanceUnit = kUnitInches;
  EXPECT_EQ(CompiledToEditable(distance.compiled), Tokens("1.968504 in"));
  Options().distanceUnit = kUnitPixels;
  EXPECT_EQ(CompiledToEditable(Compile("2 in", IndexedParents(0)).compiled), Tokens("192 pix"));
  // A unit stands after the mantissa, inside the parentheses of a power of ten.
  EXPECT_EQ(CompiledToEditable(Compile("1 in * 1000", IndexedParents(0)).compiled), Tokens("1000 * 96 pix"));
  // A hand-built program holding one distance of 2.5e9 pixels. The unit follows the mantissa
  // inside the power-of-ten parentheses.
  CompiledExpression big;
  big.tokens = {MakeCompiledToken(kClassDistance, 0)};
  big.constants = {2.5e9};
  EXPECT_EQ(CompiledToEditable(big), Tokens("( 2.5 pix * 10 ^ 9 )"));
}

TEST_F(Compiling, CompiledToEditableOfBuiltPrograms) {
  // Programs that the compiler does not make but derivatives do: negative constants, constants
  // without a short form.
  CompiledExpression negativeBase;
  negativeBase.tokens = {MakeCompiledToken(kClassConstant, 0), MakeCompiledToken(kClassConstant, 1),
                         MakeCompiledToken(kClassOperator, kOpPower)};
  negativeBase.constants = {-2, 2};
  // A negative base is parenthesized, so the power does not apply before the negation.
  EXPECT_EQ(CompiledToEditable(negativeBase), Tokens("( neg 2 ) ^ 2"));
  CompiledExpression negativeTerm;
  negativeTerm.tokens = {MakeCompiledToken(kClassConstant, 0), MakeCompiledToken(kClassConstant, 1),
                         MakeCompiledToken(kClassOperator, kOpMinus)};
  negativeTerm.constants = {1, -2};
  // A negative subtrahend is written "neg 2". Compiling that back gives 1 - (-2) = 3, which the
  // next check confirms.
  EXPECT_EQ(CompiledToEditable(negativeTerm), Tokens("1 - neg 2"));
  EXPECT_EQ(EvaluateExpression(CompileExpression(CompiledToEditable(negativeTerm), ExpressionKind::kCalculation,
                                                 IndexedParents(0))
                                   .compiled,
                               NoParents()),
            3.0);
  // An infinite constant has no token form: what is written does not compile.
  CompiledExpression infinite;
  infinite.tokens = {MakeCompiledToken(kClassConstant, 0), MakeCompiledToken(kClassConstant, 1),
                     MakeCompiledToken(kClassOperator, kOpPlus)};
  infinite.constants = {1, std::numeric_limits<double>::infinity()};
  EXPECT_NE(CompileExpression(CompiledToEditable(infinite), ExpressionKind::kCalculation, IndexedParents(0)).result,
            CompileResult::kOk);
  // An empty program writes back as no tokens.
  EXPECT_TRUE(CompiledToEditable(CompiledExpression{}).empty());
}

// Writing a program back and compiling the tokens again gives the same value and dimension.
TEST_F(Compiling, CompiledToEditableKeepsValueAndDimension) {
  std::mt19937 random(2024);
  // f is the function x ^ 2, reached through the third parent with its cache.
  CompiledExpression square = CompileExpression(Tokens("x ^ 2"), ExpressionKind::kYOfX, IndexedParents(0)).compiled;
  FunctionCache cache;
  // a and b carry different dimensions, so a written form that misplaced a parent would change the
  // dimension checked below.
  TestParents parents({{.name = "a", .value = 3.25, .dimension = {0, 1, false}},
                       {.name = "b", .value = -1.5, .dimension = {1, 0, false}},
                       {.name = "f", .function = &square, .functionParents = nullptr, .cache = &cache}});
  const NoParents none;
  // The function's parent list is set after construction through parents(), pointing f at an empty
  // list.
  parents.parents()[2].functionParents = &none;
  int compared = 0;
  for (int round = 0; round < 1500; ++round) {
    const auto formula = test::RandomFormula(random, {.parentCount = 2, .functionParents = {2}, .variable = true});
    const auto tokens = test::FormulaTokens(*formula, round % 2 == 0, &random);
    const CompileOutput first = CompileExpression(tokens, ExpressionKind::kYOfX, parents);
    ASSERT_EQ(first.result, CompileResult::kOk) << ExpressionToPlainText(tokens, ExpressionKind::kYOfX, &parents);
    // RemappedParents reads the first compile's entries through first.parents. The second compile
    // is remapped again relative to that view, so both programs see the same objects.
    const test::RemappedParents firstParents(parents, first.parents);
    const std::vector<ExpressionToken> written = CompiledToEditable(first.compiled);
    const std::string text = ExpressionToPlainText(written, ExpressionKind::kYOfX, &firstParents);
    SCOPED_TRACE(text);
    const CompileOutput second = CompileExpression(written, ExpressionKind::kYOfX, firstParents);
    // Rounds the rewrite cannot compile for depth are skipped and not counted. The final count
    // keeps such skips rare.
    if (second.result == CompileResult::kTooComplex) continue;  // written parentheses can nest deeper
    ASSERT_EQ(second.result, CompileResult::kOk);
    const test::RemappedParents secondParents(firstParents, second.parents);
    for (double x : {-2.5, 0.0, 1.75}) {
      CompiledExpression a = first.compiled;
      CompiledExpression b = second.compiled;
      // Slot 0 of a y(x) constant table holds the variable, so writing x there evaluates both
      // programs at the same point.
      a.constants[0] = x;
      b.constants[0] = x;
      // The cache is cleared before each evaluation, so f is computed afresh for each program and
      // one cannot reuse the other's values.
      cache.Clear();
      const auto va = EvaluateExpression(a, firstParents);
      cache.Clear();
      const auto vb = EvaluateExpression(b, secondParents);
      // Constants are written with seven significant digits.
      EXPECT_TRUE(test::SameOutcome(vb, va, va ? std::fabs(*va) : 0, 1e-6));
    }
    // The dimension given as the last argument is used for the variable. Both programs must derive
    // the same result dimension from the same parents.
    EXPECT_EQ(ExpressionDimension(second.compiled, secondParents, Dimension{0, 1, false}),
              ExpressionDimension(first.compiled, firstParents, Dimension{0, 1, false}));
    ++compared;
  }
  // At least 1400 of 1500 rounds must reach the comparison.
  EXPECT_GT(compared, 1400);
}

TEST_F(Compiling, ExportCodes) {
  TestParents parents({{.name = "m1"}, {.name = "m2"}});
  // References export as letters by parent position, and each code is followed by a space,
  // including the last.
  EXPECT_EQ(ExportCodes(Compile("#0 + #1", parents).compiled), "A B + ");
  // Units are converted before export: 30° becomes 0.523599 radians and 4 cm becomes 151.181
  // pixels, six significant digits each. A leading minus exports as "!" after its operand.
  EXPECT_EQ(ExportCodes(Compile("- 2 * sin( 30 deg ) / 4 cm ^ 2", parents).compiled),
            "2 ! 0.523599 @sin_ * 151.181 2 ^ / ");
  EXPECT_EQ(ExportCodes(Compile("round( trunc( 1.5 ) ) - ln( 2 )", parents).compiled), "1.5 @trnc @rond 2 @ln__ - ");
  // Any program holding an application has no export form and yields no string at all.
  EXPECT_EQ(ExportCodes(Compile("@0( 2 )", parents).compiled), std::nullopt);  // applications cannot be exported
}

}  // namespace
}  // namespace plinthora
