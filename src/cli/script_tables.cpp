// The rows of the script language: constructions by name and commands by their words.

#include <algorithm>
#include <ostream>

#include "cli/script.h"
#include "core/construct.h"
#include "core/construction_table.h"
#include "core/kind_table.h"
#include "core/recompute.h"
#include "core/undo.h"
#include "persistence/document.h"
#include "shell/result_table.h"

namespace plinthora::cli {

namespace {

bool ExpectCount(ScriptContext& ctx, std::span<const ScriptValue> args, std::size_t count) {
  if (args.size() == count) return true;
  ctx.error = "expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
              std::to_string(args.size());
  return false;
}

bool RequireKind(ScriptContext& ctx, const SketchObject* object, int kind, const ScriptValue& arg) {
  if (object == nullptr) return false;
  if (KindIs(object->kind, kind)) return true;
  ctx.error = arg.text + " is not " + KindName(kind, false, 1);
  return false;
}

// Constructs one object per call of `request` as one undo step, selecting the results.
bool MakeBatch(ScriptContext& ctx, std::vector<ConstructRequest> requests, std::vector<SketchObject*>& made) {
  auto maker = [&](Sketch& sketch, int i) { return Construct(sketch, std::move(requests[static_cast<std::size_t>(i)])); };
  BatchOutcome outcome =
      ConstructBatch(ctx.sketch, static_cast<int>(requests.size()), maker, kNameFromSelection, true, false);
  ctx.result = outcome.result;
  if (IsFailure(outcome.result)) {
    ctx.error = "the engine refused the construction (result " + std::to_string(outcome.result) + ")";
    return false;
  }
  made = std::move(outcome.results);
  return true;
}

bool MakeFreePoint(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  if (!ExpectCount(ctx, args, 2)) return false;
  auto x = ArgNumber(ctx, args[0]);
  auto y = x ? ArgNumber(ctx, args[1]) : std::nullopt;
  if (!x || !y) return false;
  auto maker = [&](Sketch& sketch, int) {
    ConstructRequest request;
    request.construction = 0;
    ConstructOutcome outcome = Construct(sketch, std::move(request));
    if (outcome.object) {
      outcome.object->point() = {*x, *y};
      if (auto refresh = OpsOf(*outcome.object).refreshScreenGeometry) refresh(*outcome.object);
    }
    return outcome;
  };
  BatchOutcome outcome = ConstructBatch(ctx.sketch, 1, maker, kNameFromSelection, true, false);
  ctx.result = outcome.result;
  if (IsFailure(outcome.result)) {
    ctx.error = "the engine refused the point (result " + std::to_string(outcome.result) + ")";
    return false;
  }
  made = std::move(outcome.results);
  return true;
}

// Segment, ray or line through two points.
template <int kConstruction>
bool MakeStraight(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  if (!ExpectCount(ctx, args, 2)) return false;
  SketchObject* a = ArgObject(ctx, args[0]);
  if (!RequireKind(ctx, a, kKindPoint, args[0])) return false;
  SketchObject* b = ArgObject(ctx, args[1]);
  if (!RequireKind(ctx, b, kKindPoint, args[1])) return false;
  if (a == b) {
    ctx.error = "the two points must be different";
    return false;
  }
  std::vector<ConstructRequest> requests(1);
  requests[0].construction = kConstruction;
  requests[0].parents = {a, b};
  return MakeBatch(ctx, std::move(requests), made);
}

constexpr int kSegment = 2;
constexpr int kLine = 67;
constexpr int kRay = 68;

constexpr ScriptConstruction kConstructions[] = {
    {"Point", MakeFreePoint},
    {"Segment", MakeStraight<kSegment>},
    {"Ray", MakeStraight<kRay>},
    {"Line", MakeStraight<kLine>},
};

// Resolves every argument to objects (a name may stand for several).
bool ArgObjects(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& objects) {
  for (const ScriptValue& arg : args) {
    if (arg.type != ScriptValue::Type::kName) {
      ctx.error = "expected the name of an object, not " + arg.text;
      return false;
    }
    std::vector<SketchObject*> named = ctx.runner.Lookup(arg.text);
    if (named.empty()) {
      ctx.error = "unknown name " + arg.text;
      return false;
    }
    objects.insert(objects.end(), named.begin(), named.end());
  }
  return true;
}

bool CommandDelete(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.empty()) {
    ctx.error = "delete what?";
    return false;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  DeselectAll(ctx.sketch);
  for (SketchObject* object : objects) Select(ctx.sketch, *object);
  ctx.result = DeleteSelection(ctx.sketch);
  return !IsFailure(ctx.result);
}

template <bool kShow>
bool CommandVisibility(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  if (args.empty()) {
    ctx.error = kShow ? "show what?" : "hide what?";
    return false;
  }
  if (!ArgObjects(ctx, args, objects)) return false;
  std::vector<SketchObject*> changed;
  for (SketchObject* object : objects) {
    if (object->IsShown() != kShow && std::find(changed.begin(), changed.end(), object) == changed.end())
      changed.push_back(object);
  }
  if (changed.empty()) return true;
  // Name the step after what it acts on.
  DeselectAll(ctx.sketch);
  for (SketchObject* object : changed) Select(ctx.sketch, *object);
  ctx.result = RecordObjects(ctx.sketch, kShow ? kActionShow : kActionHide, kNameFromSelection, changed,
                             kShow ? kEntryShowed : kEntryHid, true);
  return !IsFailure(ctx.result);
}

bool CommandSelect(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  for (SketchObject* object : objects) Select(ctx.sketch, *object);
  return true;
}

bool CommandDeselect(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.empty()) {
    DeselectAll(ctx.sketch);
    return true;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  for (SketchObject* object : objects) Deselect(ctx.sketch, *object);
  return true;
}

bool CommandPrint(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() == 2 && args[0].text == "menu" && args[0].type == ScriptValue::Type::kName) {
    if (args[1].text == "undo") {
      ctx.out << StepMenuText(ctx.sketch, StepMenu::kUndo) << "\n";
      return true;
    }
    if (args[1].text == "redo") {
      ctx.out << StepMenuText(ctx.sketch, StepMenu::kRedo) << "\n";
      return true;
    }
    ctx.error = "unknown menu " + args[1].text;
    return false;
  }
  if (args.empty()) {
    ctx.error = "print what?";
    return false;
  }
  std::vector<SketchObject*> objects;
  if (!ArgObjects(ctx, args, objects)) return false;
  for (SketchObject* object : objects) ctx.runner.PrintObject(ctx.out, *object);
  return true;
}

bool CommandList(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 0)) return false;
  for (SketchObject* object : ctx.sketch.Objects()) ctx.runner.PrintObject(ctx.out, *object);
  return true;
}

bool CommandSelection(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 0)) return false;
  for (SketchObject* object : SelectionArray(ctx.sketch)) ctx.runner.PrintObject(ctx.out, *object);
  return true;
}

template <Result (*kStep)(Sketch&)>
bool CommandStep(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (!ExpectCount(ctx, args, 0)) return false;
  ctx.result = kStep(ctx.sketch);
  if (ctx.result == kNothingToUndo) {
    ctx.error = "there is nothing to take back or do again";
    return false;
  }
  return !IsFailure(ctx.result);
}

// The text of a result for a message: its alert title and message.
std::string ResultText(Result code) {
  return std::string(ResultTitle(code)) + ": " + std::string(ResultMessage(code));
}

bool ExpectPath(ScriptContext& ctx, std::span<const ScriptValue> args, std::string& path) {
  if (args.size() != 1 || args[0].type != ScriptValue::Type::kText) {
    ctx.error = "expected one quoted file name";
    return false;
  }
  path = args[0].text;
  return true;
}

template <bool kHandheld>
bool CommandSave(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string path;
  if (!ExpectPath(ctx, args, path)) return false;
  ctx.result = SaveDocumentFile(ctx.runner.CurrentDocument(), path, kHandheld);
  if (IsFailure(ctx.result)) {
    ctx.error = "cannot save \"" + path + "\": error " + std::to_string(ctx.result) + ": " + ResultText(ctx.result);
    return false;
  }
  return true;
}

bool CommandOpen(ScriptContext& ctx, std::span<const ScriptValue> args) {
  std::string path;
  if (!ExpectPath(ctx, args, path)) return false;
  OpenedDocument opened;
  ctx.result = OpenDocumentFile(path, {&ctx.runner.CurrentDocument()}, opened);
  if (IsFailure(ctx.result)) {
    ctx.error = "cannot open \"" + path + "\": error " + std::to_string(ctx.result) + ": " + ResultText(ctx.result);
    return false;
  }
  ctx.runner.ReplaceDocument(std::move(opened.document));
  if (!opened.message.empty()) ctx.error = "message: " + opened.message;
  return true;
}

Result UndoEverything(Sketch& sketch) { return sketch.undo.LastDone() ? UndoAll(sketch) : kNothingToUndo; }
Result RedoEverything(Sketch& sketch) { return sketch.undo.NextRedo() ? RedoAll(sketch) : kNothingToUndo; }

constexpr ScriptCommand kCommands[] = {
    {"delete", CommandDelete},
    {"hide", CommandVisibility<false>},
    {"show", CommandVisibility<true>},
    {"select", CommandSelect},
    {"deselect", CommandDeselect},
    {"print", CommandPrint},
    {"list", CommandList},
    {"selection", CommandSelection},
    {"undo", CommandStep<Undo>},
    {"redo", CommandStep<Redo>},
    {"undo all", CommandStep<UndoEverything>},
    {"redo all", CommandStep<RedoEverything>},
    {"save", CommandSave<false>},
    {"save zy4", CommandSave<true>},
    {"open", CommandOpen},
};

}  // namespace

std::span<const ScriptConstruction> ScriptConstructions() { return kConstructions; }
std::span<const ScriptCommand> ScriptCommands() { return kCommands; }

}  // namespace plinthora::cli
