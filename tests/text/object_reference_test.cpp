// The object reference resolver: objects named by their labels inside templates.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "core/kind_table.h"
#include "core/sketch.h"
#include "text/mfs_normalize.h"
#include "text/mfs_write.h"
#include "text/object_reference.h"
#include "support/printers.h"

namespace plinthora {
namespace {

// Objects with labels and parent lists, outside any sketch.
class References : public ::testing::Test {
 protected:
  SketchObject* Make(ObjectClass objectClass, Kind kind, std::string label, std::vector<SketchObject*> parents = {}) {
    ObjectPtr object = AllocateObject(objectClass, ObjectTemplate{});
    object->kind = kind;
    object->label.text = std::move(label);
    object->parents = ObjectListHandle::FromSpan(std::span<SketchObject* const>(parents.data(), parents.size()));
    owned_.push_back(std::move(object));
    return owned_.back().get();
  }
  SketchObject* Point(std::string label) { return Make(ObjectClass::kPoint, Kind::kPoint, std::move(label)); }

  // Parses with the resolver on `object`, normalises and writes back ("failed N" on failure).
  std::string Resolve(std::string_view markup, ObjectResolver& resolver) {
    MfsParseResult parsed = MfsParse(markup, &resolver);
    if (MfsFailed(parsed.code)) return "failed " + std::to_string(parsed.code);
    MfsNormalize(parsed.tree);
    return MfsWriteString(parsed.tree.get());
  }
  std::string Resolve(std::string_view markup, const SketchObject* object) {
    ObjectResolver resolver;
    resolver.object = object;
    return Resolve(markup, resolver);
  }
  std::string Plain(std::string_view markup, ObjectResolver& resolver) {
    MfsParseResult parsed = MfsParse(markup, &resolver);
    if (MfsFailed(parsed.code)) return "failed";
    return MfsPlainTextString(parsed.tree.get());
  }

 private:
  std::vector<ObjectPtr> owned_;
};

TEST_F(References, DigitsNameTheObjectAndItsParents) {
  SketchObject* a = Point("A");
  SketchObject* b = Point("B");
  SketchObject* c = Point("C");
  SketchObject* angle = Make(ObjectClass::kMeasurement, Kind::kCoordinates, "m", {a, b, c});
  EXPECT_EQ(Resolve("<%1>", angle), "<T1xA>");
  EXPECT_EQ(Resolve("<%0>", angle), "<T1xm>");
  EXPECT_EQ(Resolve("<%2x12>", angle), "<T1xB>");  // every digit rendered, the last one kept
  EXPECT_EQ(Resolve("<%2x14>", angle), "failed 3");  // no fourth parent
  EXPECT_EQ(Resolve("<%2x41>", angle), "failed 3");  // an earlier digit must exist as well
  EXPECT_EQ(Resolve("</<H<%1><%2x23>><H<%1><%2>>>", angle), "</<T2xAC><T2xAB>>");
  SketchObject* segment = Make(ObjectClass::kStraight, Kind::kSegment, "AB", {a, b});
  EXPECT_EQ(Resolve("<%2x13>", segment), "failed 3");
  EXPECT_EQ(Resolve("<H<T'Distance '><%1><T' to '><%2>>", segment), "<TFxDistance A to B>");

  // An object without a label yet shows its kind name.
  SketchObject* unnamed = Make(ObjectClass::kCircle, Kind::kCircle, "", {a, b});
  EXPECT_EQ(Resolve("<%0>", unnamed), "<T6xCircle>");
}

TEST_F(References, KindNamesInFront) {
  SketchObject* a = Point("A");
  SketchObject* j = Make(ObjectClass::kStraight, Kind::kSegment, "j", {a, Point("B")});
  SketchObject* holder = Make(ObjectClass::kMeasurement, Kind::kMeasurement, "m", {a, j});
  EXPECT_EQ(Resolve("<%2xL1>", holder), "<T7xPoint A>");   // not a decorated kind: the kind name first
  EXPECT_EQ(Resolve("<%2xL2>", holder), "<T1xj>");         // a segment's label says what it is
  EXPECT_EQ(Resolve("<%4xL|b1>", holder), "<T9xa point A>");
  EXPECT_EQ(Resolve("<%4xL|b2>", holder), "<TBxa segment j>");
  EXPECT_EQ(Resolve("<%4xL|z1>", holder), "failed 3");
  EXPECT_EQ(Resolve("<%1xL>", holder), "failed 3");  // a letter needs a digit
  EXPECT_EQ(Resolve("<%2xQ1>", holder), "failed 3");
}

TEST_F(References, Lists) {
  std::vector<SketchObject*> points;
  for (char c = 'A'; c <= 'G'; ++c) points.push_back(Point(std::string(1, c)));
  ObjectResolver resolver;
  const std::vector<SketchObject*> three(points.begin(), points.begin() + 3);
  resolver.object = Make(ObjectClass::kPolygonInterior, Kind::kTriangle, "P", three);
  EXPECT_EQ(Plain("<%2x@1>", resolver), "A, B and C");
  resolver.object = Make(ObjectClass::kPolygonInterior, Kind::kTriangle, "P", {points[0], points[1]});
  EXPECT_EQ(Plain("<%2x@1>", resolver), "A and B");
  resolver.object = Make(ObjectClass::kPolygonInterior, Kind::kTriangle, "P", {points[0]});
  EXPECT_EQ(Plain("<%2x@1>", resolver), "A");
  resolver.object = Make(ObjectClass::kPolygonInterior, Kind::kTriangle, "P", points);  // seven: six and an ellipsis
  EXPECT_EQ(Plain("<%2x@1>", resolver), "A, B, C, D, E, F, ...");
  resolver.object = Make(ObjectClass::kPolygonInterior, Kind::kTriangle, "P", std::vector<SketchObject*>(points.begin(), points.begin() + 4));
  EXPECT_EQ(Resolve("<%2x@2>", resolver), "<H<T2xA ><!DE><T9x B and C ><!DE><T2x D>>");

  // Iteration mappings: n seeds, then m images of n each.
  resolver.object = Make(ObjectClass::kIterationRule, Kind::kNone, "", std::vector<SketchObject*>(points.begin(), points.begin() + 6));
  resolver.mappedItemCount = 2;
  resolver.mappingCount = 2;
  EXPECT_EQ(Plain("<%2x@3>", resolver), "A ? C and B ? D");  // pairs joined by the double arrow (no plain word)
  EXPECT_EQ(Plain("<%2x@4>", resolver), "A and B");
  EXPECT_EQ(Plain("<%2x@5>", resolver), "(C, D) and (E, F)");
  resolver.mappedItemCount = 1;
  resolver.mappingCount = 3;
  resolver.object = Make(ObjectClass::kIterationRule, Kind::kNone, "", std::vector<SketchObject*>(points.begin(), points.begin() + 4));
  EXPECT_EQ(Plain("<%2x@5>", resolver), "B, C and D");  // single items are not wrapped
  resolver.mappingCount = 4;  // more than three mappings: an ellipsis
  EXPECT_EQ(Plain("<%2x@5>", resolver), "B, C, D, ...");
  resolver.mappedItemCount = 2;
  resolver.mappingCount = 2;  // the second mapping's items 4 and 5 do not exist
  EXPECT_EQ(Plain("<%2x@5>", resolver), "failed");

  // A rule iterated to a depth has the depth first; items start after it.
  SketchObject* depth = Make(ObjectClass::kMeasurement, Kind::kMeasurement, "n", {});
  SketchObject* rule = Make(ObjectClass::kIterationRule, Kind::kNone, "", {depth, points[0], points[1]});
  rule->construction = Construction::kIterationRuleToDepth;
  resolver.object = rule;
  resolver.mappedItemCount = 1;
  EXPECT_EQ(Plain("<%2x@1>", resolver), "A and B");
  EXPECT_EQ(Plain("<%2x@4>", resolver), "A");
  EXPECT_EQ(Plain("<%2x@6>", resolver), "failed");
}

TEST_F(References, MarkupAngleVariablesAndValues) {
  SketchObject* a = Point("A");
  SketchObject* b = Point("B");
  ObjectResolver resolver;
  resolver.object = Make(ObjectClass::kStraight, Kind::kSegment, "j", {a, b});
  EXPECT_EQ(Resolve("<%[R<H<%1><T' and '><%2>>]>", resolver), "<T7xA and B>");
  EXPECT_EQ(Resolve("<%2xR1>", resolver), "failed 3");  // "R" needs markup after it

  EXPECT_EQ(Resolve("<%2xTA>", resolver), "failed 3");  // no angle to show
  Sketch sketch;
  sketch.options.angleUnit = kUnitRadians;
  resolver.sketch = &sketch;
  resolver.angleValue = std::numbers::pi / 2;
  EXPECT_EQ(Resolve("<%2xTA>", resolver), "<H<!70><TAx/2 radians>>");
  resolver.angleValue = 1.0;
  EXPECT_EQ(Resolve("<%2xTA>", resolver), "<TBx1.0 radians>");
  sketch.options.angleUnit = kUnitDegrees;
  sketch.options.anglePrecision = 1;
  resolver.angleValue = -std::numbers::pi / 4;
  EXPECT_EQ(Resolve("<%2xTA>", resolver), "<T6x45.0\u00B0>");

  EXPECT_EQ(Resolve("<H<%2xX0><%2xY0>>", resolver), "<T2xxy>");
  struct Form {
    int form;
    const char* d;
    const char* r;
  };
  for (const Form& f : {Form{kFormYOfX, "<T1xx>", "<T1xy>"}, Form{kFormXOfY, "<T1xy>", "<T1xx>"},
                        Form{kFormROfTheta, "<!71>", "<T1xr>"}, Form{kFormThetaOfR, "<T1xr>", "<!71>"}}) {
    resolver.functionForm = f.form;
    EXPECT_EQ(Resolve("<%2xd0>", resolver), f.d);
    EXPECT_EQ(Resolve("<%2xr0>", resolver), f.r);
  }

  EXPECT_EQ(Resolve("<%2x+0>", resolver), "failed 3");  // no value builder
  resolver.valueNode = [](const MfsResolver&, const SketchObject& object, MfsNode* parent, MfsNode** out) {
    *out = MfsNewText(parent, object.label.text + " = 2.00");
    return *out != nullptr ? MfsOk : MfsNoMemory;
  };
  EXPECT_EQ(Resolve("<%2x+0>", resolver), "<T8xj = 2.00>");
  EXPECT_EQ(Resolve("<%2x+1>", resolver), "<T8xA = 2.00>");
}

TEST_F(References, FailuresLeaveNothingBehind) {
  ObjectResolver resolver;
  EXPECT_EQ(Resolve("<%1>", resolver), "failed 3");  // no object
  resolver.object = Point("A");
  MfsTree parent(MfsNewNode(kMfsRow, nullptr, 0));
  for (std::string_view bad : {"<H<T'x'><%1>>", "<%2x@1>", "<H<%0><%2x@9>>"}) {
    SCOPED_TRACE(bad);
    std::string_view cursor = bad;
    MfsNode* out = nullptr;
    const MfsResult code = MfsParse(cursor, &resolver, parent.get(), &out);
    if (bad == "<%2x@1>") {
      // An empty list is a valid, empty row.
      EXPECT_EQ(code, MfsOk);
      MfsFreeNode(out);
      continue;
    }
    EXPECT_EQ(code, MfsSyntax);
    EXPECT_EQ(parent->firstChild, nullptr);
  }
}

}  // namespace
}  // namespace plinthora
