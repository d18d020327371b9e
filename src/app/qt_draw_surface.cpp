#include "app/qt_draw_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetrics>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QStringList>

namespace plinthora {
namespace {

constexpr int kMaxPixelSize = 1000;

QRect ToQRect(const Rect16& r) { return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)); }

// The rectangle Qt outlines an ellipse in, so that the shape covers left..right-1 and top..bottom-1.
QRectF EllipseBox(const Rect16& r) {
  return QRectF(r.left, r.top, std::max(0, r.right - r.left - 1), std::max(0, r.bottom - r.top - 1));
}

QPolygon ToQPolygon(std::span<const ScreenPoint> points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (ScreenPoint p : points) polygon << QPoint(p.h, p.v);
  return polygon;
}

QStringList FamiliesFor(const FontSpec& font) {
  if (font.symbol) return {QStringLiteral("DejaVu Sans")};
  const QString face = QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size()));
  const QString lower = face.toLower();
  if (lower.contains(QStringLiteral("times")) || lower.contains(QStringLiteral("serif")))
    return {face, QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
  if (lower.contains(QStringLiteral("courier")) || lower.contains(QStringLiteral("mono")))
    return {face, QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
  return {face, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

}  // namespace

QtDrawSurface::QtDrawSurface(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setBrush(Qt::NoBrush);
}

QColor QtDrawSurface::ColourOf(Colour colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

QFont QtDrawSurface::FontFor(const FontSpec& spec) {
  QFont font;
  font.setFamilies(FamiliesFor(spec));
  font.setPixelSize(std::clamp(spec.height, 1, kMaxPixelSize));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setKerning(false);
  if (spec.characterWidth > 0) {
    // A width as a stretch of the normal width, measured on the same font.
    const int normal = QFontMetrics(font).averageCharWidth();
    if (normal > 0) font.setStretch(std::clamp(spec.characterWidth * 100 / normal, 1, 4000));
  }
  return font;
}

void QtDrawSurface::Save() {
  painter_.save();
  saved_.push_back(state_);
}

void QtDrawSurface::Restore() {
  if (saved_.empty()) return;
  painter_.restore();
  state_ = saved_.back();
  saved_.pop_back();
}

void QtDrawSurface::SetPen(const Pen& pen) {
  if (pen.style == Pen::Style::kNone) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen qpen(ColourOf(pen.colour));
  qpen.setWidth(std::max(0, pen.width));
  if (pen.style == Pen::Style::kDotted) {
    // 6 pixels on, 4 off, whatever the pen's width (Qt counts dashes in pen widths).
    const double unit = std::max(1, pen.width);
    qpen.setDashPattern({6.0 / unit, 4.0 / unit});
    qpen.setCapStyle(Qt::FlatCap);
  } else {
    qpen.setCapStyle(Qt::SquareCap);
  }
  qpen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(qpen);
}

void QtDrawSurface::SetBrush(const Brush& brush) {
  if (brush.none) {
    painter_.setBrush(Qt::NoBrush);
  } else {
    painter_.setBrush(ColourOf(brush.colour));
  }
}

void QtDrawSurface::SetInteriorMode(InteriorMode mode) {
  state_.mode = mode;
  ApplyMode();
}

void QtDrawSurface::ApplyMode() {
  switch (state_.mode) {
    case InteriorMode::kCopy: painter_.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case InteriorMode::kMask: painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case InteriorMode::kMerge: painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
  }
}

void QtDrawSurface::Line(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void QtDrawSurface::Polyline(std::span<const ScreenPoint> points) { painter_.drawPolyline(ToQPolygon(points)); }

void QtDrawSurface::Polygon(std::span<const ScreenPoint> points) { painter_.drawPolygon(ToQPolygon(points)); }

void QtDrawSurface::Rectangle(const Rect16& rect) {
  painter_.drawRect(QRect(rect.left, rect.top, std::max(0, rect.right - rect.left - 1), std::max(0, rect.bottom - rect.top - 1)));
}

void QtDrawSurface::Ellipse(const Rect16& box) { painter_.drawEllipse(EllipseBox(box)); }

void QtDrawSurface::ArcAngles(const Rect16& box, ScreenPoint start, ScreenPoint end, int& startAngle, int& spanAngle) {
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  const double rx = std::max(0.5, (box.right - box.left) / 2.0);
  const double ry = std::max(0.5, (box.bottom - box.top) / 2.0);
  // Qt's angles are those of the unit circle before it is stretched to the ellipse, counter-clockwise
  // on the screen (y grows downwards, so the y difference is negated).
  const auto angleOf = [&](ScreenPoint p) {
    return std::atan2(-(p.v - cy) / ry, (p.h - cx) / rx) * 180.0 / std::numbers::pi;
  };
  const double a = angleOf(start);
  double span = angleOf(end) - a;
  while (span <= 0) span += 360.0;
  startAngle = static_cast<int>(std::lround(a * 16.0));
  spanAngle = static_cast<int>(std::lround(span * 16.0));
}

void QtDrawSurface::Arc(const Rect16& box, ScreenPoint start, ScreenPoint end) {
  int a = 0, span = 0;
  ArcAngles(box, start, end, a, span);
  painter_.drawArc(EllipseBox(box), a, span);
}

void QtDrawSurface::Pie(const Rect16& box, ScreenPoint start, ScreenPoint end) {
  int a = 0, span = 0;
  ArcAngles(box, start, end, a, span);
  painter_.drawPie(EllipseBox(box), a, span);
}

void QtDrawSurface::Chord(const Rect16& box, ScreenPoint start, ScreenPoint end) {
  int a = 0, span = 0;
  ArcAngles(box, start, end, a, span);
  painter_.drawChord(EllipseBox(box), a, span);
}

void QtDrawSurface::FillRect(const Rect16& rect, Colour colour) { painter_.fillRect(ToQRect(rect), ColourOf(colour)); }

void QtDrawSurface::InvertRect(const Rect16& rect) {
  const QPainter::CompositionMode mode = painter_.compositionMode();
  painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter_.fillRect(ToQRect(rect), Qt::black);
  painter_.setCompositionMode(mode);
}

void QtDrawSurface::SelectFont(const FontSpec& font) { painter_.setFont(FontFor(font)); }

FontMetrics QtDrawSurface::Metrics() {
  const QFontMetrics fm = painter_.fontMetrics();
  FontMetrics metrics;
  metrics.ascent = fm.ascent();
  metrics.descent = fm.descent();
  const int em = painter_.font().pixelSize();
  metrics.internalLeading = std::max(0, fm.ascent() + fm.descent() - (em > 0 ? em : fm.height()));
  metrics.averageWidth = fm.averageCharWidth();
  return metrics;
}

int QtDrawSurface::TextWidth(std::string_view text) {
  return painter_.fontMetrics().horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtDrawSurface::DrawText(int x, int y, std::string_view text) {
  const QPen pen = painter_.pen();
  painter_.setPen(state_.textColour);
  painter_.drawText(QPointF(x, y + painter_.fontMetrics().ascent()),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  painter_.setPen(pen);
}

void QtDrawSurface::SetTextColour(Colour colour) { state_.textColour = ColourOf(colour); }

}  // namespace plinthora
