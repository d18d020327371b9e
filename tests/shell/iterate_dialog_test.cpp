/*
 * Exercises the iterate command. BeginIterate checks the selection and returns an IterateStart
 * carrying a result, an optional warning and the seed points. IterateDialog takes that start and
 * accepts clicks on image points. While it runs, it keeps a preview rule whose images are strongly
 * faded. Accept commits the rule as a single undo step, and Cancel leaves the sketch as it was.
 * Snapshots taken before the command are compared after undo or cancel, so any leftover preview
 * object fails the test.
 */
#include "shell/iterate_dialog.h"

#include <gtest/gtest.h>

#include <numbers>

#include "core/undo.h"
#include "geometry/iteration.h"
#include "support/iteration_sketch.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

// q is p rotated by pi/4 about centre, so q depends on p and can serve as its image. loose depends
// on nothing.
class IterateDialogTest : public test::SketchTest {
 public:
  // Sets an engine-wide preference so every test here runs under the same sample cap. The points
  // declared below are built by their member initialisers, which run before this body.
  IterateDialogTest() { TheEngine().preferences.maxIterationSamples = 2500; }
  SketchObject* centre = Point(200, 200);
  SketchObject* p = Point(300, 200);
  SketchObject* q = test::Built(sketch(), C::kRotateByFixedAngle, {p, centre}, test::AngleData(std::numbers::pi / 4));
  SketchObject* loose = Point(50, 50);
};

TEST_F(IterateDialogTest, ClickingAnImageBuildsAPreviewAndOkMakesOneUndoStep) {
  const auto before = test::Snapshot(sketch());
  DeselectAll(sketch());
  Select(sketch(), *p);
  IterateStart start = BeginIterate(sketch(), false);
  ASSERT_EQ(start.result, kOk);
  IterateDialog dialog(sketch(), std::move(start));
  EXPECT_EQ(dialog.Prompt(), "Click points in your sketch to map pre-images to destination images.");
  // With no image chosen yet, the dialog refuses OK and reports that nothing new would be
  // produced.
  EXPECT_FALSE(dialog.CanAccept());
  EXPECT_EQ(dialog.Status(), "Iterating this mapping produces no new images.");
  // A point that does not depend on the seed is refused, with the pointing text.
  EXPECT_EQ(dialog.ClickObject(*loose), IterateDialog::Click::kNotCandidate);
  EXPECT_EQ(dialog.Status(), "Image points must be points that depend on the pre-image points.");
  // Clicking q, which depends on the seed p, takes it as an image. That makes the dialog
  // acceptable with a starting depth of 3.
  EXPECT_EQ(dialog.ClickObject(*q), IterateDialog::Click::kTaken);
  ASSERT_TRUE(dialog.CanAccept());
  EXPECT_EQ(dialog.Status(), "Number of iterations: 3.");
  const std::vector<SketchObject*> previewImages = RuleImages(*dialog.PreviewRule());
  ASSERT_EQ(previewImages.size(), 1u);
  // Preview images carry kAttrStrongFade; the image committed by Accept does not (checked further
  // down).
  EXPECT_TRUE(previewImages[0]->attributes & kAttrStrongFade);
  dialog.IncreaseDepth();
  EXPECT_EQ(dialog.Status(), "Number of iterations: 4.");
  // With a single map, another map can be added but none can be removed.
  EXPECT_TRUE(dialog.CanAddMap());
  EXPECT_FALSE(dialog.CanRemoveMap());
  // Counting done steps shows the preview and the commit together add exactly one undo entry. One
  // Undo then restores the snapshot.
  const std::size_t stepsBefore = sketch().undo.doneCount;
  ASSERT_EQ(dialog.Accept(), kOk);
  EXPECT_EQ(sketch().undo.doneCount, stepsBefore + 1);
  ASSERT_EQ(SelectionCount(sketch()), 1u);
  // After Accept, the selection holds just the new image. The image's rule keeps the depth raised
  // to 4.
  SketchObject* image = sketch().firstSelected;
  ASSERT_NE(RuleOfImage(*image), nullptr);
  EXPECT_FALSE(image->attributes & kAttrStrongFade);
  EXPECT_EQ(RuleIf(RuleOfImage(*image)->payload)->settings.depth, 4u);
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), before);
}

TEST_F(IterateDialogTest, CancelLeavesTheSketchAsItWasWithTheSeedsSelected) {
  const auto before = test::Snapshot(sketch());
  DeselectAll(sketch());
  Select(sketch(), *p);
  {
    IterateDialog dialog(sketch(), BeginIterate(sketch(), false));
    (void)dialog.ClickObject(*q);
    dialog.AddMap();
    EXPECT_EQ(dialog.MapCount(), 2u);
    EXPECT_TRUE(dialog.NonPointOnly());
    dialog.Cancel();
  }
  EXPECT_EQ(test::Snapshot(sketch()), before);
  // Cancel puts the selection back to the seed p alone.
  EXPECT_EQ(SelectionArray(sketch()), std::vector<SketchObject*>{p});
}

TEST_F(IterateDialogTest, SelectionsWithoutDestinationsStopTheCommand) {
  struct Case {
    const char* name;
    std::vector<SketchObject*> selection;
    Result result;
  };
  SketchObject* alone = Point(10, 10);
  // Starting needs a point that something depends on. "alone" has no dependents and yields
  // kErrMissingDestinationPoints. Selecting q together with p still yields kOk.
  for (const Case& c : {Case{"a point nothing depends on", {alone}, kErrMissingDestinationPoints},
                        Case{"a seed with a dependent point", {p}, kOk},
                        Case{"a seed and what depends on it", {p, q}, kOk}}) {
    SCOPED_TRACE(c.name);
    DeselectAll(sketch());
    for (SketchObject* object : c.selection) Select(sketch(), *object);
    const IterateStart start = BeginIterate(sketch(), false);
    EXPECT_EQ(start.result, c.result);
  }
  // A seed that depends on another seed is left out, with a warning.
  DeselectAll(sketch());
  Select(sketch(), *p);
  Select(sketch(), *q);
  const IterateStart start = BeginIterate(sketch(), false);
  EXPECT_EQ(start.warning, kNoticeConflictingPreImages);
  EXPECT_EQ(start.seeds, std::vector<SketchObject*>{p});
}

}  // namespace
}  // namespace plinthora
