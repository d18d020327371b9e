#pragma once
// The payloads of iteration rules and iterated images. A rule has no geometry: it holds its
// settings, the number of samples one run produces and the path parameters it saves while it
// places points at random. An iterated image holds what the last run of its rule recorded of the
// object it shows, one sample per iteration in depth-first pre-order.

#include <cstdint>
#include <vector>

#include "core/geometry_types.h"

namespace plinthora {

// The settings a rule is given when it is made (and that documents keep).
struct IterationRuleSettings {
  std::uint16_t seedCount = 0;
  std::uint16_t mapCount = 0;
  std::uint32_t depth = 0;            // number of levels
  std::int32_t finalOnly = 0;         // 1: only the deepest level is drawn
  std::int32_t randomPlacement = 0;   // 1: points on paths among the map images go to random places
  std::uint32_t seed = 0;             // the random seed used while the rule iterates
  friend bool operator==(const IterationRuleSettings&, const IterationRuleSettings&) = default;
};

struct IterationRulePayload {
  IterationRuleSettings settings;
  std::uint32_t imageCount = 0;       // samples one run records per image
  // The construction data of the map images that are points on paths, saved during a run with
  // random placement; empty when there are none.
  std::vector<std::uint32_t> placement;
  std::int32_t memoryFailures = 0;    // failed sample allocations during one depth check
  // Property changes inside a batch wait for its end.
  bool inBatch = false;
  bool pendingRecompute = false;
  bool pendingRedraw = false;
  // The stored state; the placement buffer and the batch follow from runs and requests.
  friend bool operator==(const IterationRulePayload& a, const IterationRulePayload& b) {
    return a.settings == b.settings && a.imageCount == b.imageCount;
  }
};

// The state of a shown point after the last iteration (one-map rules only).
struct TerminalState {
  std::int32_t exists = 0;
  double x = 0, y = 0;
  friend bool operator==(const TerminalState&, const TerminalState&) = default;
};

// One recorded sample: existence and, for points, the position. Other shapes keep their own
// records in the sample store of their shape.
struct IteratedSample {
  std::int32_t exists = 0;
  double x = 0, y = 0;
  friend bool operator==(const IteratedSample&, const IteratedSample&) = default;
};

struct IteratedImagePayload {
  std::int32_t colourFlag = 0;
  std::int32_t recorded = 0;          // a sample of an existing object was recorded in the run
  Rect16 boundsUnion = kEmptyRect;
  std::int32_t changed = 0;           // set by the rule when new samples are ready
  TerminalState terminal;
  std::uint32_t capacity = 0;         // the rule's imageCount
  std::vector<IteratedSample> samples;  // the recorded samples, in pre-order
  // Derived from the rule's runs: equal images compare equal whatever they recorded.
  friend bool operator==(const IteratedImagePayload&, const IteratedImagePayload&) { return true; }
};

}  // namespace plinthora
