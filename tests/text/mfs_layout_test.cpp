// Layout and drawing of formatted text on a surface with fixed metrics.

#include <gtest/gtest.h>

#include <string>

#include "text/fixed_metrics_surface.h"
#include "text/mfs_layout.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "text/symbol_font.h"
#include "support/printers.h"

namespace plinthora {
namespace {

using fixtures::FixedMetricsSurface;

// Returns a default style with only the size field set; the tests add a level or other fields to
// it before use.
MfsStyle StyleOfSize(int size) {
  MfsStyle style;
  style[MfsStyle::kSize] = static_cast<std::int16_t>(size);
  return style;
}

// Parses markup and measures it once on its own fixed-metrics surface, so each test can read
// positions and metrics straight away and call Draw later. The context keeps a pointer to this
// object's surface member, so a copied Laid would still draw on the original's surface.
struct Laid {
  FixedMetricsSurface surface;
  MfsTree tree;
  MfsDrawContext context;

  // A failed parse records a test failure but still builds the object; the tree is then null,
  // measuring is skipped and root() returns null.
  explicit Laid(std::string_view markup, int size = 12) {
    MfsParseResult parsed = MfsParse(markup);
    EXPECT_FALSE(MfsFailed(parsed.code)) << markup;
    tree = std::move(parsed.tree);
    context.device = &surface;
    context.style = StyleOfSize(size);
    if (tree != nullptr) MfsMeasure(tree.get(), context);
  }
  MfsNode* root() { return tree.get(); }
  // The pen is narrowed to 16 bits, the same width as node offsets, so callers keep x and y small.
  void Draw(int x, int y) {
    context.penX = static_cast<std::int16_t>(x);
    context.penY = static_cast<std::int16_t>(y);
    MfsDraw(tree.get(), context);
  }
};

// Reference metrics for size 12, the default size Laid lays out at; the expected values below are
// derived from it.
const FontMetrics kFont12 = FixedMetricsSurface::MetricsFor(12);

TEST(MfsLayout, LevelsStepDownThroughTheStandardSizes) {
  struct Case {
    int size;
    int level;
    int styled;
  };
  // Each row is base size, nesting level and the expected styled size: 12 steps to 10 at level 1
  // and 9 at level 2. Small results stop at 6 in most rows, but 12 at level 10 gives 1.
  const Case cases[] = {
      {12, 0, 12}, {12, 1, 10}, {12, 2, 9}, {8, 1, 6},  {100, 1, 80}, {5, 1, 6},  {6, 1, 6},
      {18, 1, 12}, {96, 1, 76}, {100, 2, 64}, {100, 3, 51}, {100, 6, 26}, {24, 9, 6}, {12, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at level " << c.level);
    MfsStyle style = StyleOfSize(c.size);
    style[MfsStyle::kLevel] = static_cast<std::int16_t>(c.level);
    EXPECT_EQ(StyledSize(style), c.styled);
  }
  // Printing scales first, then steps geometrically: 12 * 2 = 24 at level 1 is 19, not 14.
  MfsStyle printed = StyleOfSize(12);
  printed[MfsStyle::kLevel] = 1;
  EXPECT_EQ(StyledSize(printed, 2.0), 19);
}

TEST(MfsLayout, ScriptsAreSetOneLevelSmaller) {
  // A superscript whose script is itself a superscript. The inner base sits at level 1 and gets
  // the size-10 ascent, the inner script at level 2 gets size 9, matching the table above.
  Laid laid("<+<T'x'><+<T'2'><T'3'>>>");
  const MfsNode* inner = laid.root()->Child(1);
  EXPECT_EQ(inner->Child(0)->metrics.textAscent, FixedMetricsSurface::MetricsFor(10).ascent);
  EXPECT_EQ(inner->Child(1)->metrics.textAscent, FixedMetricsSurface::MetricsFor(9).ascent);
}

TEST(MfsLayout, FractionBetweenTextsSitsAtHalfTheTextAscent) {
  // The row holds text, fraction, text, fraction, fraction. A fraction's y is its bar, which is
  // raised by half the text ascent, and y grows downward.
  Laid laid("<H<T'Area '></<T'1'><T'2'>><T'x'></<T'3'><T'4'>></<T'5'><T'6'>>>");
  const MfsNode* row = laid.root();
  const int half = kFont12.ascent / 2;
  EXPECT_EQ(row->Child(0)->y, 0);
  EXPECT_EQ(row->Child(1)->y, -half);  // the bar, the fraction's baseline, at half the ascent
  EXPECT_EQ(row->Child(2)->y, 0);      // back on the text baseline
  EXPECT_EQ(row->Child(3)->y, -half);
  EXPECT_EQ(row->Child(4)->y, -half);  // adjacent fractions share their level
  // Children follow each other without gaps.
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(row->Child(i)->x, row->Child(i - 1)->x + row->Child(i - 1)->metrics.width);

  // The fraction's own box, from its parts.
  const MfsNode* fraction = row->Child(1);
  const MfsMetrics& n = fraction->Child(0)->metrics;
  const MfsMetrics& d = fraction->Child(1)->metrics;
  // Bar thickness, gap and margin as laid out at this size. An odd thickness puts the extra pixel
  // below the bar: with t = 1, t / 2 = 0 goes above and (t + 1) / 2 = 1 goes below.
  const int t = 1, gap = 3, margin = 2;
  EXPECT_EQ(fraction->metrics.boxAscent, n.descent + n.boxAscent + t / 2 + gap);
  EXPECT_EQ(fraction->metrics.descent, d.boxAscent + d.descent + (t + 1) / 2 + gap);
  EXPECT_EQ(fraction->metrics.width, std::max(n.width, d.width) + 2 * margin + 2 * 2);
  EXPECT_EQ(fraction->Child(0)->y, -n.descent - t / 2 - gap);
  EXPECT_EQ(fraction->Child(1)->y, (t + 1) / 2 + d.boxAscent + gap);
  EXPECT_EQ(fraction->metrics.caretCount, 5);
  // The row's box covers the raised fraction.
  EXPECT_EQ(row->metrics.boxAscent, half + fraction->metrics.boxAscent);
}

TEST(MfsLayout, SuperscriptStartsAfterTheBaseAndItsOverhang) {
  Laid laid("<+<SS2<T'f'>><T'2'>>");
  const MfsNode* sup = laid.root();
  const MfsNode* base = sup->Child(0);
  const MfsNode* script = sup->Child(1);
  // The italic style gives the base an overhang of one eighth of the ascent plus one, and the
  // script starts after it.
  EXPECT_EQ(base->metrics.italicOverhang, kFont12.ascent / 8 + 1);
  EXPECT_EQ(script->x, base->metrics.width + base->metrics.italicOverhang);
  const int A = base->metrics.boxAscent, D = base->metrics.descent;
  const int a = script->metrics.boxAscent, d = script->metrics.descent;
  // Expected raise r: one fifth of the base ascent, lifted so that the script's top reaches the
  // base's top. If the script's bottom would then sit below half the base's ascent-minus-descent,
  // r becomes d + (A - D) / 5.
  int r = A / 5;
  if (r + a < A) r = A - a;
  if (r - d < (A - D) / 2) r = d + (A - D) / 5;
  EXPECT_EQ(script->y, -r);
  EXPECT_GT(r, 0);
  EXPECT_EQ(sup->metrics.boxAscent, std::max(r + a, A));

  // A plain base has no overhang, so the subscript starts right at the base's width and sits at a
  // positive y, below the baseline.
  Laid sub("<-<T'a'><T'1'>>");
  EXPECT_GT(sub.root()->Child(1)->y, 0);  // lowered
  EXPECT_EQ(sub.root()->Child(1)->x, sub.root()->Child(0)->metrics.width);
}

TEST(MfsLayout, StackAlignsAndStacksLines) {
  for (const char* markup : {"<VL<T'a'><T'abc'><T'ab'>>", "<VC<T'a'><T'abc'><T'ab'>>", "<VR<T'a'><T'abc'><T'ab'>>"}) {
    SCOPED_TRACE(markup);
    Laid laid(markup);
    const MfsNode* stack = laid.root();
    // The widest line, "abc", sets the width: 3 characters of 6 pixels each.
    EXPECT_EQ(stack->metrics.width, 3 * 6);
    int baseline = 0;
    for (int i = 0; i < 3; ++i) {
      const MfsNode* line = stack->Child(i);
      // Each line's baseline is the previous baseline plus the previous line's descent and this
      // line's ascent, so the lines touch without gaps.
      if (i > 0) baseline += stack->Child(i - 1)->metrics.descent + line->metrics.boxAscent;
      EXPECT_EQ(line->y, baseline);
      const int spare = stack->metrics.width - line->metrics.width;
      switch (stack->stack().alignment) {
        case kMfsAlignLeft: EXPECT_EQ(line->x, 0); break;
        case kMfsAlignCentre: EXPECT_EQ(line->x, spare / 2); break;
        default: EXPECT_EQ(line->x + line->metrics.width, stack->metrics.width); break;
      }
    }
    EXPECT_EQ(stack->metrics.boxAscent, kFont12.ascent);
    // The box's ascent is the first line's ascent, so every later line adds a full ascent plus
    // descent to the descent: 3 lines give 3 * (ascent + descent) - ascent.
    EXPECT_EQ(stack->metrics.descent, 3 * (kFont12.ascent + kFont12.descent) - kFont12.ascent);
    EXPECT_EQ(stack->metrics.caretCount, 1 + 3 + 2 + 2);
  }
}

// A stack with a wrap width, laid out again after each change.
struct Wrapped {
  Laid laid;
  explicit Wrapped(std::string_view markup, int wrapWidth) : laid(markup) {
    // Setting the wrap width does not mark the node. Without MfsMarkDirty the clean tree would be
    // skipped on the next measure and the lines would stay as they were.
    laid.root()->stack().wrapWidth = wrapWidth;
    MfsMarkDirty(laid.root());
    MfsMeasure(laid.root(), laid.context);
  }
  // Writes the stack back as markup so the current line split can be compared as a string.
  std::string Lines() { return MfsWriteString(laid.root()); }
};

TEST(MfsLayout, WordWrapSplitsAtSpacesAndJoinsAgain) {
  // Characters are 6 pixels wide.
  Wrapped wrapped("<VL<T'aaaa bbbb cccc'>>", 60);
  // 60 pixels hold 10 characters. "aaaa bbbb" is 9 characters and fits, while adding " cccc" would
  // need 14. Counts are written in hex, so 14 characters show as E.
  EXPECT_EQ(wrapped.Lines(), "<VL<T9xaaaa bbbb><T4xcccc>>");
  // The soft break stores the space it removed, which is why the plain text below still reads as
  // one sentence.
  EXPECT_EQ(wrapped.laid.root()->stack().breakMarks, std::vector<std::uint8_t>{' '});
  EXPECT_EQ(MfsPlainTextString(wrapped.laid.root()), "aaaa bbbb cccc");
  EXPECT_LE(wrapped.laid.root()->metrics.width, 60);

  // A wider wrap width joins the soft-broken lines again.
  wrapped.laid.root()->stack().wrapWidth = 200;
  MfsMarkDirty(wrapped.laid.root());
  MfsMeasure(wrapped.laid.root(), wrapped.laid.context);
  EXPECT_EQ(wrapped.Lines(), "<VL<TExaaaa bbbb cccc>>");
  EXPECT_TRUE(wrapped.laid.root()->stack().breakMarks.empty());
}

TEST(MfsLayout, WordWrapCases) {
  struct Case {
    const char* markup;
    int wrap;
    const char* lines;
  };
  // 30 pixels hold 5 characters. In the second case no space falls within them, so the split
  // happens at the first space, after 12 characters (written as C).
  const Case cases[] = {
      // No space: the line stays whole, however wide.
      {"<VL<T'aaaaaaaaaaaaaaaaaaaa'>>", 30, "<VL<T14xaaaaaaaaaaaaaaaaaaaa>>"},
      // No space early enough: the first space is taken.
      {"<VL<T'aaaaaaaaaaaa bb cc'>>", 30, "<VL<TCxaaaaaaaaaaaa><T5xbb cc>>"},
      // Hard breaks are never joined.
      {"<VL<T'aa'><T'bb'>>", 200, "<VL<T2xaa><T2xbb>>"},
      // The split looks inside styles and rows.
      {"<VL<SW2<T'aaaa bbbb'>>>", 40, "<VL<SW2<T4xaaaa>><SW2<T4xbbbb>>>"},
      {"<VL<H<T'aa '><!70><T' bb'>>>", 30, "<VL<H<T3xaa ><!70>><T2xbb>>"},
      // A space at the very end leaves an empty half, which becomes a Placeholder.
      {"<VL<T'aaaaaaaa '>>", 30, "<VL<T8xaaaaaaaa><0>>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    Wrapped wrapped(c.markup, c.wrap);
    EXPECT_EQ(wrapped.Lines(), c.lines);
  }
}

TEST(MfsLayout, WrapWidthFromTheWidestLine) {
  // A wrap width of -1 asks for one taken from the widest line: "abcd" is 4 * 6 pixels wide, plus
  // one.
  Wrapped wrapped("<VL<T'ab'><T'abcd'>>", -1);
  EXPECT_EQ(wrapped.laid.root()->stack().wrapWidth, 4 * 6 + 1);
}

TEST(MfsLayout, SymbolsAndTheirDrawnSigns) {
  Laid laid("<H<!70><!12C><!100><!101><!102>>");
  const MfsNode* row = laid.root();
  EXPECT_EQ(row->Child(0)->metrics.width, 6);
  EXPECT_EQ(row->Child(2)->metrics.width, kFont12.ascent);
  EXPECT_EQ(row->Child(3)->metrics.width, kFont12.ascent * 7 / 8);
  EXPECT_EQ(row->Child(4)->metrics.width, kFont12.ascent);
  laid.Draw(0, 100);
  const auto texts = laid.surface.Texts();
  // Only two of the five symbols are drawn as text in the symbol font; the others are drawn as
  // shapes, which the ellipse count below checks.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "\u03C0");
  EXPECT_TRUE(texts[0].font.symbol);
  EXPECT_EQ(texts[1].text, "?");  // code 300 has no character
  EXPECT_TRUE(texts[1].font.symbol);
  int ellipses = 0;
  for (const auto& op : laid.surface.ops) ellipses += op.what == "ellipse" ? 1 : 0;
  EXPECT_EQ(ellipses, 1);  // the circle sign (its centre dot is a single pixel at this size)
  // SymbolGlyphText maps symbol-font codes to Unicode text; unmapped codes and codes beyond a byte
  // give "?".
  EXPECT_EQ(SymbolGlyphText(0xD0), "\u2220");
  EXPECT_EQ(SymbolGlyphText(0xB0), "\u00B0");
  EXPECT_EQ(SymbolGlyphText(0xDE), "\u21D2");
  EXPECT_EQ(SymbolGlyphText(0xD7), "\u22C5");
  EXPECT_EQ(SymbolGlyphText(0x7F), "?");
  EXPECT_EQ(SymbolGlyphText(256), "?");
}

TEST(MfsLayout, OverDecorationsRaiseTheBox) {
  Laid plain("<T'AB'>");
  const int width = plain.root()->metrics.width;
  const int s = 12;
  struct Case {
    int decoration;
    int extra;
    int strokes;  // filled shapes drawn for the decoration
  };
  // At size 12, s / 13 is 0, so decoration 2 raises the box by 2 and decorations 3 and 4 raise it
  // by 7. Decoration 5 grows with the text width and is drawn as a single arc.
  const Case cases[] = {
      {2, s / 13 + 2, 1},
      {3, (s / 13) * 5 + 7, 3},
      {4, (s / 13) * 5 + 7, 5},
      {5, s / 13 + 1 + static_cast<int>(width * 0.20710678), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decoration);
    Laid decorated("<SO" + std::to_string(c.decoration) + "<T'AB'>>");
    EXPECT_EQ(decorated.root()->metrics.boxAscent, plain.root()->metrics.boxAscent + c.extra);
    EXPECT_EQ(decorated.root()->metrics.width, width);
    decorated.Draw(10, 50);
    int strokes = 0, arcs = 0;
    for (const auto& op : decorated.surface.ops) {
      strokes += op.what == "line" || op.what == "polygon" ? 1 : 0;
      arcs += op.what == "arc" ? 1 : 0;
    }
    EXPECT_EQ(strokes, c.strokes);
    EXPECT_EQ(arcs, c.decoration == 5 ? 1 : 0);
    // Everything drawn stays inside the box.
    for (const auto& op : decorated.surface.ops) {
      // Text ops are skipped; only line, polygon and arc shapes must stay below the box's top at
      // pen y minus ascent.
      if (op.what == "text") continue;
      EXPECT_GE(op.y, 50 - decorated.root()->metrics.boxAscent) << op.what;
    }
  }
}

TEST(MfsLayout, BracketsBarsAndRadicals) {
  // One line of plain text: the bracket characters at the text's size.
  Laid paren("<(<T'ab'>>");
  // Two 6-pixel characters of content plus one 6-pixel bracket glyph on each side.
  EXPECT_EQ(paren.root()->metrics.width, 12 + 2 * 6);
  EXPECT_EQ(paren.root()->Child(0)->x, 6);
  EXPECT_EQ(paren.root()->metrics.boxAscent, kFont12.ascent);

  // Around a fraction the characters are as tall as the content.
  Laid tall("<(</<T'1'><T'2'>>>");
  const MfsMetrics& content = tall.root()->Child(0)->metrics;
  const int H = content.boxAscent + content.descent;
  EXPECT_EQ(tall.root()->brackets().glyphHeight, H);
  const FontMetrics glyph = FixedMetricsSurface::MetricsFor(H);
  // The excess is the glyph's height less its internal leading, minus the content height; half of
  // it, when positive, raises the box.
  const int excess = glyph.ascent - glyph.internalLeading + glyph.descent - H;
  EXPECT_EQ(tall.root()->metrics.boxAscent, content.boxAscent + std::max(0, excess / 2));

  Laid bars("<|<T'x'>>");
  const MfsMetrics& x = bars.root()->Child(0)->metrics;
  const int h = x.boxAscent + x.descent;
  // k and w grow with the content height in steps of about 80 and 40 pixels, and never fall below
  // 1.
  const int k = std::max(1, (h + 40) / 80);
  const int G = h + 2 * k;
  const int w = std::max(1, (G + 20) / 40);
  EXPECT_EQ(bars.root()->metrics.boxAscent, x.boxAscent + 2 * k);
  EXPECT_EQ(bars.root()->metrics.descent, x.descent + 2 * k);
  EXPECT_EQ(bars.root()->metrics.width, x.width + 2 * (w + 4 * k));

  Laid radical("<R<T'x'>>");
  const int m = std::max(1, (G + 25) / 70);
  EXPECT_EQ(radical.root()->metrics.boxAscent, x.boxAscent + 2 * k + m);
  EXPECT_EQ(radical.root()->metrics.descent, x.descent);
  EXPECT_EQ(radical.root()->Child(0)->x, 2 * k + G / 2);
  EXPECT_EQ(radical.root()->metrics.width, x.width + 2 * k + G / 2 + 2 * k);
  EXPECT_EQ(radical.root()->metrics.caretCount, 3);
  radical.Draw(0, 40);
  int strokes = 0;
  for (const auto& op : radical.surface.ops) strokes += op.what == "line" || op.what == "polygon" ? 1 : 0;
  EXPECT_EQ(strokes, 4);  // tick, down stroke, up stroke, bar
}

TEST(MfsLayout, StylesSelectFontsAndColours) {
  Laid laid("<H<T'ab'><SW2S2R100G1L1<T'c'>><ST2<T'abcd'>><ST3<T'abcd'>>>");
  const MfsNode* row = laid.root();
  // Bold adds one pixel to the 6-pixel character at this size.
  EXPECT_EQ(row->Child(1)->metrics.width, 7);                  // bold: one pixel wider here
  // Condensed is 8/10 of the width rounded, (48 + 5) / 10 = 5 per character; extended is 5/4
  // rounded, (30 + 2) / 4 = 8 per character.
  EXPECT_EQ(row->Child(2)->metrics.width, 4 * ((6 * 8 + 5) / 10));  // condensed
  EXPECT_EQ(row->Child(3)->metrics.width, 4 * ((6 * 5 + 2) / 4));   // extended
  laid.Draw(100, 50);
  const auto texts = laid.surface.Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].x, 100);
  // Texts are placed by their top, so y is the pen minus the ascent.
  EXPECT_EQ(texts[0].y, 50 - kFont12.ascent);
  EXPECT_EQ(texts[0].colour, 0u);
  EXPECT_EQ(texts[1].text, "c");
  // "ab" is 12 pixels wide, so "c" starts at 100 + 12.
  EXPECT_EQ(texts[1].x, 112);
  EXPECT_TRUE(texts[1].font.bold);
  EXPECT_TRUE(texts[1].font.italic);
  EXPECT_EQ(texts[1].colour, Rgb(255, 0, 0));
  EXPECT_EQ(texts[2].colour, 0u);  // the colour ends with its style
}

TEST(MfsLayout, ChoiceShowsOnlyItsSelection) {
  Laid laid("<H<T'a'><?2<T'bb'><T'ccc'>><T'd'>>");
  const MfsNode* choice = laid.root()->Child(1);
  // Only the selected alternative, "ccc" at 3 * 6 pixels, is measured.
  EXPECT_EQ(choice->metrics.width, 18);
  EXPECT_EQ(choice->metrics.caretCount, 1);
  MfsSetChoice(laid.root()->Child(1), 0);
  EXPECT_TRUE(MfsMeasure(laid.root(), laid.context));
  // With nothing selected the choice measures as an empty box, and the row keeps only "a" and "d".
  EXPECT_EQ(choice->metrics, MfsMetrics{});
  EXPECT_EQ(laid.root()->metrics.width, 12);
  laid.Draw(0, 20);
  EXPECT_EQ(laid.surface.Texts().size(), 2u);
}

TEST(MfsLayout, OnlyDirtyNodesAreMeasuredAgain) {
  Laid laid("<H<T'aa'><SW2<T'bb'>><T'cc'>>");
  // widthQueries counts the surface's text-width measurements, so any re-measuring would show up
  // as new queries.
  const int queries = laid.surface.widthQueries;
  EXPECT_FALSE(MfsMeasure(laid.root(), laid.context));
  EXPECT_EQ(laid.surface.widthQueries, queries);
  MfsSetText(laid.root()->Child(1)->firstChild, "bbbb");
  EXPECT_TRUE(MfsMeasure(laid.root(), laid.context));
  // Only the changed text is measured again, which costs exactly one query.
  EXPECT_EQ(laid.surface.widthQueries, queries + 1);
  // "aa" takes 12 pixels and the bold "bbbb" takes 4 * 7.
  EXPECT_EQ(laid.root()->Child(2)->x, 12 + 4 * 7);
  EXPECT_EQ(laid.root()->layoutState, kMfsClean);
}

TEST(MfsLayout, DrawRestoresTheDevice) {
  Laid laid("<H<SW2<T'a'>></<T'1'><T'2'>>>");
  const FontSpec before = laid.surface.CurrentFont();
  laid.Draw(5, 30);
  EXPECT_EQ(laid.surface.CurrentFont(), before);
  // The fraction bar: a filled rectangle t pixels high, inset by the margin.
  const MfsNode* fraction = laid.root()->Child(1);
  const int x = 5 + fraction->x;
  const int y = 30 + fraction->y;
  bool barFound = false;
  for (const auto& op : laid.surface.ops)
    if (op.what == "fill" && op.x == x + 2 && op.x2 == x + fraction->metrics.width - 2 && op.y == y && op.y2 == y + 1)
      barFound = true;
  EXPECT_TRUE(barFound);
}

}  // namespace
}  // namespace plinthora
