/*
 * Transfers a calculation object: the measurement part first, then the expression header, the five
 * domain doubles and the editable tokens. Writing stops after the tokens. Reading recompiles the
 * tokens against the object's existing parents and checks the compiled references against that
 * list. Only then does it replace the payload's expression and settings and clear the cache.
 */
#include "persistence/calculation_records.h"

#include <algorithm>

#include "core/transfer.h"
#include "persistence/text_records.h"
#include "values/calculations.h"
#include "values/expression_eval.h"

namespace plinthora {

Result TransferCalculationRecord(SketchObject& object, Transfer& transfer, const SectionFormat& format) {
  CalculationPayload* c = CalculationIf(object.payload);
  if (c == nullptr) return kErrDamaged;
  if (Result measurement = TransferMeasurementRecord(object, transfer, format); measurement != kOk) return measurement;

  // Writing stores at most kMaxExpressionTokens tokens; reading overwrites count with the stored
  // one.
  std::uint16_t count = static_cast<std::uint16_t>(std::min<std::size_t>(c->tokens.size(), kMaxExpressionTokens));
  std::uint16_t kind = static_cast<std::uint16_t>(c->expressionKind);
  std::uint16_t motion = c->motionFlags;
  std::uint16_t zero = 0;
  double step = c->keyboardStep, from = c->domainFrom, to = c->domainTo, changeBy = c->changeBy, period = c->period;
  transfer.U16(count);
  transfer.U16(kind);
  transfer.U16(motion);
  transfer.U16(zero);
  transfer.F64(step);
  transfer.F64(from);
  transfer.F64(to);
  transfer.F64(changeBy);
  transfer.F64(period);
  if (!transfer.Reading()) {
    for (std::size_t i = 0; i < count; ++i) {
      std::uint16_t token = c->tokens[i];
      transfer.U16(token);
    }
    return transfer.Ok() ? kOk : kErrDamaged;
  }

  // The record itself is whole (records carry their length), so an expression that does not hold
  // costs only this object: the reader leaves it out, and its dependents with it.
  if (!transfer.Ok() || kind >= kExpressionKindCount || std::size_t{count} * 2 > transfer.Remaining())
    return kNoticeUnknownObjects;
  // Tokens go into a separate vector, so a rejected expression leaves the payload untouched.
  std::vector<ExpressionToken> tokens(count);
  for (ExpressionToken& token : tokens) transfer.U16(token);
  if (!transfer.Ok()) return kNoticeUnknownObjects;

  const ExpressionKind expressionKind = static_cast<ExpressionKind>(kind);
  std::span<SketchObject* const> parents = object.parents.Entries();
  const ObjectExpressionParents current(nullptr, parents);
  CompileOutput output = CompileExpression(tokens, expressionKind, current);
  // The compiled parent list must be exactly 0, 1, 2, … in step with the object's parents. For
  // parents [A, B] the output must be [0, 1]; [1, 0] or [0] rejects the object.
  if (output.result != CompileResult::kOk || output.parents.size() != parents.size()) return kNoticeUnknownObjects;
  for (std::size_t i = 0; i < output.parents.size(); ++i)
    if (output.parents[i] != static_cast<int>(i)) return kNoticeUnknownObjects;
  std::optional<Dimension> variable;
  // Only function kinds give the free variable a Dimension, here a default-constructed one, when
  // the expression's dimension is worked out.
  if (IsFunctionKind(expressionKind)) variable = Dimension{};
  output.compiled.dimension = ExpressionDimension(output.compiled, current, variable);
  output.compiled.kind = expressionKind;

  c->expressionKind = expressionKind;
  c->tokens = std::move(output.tokens);
  c->compiled = std::move(output.compiled);
  c->cache.Clear();
  c->motionFlags = motion;
  c->keyboardStep = step;
  c->domainFrom = from;
  c->domainTo = to;
  c->changeBy = changeBy;
  c->period = period;
  return kOk;
}

}  // namespace plinthora
