#pragma once
// Caret templates: texts of the string lists with codes ("^A is the midpoint of ^B.^#",
// "&Undo ^A^B ^C") that a resolver replaces at run time. What a code means belongs to the owner of
// the template; here is only the substitution. Lengths and limits count bytes of UTF-8 text.
//
// A caret is followed by one code character. "^A|b" asks code A in variant 1 (the letter after the
// variant separator, minus 'a'); a separator with nothing after it is literal text. A lone caret at
// the end of a template ends the expansion.
//
// Expansion runs twice: once without output to measure, then into a buffer of the measured size.
// The filling call takes a limit of the measured length + kCaretFillMargin (a buffer of
// measured + 11 bytes with its terminator): the margin lets a code that was measured keep fitting
// beside the template text that follows it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace plinthora {

inline constexpr std::size_t kNoCaretLimit = std::numeric_limits<std::size_t>::max();
inline constexpr std::size_t kCaretFillMargin = 10;

// One code of a template as the resolver sees it. `word` carries the code character in its low byte
// and the code character before it in the template (0 for the first code) in its high byte, so a
// resolver can tell "^B ^A" from "^C ^A".
struct CaretCode {
  std::uint16_t word = 0;
  int variant = 0;  // the variant letter minus 'a'; 0 without one

  [[nodiscard]] constexpr char Code() const { return static_cast<char>(word & 0xFF); }
  [[nodiscard]] constexpr char PreviousCode() const { return static_cast<char>(word >> 8); }
};

[[nodiscard]] constexpr CaretCode MakeCaretCode(char code, char previousCode, int variant = 0) {
  return {static_cast<std::uint16_t>((static_cast<unsigned char>(previousCode) << 8) | static_cast<unsigned char>(code)),
          variant};
}

// Gives the text of each code. Every code is measured first; Write follows only right after the
// Measure of the same code, when its text (or, at the limit, the start of it) goes into the output.
class CaretResolver {
 public:
  virtual ~CaretResolver() = default;
  // The length of the code's text.
  [[nodiscard]] virtual std::size_t Measure(CaretCode code) = 0;
  // Writes the first out.size() bytes of that text; out.size() never exceeds what Measure answered.
  virtual void Write(CaretCode code, std::span<char> out) = 0;
};

// A resolver from a function that gives a code's whole text, asked once per code and pass.
class CaretTextResolver final : public CaretResolver {
 public:
  using TextOf = std::function<std::string(CaretCode)>;
  explicit CaretTextResolver(TextOf textOf) : textOf_(std::move(textOf)) {}

  [[nodiscard]] std::size_t Measure(CaretCode code) override;
  void Write(CaretCode code, std::span<char> out) override;

 private:
  TextOf textOf_;
  std::string text_;  // the text of the code measured last
};

// Expands `caretTemplate` and answers the number of bytes produced (the output is not terminated).
// With an empty `output` nothing is written: measuring passes no limit (kNoCaretLimit). With an
// output the limit is at most output.size().
//
// Literal text is copied while it fits under the limit; a cut literal ends the expansion with the
// ellipsis (list 3 item 30) over the last bytes before the limit, so the output is exactly `limit`
// long. A code's text is taken under one of two rules:
// - cutInsideCodes: when it fits in the room left; otherwise it is cut at the limit and the
//   expansion ends with the ellipsis as for a literal.
// - otherwise: only when it and every template byte after the code fit in the room left; else the
//   code is dropped, the ellipsis stands in its place when the ellipsis still fits, and the
//   expansion goes on.
[[nodiscard]] std::size_t ExpandCaretTemplate(std::string_view caretTemplate, bool cutInsideCodes, std::size_t limit,
                                              std::span<char> output, CaretResolver& resolver);

// The measuring call: the length of the whole expansion.
[[nodiscard]] std::size_t MeasureCaretTemplate(std::string_view caretTemplate, CaretResolver& resolver);

// Measures the template and fills a buffer of the measured size (limit measured + kCaretFillMargin,
// codes cut at the limit); none when memory runs out.
[[nodiscard]] std::optional<std::string> FormatCaretTemplate(std::string_view caretTemplate, CaretResolver& resolver);

// The same for item `item` of string list `list`, loaded as into a caller buffer of the default
// capacity.
[[nodiscard]] std::optional<std::string> FormatListString(int list, int item, CaretResolver& resolver);

}  // namespace plinthora
