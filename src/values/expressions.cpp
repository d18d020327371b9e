/*
 * Compiles editable expression tokens into a postfix program with an operator-precedence pass, and
 * turns compiled programs back into trees, editable tokens, plain text and export codes. Compiler
 * alternates between Operand and Operator. These read tokens, push operators and openings on a
 * fixed stack and emit compiled tokens, while MapParent and ReadNumber build the new parent list
 * and the constant table. One table, kActions, read through Precedence, drives both the compile
 * and CompiledToEditable's choice of parentheses, so a change to it changes both. After a
 * successful Run, the Take and Renumbered calls read the build; each Take call moves its vector
 * out and so gives its content once.
 */
#include "values/expressions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <unordered_map>

#include "core/sketch.h"
#include "shell/string_lists.h"
#include "values/number_format.h"
#include "values/units.h"

namespace plinthora {
namespace {

// Rows: the incoming token; columns: the operator on the stack top. 0 pop and emit, 1 pop (a
// matched parenthesis, or the end meeting the end), 2 push. "(" stands for every opening token.
//                                                        +  -  x  /  ^ neg end (
constexpr std::array<std::array<std::uint8_t, 8>, 9> kActions = {{
    {1, 1, 0, 0, 0, 0, 2, 2},  // +
    {1, 1, 0, 0, 0, 0, 2, 2},  // -
    {2, 2, 1, 1, 0, 0, 2, 2},  // x
    {2, 2, 1, 1, 0, 0, 2, 2},  // /
    {2, 2, 2, 2, 2, 2, 2, 2},  // ^
    {2, 2, 2, 2, 0, 1, 2, 2},  // negation
    {0, 0, 0, 0, 0, 0, 1, 0},  // end
    {0, 0, 0, 0, 0, 0, 2, 1},  // (
    {0, 0, 0, 0, 0, 0, 2, 1},  // )
}};

// The slot of an editable token that the operator stack can hold or the compiler can meet while
// expecting an operator.
PrecedenceSlot SlotOfEditable(ExpressionToken token) {
  // An operator token maps by its offset from kTokenPlus, so the operator tokens must lie in slot
  // order. Openings (parenthesis, function, application) and any other code all take the "("
  // column.
  if (IsOperatorToken(token)) return static_cast<PrecedenceSlot>(token - kTokenPlus);
  if (token == kTokenEnd) return PrecedenceSlot::kEnd;
  if (token == kTokenClose) return PrecedenceSlot::kClose;
  return PrecedenceSlot::kOpen;
}

// A code no grammar rule accepts.
constexpr ExpressionToken kTokenNowhere = 0xFFFF;

// The shunting-yard pass. One object per compile; with `build` false it only checks the grammar.
class Compiler {
 public:
  Compiler(std::span<const ExpressionToken> tokens, ExpressionKind kind, int parentCount, bool build,
           const ParentIdentities* current, const void* pinned)
      : tokens_(tokens), kind_(kind), parentCount_(parentCount), build_(build), current_(current) {
    // The check-only compile needs none of the build state, and `current` may then be null.
    if (!build_) return;
    output_.reserve(2 * std::min(tokens.size(), kMaxExpressionTokens) + 1);
    // Entry 0 is reserved so that constant 0 reads the variable. ReadNumber searches from entry 1,
    // so a typed 0 in a function gets its own entry.
    if (IsFunctionKind(kind_)) constants_.push_back(0.0);  // the variable's slot
    // -1 marks a current parent not yet given a new position; a negative count gives an empty map.
    oldToNew_.assign(static_cast<std::size_t>(std::max(0, parentCount_)), -1);
    if (pinned != nullptr) {
      int pinnedIndex = -1;
      // The pinned object's index among the current parents is the first match by identity, and
      // stays -1 when it is not among them.
      for (int k = 0; k < parentCount_ && pinnedIndex < 0; ++k) {
        if (current_->Identity(k) == pinned) pinnedIndex = k;
      }
      // Pushed before anything else, so the pinned object always has new position 0; its key in
      // byIdentity_ makes later references to an equal key share that position.
      newParents_.push_back(pinnedIndex);
      byIdentity_.emplace(pinned, 0);
      if (pinnedIndex >= 0) oldToNew_[static_cast<std::size_t>(pinnedIndex)] = 0;
    }
  }

  // Returns the first error with the position of the token that caused it. Example: for the two
  // tokens "1+", the number and "+" are read, then Operand reads the end, which sets the position
  // to 2, giving kValueExpected at 2.
  CompileCheck Run() {
    if (tokens_.empty()) return {CompileResult::kEmpty, 0};
    if (tokens_.size() > kMaxExpressionTokens) return {CompileResult::kNoMemory, 0};
    // The end marker at the bottom is matched only by the incoming end (row end, column end is 1),
    // which is how a complete expression finishes.
    stack_[0] = kTokenEnd;
    depth_ = 1;
    bool expectOperand = true;
    for (;;) {
      // Each step sets expectOperand for the next: a value or a closing parenthesis leaves an
      // operator expected, a pushed operator or opening leaves an operand expected.
      const CompileResult result = expectOperand ? Operand(expectOperand) : Operator(expectOperand);
      if (result != CompileResult::kOk) return {result, Position()};
      if (done_) return {CompileResult::kOk, Position()};
    }
  }

  // After a successful build: the parts of the output.
  std::vector<CompiledToken> TakeProgram() { return std::move(output_); }
  std::vector<double> TakeConstants() {
    constants_.shrink_to_fit();
    return std::move(constants_);
  }
  std::vector<int> TakeParents() { return std::move(newParents_); }
  // The editable tokens with every reference renumbered to the new list.
  std::vector<ExpressionToken> RenumberedTokens() const {
    // Valid only after a successful build. Run then consumed every token, and MapParent gave each
    // reference and application a new position, so `mapped` is never -1 here.
    std::vector<ExpressionToken> renumbered(tokens_.begin(), tokens_.end());
    for (ExpressionToken& token : renumbered) {
      if (!IsReferenceToken(token) && !IsApplicationToken(token)) continue;
      const int mapped = oldToNew_[static_cast<std::size_t>(ParentIndexOf(token))];
      // The bits under the kMaxReferenceIndex mask hold the index; the kind bits above it are
      // kept.
      token = static_cast<ExpressionToken>((token & ~kMaxReferenceIndex) | mapped);
    }
    return renumbered;
  }

 private:
  int Count() const { return static_cast<int>(tokens_.size()); }
  // Reading past the end gives the end marker, which counts as one token at position Count(). An
  // end marker inside the tokens is a code that stands nowhere.
  ExpressionToken Read() {
    // Turning an in-sequence end code into kTokenNowhere keeps it from matching the end marker at
    // the stack bottom and finishing the compile early; Operand and Operator reject it as
    // kMisplaced.
    if (next_ < Count()) {
      const ExpressionToken token = tokens_[static_cast<std::size_t>(next_++)];
      return token == kTokenEnd ? kTokenNowhere : token;
    }
    // Moving next_ past the end makes Position() report Count() and makes every further Read give
    // the end again.
    next_ = Count() + 1;
    return kTokenEnd;
  }
  ExpressionToken Peek() const {
    if (next_ >= Count()) return kTokenEnd;
    const ExpressionToken token = tokens_[static_cast<std::size_t>(next_)];
    return token == kTokenEnd ? kTokenNowhere : token;
  }
  void Unread() { --next_; }
  int Position() const { return next_ - 1; }

  CompileResult Push(ExpressionToken token) {
    // Fails before the fixed array would overflow; the token is then not pushed.
    if (depth_ + 1 >= kOperatorStackLimit) return CompileResult::kTooComplex;
    stack_[static_cast<std::size_t>(depth_++)] = token;
    return CompileResult::kOk;
  }

  // Nothing is stored in check mode; the grammar decisions never depend on the output.
  void Emit(int cls, int index) {
    if (build_) output_.push_back(MakeCompiledToken(cls, index));
  }

  // The new position of current parent k, given in order of first reference.
  CompileResult MapParent(int k, int& mapped) {
    // Check mode maps every parent to 0 and never reads current_, which is null there.
    mapped = 0;
    if (!build_) return CompileResult::kOk;
    int& slot = oldToNew_[static_cast<std::size_t>(k)];
    // A parent seen before keeps its slot. Otherwise a non-null key already present (the same
    // object at another position, or the pinned object) shares that slot, and only then is a new
    // entry appended. Example: current parents A, B, A2 with A2 keyed as A; references to 2, 0, 1
    // give the new list 2, 1 and map both 0 and 2 to 0.
    if (slot < 0) {
      const void* identity = current_->Identity(k);
      if (identity != nullptr) {
        auto found = byIdentity_.find(identity);
        if (found != byIdentity_.end()) slot = found->second;
      }
      if (slot < 0) {
        // New positions run from 0 to kMaxReferenceIndex, the largest index a compiled token can
        // hold.
        if (static_cast<int>(newParents_.size()) > kMaxReferenceIndex) return CompileResult::kNoMemory;
        slot = static_cast<int>(newParents_.size());
        newParents_.push_back(k);
        // Null keys are never recorded, so parents without a key are told apart by index only.
        if (identity != nullptr) byIdentity_.emplace(identity, slot);
      }
    }
    mapped = slot;
    return CompileResult::kOk;
  }

  CompileResult Operand(bool& expectOperand) {
    // Reads one token where a value is expected. Values and numbers leave an operator expected;
    // negations, openings, functions and applications are pushed and leave an operand expected.
    const ExpressionToken token = Read();
    if (IsReferenceToken(token)) {
      const int k = ParentIndexOf(token);
      if (k >= parentCount_) return CompileResult::kMisplaced;
      int mapped = 0;
      if (const CompileResult r = MapParent(k, mapped); r != CompileResult::kOk) return r;
      Emit(kClassValue, mapped);
      expectOperand = false;
      return CompileResult::kOk;
    }
    if (token == kTokenVariable) {
      // The variable exists only in function kinds and always reads constant entry 0.
      if (!IsFunctionKind(kind_)) return CompileResult::kMisplaced;
      Emit(kClassConstant, 0);
      expectOperand = false;
      return CompileResult::kOk;
    }
    // A minus where a value is expected is a negation; "--2" pushes two negations.
    if (token == kTokenMinus || token == kTokenNegate) return Push(kTokenNegate);
    if (IsDigitToken(token) || token == kTokenDecimalPoint || token == kTokenPi || token == kTokenE) {
      // The first token is put back so ReadNumber sees the whole number, including a leading
      // point, pi or e.
      Unread();
      expectOperand = false;
      return ReadNumber();
    }
    if (token == kTokenOpen || IsFunctionToken(token)) return Push(token);
    if (IsApplicationToken(token)) {
      const int k = ParentIndexOf(token);
      if (k >= parentCount_) return CompileResult::kMisplaced;
      int mapped = 0;
      // Mapping at the opening places the parent in first-reference order where its name is typed;
      // the close maps it again and gets the same slot.
      if (const CompileResult r = MapParent(k, mapped); r != CompileResult::kOk) return r;
      return Push(token);
    }
    // The end where a value is expected, as after "1+".
    if (token == kTokenEnd) return CompileResult::kValueExpected;
    return CompileResult::kMisplaced;
  }

  CompileResult ReadNumber() {
    // Integer digits accumulate as value*10+digit, and fraction digits by a falling factor. "12.5"
    // gives 1, then 12, then 12 + 0.1*5 = 12.5. A digit token's code is added as its digit value.
    double value = 0;
    double factor = 1;
    bool digits = false;
    bool point = false;
    for (;;) {
      const ExpressionToken token = Read();
      if (IsDigitToken(token)) {
        digits = true;
        if (!point) {
          value = 10 * value + token;
        } else {
          factor *= 0.1;
          value += token * factor;
        }
      } else if (token == kTokenDecimalPoint && !point) {
        point = true;
      } else {
        Unread();  // a second point ends the number too
        break;
      }
    }
    bool symbolic = false;
    // Neither digits nor a point: Operand has seen pi or e here, and whatever is not pi is taken
    // as e.
    if (!digits && !point) {
      value = Read() == kTokenPi ? kExpressionPi : kExpressionE;
      symbolic = true;
    } else if (!digits) {
      // A lone point: at the end a value is still expected; elsewhere the point cannot stand.
      if (Peek() == kTokenEnd) {
        // Consuming the end puts the error position at Count(), the end of input, as for any other
        // missing value.
        Read();
        return CompileResult::kValueExpected;
      }
      // A point followed by anything but a digit or the end: ".+1" gives kMisplaced at position 0,
      // the point.
      return CompileResult::kMisplaced;
    }
    int cls = kClassConstant;
    // A unit right after the number converts the typed value out of that unit, and the class
    // records that the constant is an angle or a distance.
    const ExpressionToken unit = Peek();
    if (IsAngleUnitToken(unit)) {
      Read();
      value = FromAngleUnits(value, unit - kTokenAngleUnit);
      cls = kClassAngle;
    } else if (IsDistanceUnitToken(unit)) {
      Read();
      value *= PixelsPerUnit(unit - kTokenDistanceUnit);
      cls = kClassDistance;
    }
    if (build_) {
      // Equal values share one entry whatever their class, since the class travels in the compiled
      // token. Function kinds search from entry 1, so the variable's entry is never reused.
      const std::size_t first = IsFunctionKind(kind_) ? 1 : 0;
      auto found = std::find(constants_.begin() + static_cast<std::ptrdiff_t>(std::min(first, constants_.size())),
                             constants_.end(), value);
      if (found == constants_.end()) {
        // Entries run up to kMaxReferenceIndex, the largest index a compiled token can hold.
        if (constants_.size() > static_cast<std::size_t>(kMaxReferenceIndex)) return CompileResult::kNoMemory;
        found = constants_.insert(constants_.end(), value);
      }
      Emit(cls, static_cast<int>(found - constants_.begin()));
    }
    if (!symbolic) {
      // A typed number followed directly by pi, e, "(", the variable, a function, a reference or
      // an application implies a product: "2Pi" compiles as 2 Pi x. Pi and e themselves imply
      // nothing, so "Pi 2" is two values in a row and gives kMisplaced.
      const ExpressionToken next = Peek();
      implicitTimes_ = next == kTokenPi || next == kTokenE || next == kTokenOpen || next == kTokenVariable ||
                       IsFunctionToken(next) || IsReferenceToken(next) || IsApplicationToken(next);
    }
    return CompileResult::kOk;
  }

  CompileResult Operator(bool& expectOperand) {
    // Handles the token after a value. An implied product takes no token from the input.
    ExpressionToken incoming = kTokenTimes;
    if (implicitTimes_) {
      implicitTimes_ = false;
    } else {
      incoming = Read();
    }
    // Only an operator, the end or a closing parenthesis may follow a value.
    if (!IsOperatorToken(incoming) && incoming != kTokenEnd && incoming != kTokenClose) return CompileResult::kMisplaced;
    for (;;) {
      const ExpressionToken top = stack_[static_cast<std::size_t>(depth_ - 1)];
      // Row and column give the action. Equal precedence pops for + - x / (left to right), while ^
      // against ^ pushes, so "2^3^2" is 2^(3^2).
      switch (Precedence(SlotOfEditable(incoming), SlotOfEditable(top))) {
        case PrecedenceAction::kPop:
          --depth_;
          // An opening popped here means the end arrived with it unclosed: for "(1", the end meets
          // "(" and gives kUnclosed at position 2.
          if (IsOpeningToken(top)) return CompileResult::kUnclosed;
          Emit(kClassOperator, top - kTokenPlus);
          continue;
        case PrecedenceAction::kMatch:
          // Only the incoming end gets a match against the end marker, so done_ is set once, at
          // the end of input.
          if (top == kTokenEnd) {
            done_ = true;
            return CompileResult::kOk;
          }
          --depth_;
          // A close matched its opening. The function or application it opened is emitted after
          // its argument, and an operator is still expected, so "sin(1)2" gives kMisplaced.
          if (IsOpeningToken(top)) {
            if (IsFunctionToken(top)) Emit(kClassFunction, top - kTokenFunction);
            if (IsApplicationToken(top)) {
              int mapped = 0;
              if (const CompileResult r = MapParent(ParentIndexOf(top), mapped); r != CompileResult::kOk) return r;
              Emit(kClassApplication, mapped);
            }
            return CompileResult::kOk;  // still expecting an operator
          }
          // A match against an operator, such as + against + or negation against negation, pops
          // and emits it like a pop.
          Emit(kClassOperator, top - kTokenPlus);
          continue;
        case PrecedenceAction::kPush:
          // A close that would be pushed has reached the end marker without meeting an opening:
          // "1)" gives kUnopened at position 1.
          if (incoming == kTokenClose) return CompileResult::kUnopened;
          expectOperand = true;
          return Push(incoming);
      }
    }
  }

  std::span<const ExpressionToken> tokens_;
  ExpressionKind kind_;
  int parentCount_;
  bool build_;
  const ParentIdentities* current_;
  // Index of the next token; Count()+1 once the end has been read.
  int next_ = 0;
  // Pending operators and openings above the end marker at index 0; depth_ counts the used
  // entries.
  std::array<ExpressionToken, kOperatorStackLimit> stack_{};
  int depth_ = 0;
  // Set by ReadNumber for an implied product and used up by the next Operator call.
  bool implicitTimes_ = false;
  bool done_ = false;
  std::vector<CompiledToken> output_;
  std::vector<double> constants_;
  // Maps each new position to a current parent index; -1 stands for a pinned object absent from
  // the current parents.
  std::vector<int> newParents_;
  // Maps each current parent index to its new position; -1 until first referenced.
  std::vector<int> oldToNew_;
  std::unordered_map<const void*, int> byIdentity_;
};

const std::string& DecimalSeparator() {
  // The user's separator, or "." when the preference is empty. TokenText and TextToTokens both use
  // it, so a decimal point written by one reads back by the other.
  static const std::string kPoint = ".";
  const std::string& separator = TheEngine().preferences.decimalSeparator;
  return separator.empty() ? kPoint : separator;
}

}  // namespace

PrecedenceAction Precedence(PrecedenceSlot incoming, PrecedenceSlot top) {
  const int row = static_cast<int>(incoming);
  // kActions has eight columns, so a close as top, which Push never stores, reads the "(" column
  // instead of indexing past the row.
  const int column = top == PrecedenceSlot::kClose ? static_cast<int>(PrecedenceSlot::kOpen) : static_cast<int>(top);
  return static_cast<PrecedenceAction>(kActions[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
}

std::optional<PrecedenceSlot> OperatorSlot(CompiledToken token) {
  // Operator indices 0 to kOpNegate share the slot numbering; higher operator indices and other
  // classes have no slot.
  if (CompiledClassOf(token) != kClassOperator || CompiledIndexOf(token) > kOpNegate) return std::nullopt;
  return static_cast<PrecedenceSlot>(CompiledIndexOf(token));
}

CompileOutput CompileExpression(std::span<const ExpressionToken> tokens, ExpressionKind kind,
                                const ParentIdentities& current, const void* pinned) {
  CompileOutput output;
  // Any allocation failure during the compile, or while moving out its parts, resets the whole
  // output, so a caller never sees half a result.
  try {
    Compiler compiler(tokens, kind, current.Count(), true, &current, pinned);
    const CompileCheck check = compiler.Run();
    output.result = check.result;
    output.position = check.position;
    if (check.result != CompileResult::kOk) return output;
    output.tokens = compiler.RenumberedTokens();
    output.compiled.tokens = compiler.TakeProgram();
    output.compiled.constants = compiler.TakeConstants();
    // Every non-function kind is stored as a calculation.
    output.compiled.kind = IsFunctionKind(kind) ? kind : ExpressionKind::kCalculation;
    output.parents = compiler.TakeParents();
  } catch (const std::bad_alloc&) {
    output = CompileOutput{};
    output.result = CompileResult::kNoMemory;
  }
  return output;
}

CompileCheck CheckExpression(std::span<const ExpressionToken> tokens, ExpressionKind kind, int parentCount) {
  // With build false, MapParent and ReadNumber store nothing, never read the null parents and skip
  // the limits on constants and parents. A check can therefore accept what a compile rejects with
  // kNoMemory.
  Compiler compiler(tokens, kind, parentCount, false, nullptr, nullptr);
  return compiler.Run();
}

ExpressionTree BuildExpressionTree(std::span<const CompiledToken> program) {
  ExpressionTree tree;
  // Each node is appended and its index pushed on a stack. Binary operators pop their right
  // operand and then their left; negation, functions and applications pop one. Example: the
  // program 2 3 - gives nodes 0 and 1, and node 2 with left 0 and right 1 as root. A malformed
  // program yields -1 operands, or leaves unused values below the root.
  tree.nodes.reserve(program.size());
  std::vector<int> stack;
  stack.reserve(program.size());
  auto pop = [&stack]() {
    if (stack.empty()) return -1;
    const int top = stack.back();
    stack.pop_back();
    return top;
  };
  for (const CompiledToken token : program) {
    ExpressionTree::Node node;
    node.token = token;
    const int cls = CompiledClassOf(token);
    if (cls == kClassOperator && CompiledIndexOf(token) < kOpNegate) {
      node.right = pop();
      node.left = pop();
    } else if (cls == kClassOperator || cls == kClassFunction || cls == kClassApplication) {
      node.left = pop();
    }
    stack.push_back(static_cast<int>(tree.nodes.size()));
    tree.nodes.push_back(node);
  }
  tree.root = stack.empty() ? -1 : stack.back();
  return tree;
}

// ---- texts ----

std::string TokenText(ExpressionToken token, ExpressionKind kind, const ParentNames* names) {
  if (IsDigitToken(token)) return std::string(1, static_cast<char>('0' + token));
  switch (token) {
    case kTokenDecimalPoint: return DecimalSeparator();
    case kTokenOpen: return "(";
    case kTokenClose: return ")";
    case kTokenPi: return "Pi";
    case kTokenE: return "e";
    case kTokenVariable:
      // Only a function kind names its variable; a calculation's variable has no text.
      return IsFunctionKind(kind) ? std::string(ListString(kListCalculator, 34 + static_cast<int>(kind))) : std::string();
    default: break;
  }
  if (IsAngleUnitToken(token)) return std::string(ListString(kListUnits, 12 + (token - kTokenAngleUnit)));
  if (IsDistanceUnitToken(token)) return std::string(ListString(kListUnits, 9 + (token - kTokenDistanceUnit)));
  if (IsOperatorToken(token)) {
    const std::string_view signs = ListString(kListCalculator, 29);
    const std::size_t at = static_cast<std::size_t>(token - kTokenPlus);
    return at < signs.size() ? std::string(1, signs[at]) : std::string();
  }
  if (IsFunctionToken(token)) {
    // A function token indexes kBuiltInFunctions from kTokenFunction. Its name is followed by "("
    // because the token also opens the argument.
    return std::string(ListString(kListCalculator, kBuiltInFunctions[token - kTokenFunction].nameItem)) + "(";
  }
  if (names != nullptr && IsReferenceToken(token)) return names->Name(ParentIndexOf(token));
  if (names != nullptr && IsApplicationToken(token)) return names->Name(ParentIndexOf(token)) + "(";
  return {};
}

std::string ExpressionToPlainText(std::span<const ExpressionToken> tokens, ExpressionKind kind, const ParentNames* names,
                                  const PlainTextHead* head) {
  std::string text;
  // The head applies only to function kinds; a derivative's text ends after the head, without its
  // tokens.
  if (head != nullptr && IsFunctionKind(kind)) {
    text.append(head->name);
    text.push_back('(');
    text.append(ListString(kListCalculator, 34 + static_cast<int>(kind)));
    text.push_back(')');
    if (!head->derivativeOf.empty()) {
      text.append("= d/dx ");
      text.append(head->derivativeOf);
      return text;
    }
    text.push_back('=');
  }
  for (const ExpressionToken token : tokens) text += TokenText(token, kind, names);
  return text;
}

std::optional<std::vector<ExpressionToken>> TextToTokens(std::string_view text) {
  const std::string_view operators = ListString(kListCalculator, 29);  // "+-*/^-": the first "-" wins
  const std::string_view characters = ListString(kListCalculator, 26);  // "0123456789.()pe"
  const std::string& separator = DecimalSeparator();
  constexpr std::string_view kPiCharacter = "\xCF\x80";
  std::vector<ExpressionToken> tokens;
  // Characters are tried in a fixed order: operators, then the character list, whose position is
  // the token code, then "Pi"/"PI", the separator, the pi character and spaces.
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const std::string_view rest = text.substr(i);
    if (const std::size_t at = operators.find(c); at != std::string_view::npos) {
      tokens.push_back(static_cast<ExpressionToken>(kTokenPlus + at));
      ++i;
    } else if (const std::size_t at2 = characters.find(c); at2 != std::string_view::npos) {
      tokens.push_back(static_cast<ExpressionToken>(at2));
      ++i;
    } else if (c == 'P' && rest.size() >= 2 && (rest[1] == 'i' || rest[1] == 'I')) {
      tokens.push_back(kTokenPi);
      i += 2;
    } else if (rest.starts_with(separator)) {
      tokens.push_back(kTokenDecimalPoint);
      i += separator.size();
    } else if (rest.starts_with(kPiCharacter)) {
      tokens.push_back(kTokenPi);
      i += kPiCharacter.size();
    } else if (c == ' ') {
      ++i;
    } else {
      return std::nullopt;
    }
  }
  // An empty or all-space text gives an empty sequence, which compiles to kEmpty.
  return tokens;
}

// ---- back to editable tokens ----

namespace {

// The tokens of one leaf of the program.
std::vector<ExpressionToken> LeafTokens(const CompiledExpression& compiled, CompiledToken token) {
  const int cls = CompiledClassOf(token);
  const int index = CompiledIndexOf(token);
  // A value leaf becomes a reference to its new position; constant leaves are written from the
  // table.
  if (cls == kClassValue) return {static_cast<ExpressionToken>(kTokenReference + index)};
  const bool constant = cls == kClassConstant || cls == kClassAngle || cls == kClassDistance;
  // A constant index past the table gives no tokens.
  if (!constant || static_cast<std::size_t>(index) >= compiled.constants.size()) return {};
  const double value = compiled.constants[static_cast<std::size_t>(index)];
  if (cls == kClassConstant) {
    if (index == 0 && IsFunctionKind(compiled.kind)) return {kTokenVariable};
    // A number that equals a symbol's stored constant exactly is written as that symbol.
    if (value == kExpressionPi) return {kTokenPi};
    if (value == kExpressionE) return {kTokenE};
    return NumberToExpressionTokens(value, NumberTokenForm::kConstant, NumberUnit::kNone);
  }
  const OptionsBlock& options = DocumentOptions();
  ExpressionToken unit = 0;
  double shown = 0;
  if (cls == kClassAngle) {
    // An angle unit outside 0 to 2 is clamped, degrees are written as directed degrees, and a
    // distance unit outside 0 to 2 falls back to 0.
    const int angleUnit = std::clamp(options.angleUnit, 0, 2);
    unit = static_cast<ExpressionToken>(kTokenAngleUnit + (angleUnit == kUnitDegrees ? kUnitDirectedDegrees : angleUnit));
    shown = ToAngleUnits(value, true);
  } else {
    const int distanceUnit = options.distanceUnit >= 0 && options.distanceUnit <= 2 ? options.distanceUnit : 0;
    unit = static_cast<ExpressionToken>(kTokenDistanceUnit + distanceUnit);
    shown = ToDistanceUnits(value);
  }
  std::vector<ExpressionToken> tokens = NumberToExpressionTokens(shown, NumberTokenForm::kConstant, NumberUnit::kNone);
  // A constant with no token form stays empty, without its unit.
  if (tokens.empty()) return tokens;
  // The unit follows the mantissa, before a power of ten.
  auto at = std::find(tokens.begin(), tokens.end(), kTokenTimes);
  tokens.insert(at, unit);
  return tokens;
}

// How a written operand parses: as the operator it ends with, or atomic. A leaf that starts with a
// negation sign reads as a negation.
std::optional<PrecedenceSlot> WrittenSlot(const ExpressionTree& tree, int node,
                                          const std::vector<std::vector<ExpressionToken>>& leaves) {
  // A missing operand counts as atomic.
  if (node < 0) return std::nullopt;
  const CompiledToken token = tree.nodes[static_cast<std::size_t>(node)].token;
  if (const auto slot = OperatorSlot(token)) return slot;
  const auto& leaf = leaves[static_cast<std::size_t>(node)];
  // A negative constant is written with a leading negation, so it needs the same parentheses. As
  // the left operand of ^ it is written (-3)^2, since -3^2 reads as -(3^2).
  if (!leaf.empty() && leaf.front() == kTokenNegate) return PrecedenceSlot::kNegate;
  return std::nullopt;
}

}  // namespace

std::vector<ExpressionToken> CompiledToEditable(const CompiledExpression& compiled) {
  // Writes without recursion: a work stack holds nodes and single tokens, pushed in the reverse of
  // their written order because items are taken from the back.
  const ExpressionTree tree = BuildExpressionTree(compiled.tokens);
  std::vector<ExpressionToken> out;
  if (tree.root < 0) return out;
  std::vector<std::vector<ExpressionToken>> leaves(tree.nodes.size());
  // Leaf tokens are found first, so WrittenSlot can see whether a leaf starts with a negation.
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const int cls = CompiledClassOf(tree.nodes[i].token);
    if (cls >= kClassConstant && cls <= kClassValue) leaves[i] = LeafTokens(compiled, tree.nodes[i].token);
  }
  // Work items, taken from the back: a node to write, or a single token when node is -1.
  struct Work {
    int node;
    ExpressionToken token;
  };
  std::vector<Work> work;
  // Pushes an operand, enclosed in parentheses when `parenthesised`.
  auto pushOperand = [&work](int node, bool parenthesised) {
    if (parenthesised) work.push_back({-1, kTokenClose});
    work.push_back({node, 0});
    if (parenthesised) work.push_back({-1, kTokenOpen});
  };
  // Whether the operand written left (right) of an operator in slot `outer` must be enclosed.
  auto leftNeedsParentheses = [&](PrecedenceSlot outer, int node) {
    // Left: the operand's operator is on the stack when `outer` arrives, and a push would let
    // outer take its last value, so x over + gives (a+b)x c. Right: the operand's operator arrives
    // with `outer` on top, and anything but a push finishes outer first. So - over + gives
    // a-(b+c), while ^ over ^ needs none: a^b^c.
    const auto inner = WrittenSlot(tree, node, leaves);
    return inner.has_value() && Precedence(outer, *inner) == PrecedenceAction::kPush;
  };
  auto rightNeedsParentheses = [&](PrecedenceSlot outer, int node) {
    const auto inner = WrittenSlot(tree, node, leaves);
    return inner.has_value() && Precedence(*inner, outer) != PrecedenceAction::kPush;
  };
  work.push_back({tree.root, 0});
  while (!work.empty()) {
    const Work item = work.back();
    work.pop_back();
    if (item.node < 0) {
      out.push_back(item.token);
      continue;
    }
    const ExpressionTree::Node& node = tree.nodes[static_cast<std::size_t>(item.node)];
    const int cls = CompiledClassOf(node.token);
    const int index = CompiledIndexOf(node.token);
    if (cls == kClassFunction || cls == kClassApplication) {
      // A function or application writes its opening token, its operand and a close; a missing
      // operand leaves just the two.
      const ExpressionToken opening = static_cast<ExpressionToken>(
          (cls == kClassFunction ? kTokenFunction : kTokenApplication) + index);
      work.push_back({-1, kTokenClose});
      if (node.left >= 0) work.push_back({node.left, 0});
      work.push_back({-1, opening});
      continue;
    }
    const auto slot = OperatorSlot(node.token);
    if (!slot) {
      const auto& leaf = leaves[static_cast<std::size_t>(item.node)];
      out.insert(out.end(), leaf.begin(), leaf.end());
      continue;
    }
    if (*slot == PrecedenceSlot::kNegate) {
      // The operand follows the sign, so it is tested as a right operand: a sum gets parentheses,
      // -(a+b), while a power does not, since -a^2 reads as -(a^2).
      if (node.left >= 0) pushOperand(node.left, rightNeedsParentheses(PrecedenceSlot::kNegate, node.left));
      work.push_back({-1, kTokenNegate});
      continue;
    }
    // Sums and products read with the later operand first; the rest in program order.
    const bool laterFirst = *slot == PrecedenceSlot::kPlus || *slot == PrecedenceSlot::kTimes;
    // For the program a b + the sum is written b + a.
    const int first = laterFirst ? node.right : node.left;
    const int second = laterFirst ? node.left : node.right;
    // The second operand is pushed first, so the first operand comes off the stack and is written
    // first.
    if (second >= 0) pushOperand(second, rightNeedsParentheses(*slot, second));
    work.push_back({-1, static_cast<ExpressionToken>(kTokenPlus + static_cast<int>(*slot))});
    if (first >= 0) pushOperand(first, leftNeedsParentheses(*slot, first));
  }
  return out;
}

std::optional<std::string> ExportCodes(const CompiledExpression& compiled) {
  static constexpr std::string_view kSigns = "+-*/^!";
  std::string text;
  for (const CompiledToken token : compiled.tokens) {
    const int cls = CompiledClassOf(token);
    const int index = CompiledIndexOf(token);
    switch (cls) {
      case kClassOperator:
        // Each operator index selects one sign; an index past the list cannot be exported.
        if (index >= static_cast<int>(kSigns.size())) return std::nullopt;
        text.push_back(kSigns[static_cast<std::size_t>(index)]);
        break;
      case kClassFunction:
        if (index >= kBuiltInFunctionCount) return std::nullopt;
        text.append(kBuiltInFunctions[index].webCode);
        break;
      case kClassConstant:
      case kClassAngle:
      case kClassDistance:
        if (static_cast<std::size_t>(index) >= compiled.constants.size()) return std::nullopt;
        // "%g" prints six significant digits, so an exported constant can differ from the stored
        // one.
        text += FormatC("%g", compiled.constants[static_cast<std::size_t>(index)]);
        break;
      case kClassValue:
        if (index >= 26) return std::nullopt;  // the viewer names parents by single letters
        text.push_back(static_cast<char>('A' + index));
        break;
      default: return std::nullopt;  // function applications and unknown classes
    }
    text.push_back(' ');
  }
  // An empty program gives an empty text, not null.
  return text;
}

}  // namespace plinthora
