// Labels, label counters, captions and merged captions in documents.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/recompute.h"
#include "core/undo.h"
#include "persistence/document.h"
#include "persistence/label_documents.h"
#include "persistence/test_files.h"
#include "shell/alerts.h"
#include "support/printers.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"

namespace plinthora {
namespace {

// The check is non-fatal, so the file's bytes are read and returned even when the result differs
// from expected; the round-trip test compares these bytes between the first save and the save of
// the reopened document.
std::vector<std::uint8_t> Save(Document& document, const std::string& path, Result expected = kOk) {
  EXPECT_EQ(SaveDocumentFile(document, path, false), expected);
  return ReadFileBytes(path);
}

// The result check is non-fatal, so each caller asserts that the returned document is not null
// before it touches its pages.
std::unique_ptr<Document> Open(const std::string& path, Result expected = kOk) {
  OpenedDocument opened;
  EXPECT_EQ(OpenDocumentFile(path, {}, opened), expected);
  return std::move(opened.document);
}

// Keeps the order in which the sketch yields its objects, so an original page and a reopened page
// can be paired index by index once their sizes are known to match.
std::vector<SketchObject*> Objects(const Sketch& sketch) {
  std::vector<SketchObject*> objects;
  for (SketchObject* o : sketch.Objects()) objects.push_back(o);
  return objects;
}

// Compares captions through the plain text of their text trees, so only the characters need to
// match.
std::string TextOf(const SketchObject& object) { return MfsPlainTextString(TextTreeOf(object)); }

TEST(LabelDocuments, SaveOpenSaveKeepsLabelsCountersAndMergedText) {
  TempFolder folder;
  std::unique_ptr<Document> original = test::LabelledDocument();
  // The save of the reopened document must give exactly these bytes, so anything the reader drops
  // or changes shows up here.
  const std::vector<std::uint8_t> saved = Save(*original, folder.Path("labels.zyl"));
  std::unique_ptr<Document> reopened = Open(folder.Path("labels.zyl"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Save(*reopened, folder.Path("again.zyl")), saved);

  const Sketch& before = *original->pages[0];
  const Sketch& after = *reopened->pages[0];
  const std::vector<SketchObject*> a = Objects(before), b = Objects(after);
  ASSERT_EQ(a.size(), b.size()) << "every object is written, merged captions too";
  bool longLabel = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("object " + std::to_string(i) + " " + a[i]->label.text);
    const LabelBlock& l = a[i]->label;
    const LabelBlock& m = b[i]->label;
    // Only label sources above kLabelDerived come back with their text, visibility, offsets and
    // anchor; a provisional or derived label, at or below it, reads back as kLabelNone.
    if (l.source > kLabelDerived) {
      EXPECT_EQ(m.source, l.source);
      EXPECT_EQ(m.text, l.text);
      EXPECT_EQ(m.shown, l.shown);
      EXPECT_EQ(m.offsetX, l.offsetX);
      EXPECT_EQ(m.offsetY, l.offsetY);
      EXPECT_EQ(m.anchor, l.anchor);
      // Shown labels are placed again when the page is recomputed after reading.
      if (l.shown) {
        EXPECT_EQ(m.boxLeft, l.boxLeft);
        EXPECT_EQ(m.boxTop, l.boxTop);
        EXPECT_EQ(m.boxWidth, l.boxWidth);
      }
      // Set by any kept label longer than four characters, such as the user label the builder
      // gives b; the check after the loop needs at least one such label to come through.
      longLabel = longLabel || l.text.size() > 4;
    } else {
      EXPECT_EQ(m.source, kLabelNone) << "provisional and derived labels are made again when needed";
    }
    // For every object IsMergeableText accepts, the reopened text must read the same as the
    // original.
    if (IsMergeableText(*a[i])) {
      EXPECT_EQ(TextOf(*b[i]), TextOf(*a[i]));
    }
  }
  EXPECT_TRUE(longLabel);
  // Each sequence keeps its position and subscript through the file, while its provisional number
  // starts again at 1.
  for (int s = 0; s < kLabelSequenceCount; ++s) {
    SCOPED_TRACE("sequence " + std::to_string(s));
    EXPECT_EQ(after.labelSequences[static_cast<std::size_t>(s)].position, before.labelSequences[static_cast<std::size_t>(s)].position);
    EXPECT_EQ(after.labelSequences[static_cast<std::size_t>(s)].subscript, before.labelSequences[static_cast<std::size_t>(s)].subscript);
    EXPECT_EQ(after.labelSequences[static_cast<std::size_t>(s)].number, 1) << "provisional numbers start again";
  }
}

TEST(LabelDocuments, MergedCaptionsFollowTheirPartsAfterReading) {
  TempFolder folder;
  std::unique_ptr<Document> original = test::LabelledDocument();
  (void)Save(*original, folder.Path("labels.zyl"));
  std::unique_ptr<Document> reopened = Open(folder.Path("labels.zyl"));
  ASSERT_NE(reopened, nullptr);
  Sketch& sketch = *reopened->pages[0];
  SetCurrentSketch(&sketch);
  SketchObject* merged = nullptr;
  for (SketchObject* o : sketch.Objects())
    if (o->construction == Construction::kMergedText) merged = o;
  ASSERT_NE(merged, nullptr);
  // The merged caption's text is parent 0's text followed by parent 1's, as the next check
  // asserts.
  SketchObject* part = merged->Parent(0);
  EXPECT_EQ(TextOf(*merged), TextOf(*part) + TextOf(*merged->Parent(1)));
  // The new text reaches the merged caption only through the dependents collected from the part
  // and recomputed below.
  SetObjectText(*part, MfsTree(MfsNewText(nullptr, "Square ")));
  part->nextMoved = nullptr;
  std::vector<DependentEntry> dependents;
  ASSERT_EQ(CollectDependents(sketch, part, dependents), kOk);
  RecomputeDependents(sketch, dependents, nullptr, false);
  EXPECT_EQ(TextOf(*merged), "Square " + TextOf(*merged->Parent(1)));
  SetCurrentSketch(nullptr);
}

TEST(LabelDocuments, CountersOutOfRangeAreIgnoredOnReading) {
  TempFolder folder;
  std::unique_ptr<Document> document = test::LabelledDocument();
  Sketch& sketch = *document->pages[0];
  const std::size_t points = IndexOf(ObjectClass::kPoint), circles = IndexOf(ObjectClass::kCircle);
  const std::size_t lines = IndexOf(ObjectClass::kStraight);
  // In these triples 512 and 32768 are the largest first and second values that are kept, so 513
  // in the first or 32769 in the second leaves the whole sequence at its default state; a kept
  // sequence still reads back with its third value, the provisional number, reset to 1.
  sketch.labelSequences[points] = {513, 2, 9};
  sketch.labelSequences[circles] = {0, 32769, 1};
  sketch.labelSequences[lines] = {512, 32768, 4};  // the largest that are kept
  (void)Save(*document, folder.Path("counters.zyl"));
  std::unique_ptr<Document> reopened = Open(folder.Path("counters.zyl"));
  ASSERT_NE(reopened, nullptr);
  const Sketch& read = *reopened->pages[0];
  EXPECT_EQ(read.labelSequences[points], LabelSequence{}) << "the sequence keeps its state";
  EXPECT_EQ(read.labelSequences[circles], LabelSequence{});
  EXPECT_EQ(read.labelSequences[lines], (LabelSequence{512, 32768, 1}));
}

TEST(LabelDocuments, LabelSourcesAboveTheGuardAreNotWritten) {
  TempFolder folder;
  std::unique_ptr<Document> document = test::LabelledDocument();
  // The last object gets source 9, above the highest the writer accepts, so the save reports
  // kNoticeObjectsDropped and the reopened page holds one object fewer.
  SketchObject* last = document->pages[0]->lastObject;
  last->label.source = 9;
  (void)Save(*document, folder.Path("dropped.zyl"), kNoticeObjectsDropped);
  std::unique_ptr<Document> reopened = Open(folder.Path("dropped.zyl"));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Objects(*reopened->pages[0]).size(), Objects(*document->pages[0]).size() - 1);
}

TEST(LabelDocuments, UndoingASplitPutsTheMergedCaptionBack) {
  std::unique_ptr<Document> document = test::LabelledDocument();
  Sketch& sketch = *document->pages[0];
  SetCurrentSketch(&sketch);
  SketchObject* merged = nullptr;
  for (SketchObject* o : sketch.Objects())
    if (o->construction == Construction::kMergedText) merged = o;
  ASSERT_NE(merged, nullptr);
  SketchObject* first = merged->Parent(0);
  SketchObject* second = merged->Parent(1);
  EXPECT_FALSE(first->IsShown());
  // Splitting takes the merged caption out of the sketch, shows both parts and becomes the step
  // the Undo menu names.
  ASSERT_EQ(SplitMergedText(sketch, *merged), kOk);
  EXPECT_FALSE(merged->InSketch());
  EXPECT_TRUE(first->IsShown() && second->IsShown());
  EXPECT_EQ(StepMenuText(sketch, StepMenu::kUndo), "&Undo Split Text");
  ASSERT_EQ(Undo(sketch), kOk);
  EXPECT_TRUE(merged->InSketch());
  EXPECT_EQ(first->visibility, 4) << "the parts go back to the merged state, not the ordinary hidden one";
  // The hidden count stays 0, so parts that return to the merged state are not counted among the
  // sketch's hidden objects.
  EXPECT_EQ(sketch.hiddenCount, 0);
  ASSERT_EQ(Redo(sketch), kOk);
  EXPECT_FALSE(merged->InSketch());
  SetCurrentSketch(nullptr);
}

// Answers every question with the answer it was given and remembers what was asked.
class AnsweringHost : public AlertHost {
 public:
  explicit AnsweringHost(bool answer) : answer_(answer) {}
  bool Show(const Alert& alert) override {
    asked.push_back(alert.code);
    return answer_;
  }
  // Codes in the order Show received them, errors as well as questions, as the last check of the
  // next test shows.
  std::vector<Result> asked;

 private:
  bool answer_;
};

TEST(LabelDocuments, EditingMergedTextAsksToSplitItFirst) {
  std::unique_ptr<Document> document = test::LabelledDocument();
  Sketch& sketch = *document->pages[0];
  SetCurrentSketch(&sketch);
  SketchObject* merged = nullptr;
  SketchObject* onPoint = nullptr;
  SketchObject* part = nullptr;
  for (SketchObject* o : sketch.Objects()) {
    if (o->construction == Construction::kMergedText) merged = o;
    if (o->construction == Construction::kTextOnPoint) onPoint = o;
  }
  ASSERT_TRUE(merged && onPoint);
  part = merged->Parent(0);
  {
    AnsweringHost no(false);
    ScopedAlertHost scope(no);
    // Declining returns kErrCancelled and leaves both objects as they were; each asks its own
    // question, the merged caption about splitting and the point text about splitting it from its
    // point.
    EXPECT_EQ(CheckTextEditable(sketch, *merged), kErrCancelled);
    EXPECT_EQ(CheckTextEditable(sketch, *onPoint), kErrCancelled);
    EXPECT_EQ(no.asked, (std::vector<Result>{kQuestionSplitMergedText, kQuestionSplitTextFromPoint}));
    EXPECT_TRUE(merged->InSketch()) << "declined: still merged";
  }
  {
    AnsweringHost yes(true);
    ScopedAlertHost scope(yes);
    // Agreeing still returns kErrCancelled for this call, but the merged caption has been split,
    // so its first part is an editable caption of its own.
    EXPECT_EQ(CheckTextEditable(sketch, *merged), kErrCancelled);
    EXPECT_FALSE(merged->InSketch()) << "agreed: split into its parts";
    EXPECT_TRUE(part->IsShown());
    EXPECT_EQ(CheckTextEditable(sketch, *part), kOk) << "a part is a caption of its own again";
  }
  // A coordinates text built outside the sketch is refused with kErrAnalyticTextFixed, which
  // reaches the host as an alert of its own rather than as a question about splitting.
  ObjectPtr coordinates = AllocateObject(ObjectClass::kText, ObjectTemplate{});
  coordinates->construction = Construction::kCoordinatesText;
  AnsweringHost host(true);
  ScopedAlertHost scope(host);
  EXPECT_EQ(CheckTextEditable(sketch, *coordinates), kErrAnalyticTextFixed);
  EXPECT_EQ(host.asked, (std::vector<Result>{kErrAnalyticTextFixed}));
  SetCurrentSketch(nullptr);
}

}  // namespace
}  // namespace plinthora
