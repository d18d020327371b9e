// Pictures of a page through the QPainter and SVG surfaces: the picture shows each object where the
// placement puts it, in its colour, on the page's background.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/page_render.h"
#include "app/qt_draw_surface.h"
#include "core/construct.h"
#include "core/recompute.h"
#include "core/sketch.h"

namespace plinthora {
namespace {

using C = Construction;


class PageRender : public ::testing::Test {
 protected:
  PageRender() {
    document_.pages.push_back(CreateSketch(&document_));
    SetCurrentSketch(&Page());
  }
  // Clears the current sketch before document_ is destroyed, because the current sketch points at
  // a page that document_ holds.
  ~PageRender() override { SetCurrentSketch(nullptr); }

  Sketch& Page() { return *document_.pages.front(); }

  // Constructs from a default request, then writes the coordinates and recomputes so the object's
  // geometry matches the new position before anything is drawn.
  SketchObject* Point(double x, double y) {
    ConstructOutcome outcome = Construct(Page(), ConstructRequest{});
    outcome.object->point() = {x, y};
    RecomputeObject(Page(), *outcome.object, nullptr, true);
    return outcome.object;
  }
  // Recomputes straight after construction so the new object's geometry is ready from its parents
  // before any rendering.
  SketchObject* Make(Construction construction, std::vector<SketchObject*> parents) {
    ConstructRequest request;
    request.construction = construction;
    request.parents = std::move(parents);
    ConstructOutcome outcome = Construct(Page(), std::move(request));
    RecomputeObject(Page(), *outcome.object, nullptr, true);
    return outcome.object;
  }

  // The coordinates are cut toward zero, so (100.7, 99.2) reads pixel (100, 99).
  static QColor At(const QImage& image, Vec2 p) { return image.pixelColor(static_cast<int>(p.x), static_cast<int>(p.y)); }

  Document document_;
};

TEST_F(PageRender, PointsShowTheirColourAtTheirCentresOnTheBackground) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 180);
  SketchObject* c = Point(120, 260);
  Make(C::kSegment, {a, b});
  Make(C::kCircleByCentreAndPoint, {c, a});
  const QColor background = QtDrawSurface::ColourOf(Page().options.colours[kSlotBackground]);

  // A 0×0 request lets PlacePicture choose the size; in both cases the image must match
  // placement.width and placement.height exactly.
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{800, 600}}) {
    SCOPED_TRACE(width);
    const PicturePlacement placement = PlacePicture(PictureFrame(Page()), width, height);
    const QImage image = RenderPageImage(Page(), placement);
    ASSERT_EQ(image.width(), placement.width);
    ASSERT_EQ(image.height(), placement.height);
    // Each point's centre pixel must show the point's own colour, even where the segment or circle
    // also passes.
    for (const SketchObject* p : {a, b, c}) {
      SCOPED_TRACE(p->point().x);
      EXPECT_EQ(At(image, placement.transform.Apply({p->point().x, p->point().y})), QtDrawSurface::ColourOf(p->colour));
    }
    // Away from every object: the background. The middle of the segment is ink.
    EXPECT_EQ(At(image, placement.transform.Apply({280, 110})), background);
    // Pixel (1, 1) sits at the image's corner, away from all the drawn objects.
    EXPECT_EQ(image.pixelColor(1, 1), background);
    // The segment's midpoint is ((100+300)/2, (100+180)/2) = (200, 140).
    EXPECT_NE(At(image, placement.transform.Apply({200, 140})), background);
  }
}

TEST_F(PageRender, WritesPngAndSvgFiles) {
  SketchObject* a = Point(50.25, 60.5);
  SketchObject* b = Point(250, 160);
  Make(C::kSegment, {a, b});
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string png = QDir(folder.path()).filePath(QStringLiteral("page.png")).toStdString();
  // The upper-case .SVG extension checks that PictureFormatForPath still gives kSvg for it.
  const std::string svg = QDir(folder.path()).filePath(QStringLiteral("page.SVG")).toStdString();
  std::string error;
  ASSERT_EQ(PictureFormatForPath(png), PictureFormat::kPng);
  ASSERT_EQ(PictureFormatForPath(svg), PictureFormat::kSvg);
  // Only the width is asked for here (400, height 0); the check below looks only at the PNG's
  // width.
  ASSERT_TRUE(WritePagePicture(Page(), png, PictureFormat::kPng, 400, 0, error)) << error;
  ASSERT_TRUE(WritePagePicture(Page(), svg, PictureFormat::kSvg, 0, 0, error)) << error;

  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 400);

  QFile file(QString::fromStdString(svg));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // The SVG was written with 0×0, so its header should carry the size PlacePicture picks when
  // given no size.
  const PicturePlacement placement = PlacePicture(PictureFrame(Page()));
  EXPECT_TRUE(text.startsWith("<?xml"));
  EXPECT_TRUE(text.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(placement.width).arg(placement.height).toUtf8()));
  // The page has two points and only a segment joining them, so two circles and one line are
  // expected.
  EXPECT_EQ(text.count("<circle"), 2) << "one disc per point";
  EXPECT_EQ(text.count("<line"), 1);
  // The picture keeps the geometry's fractions: the segment starts where the point is.
  const Vec2 start = placement.transform.Apply({a->point().x, a->point().y});
  // Point a is at (50.25, 60.5); x is formatted with two decimals and y with one, so the
  // fractional part must reach the file.
  const QString x1 = QStringLiteral("x1=\"%1\" y1=\"%2\"").arg(start.x, 0, 'f', 2).arg(start.y, 0, 'f', 1);
  EXPECT_TRUE(text.contains(x1.toUtf8())) << x1.toStdString() << "\n" << text.toStdString();
  EXPECT_TRUE(text.trimmed().endsWith("</svg>"));

  // A path in a folder that does not exist makes the write return false and fill error.
  EXPECT_FALSE(WritePagePicture(Page(), "/nonexistent-folder/x.png", PictureFormat::kPng, 0, 0, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace plinthora
