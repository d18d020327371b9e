#pragma once
// Object descriptions: every object describes itself in one sentence ("Point C is the midpoint of
// Segment AB."), made from a caret template of the descriptions list chosen by its construction.
// The codes of a description name the object ("^A" with its kind, "^a" its label alone), its
// parents ("^B", "^C", ... with their kinds; "^b", "^c", ... their labels), counts of its parents
// ("^x" all of them, "^X" those of its one category: polygon vertices, merged texts), the kind they
// share ("^Y"), the amounts kept in its construction data ("^1" a horizontal or polar distance,
// "^2" a vertical distance, "^4" an angle, each with the unit it was typed in; "^5" a ratio, "^8" the
// ratio as a percentage), and "^#" the reason it does not exist, when it does not. Naming an object
// in a description gives it a label when it has none, as any text naming it does.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/kind_table.h"
#include "core/sketch.h"

namespace plinthora {

// The item of the descriptions list (or, for a script step, of the script steps list) for the
// object: its construction's item, or, for the selectors (items above 105), the item they choose for
// this object. An iteration rule is taken to have one mapping, a colouring by three values to be RGB.
[[nodiscard]] int DescriptionItem(const SketchObject& object, bool forScript = false);

// The object named with its kind in form `form` (0 "Point C", 1 "a point C"): the kind name, a space
// and the label; the kind name alone when the label is empty.
[[nodiscard]] std::string NameWithKind(Sketch& sketch, const SketchObject& object, int form = 0);

// The reason the object does not exist, as the sentence that ends its description (" It does not
// currently exist because ..."); empty when it exists or belongs to a tool.
[[nodiscard]] std::string NonExistenceSentence(Sketch& sketch, const SketchObject& object);

// One argument of FillCaretArguments, addressed by its code letter ("^A" the first, "^B" the
// second, ...); the form of a kind name comes from the code's variant ("^A|b").
struct CaretArgument {
  enum class Type { kText, kListItem, kKindName, kObjectName, kObjectLabel };
  Type type = Type::kText;
  std::string text;                    // kText
  int list = 0, item = 0;              // kListItem
  Kind kind = Kind::kNone;             // kKindName
  bool plural = false;                 // kKindName
  const SketchObject* object = nullptr;  // kObjectName, kObjectLabel
  int labelLevel = 2;                  // kObjectLabel: the source the label is raised to first
};

// Fills the template's codes from the arguments into a text of at most `size` - 1 bytes (a buffer
// of `size` bytes with its terminator): a substitution that would not fit is dropped, literal text
// stops where the buffer ends, and a code without an argument gives nothing.
[[nodiscard]] std::string FillCaretArguments(Sketch& sketch, std::string_view caretTemplate,
                                             std::span<const CaretArgument> arguments, std::size_t size);

// The object's description; none when memory runs out.
[[nodiscard]] std::optional<std::string> DescribeObject(Sketch& sketch, const SketchObject& object);

}  // namespace plinthora
