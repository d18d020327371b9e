#pragma once
// The label routines the sketch core calls: giving a new object its default label, and re-placing
// the shown label of an object whose label follows its geometry (after the object is recomputed or
// shown again). They belong to the labels of formatted text, above the core; the registry defines
// the table with the other tables whose rows point at routines.

namespace plinthora {

struct Sketch;
struct SketchObject;

struct LabelRoutines {
  void (*assignDefault)(Sketch& sketch, SketchObject& object) = nullptr;
  void (*place)(SketchObject& object) = nullptr;
};

extern const LabelRoutines kLabelRoutines;

}  // namespace plinthora
