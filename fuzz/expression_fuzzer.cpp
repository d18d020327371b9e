// Fuzzes the expression language. The first byte picks the expression kind, the second the document
// units; every further byte is one editable token from an alphabet of every kind of code (byte 50
// takes the next two bytes as a raw code). Any sequence must compile to a result code with a
// position inside it, the check-only compile must agree, and whatever compiles must evaluate, find
// its dimension, typeset at every level, print, write back as tokens and compile again without
// fault, its prepared form agreeing with the token by token run. The whole input also goes to
// TextToValue as typed text, and to the calculator's token editor as keystrokes (bytes from 0xF0
// are editor commands, 0xE0 places the caret at the next byte, 0xE1 inserts the next byte's token).
// A broken invariant aborts; the sanitizers catch the rest.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sketch.h"
#include "shell/calculator_editor.h"
#include "text/mfs_normalize.h"
#include "text/mfs_write.h"
#include "values/expression_eval.h"
#include "values/expression_typeset.h"
#include "values/expressions.h"

namespace {

using namespace plinthora;

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Parents: two values and a third naming the first object again, an undefined value, an infinite
// one, and a function f(x) = x^2 + 1.
class FuzzParents : public ExpressionParents {
 public:
  FuzzParents() {
    square_ = CompileExpression(std::vector<ExpressionToken>{kTokenVariable, kTokenPower, 2, kTokenPlus, 1},
                                ExpressionKind::kYOfX, none_)
                  .compiled;
  }
  int Count() const override { return 6; }
  const void* Identity(int index) const override { return index == 2 ? &objects_[0] : &objects_[index]; }
  std::string Name(int index) const override { return std::string(1, static_cast<char>('a' + index)); }
  bool Value(int index, double& value) const override {
    switch (index) {
      case 0:
      case 2: value = 1.5; return true;
      case 1: value = -2; return true;
      case 4: value = 1.0 / 0.0; return true;
      default: return false;
    }
  }
  Dimension ValueDimension(int index) const override { return {index % 2, index % 3, false}; }
  FunctionRef Function(int index) const override {
    if (index != 5) return {};
    return {&square_, &none_, &cache_};
  }
  bool ShowsMeasurementName(int index) const override { return index == 1; }
  void ClearCache() const { cache_.Clear(); }

 private:
  NoParents none_;
  mutable CompiledExpression square_;
  mutable FunctionCache cache_;
  char objects_[6] = {};
};

// The new parent list through the old one.
class Remapped : public ExpressionParents {
 public:
  Remapped(const ExpressionParents& current, const std::vector<int>& order) : current_(current), order_(order) {}
  int Count() const override { return static_cast<int>(order_.size()); }
  std::string Name(int index) const override { return current_.Name(Old(index)); }
  bool Value(int index, double& value) const override { return current_.Value(Old(index), value); }
  Dimension ValueDimension(int index) const override { return current_.ValueDimension(Old(index)); }
  FunctionRef Function(int index) const override { return current_.Function(Old(index)); }
  bool ShowsMeasurementName(int index) const override { return current_.ShowsMeasurementName(Old(index)); }

 private:
  int Old(int index) const {
    if (index < 0 || index >= Count()) Fail("a compiled reference past the new parent list");
    return order_[static_cast<std::size_t>(index)];
  }
  const ExpressionParents& current_;
  const std::vector<int>& order_;
};

// The calculator's view of the sketch: the fuzz parents, and two functions that typing can name;
// naming either references parent 5, the function.
class FuzzHost final : public CalculatorHost {
 public:
  explicit FuzzHost(const ExpressionParents& parents) : parents_(parents) {}
  const ExpressionParents& Parents() const override { return parents_; }
  std::vector<std::string> FunctionNames() const override { return {"f", "sum"}; }
  int ReferenceFunction(int) override { return 5; }

 private:
  const ExpressionParents& parents_;
};

ExpressionToken FromAlphabet(std::uint8_t byte) {
  const int i = byte % 50;
  if (i <= 15) return static_cast<ExpressionToken>(i);  // digits, point, parentheses, pi, e, variable
  if (i <= 18) return static_cast<ExpressionToken>(kTokenAngleUnit + i - 16);
  if (i <= 21) return static_cast<ExpressionToken>(kTokenDistanceUnit + i - 19);
  if (i <= 27) return static_cast<ExpressionToken>(kTokenPlus + i - 22);
  if (i <= 40) return static_cast<ExpressionToken>(kTokenFunction + i - 28);
  if (i <= 44) return static_cast<ExpressionToken>(kTokenReference + i - 41 + (i == 44 ? 2 : 0));  // 0..2, 5
  if (i <= 48) return static_cast<ExpressionToken>(kTokenApplication + i - 45 + 2);              // 2..5
  return kTokenEnd;
}

void Exercise(const CompiledExpression& compiled, const ExpressionParents& parents, ExpressionKind kind) {
  CompiledExpression program = compiled;
  for (double x : {0.0, -1.5, 2.0}) {
    if (IsFunctionKind(program.kind) && !program.constants.empty()) program.constants[0] = x;
    // The prepared form and the token by token run agree to the bit, failures included.
    double prepared = 0;
    double stepwise = 0;
    const bool preparedOk = EvaluateExpressionInto(program, parents, prepared);
    const bool stepwiseOk = EvaluateExpressionByTokens(program, parents, stepwise);
    if (preparedOk != stepwiseOk ||
        (preparedOk && std::bit_cast<std::uint64_t>(prepared) != std::bit_cast<std::uint64_t>(stepwise))) {
      Fail("the prepared form and the token by token run disagree");
    }
  }
  (void)ExpressionDimension(program, parents, Dimension{1, 0, false});
  for (int level : {0, 1, 3}) {
    MfsNode* out = nullptr;
    const MfsResult code = ExpressionToFormattedText(kind, parents, program, nullptr, nullptr, &out, level);
    if (MfsFailed(code) != (out == nullptr)) Fail("typesetting reported one thing and did another");
    MfsTree tree(out);
    if (tree == nullptr) continue;
    MfsNormalize(tree);
    (void)MfsWriteString(tree.get());
    (void)MfsPlainTextString(tree.get());
  }
  (void)ExportCodes(program);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto kind = static_cast<ExpressionKind>(data[0] % 6);
  OptionsBlock& options = TheEngine().preferences.options;
  options.angleUnit = data[1] % 3;
  options.distanceUnit = (data[1] / 3) % 3;

  std::vector<ExpressionToken> tokens;
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] % 50 == 49 && i + 2 < size) {
      tokens.push_back(static_cast<ExpressionToken>(data[i + 1] | (data[i + 2] << 8)));
      i += 2;
    } else {
      tokens.push_back(FromAlphabet(data[i]));
    }
  }

  static const FuzzParents parents;
  parents.ClearCache();
  const CompileOutput output = CompileExpression(tokens, kind, parents);
  const CompileCheck check = CheckExpression(tokens, kind, parents.Count());
  if (output.position < 0 || output.position > static_cast<int>(tokens.size())) Fail("position outside the tokens");
  if (output.result != check.result && output.result != CompileResult::kNoMemory) Fail("check-only compile differs");
  if (output.result == CompileResult::kOk) {
    if (output.tokens.size() != tokens.size()) Fail("renumbered tokens lost some");
    const Remapped remapped(parents, output.parents);
    Exercise(output.compiled, remapped, kind);
    (void)ExpressionToPlainText(output.tokens, kind, &remapped);
    const std::vector<ExpressionToken> written = CompiledToEditable(output.compiled);
    const CompileOutput again = CompileExpression(written, kind, remapped);
    if (again.result == CompileResult::kOk) {
      const std::vector<int> order = again.parents;
      Exercise(again.compiled, Remapped(remapped, order), kind);
    }
  }
  (void)TextToValue(std::string_view(reinterpret_cast<const char*>(data), size));

  // The typing path. Previews compile every beginning of the tokens, so long inputs are cut.
  constexpr CalculatorCommand kCommands[] = {CalculatorCommand::kLeft,      CalculatorCommand::kRight,
                                             CalculatorCommand::kUp,        CalculatorCommand::kDown,
                                             CalculatorCommand::kBackspace, CalculatorCommand::kDelete,
                                             CalculatorCommand::kHome,      CalculatorCommand::kEnd};
  FuzzHost host(parents);
  CalculatorEditor editor(host, static_cast<ExpressionKind>(data[0] % kExpressionKindCount));
  const std::size_t keys = std::min<std::size_t>(size, 256);
  for (std::size_t i = 2; i < keys; ++i) {
    const std::uint8_t byte = data[i];
    if (byte >= 0xF0) {
      editor.Command(kCommands[byte & 7], (byte & 8) != 0);
    } else if (byte == 0xE0 && i + 1 < keys) {
      const std::uint8_t position = data[++i];
      editor.SetCaret(position - 8, (position & 1) != 0);
    } else if (byte == 0xE1 && i + 1 < keys) {
      editor.Insert(FromAlphabet(data[++i]));
    } else {
      const char c = static_cast<char>(byte);
      (void)editor.Type(std::string_view(&c, 1));
    }
    const int count = static_cast<int>(editor.Tokens().size());
    if (editor.Caret() < 0 || editor.Caret() > count || editor.Anchor() < 0 || editor.Anchor() > count) {
      Fail("caret or anchor outside the tokens");
    }
    if (editor.Flags().backspace != (editor.Caret() > 0)) Fail("backspace flag");
    if (editor.TypingBuffer().size() > kTypingBufferLimit) Fail("typing buffer overflow");
    if (i % 16 == 0 || i + 1 == keys) {
      const CalculatorPreview preview = editor.Preview();
      if ((preview.shows == CalculatorPreview::Shows::kExpression) != (preview.tree != nullptr)) {
        Fail("preview without its tree");
      }
      const CompileCheck whole = CheckExpression(editor.Tokens(), editor.Kind(), parents.Count());
      const bool ok = whole.result == CompileResult::kOk || whole.result == CompileResult::kUnclosed;
      if (editor.Flags().ok != ok) Fail("OK flag");
    }
  }
  return 0;
}
