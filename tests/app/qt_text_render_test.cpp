// Formatted text drawn with real fonts through the QPainter surface: each element leaves ink where
// its box says it is, and nothing is drawn outside the boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "app/qt_draw_surface.h"
#include "text/mfs_layout.h"
#include "text/mfs_normalize.h"
#include "text/mfs_parse.h"

namespace plinthora {
namespace {

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
};

bool IsInk(QRgb pixel) { return qGray(pixel) < 160; }

int InkIn(const QImage& image, const Box& box) {
  int ink = 0;
  for (int y = std::max(0, box.top); y < std::min(image.height(), box.bottom); ++y)
    for (int x = std::max(0, box.left); x < std::min(image.width(), box.right); ++x) ink += IsInk(image.pixel(x, y)) ? 1 : 0;
  return ink;
}

class QtTextRendering : public ::testing::Test {
 protected:
  QtTextRendering() : image_(640, 120, QImage::Format_RGB32) { image_.fill(Qt::white); }

  // Lays out `markup` at 32 pixels and draws it with its origin at (x, baseline); returns its box.
  Box Draw(std::string_view markup, int x, int baseline, MfsTree* keep = nullptr) {
    MfsParseResult parsed = MfsParse(markup);
    EXPECT_FALSE(MfsFailed(parsed.code)) << markup;
    MfsNormalize(parsed.tree);
    QPainter painter(&image_);
    QtDrawSurface surface(painter);
    MfsDrawContext context;
    context.device = &surface;
    context.style[MfsStyle::kSize] = 32;
    context.penX = static_cast<std::int16_t>(x);
    context.penY = static_cast<std::int16_t>(baseline);
    MfsDraw(parsed.tree.get(), context);
    const MfsMetrics& m = parsed.tree->metrics;
    const Box box{x, baseline - m.boxAscent, x + m.width + m.italicOverhang, baseline + m.descent};
    boxes_.push_back(box);
    if (keep != nullptr) *keep = std::move(parsed.tree);
    return box;
  }

  QImage image_;
  std::vector<Box> boxes_;
};

TEST_F(QtTextRendering, FractionRadicalSubscriptAndDegreeSignLeaveInkInTheirBoxes) {
  const int baseline = 70;
  MfsTree fraction;
  const Box fractionBox = Draw("</<T'1'><T'2'>>", 20, baseline, &fraction);
  MfsTree radical;
  const Box radicalBox = Draw("<R<T'x'>>", fractionBox.right + 30, baseline, &radical);
  const Box labelBox = Draw("<-<T'A'><T'1'>>", radicalBox.right + 30, baseline);
  MfsTree degree;
  const Box degreeBox = Draw("<H<T'90'><!B0>>", labelBox.right + 30, baseline, &degree);

  for (const Box& box : {fractionBox, radicalBox, labelBox, degreeBox}) {
    EXPECT_GT(box.right - box.left, 5);
    EXPECT_GT(InkIn(image_, box), 20);
  }

  // The fraction: ink above the bar (numerator), on it, and below it (denominator).
  const int barY = baseline - fraction->fraction().barThickness / 2;
  EXPECT_GT(InkIn(image_, {fractionBox.left, fractionBox.top, fractionBox.right, barY - 1}), 10);
  EXPECT_GT(InkIn(image_, {fractionBox.left + 3, barY, fractionBox.right - 3, barY + 1}), fractionBox.right - fractionBox.left - 8);
  EXPECT_GT(InkIn(image_, {fractionBox.left, barY + 2, fractionBox.right, fractionBox.bottom}), 10);

  // The radical: its sign on the left of the radicand and its bar along the top.
  const int radicandX = radicalBox.left + radical->firstChild->x;
  EXPECT_GT(InkIn(image_, {radicalBox.left, radicalBox.top, radicandX, radicalBox.bottom}), 10);
  EXPECT_GT(InkIn(image_, {radicandX, radicalBox.top, radicalBox.right, radicalBox.top + 6}), 8);

  // The subscript sits lower than the letter: ink below the baseline on its right part only.
  const int scriptX = labelBox.left + (labelBox.right - labelBox.left) * 2 / 3;
  EXPECT_GT(InkIn(image_, {scriptX, baseline + 1, labelBox.right, labelBox.bottom}), 3);
  EXPECT_EQ(InkIn(image_, {labelBox.left, baseline + 1, scriptX - 8, labelBox.bottom}), 0);

  // The degree sign is a small raised circle: ink in the upper half of its cell, none on the baseline.
  const int signX = degreeBox.left + degree->Child(1)->x;
  const int middle = (degreeBox.top + baseline) / 2;
  EXPECT_GT(InkIn(image_, {signX, degreeBox.top, degreeBox.right, middle}), 5);
  EXPECT_EQ(InkIn(image_, {signX, middle + 4, degreeBox.right, baseline}), 0);

  // Nothing outside the boxes.
  QImage outside = image_.copy();
  for (const Box& box : boxes_)
    for (int y = std::max(0, box.top); y < std::min(outside.height(), box.bottom); ++y)
      for (int x = std::max(0, box.left); x < std::min(outside.width(), box.right); ++x) outside.setPixel(x, y, qRgb(255, 255, 255));
  EXPECT_EQ(InkIn(outside, {0, 0, outside.width(), outside.height()}), 0);

  image_.save(QStringLiteral("qt_text_render.png"));
}

// Texts are shaped once per font and drawn from the kept glyphs: what lands on the image is what
// the painter draws for the same text in the same font, the first time and every time after, in
// every font look, and measuring agrees with the painter's metrics.
TEST_F(QtTextRendering, KeptTextDrawsAsThePainterDoes) {
  struct Case {
    FontSpec font;
    std::string text;
  };
  std::vector<Case> cases;
  for (const char* face : {"Times New Roman", "Arial", "Courier New"}) {
    for (const int height : {9, 12, 17, 32}) {
      FontSpec font;
      font.face = face;
      font.height = height;
      font.bold = height == 17;
      font.italic = height == 12;
      cases.push_back({font, "AB = 500.00 pixels"});
      cases.push_back({font, "P[12]' \u00b0\u03c0 fi"});
    }
  }
  FontSpec symbol;
  symbol.face = "Symbol";
  symbol.symbol = true;
  symbol.height = 20;
  cases.push_back({symbol, "\u2220\u221a\u2211"});
  for (const Case& c : cases) {
    for (int round = 0; round < 2; ++round) {
      QImage mine(400, 60, QImage::Format_RGB32);
      QImage theirs(400, 60, QImage::Format_RGB32);
      mine.fill(Qt::white);
      theirs.fill(Qt::white);
      int width = 0;
      FontMetrics metrics;
      {
        QPainter painter(&mine);
        QtDrawSurface surface(painter);
        surface.Save();
        surface.SelectFont(c.font);
        surface.SetTextColour(Rgb(20, 40, 200));
        surface.DrawText(7, 11, c.text);
        width = surface.TextWidth(c.text);
        metrics = surface.Metrics();
        surface.Restore();
      }
      {
        QPainter painter(&theirs);
        painter.setFont(QtDrawSurface::FontFor(c.font));
        painter.setPen(QColor(20, 40, 200));
        const QString text = QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size()));
        painter.drawText(QPointF(7, 11 + painter.fontMetrics().ascent()), text);
        EXPECT_EQ(width, painter.fontMetrics().horizontalAdvance(text)) << c.font.face << " " << c.text;
        EXPECT_EQ(metrics.ascent, painter.fontMetrics().ascent()) << c.font.face;
        EXPECT_EQ(metrics.descent, painter.fontMetrics().descent()) << c.font.face;
      }
      EXPECT_GT(InkIn(mine, {0, 0, mine.width(), mine.height()}), 0) << c.font.face;
      EXPECT_TRUE(mine == theirs) << c.font.face << " " << c.font.height << " " << c.text << " round " << round;
    }
  }
}

TEST_F(QtTextRendering, SurfacePrimitives) {
  QPainter painter(&image_);
  QtDrawSurface surface(painter);
  surface.FillRect({10, 10, 20, 20}, Rgb(0, 0, 0));
  EXPECT_EQ(image_.pixel(15, 15), qRgb(0, 0, 0));
  EXPECT_EQ(image_.pixel(20, 15), qRgb(255, 255, 255));  // right edge exclusive
  surface.InvertRect({10, 10, 30, 20});
  EXPECT_EQ(image_.pixel(15, 15), qRgb(255, 255, 255));
  EXPECT_EQ(image_.pixel(25, 15), qRgb(0, 0, 0));

  // Interior modes: AND keeps the darker components, OR the lighter ones.
  surface.FillRect({40, 10, 60, 20}, Rgb(255, 0, 0));
  surface.SetPen(Pen{0, 0, Pen::Style::kNone});
  surface.SetBrush(Brush{Rgb(0, 255, 255), false});
  surface.SetInteriorMode(InteriorMode::kMask);
  const ScreenPoint square[4] = {{40, 10}, {60, 10}, {60, 20}, {40, 20}};
  surface.Polygon(square);
  EXPECT_EQ(image_.pixel(45, 15), qRgb(0, 0, 0));
  surface.SetInteriorMode(InteriorMode::kMerge);
  surface.Polygon(square);
  EXPECT_EQ(image_.pixel(45, 15), qRgb(0, 255, 255));
  surface.SetInteriorMode(InteriorMode::kCopy);

  // A dotted pen: 6 pixels on, 4 off.
  surface.SetPen(Pen{Rgb(0, 0, 0), 1, Pen::Style::kDotted});
  surface.Line(100, 50, 140, 50);
  int ink = 0;
  for (int x = 100; x < 140; ++x) ink += IsInk(image_.pixel(x, 50)) ? 1 : 0;
  EXPECT_GE(ink, 22);
  EXPECT_LE(ink, 26);

  // Arcs run counter-clockwise on the screen from the ray through the start point to the ray
  // through the end point: from the right (0 degrees) to the top (90 degrees) is the upper-right
  // quarter. A pie closes the same arc through the centre and fills it.
  surface.SetPen(Pen{Rgb(0, 0, 0), 1, Pen::Style::kSolid});
  surface.SetBrush(Brush{0, true});
  surface.Arc({300, 10, 340, 50}, {340, 30}, {320, 10});
  EXPECT_GT(InkIn(image_, {320, 10, 341, 31}), 10);
  EXPECT_EQ(InkIn(image_, {300, 32, 341, 51}) + InkIn(image_, {300, 10, 318, 31}), 0);
  surface.SetBrush(Brush{Rgb(0, 0, 0), false});
  surface.Pie({360, 10, 400, 50}, {360, 30}, {380, 50});  // from the left down to the bottom
  EXPECT_GT(InkIn(image_, {362, 32, 378, 48}), 100);
  EXPECT_EQ(InkIn(image_, {382, 10, 401, 51}) + InkIn(image_, {360, 10, 401, 28}), 0);

  // Fonts: metrics of a real font, a wider string is wider, text lands below its top-left corner.
  FontSpec font;
  font.face = "Times New Roman";
  font.height = 24;
  surface.SelectFont(font);
  const FontMetrics metrics = surface.Metrics();
  EXPECT_GT(metrics.ascent, 12);
  EXPECT_GT(metrics.descent, 2);
  EXPECT_GT(surface.TextWidth("WWW"), surface.TextWidth("iii"));
  surface.SetTextColour(Rgb(0, 0, 0));
  surface.DrawText(200, 40, "H");
  EXPECT_GT(InkIn(image_, {200, 40, 220, 40 + metrics.ascent}), 10);
  EXPECT_EQ(InkIn(image_, {200, 20, 220, 38}), 0);
}

}  // namespace
}  // namespace plinthora
