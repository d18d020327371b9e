/*
 * Runs the iteration statements Iterate, TerminalPoint and depth. Iterate reads a depth, one or
 * more bracketed maps of seed -> image, and options. It lays the maps out as rows with one cell
 * per seed and checks that every image depends on the seeds. It then lets KeptMaps drop useless
 * maps, checks that each image is of its seed's sort, and asks CreateIterationRule for the rule.
 * The rule's shown images are selected, and the rule and its images are returned in that order.
 * TerminalPoint and depth resolve a name to iterated images or to their rule before calling the
 * engine.
 */
#include "cli/script_iterate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/recompute.h"
#include "geometry/iteration.h"

namespace plinthora::cli {

namespace {

// Only spaces and tabs are trimmed, and an all-blank text gives an empty string.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// Wraps a bare name as a name argument, so the lookup and its error messages are the same as for
// script arguments.
SketchObject* NamedObject(ScriptContext& ctx, const std::string& name) {
  ScriptValue value;
  value.type = ScriptValue::Type::kName;
  value.text = name;
  return ArgObject(ctx, value);
}

// One map "[S1 -> I1, S2 -> I2]" as (seed, image) pairs.
bool ParseMap(ScriptContext& ctx, const std::string& group, std::vector<std::pair<SketchObject*, SketchObject*>>& pairs) {
  // The loop also runs when at equals the size, so the cell after the last comma is read. "A -> B,
  // C -> D" gives the cells "A -> B" and "C -> D".
  std::size_t at = 0;
  while (at <= group.size()) {
    const std::size_t comma = std::min(group.find(',', at), group.size());
    const std::string cell = Trimmed(std::string_view(group).substr(at, comma - at));
    at = comma + 1;
    // An empty group gives an empty first cell at the end with no pairs, so the map is accepted
    // with no pairs. A trailing comma, as in "A -> B,", leaves an empty cell after a pair and is
    // an error.
    if (cell.empty()) {
      if (comma >= group.size() && pairs.empty()) break;
      ctx.error = "expected SEED -> IMAGE in [" + group + "]";
      return false;
    }
    const std::size_t arrow = cell.find("->");
    if (arrow == std::string::npos) {
      ctx.error = "expected SEED -> IMAGE, not " + cell;
      return false;
    }
    // The seed is the text before "->" and the image the text after it, so "A->B" needs no spaces.
    SketchObject* seed = NamedObject(ctx, Trimmed(std::string_view(cell).substr(0, arrow)));
    if (seed == nullptr) return false;
    SketchObject* image = NamedObject(ctx, Trimmed(std::string_view(cell).substr(arrow + 2)));
    if (image == nullptr) return false;
    pairs.emplace_back(seed, image);
  }
  return true;
}

// The objects a name binds (a rule's name binds the rule and its images).
std::vector<SketchObject*> Named(ScriptContext& ctx, const ScriptValue& arg) {
  if (arg.type != ScriptValue::Type::kName) {
    ctx.error = "expected the name of an object, not " + arg.text;
    return {};
  }
  std::vector<SketchObject*> objects = ctx.runner.Lookup(arg.text);
  if (objects.empty()) ctx.error = "unknown name " + arg.text;
  return objects;
}

}  // namespace

bool MakeIteration(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  if (args.size() < 2) {
    ctx.error = "Iterate(DEPTH, [SEED -> IMAGE, ...], ...)";
    return false;
  }
  CreateRuleRequest request;
  if (args[0].type == ScriptValue::Type::kNumber) {
    // The depth must be a whole number from 1. It is capped at 4e9 to fit uint32, so 1e10 becomes
    // 4000000000.
    if (args[0].number < 1 || args[0].number != std::floor(args[0].number)) {
      ctx.error = "the depth is a whole number from 1";
      return false;
    }
    request.depth = static_cast<std::uint32_t>(std::min(args[0].number, 4.0e9));
  } else {
    // Otherwise the depth comes from an object carrying a measurement.
    request.depthValue = ArgObject(ctx, args[0]);
    if (request.depthValue == nullptr) return false;
    if (MeasurementIf(request.depthValue->payload) == nullptr) {
      ctx.error = args[0].text + " is no value";
      return false;
    }
  }
  std::vector<std::vector<std::pair<SketchObject*, SketchObject*>>> maps;
  std::optional<bool> nonPointOnly;
  std::size_t i = 1;
  // Map groups must come right after the depth, and the first argument that is not a group starts
  // the options.
  for (; i < args.size() && args[i].type == ScriptValue::Type::kGroup; ++i) {
    maps.emplace_back();
    if (!ParseMap(ctx, args[i].text, maps.back())) return false;
  }
  if (maps.empty()) {
    ctx.error = "Iterate needs at least one map [SEED -> IMAGE, ...]";
    return false;
  }
  for (; i < args.size(); ++i) {
    const std::string& option = args[i].text;
    if (args[i].type != ScriptValue::Type::kName) {
      ctx.error = "unexpected argument " + option;
      return false;
    }
    // Options may repeat. For points and nonpoints, the last one given wins.
    if (option == "final") request.finalOnly = true;
    else if (option == "random") request.randomPlacement = true;
    else if (option == "points") nonPointOnly = false;
    else if (option == "nonpoints") nonPointOnly = true;
    else {
      ctx.error = "unknown option " + option + " (final, random, points, nonpoints)";
      return false;
    }
  }
  // The seeds in order of first appearance; every map has a cell for each.
  for (const auto& map : maps)
    for (const auto& [seed, image] : map)
      if (std::find(request.seeds.begin(), request.seeds.end(), seed) == request.seeds.end()) request.seeds.push_back(seed);
  // There is one row per map and one column per seed, with null where a map leaves a seed out. For
  // example, [A -> B] and [C -> D] give seeds A, C and rows [B, null], [null, D]. If a seed
  // appears twice in one map, its later image wins.
  std::vector<std::vector<SketchObject*>> cells;
  for (const auto& map : maps) {
    std::vector<SketchObject*> row(request.seeds.size(), nullptr);
    for (const auto& [seed, image] : map)
      row[static_cast<std::size_t>(std::find(request.seeds.begin(), request.seeds.end(), seed) - request.seeds.begin())] = image;
    cells.push_back(std::move(row));
  }
  // As the dialog takes them: an image is a seed or depends on the seeds.
  std::vector<const SketchObject*> driven(request.seeds.begin(), request.seeds.end());
  // This is a single pass: an object joins only if one of its parents was added before it is
  // visited. Deeper descendants are therefore found only when the sketch lists parents before
  // their children.
  for (const SketchObject* object : ctx.sketch.Objects())
    if (std::any_of(object->parents.begin(), object->parents.end(), [&](const SketchObject* parent) {
          return std::find(driven.begin(), driven.end(), parent) != driven.end();
        }))
      driven.push_back(object);
  for (const auto& row : cells)
    for (const SketchObject* image : row)
      if (image && std::find(driven.begin(), driven.end(), image) == driven.end()) {
        ctx.error = image->objectClass == ObjectClass::kPoint
                        ? "image points must be points that depend on the pre-image points"
                        : "image values must be values that depend on the pre-image values";
        return false;
      }
  // KeptMaps decides which rows remain, and none remaining is an error.
  request.maps = KeptMaps(request.seeds, cells);
  if (request.maps.empty()) {
    ctx.error = "iterating this mapping produces no new images";
    return false;
  }
  // Several maps show only their non-point images unless asked otherwise.
  request.nonPointOnly = nonPointOnly.value_or(request.maps.size() > 1);
  for (const auto& map : request.maps) {
    for (std::size_t j = 0; j < map.size(); ++j) {
      const bool seedIsPoint = request.seeds[j]->objectClass == ObjectClass::kPoint;
      // The sorts must match cell by cell: a point for a point, and a measurement payload for a
      // measurement payload.
      if (seedIsPoint != (map[j]->objectClass == ObjectClass::kPoint) ||
          (MeasurementIf(request.seeds[j]->payload) != nullptr) != (MeasurementIf(map[j]->payload) != nullptr)) {
        ctx.error = "an image must be of its seed's sort (a point for a point, a value for a value)";
        return false;
      }
    }
  }
  const CreateRuleOutcome outcome = CreateIterationRule(ctx.sketch, request);
  ctx.result = outcome.result;
  if (IsFailure(outcome.result)) {
    ctx.error = "the rule could not be made";
    return false;
  }
  // A success without a rule means nothing shown depends on the seeds.
  if (outcome.rule == nullptr) {
    ctx.error = "nothing shown depends on the seeds: the rule makes no iterated images";
    return false;
  }
  // The selection is replaced by the images that exist and are shown.
  DeselectAll(ctx.sketch);
  for (SketchObject* image : outcome.images)
    if (image->Exists() && image->IsShown()) Select(ctx.sketch, *image);
  // made lists the rule first, then every image, hidden ones included.
  made.push_back(outcome.rule);
  made.insert(made.end(), outcome.images.begin(), outcome.images.end());
  return true;
}

bool MakeTerminalPoint(ScriptContext& ctx, std::span<const ScriptValue> args, std::vector<SketchObject*>& made) {
  if (args.size() != 1) {
    ctx.error = "TerminalPoint(IMAGE)";
    return false;
  }
  std::vector<SketchObject*> images;
  // Keeps only the iterated images whose first parent is a point. An error left by Named is kept
  // over the generic message.
  for (SketchObject* object : Named(ctx, args[0]))
    if (RuleOfImage(*object) && object->Parent(0)->objectClass == ObjectClass::kPoint) images.push_back(object);
  if (images.empty()) {
    if (ctx.error.empty()) ctx.error = args[0].text + " names no iterated image of a point";
    return false;
  }
  // ConstructTerminalPoints works on the selection, so the selection is set to exactly these
  // images first.
  DeselectAll(ctx.sketch);
  for (SketchObject* image : images) Select(ctx.sketch, *image);
  const BatchOutcome outcome = ConstructTerminalPoints(ctx.sketch);
  ctx.result = outcome.result;
  if (IsFailure(outcome.result) || outcome.results.empty()) {
    ctx.error = "the terminal point could not be made";
    return false;
  }
  made = outcome.results;
  return true;
}

bool CommandDepth(ScriptContext& ctx, std::span<const ScriptValue> args) {
  if (args.size() != 2) {
    ctx.error = "depth RULE N";
    return false;
  }
  SketchObject* rule = nullptr;
  // A name can bind a rule together with its images. Each object is traced to its rule, and they
  // must all agree.
  for (SketchObject* object : Named(ctx, args[0])) {
    SketchObject* owner = object->objectClass == ObjectClass::kIterationRule ? object : RuleOfImage(*object);
    if (owner && rule && owner != rule) {
      ctx.error = args[0].text + " names more than one rule";
      return false;
    }
    if (owner) rule = owner;
  }
  if (rule == nullptr) {
    if (ctx.error.empty()) ctx.error = args[0].text + " is no iteration rule";
    return false;
  }
  const std::optional<double> depth = ArgNumber(ctx, args[1]);
  if (!depth) return false;
  if (*depth < 1 || *depth != std::floor(*depth)) {
    ctx.error = "the depth is a whole number from 1";
    return false;
  }
  // Caps the depth at 4e9, as Iterate does.
  ctx.result = SetRuleProperty(ctx.sketch, *rule, RuleProperty::kDepth, static_cast<std::int64_t>(std::min(*depth, 4.0e9)));
  return !IsFailure(ctx.result);
}

}  // namespace plinthora::cli
