#pragma once
// Accumulates screen points into a bounding rectangle (right and bottom exclusive).

#include <algorithm>

#include "core/geometry_types.h"
#include "core/payloads.h"

namespace plinthora {

class ScreenBounds {
 public:
  void Add(int h, int v) {
    left_ = std::min(left_, h);
    top_ = std::min(top_, v);
    right_ = std::max(right_, h);
    bottom_ = std::max(bottom_, v);
  }
  void Add(ScreenPoint p) { Add(p.h, p.v); }
  void Add(double x, double y) { Add(ToScreen(x), ToScreen(y)); }
  [[nodiscard]] bool Empty() const { return left_ > right_; }

  // The rectangle grown by `margin` on every side, the exclusive edges one further; empty when
  // nothing was added.
  [[nodiscard]] Rect16 Rect(int margin) const {
    if (Empty()) return kEmptyRect;
    auto clamp = [](int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); };
    return {clamp(left_ - margin), clamp(top_ - margin), clamp(right_ + margin + 1), clamp(bottom_ + margin + 1)};
  }

 private:
  int left_ = 32767, top_ = 32767, right_ = -32768, bottom_ = -32768;
};

}  // namespace plinthora
