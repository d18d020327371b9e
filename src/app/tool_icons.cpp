/*
 * Draws the toolbox icons and the program icon with QPainter, entirely in code with no image
 * files. ToolIcon and ApplicationIcon are the public entry points: ToolIcon asks ToolPixmap for
 * each pixel ratio and enabled state, and ToolPixmap clears a transparent pixmap and calls
 * PaintTool, which picks the picture by tool number. The pictures are built from the small helpers
 * for the pointer, dots, arrow heads and lines, all in a 20 by 20 coordinate space. The three
 * colours at the top are shared by every picture.
 */
#include "app/tool_icons.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace plinthora {
namespace {

const QColor kInk(0x22, 0x2b, 0x38);
const QColor kAccent(0x1f, 0x6f, 0xd8);
const QColor kPointFill(0xe0, 0x3c, 0x31);

// The mouse pointer, tip at `tip`, `size` its height in icon units.
void DrawPointer(QPainter& p, QPointF tip, double size) {
  // The arrow outline is laid out on a 16-unit grid and scaled, so size 16.5 gives s = 1.03125,
  // and with the tip at (6, 2) the grid point (6, 16) lands at about (12.19, 18.5), still inside
  // the 20-unit icon.
  const double s = size / 16.0;
  QPolygonF arrow;
  for (QPointF q : {QPointF(0, 0), QPointF(0, 14), QPointF(3.5, 10.8), QPointF(6, 16), QPointF(8.2, 15), QPointF(5.8, 10),
                    QPointF(10.2, 10)})
    arrow << tip + q * s;
  // The white rim keeps the dark arrow visible over the accent marks it overlaps in the rotation
  // and dilation icons.
  p.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(kInk);
  p.drawPolygon(arrow);
}

void DrawDot(QPainter& p, QPointF centre, double radius, const QColor& fill) {
  // The outline is a darker shade of the fill, so one colour argument gives both.
  p.setPen(QPen(fill.darker(150), 0.9));
  p.setBrush(fill);
  p.drawEllipse(centre, radius, radius);
}

void DrawArrowHead(QPainter& p, QPointF tip, QPointF from, double length) {
  const QPointF d = tip - from;
  // The head points along the direction from `from` to `tip`; a zero-length direction has no such
  // direction, so nothing is drawn.
  const double n = std::hypot(d.x(), d.y());
  if (n <= 0) return;
  // u is the unit direction and v is perpendicular to it; the base sits `length` behind the tip
  // and is `length` wide. For a tip at (18.5, 1.5) seen from (3.5, 16.5) with length 5, u is about
  // (0.707, -0.707), so the base centre is near (14.96, 5.04).
  const QPointF u = d / n;
  const QPointF v(-u.y(), u.x());
  QPolygonF head;
  head << tip << tip - u * length + v * length * 0.5 << tip - u * length - v * length * 0.5;
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawPolygon(head);
}

void Line(QPainter& p, QPointF a, QPointF b, double width = 1.6) {
  p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
}

void PaintTool(QPainter& p, int tool) {
  switch (tool) {
    case 1:  // translation arrow
      DrawPointer(p, {6, 2}, 16.5);
      break;
    case 2: {  // rotation arrow: the pointer and a turning arc
      DrawPointer(p, {2.5, 1.5}, 12.5);
      p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Qt gives arc angles in sixteenths of a degree: this arc starts at 200 degrees and turns
      // 230 degrees counter-clockwise.
      p.drawArc(QRectF(8.5, 8.5, 9, 9), 200 * 16, 230 * 16);
      QPolygonF head;
      head << QPointF(9.0, 9.5) << QPointF(8.3, 14.6) << QPointF(12.4, 12.0);
      p.setPen(Qt::NoPen);
      p.setBrush(kAccent);
      p.drawPolygon(head);
      break;
    }
    case 3: {  // dilation arrow: the pointer and arrows apart from a centre
      DrawPointer(p, {2.5, 1.5}, 12.5);
      p.setPen(QPen(kAccent, 1.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(11.5, 11.5), QPointF(17.5, 17.5));
      p.setPen(Qt::NoPen);
      p.setBrush(kAccent);
      p.drawPolygon(QPolygonF() << QPointF(19, 19) << QPointF(14.2, 17.9) << QPointF(17.9, 14.2));
      p.drawEllipse(QPointF(11.0, 11.0), 1.7, 1.7);
      break;
    }
    case 4:  // point
      DrawDot(p, {10, 10}, 4.2, kPointFill);
      break;
    case 5: {  // compass: a circle with its centre and a point on it
      p.setPen(QPen(kInk, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
      p.setPen(QPen(kInk, 1.1, Qt::DotLine));
      p.drawLine(QPointF(10, 10), QPointF(15.3, 4.7));
      DrawDot(p, {10, 10}, 2.1, kPointFill);
      DrawDot(p, {15.3, 4.7}, 2.1, kPointFill);
      break;
    }
    case 6:  // segment
      Line(p, {4, 16}, {16, 4});
      DrawDot(p, {4, 16}, 2.3, kPointFill);
      DrawDot(p, {16, 4}, 2.3, kPointFill);
      break;
    case 7:  // ray: from a point, past a second one, to the edge
      Line(p, {3.5, 16.5}, {16.2, 3.8});
      p.setPen(QPen(kInk, 1.6));
      DrawArrowHead(p, {18.5, 1.5}, {3.5, 16.5}, 5);
      DrawDot(p, {3.5, 16.5}, 2.3, kPointFill);
      DrawDot(p, {10, 10}, 2.3, kPointFill);
      break;
    case 8:  // line: through two points, both ways to the edge
      Line(p, {3.8, 16.2}, {16.2, 3.8});
      DrawArrowHead(p, {18.5, 1.5}, {1.5, 18.5}, 5);
      DrawArrowHead(p, {1.5, 18.5}, {18.5, 1.5}, 5);
      DrawDot(p, {7, 13}, 2.2, kPointFill);
      DrawDot(p, {13, 7}, 2.2, kPointFill);
      break;
    case 9: {  // information: an "i" in a circle
      p.setPen(QPen(kAccent, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
      p.setPen(QPen(kAccent, 2.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(10, 9), QPointF(10, 14));
      p.drawPoint(QPointF(10, 6));
      break;
    }
    case 10: {  // text
      QFont font(QStringLiteral("DejaVu Serif"));
      font.setPixelSize(17);
      font.setBold(true);
      p.setFont(font);
      p.setPen(kInk);
      p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
      break;
    }
    // Every tool number not handled above, including any custom tool, gets this picture.
    default: {  // custom tools: two steps forward
      p.setPen(Qt::NoPen);
      p.setBrush(kInk);
      p.drawPolygon(QPolygonF() << QPointF(3, 4) << QPointF(10.5, 10) << QPointF(3, 16));
      p.drawPolygon(QPolygonF() << QPointF(10, 4) << QPointF(17.5, 10) << QPointF(10, 16));
      break;
    }
  }
}

QPixmap ToolPixmap(int tool, bool group, qreal ratio, bool enabled) {
  // The pixmap has ratio times as many pixels per side, and the device pixel ratio lets PaintTool
  // keep drawing in 20-unit coordinates at both 1x and 2x.
  QPixmap pixmap(QSize(kToolIconSize, kToolIconSize) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // A tool that cannot be chosen is drawn faint.
  if (!enabled) p.setOpacity(0.3);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  PaintTool(p, tool);
  if (group) {
    // The corner mark of a button with a pop-up of tools.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x5f, 0x6d));
    // The triangle fills the bottom-right corner of the 20-unit icon, where the menu cannot be
    // mistaken for part of the tool's picture.
    p.drawPolygon(QPolygonF() << QPointF(20, 16.5) << QPointF(20, 20) << QPointF(16.5, 20));
  }
  return pixmap;
}

void PaintApplicationIcon(QPainter& p, double size) {
  // The drawing is laid out for a 64-unit square, and this scale fits it to each requested size.
  p.scale(size / 64.0, size / 64.0);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  QLinearGradient gradient(0, 0, 0, 64);
  gradient.setColorAt(0, QColor(0xfd, 0xfd, 0xfb));
  gradient.setColorAt(1, QColor(0xe4, 0xea, 0xf2));
  p.fillPath(tile, gradient);
  p.setPen(QPen(QColor(0x9a, 0xa7, 0xb8), 1.5));
  p.drawPath(tile);
  const QPointF a(14, 46), b(50, 46), c(32, 15);
  p.setPen(QPen(kAccent, 2.4));
  p.setBrush(Qt::NoBrush);
  // The circumcircle of the triangle.
  p.drawEllipse(QPointF(32, 35.6), 20.8, 20.8);
  p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolygon(QPolygonF() << a << b << c);
  for (QPointF q : {a, b, c}) DrawDot(p, q, 4.2, kPointFill);
}

}  // namespace

QIcon ToolIcon(int tool, bool group) {
  QIcon icon;
  // Both ratios are added so QIcon can pick the sharp one for standard and high-density screens.
  for (qreal ratio : {1.0, 2.0}) {
    icon.addPixmap(ToolPixmap(tool, group, ratio, true), QIcon::Normal);
    // Supplying the faint version as the Disabled pixmap means the toolbox shows this picture
    // rather than one Qt greys out itself.
    icon.addPixmap(ToolPixmap(tool, group, ratio, false), QIcon::Disabled);
  }
  return icon;
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaintApplicationIcon(p, size);
    // Painting is finished before the pixmap is copied into the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace plinthora
