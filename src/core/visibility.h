#pragma once
// Showing and hiding objects. A shown object is recomputed at once: while hidden it may have missed
// changes that only shown objects follow.

#include <cstdint>

namespace plinthora {

struct Sketch;
struct SketchObject;

// Sets the object's visibility state (0 shown, 1 the ordinary hidden state the sketch counts);
// an object outside the sketch only takes the state.
void SetVisibility(Sketch& sketch, SketchObject& object, std::int32_t state, bool notify);

}  // namespace plinthora
