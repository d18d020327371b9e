/*
 * Turns a hint record into status-bar text. It looks up the template string for the hint's list
 * and code, then replaces each caret code with the kind name, the count or the selection's kind
 * name. Absent hints and the clear prompt give empty text.
 */
#include "display/hints.h"

#include <string_view>

#include "core/kind_table.h"

namespace plinthora {

namespace {

std::string KindText(Kind kind, int count) { return kind != Kind::kNone ? KindName(kind, count > 1, 0) : std::string(); }

}  // namespace

std::string HintText(const Hint& hint) {
  if (hint.list < 0) return {};
  if (hint.list == kListToolPrompts && hint.code == kPromptClear) return {};
  const std::string_view templ = ListString(hint.list, hint.code);
  const std::string a = KindText(hint.kind, hint.count);
  const std::string b = hint.count > 1 ? std::to_string(hint.count) : std::string();
  const std::string c = KindText(hint.selectionKind, hint.selectionCount);
  std::string text;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    // A caret that is not followed by A, B or C is copied unchanged. A caret at the very end is
    // also kept, so "^D" stays "^D".
    if (templ[i] != '^' || i + 1 >= templ.size() || templ[i + 1] < 'A' || templ[i + 1] > 'C') {
      text += templ[i];
      continue;
    }
    const std::string& value = templ[i + 1] == 'A' ? a : templ[i + 1] == 'B' ? b : c;
    text += value;
    ++i;
    // An empty code takes the space after it along ("Select ^B ^A" reads "Select Point").
    if (value.empty() && i + 1 < templ.size() && templ[i + 1] == ' ') ++i;
  }
  return text;
}

}  // namespace plinthora
