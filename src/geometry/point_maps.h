#pragma once
// The five point maps of transformations and drags: translate, rotate, dilate, reflect and copy.

#include "core/transform_record.h"

namespace plinthora {

[[nodiscard]] const PointMap& PointMapFor(MapType type);

}  // namespace plinthora
