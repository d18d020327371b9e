#include "shell/caret_templates.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>
#include <vector>

#include "shell/string_lists.h"

namespace plinthora {
namespace {

// Answers each code character with a fixed text and records every call.
class RecordingResolver final : public CaretResolver {
 public:
  struct Call {
    bool write;
    CaretCode code;
    std::size_t size;  // the answer of a Measure, the room given to a Write
  };

  explicit RecordingResolver(std::map<char, std::string> texts) : texts_(std::move(texts)) {}

  std::size_t Measure(CaretCode code) override {
    const std::size_t size = TextOf(code).size();
    calls.push_back({false, code, size});
    return size;
  }
  void Write(CaretCode code, std::span<char> out) override {
    calls.push_back({true, code, out.size()});
    const std::string text = TextOf(code);
    ASSERT_LE(out.size(), text.size());
    std::copy_n(text.begin(), out.size(), out.begin());
  }

  std::vector<Call> calls;

 private:
  std::string TextOf(CaretCode code) const {
    auto it = texts_.find(code.Code());
    return it == texts_.end() ? std::string() : it->second;
  }
  std::map<char, std::string> texts_;
};

// Expands into a buffer one byte longer than the limit, whose last byte must stay untouched; the
// same expansion without output must measure the same length.
std::string ExpandWithLimit(std::string_view caretTemplate, bool cutInsideCodes, std::size_t limit,
                            CaretResolver& resolver) {
  std::string buffer(limit + 1, '#');
  const std::size_t produced =
      ExpandCaretTemplate(caretTemplate, cutInsideCodes, limit, std::span<char>(buffer).first(limit), resolver);
  EXPECT_EQ(buffer[limit], '#') << "written past the limit";
  EXPECT_EQ(ExpandCaretTemplate(caretTemplate, cutInsideCodes, limit, {}, resolver), produced)
      << "measuring with the limit disagrees with filling";
  buffer.resize(produced);
  return buffer;
}

std::string Expand(std::string_view caretTemplate, CaretResolver& resolver) {
  const std::optional<std::string> text = FormatCaretTemplate(caretTemplate, resolver);
  EXPECT_TRUE(text.has_value());
  return text.value_or(std::string());
}

TEST(CaretTemplate, CodesAreReplacedAndALoneCaretEndsTheText) {
  RecordingResolver resolver({{'A', "M"}, {'B', "segment AB"}, {'#', ""}});
  EXPECT_EQ(Expand("^A is the midpoint of ^B.^#", resolver), "M is the midpoint of segment AB.");
  EXPECT_EQ(Expand("No codes at all.", resolver), "No codes at all.");
  EXPECT_EQ(Expand("", resolver), "");

  resolver.calls.clear();
  EXPECT_EQ(MeasureCaretTemplate("Halt here^", resolver), 9u);
  EXPECT_EQ(Expand("Halt here^", resolver), "Halt here");
  EXPECT_EQ(Expand("^A^", resolver), "M");
  EXPECT_EQ(Expand("^", resolver), "");
  // Of all these, only the code of "^A^" reached the resolver: measured, then measured and written.
  ASSERT_EQ(resolver.calls.size(), 3u);
  EXPECT_EQ(resolver.calls[0].code.Code(), 'A');
}

TEST(CaretTemplate, VariantLettersFollowTheSeparator) {
  CaretTextResolver kindName([](CaretCode code) { return std::string(VariantText("Point|a point|the point", code.variant)); });
  EXPECT_EQ(Expand("Select ^A.", kindName), "Select Point.");
  EXPECT_EQ(Expand("Select ^A|b.", kindName), "Select a point.");
  EXPECT_EQ(Expand("^A|c moves", kindName), "the point moves");
  // A separator with nothing after it is literal text, and the code keeps variant 0.
  EXPECT_EQ(Expand("^A|", kindName), "Point|");

  RecordingResolver resolver({});
  (void)MeasureCaretTemplate("^A|b^B|a^C|z^D", resolver);
  ASSERT_EQ(resolver.calls.size(), 4u);
  const int expected[] = {1, 0, 25, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(resolver.calls[i].code.variant, expected[i]);
  }
}

TEST(CaretTemplate, EachCodeCarriesThePreviousCodeInTheHighByte) {
  RecordingResolver resolver({});
  (void)MeasureCaretTemplate("^B ^A, then ^C|b ^A and ^A", resolver);
  ASSERT_EQ(resolver.calls.size(), 5u);
  const std::uint16_t expected[] = {0x0042, 0x4241, 0x4143, 0x4341, 0x4141};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(resolver.calls[i].code.word, expected[i]);
    EXPECT_EQ(resolver.calls[i].code.word, MakeCaretCode(resolver.calls[i].code.Code(),
                                                         resolver.calls[i].code.PreviousCode(), 0).word);
  }
  // A resolver can tell the two sequences apart.
  CaretTextResolver contextual([](CaretCode code) {
    if (code.Code() != 'A') return std::string("x");
    return std::string(code.PreviousCode() == 'B' ? "after B" : "alone");
  });
  EXPECT_EQ(Expand("^B ^A / ^C ^A", contextual), "x after B / x alone");
}

TEST(CaretTemplate, TheResolverMeasuresBeforeItWrites) {
  RecordingResolver resolver({{'A', "alpha"}, {'B', "beta"}});
  const std::size_t measured = MeasureCaretTemplate("^A and ^B", resolver);
  EXPECT_EQ(measured, 14u);
  ASSERT_EQ(resolver.calls.size(), 2u);
  EXPECT_FALSE(resolver.calls[0].write);
  EXPECT_FALSE(resolver.calls[1].write);

  resolver.calls.clear();
  EXPECT_EQ(Expand("^A and ^B", resolver), "alpha and beta");
  ASSERT_EQ(resolver.calls.size(), 6u) << "the measuring pass, then a Measure and a Write for each code";
  for (std::size_t i = 2; i < 6; i += 2) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(resolver.calls[i].write);
    EXPECT_TRUE(resolver.calls[i + 1].write);
    EXPECT_EQ(resolver.calls[i].code.word, resolver.calls[i + 1].code.word);
    EXPECT_EQ(resolver.calls[i].size, resolver.calls[i + 1].size);
  }
}

// Near the limit: "abcdef^Aghij" with ^A = "XYZ" is "abcdefXYZghij", 13 bytes.
TEST(CaretTemplate, CutsNearTheLimitEndInTheEllipsis) {
  ASSERT_EQ(ListString(kListMisc, 30), "...");
  struct Case {
    bool cutInsideCodes;
    std::size_t limit;
    std::string expected;
    const char* why;
  };
  const Case cases[] = {
      {true, 13, "abcdefXYZghij", "everything fits exactly"},
      {false, 13, "abcdefXYZghij", "the code and the text after it fit exactly"},
      {true, 5, "ab...", "a literal cut before the code"},
      {false, 5, "ab...", "a literal cut before the code"},
      {true, 8, "abcde...", "the code cut at the limit"},
      {true, 11, "abcdefXY...", "the code fits, the literal after it is cut"},
      {false, 11, "abcdef.....", "the code dropped for the ellipsis, then the literal after it cut"},
      {true, 2, "..", "a limit shorter than the ellipsis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cutInsideCodes ? "cut inside codes, " : "keep codes whole, ") + "limit " +
                 std::to_string(c.limit) + ": " + c.why);
    RecordingResolver resolver({{'A', "XYZ"}});
    const std::string text = ExpandWithLimit("abcdef^Aghij", c.cutInsideCodes, c.limit, resolver);
    EXPECT_EQ(text, c.expected);
    EXPECT_LE(text.size(), c.limit);
  }
}

TEST(CaretTemplate, CodesKeptWholeAreDroppedAndTheRestGoesOn) {
  RecordingResolver resolver({{'A', "a long name"}, {'B', "b"}, {'C', "XYZ"}, {'D', "WXYZ"}});
  // ^D and "gh" need 6 of the 5 left: the ellipsis stands for ^D and "gh" follows it to the limit.
  EXPECT_EQ(ExpandWithLimit("abcdef^Dgh", false, 11, resolver), "abcdef...gh");
  // ^A and the text after it cannot fit in 6: the ellipsis stands for it, and ^B still fits.
  EXPECT_EQ(ExpandWithLimit("^A^B", false, 6, resolver), "...b");
  // Cut inside codes instead, ^A fills the room and ends the text.
  EXPECT_EQ(ExpandWithLimit("^A^B", true, 6, resolver), "a l...");
  // A dropped code at the end, with no room for the ellipsis: the text stays short of the limit.
  EXPECT_EQ(ExpandWithLimit("abc^C", false, 5, resolver), "abc");
  // A dropped code is measured but never written.
  resolver.calls.clear();
  (void)ExpandWithLimit("abc^C", false, 5, resolver);
  for (const RecordingResolver::Call& call : resolver.calls) EXPECT_FALSE(call.write);
}

// Filling with the limit of the measured length + 10 gives the measured text under both rules, for
// every template of the lists that use caret codes.
TEST(CaretTemplate, FillingWithTheMeasuredLimitGivesTheMeasuredLength) {
  CaretTextResolver resolver([](CaretCode code) { return std::string("<") + code.Code() + ">"; });
  int templates = 0;
  for (int list : {kListMenuItems, kListDescriptions, kListReasons, kListToolPrompts, kListTrackingHints, kListMotion}) {
    const StringListRange range = kStringListTable[static_cast<std::size_t>(list)];
    for (int item = 0; item <= range.lastId - range.firstId; ++item) {
      const std::string_view caretTemplate = ListString(list, item);
      if (caretTemplate.find('^') == std::string_view::npos) continue;
      ++templates;
      SCOPED_TRACE("list " + std::to_string(list) + " item " + std::to_string(item) + ": " + std::string(caretTemplate));
      const std::size_t measured = MeasureCaretTemplate(caretTemplate, resolver);
      const std::string whole = Expand(caretTemplate, resolver);
      EXPECT_EQ(whole.size(), measured);
      EXPECT_EQ(whole.find('^'), std::string::npos);
      for (bool cutInsideCodes : {true, false}) {
        std::string buffer(measured + kCaretFillMargin + 1, '\0');
        const std::size_t produced = ExpandCaretTemplate(caretTemplate, cutInsideCodes, measured + kCaretFillMargin,
                                                         buffer, resolver);
        EXPECT_EQ(produced, measured);
        EXPECT_EQ(buffer.substr(0, produced), whole);
      }
    }
  }
  EXPECT_GT(templates, 20) << "the lists lost their caret templates";
}

TEST(CaretTemplate, ListStringsAreLoadedAndFilled) {
  CaretTextResolver resolver([](CaretCode code) { return std::string(code.Code() == 'A' ? "Circle" : ""); });
  // List 1 item 57 is "&Delete ^A".
  EXPECT_EQ(FormatListString(kListMenuItems, 57, resolver), std::optional<std::string>("&Delete Circle"));
  // An absent item is an empty template.
  EXPECT_EQ(FormatListString(kStringListCount, 0, resolver), std::optional<std::string>(""));
}

TEST(CaretTemplate, NoStringWhenMemoryRunsOut) {
  CaretTextResolver starved([](CaretCode) -> std::string { throw std::bad_alloc(); });
  EXPECT_EQ(FormatCaretTemplate("^A is here", starved), std::nullopt);
  EXPECT_EQ(FormatListString(kListMenuItems, 57, starved), std::nullopt);
  EXPECT_EQ(FormatCaretTemplate("no codes", starved), std::optional<std::string>("no codes"));
}

}  // namespace
}  // namespace plinthora
