/*
 * Fills the Object, Label, button and Animate pages of an object's Properties, and applies what
 * the user changed there. ApplyProperties rereads the object with ReadProperties and compares each
 * field with the wanted copy, so labelPage and buttonPage come from the object as it is now, not
 * from the caller. Each differing field is changed by its own operation in a fixed order: label
 * text, label shown, use-label flag, hidden state, button settings, animate targets, selectable.
 * The first failure returns at once; the changes made before it stay.
 */
#include "display/object_properties.h"

#include <algorithm>
#include <new>

#include "core/recompute.h"
#include "core/sketch.h"
#include "core/undo.h"
#include "core/undo_steps.h"
#include "text/descriptions.h"
#include "shell/string_lists.h"
#include "text/labels.h"

namespace plinthora {

namespace {

constexpr int kUseLabelInCustomTools = 84;  // list 17: the check box's text for sketch objects

// Keeps first-occurrence order, so an object listed twice among the parents or children appears
// once.
void AddDistinct(std::vector<SketchObject*>& list, SketchObject* object) {
  if (std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

}  // namespace

ObjectProperties ReadProperties(Sketch& sketch, SketchObject& object) {
  ObjectProperties properties;
  // A description that cannot be made gives an empty string, not an error.
  properties.description = DescribeObject(sketch, object).value_or(std::string());
  properties.hidden = !object.IsShown();
  properties.selectable = object.selectable != 0;
  for (SketchObject* parent : object.parents) AddDistinct(properties.parents, parent);
  for (SketchObject* child : object.children) AddDistinct(properties.children, child);
  // A button's label is the text on its face: the page renames it.
  properties.labelPage = ClassDrawsLabel(object) || IsActionButton(object);
  if (properties.labelPage) {
    properties.label = LabelText(sketch, object);
    properties.labelShown = object.label.shown != 0;
    properties.useLabel = (object.label.setting & kLabelSettingUseLabel) != 0;
    properties.useLabelText = std::string(ListString(kListMotion, kUseLabelInCustomTools));
  }
  if (IsActionButton(object)) {
    properties.buttonPage = true;
    properties.button = SettingsOf(object);
    properties.buttonActions = object.ParentCount();
    // Falls back to 1 page when the sketch has no owning document.
    properties.documentPages = sketch.owner != nullptr ? sketch.owner->pages.size() : 1;
    const auto subtype = static_cast<ButtonSubtype>(properties.button.subtype);
    if ((subtype == ButtonSubtype::kPageLink || subtype == ButtonSubtype::kUrlLink) && sketch.owner != nullptr) {
      for (const auto& page : sketch.owner->pages) {
        // One list per page, even for a page with no buttons, so pageButtons[n] is page n; empty
        // when there is no owner.
        std::vector<std::string>& names = properties.pageButtons.emplace_back();
        for (SketchObject* o : page->Objects())
          if (IsActionButton(*o)) names.push_back(LabelText(*page, *o));
      }
    }
    if (properties.button.subtype == static_cast<std::int32_t>(ButtonSubtype::kAnimate)) {
      properties.animateTargets = AnimateTargetsOf(sketch, object);
      // animateTargets is read by parent position: entry i belongs to parent i.
      for (std::size_t i = 0; i < object.ParentCount(); ++i) {
        SketchObject* target = object.Parent(i);
        properties.animateObjects.push_back(target);
        properties.animateSentences.push_back(AnimateTargetSentence(sketch, *target, properties.animateTargets[i]));
      }
    }
  }
  return properties;
}

Result ApplyProperties(Sketch& sketch, SketchObject& object, const ObjectProperties& wanted) {
  try {
    const ObjectProperties present = ReadProperties(sketch, object);
    bool changed = false;
    // An empty wanted label leaves the label as it is; it never clears it.
    if (present.labelPage && !wanted.label.empty() && wanted.label != present.label) {
      const Result result = SetUserLabel(sketch, object, wanted.label);
      if (IsFailure(result)) return result;
      changed = true;
    }
    // A button's label is its face text, so showing or hiding it is not offered for buttons.
    if (present.labelPage && !present.buttonPage && wanted.labelShown != present.labelShown) {
      SketchObject* const objects[] = {&object};
      const Result result = ShowLabels(sketch, objects, wanted.labelShown);
      if (IsFailure(result)) return result;
      changed = true;
    }
    if (present.labelPage && wanted.useLabel != present.useLabel) {
      // Sets or clears only the use-label bit and keeps the other setting bits; this is not an
      // undo step, hence MarkChangedOutsideSteps.
      object.label.setting = wanted.useLabel ? static_cast<std::uint16_t>(object.label.setting | kLabelSettingUseLabel)
                                             : static_cast<std::uint16_t>(object.label.setting & ~kLabelSettingUseLabel);
      MarkChangedOutsideSteps(sketch);
      changed = true;
    }
    // Only the ordinary hidden state is the user's to change; other states belong to their owners.
    if (wanted.hidden != present.hidden && object.visibility <= 1) {
      const Result result = wanted.hidden
                                ? RecordObjects(sketch, kActionHide, kNameFromSelection, {&object}, kEntryHid, true)
                                : RecordObjects(sketch, kActionShow, kNameFromSelection, {&object}, kEntryShowed, true);
      if (IsFailure(result)) return result;
      changed = true;
    }
    if (present.buttonPage) {
      const ButtonSettings& a = wanted.button;
      const ButtonSettings& b = present.button;
      // Only these five fields are compared; a difference in any other field does not call
      // EditButton.
      if (a.subtype != b.subtype || a.options != b.options || a.time != b.time || a.target != b.target || a.url != b.url) {
        const Result result = EditButton(sketch, object, wanted.button);
        if (IsFailure(result)) return result;
        changed = true;
      }
      if (wanted.animateTargets != present.animateTargets) {
        const Result result = SetAnimateTargets(sketch, object, wanted.animateTargets);
        if (IsFailure(result)) return result;
        // Counts as a change only when the result is exactly kOk; any other non-failure result
        // adds nothing.
        changed = changed || result == kOk;
      }
    }
    if (wanted.selectable != present.selectable) {
      object.selectable = wanted.selectable ? 1 : 0;
      // An object that can no longer be selected is taken out of the selection.
      if (!wanted.selectable && object.IsSelected()) Deselect(sketch, object);
      MarkChangedOutsideSteps(sketch);
      NotifyChanged(sketch);
      changed = true;
    }
    return changed ? kOk : kErrCancelled;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace plinthora
