// Labels and automatic naming: letter sequences, provisional names, derived labels of segments,
// images and interiors, subscripts, decorations, showing, placing and dragging labels, relabelling
// of derived children, and undo of label commands.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/construct.h"
#include "core/kind_table.h"
#include "core/undo.h"
#include "core/visibility.h"
#include "geometry/path_types.h"
#include "shell/string_lists.h"
#include "support/sketch_fixture.h"
#include "text/captions.h"
#include "text/labels.h"
#include "text/mfs_normalize.h"
#include "text/mfs_write.h"
#include "text/object_reference.h"

namespace plinthora::test {
namespace {

using C = Construction;

// The helpers build translated images, show labels, render label markup, and snapshot every
// object's label fields to compare before and after undo.
class Labels : public SketchTest {
 protected:
  // A translation by a vector between two fresh points.
  SketchObject* Translated(SketchObject* object) {
    // The vector's ends are made once and then reused. New points take provisional numbers rather
    // than letters, so making them does not shift the letters a test expects.
    if (vectorStart_ == nullptr) {
      vectorStart_ = Point(0, 0);
      vectorEnd_ = Point(40, 10);
    }
    return Make(C::kTranslateByVector, {object, vectorStart_, vectorEnd_});
  }

  // Showing is what turns a provisional or derived label into a letter, so the text is read after
  // ShowLabel.
  std::string Shown(SketchObject* object) {
    ShowLabel(sketch(), *object, true);
    return object->label.text;
  }

  // The object named in text, as markup (normalised).
  std::string Decorated(const SketchObject* object, bool withKindName = false, int form = 0) {
    MfsNode* node = nullptr;
    // A failed markup build returns "failed", so the comparison prints a readable mismatch instead
    // of stopping.
    if (MfsFailed(DecoratedLabel(*object, &sketch(), form, withKindName, nullptr, &node))) return "failed";
    MfsTree tree(node);
    MfsNormalize(tree);
    return MfsWriteString(tree.get());
  }

  // The markup is written without normalising, so the exact split into base and subscript nodes is
  // visible.
  static std::string Markup(std::string_view label) {
    MfsTree tree(LabelTextNode(label, nullptr));
    return MfsWriteString(tree.get());
  }

  // The label state that undo must bring back.
  struct LabelState {
    std::string text;
    std::int32_t source, shown;
    std::int16_t offsetX, offsetY, boxLeft, boxTop;
    double anchor;
    friend bool operator==(const LabelState&, const LabelState&) = default;
  };
  std::vector<LabelState> LabelStates() {
    std::vector<LabelState> states;
    // One entry per object in sketch order, so an object added or removed by undo also shows as a
    // difference.
    for (const SketchObject* o : sketch().Objects()) {
      const LabelBlock& l = o->label;
      states.push_back({l.text, l.source, l.shown, l.offsetX, l.offsetY, l.boxLeft, l.boxTop, l.anchor});
    }
    return states;
  }

  SketchObject* vectorStart_ = nullptr;
  SketchObject* vectorEnd_ = nullptr;
};

TEST_F(Labels, SequencesRunThroughTheirLettersThenTakeSubscripts) {
  struct Case {
    ObjectClass objectClass;
    std::vector<std::string> first;  // the first labels given out
  };
  const Case cases[] = {
      {ObjectClass::kPoint, {"A", "B", "C"}},
      {ObjectClass::kStraight, {"j", "k", "l"}},
      {ObjectClass::kCircle, {"c", "c[1]", "c[2]"}},
      {ObjectClass::kAxis, {"x", "y", "x[1]"}},
      {ObjectClass::kArcInterior, {"A", "A[1]"}},
      {ObjectClass::kActionButton, {"", "[1]", "[2]"}},  // no letters: the subscript alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ClassInfo(c.objectClass).name);
    // Each call advances the class's own sequence: a class with one letter, like circles, goes
    // "c", then "c[1]", then "c[2]".
    for (const std::string& expected : c.first) EXPECT_EQ(NextSequenceLabel(sketch(), IndexOf(c.objectClass)), expected);
  }

  // The 27th letter of points is A[1], the 53rd A[2]; every label in between is new.
  Sketch& points = sketch();
  // With 26 letters, index 25 is Z, index 26 restarts at A[1], and index 52 (26 × 2) at A[2].
  points.labelSequences[IndexOf(ObjectClass::kPoint)] = {};
  std::vector<std::string> labels;
  for (int i = 0; i < 53; ++i) labels.push_back(NextSequenceLabel(points, IndexOf(ObjectClass::kPoint)));
  EXPECT_EQ(labels[26], "A[1]");
  EXPECT_EQ(labels[52], "A[2]");
  EXPECT_EQ(labels[25], "Z");
  // After sorting, adjacent_find finds no equal neighbours, so all 53 labels differ.
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end());

  // A position beyond the letters (a document of another version) restarts at the last letter.
  points.labelSequences[IndexOf(ObjectClass::kPoint)] = {40, 0, 1};
  EXPECT_EQ(NextSequenceLabel(points, IndexOf(ObjectClass::kPoint)), "Z");
  EXPECT_EQ(NextSequenceLabel(points, IndexOf(ObjectClass::kPoint)), "A[1]");
}

TEST_F(Labels, CalculationsTakeTheLettersOfWhatTheyAre) {
  // Every object has the calculation class and only its kind changes, so the sequence is chosen by
  // kind: all three parameter kinds share the text sequence.
  const std::pair<Kind, int> cases[] = {
      {Kind::kFunction, IndexOf(ObjectClass::kCalculation)},
      {Kind::kParameter, IndexOf(ObjectClass::kText)},
      {Kind::kDistanceParameter, IndexOf(ObjectClass::kText)},
      {Kind::kAngleParameter, IndexOf(ObjectClass::kText)},
      {Kind::kMeasurement, IndexOf(ObjectClass::kMeasurement)},
  };
  for (const auto& [kind, sequence] : cases) {
    SCOPED_TRACE(NumberOf(kind));
    ObjectPtr calculation = AllocateObject(ObjectClass::kCalculation, ObjectTemplate{});
    calculation->kind = kind;
    EXPECT_EQ(LabelSequenceOf(*calculation), sequence);
  }
}

TEST_F(Labels, NewObjectsStartWithProvisionalNumbers) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(10, 0);
  EXPECT_EQ(a->label.source, kLabelNumbered);
  EXPECT_EQ(b->label.source, kLabelNumbered);
  EXPECT_NE(a->label.text, b->label.text);
  // Provisional labels start with '#' and differ between objects.
  EXPECT_EQ(a->label.text.front(), '#');
  // Provisional numbers take no letters.
  EXPECT_EQ(sketch().labelSequences[IndexOf(ObjectClass::kPoint)].position, 0);

  // Objects made hidden beyond the ordinary state keep no label.
  ConstructRequest request;
  request.visibility = 2;
  SketchObject* quiet = Construct(sketch(), std::move(request)).object;
  EXPECT_EQ(quiet->label.source, kLabelNone);
  EXPECT_TRUE(quiet->label.text.empty());
}

TEST_F(Labels, HidingAndShowingAgainKeepsTheLetter) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(10, 0);
  SketchObject* only[] = {a};
  // Showing assigns A, and hiding then showing again keeps it; B goes to the next point.
  ASSERT_EQ(ShowLabels(sketch(), only, true), kOk);
  EXPECT_EQ(a->label.text, "A");
  ASSERT_EQ(ShowLabels(sketch(), only, false), kOk);
  ASSERT_EQ(ShowLabels(sketch(), only, true), kOk);
  EXPECT_EQ(a->label.text, "A");
  EXPECT_EQ(Shown(b), "B");
  // The label is already shown, so there is nothing to change and no undo step is made.
  EXPECT_EQ(ShowLabels(sketch(), only, true), kErrCancelled) << "nothing to change, no step";
}

TEST_F(Labels, ASegmentIsNamedByItsEndsUntilItsLabelIsShown) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* segment = Make(C::kSegment, {a, b});
  // Asking for the text derives "AB" from the ends and gives each end a sequence letter on the
  // way.
  EXPECT_EQ(LabelText(sketch(), *segment), "AB");
  EXPECT_EQ(segment->label.source, kLabelDerived);
  EXPECT_EQ(a->label.source, kLabelSequence) << "the ends got letters of their own";
  EXPECT_EQ(Decorated(segment), "<SO2<T2xAB>>");  // overbarred
  EXPECT_EQ(Decorated(segment, true, 1), "<H<TAxa segment ><SO2<T2xAB>>>");

  // Showing the label gives the segment its own letter.
  EXPECT_EQ(Shown(segment), "j");
  EXPECT_EQ(Decorated(segment), "<T1xj>");
}

TEST_F(Labels, DerivedLabelsWearTheirKindsDecoration) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* c = Point(50, 80);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {a, b});
  SketchObject* arc = Make(C::kArcThroughPoints, {a, c, b});
  struct Case {
    const char* what;
    SketchObject* object;
    const char* markup;
  };
  // The interior and sector take their parent's name and decoration. The polygon lists A only once
  // although A is given twice, closing the path.
  const Case cases[] = {
      {"ray", Make(C::kRay, {a, b}), "<SO3<T2xAB>>"},
      {"line", Make(C::kLine, {a, c}), "<SO4<T2xAC>>"},
      {"circle", circle, "<H<!100><T2xAB>>"},
      {"circle interior", Make(C::kCircleInterior, {circle}), "<H<!100><T2xAB>>"},
      {"arc", arc, "<SO5<T3xACB>>"},
      {"arc sector", Make(C::kArcSector, {arc}), "<SO5<T3xACB>>"},
      {"polygon", Make(C::kPolygonInterior, {a, b, c, a}), "<T3xABC>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(Decorated(k.object), k.markup);
  }
}

TEST_F(Labels, ImagesArePrimedBeforeTheirSubscript) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(10, 0);
  SketchObject* imageOfA = Translated(a);
  // An image shown for the first time is its pre-image's label primed, with source
  // kLabelDerivedShown.
  EXPECT_EQ(Shown(imageOfA), "A'");
  EXPECT_EQ(imageOfA->label.source, kLabelDerivedShown);
  EXPECT_EQ(Shown(Translated(imageOfA)), "A''") << "an image's pre-image keeps its derived label";

  ASSERT_EQ(SetUserLabel(sketch(), *b, "B[2]"), kOk);
  // The prime goes before the subscript: B[2] becomes B'[2], not B[2]'.
  EXPECT_EQ(Shown(Translated(b)), "B'[2]");

  // The image of a segment named by its ends: the segment gets a letter of its own first.
  SketchObject* segment = Make(C::kSegment, {a, b});
  // The segment's derived "AB" is first replaced by its own letter j, which is then primed.
  EXPECT_EQ(Shown(Translated(segment)), "j'");
  EXPECT_EQ(segment->label.source, kLabelSequence);
}

TEST_F(Labels, SubscriptsOpenAtTheMatchingBracket) {
  struct Case {
    const char* label;
    const char* markup;
  };
  // A label splits into base and subscript only when it has at least four bytes, a non-empty base,
  // non-empty brackets and a bracket that closes the first "["; otherwise it stays one plain run.
  const Case cases[] = {
      {"x[i]", "<-<T1xx><T1xi>>"},
      {"A[1]", "<-<T1xA><T1x1>>"},
      {"x[]", "<T3xx[]>"},           // nothing between the brackets
      {"ab[]", "<T4xab[]>"},
      {"[1]", "<T3x[1]>"},           // shorter than 4 bytes
      {"[12]", "<T4x[12]>"},         // no base
      {"P[x[1]]", "<-<T1xP><T4xx[1]>>"},  // brackets nest
      {"A]", "<T2xA]>"},
      {"AB[1", "<T4xAB[1>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Markup(c.label), c.markup);
  }
}

TEST_F(Labels, RenamingAPointRenamesWhatIsNamedAfterIt) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* segment = Make(C::kSegment, {a, b});
  SketchObject* lettered = Make(C::kLine, {a, b});
  SketchObject* image = Translated(a);
  (void)LabelText(sketch(), *segment);
  EXPECT_EQ(Shown(lettered), "j");
  EXPECT_EQ(Shown(image), "A'");

  ASSERT_EQ(SetUserLabel(sketch(), *a, "P"), kOk);
  EXPECT_EQ(a->label.source, kLabelUser) << "the guard is lifted again";
  // Derived labels, shown or not, follow the renamed point: "AB" becomes "PB" and "A'" becomes
  // "P'".
  EXPECT_EQ(segment->label.text, "PB");
  EXPECT_EQ(segment->label.source, kLabelDerived);
  EXPECT_EQ(image->label.text, "P'");
  EXPECT_EQ(image->label.source, kLabelDerivedShown);
  EXPECT_EQ(lettered->label.text, "j") << "a label of its own stays";

  // Undo gives the old name back, to the point and to what is named after it.
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(a->label.text, "A");
  EXPECT_EQ(a->label.source, kLabelSequence);
  EXPECT_EQ(segment->label.text, "AB");
  EXPECT_EQ(image->label.text, "A'");
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(image->label.text, "P'");
}

TEST_F(Labels, LabelCommandsUndoAndRedo) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 30);
  SketchObject* segment = Make(C::kSegment, {a, b});
  std::vector<SketchObject*> all{a, b, segment};
  ASSERT_EQ(ShowLabels(sketch(), all, true), kOk);
  // Showing three labels is one step, named in the plural; hiding one below is named in the
  // singular.
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Show Labels");
  const auto shown = LabelStates();
  ASSERT_EQ(Undo(sketch()), kOk);
  for (const SketchObject* o : all) EXPECT_EQ(o->label.shown, 0);
  ASSERT_EQ(Redo(sketch()), kOk);
  // Redo must bring back every field in the snapshot, including offsets and box positions, not
  // only the shown flag.
  EXPECT_EQ(LabelStates(), shown);

  SketchObject* one[] = {segment};
  ASSERT_EQ(ShowLabels(sketch(), one, false), kOk);
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Hide Label");
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(LabelStates(), shown);
}

// The anchor point a label hangs from, computed from the object's geometry.
Vec2 Anchor(SketchObject& object) {
  const PathTypeInfo* path = PathTypeInfoOf(PathTypeOf(object));
  if (path == nullptr) {
    const Rect16& b = object.bounds;
    return {static_cast<double>((b.left + b.right) / 2), static_cast<double>((b.top + b.bottom) / 2)};
  }
  PathParameter parameter;
  parameter.t = object.label.anchor;
  Vec2 point{};
  EXPECT_TRUE(path->pointAtParameter(object, parameter, point));
  return point;
}

TEST_F(Labels, ShownLabelsHangFromTheirObjectsAndFollowThem) {
  SketchObject* a = Point(100, 100);
  SketchObject* b = Point(300, 200);
  SketchObject* segment = Make(C::kSegment, {a, b});
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {a, b});
  for (SketchObject* o : {a, segment, circle}) ShowLabel(sketch(), *o, true);
  EXPECT_EQ(segment->label.anchor, 0.25);
  EXPECT_EQ(circle->label.anchor, 0.875);  // radians, counter-clockwise from the right

  // The box's top-left is the anchor rounded to the nearest integer by floor(x + 0.5), plus the
  // offset: an anchor x of 100.5 and an offset of 8 give 109.
  auto expectPlaced = [&](SketchObject* o) {
    SCOPED_TRACE(o->label.text);
    const Vec2 anchor = Anchor(*o);
    EXPECT_EQ(o->label.boxLeft, std::floor(anchor.x + 0.5) + o->label.offsetX);
    EXPECT_EQ(o->label.boxTop, std::floor(anchor.y + 0.5) + o->label.offsetY);
    EXPECT_GT(o->label.boxWidth, 0);
    EXPECT_GT(o->label.boxHeight, 0);
  };
  for (SketchObject* o : {a, segment, circle}) expectPlaced(o);
  EXPECT_EQ(a->label.offsetX, 8);
  EXPECT_EQ(a->label.offsetY, 5);

  MovePoint(a, -40, 250);
  // After the move, every box is placed again from its new anchor.
  for (SketchObject* o : {a, segment, circle}) expectPlaced(o);

  // A label dragged along the segment hangs from the point nearest to it.
  const Vec2 end{300, 200};
  // The label is dropped 10 right of and 30 above the segment's end (300, 200). The nearest point
  // is that end, so the anchor becomes 1.0 and the box sits exactly where it was dropped.
  MoveLabelTo(*segment, {ToScreen(end.x + 10), ToScreen(end.y - 30)});
  EXPECT_EQ(segment->label.anchor, 1.0);
  EXPECT_EQ(segment->label.boxLeft, ToScreen(end.x + 10));
  EXPECT_EQ(segment->label.boxTop, ToScreen(end.y - 30));
  expectPlaced(segment);
  // (311, 171) lies inside the box whose top is at 170; (311, 140) lies above it, so no label is
  // hit.
  EXPECT_EQ(LabelAt(sketch(), {end.x + 11, end.y - 29}), segment);
  EXPECT_EQ(LabelAt(sketch(), {end.x + 11, end.y - 60}), nullptr);

  // A longer text widens the box; the width follows the text.
  const int narrow = a->label.boxWidth;
  SetLabelText(sketch(), *a, "AA", false);
  // Two characters give twice the width of one.
  EXPECT_EQ(a->label.boxWidth, 2 * narrow);
}

TEST_F(Labels, HiddenObjectsAndTextsDoNotDrawLabels) {
  SketchObject* a = Point(0, 0);
  // While the point is hidden with visibility 1, ShowLabel leaves shown at 0; once visible again
  // it works.
  SetVisibility(sketch(), *a, 1, false);
  ShowLabel(sketch(), *a, true);
  EXPECT_EQ(a->label.shown, 0);
  SetVisibility(sketch(), *a, 0, false);
  ShowLabel(sketch(), *a, true);
  EXPECT_EQ(a->label.shown, 1);
  ObjectPtr caption = AllocateObject(ObjectClass::kText, ObjectTemplate{});
  EXPECT_FALSE(ClassDrawsLabel(*caption));
  EXPECT_TRUE(ClassDrawsLabel(*a));
}

TEST_F(Labels, NewPointsShowTheirLabelsWhenThePreferenceIsOn) {
  SketchObject* a = Point(0, 0);
  std::vector<SketchObject*> made{a};
  // Nothing happens while labelNewPoints is off; once it is on, the point is shown and gets letter
  // A.
  LabelNewPoints(sketch(), made);
  EXPECT_EQ(a->label.shown, 0);
  sketch().options.labelNewPoints = 1;
  LabelNewPoints(sketch(), made);
  EXPECT_EQ(a->label.shown, 1);
  EXPECT_EQ(a->label.text, "A");
}

TEST_F(Labels, MeasuredObjectsShowTheirLabelsWithinTheMeasuringStep) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* segment = Make(C::kSegment, {a, b});
  SketchObject* shownAlready = Point(50, 50);
  ShowLabel(sketch(), *shownAlready, true);
  // The label changes are added to a step opened here and then committed, so one undo reverts
  // exactly what LabelMeasuredObjects did.
  auto measure = [&](std::vector<SketchObject*> measured) {
    auto step = BeginStep(sketch(), kActionConstruct, kNameNone);
    LabelMeasuredObjects(sketch(), measured, *step);
    return CommitStep(sketch(), std::move(step), false);
  };

  sketch().options.labelMeasured = 0;
  ASSERT_EQ(measure({segment}), kOk);
  EXPECT_EQ(segment->label.shown, 0) << "the preference is off";

  sketch().options.labelMeasured = 1;
  ASSERT_EQ(measure({segment, a, shownAlready}), kOk);
  EXPECT_EQ(segment->label.shown, 1);
  EXPECT_EQ(segment->label.text, "j") << "a shown label is the segment's own";
  EXPECT_EQ(a->label.shown, 1);
  const auto after = LabelStates();

  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(segment->label.shown, 0);
  EXPECT_EQ(a->label.shown, 0);
  // This step did not change the label, so undo leaves it as it was.
  EXPECT_EQ(shownAlready->label.shown, 1) << "a label shown before stays shown";
  EXPECT_EQ(segment->label.text, "j") << "hiding keeps the letter";
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(LabelStates(), after);
}

TEST_F(Labels, SuccessiveLabelsCountOnFromTheFirst) {
  struct Case {
    const char* first;
    const char* preview;
  };
  // Trailing digits and subscripts count up (P9 → P10, A[8] → A[12]). Letters advance to Z and
  // then take numbers, a trailing space gets numbers from 1, and "=" gives a pattern that may
  // repeat unchanged.
  const Case cases[] = {
      {"A", "A, B, C, D, E"},
      {"P1", "P1, P2, P3, P4, P5"},
      {"P9", "P9, P10, P11, P12, P13"},
      {"x98", "x98, x99, x100, x101, x102"},
      {"99", "99, 100, 101, 102, 103"},
      {"Z", "Z1, Z2, Z3, Z4, Z5"},
      {"z", "z1, z2, z3, z4, z5"},
      {"Y", "Y, Z1, Z2, Z3, Z4"},  // Z has no letter after it: it counts from Z1
      {"A[8]", "A[8], A[9], A[10], A[11], A[12]"},
      {"side ", "side 1, side 2, side 3, side 4, side 5"},
      {"=v{...}'", "v', w', x', y', z1'"},  // a pattern of the user's own
      {"=fixed", "fixed, fixed, fixed, fixed, fixed"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(LabelPreview(c.first), c.preview);
  }
}

TEST_F(Labels, LabellingSeveralObjectsIsOneStep) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* segment = Make(C::kSegment, {a, b});
  (void)LabelText(sketch(), *segment);
  const auto before = LabelStates();
  SketchObject* points[] = {a, b};
  // "P1" labels a, and the next label, "P2", goes to b; both become user labels and are shown, and
  // the segment's derived name follows.
  ASSERT_EQ(LabelObjects(sketch(), points, "P1", true), kOk);
  EXPECT_EQ(a->label.text, "P1");
  EXPECT_EQ(b->label.text, "P2");
  EXPECT_EQ(a->label.source, kLabelUser);
  EXPECT_EQ(b->label.shown, 1);
  EXPECT_EQ(segment->label.text, "P1P2") << "named after its ends";
  EXPECT_EQ(StepMenuText(sketch(), StepMenu::kUndo), "&Undo Change Points");
  const auto after = LabelStates();
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(LabelStates(), before);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(LabelStates(), after);
  // An empty first label makes no change and no step.
  EXPECT_EQ(LabelObjects(sketch(), points, "", true), kErrCancelled);
}

TEST_F(Labels, ObjectsWithoutASketchShowTheirTextOrKind) {
  ObjectPtr loose = AllocateObject(ObjectClass::kCircle, ObjectTemplate{});
  loose->kind = Kind::kCircle;
  MfsNode* node = nullptr;
  // Without a sketch the decorated label falls back to the kind's name, and no letter is taken
  // from any sequence.
  ASSERT_EQ(DecoratedLabel(*loose, nullptr, 0, false, nullptr, &node), MfsOk);
  MfsTree tree(node);
  EXPECT_EQ(MfsWriteString(tree.get()), "<T6xCircle>");
  EXPECT_EQ(loose->label.source, kLabelNone) << "no sketch, no letter";
}

}  // namespace
}  // namespace plinthora::test

namespace plinthora {
namespace {

// A text merged to a point follows it; a point without a place (NaN, as a damaged document can
// give) leaves the text where it was, and a point far off keeps the text at the screen's limit.
class TextOnPoint : public test::SketchTest {};

TEST_F(TextOnPoint, FollowsOnlyAPointThatHasAPlace) {
  SketchObject* point = Point(100, 100);
  SketchObject* text = nullptr;
  ASSERT_EQ(ConstructCaption(sketch(), "apex", {40, 460}, &text), kOk);
  ASSERT_EQ(MergeTextToPoint(sketch(), *text, *point), kOk);
  // Merging adds a new object, which becomes the sketch's last object.
  SketchObject* merged = sketch().lastObject;
  SketchObject* parents[] = {point, text};
  const Rect16 placed = merged->bounds;

  // A NaN coordinate leaves the bounds exactly as they were placed.
  point->point().x = std::nan("");
  RecomputeTextOnPoint(sketch(), *merged, parents);
  EXPECT_EQ(merged->bounds, placed);

  point->point().x = 1e300;
  RecomputeTextOnPoint(sketch(), *merged, parents);
  // A huge coordinate moves the text right but keeps its left edge within 100 of kScreenLimit.
  EXPECT_GT(merged->bounds.left, placed.left);
  EXPECT_LE(merged->bounds.left, kScreenLimit + 100);
}

}  // namespace
}  // namespace plinthora
