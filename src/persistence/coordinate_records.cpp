/*
 * Both routines serve reading and writing through one Transfer: they copy the payload into 32-bit
 * locals, with flags forced to 0 or 1, pass them through the transfer, then check the range and
 * store the locals back. On a read the file's values replace the payload's only when they pass the
 * check; a wrong payload type is damage.
 */
#include "persistence/coordinate_records.h"

#include "core/transfer.h"

namespace plinthora {

Result TransferAxisRecord(SketchObject& object, Transfer& transfer, const SectionFormat&) {
  auto* axis = std::get_if<StraightPayload>(&object.payload);
  if (axis == nullptr) return kErrDamaged;
  std::int32_t horizontal = axis->horizontal != 0 ? 1 : 0;
  transfer.I32(horizontal);
  // When reading, the value comes from the file, so anything but 0 or 1 is damage and the axis
  // keeps its old orientation.
  if (!transfer.Ok() || (horizontal != 0 && horizontal != 1)) return kErrDamaged;
  axis->horizontal = horizontal;
  return kOk;
}

Result TransferCoordinateSystemRecord(SketchObject& object, Transfer& transfer, const SectionFormat&) {
  auto* system = std::get_if<CoordinateSystemPayload>(&object.payload);
  if (system == nullptr) return kErrDamaged;
  std::int32_t gridType = system->gridType;
  std::int32_t shown = system->gridShown != 0 ? 1 : 0;
  transfer.I32(gridType);
  transfer.I32(shown);
  if (!transfer.Ok() || gridType < 0 || gridType > 2 || (shown != 0 && shown != 1)) return kErrDamaged;
  system->gridType = gridType;
  system->gridShown = shown;
  return kOk;
}

}  // namespace plinthora
