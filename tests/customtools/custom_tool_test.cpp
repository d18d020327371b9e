/*
 * Tests for defining custom tools from a selection, applying them to new givens, and keeping them
 * in documents and the tool folder. CustomToolTest builds objects in the fixture's sketch, selects
 * them in order through Define and turns the selection into a tool; each test then applies the
 * tool by object list, by clicks or step by step and checks the results, the undo history, prompts
 * and script lines. ToolDocumentTest adds a scratch folder per test and a one-page document
 * holding a segment-and-midpoint tool, for save, open and folder round trips.
 */
#include "customtools/custom_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/undo.h"
#include "core/visibility.h"
#include "customtools/script_view.h"
#include "customtools/tool_apply.h"
#include "display/tool_clicks.h"
#include "persistence/document.h"
#include "persistence/document_records.h"
#include "support/sketch_fixture.h"
#include "text/labels.h"

namespace plinthora {
namespace {

using C = Construction;

// Fixture whose helpers all work on the fixture's single sketch, so objects from earlier steps of
// a test stay present and can be found as duplicates by later applications.
class CustomToolTest : public test::SketchTest {
 protected:
  // Selects the objects in order and defines a tool from them.
  std::unique_ptr<CustomTool> Define(std::vector<SketchObject*> selection, Result expected = kOk) {
    // Clears any earlier selection so only the listed objects, in the listed order, go into the
    // tool; the selection order sets the givens' order, as SwappedSelectionOrderSwapsRoles shows.
    DeselectAll(sketch());
    for (SketchObject* object : selection) Select(sketch(), *object);
    std::unique_ptr<CustomTool> tool;
    ToolDefinitionOptions options;
    options.includeNonExisting = 0;
    // A non-fatal check, so on a mismatch the test continues and the returned pointer may be null;
    // callers check it with ASSERT_TRUE or EXPECT_FALSE.
    EXPECT_EQ(DefineToolFromSelection(sketch(), "Tool", tool, options), expected);
    return tool;
  }

  void Label(SketchObject* object, const std::string& text) {
    // Sets the label's source to the user kind before setting its text.
    object->label.source = kLabelUser;
    SetLabelText(sketch(), *object, text, false);
  }

  // Labels come back in Givens() order, which puts assumed givens first.
  static std::vector<std::string> GivenLabels(CustomTool& tool) {
    std::vector<std::string> labels;
    for (SketchObject* given : tool.Givens()) labels.push_back(given->label.text);
    return labels;
  }
};

// Every coordinate of two objects' geometry (points, straights, circles) agree to 1e-9.
void ExpectSameGeometry(const SketchObject& a, const SketchObject& b, const std::string& what) {
  // Asserting the class first stops the function before std::get reads b's payload; std::get
  // throws std::bad_variant_access if b holds another alternative than the one found in a.
  ASSERT_EQ(a.objectClass, b.objectClass) << what;
  EXPECT_EQ(a.kind, b.kind) << what;
  EXPECT_EQ(a.construction, b.construction) << what;
  EXPECT_EQ(a.Exists(), b.Exists()) << what;
  // Payloads other than these three alternatives are compared only by the class, kind,
  // construction and existence checks above.
  if (const auto* p = std::get_if<PointPayload>(&a.payload)) {
    const auto& q = std::get<PointPayload>(b.payload);
    EXPECT_NEAR(p->x, q.x, 1e-9) << what;
    EXPECT_NEAR(p->y, q.y, 1e-9) << what;
  } else if (const auto* s = std::get_if<StraightPayload>(&a.payload)) {
    const auto& t = std::get<StraightPayload>(b.payload);
    EXPECT_NEAR(s->x1, t.x1, 1e-9) << what;
    EXPECT_NEAR(s->y1, t.y1, 1e-9) << what;
    EXPECT_NEAR(s->x2, t.x2, 1e-9) << what;
    EXPECT_NEAR(s->y2, t.y2, 1e-9) << what;
  } else if (const auto* c = std::get_if<CirclePayload>(&a.payload)) {
    const auto& d = std::get<CirclePayload>(b.payload);
    EXPECT_NEAR(c->cx, d.cx, 1e-9) << what;
    EXPECT_NEAR(c->cy, d.cy, 1e-9) << what;
    EXPECT_NEAR(c->radius, d.radius, 1e-9) << what;
  }
}

// The oracle: a construction recorded as a tool and replayed on new points gives the objects the
// same construction makes directly from those points.
TEST_F(CustomToolTest, AToolAppliedToNewGivensMakesWhatConstructingDirectlyMakes) {
  // One construction per case; build must return its objects in the order they are made, since
  // that order is compared step by step with the tool's results.
  struct Case {
    const char* name;
    // Builds the construction from three points; returns the objects to select after the points.
    std::vector<SketchObject*> (*build)(CustomToolTest&, SketchObject*, SketchObject*, SketchObject*);
  };
  // The four cases cover a step on a step, a step with two parents, a pair of intersections whose
  // first/second order must carry over, and one step on three points.
  const Case cases[] = {
      {"segment and midpoint",
       [](CustomToolTest& t, SketchObject* a, SketchObject* b, SketchObject*) -> std::vector<SketchObject*> {
         SketchObject* s = t.Make(C::kSegment, {a, b});
         return {s, t.Make(C::kMidpoint, {s})};
       }},
      {"perpendicular through the third point",
       [](CustomToolTest& t, SketchObject* a, SketchObject* b, SketchObject* c) -> std::vector<SketchObject*> {
         SketchObject* l = t.Make(C::kLine, {a, b});
         SketchObject* p = t.Make(C::kPerpendicular, {c, l});
         return {l, p, t.Make(C::kIntersectStraights, {l, p})};
       }},
      {"circle and line: both intersections",
       [](CustomToolTest& t, SketchObject* a, SketchObject* b, SketchObject* c) -> std::vector<SketchObject*> {
         SketchObject* circle = t.Make(C::kCircleByCentreAndPoint, {a, b});
         SketchObject* line = t.Make(C::kLine, {a, c});
         // Both intersections are kept, so the tool must reproduce which one is first and which is
         // second.
         return {circle, line, t.Make(C::kIntersectStraightCurveFirst, {line, circle}),
                 t.Make(C::kIntersectStraightCurveSecond, {line, circle})};
       }},
      {"angle bisector",
       [](CustomToolTest& t, SketchObject* a, SketchObject* b, SketchObject* c) -> std::vector<SketchObject*> {
         return {t.Make(C::kAngleBisector, {a, b, c})};
       }},
  };
  // All cases run in one sketch with the same coordinates; each case makes fresh point objects, so
  // no case finds another's objects.
  for (const Case& c : cases) {
    SketchObject* a = Point(10, 20);
    SketchObject* b = Point(130, 45);
    SketchObject* p = Point(60, 140);
    std::vector<SketchObject*> selection{a, b, p};
    for (SketchObject* o : c.build(*this, a, b, p)) selection.push_back(o);
    // The selection is the three points followed by the case's steps.
    std::unique_ptr<CustomTool> tool = Define(selection);
    ASSERT_TRUE(tool) << c.name;

    // New givens: the direct construction first, then the tool on a copy of the same points.
    SketchObject* a2 = Point(-40, 300);
    SketchObject* b2 = Point(75, 260);
    SketchObject* p2 = Point(20, 410);
    // The direct construction is built on a2, b2, p2; the tool is then applied to separate points
    // at the same coordinates, because applied to a2, b2, p2 it would find the direct objects as
    // existing duplicates (as the next test shows) and compare them with themselves.
    const std::vector<SketchObject*> direct = c.build(*this, a2, b2, p2);
    SketchObject* a3 = Point(-40, 300);
    SketchObject* b3 = Point(75, 260);
    SketchObject* p3 = Point(20, 410);
    std::vector<SketchObject*> givens{a3, b3, p3};
    // Trims or pads the list to the tool's given count, since not every case's construction uses
    // all three points; resize pads with null pointers if the count exceeds three.
    givens.resize(tool->GivenCount());
    const ToolApplyOutcome outcome = ApplyToolToObjects(sketch(), *tool, givens);
    ASSERT_EQ(outcome.result, kOk) << c.name << " " << outcome.prompt;
    // One result per step, in step order, matching the objects build returned.
    ASSERT_EQ(outcome.results.size(), direct.size()) << c.name;
    for (std::size_t i = 0; i < direct.size(); ++i)
      ExpectSameGeometry(*outcome.results[i], *direct[i], std::string(c.name) + " step " + std::to_string(i));
    // Checked after each case because the cases accumulate objects in the same sketch.
    test::CheckStructure(sketch());
  }
}

TEST_F(CustomToolTest, AppliedToItsOwnGivensItFindsTheExistingObjects) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  SketchObject* m = Make(C::kMidpoint, {s});
  std::unique_ptr<CustomTool> tool = Define({a, b, s, m});
  ASSERT_TRUE(tool);
  // Object and undo counts taken before applying, to show the application adds nothing.
  const std::size_t before = test::Order(sketch()).size();
  const std::size_t undoBefore = sketch().undo.steps.size();
  const std::vector<SketchObject*> givens{a, b};
  const ToolApplyOutcome outcome = ApplyToolToObjects(sketch(), *tool, givens);
  EXPECT_EQ(outcome.result, kOk);
  // Applied to its own givens, the tool returns the existing segment and midpoint rather than
  // copies.
  EXPECT_EQ(outcome.results, (std::vector<SketchObject*>{s, m}));
  EXPECT_TRUE(outcome.made.empty());
  EXPECT_EQ(test::Order(sketch()).size(), before);
  // An application that makes nothing leaves no undo step.
  EXPECT_EQ(sketch().undo.steps.size(), undoBefore) << "nothing made, nothing to undo";

  // In the other order the segment BA is still AB (either order is a duplicate), and so is its midpoint.
  const std::vector<SketchObject*> swapped{b, a};
  // Swapping the givens gives the parents b, a; the tool still finds s and m.
  const ToolApplyOutcome again = ApplyToolToObjects(sketch(), *tool, swapped);
  EXPECT_EQ(again.results, (std::vector<SketchObject*>{s, m}));
  EXPECT_EQ(test::Order(sketch()).size(), before);
}

TEST_F(CustomToolTest, OneApplicationIsOneUndoStepAndRedoBringsItBack) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  std::unique_ptr<CustomTool> tool = Define({a, b, s, Make(C::kMidpoint, {s})});
  ASSERT_TRUE(tool);
  SketchObject* c = Point(0, 100);
  SketchObject* d = Point(50, 100);
  // Snapshot taken after c and d exist, so the undo below should remove only what the application
  // made.
  const auto before = test::Snapshot(sketch());
  const std::vector<SketchObject*> givens{c, d};
  const ToolApplyOutcome outcome = ApplyToolToObjects(sketch(), *tool, givens);
  // Two made: the segment on c, d and its midpoint.
  ASSERT_EQ(outcome.made.size(), 2u);
  const auto after = test::Snapshot(sketch());
  // One undo returns the sketch to the snapshot exactly, so the whole application was one step;
  // redo restores the post-apply snapshot.
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), before);
  ASSERT_EQ(Redo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), after);
  test::CheckStructure(sketch());
}

TEST_F(CustomToolTest, SelectionsThatDefineNoToolAre200) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  // A selected step whose free parents are not selected defines no tool.
  EXPECT_FALSE(Define({s}, kErrNoToolDefined)) << "a segment without its free endpoints";
  // Selected points with no step defines no tool either.
  EXPECT_FALSE(Define({a, b}, kErrNoToolDefined)) << "givens alone";
  const std::unique_ptr<CustomTool> tool = Define({a, b, s});
  ASSERT_TRUE(tool) << "points A, B and the segment AB";
  // Two givens (a, b) and one step (s) for the selection a, b, s.
  EXPECT_EQ(tool->GivenCount(), 2u);
  EXPECT_EQ(tool->Steps().size(), 1u);
  // The selection afterwards: the step.
  EXPECT_EQ(SelectionArray(sketch()), (std::vector<SketchObject*>{s}));
}

// The midpoint m is hidden, unselected, and an ancestor of the selected perpendicular, so defining
// the tool must add it as a step.
TEST_F(CustomToolTest, AHiddenAncestorIsPulledIn) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  SketchObject* m = Make(C::kMidpoint, {s});
  SetVisibility(sketch(), *m, 1, false);
  SketchObject* perpendicular = Make(C::kPerpendicular, {m, s});
  // This midpoint hangs off a and another point, not off the perpendicular, so it must not be
  // pulled in; the steps check below lists exactly three.
  SketchObject* unrelated = Make(C::kMidpoint, {Make(C::kSegment, {a, Point(5, 5)})});
  (void)unrelated;
  std::unique_ptr<CustomTool> tool = Define({a, b, s, perpendicular});
  ASSERT_TRUE(tool);
  std::vector<Construction> steps;
  for (SketchObject* step : tool->Steps()) steps.push_back(step->construction);
  // The pulled-in midpoint sits between the segment it is built on and the perpendicular built on
  // it.
  EXPECT_EQ(steps, (std::vector<Construction>{C::kSegment, C::kMidpoint, C::kPerpendicular}));
  EXPECT_FALSE(tool->Steps()[1]->IsShown()) << "the midpoint stays hidden in the tool";

  ScriptViewState state;
  // The script line for the hidden step is found by its kind and by pointer identity with the
  // tool's second step.
  const std::vector<ScriptLine> lines = ScriptLines(*tool, state);
  bool hiddenLine = false;
  for (const ScriptLine& line : lines)
    if (line.kind == ScriptLineKind::kStep && line.object == tool->Steps()[1]) {
      hiddenLine = true;
      EXPECT_NE(line.text.find(" (hidden)."), std::string::npos) << line.text;
    }
  // Guards against the loop finding no such line, which would otherwise pass silently.
  EXPECT_TRUE(hiddenLine);
}

TEST_F(CustomToolTest, TwoGivensLabelledAlikeGetDistinctLetters) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  Label(a, "A");
  Label(b, "A");
  SketchObject* s = Make(C::kSegment, {a, b});
  std::unique_ptr<CustomTool> tool = Define({a, b, s});
  ASSERT_TRUE(tool);
  const std::vector<std::string> labels = GivenLabels(*tool);
  ASSERT_EQ(labels.size(), 2u);
  // The first given keeps its user label; the second, labelled alike, gets some other non-empty
  // label.
  EXPECT_EQ(labels[0], "A");
  EXPECT_FALSE(labels[1].empty());
  EXPECT_NE(labels[0], labels[1]);

  // Unlabelled givens get letters too, all different.
  SketchObject* c = Point(0, 50);
  SketchObject* d = Point(10, 50);
  SketchObject* e = Point(20, 50);
  // The polygon's parent list repeats c to close it; c is still one given, so there are three
  // givens with three distinct labels.
  SketchObject* polygon = Make(C::kPolygonInterior, {c, d, e, c});
  std::unique_ptr<CustomTool> triangle = Define({c, d, e, polygon});
  ASSERT_TRUE(triangle);
  const std::vector<std::string> letters = GivenLabels(*triangle);
  EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()).size(), 3u);
}

// Givens are lettered afresh in the tool (A, B, ...): a step whose sequence letter is one of theirs
// takes another, so that the script names every object once.
TEST_F(CustomToolTest, AStepsLetterNeverRepeatsAGivensLetter) {
  SketchObject* centre = Point(100, 100);
  SketchObject* through = Point(200, 100);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {centre, through});
  SketchObject* on = PointOn(circle, 0.3);
  // The step point gets a sequence label "A", the same letter the givens are given afresh in the
  // tool.
  on->label.text = "A";
  on->label.source = kLabelSequence;
  std::unique_ptr<CustomTool> tool = Define({centre, through, circle, on});
  ASSERT_TRUE(tool);
  std::set<std::string> names;
  std::size_t named = 0;
  // Reads the tool's own sketch, which holds its givens and steps, not the fixture's sketch.
  for (SketchObject* object : tool->sketch->Objects()) {
    if (object->objectClass != ObjectClass::kPoint) continue;
    ++named;
    names.insert(object->label.text);
  }
  // Three points in the tool: the two givens (centre and through) and the point on the circle.
  EXPECT_EQ(named, 3u);
  EXPECT_EQ(names.size(), 3u) << "the givens and the step point have three different letters";
}

TEST_F(CustomToolTest, SwappedSelectionOrderSwapsRoles) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  std::unique_ptr<CustomTool> tool = Define({a, b, Make(C::kRay, {a, b})});
  ASSERT_TRUE(tool);
  SketchObject* c = Point(0, 200);
  SketchObject* d = Point(100, 200);
  const std::vector<SketchObject*> forward{c, d};
  const std::vector<SketchObject*> backward{d, c};
  const ToolApplyOutcome one = ApplyToolToObjects(sketch(), *tool, forward);
  const ToolApplyOutcome two = ApplyToolToObjects(sketch(), *tool, backward);
  ASSERT_EQ(one.results.size(), 1u);
  ASSERT_EQ(two.results.size(), 1u);
  // Parent(0) of the ray is its start point, which follows the first object in the list passed in.
  EXPECT_EQ(one.results[0]->Parent(0), c);
  EXPECT_EQ(two.results[0]->Parent(0), d) << "the ray starts at the first selected point";
  // The two orders make two different rays rather than one found as a duplicate.
  EXPECT_NE(one.results[0], two.results[0]);
}

TEST_F(CustomToolTest, AMismatchedSelectionPromptsForTheRightKind) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  Label(a, "A");
  std::unique_ptr<CustomTool> tool = Define({a, b, Make(C::kSegment, {a, b})});
  ASSERT_TRUE(tool);
  SketchObject* circle = Make(C::kCircleByCentreAndPoint, {Point(300, 300), Point(350, 300)});
  const std::vector<SketchObject*> wrong{circle};
  // -1 reports that the circle cannot match the first given, which is a point.
  EXPECT_EQ(MatchSelectionToGivens(sketch(), *tool, wrong), -1);
  const std::size_t before = test::Order(sketch()).size();
  const ToolApplyOutcome outcome = ApplyToolToObjects(sketch(), *tool, wrong);
  EXPECT_EQ(outcome.result, kErrInvalid);
  // The prompt names the first unmatched given by its kind and label A; nothing is made on
  // failure.
  EXPECT_EQ(outcome.prompt, "To apply to selections, first select a point to match Given Point A.");
  EXPECT_EQ(test::Order(sketch()).size(), before);

  const std::vector<SketchObject*> half{Point(1, 1)};
  // One point matches the first given, so the match count is 1.
  EXPECT_EQ(MatchSelectionToGivens(sketch(), *tool, half), 1);
  // rfind with position 0 is a starts-with check: the prompt for the second given, whose label is
  // not fixed here, begins with this text.
  EXPECT_EQ(ToolPrompt(sketch(), *tool, 1, true).rfind("To apply to selections, next select a point", 0), 0u);
  EXPECT_EQ(ToolPrompt(sketch(), *tool, 0, false), "To use this tool, click or construct a point to match Given Point A.");
}

TEST_F(CustomToolTest, AnAssumedGivenMatchesTheMostRecentVisibleObjectOfItsLabel) {
  SketchObject* a = Point(0, 0);
  SketchObject* c = Point(100, 0);
  Label(c, "C");
  std::unique_ptr<CustomTool> tool = Define({a, c, Make(C::kSegment, {a, c})});
  ASSERT_TRUE(tool);
  SketchObject* givenC = tool->Givens()[1];
  ASSERT_EQ(givenC->label.text, "C");
  // Marking C as assumed moves it to the front of the givens.
  SetAssumed(*tool, *givenC, true);
  ASSERT_EQ(tool->Givens()[0], givenC) << "assumed givens come first";

  // Three points labelled C: the hidden one is made last, so the newest visible one, not the
  // newest overall, must be chosen.
  SketchObject* older = Point(0, 300);
  Label(older, "C");
  ShowLabel(sketch(), *older, true);
  SketchObject* newest = Point(50, 300);
  Label(newest, "C");
  ShowLabel(sketch(), *newest, true);
  SketchObject* hidden = Point(80, 300);
  Label(hidden, "C");
  ShowLabel(sketch(), *hidden, true);
  SetVisibility(sketch(), *hidden, 1, false);
  SketchObject* p = Point(0, 400);
  // Only one object is passed; the assumed given C is filled from the sketch by its label.
  const std::vector<SketchObject*> one{p};
  const ToolApplyOutcome outcome = ApplyToolToObjects(sketch(), *tool, one);
  ASSERT_EQ(outcome.result, kOk) << outcome.prompt;
  ASSERT_EQ(outcome.results.size(), 1u);
  EXPECT_EQ(outcome.results[0]->Parent(0), p);
  // Parent(0) is p for the first unassumed given A; Parent(1) is the newest visible C.
  EXPECT_EQ(outcome.results[0]->Parent(1), newest);
}

TEST_F(CustomToolTest, ClickingTwiceInEmptySpaceMakesTwoPointsThenTheSteps) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  std::unique_ptr<CustomTool> tool = Define({a, b, s, Make(C::kMidpoint, {s})});
  ASSERT_TRUE(tool);
  const auto before = test::Snapshot(sketch());
  ToolApplication application(sketch(), *tool);
  bool matched = false;
  // A click in empty space makes a free point and matches it to the first given.
  ASSERT_EQ(ClickCustomTool(application, {300, 300}, matched), kOk);
  EXPECT_TRUE(matched);
  // No step is made until every given is matched.
  EXPECT_TRUE(application.StepResults().empty());
  ASSERT_EQ(ClickCustomTool(application, {500, 300}, matched), kOk);
  // After the second click both givens are matched, so the application is complete and Finish
  // makes the steps.
  ASSERT_TRUE(application.Complete());
  ASSERT_EQ(application.Finish(), kOk);
  ASSERT_EQ(application.Made().size(), 4u) << "two free points, the segment and its midpoint";
  const SketchObject* midpoint = application.StepResults().back();
  // Midpoint of (300,300) and (500,300): ((300+500)/2, 300) = (400, 300).
  EXPECT_NEAR(midpoint->point().x, 400, 1e-9);
  EXPECT_NEAR(midpoint->point().y, 300, 1e-9);
  // The clicked points were made inside the application, so one undo removes them with the steps.
  ASSERT_EQ(Undo(sketch()), kOk);
  EXPECT_EQ(test::Snapshot(sketch()), before) << "the clicks' points go with the one undo step";
}

TEST_F(CustomToolTest, StepByStepMakesOneStepAtATime) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  SketchObject* s = Make(C::kSegment, {a, b});
  std::unique_ptr<CustomTool> tool = Define({a, b, s, Make(C::kMidpoint, {s})});
  ASSERT_TRUE(tool);
  SketchObject* c = Point(0, 100);
  SketchObject* d = Point(50, 100);
  ToolApplication application(sketch(), *tool);
  // Stepping is turned on before matching, so matching the last given does not make the steps.
  application.SetStepping(true);
  ASSERT_EQ(application.MatchNext(*c, false), kOk);
  ASSERT_EQ(application.MatchNext(*d, false), kOk);
  EXPECT_TRUE(application.StepResults().empty()) << "stepping makes nothing until asked";
  SketchObject* made = nullptr;
  // Each call makes the next step in tool order: the segment first, then its midpoint.
  ASSERT_EQ(application.ConstructNextStep(made), kOk);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->construction, C::kSegment);
  EXPECT_FALSE(application.StepsDone());
  ASSERT_EQ(application.ConstructNextStep(made), kOk);
  EXPECT_EQ(made->construction, C::kMidpoint);
  // StepsDone is true only after the last step has been made.
  EXPECT_TRUE(application.StepsDone());
}

TEST_F(CustomToolTest, StepsOnObjectsThatAreNotDistinctAre202) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  std::unique_ptr<CustomTool> tool = Define({a, b, Make(C::kSegment, {a, b})});
  ASSERT_TRUE(tool);
  SketchObject* c = Point(5, 5);
  // Both givens are the same point, so the segment step would join c to c.
  const std::vector<SketchObject*> same{c, c};
  EXPECT_EQ(ApplyToolToObjects(sketch(), *tool, same).result, kErrStepNotDistinct);
}

TEST_F(CustomToolTest, TheScriptHasGivenAndStepsHeadingsAndAPrompt) {
  SketchObject* a = Point(0, 0);
  SketchObject* b = Point(100, 0);
  Label(a, "A");
  Label(b, "B");
  SketchObject* s = Make(C::kSegment, {a, b});
  SketchObject* m = Make(C::kMidpoint, {s});
  Label(m, "M");
  std::unique_ptr<CustomTool> tool = Define({a, b, s, m});
  ASSERT_TRUE(tool);
  ScriptViewState state;
  // The prompt placed in the view state is appended as the last script line.
  state.prompt = ToolPrompt(sketch(), *tool, 0, false);
  std::vector<std::string> texts;
  for (const ScriptLine& line : ScriptLines(*tool, state)) texts.push_back(line.text);
  // Nine lines: comment, Given heading, two givens, blank, Steps heading, two steps, prompt.
  ASSERT_EQ(texts.size(), 2u + 3u + 2u + 2u) << "comment, heading, 2 givens, blank, heading, 2 steps, prompt";
  EXPECT_EQ(texts[0], "Type your comments here.");
  EXPECT_EQ(texts[1], "Given:");
  EXPECT_EQ(texts[2], "1. Point A");
  EXPECT_EQ(texts[3], "2. Point B");
  EXPECT_EQ(texts[4], "");
  EXPECT_EQ(texts[5], "Steps:");
  // Only the start of the segment step's line is checked; the rest of its wording is not fixed by
  // this test.
  EXPECT_EQ(texts[6].rfind("3. Let ", 0), 0u) << texts[6];
  EXPECT_EQ(texts[7], "4. Let M = midpoint of AB.") << texts[7];
  EXPECT_EQ(texts[8], "To use this tool, click or construct a point to match Given Point A.");
  // No given is assumed, so no line carries the Assuming part.
  for (const std::string& text : texts) EXPECT_EQ(text.find("Assuming:"), std::string::npos);
  // The view's title depends on whether it shows a tool.
  EXPECT_EQ(ScriptViewTitle(tool.get()), "Tool Script");
  EXPECT_EQ(ScriptViewTitle(nullptr), "Script View");
}

// Documents -------------------------------------------------------------------------------------

class ToolDocumentTest : public CustomToolTest {
 protected:
  // The folder name joins the run's random seed and the test name so tests do not share a folder;
  // any leftover from a former run is removed first.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("plinthora-tools-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Clears the tool folder setting before deleting the folder, so no later test reads from it.
    SetToolFolder({});
    std::filesystem::remove_all(folder_);
  }
  static std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode so files can be compared byte for byte.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A document whose page holds a segment with its midpoint and whose tools are that construction.
  std::unique_ptr<Document> DocumentWithTool(const std::string& name) {
    auto document = std::make_unique<Document>();
    document->pages.push_back(CreateSketch(document.get()));
    Sketch& page = *document->pages.front();
    // The new page is made current while building, and the fixture's sketch is made current again
    // before returning.
    const Sketch* previous = SetCurrentSketch(&page);
    (void)previous;
    ConstructRequest request;
    SketchObject* a = Construct(page, ConstructRequest{}).object;
    SketchObject* b = Construct(page, ConstructRequest{}).object;
    // b is moved by writing its coordinates directly; RecomputeAll below brings s and m up to date
    // with the new position.
    b->point() = {100, 0};
    request.construction = C::kSegment;
    request.parents = {a, b};
    SketchObject* s = Construct(page, request).object;
    ConstructRequest mid;
    mid.construction = C::kMidpoint;
    mid.parents = {s};
    SketchObject* m = Construct(page, mid).object;
    RecomputeAll(page, false);
    DeselectAll(page);
    for (SketchObject* o : {a, b, s, m}) Select(page, *o);
    std::unique_ptr<CustomTool> tool;
    EXPECT_EQ(DefineToolFromSelection(page, name, tool), kOk);
    EXPECT_TRUE(tool);
    if (tool) {
      SetToolComment(*tool, "Halves a segment.");
      EXPECT_EQ(AddToolToDocument(*document, *tool), kOk);
      // Adding the same tool a second time is refused by its name.
      EXPECT_EQ(AddToolToDocument(*document, *tool), kErrDuplicateToolName) << "names are unique in a document";
    }
    SetCurrentSketch(&sketch());
    return document;
  }
  std::filesystem::path folder_;
};

TEST_F(ToolDocumentTest, SaveOpenSaveGivesTheSameBytesAndTheSameTool) {
  std::unique_ptr<Document> document = DocumentWithTool("Mid");
  const std::filesystem::path first = folder_ / "first.zyl";
  const std::filesystem::path second = folder_ / "second.zyl";
  ASSERT_EQ(SaveDocumentFile(*document, first.string(), false), kOk);
  OpenedDocument opened;
  // The empty second argument passes default open options.
  ASSERT_EQ(OpenDocumentFile(first.string(), {}, opened), kOk);
  ASSERT_EQ(opened.document->tools.size(), 1u);
  ASSERT_EQ(SaveDocumentFile(*opened.document, second.string(), false), kOk);
  // Writing a document that was read back gives byte-identical output.
  EXPECT_EQ(Bytes(first), Bytes(second));

  std::unique_ptr<CustomTool> tool;
  ASSERT_EQ(LoadToolByName(*opened.document, "Mid", tool), kOk);
  EXPECT_EQ(tool->Name(), "Mid");
  EXPECT_EQ(tool->GivenCount(), 2u);
  ASSERT_EQ(tool->Steps().size(), 2u);
  EXPECT_EQ(tool->Steps()[0]->construction, C::kSegment);
  EXPECT_EQ(tool->Steps()[1]->construction, C::kMidpoint);
  EXPECT_EQ(tool->sketch->toolComment, "Halves a segment.");
  // The tool read back works.
  SketchObject* c = Point(0, 100);
  SketchObject* d = Point(50, 100);
  const std::vector<SketchObject*> givens{c, d};
  const ToolApplyOutcome outcome = ApplyToolToObjects(sketch(), *tool, givens);
  ASSERT_EQ(outcome.results.size(), 2u);
  // The midpoint of (0,100) and (50,100) is (25, 100); results[1] is the midpoint step.
  EXPECT_NEAR(outcome.results[1]->point().x, 25, 1e-9);
  EXPECT_NEAR(outcome.results[1]->point().y, 100, 1e-9);
}

TEST_F(ToolDocumentTest, TheToolFolderSuppliesItsDocumentsTools) {
  std::unique_ptr<Document> document = DocumentWithTool("Folder Mid");
  ASSERT_EQ(SaveDocumentFile(*document, (folder_ / "tools.zyl").string(), false), kOk);
  // A file with the document extension that cannot be read as a document.
  std::ofstream(folder_ / "broken.zyl") << "not a document";
  SetToolFolder(folder_.string());
  LoadToolFolder();
  // Only the saved document contributes; the broken file is skipped without failing the load.
  ASSERT_EQ(ToolFolderTools().size(), 1u) << "the unreadable document contributes nothing";
  EXPECT_EQ(ToolFolderTools()[0].name, "Folder Mid");

  Document empty;
  std::unique_ptr<CustomTool> tool;
  // The empty document has no tools, so the name is found in the tool folder and the tool is
  // flagged as coming from it.
  ASSERT_EQ(LoadToolByName(empty, "Folder Mid", tool), kOk);
  EXPECT_TRUE(tool->fromFolder);
  std::vector<StoredRecord> again;
  ASSERT_EQ(ToolToRecords(*tool, again), kOk);
  std::vector<StoredRecord> original(document->tools[0].begin(), document->tools[0].end());
  // The tool's records from the folder equal those stored in the source document.
  EXPECT_EQ(again, original) << "the tool goes through the folder unchanged";
  EXPECT_EQ(LoadToolByName(empty, "Nothing", tool), kErrToolMissing);
}

TEST_F(ToolDocumentTest, ADamagedToolIsSkippedWithANoticeAndNothingElseIsLost) {
  std::unique_ptr<Document> document = DocumentWithTool("Good");
  // A second tool whose givens record names an object that is not there.
  std::vector<StoredRecord> damaged = document->tools[0];
  for (StoredRecord& record : damaged) {
    // The copy gets another title so it is a second tool rather than a duplicate name.
    if (record.tag == kTagTitle) record.payload = {'B', 'a', 'd', 0};
    if (record.tag == kTagToolGivens && record.payload.size() >= 8) record.payload[4] = 99;
  }
  // The damaged copy is inserted first, so the good tool after it shows that reading goes on past
  // a bad tool.
  document->tools.insert(document->tools.begin(), damaged);
  const std::filesystem::path path = folder_ / "damaged.zyl";
  ASSERT_EQ(SaveDocumentFile(*document, path.string(), false), kOk);
  OpenedDocument opened;
  // The open still succeeds but reports that sections were skipped.
  EXPECT_EQ(OpenDocumentFile(path.string(), {}, opened), kNoticeSectionsSkipped);
  ASSERT_TRUE(opened.document);
  ASSERT_EQ(opened.document->tools.size(), 1u);
  EXPECT_EQ(ToolRecordsName(opened.document->tools[0]), "Good");
  EXPECT_EQ(opened.document->pages.size(), 1u);
  // The page still holds its four objects: the two points, the segment and the midpoint.
  EXPECT_EQ(test::Order(*opened.document->pages[0]).size(), 4u);
}

}  // namespace
}  // namespace plinthora
