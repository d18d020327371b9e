/*
 * Draws the engine's lines, shapes and text through a QPainter, keeping the pen, brush, mode and
 * font it last set in state_ so that repeated selections skip painter calls, and Save and Restore
 * keep that copy in step with the painter's own stack. Thin solid lines bypass the painter and are
 * written straight into the pixels of a plain 32-bit image, by Bresenham or by Wu when
 * anti-aliased. Whether that path is open is decided once, in the constructor, from the painter's
 * device, composition mode and clip at that moment. Small ellipses are stamped from cached
 * pictures, and fonts are cached per look and resolution together with their measured widths and
 * shaped text. All these caches are function-local statics shared by every surface, and each is
 * emptied whole when it reaches its limit.
 */
#include "app/qt_draw_surface.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <unordered_map>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QTextLayout>
#include <QTextOption>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QTransform>
#include <QString>
#include <QStringList>

namespace plinthora {
namespace {

// FontFor clamps a font's pixel height to 1..kMaxPixelSize.
constexpr int kMaxPixelSize = 1000;

// The right and bottom edges are exclusive, and an inverted rectangle gets zero size, so it fills
// nothing.
QRect ToQRect(const Rect16& r) { return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)); }

// The rectangle Qt outlines an ellipse in, so that the shape covers left..right-1 and top..bottom-1.
QRectF EllipseBox(const Rect16& r) {
  // For example, left 0 and right 10 give a width of 9, so the outline spans pixels 0 to 9.
  return QRectF(r.left, r.top, std::max(0, r.right - r.left - 1), std::max(0, r.bottom - r.top - 1));
}

// Integer points, used when anti-aliasing is off.
QPolygon ToQPolygon(std::span<const ScreenPoint> points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (ScreenPoint p : points) polygon << QPoint(p.h, p.v);
  return polygon;
}

// Under anti-aliasing an offset of 0.5 puts each point on a pixel centre, so a one-pixel line
// covers one pixel rather than half of two.
QPolygonF ToQPolygonF(std::span<const ScreenPoint> points, double offset) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (ScreenPoint p : points) polygon << QPointF(p.h + offset, p.v + offset);
  return polygon;
}

// Ellipses up to this size are stamped from cached pictures.
constexpr int kMaxStampSide = 40;
// When the stamp cache holds this many pictures, it is emptied before the next one is added.
constexpr std::size_t kMaxStamps = 512;

// One cached look of a small ellipse: its size, pen, brush and whether it is anti-aliased.
struct StampKey {
  // Every field that changes the picture is part of the key, so two ellipses share a stamp only
  // when they would look the same.
  int width, height;
  Colour penColour;
  int penWidth;
  int penStyle;
  Colour brushColour;
  bool brushNone;
  bool antialias;
  // A strict order over all fields, as std::map needs.
  friend bool operator<(const StampKey& a, const StampKey& b) {
    return std::tie(a.width, a.height, a.penColour, a.penWidth, a.penStyle, a.brushColour, a.brushNone, a.antialias) <
           std::tie(b.width, b.height, b.penColour, b.penWidth, b.penStyle, b.brushColour, b.brushNone, b.antialias);
  }
};

struct Stamp {
  QImage image;
  int margin = 0;  // the picture extends this far beyond the ellipse's box
};

// Built on first use and shared by every surface for the life of the process.
std::map<StampKey, Stamp>& Stamps() {
  static std::map<StampKey, Stamp> stamps;
  return stamps;
}

// Gives the requested face first and then fallbacks, chosen by a case-insensitive match on the
// name: "Courier New" contains "courier" and gets the mono fallbacks. Symbol fonts always get
// DejaVu Sans alone.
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

// A font look on a device resolution: what the font cache is keyed by.
struct FontKey {
  // The face is compared byte for byte, so names that differ only in case are separate entries.
  std::string face;
  int charset, height, characterWidth, dpi;
  bool bold, italic, underline, symbol;
  friend bool operator<(const FontKey& a, const FontKey& b) {
    return std::tie(a.face, a.charset, a.height, a.characterWidth, a.dpi, a.bold, a.italic, a.underline, a.symbol) <
           std::tie(b.face, b.charset, b.height, b.characterWidth, b.dpi, b.bold, b.italic, b.underline, b.symbol);
  }
};

// Texts kept per font before its text caches start again (labels and measurements of a sketch
// number a few thousand).
constexpr std::size_t kMaxTextsPerFont = 16384;
// When the font cache holds this many entries it is emptied whole, and surfaces keep the entries
// they already hold.
constexpr std::size_t kMaxFonts = 256;

// One line of text shaped in a font: its glyph runs, placed with the baseline at `baseline`.
struct ShapedText {
  QList<QGlyphRun> runs;
  // The line's ascent in the layout, which DrawText subtracts to place the runs.
  qreal baseline = 0;
};

}  // namespace

// One font look at one resolution. It holds the device-bound QFontMetrics, the engine's metrics
// worked out once, and per-text caches of widths and shaped glyphs keyed by the UTF-8 bytes. It is
// owned by shared_ptr, so a cache clear does not free an entry a surface still uses.
struct QtDrawSurface::FontEntry {
  FontSpec spec;
  int dpi = 0;
  QFont font;
  QFontMetrics metrics;
  FontMetrics engineMetrics;
  std::unordered_map<std::string, int> widths;
  std::unordered_map<std::string, ShapedText> shaped;

  FontEntry(const FontSpec& s, int d, const QFont& f, const QPaintDevice* device)
      : spec(s), dpi(d), font(f, device), metrics(font, device) {
    engineMetrics.ascent = metrics.ascent();
    engineMetrics.descent = metrics.descent();
    const int em = font.pixelSize();
    // For example, ascent 13, descent 3 and pixel size 14 give 2. The line height is used when no
    // pixel size is set, and the result never goes below 0.
    engineMetrics.internalLeading = std::max(0, metrics.ascent() + metrics.descent() - (em > 0 ? em : metrics.height()));
    engineMetrics.averageWidth = metrics.averageCharWidth();
  }
};

namespace {

std::map<FontKey, std::shared_ptr<QtDrawSurface::FontEntry>>& Fonts() {
  static std::map<FontKey, std::shared_ptr<QtDrawSurface::FontEntry>> fonts;
  return fonts;
}

// The font selected last: texts in a run of labels mostly share it.
std::shared_ptr<QtDrawSurface::FontEntry>& LastFont() {
  // SelectFont checks this before the map, comparing the spec and the dpi.
  static std::shared_ptr<QtDrawSurface::FontEntry> last;
  return last;
}

}  // namespace

// Puts the painter into a known state and sets state_.pen alongside it, so that SetPen's repeat
// test compares against a defined pen. Width 0 is Qt's one-pixel cosmetic pen.
QtDrawSurface::QtDrawSurface(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setBrush(Qt::NoBrush);
  state_.pen = Pen{0, 0, Pen::Style::kSolid};
  painter_.setPen(QPen(Qt::black, 0));
  // Lines go straight into 32-bit images drawn at one device pixel per unit, clipped to a rectangle.
  auto* image = dynamic_cast<QImage*>(painter_.device());
  // Formats where each pixel is one QRgb word that BlendPixel can write as opaque.
  const bool opaqueFormat = image != nullptr && (image->format() == QImage::Format_RGB32 ||
                                                 image->format() == QImage::Format_ARGB32_Premultiplied);
  // Direct writes must land on the pixels the painter would use: no device pixel ratio, and plain
  // source-over composition.
  if (opaqueFormat && image->devicePixelRatio() == 1.0 && painter_.compositionMode() == QPainter::CompositionMode_SourceOver) {
    deviceClip_ = image->rect();
    bool rectangular = true;
    if (painter_.hasClipping()) {
      // The clip is mapped into device coordinates. Direct writes honour only its bounding
      // rectangle, so a clip made of several rectangles closes the path.
      const QRegion clip = painter_.clipRegion() * painter_.deviceTransform();
      rectangular = clip.rectCount() <= 1;
      deviceClip_ &= clip.boundingRect();
    }
    // Left null otherwise, which makes RasterLine hand every line back to the painter.
    if (rectangular) image_ = image;
  }
}

// The 0.5 offset moves integer coordinates onto pixel centres for painter drawing, and antialias_
// also selects Wu's line in RasterLine.
void QtDrawSurface::SetAntialiasing(bool on) {
  antialias_ = on;
  offset_ = on ? 0.5 : 0;
  painter_.setRenderHint(QPainter::Antialiasing, on);
}

QColor QtDrawSurface::ColourOf(Colour colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

QFont QtDrawSurface::FontFor(const FontSpec& spec) {
  QFont font;
  font.setFamilies(FamiliesFor(spec));
  // Keeps the pixel height between 1 and kMaxPixelSize.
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

// Every Save must be matched by a Restore so that the two stacks stay in step.
void QtDrawSurface::Save() {
  painter_.save();
  saved_.push_back(state_);
}

void QtDrawSurface::Restore() {
  // An unmatched Restore is ignored and leaves the painter untouched.
  if (saved_.empty()) return;
  painter_.restore();
  state_ = saved_.back();
  saved_.pop_back();
}

void QtDrawSurface::SetPen(const Pen& pen) {
  // Selecting a pen costs the painter more than most shapes: skip repeats.
  if (pen == state_.pen) return;
  state_.pen = pen;
  // Turns the outline off; pen.colour and pen.width are kept in state_ but not used.
  if (pen.style == Pen::Style::kNone) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen qpen(ColourOf(pen.colour));
  // A negative width becomes 0, a cosmetic one-pixel pen.
  qpen.setWidth(std::max(0, pen.width));
  if (pen.style == Pen::Style::kDotted) {
    // 6 pixels on, 4 off, whatever the pen's width (Qt counts dashes in pen widths).
    const double unit = std::max(1, pen.width);
    qpen.setDashPattern({6.0 / unit, 4.0 / unit});
    // Flat caps keep the dashes at their lengths. Square caps make solid lines cover both end
    // points.
    qpen.setCapStyle(Qt::FlatCap);
  } else {
    qpen.setCapStyle(Qt::SquareCap);
  }
  qpen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(qpen);
}

void QtDrawSurface::SetBrush(const Brush& brush) {
  // As in SetPen, a repeated brush costs no painter call.
  if (brush == state_.brush) return;
  state_.brush = brush;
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
    // Mask ANDs the source into the destination and Merge ORs it in. These are raster ops, so any
    // mode other than kCopy disables both the direct lines and the stamps.
    case InteriorMode::kMask: painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case InteriorMode::kMerge: painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
  }
}

namespace {

// Blends `colour` over the pixel with coverage a (0..256).
inline void BlendPixel(QRgb& pixel, QRgb colour, int a) {
  // a runs from 0 (the pixel is kept) to 256 (fully the colour). For example, a = 128 blending
  // 0xff over 0x00 gives (255 * 128) >> 8 = 127. Alpha is always set to opaque.
  const QRgb under = pixel;
  // Red and blue in one word, green in another: each channel keeps 8 bits of room for the product.
  const QRgb redBlue = ((under & 0xff00ffu) * static_cast<QRgb>(256 - a) + (colour & 0xff00ffu) * static_cast<QRgb>(a)) >> 8;
  const QRgb green = ((under & 0x00ff00u) * static_cast<QRgb>(256 - a) + (colour & 0x00ff00u) * static_cast<QRgb>(a)) >> 8;
  pixel = 0xff000000u | (redBlue & 0xff00ffu) | (green & 0x00ff00u);
}

// Clips the segment to the rectangle [left, right] x [top, bottom] (Liang and Barsky); false when
// nothing of it is inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right, double bottom) {
  // t0..t1 is the part of the segment, as a fraction from end 1 to end 2, that lies inside. Each
  // p, q pair tests one edge. For example, x 0..10 at y 5 against left 2 and right 8 gives t0 0.2
  // and t1 0.8, so x runs 2..8. A segment parallel to an edge and outside it is rejected outright.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The start is saved first because x1 and y1 are overwritten before the far end is worked out
  // from them.
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

}  // namespace

// Returns false when the painter must draw the line instead. It returns true once the line is
// handled, even when nothing of it is visible. Only solid pens at most one pixel wide, in copy
// mode, qualify.
bool QtDrawSurface::RasterLine(int x1, int y1, int x2, int y2) {
  if (image_ == nullptr || state_.pen.style != Pen::Style::kSolid || state_.pen.width > 1 ||
      state_.mode != InteriorMode::kCopy)
    return false;
  const QTransform transform = painter_.deviceTransform();
  // Pixels are addressed by adding the translation, so only a translation by whole pixels will do.
  if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
      transform.dy() != std::floor(transform.dy()))
    return false;
  if (deviceClip_.isEmpty()) return true;
  // The pen colour as an opaque ARGB word.
  const QRgb colour = 0xff000000u | (static_cast<QRgb>(RedOf(state_.pen.colour)) << 16) |
                      (static_cast<QRgb>(GreenOf(state_.pen.colour)) << 8) | BlueOf(state_.pen.colour);
  double ax = x1 + transform.dx(), ay = y1 + transform.dy(), bx = x2 + transform.dx(), by = y2 + transform.dy();
  const int left = deviceClip_.left(), top = deviceClip_.top(), right = deviceClip_.right(), bottom = deviceClip_.bottom();
  // Clipped with a pixel to spare, so that the pixels kept are those of the whole line.
  if (!ClipSegment(ax, ay, bx, by, left - 1, top - 1, right + 1, bottom + 1)) return true;
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  // Returns null outside the clip, which drops the spare pixel of the clip margin one pixel at a
  // time.
  const auto pixel = [&](int x, int y) -> QRgb* {
    if (x < left || x > right || y < top || y > bottom) return nullptr;
    return reinterpret_cast<QRgb*>(bits + y * stride) + x;
  };
  if (!antialias_) {
    // Bresenham between the rounded ends.
    int x = static_cast<int>(std::lround(ax)), y = static_cast<int>(std::lround(ay));
    const int xe = static_cast<int>(std::lround(bx)), ye = static_cast<int>(std::lround(by));
    // Bresenham with one error term for both axes: a step may move x, y or both.
    const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
    const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      if (QRgb* p = pixel(x, y)) *p = colour;
      // The loop breaks after plotting, so both end points are drawn.
      if (x == xe && y == ye) break;
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x += sx;
      }
      if (twice <= dx) {
        error += dx;
        y += sy;
      }
    }
    return true;
  }
  // Wu's line through pixel centres: at each step along the major axis the two pixels across it
  // share the coverage.
  const bool steep = std::fabs(by - ay) > std::fabs(bx - ax);
  if (steep) {
    std::swap(ax, ay);
    std::swap(bx, by);
  }
  if (ax > bx) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  // Guards against a line of zero length.
  const double gradient = bx - ax == 0 ? 0 : (by - ay) / (bx - ax);
  const int xStart = static_cast<int>(std::lround(ax));
  const int xEnd = static_cast<int>(std::lround(bx));
  // y at the rounded starting column, not at the raw end point.
  double y = ay + gradient * (xStart - ax);
  for (int x = xStart; x <= xEnd; ++x, y += gradient) {
    const int yFloor = static_cast<int>(std::floor(y));
    // The fraction of y below its row, in 256ths. For example, y = 3.25 gives row 3 a coverage of
    // 192 and row 4 a coverage of 64.
    const int below = static_cast<int>((y - yFloor) * 256 + 0.5);
    QRgb* first = steep ? pixel(yFloor, x) : pixel(x, yFloor);
    QRgb* second = steep ? pixel(yFloor + 1, x) : pixel(x, yFloor + 1);
    if (first) BlendPixel(*first, colour, 256 - below);
    // Skipped at zero, so a line lying exactly on a row leaves the next row untouched.
    if (second && below > 0) BlendPixel(*second, colour, below);
  }
  return true;
}

void QtDrawSurface::Line(int x1, int y1, int x2, int y2) {
  if (RasterLine(x1, y1, x2, y2)) return;
  if (antialias_) painter_.drawLine(At(x1, y1), At(x2, y2));
  else painter_.drawLine(x1, y1, x2, y2);
}

void QtDrawSurface::Polyline(std::span<const ScreenPoint> points) {
  // RasterLine's test does not depend on the points, so when the first segment goes direct, so do
  // all the others. A single point goes to the painter.
  if (points.size() >= 2 && RasterLine(points[0].h, points[0].v, points[1].h, points[1].v)) {
    // Shared corners are written twice; with anti-aliasing that darkens them a little, as
    // polylines of separate lines do.
    for (std::size_t i = 2; i < points.size(); ++i) RasterLine(points[i - 1].h, points[i - 1].v, points[i].h, points[i].v);
    return;
  }
  if (antialias_) painter_.drawPolyline(ToQPolygonF(points, offset_));
  else painter_.drawPolyline(ToQPolygon(points));
}

void QtDrawSurface::Polygon(std::span<const ScreenPoint> points) {
  if (antialias_) painter_.drawPolygon(ToQPolygonF(points, offset_));
  else painter_.drawPolygon(ToQPolygon(points));
}

void QtDrawSurface::Rectangle(const Rect16& rect) {
  // Like EllipseBox, the outline covers left..right-1: left 0 and right 10 give a width of 9.
  painter_.drawRect(QRectF(rect.left + offset_, rect.top + offset_, std::max(0, rect.right - rect.left - 1),
                           std::max(0, rect.bottom - rect.top - 1)));
}

QRectF QtDrawSurface::OutlineBox(const Rect16& box) const { return EllipseBox(box).translated(offset_, offset_); }

bool QtDrawSurface::StampEllipse(const Rect16& box) {
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  // Returns false, leaving the drawing to the painter, for raster modes, empty boxes and boxes
  // larger than kMaxStampSide.
  if (state_.mode != InteriorMode::kCopy || width <= 0 || height <= 0 || width > kMaxStampSide || height > kMaxStampSide)
    return false;
  // Stamps land on whole device pixels: only under a whole-pixel translation.
  const QTransform& transform = painter_.transform();
  if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
      transform.dy() != std::floor(transform.dy()))
    return false;
  const StampKey key{width, height, state_.pen.colour, state_.pen.width, static_cast<int>(state_.pen.style),
                     state_.brush.colour, state_.brush.none, antialias_};
  std::map<StampKey, Stamp>& stamps = Stamps();
  auto found = stamps.find(key);
  if (found == stamps.end()) {
    if (stamps.size() >= kMaxStamps) stamps.clear();
    Stamp stamp;
    // Room for half the pen's width plus 2 pixels of anti-aliasing spill. For example, a pen of
    // width 5 gives a margin of 4, and a picture 8 pixels wider and taller than the ellipse.
    stamp.margin = std::max(1, state_.pen.width) / 2 + 2;
    stamp.image = QImage(width + 2 * stamp.margin, height + 2 * stamp.margin, QImage::Format_ARGB32_Premultiplied);
    // A transparent background, so only the ellipse's own pixels are composed onto the target.
    stamp.image.fill(Qt::transparent);
    QPainter picture(&stamp.image);
    picture.setRenderHint(QPainter::Antialiasing, antialias_);
    // These are the painter's pen and brush, which SetPen and SetBrush set from the same state_
    // the key was built from.
    picture.setPen(painter_.pen());
    picture.setBrush(painter_.brush());
    // The same OutlineBox that Ellipse uses without a stamp, moved in by the margin, so both paths
    // cover the same pixels.
    picture.drawEllipse(OutlineBox(Rect16{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)})
                            .translated(stamp.margin, stamp.margin));
    picture.end();
    found = stamps.emplace(key, std::move(stamp)).first;
  }
  // Moved back by the margin, so the ellipse lands on the box.
  painter_.drawImage(QPoint(box.left - found->second.margin, box.top - found->second.margin), found->second.image);
  return true;
}

void QtDrawSurface::Ellipse(const Rect16& box) {
  if (!StampEllipse(box)) painter_.drawEllipse(OutlineBox(box));
}

// Returns Qt's angles in sixteenths of a degree. For example, box 0..20 with start (20,10) and end
// (10,0) gives 0 and 90 degrees, so startAngle is 0 and spanAngle is 1440. The span always runs
// counter-clockwise, and equal angles give a whole turn.
void QtDrawSurface::ArcAngles(const Rect16& box, ScreenPoint start, ScreenPoint end, int& startAngle, int& spanAngle) {
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  // At least half a pixel, so a flat box does not divide by zero.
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
  painter_.drawArc(OutlineBox(box), a, span);
}

void QtDrawSurface::Pie(const Rect16& box, ScreenPoint start, ScreenPoint end) {
  int a = 0, span = 0;
  ArcAngles(box, start, end, a, span);
  painter_.drawPie(OutlineBox(box), a, span);
}

void QtDrawSurface::Chord(const Rect16& box, ScreenPoint start, ScreenPoint end) {
  int a = 0, span = 0;
  ArcAngles(box, start, end, a, span);
  painter_.drawChord(OutlineBox(box), a, span);
}

// Fills with the colour alone, whatever the current pen, brush and mode.
void QtDrawSurface::FillRect(const Rect16& rect, Colour colour) { painter_.fillRect(ToQRect(rect), ColourOf(colour)); }

void QtDrawSurface::InvertRect(const Rect16& rect) {
  const QPainter::CompositionMode mode = painter_.compositionMode();
  // NotDestination inverts each pixel, whatever the source colour; the previous mode is put back
  // afterwards.
  painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter_.fillRect(ToQRect(rect), Qt::black);
  painter_.setCompositionMode(mode);
}

// dpi is the device's logical vertical resolution, or 0 with no device. Only state_.font is set
// here, and ApplyFont gives the font to the painter when text needs it.
void QtDrawSurface::SelectFont(const FontSpec& spec) {
  const QPaintDevice* device = painter_.device();
  const int dpi = device != nullptr ? device->logicalDpiY() : 0;
  std::shared_ptr<FontEntry>& last = LastFont();
  if (last && last->dpi == dpi && last->spec == spec) {
    state_.font = last;
    return;
  }
  const FontKey key{spec.face, spec.charset, spec.height,    spec.characterWidth, dpi,
                    spec.bold, spec.italic,  spec.underline, spec.symbol};
  auto& fonts = Fonts();
  auto found = fonts.find(key);
  if (found == fonts.end()) {
    if (fonts.size() >= kMaxFonts) fonts.clear();  // surfaces keep the entries they hold
    found = fonts.emplace(key, std::make_shared<FontEntry>(spec, dpi, FontFor(spec), device)).first;
  }
  state_.font = found->second;
  last = found->second;
}

void QtDrawSurface::ApplyFont() {
  // painterFont records the entry the painter holds, so setting the same font again is skipped.
  if (!state_.font || state_.painterFont == state_.font) return;
  painter_.setFont(state_.font->font);
  state_.painterFont = state_.font;
}

// Without a selected font, the metrics are worked out from the painter's font on every call.
FontMetrics QtDrawSurface::Metrics() {
  if (state_.font) return state_.font->engineMetrics;
  const QFontMetrics fm = painter_.fontMetrics();
  FontMetrics metrics;
  metrics.ascent = fm.ascent();
  metrics.descent = fm.descent();
  const int em = painter_.font().pixelSize();
  metrics.internalLeading = std::max(0, fm.ascent() + fm.descent() - (em > 0 ? em : fm.height()));
  metrics.averageWidth = fm.averageCharWidth();
  return metrics;
}

// Widths are cached per font entry and text, and the cache is emptied whole when it holds
// kMaxTextsPerFont texts.
int QtDrawSurface::TextWidth(std::string_view text) {
  if (!state_.font) {
    return painter_.fontMetrics().horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  FontEntry& entry = *state_.font;
  const std::string key(text);
  if (const auto found = entry.widths.find(key); found != entry.widths.end()) return found->second;
  const int width = entry.metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  if (entry.widths.size() >= kMaxTextsPerFont) entry.widths.clear();
  entry.widths.emplace(key, width);
  return width;
}

void QtDrawSurface::DrawText(int x, int y, std::string_view text) {
  // The text colour goes onto the painter's pen only. state_.pen is left alone, so SetPen's repeat
  // test stays true to the restored pen.
  const QPen pen = painter_.pen();
  painter_.setPen(state_.textColour);  // the pen drawn with last is put back below
  // The painter places this text's baseline at y plus its font's ascent.
  if (!state_.font || state_.font->font.underline()) {
    // The painter's own font, or an underline, which the painter draws with the text.
    ApplyFont();
    painter_.drawText(QPointF(x, y + painter_.fontMetrics().ascent()),
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter_.setPen(pen);
    return;
  }
  // The text shaped once in this font, drawn as the painter draws a line of it: left to right from
  // x, the baseline at y plus the font's ascent.
  FontEntry& entry = *state_.font;
  const std::string key(text);
  auto found = entry.shaped.find(key);
  if (found == entry.shaped.end()) {
    ShapedText shaped;
    // The text is laid out once on a single unwrapped line, in the painter's layout direction.
    QTextLayout layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), entry.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter_.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
      line.setLineWidth(1e6);
      line.setPosition(QPointF(0, 0));
      // If no line can be made, the baseline stays 0 and there are no runs, so nothing is drawn.
      shaped.baseline = line.ascent();
    }
    layout.endLayout();
    shaped.runs = layout.glyphRuns();
    if (entry.shaped.size() >= kMaxTextsPerFont) entry.shaped.clear();
    found = entry.shaped.emplace(key, std::move(shaped)).first;
  }
  // Puts the layout's baseline at y plus the entry's ascent, as in the drawText path. The glyph
  // runs carry their own font, so ApplyFont is not needed here.
  const QPointF origin(x, y + entry.engineMetrics.ascent - found->second.baseline);
  for (const QGlyphRun& run : found->second.runs) painter_.drawGlyphRun(origin, run);
  painter_.setPen(pen);
}

// Kept in state_ and used by the next DrawText.
void QtDrawSurface::SetTextColour(Colour colour) { state_.textColour = ColourOf(colour); }

}  // namespace plinthora
