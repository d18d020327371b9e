/*
 * RecordingSurface implements DrawSurface by appending a DrawCall to calls for each drawing
 * primitive, and stamps it with a copy of the pen, brush and interior mode current at that moment.
 * Save and Restore push and pop that state on a private stack and also count themselves, so tests
 * can check that they balance. Font selection and text colour record nothing, and metrics and text
 * width return fixed values so text layout is predictable. Of and Coordinates are read-only
 * queries over calls once drawing is finished.
 */
#pragma once
// A drawing surface that records every drawing call together with the pen, brush and interior
// mode in effect, for tests of the draw loop and the class draw operations.

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "display/draw_surface.h"

namespace plinthora::test {

// One recorded call. Comment calls use only op and comment; drawing calls leave comment at 0.
struct DrawCall {
  enum class Op { kLine, kPolyline, kPolygon, kEllipse, kArc, kPie, kChord, kFillRect, kText, kBeginComment, kEndComment };
  Op op;
  Pen pen;
  Brush brush;
  InteriorMode mode;
  Rect16 box;                        // ellipses, arcs, fills; the bounding box of point lists
  std::vector<ScreenPoint> points;   // line ends, polyline and polygon vertices, arc rays
  std::uint64_t comment = 0;

  // Because box.right and box.bottom sit one past the last pixel, the -1 finds the middle pixel: a
  // box from left 0 to right 11 gives (0 + 11 - 1) / 2 = 5.
  [[nodiscard]] int CentreH() const { return (box.left + box.right - 1) / 2; }
  [[nodiscard]] int CentreV() const { return (box.top + box.bottom - 1) / 2; }
};

// Indexes the array by the enum's integer value, so the names must stay in the same order as the
// Op enumerators.
inline const char* OpName(DrawCall::Op op) {
  constexpr const char* kNames[] = {"Line", "Polyline", "Polygon", "Ellipse", "Arc", "Pie", "Chord", "FillRect", "Text", "BeginComment", "EndComment"};
  return kNames[static_cast<int>(op)];
}

// gtest calls this overload to print a DrawCall in failure messages. It shows the op, the box and
// the pen's colour, width and style, but not the points or the brush.
inline void PrintTo(const DrawCall& call, std::ostream* os) {
  *os << OpName(call.op) << " box(" << call.box.left << "," << call.box.top << "," << call.box.right << "," << call.box.bottom
      << ") pen(" << call.pen.colour << " w" << call.pen.width << " s" << static_cast<int>(call.pen.style) << ")";
}

class RecordingSurface : public DrawSurface {
 public:
  std::vector<DrawCall> calls;
  int saves = 0;
  int restores = 0;

  void Save() override {
    ++saves;
    stack_.push_back(state_);
  }
  // Restore always counts, but with an empty stack it leaves the current state unchanged, so an
  // unbalanced Restore shows up only in the counters.
  void Restore() override {
    ++restores;
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
  }
  void SetPen(const Pen& pen) override { state_.pen = pen; }
  void SetBrush(const Brush& brush) override { state_.brush = brush; }
  void SetInteriorMode(InteriorMode mode) override { state_.mode = mode; }

  void Line(int x1, int y1, int x2, int y2) override {
    Record(DrawCall::Op::kLine, {{Short(x1), Short(y1)}, {Short(x2), Short(y2)}});
  }
  void Polyline(std::span<const ScreenPoint> points) override {
    Record(DrawCall::Op::kPolyline, {points.begin(), points.end()});
  }
  void Polygon(std::span<const ScreenPoint> points) override { Record(DrawCall::Op::kPolygon, {points.begin(), points.end()}); }
  void Ellipse(const Rect16& box) override { RecordBox(DrawCall::Op::kEllipse, box, {}); }
  void Arc(const Rect16& box, ScreenPoint start, ScreenPoint end) override { RecordBox(DrawCall::Op::kArc, box, {start, end}); }
  void Pie(const Rect16& box, ScreenPoint start, ScreenPoint end) override { RecordBox(DrawCall::Op::kPie, box, {start, end}); }
  void Chord(const Rect16& box, ScreenPoint start, ScreenPoint end) override { RecordBox(DrawCall::Op::kChord, box, {start, end}); }
  // The fill colour is dropped; only the rectangle and the current pen, brush and mode are
  // recorded.
  void FillRect(const Rect16& rect, Colour) override { RecordBox(DrawCall::Op::kFillRect, rect, {}); }
  void SelectFont(const FontSpec&) override {}
  FontMetrics Metrics() override { return {10, 3, 1, 6}; }
  // Six units per byte of text, so "abc" measures 18 whatever font was selected.
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 6; }
  // Only the text position is recorded; the string itself is not kept.
  void DrawText(int x, int y, std::string_view) override { Record(DrawCall::Op::kText, {{Short(x), Short(y)}}); }
  void SetTextColour(Colour) override {}
  void BeginObjectComment(std::uint64_t id) override { RecordComment(DrawCall::Op::kBeginComment, id); }
  void EndObjectComment(std::uint64_t id) override { RecordComment(DrawCall::Op::kEndComment, id); }

  // Calls of one kind, in order.
  [[nodiscard]] std::vector<DrawCall> Of(DrawCall::Op op) const {
    std::vector<DrawCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const DrawCall& c) { return c.op == op; });
    return out;
  }

  // Every coordinate handed over.
  [[nodiscard]] std::vector<int> Coordinates() const {
    std::vector<int> out;
    for (const DrawCall& c : calls) {
      if (c.op == DrawCall::Op::kBeginComment || c.op == DrawCall::Op::kEndComment) continue;
      for (const ScreenPoint& p : c.points) out.insert(out.end(), {p.h, p.v});
      out.insert(out.end(), {c.box.left, c.box.top, c.box.right, c.box.bottom});
    }
    return out;
  }

 private:
  struct State {
    Pen pen;
    Brush brush;
    InteriorMode mode = InteriorMode::kCopy;
  };

  // Narrows to 16 bits, which wraps values outside the int16 range (40000 becomes -25536), so
  // tests can see coordinates that would not fit.
  static std::int16_t Short(int v) { return static_cast<std::int16_t>(v); }

  // Each point adds a one-pixel rectangle (h, v, h + 1, v + 1), so a line from (0, 0) to (10, 5)
  // gets a box whose right and bottom sit at 11 and 6, matching the convention CentreH and CentreV
  // assume.
  void Record(DrawCall::Op op, std::vector<ScreenPoint> points) {
    Rect16 box = kEmptyRect;
    for (const ScreenPoint& p : points) UnionRect(box, {p.h, p.v, static_cast<std::int16_t>(p.h + 1), static_cast<std::int16_t>(p.v + 1)});
    calls.push_back({op, state_.pen, state_.brush, state_.mode, box, std::move(points), 0});
  }
  // Box-based primitives keep the caller's rectangle as given; points holds only the arc rays, if
  // any.
  void RecordBox(DrawCall::Op op, const Rect16& box, std::vector<ScreenPoint> points) {
    calls.push_back({op, state_.pen, state_.brush, state_.mode, box, std::move(points), 0});
  }
  void RecordComment(DrawCall::Op op, std::uint64_t id) {
    calls.push_back({op, state_.pen, state_.brush, state_.mode, kEmptyRect, {}, id});
  }

  State state_;
  std::vector<State> stack_;
};

}  // namespace plinthora::test
