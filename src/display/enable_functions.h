#pragma once
// The enable functions of the command rows (EnableFunction): each is called with the row and its
// argument and gives the item's text item, state, command code and variant and whether it is
// enabled. Function 1 interprets the row's enable rule; the others look at the document, the undo
// chain, the tool, the palettes and the clipboard. Then the item's text: the menu text with its
// caret codes filled in.

#include <array>
#include <cstdint>
#include <string>

#include "display/command_environment.h"
#include "display/enable_rules.h"

namespace plinthora {

struct SelectionCensus;
struct SketchObject;

using EnableFn = EnableOutput (*)(int row, std::uint16_t argument, const SelectionCensus& census,
                                  const CommandEnvironment& environment);
extern const std::array<EnableFn, kEnableFunctionCount> kEnableFunctions;

// The enable function of `row` for the census.
[[nodiscard]] EnableOutput EvaluateRow(int row, const SelectionCensus& census, const CommandEnvironment& environment);

// The item's text with "&" before its mnemonic letter: the menu text of the output with "^A" the
// kind name of the selection (plural for several objects), the undo and redo items with their
// action, the split/merge item with the points it names.
[[nodiscard]] std::string ItemText(int row, const EnableOutput& output, const SelectionCensus& census,
                                   const CommandEnvironment& environment);

// An object's name in menu texts: its label, else its kind name.
[[nodiscard]] std::string ObjectMenuName(const SketchObject& object);

// The text without its mnemonic marks ("&&" stands for a literal "&").
[[nodiscard]] std::string WithoutMnemonic(std::string_view text);

}  // namespace plinthora
