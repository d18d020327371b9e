#pragma once
// The expression language of calculations, parameters and functions.
//
// An expression exists in two forms. The editable form is the token sequence the user typed
// (values/expression_tokens.h), which documents store; references in it index the owner's parent
// list. The compiled form is a postfix program over a table of constants; it is what is evaluated
// (values/expression_eval.h), analysed for its dimension, typeset (values/expression_typeset.h)
// and exported. Compiling also gives the owner its new parent list: the referenced objects in
// order of first reference, each once however often it is named.
//
// Everything here reads outside data (documents carry editable tokens): any token sequence gives a
// result code, never a crash, and no routine recurses along the length of an expression.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/mfs_node.h"
#include "values/dimension.h"
#include "values/expression_form.h"
#include "values/expression_tokens.h"

namespace plinthora {

// Compile results, with the position of the offending token (one less than the number of tokens
// consumed, the end of input counting as one token at position `count`).
enum class CompileResult : std::int32_t {
  kOk = 0,
  kUnclosed = 1,       // an opening parenthesis, function or function application is not closed
  kUnopened = 2,       // a closing parenthesis has no opening partner
  kValueExpected = 3,  // the expression ends where a value is expected
  kMisplaced = 4,      // a token stands where it cannot (two values in a row, a lone decimal point,
                       // an unknown code, a reference past the parent list, a variable in a
                       // calculation)
  kNoMemory = 5,       // out of memory, or more constants or parents than a compiled token can index
  kEmpty = 6,          // no tokens
  kTooComplex = 7,     // the operator stack reached 25 entries
};

// The most tokens an expression can have (documents store the count in 16 bits); longer
// sequences compile to kNoMemory.
inline constexpr std::size_t kMaxExpressionTokens = 65535;

// The operator stack's capacity: the end marker and 24 pending operators or openings.
inline constexpr int kOperatorStackLimit = 25;

// Built-in functions, in token order.
enum BuiltInFunction : int {
  kFnSin = 0, kFnCos, kFnTan, kFnArcsin, kFnArccos, kFnArctan, kFnAbs, kFnSqrt, kFnLn, kFnLog, kFnSgn, kFnRound,
  kFnTrunc,
};

struct BuiltInFunctionRow {
  BuiltInFunction function;
  int nameItem;     // string list 14: the name typed and printed ("sin")
  int typesetItem;  // string list 14: the typeset form's markup
  const char* webCode;
};
inline constexpr BuiltInFunctionRow kBuiltInFunctions[] = {
    {kFnSin, 0, 13, "@sin_"},      // sin
    {kFnCos, 1, 14, "@cos_"},      // cos
    {kFnTan, 2, 15, "@tan_"},      // tan
    {kFnArcsin, 3, 16, "@asin"},   // Arcsin
    {kFnArccos, 4, 17, "@acos"},   // Arccos
    {kFnArctan, 5, 18, "@atan"},   // Arctan
    {kFnAbs, 6, 19, "@abs_"},      // abs
    {kFnSqrt, 7, 20, "@sqrt"},     // sqrt
    {kFnLn, 8, 21, "@ln__"},       // ln
    {kFnLog, 9, 22, "@log_"},      // log
    {kFnSgn, 10, 23, "@sgn_"},     // sgn
    {kFnRound, 11, 24, "@rond"},   // round
    {kFnTrunc, 12, 25, "@trnc"},   // trunc
};
static_assert(std::size(kBuiltInFunctions) == kBuiltInFunctionCount);

// The constants of the symbols, as the program has always used them.
inline constexpr double kExpressionPi = 3.1415926535898;
inline constexpr double kExpressionE = 2.7182818284591;

// The shunting-yard action of an incoming token against the operator on the stack top:
// 0 pop and emit, 1 pop (an opening parenthesis is matched), 2 push.
enum class PrecedenceAction : std::uint8_t { kPop = 0, kMatch = 1, kPush = 2 };
// Rows and columns: + - x / ^ neg end "(" (and ")" as an incoming row).
enum class PrecedenceSlot : int { kPlus, kMinus, kTimes, kDivide, kPower, kNegate, kEnd, kOpen, kClose };
[[nodiscard]] PrecedenceAction Precedence(PrecedenceSlot incoming, PrecedenceSlot top);

// What the compiler needs of the owner's current parents: their number, and which entries are the
// same object (an object named at two positions becomes one entry of the new list).
class ParentIdentities {
 public:
  virtual ~ParentIdentities() = default;
  [[nodiscard]] virtual int Count() const = 0;
  // A key for the object at `index`; equal keys are the same object. Null keys are compared by
  // index.
  [[nodiscard]] virtual const void* Identity(int index) const = 0;
};

// The compiled program as a tree, built without recursion: each node is one compiled token with
// the nodes of its operands (binary operators: left and right; negation, functions and function
// applications: left only; -1 where the program lacks an operand). Nodes are in program order, so
// operands always precede their operator. The root is the value left on top of the program's
// stack (-1 for an empty program).
struct ExpressionTree {
  struct Node {
    CompiledToken token = 0;
    int left = -1;
    int right = -1;
  };
  std::vector<Node> nodes;
  int root = -1;
};
[[nodiscard]] ExpressionTree BuildExpressionTree(std::span<const CompiledToken> program);

// The precedence slot of a compiled operator token (binary or negation); other tokens have none.
[[nodiscard]] std::optional<PrecedenceSlot> OperatorSlot(CompiledToken token);

// The result of a real compile.
struct CompileOutput {
  CompileResult result = CompileResult::kEmpty;
  int position = 0;
  CompiledExpression compiled;               // on success
  std::vector<ExpressionToken> tokens;       // on success: the editable tokens, renumbered
  // On success: the new parent list as indices into the current parents, in order; -1 stands for
  // the pinned object when it is not among the current parents.
  std::vector<int> parents;
};

struct CompileCheck {
  CompileResult result = CompileResult::kEmpty;
  int position = 0;
};

// Compiles editable tokens. References index `current`; `pinned` (a key as given by Identity, or
// null) takes position 0 of the new list whether or not the tokens reference it. The compiled
// form's dimension is left unset: it needs the new parents, which only the owner can supply (see
// ExpressionDimension).
[[nodiscard]] CompileOutput CompileExpression(std::span<const ExpressionToken> tokens, ExpressionKind kind,
                                              const ParentIdentities& current, const void* pinned = nullptr);
// The check-only compile that the calculator runs while the user types: the same grammar with
// `parentCount` parents, without building anything.
[[nodiscard]] CompileCheck CheckExpression(std::span<const ExpressionToken> tokens, ExpressionKind kind,
                                           int parentCount);

// Parents as positions only: the same object is never named twice. For callers that have no
// objects (dialog fields, tests).
class IndexedParents : public ParentIdentities {
 public:
  explicit IndexedParents(int count) : count_(count) {}
  [[nodiscard]] int Count() const override { return count_; }
  [[nodiscard]] const void* Identity(int) const override { return nullptr; }

 private:
  int count_;
};

// ---- texts ----

// Names of parents for plain text (the calculator's preview, printed definitions).
class ParentNames {
 public:
  virtual ~ParentNames() = default;
  [[nodiscard]] virtual std::string Name(int index) const = 0;
};

// The plain text of one editable token: digits, the user's decimal separator, "(", ")", "Pi", "e",
// the variable by kind ("x", "y", "theta", "r"), unit texts (" radians", the degree sign, " cm"),
// "+-*/^-", a function's name and "(", a parent's name (and "(" for an application). A reference
// without `names` or an unknown code gives an empty text.
[[nodiscard]] std::string TokenText(ExpressionToken token, ExpressionKind kind, const ParentNames* names = nullptr);

// What precedes a function's plain text.
struct PlainTextHead {
  std::string_view name{};          // the function's name
  std::string_view derivativeOf{};  // for a derivative, the name of the function it differentiates
};

// The editable tokens as text, one TokenText after the other. With a head, a function's text
// starts with its name, "(", the variable, ")" and "="; a derivative's text is its name and
// variable followed by "= d/dx " and the name of the function it differentiates.
[[nodiscard]] std::string ExpressionToPlainText(std::span<const ExpressionToken> tokens, ExpressionKind kind,
                                                const ParentNames* names, const PlainTextHead* head = nullptr);

// The tokens of a dialog field's text (TextToValue, values/expression_eval.h): operators, digits,
// ".", "(", ")", "p" or "Pi"/"PI" for pi, "e", the user's decimal separator, the pi character;
// spaces are skipped. Null when another character occurs.
[[nodiscard]] std::optional<std::vector<ExpressionToken>> TextToTokens(std::string_view text);

// The compiled form written back as editable tokens, with the fewest parentheses the precedence
// table allows. Sums and products are written with their later operand first, differences,
// quotients and powers in program order. Constants: pi and e as their symbols, entry 0 of a
// function as the variable, other plain constants with seven significant digits; angle and distance
// constants in the document's units followed by their unit token (degrees as directed degrees).
// Only the value on top of the program's stack is written; an infinite or not-a-number constant
// has no token form and leaves a gap that does not compile.
[[nodiscard]] std::vector<ExpressionToken> CompiledToEditable(const CompiledExpression& compiled);

// The program as web-page codes: each token followed by a space; operators "+ - * / ^ !", built-in
// functions by their web codes, constants by "%g" of their stored value (radians, pixels), parent
// k as the letter 'A' + k. Empty when the program applies a function, which cannot be exported.
[[nodiscard]] std::optional<std::string> ExportCodes(const CompiledExpression& compiled);

}  // namespace plinthora
