/*
 * Tests that calculation records survive saving and opening, and that damaged ones are refused.
 * CalculationPage builds a page whose calculations reference a measurement, parameters and
 * functions, spelling each expression into tokens through Spell. The first test saves that page,
 * opens it, compares each object and its calculation payload, and checks that saving again gives
 * the same bytes. HostileRecords serializes one calculation record, finds where its expression
 * part begins, and overwrites 16-bit fields there; a read of the lone record must then be refused
 * without changing the object. DamagedDocument places the same damages into a whole saved file,
 * which must open without the target and its dependents and then save cleanly.
 */
#include "persistence/calculation_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "core/construct.h"
#include "core/recompute.h"
#include "core/transfer.h"
#include "core/undo.h"
#include "persistence/document.h"
#include "persistence/test_files.h"
#include "persistence/text_records.h"
#include "text/mfs_write.h"
#include "text/text_objects.h"
#include "values/calculations.h"
#include "values/measurements.h"
#include "values/units.h"

namespace plinthora {
namespace {

// A page with a measurement, parameters of the three kinds, functions of two forms and
// calculations that use all of them.
struct CalculationPage {
  // Builds the objects in a fixed order, so each later expression can name earlier objects as
  // parents; the page is made current first and is left current when construction ends.
  explicit CalculationPage(Sketch& page) {
    SetCurrentSketch(&page);
    page.options.distanceUnit = kUnitCentimetres;
    ConstructRequest a;
    SketchObject* p1 = Construct(page, a).object;
    p1->point() = {10, 20};
    SketchObject* p2 = Construct(page, ConstructRequest{}).object;
    p2->point() = {200, 120};
    ConstructRequest distance;
    distance.construction = Construction::kMeasureDistance;
    distance.parents = {p1, p2};
    measurement = Construct(page, distance).object;
    RecomputeAll(page, true);
    parameter = NewParameter(page, "t", 2.5, NumberUnit::kNone).object;
    length = NewParameter(page, "d", 1.5, NumberUnit::kDistance).object;
    angle = NewParameter(page, "a", 30, NumberUnit::kAngle).object;
    SetParameterSettings(page, *angle, {-10, 80, -5, 2.5, 3, 0, false});
    // The function's only parent is the parameter t, which #0 names; the polar function below has
    // no parents.
    function = Make(page, "x ^ 2 + #0", {parameter}, ExpressionKind::kYOfX);
    polar = Make(page, "2 * x", {}, ExpressionKind::kROfTheta);
    // Each #k or @k( refers to parents[k]: @0 is the function, #1 the length, #2 the measurement
    // and #3 the parameter.
    calculation = Make(page, "@0( 3 ) + #1 * #2 / #3", {function, length, measurement, parameter},
                       ExpressionKind::kCalculation);
    // The constant has no parents; it uses only the function word, a unit word and pi.
    constant = Make(page, "sin( 30 deg ) + pi", {}, ExpressionKind::kCalculation);
  }
  // Spells the expression with Spell and creates it with NewCalculation. A compile result other
  // than kOk fails the test with the spelling in the message, but the outcome's object is still
  // returned; the first test checks that the constant is not null.
  static SketchObject* Make(Sketch& page, std::string_view spelling, std::vector<SketchObject*> parents,
                            ExpressionKind kind);

  SketchObject* measurement = nullptr;
  SketchObject* parameter = nullptr;
  SketchObject* length = nullptr;
  SketchObject* angle = nullptr;
  SketchObject* function = nullptr;
  SketchObject* polar = nullptr;
  SketchObject* calculation = nullptr;
  SketchObject* constant = nullptr;
};

// A small spelling: digits and "." as themselves, the words below, "#k" a reference, "@k(" an
// application.
std::vector<ExpressionToken> Spell(std::string_view spelling) {
  // Words are matched whole; a word not found here falls through to the #, @ and digit rules
  // below.
  static const std::pair<std::string_view, ExpressionToken> kWords[] = {
      {"(", kTokenOpen}, {")", kTokenClose}, {"pi", kTokenPi},   {"x", kTokenVariable},
      {"+", kTokenPlus}, {"*", kTokenTimes}, {"/", kTokenDivide}, {"^", kTokenPower},
      {"deg", kTokenAngleUnit + 1}, {"sin(", kTokenFunction}};
  std::vector<ExpressionToken> tokens;
  std::size_t i = 0;
  while (i < spelling.size()) {
    // Words are split on single spaces, and repeated spaces give empty words, which are skipped.
    // For example, "@0( 3 )" yields the words "@0(", "3" and ")".
    std::size_t end = spelling.find(' ', i);
    if (end == std::string_view::npos) end = spelling.size();
    const std::string_view word = spelling.substr(i, end - i);
    i = end + 1;
    if (word.empty()) continue;
    bool found = false;
    for (const auto& [text, token] : kWords)
      if (word == text) {
        tokens.push_back(token);
        found = true;
      }
    if (found) continue;
    // Only the one digit after # or @ is read, so indices run from 0 to 9 and the "(" of "@0(" is
    // dropped. Any other word is read one character at a time: "30" gives the digit tokens 3 then
    // 0, and "." gives the decimal point.
    if (word[0] == '#') tokens.push_back(ReferenceToken(word[1] - '0'));
    else if (word[0] == '@') tokens.push_back(ApplicationToken(word[1] - '0'));
    else
      for (char c : word) tokens.push_back(c == '.' ? ExpressionToken{kTokenDecimalPoint} : static_cast<ExpressionToken>(c - '0'));
  }
  return tokens;
}

SketchObject* CalculationPage::Make(Sketch& page, std::string_view spelling, std::vector<SketchObject*> parents,
                                    ExpressionKind kind) {
  ExpressionDraft draft;
  draft.kind = kind;
  draft.tokens = Spell(spelling);
  draft.parents = std::move(parents);
  const CalculationOutcome outcome = NewCalculation(page, draft);
  EXPECT_EQ(outcome.compile, CompileResult::kOk) << spelling;
  return outcome.object;
}

// Saves with false as the third argument and expects kOk. It returns the file's bytes so that two
// saves can be compared byte for byte.
std::vector<std::uint8_t> SaveToBytes(Document& document, const std::string& path) {
  EXPECT_EQ(SaveDocumentFile(document, path, false), kOk);
  return ReadFileBytes(path);
}

// Plain text of the object's text tree, used to compare what an object shows before and after a
// round trip.
std::string TextOf(const SketchObject& object) { return MfsPlainTextString(TextTreeOf(object)); }

// Objects are compared pairwise in page order, so opening must keep both the object count and the
// object order.
TEST(CalculationRecords, DocumentsWithCalculationsSaveOpenAndSaveTheSameBytes) {
  TempFolder folder;
  auto original = std::make_unique<Document>();
  original->pages.push_back(CreateSketch(original.get()));
  Sketch& page = *original->pages.front();
  const CalculationPage built(page);
  ASSERT_NE(built.constant, nullptr);
  const std::string first = folder.Path("calculations.zyl");
  const std::vector<std::uint8_t> saved = SaveToBytes(*original, first);
  OpenedDocument opened;
  ASSERT_EQ(OpenDocumentFile(first, {}, opened), kOk);
  ASSERT_NE(opened.document, nullptr);
  Sketch& back = *opened.document->pages.front();
  SetCurrentSketch(&back);
  std::vector<SketchObject*> was, now;
  for (SketchObject* o : page.Objects()) was.push_back(o);
  for (SketchObject* o : back.Objects()) now.push_back(o);
  ASSERT_EQ(was.size(), now.size());
  for (std::size_t i = 0; i < was.size(); ++i) {
    SCOPED_TRACE("object " + std::to_string(i));
    EXPECT_EQ(now[i]->objectClass, was[i]->objectClass);
    EXPECT_EQ(now[i]->construction, was[i]->construction);
    EXPECT_EQ(now[i]->kind, was[i]->kind);
    const CalculationPayload* a = CalculationIf(was[i]->payload);
    const CalculationPayload* b = CalculationIf(now[i]->payload);
    // Either both objects of a pair carry a calculation payload or neither does. Objects without
    // one are compared only by class, construction and kind; their text is not compared.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a == nullptr) continue;
    EXPECT_EQ(b->tokens, a->tokens);
    EXPECT_EQ(b->compiled, a->compiled);
    EXPECT_EQ(b->expressionKind, a->expressionKind);
    EXPECT_EQ(b->hasValue, a->hasValue);
    EXPECT_EQ(b->value, a->value);
    EXPECT_EQ(b->motionFlags, a->motionFlags);
    EXPECT_EQ(b->domainFrom, a->domainFrom);
    EXPECT_EQ(b->changeBy, a->changeBy);
    EXPECT_EQ(b->keyboardStep, a->keyboardStep);
    EXPECT_EQ(b->period, a->period);
    EXPECT_EQ(TextOf(*now[i]), TextOf(*was[i]));
  }
  // The reopened document must save to exactly the bytes of the first save.
  EXPECT_EQ(SaveToBytes(*opened.document, folder.Path("again.zyl")), saved);
  // Clears the current page, which still points into the reopened document.
  SetCurrentSketch(nullptr);
}

// Fixture holding a built page and, in bytes_, the serialized record of its calculation.
// expressionAt_ is the offset where the expression part of that record begins.
class HostileRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    document_.pages.push_back(CreateSketch(&document_));
    page_ = document_.pages.front().get();
    built_ = std::make_unique<CalculationPage>(*page_);
    // bytes_ receives the full calculation record, written with the default-constructed
    // SectionFormat that the tests also use to read it back.
    Transfer write = Transfer::Write(bytes_);
    ASSERT_EQ(TransferCalculationRecord(*built_->calculation, write, format_), kOk);
    // The expression part starts after the measurement's two text blocks.
    std::vector<std::uint8_t> measurementPart;
    Transfer measurement = Transfer::Write(measurementPart);
    ASSERT_EQ(TransferMeasurementRecord(*built_->calculation, measurement, format_), kOk);
    expressionAt_ = measurementPart.size();
  }
  void TearDown() override { SetCurrentSketch(nullptr); }

  // Overwrites two bytes in the machine's byte order, at an offset counted from the start of the
  // expression part. Callers keep at + 2 inside the record.
  void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    std::memcpy(bytes.data() + expressionAt_ + at, &value, 2);
  }

  Document document_;
  Sketch* page_ = nullptr;
  std::unique_ptr<CalculationPage> built_;
  SectionFormat format_;
  std::vector<std::uint8_t> bytes_;
  std::size_t expressionAt_ = 0;
};

// For each damage, a read of the lone record must return kNoticeUnknownObjects and leave the
// payload as it was.
TEST_F(HostileRecords, DamagedExpressionsAreRefusedAndLeaveTheObjectAsItWas) {
  SketchObject& object = *built_->calculation;
  const CalculationPayload before = *CalculationIf(object.payload);
  {
    // Baseline: the undamaged record reads back fully with kOk, so each failure below comes from
    // its damage alone.
    Transfer read = Transfer::Read(bytes_);
    ASSERT_EQ(TransferCalculationRecord(object, read, format_), kOk);
    EXPECT_EQ(read.Remaining(), 0u);
    EXPECT_EQ(CalculationIf(object.payload)->tokens, before.tokens);
  }
  // Within the expression part, the token count sits at offset 0, the kind at 2 and the first
  // token at 48. Each token takes two bytes, so token k sits at 48 + 2k.
  const std::size_t tokensAt = 48;
  // With 9 stored tokens, for example, "reference past the parents" writes at 48 + 2 * 8 = 64, the
  // last token.
  const std::uint16_t count = static_cast<std::uint16_t>(before.tokens.size());
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // Each case damages one copy of the record. The damages are: a count one too large, far too
  // large or zero; an unknown kind or token code; an end marker inside the list; references the
  // parents can't satisfy; a variable token in a calculation; and truncation inside the tokens or
  // inside the bytes before them.
  const Case cases[] = {
      {"kind 5", [&](auto& b) { Put16(b, 2, 5); }},
      {"kind 0xFFFF", [&](auto& b) { Put16(b, 2, 0xFFFF); }},
      {"count past the record", [&](auto& b) { Put16(b, 0, static_cast<std::uint16_t>(count + 1)); }},
      {"count 0xFFFF", [&](auto& b) { Put16(b, 0, 0xFFFF); }},
      {"count 0", [&](auto& b) { Put16(b, 0, 0); }},
      {"bad token code", [&](auto& b) { Put16(b, tokensAt, 0x1234); }},
      {"end marker stored", [&](auto& b) { Put16(b, tokensAt + 2, kTokenEnd); }},
      {"reference past the parents", [&](auto& b) { Put16(b, tokensAt + 2 * (count - 1), ReferenceToken(9)); }},
      {"references out of order", [&](auto& b) {
         // @0( 3 ) + #1 * #2 / #3: naming #2 first leaves the parent list in another order.
         Put16(b, tokensAt + 2 * 5, ReferenceToken(2));
         Put16(b, tokensAt + 2 * 7, ReferenceToken(1));
       }},
      {"variable in a calculation", [&](auto& b) { Put16(b, tokensAt + 2, kTokenVariable); }},
      {"cut inside the tokens", [&](auto& b) { b.resize(b.size() - 1); }},
      {"cut inside the settings", [&](auto& b) { b.resize(expressionAt_ + 20); }},
  };
  // Each case starts from a fresh copy of bytes_, so damages never add up. The same object is read
  // every time, so a read that partly changed it would also show in the later cases.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::vector<std::uint8_t> damaged = bytes_;
    test.damage(damaged);
    Transfer read = Transfer::Read(damaged);
    EXPECT_EQ(TransferCalculationRecord(object, read, format_), kNoticeUnknownObjects);
    const CalculationPayload& after = *CalculationIf(object.payload);
    EXPECT_EQ(after.tokens, before.tokens);
    EXPECT_EQ(after.compiled, before.compiled);
    EXPECT_EQ(after.expressionKind, before.expressionKind);
    EXPECT_EQ(after.keyboardStep, before.keyboardStep);
  }
}

// The same damage inside a whole document: the document opens with the notice for left-out
// objects, without the damaged object and the objects built on it, and with everything else as it
// was; what opens saves and opens again cleanly. The file itself is left as it was.
struct DocumentDamage {
  const char* what;
  bool onFunction;  // damage the function the calculation uses, rather than the calculation
  // Receives the file, the offset of the target's expression part within it, and the target's
  // token count.
  std::function<void(std::vector<std::uint8_t>&, std::size_t at, std::uint16_t count)> damage;
};

std::vector<DocumentDamage> DocumentDamages() {
  // Same layout as in the lone-record cases, but at is now the offset of the expression part
  // within the whole file, so every write adds it.
  const std::size_t tokensAt = 48;
  auto put = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t value) { std::memcpy(b.data() + at, &value, 2); };
  return {
      {"kind 5", false, [=](auto& b, std::size_t at, std::uint16_t) { put(b, at + 2, 5); }},
      {"kind 0xFFFF", false, [=](auto& b, std::size_t at, std::uint16_t) { put(b, at + 2, 0xFFFF); }},
      {"count past the record", false,
       [=](auto& b, std::size_t at, std::uint16_t count) { put(b, at, static_cast<std::uint16_t>(count + 1)); }},
      {"count 0xFFFF", false, [=](auto& b, std::size_t at, std::uint16_t) { put(b, at, 0xFFFF); }},
      {"count 0", false, [=](auto& b, std::size_t at, std::uint16_t) { put(b, at, 0); }},
      {"bad token code", false, [=](auto& b, std::size_t at, std::uint16_t) { put(b, at + tokensAt, 0x1234); }},
      {"end marker stored", false,
       [=](auto& b, std::size_t at, std::uint16_t) { put(b, at + tokensAt + 2, kTokenEnd); }},
      {"reference past the parents", false,
       [=](auto& b, std::size_t at, std::uint16_t count) {
         // The calculation has four parents, so reference 9 names none of them.
         put(b, at + tokensAt + 2 * (count - 1), ReferenceToken(9));
       }},
      {"references out of order", false,
       [=](auto& b, std::size_t at, std::uint16_t) {
         put(b, at + tokensAt + 2 * 5, ReferenceToken(2));
         put(b, at + tokensAt + 2 * 7, ReferenceToken(1));
       }},
      {"variable in a calculation", false,
       [=](auto& b, std::size_t at, std::uint16_t) { put(b, at + tokensAt + 2, kTokenVariable); }},
      {"a function of kind 5, used by a calculation", true,
       [=](auto& b, std::size_t at, std::uint16_t) { put(b, at + 2, 5); }},
      {"a function naming a parent it does not have", true,
       [=](auto& b, std::size_t at, std::uint16_t count) {
         // The function has a single parent, so rewriting its last token as reference 1 names a
         // parent past the end.
         put(b, at + tokensAt + 2 * (count - 1), ReferenceToken(1));
       }},
  };
}

// The saved document with one damage applied to the expression part of the target's record.
std::vector<std::uint8_t> DamagedDocument(const DocumentDamage& damage, SketchObject& target,
                                          const std::vector<std::uint8_t>& file, const SectionFormat& format) {
  // Rebuilds the target's record and drops its measurement part, leaving only the expression bytes
  // to search for in the file.
  std::vector<std::uint8_t> record, measurementPart;
  Transfer write = Transfer::Write(record);
  EXPECT_EQ(TransferCalculationRecord(target, write, format), kOk);
  Transfer measurement = Transfer::Write(measurementPart);
  EXPECT_EQ(TransferMeasurementRecord(target, measurement, format), kOk);
  const auto expression = record.begin() + static_cast<std::ptrdiff_t>(measurementPart.size());
  const auto at = std::search(file.begin(), file.end(), expression, record.end());
  EXPECT_NE(at, file.end());
  // Unique in the file, so the damage lands in this object's record only.
  EXPECT_EQ(std::search(at + 1, file.end(), expression, record.end()), file.end());
  std::vector<std::uint8_t> damaged = file;
  // If the bytes are not found, the copy is returned undamaged; the caller's ASSERT_NE then
  // reports the failure.
  if (at == file.end()) return damaged;
  const auto count = static_cast<std::uint16_t>(CalculationIf(target.payload)->tokens.size());
  damage.damage(damaged, static_cast<std::size_t>(at - file.begin()), count);
  return damaged;
}

// What a reopened object is compared by. Parents are kept as positions rather than pointers, so
// objects from two different documents can be compared.
struct ObjectSummary {
  ObjectClass objectClass;
  Construction construction;
  std::vector<int> parents;  // positions in the page's object list
  std::string text;
  bool operator==(const ObjectSummary&) const = default;
};

std::vector<ObjectSummary> Summaries(const std::vector<SketchObject*>& objects) {
  std::vector<ObjectSummary> out;
  for (SketchObject* o : objects) {
    // Objects without a text tree get an empty text.
    ObjectSummary s{o->objectClass, o->construction, {}, TextTreeOf(*o) != nullptr ? TextOf(*o) : std::string()};
    // A parent outside the list gets the position objects.size().
    for (SketchObject* parent : o->parents.Entries())
      s.parents.push_back(static_cast<int>(std::find(objects.begin(), objects.end(), parent) - objects.begin()));
    out.push_back(std::move(s));
  }
  return out;
}

TEST_F(HostileRecords, ADocumentWithADamagedExpressionOpensWithoutThatObjectAndItsDependents) {
  TempFolder folder;
  const std::string path = folder.Path("hostile.zyl");
  // The undamaged file is saved once; each damage below overwrites the same path with its own
  // damaged copy.
  const std::vector<std::uint8_t> file = SaveToBytes(document_, path);
  std::vector<SketchObject*> all;
  for (SketchObject* o : page_->Objects()) all.push_back(o);
  for (const DocumentDamage& damage : DocumentDamages()) {
    SCOPED_TRACE(damage.what);
    SketchObject& target = damage.onFunction ? *built_->function : *built_->calculation;
    const std::vector<std::uint8_t> damaged = DamagedDocument(damage, target, file, format_);
    ASSERT_NE(damaged, file);
    WriteFileBytes(path, damaged);

    // What should survive: every object that neither is the target nor depends on it.
    std::vector<SketchObject*> gone{&target}, kept;
    // One pass in page order: an object is lost if it is the target or has a lost parent. This
    // also catches dependents of dependents, provided each object comes after its parents.
    for (SketchObject* o : all) {
      bool lost = o == &target;
      for (SketchObject* parent : o->parents.Entries())
        lost = lost || std::find(gone.begin(), gone.end(), parent) != gone.end();
      if (lost) gone.push_back(o);
      else kept.push_back(o);
    }
    // At least one other object uses the function, so at least two objects must be gone.
    if (damage.onFunction) {
      EXPECT_GE(gone.size(), 2u);  // the calculation that uses it goes too
    }
    // Expected summaries are taken with the original page current, just as the results below are
    // taken with the reopened page current. Parent positions count within kept, so they match the
    // renumbered objects that open.
    SetCurrentSketch(page_);
    const std::vector<ObjectSummary> expected = Summaries(kept);

    OpenedDocument opened;
    ASSERT_EQ(OpenDocumentFile(path, {}, opened), kNoticeUnknownObjects);
    ASSERT_NE(opened.document, nullptr);
    // Opening must not change the damaged file on disk.
    EXPECT_EQ(ReadFileBytes(path), damaged);
    Sketch& back = *opened.document->pages.front();
    SetCurrentSketch(&back);
    std::vector<SketchObject*> now;
    for (SketchObject* o : back.Objects()) now.push_back(o);
    const std::vector<ObjectSummary> got = Summaries(now);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE("object " + std::to_string(i));
      EXPECT_EQ(got[i].objectClass, expected[i].objectClass);
      EXPECT_EQ(got[i].construction, expected[i].construction);
      EXPECT_EQ(got[i].parents, expected[i].parents);
      EXPECT_EQ(got[i].text, expected[i].text);
    }

    // What opened is a sound document: save, open, save gives the same bytes.
    const std::vector<std::uint8_t> resaved = SaveToBytes(*opened.document, folder.Path("resaved.zyl"));
    OpenedDocument again;
    ASSERT_EQ(OpenDocumentFile(folder.Path("resaved.zyl"), {}, again), kOk);
    EXPECT_EQ(SaveToBytes(*again.document, folder.Path("again.zyl")), resaved);
    SetCurrentSketch(nullptr);
  }
}

// Writes the damaged documents above as malformed-document fixtures (they also seed the document
// fuzzer): PLINTHORA_FIXTURE_DIR=tests/data/malformed test_persistence
// --gtest_also_run_disabled_tests --gtest_filter='*WriteCalculationFixtures'.
TEST_F(HostileRecords, DISABLED_WriteCalculationFixtures) {
  // The output folder comes from the environment; without it the test stops.
  const char* out = std::getenv("PLINTHORA_FIXTURE_DIR");
  ASSERT_NE(out, nullptr);
  TempFolder folder;
  const std::vector<std::uint8_t> file = SaveToBytes(document_, folder.Path("whole.zyl"));
  for (const DocumentDamage& damage : DocumentDamages()) {
    SketchObject& target = damage.onFunction ? *built_->function : *built_->calculation;
    std::string name = "hand-calculation-record-";
    // File names keep letters and digits in lower case, turn spaces into dashes and drop
    // everything else. For example, "kind 0xFFFF" becomes
    // "hand-calculation-record-kind-0xffff.zyl".
    for (const char* p = damage.what; *p; ++p) {
      if (*p == ' ') name += '-';
      else if (std::isalnum(static_cast<unsigned char>(*p))) name += static_cast<char>(std::tolower(*p));
    }
    name += ".zyl";
    const std::string path = std::string(out) + "/" + name;
    WriteFileBytes(path, DamagedDocument(damage, target, file, format_));
    OpenedDocument opened;
    // Prints each fixture's name together with the number of the result that opening it gives.
    std::printf("%s %d\n", name.c_str(), NumberOf(OpenDocumentFile(path, {}, opened)));
    SetCurrentSketch(nullptr);
  }
}

}  // namespace
}  // namespace plinthora
