// Sketch objects through the clipboard's script block: which objects a copy takes, where a paste
// puts them, and that a paste is one undo step.

#include "persistence/clipboard_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/undo.h"
#include "support/sketch_fixture.h"

namespace plinthora {
namespace {

using C = Construction;

class ClipboardScript : public test::SketchTest {
 protected:
  // Copies the selection and notes the page copied from.
  std::vector<std::uint8_t> Copy() {
    std::vector<std::uint8_t> block;
    EXPECT_EQ(WriteSelectionScript(sketch(), block), kOk);
    Sketch* pages[] = {&sketch()};
    NotePasteSource(sketch(), pages);
    return block;
  }
  static Vec2 Centre(const Rect16& r) { return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0}; }
};

TEST_F(ClipboardScript, ACopyTakesTheSelectionWhatLiesBetweenAndFreeParents) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 100);
  SketchObject* s = Make(C::kSegment, {a, b});
  SketchObject* m = Make(C::kMidpoint, {s});
  // A segment alone brings its end points along as free objects.
  Select(sketch(), *s);
  CopiedObjects copied = ObjectsToCopy(sketch());
  EXPECT_EQ(copied.givens, (std::vector<SketchObject*>{a, b}));
  EXPECT_EQ(copied.constructed, std::vector<SketchObject*>{s});
  // A selected point constructed from unselected objects goes as a free point.
  DeselectAll(sketch());
  Select(sketch(), *m);
  copied = ObjectsToCopy(sketch());
  EXPECT_EQ(copied.givens, std::vector<SketchObject*>{m});
  EXPECT_TRUE(copied.constructed.empty());
  // The segment lies between the selected A and M: it is copied with its construction, and B
  // (unselected) comes first among the free objects.
  DeselectAll(sketch());
  Select(sketch(), *a);
  Select(sketch(), *m);
  copied = ObjectsToCopy(sketch());
  EXPECT_EQ(copied.givens, (std::vector<SketchObject*>{b, a}));
  EXPECT_EQ(copied.constructed, (std::vector<SketchObject*>{s, m}));
}

TEST_F(ClipboardScript, PastesLandBesideTheCopyThenCentredAfterAScroll) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 140);
  SketchObject* s = Make(C::kSegment, {a, b});
  Select(sketch(), *s);
  const std::vector<std::uint8_t> block = Copy();
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    std::vector<SketchObject*> made;
    ASSERT_EQ(PasteScript(sketch(), block, &made), kOk);
    ASSERT_EQ(made.size(), 3U) << "two free points and the segment between them";
    EXPECT_EQ(made[0]->point().x, 100 + 20 * n);
    EXPECT_EQ(made[0]->point().y, 100 + 20 * n);
    EXPECT_EQ(made[1]->point().x, 300 + 20 * n);
    EXPECT_EQ(made[2]->Parent(0), made[0]);
    EXPECT_EQ(made[2]->Parent(1), made[1]);
    EXPECT_TRUE(made[2]->IsSelected());
    EXPECT_NE(made[0]->label.text, a->label.text) << "new points get letters of their own";
  }
  // Scrolled by a few hundred units: the next paste is centred in the window.
  sketch().visibleArea = Rect16{400, 300, 1200, 900};
  std::vector<SketchObject*> made;
  ASSERT_EQ(PasteScript(sketch(), block, &made), kOk);
  const auto p = made[0]->point();
  const auto q = made[1]->point();
  const Vec2 centre = Centre(sketch().visibleArea);
  EXPECT_NEAR((p.x + q.x) / 2, centre.x, 3);
  EXPECT_NEAR((p.y + q.y) / 2, centre.y, 3);
}

TEST_F(ClipboardScript, APasteIsOneUndoStepAndRedoRestoresIt) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 140);
  Make(C::kMidpoint, {Make(C::kSegment, {a, b})});
  Select(sketch(), *a);
  Select(sketch(), *b);
  const std::vector<std::uint8_t> block = Copy();
  const std::size_t before = test::Order(sketch()).size();
  std::vector<SketchObject*> made;
  ASSERT_EQ(PasteScript(sketch(), block, &made), kOk);
  EXPECT_EQ(made.size(), 2U) << "the selection was the two points only";
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Paste");
  const std::size_t after = test::Order(sketch()).size();
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Order(sketch()).size(), before);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Order(sketch()).size(), after);
}

TEST_F(ClipboardScript, WhatIsNotAScriptBlockPastesNothing) {
  SketchObject* a = Point(100, 100);
  Select(sketch(), *a);
  std::vector<std::uint8_t> block = Copy();
  const std::size_t before = test::Order(sketch()).size();
  std::vector<std::uint8_t> wrongHeader = block;
  wrongHeader[0] = 9;
  EXPECT_EQ(PasteScript(sketch(), wrongHeader), kErrInvalid);
  EXPECT_EQ(PasteScript(sketch(), std::span<const std::uint8_t>(block.data(), 6)), kErrInvalid);
  std::vector<std::uint8_t> cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2));
  EXPECT_TRUE(IsFailure(PasteScript(sketch(), cut))) << "a damaged section";
  EXPECT_EQ(test::Order(sketch()).size(), before);
  DeselectAll(sketch());
  EXPECT_EQ(WriteSelectionScript(sketch(), block), kErrInvalid) << "nothing selected";
}

// Writes script blocks of a few copies for the clipboard fuzzer (PLINTHORA_SEED_DIR names the folder).
TEST_F(ClipboardScript, DISABLED_WriteFuzzSeeds) {
  const char* folder = std::getenv("PLINTHORA_SEED_DIR");
  ASSERT_NE(folder, nullptr);
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 140);
  SketchObject* s = Make(C::kSegment, {a, b});
  SketchObject* m = Make(C::kMidpoint, {s});
  SketchObject* c = Make(C::kCircleByCentreAndPoint, {m, b});
  const std::vector<std::vector<SketchObject*>> selections = {{s}, {a, m}, {c}, {a, b, s, m, c}};
  int n = 0;
  for (const auto& selection : selections) {
    DeselectAll(sketch());
    for (SketchObject* o : selection) Select(sketch(), *o);
    std::vector<std::uint8_t> block;
    ASSERT_EQ(WriteSelectionScript(sketch(), block), kOk);
    std::ofstream out(std::string(folder) + "/copy-" + std::to_string(++n) + ".bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  }
}

}  // namespace
}  // namespace plinthora
