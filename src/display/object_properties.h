#pragma once
// The Object and Label pages of an object's Properties: what they show, and applying what the user
// changed there. Each change is made as the command that makes it elsewhere (its own undo step).

#include <string>
#include <vector>

#include "core/result.h"
#include "presentation/animate_targets.h"
#include "presentation/buttons.h"

namespace plinthora {

struct Sketch;
struct SketchObject;

struct ObjectProperties {
  // Object page.
  std::string description;  // the object's sentence, with the reason when it does not exist
  bool hidden = false;
  bool selectable = true;   // the arrow can select it
  std::vector<SketchObject*> parents;   // distinct, in parent order
  std::vector<SketchObject*> children;  // distinct, in construction order
  // Label page: offered for objects that draw a label.
  bool labelPage = false;
  std::string label;
  bool labelShown = false;
  // The use-label flag and its check box's text ("Use Label In Custom Tools" for sketch objects:
  // the label goes with the object into a custom tool).
  bool useLabel = false;
  std::string useLabelText;
  // The button page (Hide/Show, Move, Scroll, Link, Presentation): offered for action buttons.
  bool buttonPage = false;
  ButtonSettings button;
  std::size_t buttonActions = 0;  // presentations: how many actions it presents
  std::size_t documentPages = 1;
  // Link buttons: the names of each page's buttons, in the order the link's button on arrival
  // counts them (its time: 0 none, n the n-th button of the target page).
  std::vector<std::vector<std::string>> pageButtons;
  // The Animate page of an animate button: its targets, what each does, and the sentence for it.
  std::vector<SketchObject*> animateObjects;
  std::vector<AnimateTarget> animateTargets;
  std::vector<std::string> animateSentences;
};

[[nodiscard]] ObjectProperties ReadProperties(Sketch& sketch, SketchObject& object);

// Applies the fields of `wanted` that differ from the object's present properties: the label text
// (a user label), showing or hiding the label, hiding or showing the object, whether the arrow can
// select it, a button's settings (one "Change" step). kErrCancelled when nothing differs; the first failure stops the rest.
[[nodiscard]] Result ApplyProperties(Sketch& sketch, SketchObject& object, const ObjectProperties& wanted);

}  // namespace plinthora
