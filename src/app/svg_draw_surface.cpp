/*
 * Records drawing calls as SVG elements in a string stream, and Finish wraps them in a document.
 * Pen, brush, interior mode, font and text colour live in one state that Save and Restore push and
 * pop, and Style turns it into fill and stroke attributes for each shape. Everything after the
 * background sits in a group shifted by half a pixel so integer strokes land on pixel centres;
 * whole-pixel fills and text subtract that half again. Fonts and metrics come from QtDrawSurface's
 * fonts, and object begin and end calls wrap elements in id-tagged groups.
 */
#include "app/svg_draw_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <QFontMetrics>
#include <QStringList>

#include "app/qt_draw_surface.h"

namespace plinthora {
namespace {

std::string Hex(Colour colour) {
  // Room for '#', six hex digits and the terminator.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(colour), GreenOf(colour), BlueOf(colour));
  return text;
}

// Trims trailing zeros and a bare point: 1.50 becomes 1.5, 2.00 becomes 2, and -0.001 at two
// decimals becomes -0.00, then -0, then 0.
std::string Number(double value, int decimals = 2) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out(text);
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters are not allowed in XML text.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        break;
    }
  }
  return out;
}

std::string Points(std::span<const ScreenPoint> points) {
  std::string out;
  for (ScreenPoint p : points) {
    if (!out.empty()) out += ' ';
    // Points become "h,v" separated by spaces: (1,2) and (3,4) give "1,2 3,4".
    out += std::to_string(p.h) + "," + std::to_string(p.v);
  }
  return out;
}

// Exact coordinates keep three decimals: a thousandth of a pixel.
std::string Fine(double value) { return Number(value, 3); }

std::string Points(std::span<const Vec2> points) {
  std::string out;
  for (Vec2 p : points) {
    if (!out.empty()) out += ' ';
    out += Fine(p.x) + "," + Fine(p.y);
  }
  return out;
}

// The ellipse Qt and this picture inscribe in a box whose right and bottom are exclusive.
struct EllipseShape {
  double cx, cy, rx, ry;
};
EllipseShape ShapeOf(const Rect16& box) {
  // Box 10,10,21,31 gives w 10 and h 20, so the centre is (15, 20) and the radii are 5 and 10.
  // Degenerate boxes clamp to zero.
  const double w = std::max(0, box.right - box.left - 1);
  const double h = std::max(0, box.bottom - box.top - 1);
  return {box.left + w / 2, box.top + h / 2, w / 2, h / 2};
}

}  // namespace

SvgDrawSurface::SvgDrawSurface(int width, int height, Colour background) : width_(width), height_(height) {
  // The initial font follows the default state, so Metrics and DrawText work before any
  // SelectFont.
  font_ = QtDrawSurface::FontFor(state_.font);
  body_ << "<rect x=\"0\" y=\"0\" width=\"" << width_ << "\" height=\"" << height_ << "\" fill=\"" << Hex(background)
        << "\"/>\n";
  // Device pixels are drawn at their centres, as on the screen.
  body_ << "<g transform=\"translate(0.5 0.5)\">\n";
}

void SvgDrawSurface::Save() { saved_.push_back(state_); }

void SvgDrawSurface::Restore() {
  // An unmatched Restore is ignored. The font is re-resolved because it is derived from the state.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  font_ = QtDrawSurface::FontFor(state_.font);
}

void SvgDrawSurface::SetPen(const Pen& pen) { state_.pen = pen; }
void SvgDrawSurface::SetBrush(const Brush& brush) { state_.brush = brush; }
void SvgDrawSurface::SetInteriorMode(InteriorMode mode) { state_.mode = mode; }

std::string SvgDrawSurface::Style(Paint paint) const {
  std::string style;
  // kStroke never fills and kFill never strokes.
  const bool fill = paint != Paint::kStroke && !state_.brush.none;
  style += " fill=\"" + (fill ? Hex(state_.brush.colour) : std::string("none")) + "\"";
  const bool stroke = paint != Paint::kFill && state_.pen.style != Pen::Style::kNone;
  if (stroke) {
    // At least 1, so hairline pens still show. A dotted pen of width 2 dashes "12 8"; solid pens
    // get square caps.
    const int width = std::max(1, state_.pen.width);
    style += " stroke=\"" + Hex(state_.pen.colour) + "\" stroke-width=\"" + std::to_string(width) + "\"";
    if (state_.pen.style == Pen::Style::kDotted) {
      style += " stroke-dasharray=\"" + std::to_string(6 * width) + " " + std::to_string(4 * width) + "\"";
    } else {
      style += " stroke-linecap=\"square\"";
    }
    style += " stroke-linejoin=\"miter\"";
  } else {
    style += " stroke=\"none\"";
  }
  switch (state_.mode) {
    case InteriorMode::kCopy: break;
    case InteriorMode::kMask: style += " style=\"mix-blend-mode:multiply\""; break;
    case InteriorMode::kMerge: style += " style=\"mix-blend-mode:screen\""; break;
  }
  return style;
}

void SvgDrawSurface::Line(int x1, int y1, int x2, int y2) {
  if (state_.pen.style == Pen::Style::kNone) return;
  body_ << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << "\""
        << Style(Paint::kStroke) << "/>\n";
}

void SvgDrawSurface::Polyline(std::span<const ScreenPoint> points) {
  if (points.size() < 2 || state_.pen.style == Pen::Style::kNone) return;
  body_ << "<polyline points=\"" << Points(points) << "\"" << Style(Paint::kStroke) << "/>\n";
}

void SvgDrawSurface::Polygon(std::span<const ScreenPoint> points) {
  if (points.size() < 2) return;
  body_ << "<polygon points=\"" << Points(points) << "\"" << Style(Paint::kFillAndStroke) << "/>\n";
}

void SvgDrawSurface::Rectangle(const Rect16& rect) {
  // Outlines run through pixel centres, so box 0,0,10,10 spans pixels 0..9 and gets width 9.
  body_ << "<rect x=\"" << rect.left << "\" y=\"" << rect.top << "\" width=\"" << std::max(0, rect.right - rect.left - 1)
        << "\" height=\"" << std::max(0, rect.bottom - rect.top - 1) << "\"" << Style(Paint::kFillAndStroke) << "/>\n";
}

void SvgDrawSurface::Ellipse(const Rect16& box) {
  const EllipseShape e = ShapeOf(box);
  body_ << "<ellipse cx=\"" << Number(e.cx) << "\" cy=\"" << Number(e.cy) << "\" rx=\"" << Number(e.rx) << "\" ry=\""
        << Number(e.ry) << "\"" << Style(Paint::kFillAndStroke) << "/>\n";
}

void SvgDrawSurface::LineExact(Vec2 a, Vec2 b) {
  if (state_.pen.style == Pen::Style::kNone) return;
  body_ << "<line x1=\"" << Fine(a.x) << "\" y1=\"" << Fine(a.y) << "\" x2=\"" << Fine(b.x) << "\" y2=\"" << Fine(b.y)
        << "\"" << Style(Paint::kStroke) << "/>\n";
}

void SvgDrawSurface::PolylineExact(std::span<const Vec2> points) {
  if (points.size() < 2 || state_.pen.style == Pen::Style::kNone) return;
  body_ << "<polyline points=\"" << Points(points) << "\"" << Style(Paint::kStroke) << "/>\n";
}

void SvgDrawSurface::PolygonExact(std::span<const Vec2> points) {
  if (points.size() < 2) return;
  body_ << "<polygon points=\"" << Points(points) << "\"" << Style(Paint::kFillAndStroke) << "/>\n";
}

void SvgDrawSurface::CircleExact(Vec2 centre, double radius) {
  body_ << "<circle cx=\"" << Fine(centre.x) << "\" cy=\"" << Fine(centre.y) << "\" r=\"" << Fine(radius) << "\""
        << Style(Paint::kFillAndStroke) << "/>\n";
}

// Clockwise on the screen is SVG's positive sweep direction (y grows downwards).
void SvgDrawSurface::ArcExact(Vec2 centre, double radius, Vec2 from, Vec2 to, double sweep, int closure) {
  const std::string r = Fine(radius);
  // The large-arc flag is set when the sweep exceeds π, and the sweep flag is always 1. Closure 0
  // strokes an open arc, 2 closes through the centre, and any other value closes along the chord.
  std::string path = "M " + Fine(from.x) + " " + Fine(from.y) + " A " + r + " " + r + " 0 " +
                     (sweep > std::numbers::pi ? "1" : "0") + " 1 " + Fine(to.x) + " " + Fine(to.y);
  if (closure == 0) {
    if (state_.pen.style == Pen::Style::kNone) return;
    body_ << "<path d=\"" << path << "\"" << Style(Paint::kStroke) << "/>\n";
    return;
  }
  if (closure == 2) path += " L " + Fine(centre.x) + " " + Fine(centre.y);
  body_ << "<path d=\"" << path << " Z\"" << Style(Paint::kFillAndStroke) << "/>\n";
}

std::string SvgDrawSurface::ArcPath(const Rect16& box, ScreenPoint start, ScreenPoint end, bool& empty) {
  const EllipseShape e = ShapeOf(box);
  // Nothing is drawn for an ellipse that is flat in either direction.
  empty = e.rx <= 0 || e.ry <= 0;
  if (empty) return {};
  // Angles of the unit circle before it is stretched to the ellipse, counter-clockwise on the
  // screen (y grows downwards, so y differences are negated).
  const auto angleOf = [&](ScreenPoint p) { return std::atan2(-(p.v - e.cy) / e.ry, (p.h - e.cx) / e.rx); };
  // Only the angles of start and end count, not whether they lie on the ellipse. Start at the
  // right edge and end at the top give a counter-clockwise quarter turn of π/2.
  const double a = angleOf(start);
  double span = angleOf(end) - a;
  while (span <= 0) span += 2 * std::numbers::pi;
  const auto at = [&](double angle) {
    return Number(e.cx + e.rx * std::cos(angle)) + " " + Number(e.cy - e.ry * std::sin(angle));
  };
  const std::string radii = Number(e.rx) + " " + Number(e.ry);
  std::string path = "M " + at(a);
  // A whole turn is two halves: one arc command cannot end where it starts. Sweep flag 0 turns
  // counter-clockwise on the screen.
  if (span >= 2 * std::numbers::pi - 1e-9) {
    path += " A " + radii + " 0 0 0 " + at(a + std::numbers::pi);
    path += " A " + radii + " 0 0 0 " + at(a + 2 * std::numbers::pi);
  } else {
    // The large-arc flag is set once the span passes π.
    path += " A " + radii + " 0 " + (span > std::numbers::pi ? "1" : "0") + " 0 " + at(a + span);
  }
  return path;
}

void SvgDrawSurface::Arc(const Rect16& box, ScreenPoint start, ScreenPoint end) {
  bool empty = false;
  const std::string path = ArcPath(box, start, end, empty);
  if (empty || state_.pen.style == Pen::Style::kNone) return;
  body_ << "<path d=\"" << path << "\"" << Style(Paint::kStroke) << "/>\n";
}

void SvgDrawSurface::Pie(const Rect16& box, ScreenPoint start, ScreenPoint end) {
  bool empty = false;
  const std::string path = ArcPath(box, start, end, empty);
  if (empty) return;
  const EllipseShape e = ShapeOf(box);
  // Dropping the path's leading "M" turns the arc's start into a line from the centre.
  body_ << "<path d=\"M " << Number(e.cx) << " " << Number(e.cy) << " L" << path.substr(1) << " Z\""
        << Style(Paint::kFillAndStroke) << "/>\n";
}

void SvgDrawSurface::Chord(const Rect16& box, ScreenPoint start, ScreenPoint end) {
  bool empty = false;
  const std::string path = ArcPath(box, start, end, empty);
  if (empty) return;
  // Z closes the arc with a straight line, which makes the chord.
  body_ << "<path d=\"" << path << " Z\"" << Style(Paint::kFillAndStroke) << "/>\n";
}

void SvgDrawSurface::FillRect(const Rect16& rect, Colour colour) {
  if (rect.IsEmpty()) return;
  // Fills cover whole pixels: undo the half-pixel shift of the strokes.
  body_ << "<rect x=\"" << Number(rect.left - 0.5) << "\" y=\"" << Number(rect.top - 0.5) << "\" width=\""
        << rect.right - rect.left << "\" height=\"" << rect.bottom - rect.top << "\" fill=\"" << Hex(colour) << "\"/>\n";
}

void SvgDrawSurface::SelectFont(const FontSpec& font) {
  state_.font = font;
  font_ = QtDrawSurface::FontFor(font);
}

FontMetrics SvgDrawSurface::Metrics() {
  const QFontMetrics fm(font_);
  FontMetrics metrics;
  metrics.ascent = fm.ascent();
  metrics.descent = fm.descent();
  const int em = font_.pixelSize();
  // Ascent plus descent beyond the em (the pixel size, or the height when the font has none):
  // ascent 12, descent 4 and em 13 give 3.
  metrics.internalLeading = std::max(0, fm.ascent() + fm.descent() - (em > 0 ? em : fm.height()));
  metrics.averageWidth = fm.averageCharWidth();
  return metrics;
}

int SvgDrawSurface::TextWidth(std::string_view text) {
  return QFontMetrics(font_).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void SvgDrawSurface::DrawText(int x, int y, std::string_view text) {
  const QFontMetrics fm(font_);
  std::string families;
  for (const QString& family : font_.families()) {
    families.push_back('\'');
    families.append(Escape(family.toStdString()));
    families.append("', ");
  }
  // Each resolved family is quoted, and a generic family ends the list.
  families += state_.font.face.find("Times") != std::string::npos ? "serif" : "sans-serif";
  // y is the top of the text, so the baseline lies one ascent lower, minus the group's half pixel.
  body_ << "<text x=\"" << Number(x - 0.5) << "\" y=\"" << Number(y - 0.5 + fm.ascent()) << "\" font-family=\""
        << families << "\" font-size=\"" << font_.pixelSize() << "px\"";
  if (state_.font.bold) body_ << " font-weight=\"bold\"";
  if (state_.font.italic) body_ << " font-style=\"italic\"";
  if (state_.font.underline) body_ << " text-decoration=\"underline\"";
  body_ << " fill=\"" << Hex(state_.textColour) << "\" xml:space=\"preserve\">" << Escape(text) << "</text>\n";
}

void SvgDrawSurface::SetTextColour(Colour colour) { state_.textColour = colour; }

// Each begin needs a matching end, or the groups Finish closes would be unbalanced.
void SvgDrawSurface::BeginObjectComment(std::uint64_t id) { body_ << "<g class=\"object\" id=\"object-" << id << "\">\n"; }
void SvgDrawSurface::EndObjectComment(std::uint64_t) { body_ << "</g>\n"; }

// Closes the half-pixel group opened in the constructor. It is const, so repeated calls give the
// same document.
std::string SvgDrawSurface::Finish() const {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width_ << "\" height=\"" << height_
      << "\" viewBox=\"0 0 " << width_ << " " << height_ << "\">\n"
      << body_.str() << "</g>\n</svg>\n";
  return out.str();
}

}  // namespace plinthora
