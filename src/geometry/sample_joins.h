#pragma once
// Whether a sampled curve (a point locus or a function plot) is drawn joined from one valid sample
// to the next, or broken because the step looks like a jump (an asymptote, a branch change). Steps
// are rounded screen steps in pixels, y down; the previous step is (0, 0) when the previous sample
// began a run.

#include <cstdlib>

namespace plinthora {

struct ScreenStep {
  int dx = 0;
  int dy = 0;
};

// Small steps always join (below 31 pixels in each direction, or going on in the direction of the
// previous step); a larger step joins only when it turns smoothly from the previous one: it grows
// the previous step at most tenfold along each axis, does not reverse it, and turns by at most
// about 59 degrees (5 dot >= 3 |cross|).
[[nodiscard]] constexpr bool SampleStepJoined(ScreenStep step, ScreenStep previous) {
  auto magnitude = [](int v) { return v < 0 ? -v : v; };
  auto continues = [&](int d, int pd) { return magnitude(d) < 31 || (d > 0 && pd > 0) || (d < 0 && pd < 0); };
  if (continues(step.dx, previous.dx) && continues(step.dy, previous.dy)) return true;
  const long long dot = static_cast<long long>(previous.dx) * step.dx + static_cast<long long>(previous.dy) * step.dy;
  const long long cross = static_cast<long long>(previous.dx) * step.dy - static_cast<long long>(previous.dy) * step.dx;
  if (previous.dx != 0 && 10LL * magnitude(previous.dx) < magnitude(step.dx)) return false;
  if (previous.dy != 0 && 10LL * magnitude(previous.dy) < magnitude(step.dy)) return false;
  if (previous.dx == 0 && previous.dy == 0) return false;
  if (dot < 0) return false;
  if (5 * dot < 3 * (cross < 0 ? -cross : cross)) return false;
  return true;
}

}  // namespace plinthora
