#pragma once
// The object reference resolver: the parameters of description, label and script templates that
// name objects. It works on the object being described and its ordered parents:
//   "0".."9"         the object itself or a parent, by its decorated label; with several digits
//                    every one is rendered but only the last stays ("12" shows parent 2)
//   "L", "L|a".."f"  the label preceded by the kind name in that form where needed
//   "X", "Y"         the names of the horizontal and vertical coordinates
//   "d", "r"         a function's independent and dependent variable
//   "+"              the object's value
//   "R" + markup     the markup, parsed with this resolver and normalised as a unit
//   "@1".."@5"       lists of parents and of iteration mappings
//   "TA"             the object's angle, formatted with its angle unit
// Every other argument is a syntax error.

#include <optional>
#include <string_view>

#include "core/sketch_object.h"
#include "text/mfs_parse.h"

namespace plinthora {

struct Sketch;

// Function plot forms: which variables "d" and "r" name.
enum FunctionForm : int {
  kFormYOfX = 0,      // y = f(x)
  kFormXOfY = 1,      // x = f(y)
  kFormROfTheta = 2,  // r = f(theta)
  kFormThetaOfR = 3,  // theta = f(r)
};

// The resolver state. Resolvers of other templates (labels, measurement labels, script steps)
// derive from it and hand the arguments they do not know to ResolveObjectReference.
struct ObjectResolver : MfsResolver {
  ObjectResolver();

  const SketchObject* object = nullptr;  // the object being described
  const Sketch* sketch = nullptr;        // its page (kind overrides of a tool being applied); may be null
  int mappedItemCount = 0;               // n: items one iteration mapping maps
  int mappingCount = 0;                  // m: mappings of an iteration rule
  int functionForm = kFormYOfX;
  std::optional<double> angleValue;      // radians, for "TA"
  // Builds the object's value for "+" (a calculation's typeset expression); null: "+" is an
  // unknown argument.
  MfsResult (*valueNode)(const MfsResolver& resolver, const SketchObject& object, MfsNode* parent,
                         MfsNode** out) = nullptr;
};

// The parameter callback of ObjectResolver; `resolver` must be an ObjectResolver.
MfsResult ResolveObjectReference(MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver& resolver);

// An object as it is named inside other text: its decorated label, preceded when asked by its kind
// name in variant `form` (0 the title form "Point", 1 "a point", ...) and a space (the label rules
// are DecoratedLabelNode's, text/labels.h). With a sketch the object is first given a label when it
// has none.
MfsResult DecoratedLabel(const SketchObject& object, const Sketch* sketch, int form, bool withKindName,
                         MfsNode* parent, MfsNode** out);

// Whether the object's kind gets a decoration in text (segments, rays, lines, circles, triangles,
// arcs), so that its label alone says what it is.
[[nodiscard]] bool IsDecoratedKind(const SketchObject& object);

}  // namespace plinthora
