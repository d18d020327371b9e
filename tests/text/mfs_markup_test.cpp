// Markup: parsing, writing back, plain text and normalisation.

#include <gtest/gtest.h>

#include <string>

#include "text/mfs_kinds.h"
#include "text/mfs_normalize.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "support/printers.h"

namespace plinthora {
namespace {

std::string Written(const MfsNode* node, std::uint32_t bits = 0) {
  MfsWriteOptions options;
  options.bits = bits;
  return MfsWriteString(node, &options);
}

// Parses, normalises and writes back.
std::string Normalised(std::string_view markup, MfsResult* code = nullptr) {
  MfsParseResult parsed = MfsParse(markup);
  if (code != nullptr) *code = parsed.code;
  if (MfsFailed(parsed.code)) return "failed";
  MfsNormalize(parsed.tree);
  return Written(parsed.tree.get());
}

TEST(MfsParse, ResultCodesAndTrees) {
  struct Case {
    const char* markup;
    MfsResult code;
    const char* written;  // the tree written back; empty for failures
  };
  const Case cases[] = {
      {"<Tx>", MfsOk, "<Tx>"},
      {"<T'Area '>", MfsOk, "<T5xArea >"},
      {"<T\"it's\">", MfsOk, "<T4xit's>"},
      {"<T4xit's>", MfsOk, "<T4xit's>"},
      {"<T'it's'>", MfsSyntax, ""},          // the quoted run ends at the first apostrophe
      {"<T>", MfsSyntax, ""},                // a length needs its "x"
      {"<T5xabc>", MfsSyntax, ""},           // a counted text may not run past the end
      {"<T'abc", MfsSyntax, ""},             // nor a quoted one
      {"<%12>", MfsSyntax, ""},              // two characters need the length form
      {"<%2x12>", MfsPartial, "<0>"},        // no callback: a Placeholder stands in
      {"<%>", MfsPartial, "<0>"},
      {"<%'Y2'>", MfsPartial, "<0>"},
      {"<%[R<H<%0>>]>", MfsPartial, "<0>"},
      {"<?0<T'x'>>", MfsOk, "<?<T1xx>>"},
      {"<?2<T'x'>>", MfsSyntax, ""},
      {"<?1x1F<T'x'><T'y'>>", MfsOk, "<?1x1F<T1xx><T1xy>>"},
      {"<VQ<T'a'>>", MfsPartial, "<VC<T1xa>>"},
      {"<VR<T'a'><T'b'>>", MfsOk, "<VR<T1xa><T1xb>>"},
      {"<SZ5W2<T'a'>>", MfsOk, "<SW2<T1xa>>"},
      {"<!d7>", MfsOk, "<!D7>"},
      {"<!D7>", MfsOk, "<!D7>"},
      {"<!>", MfsOk, "<!>"},
      {"<H>", MfsOk, "<H>"},
      {"<SL1+FFFF<0>>", MfsOk, "<SL1+FFFFFFFF<0>>"},  // negative fields: eight-digit two's complement
      {"<X>", MfsSyntax, ""},
      {"T'a'>", MfsSyntax, ""},
      {"<H<T'a'>", MfsSyntax, ""},
      {"", MfsSyntax, ""},
      {"<FA3xabc<T'a'>>", MfsOk, "<0>"},     // a legacy format element becomes a Placeholder
      {"<FA9xabc>", MfsSyntax, ""},
      {"<VL<F1AxabxAx20x8x><T'a'><T'b'>>", MfsOk, "<VL<T1xa><T1xb>>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    MfsParseResult parsed = MfsParse(c.markup);
    EXPECT_EQ(parsed.code, c.code);
    if (MfsFailed(c.code)) {
      EXPECT_EQ(parsed.tree, nullptr);
    } else {
      ASSERT_NE(parsed.tree, nullptr);
      EXPECT_EQ(Written(parsed.tree.get()), c.written);
    }
  }
}

TEST(MfsParse, FailureLeavesParentUntouched) {
  MfsTree row(MfsNewNode(kMfsRow, nullptr, 0));
  for (std::string_view bad : {"<H<T'a'><X>>", "<?3<T'a'>>", "<T'a"}) {
    SCOPED_TRACE(bad);
    MfsNode* out = reinterpret_cast<MfsNode*>(1);
    std::string_view cursor = bad;
    EXPECT_TRUE(MfsFailed(MfsParse(cursor, nullptr, row.get(), &out)));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(row->firstChild, nullptr);
  }
  std::string_view cursor = "<T'a'><T'b'>";
  MfsNode* out = nullptr;
  ASSERT_EQ(MfsParse(cursor, nullptr, row.get(), &out), MfsOk);
  EXPECT_EQ(out->parent, row.get());
  EXPECT_EQ(cursor, "<T'b'>");  // the cursor stops after the element's ">"
}

TEST(MfsParse, NestingDeeperThanTheLimitIsRefused) {
  std::string deep;
  for (int i = 0; i < kMfsMaxDepth + 5; ++i) deep += "<H";
  for (int i = 0; i < kMfsMaxDepth + 5; ++i) deep += ">";
  EXPECT_EQ(MfsParse(deep).code, MfsSyntax);
  std::string fits;
  for (int i = 0; i < kMfsMaxDepth; ++i) fits += "<H";
  for (int i = 0; i < kMfsMaxDepth; ++i) fits += ">";
  EXPECT_EQ(MfsParse(fits).code, MfsOk);
}

TEST(MfsParse, ParameterArgumentsReachTheCallback) {
  struct Recorder : MfsResolver {
    std::vector<std::string> arguments;
  };
  Recorder recorder;
  recorder.parameter = [](MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver& resolver) {
    static_cast<Recorder&>(resolver).arguments.emplace_back(argument);
    *out = MfsNewText(parent, argument);
    return *out != nullptr ? MfsOk : MfsNoMemory;
  };
  MfsParseResult parsed =
      MfsParse("<H<%1><%A><%=><%><%2xL1><%'Y2'><%\"q\"><%[R<H<%0>>]><%1Bx&<H<%0><T'('><%2xd0><T')'>>>>", &recorder);
  ASSERT_EQ(parsed.code, MfsOk);
  const std::vector<std::string> expected = {"1", "A", "=", "", "L1", "Y2", "q", "R<H<%0>>",
                                             "&<H<%0><T'('><%2xd0><T')'>>"};
  EXPECT_EQ(recorder.arguments, expected);
}

TEST(MfsParse, LineRecordsMarkSoftBreaks) {
  // Digit 5 = 0101: gaps 1 and 3 are soft breaks holding a space (0x20).
  const std::string markup = "<VL<F1Cxfmtx64x20x5x><T'a'><T'b'><T'c'><T'd'><T'e'>>";
  for (std::uint32_t flags : {0u, 1u, 2u}) {
    SCOPED_TRACE(flags);
    MfsResolver resolver;
    resolver.flags = flags;
    MfsParseResult parsed = MfsParse(markup, &resolver);
    ASSERT_EQ(parsed.code, MfsOk);
    const MfsStackData& data = parsed.tree->stack();
    if (flags == 2) {
      EXPECT_EQ(data.wrapWidth, 0);
      EXPECT_EQ(data.breakMarks, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    } else {
      EXPECT_EQ(data.wrapWidth, flags == 1 ? 0x64 : -1);
      EXPECT_EQ(data.breakMarks, (std::vector<std::uint8_t>{0, ' ', 0, ' '}));
    }
    EXPECT_EQ(MfsPlainTextString(parsed.tree.get()), flags == 2 ? "a\r\nb\r\nc\r\nd\r\ne" : "a\r\nb c\r\nd e");
    EXPECT_EQ(Written(parsed.tree.get()), "<VL<T1xa><T1xb><T1xc><T1xd><T1xe>>");  // records are never written
  }
  // A record whose length does not end at "<" or ">" is malformed.
  EXPECT_EQ(MfsParse("<VL<F1Bxfmtx64x20x5x><T'a'>>").code, MfsSyntax);
}

TEST(MfsWrite, OptionBits) {
  MfsParseResult parsed = MfsParse("<H<SW2<T'a'>><VL<T'b'><T'c'>><?2<T'x'><T'y'>><?0<T'z'>>>");
  ASSERT_EQ(parsed.code, MfsOk);
  const MfsNode* root = parsed.tree.get();
  EXPECT_EQ(Written(root, kMfsWriteNoStyles), "<H<T1xa><VL<T1xb><T1xc>><?2<T1xx><T1xy>><?<T1xz>>>");
  EXPECT_EQ(Written(root, kMfsWriteStacksAsRows), "<H<SW2<T1xa>><H<T1xb><T1x ><T1xc>><?2<T1xx><T1xy>><?<T1xz>>>");
  EXPECT_EQ(Written(root, kMfsWriteChosenOnly), "<H<SW2<T1xa>><VL<T1xb><T1xc>><T1xy><0>>");
  EXPECT_EQ(Written(root, kMfsWritePlainText), "ab\r\ncy");
  EXPECT_EQ(Written(root, kMfsWritePlainText | kMfsWriteStacksAsRows), "ab cy");

  // The per-node hook stands in for the nodes it accepts.
  MfsWriteOptions options;
  options.hook = [](const MfsNode& node, MfsOutput& output, const MfsWriteOptions&) {
    if (node.kind != kMfsText) return false;
    output.Put("<0>");
    return true;
  };
  EXPECT_EQ(MfsWriteString(root, &options), "<H<SW2<0>><VL<0><0>><?2<0><0>><?<0>>>");

  // The two-pass use: counting writes nothing and gives the exact length.
  const std::size_t length = MfsWrite(root, nullptr, nullptr);
  std::string buffer(length + 1, '#');
  EXPECT_EQ(MfsWrite(root, buffer.data(), nullptr), length);
  EXPECT_EQ(buffer.back(), '#');
}

TEST(MfsWrite, FontMappersApplyToTheFontField) {
  MfsResolver resolver;
  resolver.fontMapper = [](std::int16_t number, const MfsResolver&) { return static_cast<std::int16_t>(number + 10); };
  MfsParseResult parsed = MfsParse("<SP2#C<T'a'>>", &resolver);
  ASSERT_EQ(parsed.code, MfsOk);
  EXPECT_EQ(parsed.tree->style()[MfsStyle::kFont], 12);
  MfsWriteOptions options;
  options.fontMapper = [](std::int16_t index, const MfsWriteOptions&) { return static_cast<std::int16_t>(index - 10); };
  EXPECT_EQ(MfsWriteString(parsed.tree.get(), &options), "<SP2#C<T1xa>>");
}

TEST(MfsPlainText, EveryKind) {
  struct Case {
    const char* markup;
    const char* plain;
  };
  const Case cases[] = {
      {"<H<T'Area '></<T'1'><T'2'>>>", "Area (1/2)"},
      {"<(<T'a'>>", "(a)"},
      {"<[<T'a'>>", "[a]"},
      {"<{<T'a'>>", "{a}"},
      {"<|<T'a'>>", "|a|"},
      {"<R<T'2'>>", "sqrt(2)"},
      {"<+<T'x'><T'2'>>", "(x^2)"},
      {"<-<T'a'><T'1'>>", "a[1]"},
      {"<-<T'a'>>", "a"},
      {"<H<!D0><!70><!71><!B0><!100><!101><!102><!D7><!41>>", "Angle pithetadegCircle Parallel Triangle *?"},
      {"<VC<T'a'><T'b'>>", "a\r\nb"},
      {"<?1<T'a'><T'b'>>", "a"},
      {"<?<T'a'>>", ""},
      {"<SW2<T'a'><0>>", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    MfsParseResult parsed = MfsParse(c.markup);
    ASSERT_FALSE(MfsFailed(parsed.code));
    EXPECT_EQ(MfsPlainTextString(parsed.tree.get()), c.plain);
  }
}

TEST(MfsNormalize, Rules) {
  struct Case {
    const char* markup;
    const char* normalised;
  };
  const Case cases[] = {
      // Rows: empty texts and placeholders go, nested rows dissolve, texts merge, one child stays.
      {"<H<Tx><T'a'>>", "<T1xa>"},
      {"<H<T'a'><Tx><0><T'b'>>", "<T2xab>"},
      {"<H<T'a'><H<T'b'><!70>><T'c'>>", "<H<T2xab><!70><T1xc>>"},
      {"<H<SW2<T'a'>><SW2<T'b'>>>", "<SW2<T2xab>>"},
      {"<H<SW2<T'a'>><SS2<T'b'>>>", "<H<SW2<T1xa>><SS2<T1xb>>>"},
      {"<H<SW2<T'a'>><T'b'><SW2<T'c'>>>", "<H<SW2<T1xa>><T1xb><SW2<T1xc>>>"},
      // Styles: nested ones merge (inner wins, levels add), redundant and empty ones dissolve.
      {"<SW2<SS2+1<T'a'>>>", "<SW2S2+1<T1xa>>"},
      {"<SW2<SW1<T'a'>>>", "<SW1<T1xa>>"},
      {"<S<T'a'>>", "<T1xa>"},
      {"<SW2<0>>", "<0>"},
      {"<SR100G1L1<SG50<T'a'>>>", "<SR100G1L1<T1xa>>"},  // a colour without red takes the outer colour
      // Scripts: a Placeholder script leaves the base.
      {"<+<T'x'><0>>", "<T1xx>"},
      {"<-<T'x'><T'1'>>", "<-<T1xx><T1x1>>"},
      // Boxes: one Style around the box instead of around every part.
      {"</<SW2<T'1'>><SW2<T'2'>>>", "<SW2</<T1x1><T1x2>>>"},
      {"<(<SW2<T'a'>>>", "<SW2<(<T1xa>>>"},
      // Stacks: one line without wrapping is the line; nested stacks dissolve.
      {"<VL<T'a'>>", "<T1xa>"},
      {"<VL<T'a'><VR<T'b'><T'c'>><T'd'>>", "<VL<T1xa><T1xb><T1xc><T1xd>>"},
      {"<VL<T'a'><SW2<VR<T'b'><T'c'>>>>", "<VL<T1xa><SW2<T1xb>><SW2<T1xc>>>"},
      // A stack inside a row becomes the outer element.
      {"<H<T'x = '><VL<T'a'><T'b'>><T'!'>>", "<VL<T5xx = a><T2xb!>>"},
      {"<H<T'x'><SW2<VL<T'a'><T'b'>>>>", "<VL<H<T1xx><SW2<T1xa>>><SW2<T1xb>>>"},
      {"<H<T'x'><VL<T'a'>>>", "<T2xxa>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    MfsResult code = MfsSyntax;
    EXPECT_EQ(Normalised(c.markup, &code), c.normalised);
    EXPECT_FALSE(MfsFailed(code));
  }
}

TEST(MfsNormalize, InheritedStyleMakesRepeatsRedundant) {
  MfsParseResult parsed = MfsParse("<SW2#C<T'a'>>");
  MfsStyle inherited;
  inherited[MfsStyle::kSize] = 12;
  MfsNormalize(parsed.tree, &inherited);
  EXPECT_EQ(Written(parsed.tree.get()), "<SW2<T1xa>>");
  inherited[MfsStyle::kWeight] = 2;
  MfsParseResult again = MfsParse("<SW2#C<T'a'>>");
  MfsNormalize(again.tree, &inherited);
  EXPECT_EQ(Written(again.tree.get()), "<T1xa>");
}

TEST(MfsNormalize, IsIdempotentAndKeepsStackMarksInStep) {
  MfsParseResult parsed = MfsParse("<VL<F1Cxfmtx64x20x4x><T'a'><T'b'><VL<T'c'><T'd'>><T'e'>>");
  ASSERT_EQ(parsed.code, MfsOk);
  // Gap 1 (between b and the nested stack) is soft.
  MfsNormalize(parsed.tree);
  EXPECT_EQ(Written(parsed.tree.get()), "<VL<T1xa><T1xb><T1xc><T1xd><T1xe>>");
  EXPECT_EQ(parsed.tree->stack().breakMarks, (std::vector<std::uint8_t>{0, ' ', 0, 0}));
  const std::string once = Written(parsed.tree.get());
  MfsParseResult reparsed = MfsParse(once);
  MfsNormalize(reparsed.tree);
  EXPECT_EQ(Written(reparsed.tree.get()), once);
}

TEST(MfsNode, DirtyMarksReachTheRoot) {
  MfsParseResult parsed = MfsParse("<H<T'a'><SW2<T'b'>>>");
  MfsNode* root = parsed.tree.get();
  for (MfsNode* n : {root, root->firstChild, root->Child(1), root->Child(1)->firstChild}) n->layoutState = kMfsClean;
  MfsNode* leaf = root->Child(1)->firstChild;
  MfsSetText(leaf, "c");
  EXPECT_EQ(leaf->layoutState, kMfsDirty);
  EXPECT_EQ(root->Child(1)->layoutState, kMfsDescendantDirty);
  EXPECT_EQ(root->layoutState, kMfsDescendantDirty);
  EXPECT_EQ(root->firstChild->layoutState, kMfsClean);
  // Freeing detaches from the parent and marks it.
  root->Child(1)->layoutState = kMfsClean;
  root->layoutState = kMfsClean;
  MfsFreeNode(root->Child(1));
  EXPECT_EQ(root->ChildCount(), 1);
  EXPECT_EQ(root->layoutState, kMfsDirty);
}

TEST(MfsNode, ChoiceSelection) {
  MfsParseResult parsed = MfsParse("<?1<T'a'><T'b'>>");
  MfsNode* choice = parsed.tree.get();
  choice->layoutState = kMfsClean;
  MfsSetChoice(choice, 1);
  EXPECT_EQ(choice->layoutState, kMfsClean);  // the same value changes nothing
  MfsSetChoice(choice, 2);
  EXPECT_EQ(choice->layoutState, kMfsDirty);
  EXPECT_EQ(MfsSelectedAlternative(*choice)->text(), "b");
  MfsSetChoice(choice, 3);  // beyond the alternatives: nothing shown
  EXPECT_EQ(MfsSelectedAlternative(*choice), nullptr);
}

}  // namespace
}  // namespace plinthora

namespace plinthora {
namespace {

// The kind table is the one place where kinds differ: every letter finds its own row, and the
// kinds that are never stored (Parameter, LegacyFormat) only parse.
TEST(MfsKindTable, RowsAgreeWithTheirKinds) {
  for (int kind = 0; kind < kMfsKindCount; ++kind) {
    SCOPED_TRACE(kind);
    const MfsKindOps& ops = MfsKindOpsOf(kind);
    EXPECT_EQ(MfsKindOfLetter(ops.letter), kind);
    EXPECT_NE(ops.parse, nullptr);
    const bool stored = kind != kMfsParameter && kind != kMfsLegacyFormat;
    EXPECT_EQ(ops.measure != nullptr, stored);
    EXPECT_EQ(ops.draw != nullptr, stored);
    EXPECT_EQ(ops.plainText != nullptr, stored);
    MfsTree node(MfsNewNode(kind, nullptr, 0));
    EXPECT_EQ(node != nullptr, stored);
  }
  EXPECT_EQ(MfsKindOfLetter('x'), -1);
}

}  // namespace
}  // namespace plinthora
