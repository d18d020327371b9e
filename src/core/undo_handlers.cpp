// The handlers of undo entries by tag. This unit sits above the subsystems whose entries it lists
// (the sketch core's own and those of merging and splitting); none of them includes it.

#include "core/merge_split.h"
#include "core/undo.h"

namespace plinthora {

namespace {

constexpr std::array<UndoEntryHandler, kUndoTagCount> BuildHandlers() {
  std::array<UndoEntryHandler, kUndoTagCount> handlers{};
  handlers[kEntryConstructed] = {ExecuteConstructed, DiscardConstructed};
  handlers[kEntryDeleted] = {ExecuteDeleted, DiscardDeleted};
  handlers[kEntryHid] = {ExecuteHid, nullptr};
  handlers[kEntryShowed] = {ExecuteShowed, nullptr};
  handlers[kEntrySelect] = {ExecuteSelect, nullptr};
  handlers[kEntryPriorSelection] = {ExecutePriorSelection, nullptr};
  handlers[kEntrySavedCopy] = {ExecuteSavedCopy, nullptr};
  handlers[kEntrySavedCopy13] = {ExecuteSavedCopy, nullptr};
  handlers[kEntrySavedCopy14] = {ExecuteSavedCopy, nullptr};
  handlers[kEntryMovedStates] = {ExecuteMovedStates, nullptr};
  handlers[kEntryMovedStates21] = {ExecuteMovedStates, nullptr};
  handlers[kEntryPathParameter] = {ExecutePathParameters, nullptr};
  handlers[kEntryReversed] = {ExecuteReversed, nullptr};
  handlers[kEntryMergePairs] = {ExecuteMergeEntry, DiscardMergeEntry};
  handlers[kEntryMergePosition] = {ExecuteDefinitionEntry, nullptr};
  handlers[kEntrySplitFrom] = {ExecuteDefinitionEntry, nullptr};
  handlers[kEntrySplitChildren] = {ExecuteSplitEntry, DiscardSplitEntry};
  return handlers;
}

}  // namespace

constinit const std::array<UndoEntryHandler, kUndoTagCount> kUndoEntryHandlers = BuildHandlers();

}  // namespace plinthora
