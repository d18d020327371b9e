#pragma once
// Object descriptions: one sentence per object ("Point C is the midpoint of Segment AB."), from a
// caret template of the descriptions list whose codes name the object, its parents and the amounts
// stored in its construction data, followed by the reason when the object does not exist.
//
// Codes of a description template (the object O, its parents P1, P2, ...):
//   A  O with its kind name ("Point C"; "^A|b" gives "a point C")    a  O's label
//   B, C, ... Pn with its kind name                                   b, c, ... Pn's label
//   #  why O does not exist (nothing when it exists or while a custom tool is matching it)
//   1, 2, 3 distances, 4 an angle (each as typed, with its unit), 5, 6, 7 plain numbers (5 a fixed
//   ratio), 8 a ratio as a percentage, 9 and 0 the ends of a domain
//   X  the number of parents of the first parent's class (vertices, merged texts)
//   x  the number of parents                 Y  the kind common to all parents (plural for several)
//   Z  the object's value or definition as text
// Codes of objects this program does not build yet give nothing.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/sketch.h"

namespace plinthora {

// Items of the descriptions list that stand for a choice made from the object.
inline constexpr int kFirstDescriptionSelector = 106;

// The item of the descriptions list (and of the script steps list) for the object; `forScript`
// picks the script's variants where they differ.
[[nodiscard]] int DescriptionItem(const Sketch& sketch, const SketchObject& object, bool forScript);

// The text of one description code for `object`.
[[nodiscard]] std::string DescriptionCodeText(Sketch& sketch, SketchObject& object, char code, int variant);

// The object's description; none when memory runs out.
[[nodiscard]] std::optional<std::string> DescribeObject(Sketch& sketch, SketchObject& object);

// The non-existence sentence of the object ("^#"): empty when it exists.
[[nodiscard]] std::string NonExistenceReason(Sketch& sketch, SketchObject& object);

// The object named with its kind in form `form` ("Point C", "a point C"); only the kind name when
// the object has no label.
[[nodiscard]] std::string ObjectNameWithKind(Sketch& sketch, SketchObject& object, int form);

// Typed arguments of the simple expander: "^A" takes entry 0, "^B" entry 1, and so on.
struct CaretListItem {
  int list = 0;
  int item = 0;
};
struct CaretKindName {
  Kind kind = Kind::kNone;
  bool plural = false;
};
struct CaretObjectName {
  SketchObject* object = nullptr;
};
struct CaretObjectLabel {
  SketchObject* object = nullptr;
};
using CaretArgument = std::variant<std::string, CaretListItem, CaretKindName, CaretObjectName, CaretObjectLabel>;

// Fills `caretTemplate` from `arguments` into at most `size` bytes; substitutions that would not fit
// (with the template text after them) are dropped. Codes without an argument give nothing; a form
// letter ("^A|b") chooses the form of kind names.
[[nodiscard]] std::string FillCaretArguments(Sketch& sketch, std::string_view caretTemplate,
                                             std::span<const CaretArgument> arguments, std::size_t size);

}  // namespace plinthora
