/*
 * Edits an expression as a list of tokens, with a caret and an anchor marking a selection, for a
 * host that supplies the owner's parents and function names. Every edit goes through Insert,
 * Delete, SetCaret or SetKind, and each of them ends with Refresh, which recomputes the flags
 * deciding which key groups may insert a token at the caret. Typed letters gather in typing_ and
 * are matched against candidate names. A single match is inserted at once, and its remaining
 * letters are then absorbed through completing_ and spelled_. Preview compiles the tokens, adding
 * closings or shortening as needed, and typesets them, with the value for calculations.
 */
#include "shell/calculator_editor.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include "core/sketch.h"
#include "shell/string_lists.h"
#include "text/mfs_normalize.h"
#include "text/mfs_write.h"
#include "values/expression_eval.h"
#include "values/expression_typeset.h"
#include "values/number_format.h"
#include "values/units.h"

namespace plinthora {
namespace {

// String ids of the texts shown when the expression is empty and when it is too complex.
constexpr int kHelpTextId = 1400;
constexpr int kTooComplexTextId = 1401;

// The owner's parents seen through the list a compile gives: position i is current parent
// order[i] (-1 never occurs: the calculator pins nothing).
class CompiledParents final : public ExpressionParents {
 public:
  // Both members are references, not copies, so an instance must not outlive the parents or the
  // order vector it was given.
  CompiledParents(const ExpressionParents& current, const std::vector<int>& order) : current_(current), order_(order) {}
  [[nodiscard]] int Count() const override { return static_cast<int>(order_.size()); }
  [[nodiscard]] std::string Name(int index) const override { return current_.Name(Old(index)); }
  [[nodiscard]] bool Value(int index, double& value) const override { return current_.Value(Old(index), value); }
  [[nodiscard]] Dimension ValueDimension(int index) const override { return current_.ValueDimension(Old(index)); }
  [[nodiscard]] FunctionRef Function(int index) const override { return current_.Function(Old(index)); }
  MfsResult Label(int index, MfsNode* parent, MfsNode** out) const override {
    return current_.Label(Old(index), parent, out);
  }
  [[nodiscard]] bool ShowsMeasurementName(int index) const override {
    return current_.ShowsMeasurementName(Old(index));
  }

 private:
  // Maps a compiled position to the current parent index. The index must be below Count(), since
  // nothing checks it.
  [[nodiscard]] int Old(int index) const { return order_[static_cast<std::size_t>(index)]; }
  const ExpressionParents& current_;
  const std::vector<int>& order_;
};

// Besides a complete expression, one that still lacks closing parentheses or a value can be
// finished by later keys, so a probe token giving either result leaves its key enabled.
[[nodiscard]] bool Enables(CompileResult result) {
  return result == CompileResult::kOk || result == CompileResult::kUnclosed || result == CompileResult::kValueExpected;
}

// The tokens compiled as they stand or with up to kPreviewClosings closing parentheses added.
std::optional<CompileOutput> CompileClosed(std::span<const ExpressionToken> tokens, ExpressionKind kind,
                                           const ExpressionParents& parents) {
  std::vector<ExpressionToken> closed(tokens.begin(), tokens.end());
  // Each pass appends one close token, but only while the compile reports kUnclosed. Any other
  // failure stops at once, and running out of passes gives nullopt. Example: tokens for "(1+(2"
  // compile on the third pass, after two closings, provided kPreviewClosings is at least 2.
  for (int added = 0; added <= kPreviewClosings; ++added) {
    CompileOutput output = CompileExpression(closed, kind, parents);
    if (output.result == CompileResult::kOk) return output;
    if (output.result != CompileResult::kUnclosed) break;
    closed.push_back(kTokenClose);
  }
  return std::nullopt;
}

// The precision a value of this dimension is shown with.
int PrecisionFor(const Dimension& dimension) {
  const OptionsBlock& options = DocumentOptions();
  // An inconsistent dimension takes the other precision even when it has powers. Otherwise any
  // distance power outranks an angle power.
  if (dimension.inconsistent) return options.otherPrecision;
  if (dimension.distancePower != 0) return options.distancePrecision;
  if (dimension.anglePower != 0) return options.anglePrecision;
  return options.otherPrecision;
}

// False when the text node could not be made. Callers pass this on, and Preview then drops the
// row.
bool AppendText(MfsNode* row, std::string_view text) { return MfsNewText(row, text) != nullptr; }

// " = " with the value and its units, or " = undefined".
bool AppendValue(MfsNode* row, std::optional<double> value, const Dimension& dimension) {
  // An undefined value appends only that text. A defined one appends a leading text, a plainly
  // formatted number, and units when the dimension is consistent and has powers. A false return
  // leaves the row partly built.
  if (!value) return AppendText(row, ListString(kListCalculator, 32));
  if (!AppendText(row, ListString(kListUnits, 0))) return false;
  NumberSlot slot;
  if (BuildNumberNodes(row, slot) == nullptr) return false;
  FormatNumber(slot, *value, PrecisionFor(dimension), kNumberPlain);
  if (dimension.inconsistent || !dimension.HasPower()) return true;
  MfsTree units = UnitsText(dimension.anglePower, dimension.distancePower, false);
  if (units == nullptr) return false;
  MfsAppendChild(row, units.release());
  return true;
}

// " ...?" in red.
bool AppendIncomplete(MfsNode* row) {
  MfsStyle red;
  red[MfsStyle::kRed] = 256;  // components are stored plus one
  red[MfsStyle::kGreen] = 1;
  red[MfsStyle::kBlue] = 1;
  MfsNode* style = MfsNewStyle(row, red);
  // The text goes inside the style node so that only it is coloured. A style node that could not
  // be made gives false.
  return style != nullptr && AppendText(style, ListString(kListCalculator, 31));
}

}  // namespace

CalculatorEditor::CalculatorEditor(CalculatorHost& host, ExpressionKind kind, std::vector<ExpressionToken> tokens,
                                   std::string ownerName)
    : host_(host), kind_(kind), tokens_(std::move(tokens)), ownerName_(std::move(ownerName)) {
  // Caret and anchor both start after the last token, so nothing is selected and the first key
  // appends.
  caret_ = anchor_ = static_cast<int>(tokens_.size());
  Refresh();
}

std::string_view CalculatorEditor::HelpText() { return StringById(kHelpTextId); }
std::string_view CalculatorEditor::TooComplexText() { return StringById(kTooComplexTextId); }

void CalculatorEditor::Refresh() {
  const int parentCount = host_.Parents().Count();
  const std::span<const ExpressionToken> all(tokens_);
  const CompileCheck whole = CheckExpression(all, kind_, parentCount);
  CalculatorFlags flags;
  // OK is allowed for a complete expression, or for one that lacks only closing parentheses.
  flags.ok = whole.result == CompileResult::kOk || whole.result == CompileResult::kUnclosed;
  flags.backspace = caret_ > 0;
  if ((whole.result == CompileResult::kUnopened || whole.result == CompileResult::kMisplaced) &&
      whole.position < caret_) {
    // The user is repairing an error before the caret: every group stays available.
    flags.digits = flags.point = flags.operators = flags.minus = flags.close = flags.open = flags.units = true;
  } else if (whole.result == CompileResult::kNoMemory) {
    // only backspace
  } else {
    // Each key group is probed by putting one representative token right after the caret and
    // checking that prefix. Tokens after the caret are left out of the probe.
    std::vector<ExpressionToken> probe(tokens_.begin(), tokens_.begin() + caret_);
    probe.push_back(0);
    auto enables = [&](ExpressionToken representative) {
      probe.back() = representative;
      return Enables(CheckExpression(probe, kind_, parentCount).result);
    };
    flags.digits = enables(0);
    flags.point = enables(kTokenDecimalPoint);
    flags.operators = enables(kTokenPlus);
    // Minus is enabled wherever plus is, and it can also be enabled by its own probe where plus is
    // not.
    flags.minus = flags.operators || enables(kTokenMinus);
    flags.close = enables(kTokenClose);
    // Pi stands for every token that opens a value: TypeSymbol, InsertCandidate and the function
    // candidates all gate on flags.open.
    flags.open = enables(kTokenPi);
    flags.units = enables(kTokenAngleUnit);
  }
  flags_ = flags;
}

void CalculatorEditor::SetKind(ExpressionKind kind) {
  kind_ = kind;
  // Any half-typed name is dropped, since the candidates (the variable letter) depend on the kind.
  typing_.clear();
  completing_.clear();
  spelled_.clear();
  Refresh();
}

void CalculatorEditor::SetCaret(int position, bool extend) {
  // Positions are clamped to the range 0 to the token count. Without extend, the selection
  // collapses onto the caret.
  caret_ = std::clamp(position, 0, static_cast<int>(tokens_.size()));
  if (!extend) anchor_ = caret_;
  typing_.clear();
  completing_.clear();
  spelled_.clear();
  Refresh();
}

void CalculatorEditor::Command(CalculatorCommand command, bool extend) {
  const int count = static_cast<int>(tokens_.size());
  switch (command) {
    case CalculatorCommand::kLeft:
      // Without Shift an arrow collapses a selection to its side.
      if (!extend && caret_ != anchor_) return SetCaret(SelectionStart(), false);
      // At position 0, the move to -1 is clamped back to 0.
      return SetCaret(caret_ - 1, extend);
    case CalculatorCommand::kRight:
      if (!extend && caret_ != anchor_) return SetCaret(SelectionEnd(), false);
      return SetCaret(caret_ + 1, extend);
    case CalculatorCommand::kUp:
    // Up and Down go to the start and the end, like Home and End.
    case CalculatorCommand::kHome: return SetCaret(0, extend);
    case CalculatorCommand::kDown:
    case CalculatorCommand::kEnd: return SetCaret(count, extend);
    case CalculatorCommand::kBackspace: return Delete(false);
    case CalculatorCommand::kDelete: return Delete(true);
  }
}

void CalculatorEditor::RemoveRange(int from, int to) {
  // Removes the tokens from `from` up to, but not including, `to` and collapses the selection onto
  // `from`. Callers pass a valid range and refresh afterwards.
  tokens_.erase(tokens_.begin() + from, tokens_.begin() + to);
  caret_ = anchor_ = from;
}

void CalculatorEditor::Delete(bool forward) {
  typing_.clear();
  completing_.clear();
  spelled_.clear();
  if (caret_ != anchor_) {
    RemoveRange(SelectionStart(), SelectionEnd());
  } else {
    // Backspace removes the token before the caret and Delete the one after it. At either end
    // nothing is removed, but the flags are still refreshed.
    const int at = forward ? caret_ : caret_ - 1;
    if (at >= 0 && at < static_cast<int>(tokens_.size())) {
      // An opening whose ")" follows at once goes with it: they were inserted as a pair.
      const bool pair = IsOpeningToken(tokens_[static_cast<std::size_t>(at)]) &&
                        at + 1 < static_cast<int>(tokens_.size()) &&
                        tokens_[static_cast<std::size_t>(at + 1)] == kTokenClose;
      // Example: a backspace with the caret between "(" and ")" removes both tokens and leaves the
      // caret where "(" was.
      RemoveRange(at, at + (pair ? 2 : 1));
    }
  }
  Refresh();
}

void CalculatorEditor::Insert(ExpressionToken token) {
  typing_.clear();  // a click or a key ends the name being typed
  completing_.clear();
  spelled_.clear();
  // A selection is replaced by the token, and the caret then sits just after the inserted token.
  if (caret_ != anchor_) RemoveRange(SelectionStart(), SelectionEnd());
  tokens_.insert(tokens_.begin() + caret_, token);
  caret_ = anchor_ = caret_ + 1;
  Refresh();
}

std::vector<CalculatorEditor::Candidate> CalculatorEditor::Candidates() const {
  auto lower = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  // Candidates come in this order: built-in functions, then the host's non-empty function names,
  // then units when a unit may be inserted, then the variable letter for function kinds. The index
  // is the built-in's number, the host function's position, the unit token or 0. Names are
  // lowercased to match the lowercased letters passed in by Type.
  std::vector<Candidate> candidates;
  for (int f = 0; f < kBuiltInFunctionCount; ++f) {
    candidates.push_back({lower(ListString(kListCalculator, kBuiltInFunctions[f].nameItem)), Candidate::Type::kBuiltIn, f});
  }
  const std::vector<std::string> functions = host_.FunctionNames();
  for (std::size_t i = 0; i < functions.size(); ++i) {
    if (!functions[i].empty()) {
      candidates.push_back({lower(functions[i]), Candidate::Type::kSketchFunction, static_cast<int>(i)});
    }
  }
  if (flags_.units) {
    // cm, inches, radians, degrees: the units a name can be typed for.
    candidates.push_back({lower(ListString(kListUnits, 4)), Candidate::Type::kUnit, int{kTokenDistanceUnit} + int{kUnitCentimetres}});
    candidates.push_back({lower(ListString(kListUnits, 5)), Candidate::Type::kUnit, int{kTokenDistanceUnit} + int{kUnitInches}});
    candidates.push_back({lower(ListString(kListUnits, 6)), Candidate::Type::kUnit, int{kTokenAngleUnit} + int{kUnitRadians}});
    candidates.push_back({lower(ListString(kListUnits, 7)), Candidate::Type::kUnit, int{kTokenAngleUnit} + int{kUnitDegrees}});
  }
  if (IsFunctionKind(kind_)) {
    const std::string_view letters = ListString(kListCalculator, 30);
    const auto k = static_cast<std::size_t>(kind_);
    // Kinds past the end of the letter list get no variable candidate.
    if (k < letters.size()) candidates.push_back({std::string(1, letters[k]), Candidate::Type::kVariable, 0});
  }
  return candidates;
}

void CalculatorEditor::InsertCandidate(const Candidate& candidate) {
  // The rest of the name may still be typed out; those letters are taken as part of it.
  std::string rest = candidate.name.size() > typing_.size() ? candidate.name.substr(typing_.size()) : std::string();
  typing_.clear();
  // Each insertion is gated by the flag for its group. When the flag is off nothing is inserted,
  // yet completing_ is still set.
  switch (candidate.type) {
    case Candidate::Type::kBuiltIn:
      if (flags_.open) Insert(FunctionToken(candidate.index));
      break;
    case Candidate::Type::kSketchFunction: {
      if (!flags_.open) break;
      const int parent = host_.ReferenceFunction(candidate.index);
      // A negative index from the host means it has no parent for the function, and indices above
      // kMaxReferenceIndex are not inserted.
      if (parent >= 0 && parent <= kMaxReferenceIndex) Insert(ApplicationToken(parent));
      break;
    }
    case Candidate::Type::kUnit:
      if (flags_.units) Insert(static_cast<ExpressionToken>(candidate.index));
      break;
    case Candidate::Type::kVariable:
      if (flags_.open) Insert(kTokenVariable);
      break;
  }
  completing_ = std::move(rest);
  spelled_.clear();
}

void CalculatorEditor::CommitTyping() {
  if (typing_.empty()) return;
  const std::vector<Candidate> candidates = Candidates();
  // The first candidate whose name equals the typed text exactly is inserted. Without one, the
  // typed text is discarded.
  for (const Candidate& candidate : candidates) {
    if (candidate.name == typing_) return InsertCandidate(candidate);
  }
  typing_.clear();
}

void CalculatorEditor::TypeLetter(char letter) {
  // A letter that is the next one expected from the name just inserted is consumed and recorded in
  // spelled_, and nothing is inserted.
  if (!completing_.empty() && completing_.front() == letter) {
    completing_.erase(0, 1);
    spelled_ += letter;
    return;
  }
  if (!spelled_.empty()) {
    // The letter does not go on with the name just completed. When the last letters taken for
    // that name and this one begin another name ("c" completed cos, then "osi": the "s" begins
    // sin), they were its start: they are typed again, the longest such ending first.
    const std::string taken = std::move(spelled_);
    spelled_.clear();
    completing_.clear();
    const std::vector<Candidate> candidates = Candidates();
    // The replayed letters go through the ordinary path with completing_ and spelled_ already
    // cleared. The letters of taken before from stay consumed.
    for (std::size_t from = 0; from < taken.size(); ++from) {
      const std::string again = taken.substr(from) + letter;
      bool begins = false;
      for (const Candidate& candidate : candidates) begins = begins || candidate.name.starts_with(again);
      if (!begins) continue;
      for (std::size_t i = from; i < taken.size(); ++i) TypeLetter(taken[i]);
      return TypeLetter(letter);
    }
  }
  completing_.clear();
  const std::vector<Candidate> candidates = Candidates();
  auto matching = [&candidates](const std::string& prefix) {
    std::vector<const Candidate*> found;
    for (const Candidate& candidate : candidates) {
      if (candidate.name.starts_with(prefix)) found.push_back(&candidate);
    }
    return found;
  };
  if (!typing_.empty()) {
    const std::string extended = typing_ + letter;
    const std::vector<const Candidate*> found = matching(extended);
    // The typed name grows only while some candidate still begins with it and it fits
    // kTypingBufferLimit. A unique match is inserted at once.
    if (!found.empty() && extended.size() <= kTypingBufferLimit) {
      typing_ = extended;
      if (found.size() == 1) InsertCandidate(*found.front());
      return;
    }
    // Nothing continues the name: what it names exactly is taken, and the letter starts anew.
    CommitTyping();
  }
  // "p" and "e" stand for pi and e unless they continue a name.
  if (ListString(kListCalculator, 26).find(letter) != std::string_view::npos) return TypeSymbol(letter);
  // A letter that begins no candidate is dropped. One that begins several waits in typing_ for
  // more letters.
  const std::vector<const Candidate*> found = matching(std::string(1, letter));
  if (found.empty()) return;
  typing_.assign(1, letter);
  if (found.size() == 1) InsertCandidate(*found.front());
}

void CalculatorEditor::TypeSymbol(char c) {
  const std::string_view symbols = ListString(kListCalculator, 26);  // "0123456789.()pe"
  const std::size_t at = symbols.find(c);
  if (at == std::string_view::npos) return;
  // A character's position in the symbol list is its token value, so the list's order must follow
  // the token numbering.
  const auto token = static_cast<ExpressionToken>(at);
  bool enabled = false;
  if (IsDigitToken(token)) {
    enabled = flags_.digits;
  } else if (token == kTokenDecimalPoint) {
    enabled = flags_.point;
  } else if (token == kTokenClose) {
    enabled = flags_.close;
  } else {
    enabled = flags_.open;  // "(", pi, e
  }
  if (enabled) Insert(token);
}

CalculatorTyped CalculatorEditor::Type(std::string_view character) {
  // An empty character is accepted and ignored.
  if (character.empty()) return CalculatorTyped::kHandled;
  const char c = character.front();
  if (character.size() == 1) {
    if (c == '\b') {
      Delete(false);
      return CalculatorTyped::kHandled;
    }
    if (c == '\r' || c == '\n') {
      // Return first inserts any exactly typed name, then accepts only if the flags refreshed by
      // that insertion allow OK.
      CommitTyping();
      return flags_.ok ? CalculatorTyped::kAccept : CalculatorTyped::kHandled;
    }
    // Escape cancels without touching the tokens.
    if (c == 0x1B) return CalculatorTyped::kCancel;
    if (std::isalpha(static_cast<unsigned char>(c))) {
      TypeLetter(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      return CalculatorTyped::kHandled;
    }
  }
  // Any other character ends the name being typed.
  completing_.clear();
  spelled_.clear();
  CommitTyping();
  const std::string& separator = TheEngine().preferences.decimalSeparator;
  // The separator is compared as a whole string, so a separator of more than one byte still
  // inserts a decimal point.
  if (character == separator) {
    TypeSymbol('.');
    return CalculatorTyped::kHandled;
  }
  // Any other character longer than one byte is ignored.
  if (character.size() != 1) return CalculatorTyped::kHandled;
  const std::string_view operators = ListString(kListCalculator, 29);  // "+-*/^-": the first "-" wins
  if (const std::size_t at = operators.find(c); at != std::string_view::npos) {
    const auto token = static_cast<ExpressionToken>(kTokenPlus + at);
    // Minus is gated by its own flag, and the other operators by the operators flag.
    if (token == kTokenMinus ? flags_.minus : flags_.operators) Insert(token);
    return CalculatorTyped::kHandled;
  }
  // Anything else is tried as a digit, point, parenthesis, pi or e, and ignored otherwise.
  TypeSymbol(c);
  return CalculatorTyped::kHandled;
}

CalculatorPreview CalculatorEditor::Preview() const {
  CalculatorPreview preview;
  if (tokens_.empty()) {
    preview.shows = CalculatorPreview::Shows::kHelp;
    preview.text = HelpText();
    return preview;
  }
  const ExpressionParents& parents = host_.Parents();
  // A too complex expression shows its text without any compile being attempted.
  if (CheckExpression(tokens_, kind_, parents.Count()).result == CompileResult::kTooComplex) {
    preview.shows = CalculatorPreview::Shows::kTooComplex;
    preview.text = TooComplexText();
    return preview;
  }
  try {
    std::optional<CompileOutput> compiled = CompileClosed(tokens_, kind_, parents);
    // complete records whether the whole token list compiled, perhaps with closings added. Only a
    // complete calculation shows its value and units.
    preview.complete = compiled.has_value();
    // Otherwise the longest beginning that compiles, with its parentheses closed.
    for (std::size_t length = tokens_.size(); !compiled && length-- > 1;) {
      compiled = CompileClosed(std::span<const ExpressionToken>(tokens_).first(length), kind_, parents);
    }
    if (!compiled) return preview;
    // The compile may reorder parents, so typesetting and evaluation read them through this view.
    // The view refers to compiled->parents and must not outlive it.
    const CompiledParents newParents(parents, compiled->parents);
    MfsTree row(MfsNewNode(kMfsRow, nullptr, 0));
    // The owner's name is typeset only for function kinds, and only when a name was given.
    MfsTree name = ownerName_.empty() || !IsFunctionKind(kind_) ? nullptr : MfsTree(MfsNewText(nullptr, ownerName_));
    MfsNode* expression = nullptr;
    if (row == nullptr || MfsFailed(ExpressionToFormattedText(kind_, newParents, compiled->compiled, name.get(),
                                                              row.get(), &expression, 0))) {
      // A failed row or typesetting returns the preview without text or tree.
      return preview;
    }
    bool built = true;
    // Only calculations show a value; other complete kinds show just the expression.
    if (!preview.complete) {
      built = AppendIncomplete(row.get());
    } else if (kind_ == ExpressionKind::kCalculation) {
      const std::optional<double> value = EvaluateExpression(compiled->compiled, newParents);
      preview.hasValue = value.has_value();
      preview.value = value.value_or(0);
      built = AppendValue(row.get(), value, ExpressionDimension(compiled->compiled, newParents));
    }
    if (!built) return preview;
    // The tree is normalised before its plain text is taken, so the text and the tree describe the
    // same row.
    MfsNormalize(row);
    preview.text = MfsPlainTextString(row.get());
    preview.tree = std::move(row);
    preview.shows = CalculatorPreview::Shows::kExpression;
  } catch (const std::bad_alloc&) {
    // Running out of memory anywhere yields an empty default preview.
    preview = CalculatorPreview{};
  }
  return preview;
}

}  // namespace plinthora
