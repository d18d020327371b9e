/*
 * Tests the page-picture helpers. PictureFrame finds the rectangle around a sketch's bounded
 * objects, with an optional margin. PlacePicture fits that frame into a requested pixel size, and
 * PlaceOnPaper fits it onto a sheet measured in dots. Both return an output size and a transform
 * that scales and offsets sketch coordinates. HasPrintableObjects reports whether anything shown
 * would print.
 */
#include "shell/page_picture.h"

#include <gtest/gtest.h>

#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;


// An empty subclass, so these tests get the fixture's sketch under their own name.
class PagePicture : public test::SketchTest {};

TEST_F(PagePicture, FrameHoldsTheBoundedObjectsAndIgnoresEndlessOnes) {
  EXPECT_EQ(PictureFrame(sketch()), sketch().visibleArea) << "an empty page shows its window's area";
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 200);
  // With margin 0, the frame contains both points. Its width stays under 220 while the points lie
  // 200 apart, so the frame hugs them rather than falling back to the window area.
  const Rect16 points = PictureFrame(sketch(), 0);
  for (const SketchObject* p : {a, b}) {
    SCOPED_TRACE(p->point().x);
    EXPECT_LE(points.left, p->point().x);
    EXPECT_GE(points.right, p->point().x);
    EXPECT_LE(points.top, p->point().y);
    EXPECT_GE(points.bottom, p->point().y);
  }
  EXPECT_LT(points.right - points.left, 220);
  // A line through a and b is unbounded, so the frame stays exactly as it was.
  Make(C::kLine, {a, b});
  EXPECT_EQ(PictureFrame(sketch(), 0), points) << "a line runs to the edge of the plane and frames nothing";
  // A margin of 20 pushes each side out by 20: left moves 20 lower, bottom 20 higher.
  const Rect16 margin = PictureFrame(sketch(), 20);
  EXPECT_EQ(margin.left, points.left - 20);
  EXPECT_EQ(margin.bottom, points.bottom + 20);
}

TEST(PlacePicture, FitsAndCentresTheFrame) {
  // Written as left, top, right, bottom.
  const Rect16 frame{100, 50, 300, 150};  // 200 x 100
  // With no size requested, the picture keeps the frame's own size at scale 1, and the frame's
  // top-left corner maps to the origin.
  const PicturePlacement natural = PlacePicture(frame);
  EXPECT_EQ(natural.width, 200);
  EXPECT_EQ(natural.height, 100);
  EXPECT_DOUBLE_EQ(natural.transform.scale, 1);
  EXPECT_EQ(natural.transform.Apply({100, 50}).x, 0);
  EXPECT_EQ(natural.transform.Apply({100, 50}).y, 0);

  struct Case {
    int width, height;
    int expectedWidth, expectedHeight;
    double scale;
  };
  // Each case traces as scale = min(width/200, height/100), with a zero side derived from the
  // other. 400x400 gives min(2, 4) = 2, a 400x200 picture centred in 400x400. 400x0 gives scale 2
  // and height 100*2 = 200. 0x50 gives scale 0.5 and width 100. 1000x100 gives min(5, 1) = 1, with
  // the 200-wide frame centred in 1000.
  const Case cases[] = {{400, 400, 400, 400, 2}, {400, 0, 400, 200, 2}, {0, 50, 100, 50, 0.5}, {1000, 100, 1000, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PicturePlacement placed = PlacePicture(frame, c.width, c.height);
    EXPECT_EQ(placed.width, c.expectedWidth);
    EXPECT_EQ(placed.height, c.expectedHeight);
    EXPECT_DOUBLE_EQ(placed.transform.scale, c.scale);
    // The frame's centre lands at the image's centre, and its corners inside the image.
    const Vec2 centre = placed.transform.Apply({200, 100});
    EXPECT_DOUBLE_EQ(centre.x, placed.width / 2.0);
    EXPECT_DOUBLE_EQ(centre.y, placed.height / 2.0);
    for (Vec2 corner : {Vec2{100, 50}, Vec2{300, 150}}) {
      const Vec2 at = placed.transform.Apply(corner);
      // The 1e-9 slack absorbs floating-point error at the image edges.
      EXPECT_GE(at.x, -1e-9);
      EXPECT_LE(at.x, placed.width + 1e-9);
      EXPECT_GE(at.y, -1e-9);
      EXPECT_LE(at.y, placed.height + 1e-9);
    }
  }
  // A 30000-pixel-wide frame at natural size would exceed the limit, so the width is capped at
  // 16000 or less.
  const PicturePlacement huge = PlacePicture(Rect16{0, 0, 30000, 100});
  EXPECT_LE(huge.width, 16000) << "sizes are limited";
}

TEST(PlaceOnPaper, KeepsTheNaturalSizeWhenItFitsAndShrinksToFitOtherwise) {
  const Rect16 frame{100, 50, 300, 150};  // 200 x 100 sketch pixels
  struct Case {
    double paperWidth, paperHeight, dotsPerPixel;
    double scale;
  };
  // 12.5 dots a pixel is 1200 dpi; an A4 sheet there is about 9900 x 14000 dots.
  const Case cases[] = {{9900, 14000, 12.5, 12.5}, {1000, 14000, 12.5, 5}, {9900, 600, 12.5, 6}, {50, 50, 1, 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.paperWidth) + "x" + std::to_string(c.paperHeight));
    const PicturePlacement placed = PlaceOnPaper(frame, c.paperWidth, c.paperHeight, c.dotsPerPixel);
    EXPECT_DOUBLE_EQ(placed.transform.scale, c.scale);
    const Vec2 topLeft = placed.transform.Apply({100, 50});
    const Vec2 bottomRight = placed.transform.Apply({300, 150});
    EXPECT_DOUBLE_EQ(topLeft.y, 0) << "the picture starts at the top of the paper";
    // Equal side margins mean the left and right x coordinates sum to the width.
    EXPECT_DOUBLE_EQ(topLeft.x + bottomRight.x, placed.width) << "and is centred across it";
    EXPECT_LE(bottomRight.y, c.paperHeight + 1e-9);
    EXPECT_GE(topLeft.x, -1e-9);
  }
}

TEST_F(PagePicture, OnlyShownObjectsArePrintable) {
  EXPECT_FALSE(HasPrintableObjects(sketch()));
  SketchObject* a = Point(100, 100);
  EXPECT_TRUE(HasPrintableObjects(sketch()));
  // Setting visibility to 1 makes the point count as hidden. It was the only object, so nothing
  // remains to print.
  a->visibility = 1;
  EXPECT_FALSE(HasPrintableObjects(sketch())) << "a hidden point prints nothing";
}

}  // namespace
}  // namespace plinthora
