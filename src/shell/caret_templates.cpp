/*
 * Expands caret templates: literal runs are copied, and each code is sent to a CaretResolver as a
 * Measure followed, when its text is used, by a Write. One routine serves both passes:
 * MeasureCaretTemplate runs it with no output and no limit, and FormatCaretTemplate then sizes a
 * string and runs it again into that string. CaretTextResolver keeps the text from its last
 * Measure, so the Write after it copies that text without asking again.
 */
#include "shell/caret_templates.h"

#include <algorithm>
#include <new>

#include "shell/string_lists.h"

namespace plinthora {

namespace {

constexpr int kEllipsisItem = 30;  // of the miscellaneous list

// Copies into the output when there is one; `at` and `text` always lie under the limit.
void Put(std::span<char> output, std::size_t at, std::string_view text) {
  // The caller keeps at + text.size() within the limit, and the limit within output.size(); during
  // the measuring pass the output is empty and nothing is written.
  if (!output.empty()) std::copy(text.begin(), text.end(), output.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::size_t CaretTextResolver::Measure(CaretCode code) {
  // Write ignores its code and copies this cached text, so it is correct only when called right
  // after the Measure of the same code.
  text_ = textOf_(code);
  return text_.size();
}

void CaretTextResolver::Write(CaretCode /*code*/, std::span<char> out) {
  // At a cut, out is shorter than the text, so only its first out.size() bytes are copied.
  std::copy_n(text_.begin(), std::min(out.size(), text_.size()), out.begin());
}

std::size_t ExpandCaretTemplate(std::string_view caretTemplate, bool cutInsideCodes, std::size_t limit,
                                std::span<char> output, CaretResolver& resolver) {
  const bool writing = !output.empty();
  // Clamping keeps every write inside the output. A measuring call keeps kNoCaretLimit.
  if (writing) limit = std::min(limit, output.size());
  const std::string_view ellipsis = ListString(kListMisc, kEllipsisItem);
  const char separator = VariantSeparator();

  // A cut ends the expansion at the limit exactly, the ellipsis over its last bytes.
  auto finishAtLimit = [&]() -> std::size_t {
    // A limit shorter than the ellipsis shows only the ellipsis's start. For example, with a
    // 3-byte ellipsis and a limit of 2, its first 2 bytes go to offset 0.
    const std::size_t shown = std::min(ellipsis.size(), limit);
    Put(output, limit - shown, ellipsis.substr(0, shown));
    return limit;
  };

  std::size_t produced = 0;
  std::size_t next = 0;  // the first template byte not yet scanned
  char previousCode = 0;
  while (next < caretTemplate.size()) {
    const std::size_t caret = caretTemplate.find('^', next);
    const std::string_view literal =
        caretTemplate.substr(next, (caret == std::string_view::npos ? caretTemplate.size() : caret) - next);
    // produced never passes the limit, because each addition below is first checked against the
    // room left, so this subtraction cannot wrap.
    const std::size_t room = limit - produced;
    // Example: limit 10, 6 bytes produced, literal "abcdef". Its first 4 bytes are written, the
    // ellipsis overwrites the tail, and 10 is returned.
    if (literal.size() > room) {
      Put(output, produced, literal.substr(0, room));
      return finishAtLimit();
    }
    Put(output, produced, literal);
    produced += literal.size();
    // A caret with no character after it ends the expansion after the literal before it.
    if (caret == std::string_view::npos || caret + 1 == caretTemplate.size()) break;

    const char character = caretTemplate[caret + 1];
    next = caret + 2;
    int variant = 0;
    // "^A|b" gives code 'A' with variant 1, and next moves past the 'b'. A separator as the
    // template's last byte fails this test and is copied as a literal on the next turn.
    if (next + 1 < caretTemplate.size() && caretTemplate[next] == separator) {
      variant = caretTemplate[next + 1] - 'a';
      next += 2;
    }
    // The previous code is recorded even when that code was dropped.
    const CaretCode code = MakeCaretCode(character, previousCode, variant);
    previousCode = character;

    const std::size_t length = resolver.Measure(code);
    const std::size_t roomForCode = limit - produced;
    // This counts raw template bytes, including later carets, not their expansions.
    const std::size_t after = caretTemplate.size() - next;
    // Without cutting, with limit 20, 5 bytes produced, length 8 and 10 bytes after the code, the
    // room is 15 and 10 <= 7 fails, so the code is dropped. The && means the subtraction runs only
    // when length fits.
    const bool accepted = cutInsideCodes ? length <= roomForCode : length <= roomForCode && after <= roomForCode - length;
    if (accepted) {
      if (writing) resolver.Write(code, output.subspan(produced, length));
      produced += length;
    } else if (cutInsideCodes) {
      if (writing) resolver.Write(code, output.subspan(produced, roomForCode));
      return finishAtLimit();
    } else if (ellipsis.size() <= roomForCode) {
      Put(output, produced, ellipsis);
      produced += ellipsis.size();
    }
  }
  return produced;
}

std::size_t MeasureCaretTemplate(std::string_view caretTemplate, CaretResolver& resolver) {
  // With no limit every code is accepted, so the result is the full length.
  return ExpandCaretTemplate(caretTemplate, true, kNoCaretLimit, {}, resolver);
}

std::optional<std::string> FormatCaretTemplate(std::string_view caretTemplate, CaretResolver& resolver) {
  try {
    const std::size_t measured = MeasureCaretTemplate(caretTemplate, resolver);
    std::string text;
    // Keeps measured + margin from overflowing and from passing max_size.
    if (measured > text.max_size() - kCaretFillMargin) return std::nullopt;
    // The string's own terminator makes the buffer measured + 11 bytes.
    const std::size_t limit = measured + kCaretFillMargin;
    text.resize(limit);
    // The resolver is asked again in this pass. The string shrinks to the bytes produced.
    text.resize(ExpandCaretTemplate(caretTemplate, true, limit, text, resolver));
    return text;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<std::string> FormatListString(int list, int item, CaretResolver& resolver) {
  try {
    const std::string caretTemplate = LoadListString(list, item);
    return FormatCaretTemplate(caretTemplate, resolver);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace plinthora
