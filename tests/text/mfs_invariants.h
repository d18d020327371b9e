#pragma once
// What must hold for any markup, valid or not: shared by the corpus tests, the fixture replay and
// the fuzzer. Each check returns an empty text when everything holds, otherwise what broke.
//
// For markup that parses: writing gives markup that parses to an equal tree and writes the same
// again; normalising a reparsed tree twice changes nothing the second time; plain text counts and
// writes the same length; layout on the fixed-metrics surface gives boxes that hold their children.

#include <string>
#include <string_view>

#include "text/fixed_metrics_surface.h"
#include "text/mfs_layout.h"
#include "text/mfs_normalize.h"
#include "text/mfs_parse.h"
#include "text/mfs_write.h"
#include "text/object_reference.h"

namespace plinthora::fixtures {

// Resolves every parameter to a Text holding its argument in brackets.
struct EchoResolver : MfsResolver {
  EchoResolver() {
    parameter = [](MfsNode** out, std::string_view argument, MfsNode* parent, MfsResolver&) {
      std::string text = "[";
      text.append(argument);
      text += "]";
      *out = MfsNewText(parent, text);
      return *out != nullptr ? MfsOk : MfsNoMemory;
    };
  }
};

// An object reference resolver on a rule-like object with four labelled parents.
struct SampleObjects {
  SampleObjects() {
    std::vector<SketchObject*> parents;
    for (const char* label : {"A", "B[1]", "j", "m"}) {
      owned.push_back(AllocateObject(ObjectClass::kPoint, ObjectTemplate{}));
      owned.back()->kind = Kind::kPoint;
      owned.back()->label.text = label;
      parents.push_back(owned.back().get());
    }
    owned.push_back(AllocateObject(ObjectClass::kIterationRule, ObjectTemplate{}));
    owned.back()->parents = ObjectListHandle::FromSpan(std::span<SketchObject* const>(parents.data(), parents.size()));
    owned.back()->construction = Construction::kIterationRuleToDepth;
  }
  std::vector<ObjectPtr> owned;
};

inline ObjectResolver SampleResolver() {
  static SampleObjects objects;
  ObjectResolver resolver;
  resolver.object = objects.owned.back().get();
  resolver.mappedItemCount = 1;
  resolver.mappingCount = 2;
  resolver.angleValue = 0.5235987755982988;
  resolver.valueNode = [](const MfsResolver&, const SketchObject&, MfsNode* parent, MfsNode** out) {
    *out = MfsNewText(parent, "1.00");
    return *out != nullptr ? MfsOk : MfsNoMemory;
  };
  return resolver;
}

inline std::string CheckBoxes(const MfsNode& node) {
  if (node.metrics.caretCount < 0) return "negative caret count";
  if (node.kind == kMfsChoice) {
    const MfsNode* chosen = MfsSelectedAlternative(node);
    return chosen != nullptr ? CheckBoxes(*chosen) : std::string();
  }
  // Extra children of fixed-arity kinds are not placed; only the placed ones must fit.
  int placed = 1 << 30;
  switch (node.kind) {
    case kMfsFraction:
    case kMfsSuperscript:
    case kMfsSubscript: placed = 2; break;
    case kMfsParen:
    case kMfsSquareBracket:
    case kMfsBrace:
    case kMfsBars:
    case kMfsRadical: placed = 1; break;
    default: break;
  }
  int index = 0;
  for (const MfsNode* c = node.firstChild; c != nullptr && index < placed; c = c->nextSibling, ++index) {
    const MfsMetrics& m = c->metrics;
    // Offsets are 16-bit: beyond that range positions are clamped and boxes cannot be compared.
    const auto huge = [](const MfsMetrics& x) {
      return x.width > 30000 || x.boxAscent > 30000 || x.descent > 30000 || x.boxAscent < -30000 || x.descent < -30000;
    };
    if (huge(m) || huge(node.metrics)) continue;
    if (c->y - m.boxAscent < -node.metrics.boxAscent) return "child above its parent's box";
    if (c->y + m.descent > node.metrics.descent) return "child below its parent's box";
    if (c->x < 0 || c->x + m.width > node.metrics.width) return "child outside its parent's width";
    std::string inner = CheckBoxes(*c);
    if (!inner.empty()) return inner;
  }
  return {};
}

inline std::string CheckLayout(MfsNode* root) {
  FixedMetricsSurface surface;
  MfsDrawContext context;
  context.device = &surface;
  context.style[MfsStyle::kSize] = 12;
  MfsMeasure(root, context);
  if (MfsMeasure(root, context)) return "a second measure changed the metrics";
  const std::string boxes = CheckBoxes(*root);
  if (!boxes.empty()) return boxes;
  context.penX = 100;
  context.penY = 100;
  MfsDraw(root, context);
  return {};
}

inline std::string CheckParsedTree(MfsTree& tree) {
  const std::string written = MfsWriteString(tree.get());
  MfsParseResult again = MfsParse(written);
  if (again.code != MfsOk) return "written markup does not parse cleanly: " + written;
  if (!MfsTreesEqual(tree.get(), again.tree.get())) return "written markup parses to another tree: " + written;
  if (MfsWriteString(again.tree.get()) != written) return "writing is not stable: " + written;

  const std::size_t plainLength = MfsPlainText(tree.get(), nullptr);
  if (MfsPlainTextString(tree.get()).size() != plainLength) return "plain text length differs between passes";

  // Normalisation reaches a fixed point.
  MfsNormalize(again.tree);
  const std::string once = MfsWriteString(again.tree.get());
  MfsParseResult reparsed = MfsParse(once);
  if (reparsed.code != MfsOk) return "normalised markup does not parse: " + once;
  MfsNormalize(reparsed.tree);
  const std::string twice = MfsWriteString(reparsed.tree.get());
  MfsParseResult third = MfsParse(twice);
  MfsNormalize(third.tree);
  if (MfsWriteString(third.tree.get()) != twice) return "normalising again changes " + twice;

  std::string layout = CheckLayout(tree.get());
  if (!layout.empty()) return layout;
  return CheckLayout(reparsed.tree.get());
}

// Every check on one input.
inline std::string CheckMarkup(std::string_view markup) {
  for (int pass = 0; pass < 3; ++pass) {
    EchoResolver echo;
    echo.flags = kMfsLineRecordKeepsWidth;
    ObjectResolver objects = SampleResolver();
    MfsResolver* resolvers[3] = {nullptr, &echo, &objects};
    MfsParseResult parsed = MfsParse(markup, resolvers[pass]);
    if (MfsFailed(parsed.code)) {
      if (parsed.tree != nullptr) return "a failed parse returned a tree";
      continue;
    }
    if (parsed.tree == nullptr) return "a successful parse returned no tree";
    std::string problem = CheckParsedTree(parsed.tree);
    if (!problem.empty()) return problem;
  }
  return {};
}

}  // namespace plinthora::fixtures
