#include "text/labels.h"

namespace plinthora {

void EnsureLabel(Sketch& sketch, SketchObject& object, LabelSource level, std::string_view userText) {
  if (object.label.source >= level) return;
  if (level == kLabelUser) {
    object.label.source = kLabelUser;
    SetLabelText(sketch, object, userText, true);
  }
}

std::string LabelText(Sketch&, SketchObject& object) { return object.label.text; }

void SetLabelText(Sketch&, SketchObject& object, std::string_view text, bool) {
  if (object.label.text == text) return;
  object.label.text.assign(text);
}

}  // namespace plinthora
