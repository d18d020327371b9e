// Typesetting compiled expressions as formatted text: the shapes of each operator at each
// compactness level, parentheses, labels of parents, numbers with units, and a reading of the
// typeset tree back into tokens that must mean what the program means.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "text/mfs_normalize.h"
#include "text/mfs_write.h"
#include "text/symbol_font.h"
#include "values/expression_support.h"
#include "values/expression_typeset.h"

namespace plinthora {
namespace {

using test::Compile;
using test::TestParent;
using test::TestParents;
using test::Tokens;

// The fixture's Markup helper compiles a spelling and typesets it at a compactness level through
// the remapped parents. It then normalises the tree and writes it as markup, giving "(failed)"
// when no tree comes back. none_ is an empty parent list.
class Typesetting : public test::ExpressionTest {
 protected:
  // The typeset markup of a spelling, normalised.
  std::string Markup(std::string_view spelling, const TestParents& parents, int level = 0,
                     ExpressionKind kind = ExpressionKind::kCalculation, const MfsNode* name = nullptr) {
    // EXPECT rather than ASSERT lets a failed compile still reach typesetting, so both failures
    // are reported with the spelling.
    const CompileOutput output = Compile(spelling, parents, kind);
    EXPECT_EQ(output.result, CompileResult::kOk) << spelling;
    // The compiled program numbers parents by output.parents, so the typesetter must read them
    // through this view.
    const test::RemappedParents remapped(parents, output.parents);
    MfsNode* out = nullptr;
    const MfsResult code = ExpressionToFormattedText(kind, remapped, output.compiled, name, nullptr, &out, level);
    EXPECT_EQ(code, MfsOk) << spelling;
    MfsTree tree(out);
    if (tree == nullptr) return "(failed)";
    // Normalising before writing gives the markup one form to compare against.
    MfsNormalize(tree);
    return MfsWriteString(tree.get());
  }
  TestParents none_;
};

// Checks each spelling's level-0 markup, then "30 deg" under radians (30 * pi / 180 is about
// 0.523599) and "1.25" under a comma separator. "2 in" shows as centimetres because the fixture
// sets them, and its TearDown restores every changed setting.
TEST_F(Typesetting, ShapesAtLevelZero) {
  struct Case {
    const char* spelling;
    const char* markup;
  };
  const Case cases[] = {
      {"2 + 3", "<T5x2 + 3>"},
      {"2 - 3 + 4", "<T9x2 - 3 + 4>"},
      {"2 * 3", "<H<T1x2><!D7><T1x3>>"},
      {"2 / 3", "</<T1x2><T1x3>>"},
      {"2 ^ 3", "<+<T1x2><T1x3>>"},
      {"( 2 + 3 ) * 4", "<H<(<T5x2 + 3>><!D7><T1x4>>"},
      {"2 * ( 3 + 4 )", "<H<T1x2><!D7><(<T5x3 + 4>>>"},
      {"2 - ( 3 - 4 )", "<H<T4x2 - ><(<T5x3 - 4>>>"},
      {"( 2 - 3 ) - 4", "<T9x2 - 3 - 4>"},
      {"2 - ( 3 + 4 )", "<H<T4x2 - ><(<T5x3 + 4>>>"},
      {"2 + 3 * 4", "<H<T5x2 + 3><!D7><T1x4>>"},
      {"- ( 2 + 3 )", "<H<T1x-><(<T5x2 + 3>>>"},
      {"- 2 * 3", "<H<T2x-2><!D7><T1x3>>"},
      {"- ( 2 * 3 )", "<H<T1x-><(<H<T1x2><!D7><T1x3>>>>"},
      {"- 2 ^ 2", "<H<T1x-><+<T1x2><T1x2>>>"},
      {"( - 2 ) ^ 2", "<+<(<T2x-2>><T1x2>>"},
      {"( 2 ^ 3 ) ^ 2", "<+<(<+<T1x2><T1x3>>><T1x2>>"},
      {"2 ^ 3 ^ 2", "<+<T1x2><+<T1x3><T1x2>>>"},
      {"( 2 + 3 ) ^ 2", "<+<(<T5x2 + 3>><T1x2>>"},
      {"( 2 / 3 ) ^ 2", "<+<(</<T1x2><T1x3>>><T1x2>>"},
      {"2 * ( 3 / 4 )", "<H<T1x2><!D7></<T1x3><T1x4>>>"},   // a fraction needs no parentheses
      {"( 1 + 2 ) / ( 3 + 4 )", "</<T5x1 + 2><T5x3 + 4>>"},
      {"2 ^ ( 1 / 3 )", "<+<T1x2><T3x1/3>>"},               // the exponent is one level more compact
      {"2 - - 3", "<T6x2 - -3>"},
      {"pi", "<!70>"},
      {"2 pi", "<H<T1x2><!D7><!70>>"},
      {"e ^ 2", "<+<T1xe><T1x2>>"},
      {"1.25", "<T4x1.25>"},
      {"1000000000", "<T5x1e+09>"},
      {"sqrt( 2 )", "<R<T1x2>>"},
      {"abs( - 2 )", "<|<T2x-2>>"},
      {"sin( 30 )", "<H<T3xsin><(<T2x30>>>"},
      {"Arcsin( 1 )", "<H<+<T3xsin><T2x-1>><(<T1x1>>>"},
      {"ln( 2 ) * log( 3 )", "<H<T2xln><(<T1x2>><!D7><T3xlog><(<T1x3>>>"},
      {"round( trunc( sgn( 2 ) ) )", "<H<T5xround><(<H<T5xtrunc><(<H<T3xsgn><(<T1x2>>>>>>>"},
      {"sqrt( 2 ) ^ 2", "<+<R<T1x2>><T1x2>>"},
      {"30 deg", "<H<T2x30><!B0>>"},
      {"30 deg ^ 2", "<+<(<H<T2x30><!B0>>><T1x2>>"},
      {"5 cm", "<T4x5 cm>"},
      {"2 in", "<T7x5.08 cm>"},   // in the document's units
  };
  // SCOPED_TRACE puts the spelling on every failure inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    EXPECT_EQ(Markup(c.spelling, none_), c.markup);
  }
  Options().angleUnit = kUnitRadians;
  EXPECT_EQ(Markup("30 deg", none_), "<T10x0.523599 radians>");
  TheEngine().preferences.decimalSeparator = ",";
  EXPECT_EQ(Markup("1.25", none_), "<T4x1,25>");
}

// Level 1 already writes fractions inline. Level 3 also writes powers with "^" and the square root
// by name, enclosing a negative exponent. An exponent's fraction is inline even when its power is
// a raised script.
TEST_F(Typesetting, CompactLevels) {
  struct Case {
    const char* spelling;
    int level;
    const char* markup;
  };
  const Case cases[] = {
      {"2 / 3", 1, "<T3x2/3>"},
      {"2 / 3", 2, "<T3x2/3>"},
      {"( 1 + 2 ) / 3", 1, "<H<(<T5x1 + 2>><T2x/3>>"},
      {"1 / ( 2 * 3 )", 1, "<H<T2x1/><(<H<T1x2><!D7><T1x3>>>>"},
      {"1 / 2 / 3", 1, "<T5x1/2/3>"},
      {"2 ^ 3", 1, "<+<T1x2><T1x3>>"},
      {"2 ^ 3", 3, "<T3x2^3>"},
      {"2 ^ 3 ^ 2", 3, "<T5x2^3^2>"},
      {"( 2 ^ 3 ) ^ 2", 3, "<H<(<T3x2^3>><T2x^2>>"},
      {"2 ^ - 1", 3, "<H<T2x2^><(<T2x-1>>>"},
      {"sqrt( 2 / 3 )", 0, "<R</<T1x2><T1x3>>>"},
      {"sqrt( 2 / 3 )", 1, "<R<T3x2/3>>"},
      {"sqrt( 2 )", 3, "<H<T4xsqrt><(<T1x2>>>"},
      {"2 ^ ( 1 / 3 )", 1, "<+<T1x2><T3x1/3>>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.spelling << " at " << c.level);
    EXPECT_EQ(Markup(c.spelling, none_, c.level), c.markup);
  }
}

// Labels given as markup are placed as they are. A label of several words is enclosed both as a
// factor and as a raised base. A measurement's default name is enclosed only as a raised base, and
// a subscripted label not at all. An applied function's label is never enclosed.
TEST_F(Typesetting, ParentLabels) {
  TestParents parents({{.name = "m1"},
                       {.name = "Area P1", .labelMarkup = "<H<T'Area '><T'P1'>>"},
                       {.name = "AB", .measurementName = true, .labelMarkup = "<H<T'A'><T'B'>>"},
                       {.name = "m ABC", .measurementName = true, .labelMarkup = "<H<T'm'><!D0><T'ABC'>>"},
                       {.name = "f"},
                       {.name = "A[1]", .labelMarkup = "<-<T'A'><T'1'>>"}});
  EXPECT_EQ(Markup("2 * #0", parents), "<H<T1x2><!D7><T2xm1>>");
  EXPECT_EQ(Markup("2 * #1", parents), "<H<T1x2><!D7><(<T7xArea P1>>>");  // compound: enclosed
  EXPECT_EQ(Markup("2 * #2", parents), "<H<T1x2><!D7><T2xAB>>");
  EXPECT_EQ(Markup("2 * #3", parents), "<H<T1x2><!D7><T1xm><!D0><T3xABC>>");  // a measurement's name
  EXPECT_EQ(Markup("#3 ^ 2", parents), "<+<(<H<T1xm><!D0><T3xABC>>><T1x2>>");  // but a raised base is
  EXPECT_EQ(Markup("#1 ^ 2", parents), "<+<(<T7xArea P1>><T1x2>>");           // enclosed once
  EXPECT_EQ(Markup("#5 ^ 2", parents), "<+<-<T1xA><T1x1>><T1x2>>");
  EXPECT_EQ(Markup("@4( 2 ) + #0", parents), "<H<T1xf><(<T1x2>><T5x + m1>>");
  EXPECT_EQ(Markup("@1( 2 )", parents), "<H<T7xArea P1><(<T1x2>>>");  // a function's label is not enclosed
}

// The kind decides the variable's shown name (x, y, theta or r), though the spelling always uses
// "x". A name adds "name(variable) = " in front, and without one only the expression is shown.
TEST_F(Typesetting, VariablesAndNames) {
  MfsTree name(MfsNewText(nullptr, "f"));
  EXPECT_EQ(Markup("x ^ 2", none_, 0, ExpressionKind::kYOfX, name.get()), "<H<T7xf(x) = ><+<T1xx><T1x2>>>");
  EXPECT_EQ(Markup("2 x", none_, 0, ExpressionKind::kXOfY, name.get()), "<H<T8xf(y) = 2><!D7><T1xy>>");
  EXPECT_EQ(Markup("2 x", none_, 0, ExpressionKind::kROfTheta, name.get()), "<H<T2xf(><!71><T5x) = 2><!D7><!71>>");
  EXPECT_EQ(Markup("2 x", none_, 0, ExpressionKind::kThetaOfR, name.get()), "<H<T8xf(r) = 2><!D7><T1xr>>");
  EXPECT_EQ(Markup("2 x", none_, 0, ExpressionKind::kThetaOfR), "<H<T1x2><!D7><T1xr>>");
  // A calculation's name stands before it alone.
  EXPECT_EQ(Markup("2", none_, 0, ExpressionKind::kCalculation, name.get()), "<T2xf2>");
}

// Given row as the parent, the expression is added as the row's second child after "a = ", and out
// points at it.
TEST_F(Typesetting, AttachesUnderAParent) {
  const CompileOutput output = Compile("1 + 2", none_);
  MfsTree row(MfsNewNode(kMfsRow, nullptr, 0));
  ASSERT_NE(MfsNewText(row.get(), "a = "), nullptr);
  MfsNode* out = nullptr;
  ASSERT_EQ(ExpressionToFormattedText(ExpressionKind::kCalculation, none_, output.compiled, nullptr, row.get(), &out),
            MfsOk);
  EXPECT_EQ(out->parent, row.get());
  EXPECT_EQ(row->ChildCount(), 2);
  MfsNormalize(row);
  EXPECT_EQ(MfsPlainTextString(row.get()), "a = 1 + 2");
}

// The plain text of a typeset tree encloses fractions and powers in parentheses, writes products
// with "*" and absolute values with bars, and writes the degree mark as "deg".
TEST_F(Typesetting, PlainTextOfTypesetExpressions) {
  struct Case {
    const char* spelling;
    const char* text;
  };
  const Case cases[] = {
      {"2 + 3", "2 + 3"},
      {"2 * pi", "2*pi"},
      {"1 / 2 + sqrt( 2 )", "(1/2) + sqrt(2)"},
      {"2 ^ 3", "(2^3)"},
      {"abs( - 2 )", "|-2|"},
      {"30 deg", "30deg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    const CompileOutput output = Compile(c.spelling, none_);
    MfsTree tree = TypesetExpression(output.compiled, none_);
    ASSERT_NE(tree, nullptr);
    MfsNormalize(tree);
    EXPECT_EQ(MfsPlainTextString(tree.get()), c.text);
  }
}

// Reads a typeset tree back as tokens, as a person reads the formula: a fraction is its numerator
// over its denominator, a raised script is a power, a radical a square root, bars an absolute
// value, a label before parentheses an application. Fails (ADD_FAILURE) on a shape it does not
// know.
class TreeReader {
 public:
  // Holds references, so names and functions must outlive the reader. Index k of both is parent k
  // of the compile, and functions[k] tells whether that label opens an application.
  TreeReader(const std::vector<std::string>& names, const std::vector<bool>& functions)
      : names_(names), functions_(functions) {}

  // Clears earlier tokens so one reader can read several trees.
  std::vector<ExpressionToken> Read(const MfsNode& root) {
    tokens_.clear();
    Node(root);
    return tokens_;
  }

 private:
  // Every operand taken from a layout is enclosed, so the reading never relies on precedence. The
  // deep nesting this makes is why the round trip skips readings that are too complex to compile.
  void Enclosed(const MfsNode& node) {
    tokens_.push_back(kTokenOpen);
    Node(node);
    tokens_.push_back(kTokenClose);
  }

  void Children(const MfsNode& node) {
    for (const MfsNode* child = node.firstChild; child != nullptr; child = child->nextSibling) Node(*child);
  }

  void Node(const MfsNode& node) {
    switch (node.kind) {
      case kMfsRow:
      case kMfsStyle: Children(node); return;
      case kMfsParen:
        // After a function name or a function parent's label the argument is already open, so this
        // Paren adds only its contents and the close.
        if (openedByName_) {
          openedByName_ = false;
          Children(node);
          tokens_.push_back(kTokenClose);
          return;
        }
        tokens_.push_back(kTokenOpen);
        Children(node);
        tokens_.push_back(kTokenClose);
        return;
      // A fraction reads as ((numerator) / (denominator)).
      case kMfsFraction:
        tokens_.push_back(kTokenOpen);
        Enclosed(*node.Child(0));
        tokens_.push_back(kTokenDivide);
        Enclosed(*node.Child(1));
        tokens_.push_back(kTokenClose);
        return;
      case kMfsSuperscript: {
        const MfsNode& base = *node.Child(0);
        const MfsNode& script = *node.Child(1);
        // A text raised to the text "-1" is an inverse trigonometric function, so "sin" with -1
        // reads as "Arcsin". Word then marks the following Paren as its argument.
        if (base.Is(kMfsText) && script.Is(kMfsText) && script.text() == "-1") {
          Word("Arc" + base.text());
          return;
        }
        tokens_.push_back(kTokenOpen);
        Enclosed(base);
        tokens_.push_back(kTokenPower);
        Enclosed(script);
        tokens_.push_back(kTokenClose);
        return;
      }
      // A radical and bars read as sqrt and abs, whose tokens open the argument, so only a close
      // follows the contents.
      case kMfsRadical:
        tokens_.push_back(FunctionToken(kFnSqrt));
        Children(node);
        tokens_.push_back(kTokenClose);
        return;
      case kMfsBars:
        tokens_.push_back(FunctionToken(kFnAbs));
        Children(node);
        tokens_.push_back(kTokenClose);
        return;
      // Theta reads as the variable, and the degree mark reads as the third angle unit token,
      // spelled "ddeg" in Tokens.
      case kMfsSymbol:
        switch (node.symbolCode()) {
          case kSymbolDotOperator: tokens_.push_back(kTokenTimes); return;
          case kSymbolPi: tokens_.push_back(kTokenPi); return;
          case kSymbolTheta: tokens_.push_back(kTokenVariable); return;
          case kSymbolDegree: tokens_.push_back(kTokenAngleUnit + 2); return;
          default: ADD_FAILURE() << "symbol " << node.symbolCode(); return;
        }
      case kMfsText: Text(node.text()); return;
      default: ADD_FAILURE() << "node kind " << node.kind; return;
    }
  }

  // A word that names a function opens its argument: the Paren that follows gives only the closing.
  bool Word(const std::string& word) {
    // The names follow the built-in order, as in the spellings of Tokens, so index f gives
    // kTokenFunction + f. A false result leaves an unknown word to the caller.
    for (int f = 0; f < kBuiltInFunctionCount; ++f) {
      static const char* const kNames[] = {"sin", "cos", "tan", "Arcsin", "Arccos", "Arctan", "abs",
                                           "sqrt", "ln", "log", "sgn", "round", "trunc"};
      if (word == kNames[f]) {
        tokens_.push_back(static_cast<ExpressionToken>(kTokenFunction + f));
        openedByName_ = true;
        return true;
      }
    }
    return false;
  }

  // Scans left to right: spaces are skipped, and a run of digits and points becomes digit and
  // decimal-point tokens. Each of + - * / ^ becomes kTokenPlus plus its position in signs, the
  // numbering Write uses for op. After these come parent names, then words.
  void Text(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      const std::string_view rest = text.substr(i);
      if (c == ' ') { ++i; continue; }
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) {
          tokens_.push_back(text[i] == '.' ? ExpressionToken{kTokenDecimalPoint} : static_cast<ExpressionToken>(text[i] - '0'));
          ++i;
        }
        continue;
      }
      const std::string_view signs = "+-*/^";
      if (const std::size_t at = signs.find(c); at != std::string_view::npos) {
        tokens_.push_back(static_cast<ExpressionToken>(kTokenPlus + at));
        ++i;
        continue;
      }
      // The longest parent name that starts here.
      int best = -1;
      // The longest match wins, so when one name begins another, such as "A" and "AB", the text
      // reads as the longer.
      for (std::size_t k = 0; k < names_.size(); ++k) {
        if (rest.starts_with(names_[k]) && (best < 0 || names_[k].size() > names_[static_cast<std::size_t>(best)].size())) {
          best = static_cast<int>(k);
        }
      }
      // A function parent's label opens its application, so its Paren supplies only the close.
      if (best >= 0) {
        const bool function = functions_[static_cast<std::size_t>(best)];
        tokens_.push_back(static_cast<ExpressionToken>((function ? kTokenApplication : kTokenReference) + best));
        openedByName_ = function;
        i += names_[static_cast<std::size_t>(best)].size();
        continue;
      }
      // An empty word (a character that is none of the above) also fails, and returning there
      // keeps i from standing still forever.
      std::size_t end = i;
      while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
      const std::string word(text.substr(i, end - i));
      if (word == "e") {
        tokens_.push_back(kTokenE);
      } else if (word == "x") {
        tokens_.push_back(kTokenVariable);
      } else if (!Word(word)) {
        ADD_FAILURE() << "word \"" << word << "\" in \"" << text << "\"";
        return;
      }
      i = end;
    }
  }

  const std::vector<std::string>& names_;
  const std::vector<bool>& functions_;
  std::vector<ExpressionToken> tokens_;
  // Set by a function name or a function parent's label, and cleared by the Paren that follows.
  bool openedByName_ = false;
};

// Random formulas typeset at every level and read back mean the same: the parentheses, operand
// order and layouts say what the program computes.
TEST_F(Typesetting, ReadingTheTypesetFormulaGivesItsValue) {
  // The function parent g is x ^ 3 - 2x, compiled as y of x with no parents of its own.
  CompiledExpression cube = CompileExpression(Tokens("x ^ 3 - 2 x"), ExpressionKind::kYOfX, IndexedParents(0)).compiled;
  FunctionCache cache;
  const NoParents none;
  // Parents 0–2 have values and parent 3 is g, matching parentCount 3 and functionParents {3}
  // below. names and functions list them in the same order for the reader.
  TestParents parents({{.name = "m1", .value = 2.75},
                       {.name = "Area P", .value = -41.5, .labelMarkup = "<H<T'Area '><T'P'>>"},
                       {.name = "AB", .value = 0.125, .measurementName = true},
                       {.name = "g", .function = &cube, .functionParents = &none, .cache = &cache}});
  const std::vector<std::string> names = {"m1", "Area P", "AB", "g"};
  const std::vector<bool> functions = {false, false, false, true};
  // A fixed seed makes all 1500 rounds reproducible.
  std::mt19937 random(5);
  int compared = 0;
  // 1500 formulas at 4 levels give 6000 readings, and the final check allows at most 499 of them
  // to be skipped as too complex.
  for (int round = 0; round < 1500; ++round) {
    const auto formula = test::RandomFormula(random, {.parentCount = 3, .functionParents = {3}, .variable = true});
    // Fewest parentheses and implied products leave the typesetter to choose its own enclosures.
    const auto tokens = test::FormulaTokens(*formula, true, &random);
    const CompileOutput output = CompileExpression(tokens, ExpressionKind::kYOfX, parents);
    ASSERT_EQ(output.result, CompileResult::kOk);
    const test::RemappedParents remapped(parents, output.parents);
    for (int level : {0, 1, 2, 3}) {
      MfsTree tree = TypesetExpression(output.compiled, remapped, nullptr, level);
      ASSERT_NE(tree, nullptr);
      MfsNormalize(tree);
      SCOPED_TRACE(::testing::Message() << ExpressionToPlainText(tokens, ExpressionKind::kYOfX, &parents) << " at level "
                                        << level << ": " << MfsWriteString(tree.get()));
      TreeReader reader(names, functions);
      const std::vector<ExpressionToken> read = reader.Read(*tree);
      const CompileOutput again = CompileExpression(read, ExpressionKind::kYOfX, parents);
      // The reader encloses every layout's operands, which can exceed the nesting the compiler
      // accepts.
      if (again.result == CompileResult::kTooComplex) continue;  // the reading adds parentheses
      ASSERT_EQ(again.result, CompileResult::kOk) << ExpressionToPlainText(read, ExpressionKind::kYOfX, &parents);
      const test::RemappedParents remappedAgain(parents, again.parents);
      for (double x : {-1.5, 0.5, 3.0}) {
        CompiledExpression a = output.compiled;
        CompiledExpression b = again.compiled;
        // Both copies get x in constant 0, the slot through which this test sets the variable.
        a.constants[0] = x;
        b.constants[0] = x;
        // The cache is cleared before each evaluation, so g's results from one program do not
        // answer the other.
        cache.Clear();
        const auto va = EvaluateExpression(a, remapped);
        cache.Clear();
        const auto vb = EvaluateExpression(b, remappedAgain);
        // Both undefined passes; otherwise the values must agree within 1e-12 times max(1, |va|).
        ASSERT_TRUE(test::SameOutcome(vb, va, va ? std::fabs(*va) : 0, 1e-12));
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 5500);
}

// Nesting in the typeset tree stays within what formatted text walks safely: chains of sums are
// one row, chains of quotients fall back to the inline form.
TEST_F(Typesetting, LongChainsStayShallow) {
  // The generic lambda receives itself in order to recurse; a node with no children has depth 1.
  auto depth = [](const MfsNode* node, auto&& self) -> int {
    int deepest = 0;
    for (const MfsNode* c = node->firstChild; c != nullptr; c = c->nextSibling) deepest = std::max(deepest, self(c, self));
    return deepest + 1;
  };
  std::string sum = "1";
  std::string quotient = "1";
  std::string products = "1";
  // 3000 steps each: alternating sums and differences, 3000 quotients, and 6000 operators
  // alternating product and quotient.
  for (int i = 0; i < 3000; ++i) {
    sum += i % 2 == 0 ? " + 2" : " - 3";
    quotient += " / 2";
    products += " * 2 / 3";
  }
  for (const std::string& spelling : {sum, quotient, products}) {
    const CompileOutput output = Compile(spelling, none_);
    ASSERT_EQ(output.result, CompileResult::kOk);
    MfsTree tree = TypesetExpression(output.compiled, none_);
    ASSERT_NE(tree, nullptr);
    // Depth is checked both before and after normalising, since normalising may change the tree's
    // shape.
    EXPECT_LT(depth(tree.get(), depth), 10);
    MfsNormalize(tree);
    EXPECT_LT(depth(tree.get(), depth), 10);
  }
  // A chain of 50 quotients is still drawn as fractions.
  std::string short_quotient = "1";
  for (int i = 0; i < 50; ++i) short_quotient += " / 2";
  MfsTree fractions = TypesetExpression(Compile(short_quotient, none_).compiled, none_);
  ASSERT_NE(fractions, nullptr);
  // The root is a fraction, not the inline form that the long chain falls back to.
  EXPECT_TRUE(fractions->Is(kMfsFraction));
  // Left-nested powers (only differentiation makes these without parentheses) that no level
  // flattens give up rather than nest too deep.
  CompiledExpression powers;
  // The program is postfix: constant 0 is 2, and each pair pushes 2 and applies ^, giving ((2 ^ 2)
  // ^ 2) ... ^ 2 with 400 powers.
  powers.constants = {2};
  powers.tokens = {MakeCompiledToken(kClassConstant, 0)};
  for (int i = 0; i < 400; ++i) {
    powers.tokens.push_back(MakeCompiledToken(kClassConstant, 0));
    powers.tokens.push_back(MakeCompiledToken(kClassOperator, kOpPower));
  }
  MfsNode* out = nullptr;
  // It fails with MfsNoMemory and leaves out null rather than nesting 400 levels.
  EXPECT_EQ(ExpressionToFormattedText(ExpressionKind::kCalculation, none_, powers, nullptr, nullptr, &out),
            MfsNoMemory);
  EXPECT_EQ(out, nullptr);
}

TEST_F(Typesetting, MalformedPrograms) {
  CompiledExpression missing;
  missing.constants = {2};
  // The postfix "2 +" lacks its right operand.
  missing.tokens = {MakeCompiledToken(kClassConstant, 0), MakeCompiledToken(kClassOperator, kOpPlus)};
  MfsNode* out = nullptr;
  // MfsPartial still hands back a tree, which owned takes.
  EXPECT_EQ(ExpressionToFormattedText(ExpressionKind::kCalculation, none_, missing, nullptr, nullptr, &out),
            MfsPartial);  // a Placeholder stands for the missing operand
  MfsTree owned(out);
  ASSERT_NE(owned, nullptr);
  CompiledExpression unknown;
  // Constant index 5 with no constants is rejected with MfsSyntax, and out is set back to null.
  unknown.tokens = {MakeCompiledToken(kClassConstant, 5)};
  EXPECT_EQ(ExpressionToFormattedText(ExpressionKind::kCalculation, none_, unknown, nullptr, nullptr, &out), MfsSyntax);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace plinthora
