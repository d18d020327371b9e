/*
 * Saves and reopens a page with two loci and a point on one of them, checking that each object
 * keeps its construction and existence, that each locus payload compares equal and that a second
 * save gives the same bytes. A second test makes a locus from a selection, changes its sample
 * count and walks undo and redo, comparing whole snapshots of the sketch at each step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/construct.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "geometry/loci.h"
#include "geometry/path_types.h"
#include "persistence/document.h"
#include "persistence/test_files.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

// Recomputes the new object at once, before it becomes a parent of the next construction; when
// construction fails it returns null without recomputing.
SketchObject* Made(Sketch& sketch, Construction construction, std::vector<SketchObject*> parents,
                   std::vector<std::uint32_t> data = {}) {
  ConstructOutcome outcome = test::Make(sketch, construction, std::move(parents), std::move(data));
  if (outcome.object) RecomputeObject(sketch, *outcome.object, nullptr, true);
  return outcome.object;
}

// A midpoint locus (with a changed sample count), an envelope of segments and a point on the
// first locus.
void BuildLoci(Sketch& sketch) {
  SketchObject* o = test::FreePoint(sketch, 200, 200);
  SketchObject* p = test::FreePoint(sketch, 300, 200);
  SketchObject* circle = Made(sketch, C::kCircleByCentreAndPoint, {o, p});
  // d lies on the circle, its parameter built from the angle 0.3 with that angle's cosine and sine
  // and encoded for a circle path.
  SketchObject* d = Made(sketch, C::kPointOnPath, {circle}, EncodeParameter(kPathCircle, PathParameter{0.3, 0, std::cos(0.3), std::sin(0.3)}));
  SketchObject* f = test::FreePoint(sketch, 400, 400);
  SketchObject* segment = Made(sketch, C::kSegment, {d, f});
  SketchObject* m = Made(sketch, C::kMidpoint, {segment});
  // The first locus traces the midpoint m as d runs along the circle.
  ConstructOutcome locus = ConstructLocus(sketch, m, circle, d);
  ASSERT_EQ(locus.result, kOk);
  RecomputeObject(sketch, *locus.object, nullptr, true);
  // The sample count is changed after the first recompute, so the saved locus holds a count other
  // than the one it was made with.
  ASSERT_EQ(SetLocusSampleCount(sketch, *locus.object, 37), kOk);
  // Tracing the segment rather than a point makes the second locus an envelope of segments.
  ConstructOutcome envelope = ConstructLocus(sketch, segment, circle, d);
  ASSERT_EQ(envelope.result, kOk);
  RecomputeObject(sketch, *envelope.object, nullptr, true);
  Made(sketch, C::kPointOnPath, {locus.object}, EncodeParameter(kPathCurve, PathParameter{0.25, 0, 1, 0}));
}

TEST(LocusDocuments, LociSurviveSaveOpenSaveByteForByte) {
  TempFolder folder;
  auto original = std::make_unique<Document>();
  original->pages.push_back(CreateSketch(original.get()));
  Sketch& page = *original->pages.front();
  SetCurrentSketch(&page);
  BuildLoci(page);
  const std::string first = folder.Path("loci.zyl");
  ASSERT_EQ(SaveDocumentFile(*original, first, false), kOk);
  OpenedDocument opened;
  ASSERT_EQ(OpenDocumentFile(first, {}, opened), kOk);
  Sketch& back = *opened.document->pages.front();
  SetCurrentSketch(&back);
  // The reopened page is recomputed in full before the comparison, so the payloads checked are
  // those the reopened objects produce.
  RecomputeAll(back, false);
  // The same objects, the same settings and the same samples.
  std::vector<SketchObject*> was = test::Order(page), now = test::Order(back);
  ASSERT_EQ(was.size(), now.size());
  int loci = 0;
  for (std::size_t i = 0; i < was.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(was[i]->construction, now[i]->construction);
    EXPECT_EQ(was[i]->exists, now[i]->exists);
    // Only loci carry a LocusPayload; there must be two, the midpoint locus and the envelope, each
    // equal to its original.
    if (const LocusPayload* locus = LocusIf(was[i]->payload)) {
      ++loci;
      ASSERT_NE(LocusIf(now[i]->payload), nullptr);
      EXPECT_EQ(*LocusIf(now[i]->payload), *locus);
    }
  }
  EXPECT_EQ(loci, 2);
  const std::string second = folder.Path("again.zyl");
  ASSERT_EQ(SaveDocumentFile(*opened.document, second, false), kOk);
  EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
  SetCurrentSketch(nullptr);
}

TEST(LocusDocuments, UndoAndRedoOfALocusAndItsSampleCountRestoreTheSketch) {
  test::TestDocument document;
  Sketch& sketch = document.sketch();
  SketchObject* o = test::FreePoint(sketch, 200, 200);
  SketchObject* p = test::FreePoint(sketch, 300, 200);
  SketchObject* circle = Made(sketch, C::kCircleByCentreAndPoint, {o, p});
  SketchObject* d = Made(sketch, C::kPointOnPath, {circle}, EncodeParameter(kPathCircle, PathParameter{0, 0, 1, 0}));
  SketchObject* f = test::FreePoint(sketch, 400, 400);
  SketchObject* m = Made(sketch, C::kMidpoint, {Made(sketch, C::kSegment, {d, f})});
  // Taken before the locus exists; two undos must bring the sketch back to it.
  const std::vector<test::ObjectState> empty = test::Snapshot(sketch);
  std::vector<SketchObject*> selection{m, d};
  // With the traced point m and its driver d selected, exactly one locus is made.
  BatchOutcome made = ConstructLocusFromSelection(sketch, selection);
  ASSERT_EQ(made.result, kOk);
  ASSERT_EQ(made.results.size(), 1u);
  SketchObject* locus = made.results.front();
  const std::vector<test::ObjectState> withLocus = test::Snapshot(sketch);
  ASSERT_EQ(ChangeLocusSampleCount(sketch, *locus, 5), kOk);
  // Asking for 5 samples leaves 10 records in the payload.
  EXPECT_EQ(LocusIf(locus->payload)->records.count, 10u);
  const std::vector<test::ObjectState> fewer = test::Snapshot(sketch);

  // Undo reverses the sample count change first and the construction second; redo replays them in
  // the same order, ending at the state with fewer samples.
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(test::Snapshot(sketch), withLocus);
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_EQ(test::Snapshot(sketch), empty);
  ASSERT_EQ(Redo(sketch), kOk);
  EXPECT_EQ(test::Snapshot(sketch), withLocus);
  ASSERT_EQ(Redo(sketch), kOk);
  EXPECT_EQ(test::Snapshot(sketch), fewer);
  // The structural checks of the test support must still pass after the last redo.
  test::CheckStructure(sketch);
}

}  // namespace
}  // namespace plinthora
