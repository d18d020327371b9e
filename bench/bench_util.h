#pragma once
// Helpers shared by the benchmarks.

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "core/construct.h"
#include "core/recompute.h"
#include "core/sketch.h"
#include "display/draw_surface.h"
#include "geometry/loci.h"
#include "geometry/path_types.h"

namespace plinthora::bench {

// An object of `construction` on these parents, computed at once.
inline SketchObject* Add(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents) {
  ConstructRequest request;
  request.construction = construction;
  request.parents = std::move(parents);
  SketchObject* object = Construct(sketch, std::move(request)).object;
  RecomputeObject(sketch, *object, nullptr, true);
  return object;
}

inline SketchObject* AddPoint(Sketch& sketch, double x, double y) {
  SketchObject* point = Construct(sketch, ConstructRequest{}).object;
  point->point() = {x, y};
  RecomputeObject(sketch, *point, nullptr, true);
  return point;
}

// The midpoint chain of `links` links between free points a and b: M0 = b, and Mk is the midpoint
// of the segment M(k-1)a for odd k, of M(k-1)b for even k (so M1 is the midpoint of ab). Halving
// alternately towards a and towards b keeps the chain near (2a + b) / 3 and (a + 2b) / 3, so every
// segment is at least half as long as ab and every object exists at any length; a chain halving
// towards b alone reaches b in double precision after some 55 links, and would time objects that
// do not exist. Returns the last midpoint.
inline SketchObject* MidpointChain(Sketch& sketch, SketchObject* a, SketchObject* b, std::size_t links) {
  SketchObject* previous = b;
  for (std::size_t k = 1; k <= links; ++k)
    previous = Add(sketch, Construction::kMidpoint, {Add(sketch, Construction::kSegment, {previous, k % 2 == 1 ? a : b})});
  return previous;
}

// The corner triangles of (p, q, r) down to `depth`, each with its three sides and, while it is
// subdivided, their midpoints: depth 7 makes some 13 000 objects, most of them depending on p.
inline void Subdivide(Sketch& sketch, SketchObject* p, SketchObject* q, SketchObject* r, int depth) {
  SketchObject* pq = Add(sketch, Construction::kSegment, {p, q});
  SketchObject* qr = Add(sketch, Construction::kSegment, {q, r});
  SketchObject* rp = Add(sketch, Construction::kSegment, {r, p});
  if (depth == 0) return;
  SketchObject* mpq = Add(sketch, Construction::kMidpoint, {pq});
  SketchObject* mqr = Add(sketch, Construction::kMidpoint, {qr});
  SketchObject* mrp = Add(sketch, Construction::kMidpoint, {rp});
  Subdivide(sketch, p, mpq, mrp, depth - 1);
  Subdivide(sketch, mpq, q, mqr, depth - 1);
  Subdivide(sketch, mrp, mqr, r, depth - 1);
}

// Whether every object of the sketch exists: a workload whose objects stopped existing would time
// the cheap path of a missing object.
inline bool EveryObjectExists(const Sketch& sketch) {
  for (const SketchObject* o : sketch.Objects())
    if (!o->Exists()) return false;
  return true;
}

// Resident memory of the process, in bytes.
inline std::size_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// CPU time of the calling thread, in seconds: what Google Benchmark's "CPU" column and the rate
// counters measure, so a baseline timed with it compares with them on a busy machine too.
inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Bytes the heap has handed out and not taken back (independent of pages the allocator keeps).
inline std::size_t HeapBytesInUse() { return mallinfo2().uordblks; }

// A surface that draws nothing: the engine's share of a frame alone.
class NullSurface : public DrawSurface {
 public:
  void Save() override {}
  void Restore() override {}
  void SetPen(const Pen&) override {}
  void SetBrush(const Brush&) override {}
  void Line(int, int, int, int) override {}
  void Polygon(std::span<const ScreenPoint>) override {}
  void Ellipse(const Rect16&) override {}
  void Arc(const Rect16&, ScreenPoint, ScreenPoint) override {}
  void FillRect(const Rect16&, Colour) override {}
  void SelectFont(const FontSpec&) override {}
  FontMetrics Metrics() override { return {}; }
  int TextWidth(std::string_view) override { return 0; }
  void DrawText(int, int, std::string_view) override {}
  void SetTextColour(Colour) override {}
};

// The locus of the midpoint of a segment from a point D on the circle about `centre` through
// `onCircle` to the free point F at `end`, as D runs round the circle, with `samples` samples; null
// when it could not be made. `end` receives F.
inline SketchObject* MidpointLocus(Sketch& sketch, Vec2 centre, Vec2 onCircle, Vec2 end, std::int32_t samples,
                                   SketchObject** endPoint = nullptr) {
  SketchObject* o = AddPoint(sketch, centre.x, centre.y);
  SketchObject* p = AddPoint(sketch, onCircle.x, onCircle.y);
  SketchObject* circle = Add(sketch, Construction::kCircleByCentreAndPoint, {o, p});
  ConstructRequest on;
  on.construction = Construction::kPointOnPath;
  on.parents = {circle};
  on.data = EncodeParameter(kPathCircle, PathParameter{0, 0, 1, 0});
  SketchObject* d = Construct(sketch, std::move(on)).object;
  RecomputeObject(sketch, *d, nullptr, true);
  SketchObject* f = AddPoint(sketch, end.x, end.y);
  if (endPoint != nullptr) *endPoint = f;
  SketchObject* m = Add(sketch, Construction::kMidpoint, {Add(sketch, Construction::kSegment, {d, f})});
  ConstructOutcome locus = ConstructLocus(sketch, m, circle, d);
  if (locus.object == nullptr || SetLocusSampleCount(sketch, *locus.object, samples) != kOk) return nullptr;
  return locus.object;
}

}  // namespace plinthora::bench
