#pragma once
// The operations of the geometric classes, as rows for the object class table.

#include "core/class_table.h"

namespace plinthora {

// Saved state of the geometric payloads: the defining values only (screen values are derived).
Result TransferPointPayload(SketchObject& object, Transfer& transfer);
Result TransferStraightPayload(SketchObject& object, Transfer& transfer);
Result TransferCirclePayload(SketchObject& object, Transfer& transfer);
Result TransferPolygonPayload(SketchObject& object, Transfer& transfer);
Result TransferArcPayload(SketchObject& object, Transfer& transfer);

inline constexpr ClassOps kPointOps{.transferPayload = TransferPointPayload};
inline constexpr ClassOps kStraightOps{.transferPayload = TransferStraightPayload};
inline constexpr ClassOps kAxisOps{};
inline constexpr ClassOps kCircleOps{.transferPayload = TransferCirclePayload};
inline constexpr ClassOps kCircleInteriorOps{.transferPayload = TransferCirclePayload};
inline constexpr ClassOps kPolygonInteriorOps{.transferPayload = TransferPolygonPayload};
inline constexpr ClassOps kArcOps{.transferPayload = TransferArcPayload};
inline constexpr ClassOps kArcInteriorOps{.transferPayload = TransferArcPayload};

}  // namespace plinthora
