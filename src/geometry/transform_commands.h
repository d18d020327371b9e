#pragma once
// The Transform commands: Translate, Rotate, Dilate (each with its dialog's values, kept with the
// sketch in Sketch::transformValues) and Reflect. The dialogs themselves belong to the desktop
// program; here their choices are plain values.

#include <functional>
#include <vector>

#include "core/construct.h"
#include "core/sketch.h"

namespace plinthora {

// Errors and questions of the Transform commands.

// The alert texts of a Transform result (items of the message list): title and message, or
// {-1, -1} for a result that is not one of them.
struct AlertItems {
  int title = -1;
  int message = -1;
};
[[nodiscard]] AlertItems TransformAlertItems(Result result);

enum class TransformKind { kTranslate, kRotate, kDilate, kReflect };

// Answers a question (114..119): true constructs anyway.
using TransformQuestion = std::function<bool(Result question)>;

// A distance of the dialogs in sketch units; an unset one is one unit of the sketch's distance unit
// (100 pixels when that unit is pixels).
[[nodiscard]] double DialogDistance(const Sketch& sketch, const std::optional<double>& distance);

// The variant (0..18) the dialog's choices select, given what is marked.
[[nodiscard]] int ChosenTransformVariant(const Sketch& sketch, TransformKind kind);

// Parents after the pre-image and construction data for one image of `variant`.
struct TransformArguments {
  std::vector<SketchObject*> parents;
  std::vector<std::uint32_t> data;
  Result warning = kOk;  // the question that was answered with "construct anyway", if any
};
// Reads the marked objects and the dialog values. Failures: 111..113, 120, 121 (not silent), and a
// question whose object is missing altogether; a pending question is put to `ask` unless silent,
// and declining gives kErrCancelled.
[[nodiscard]] Result PrepareTransformArguments(Sketch& sketch, int variant, bool silent, const TransformQuestion& ask,
                                               TransformArguments& arguments);

// The centre for rotation or dilation: the marked one when it exists, otherwise one chosen (and
// shown and marked): the origin of the marked coordinate system, the vertex of the marked angle or
// the common point of the marked ratio, else the point nearest the window's centre, else a new
// free point there.
[[nodiscard]] SketchObject* MarkedCentre(Sketch& sketch, TransformKind kind);

struct TransformOptions {
  bool silent = false;   // no questions, no errors 120 and 121 (the dialogs' previews)
  bool preview = false;  // new images are faded and cannot be clicked
};
// Constructs one image per selected object as one undo step (duplicates found instead of made).
// The vector's start answers with the vector's end, the centre and the mirror answer for
// themselves (shown when hidden).
[[nodiscard]] BatchOutcome TransformSelection(Sketch& sketch, TransformKind kind, const TransformOptions& options,
                                              const TransformQuestion& ask);

}  // namespace plinthora
