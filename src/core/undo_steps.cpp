#include "core/undo_steps.h"

namespace plinthora {

std::size_t UndoStep::Bytes() const {
  std::size_t bytes = sizeof(UndoStep) + text.size();
  for (const UndoEntry& entry : entries)
    bytes += sizeof(UndoEntry) + entry.objects.size() * sizeof(SketchObject*) + entry.bytes.size();
  return bytes;
}


void DiscardStep(UndoStep& step, bool done) {
  for (UndoEntry& entry : step.entries) {
    if (entry.tag < 0 || entry.tag >= kUndoTagCount) continue;
    if (auto discard = kUndoEntryHandlers[static_cast<std::size_t>(entry.tag)].discard) discard(entry, done);
  }
}

void DiscardSteps(UndoHistory& h, std::size_t bytesNeeded) {
  std::size_t released = 0;
  auto enough = [&] { return bytesNeeded != 0 && released >= bytesNeeded; };
  // Done steps from the oldest onwards.
  std::size_t dropDone = 0;
  while (dropDone < h.doneCount && !enough()) {
    released += h.steps[dropDone]->Bytes();
    if (h.steps[dropDone]->id == h.savedStepId) h.savedStepId = UndoHistory::kStepLost;
    DiscardStep(*h.steps[dropDone], true);
    ++dropDone;
  }
  if (dropDone > 0) {
    // With the oldest done steps gone, "nothing done" can no longer be the saved state.
    if (h.savedStepId == 0) h.savedStepId = UndoHistory::kStepLost;
    h.steps.erase(h.steps.begin(), h.steps.begin() + static_cast<std::ptrdiff_t>(dropDone));
    h.doneCount -= dropDone;
  }
  // Then undone steps from the newest backwards.
  while (h.steps.size() > h.doneCount && !enough()) {
    released += h.steps.back()->Bytes();
    DiscardStep(*h.steps.back(), false);
    h.steps.pop_back();
  }
}
}  // namespace plinthora
