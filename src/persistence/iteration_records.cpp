/*
 * Moves an iteration rule's settings record; reading needs 24 bytes first, then parents fitting
 * the settings, else kErrDamaged.
 */
#include "persistence/iteration_records.h"

#include "core/transfer.h"
#include "geometry/iteration.h"

namespace plinthora {

Result TransferIterationRuleRecord(SketchObject& object, Transfer& transfer, const SectionFormat&) {
  if (transfer.Reading() && transfer.Remaining() < 24) return kErrDamaged;
  const Result result = TransferRuleSettings(object, transfer);
  if (IsFailure(result)) return result;
  if (transfer.Reading() && !RuleParentsFit(object)) return kErrDamaged;
  return kOk;
}

}  // namespace plinthora
