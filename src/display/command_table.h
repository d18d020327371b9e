#pragma once
// The command table: one row per command (113 rows), each naming the enable function that decides
// the command's menu item, that function's 16-bit argument, the refresh group the item belongs to
// and the row's flags; and the map from the command numbers of menu definitions (0..115) to rows.
// Adding a command means one row here, its rule or enable function, and its handler.

#include <array>
#include <cstdint>
#include <optional>

#include "display/command_ids.h"

namespace plinthora {

struct CommandRow {
  std::uint16_t argument = 0;   // function 1: the rule's offset; 0 and 13: text item << 8 | code
  std::uint8_t group = kGroupFixed;
  EnableFunction function = EnableFunction::kFixed;
  std::uint8_t flags = 0;       // CommandRowFlag bits
};

extern const std::array<CommandRow, kCommandRowCount> kCommandTable;

// Command number -> row; kNoCommandRow for numbers that name no command.
extern const std::array<std::uint8_t, kCommandNumberCount> kCommandNumberMap;

// The row of a command number, or nothing when it names no command (or is out of range).
[[nodiscard]] std::optional<int> RowOfCommandNumber(int number);
[[nodiscard]] int RowOf(Command command);
// The command number whose row this is (the inverse of the map).
[[nodiscard]] Command CommandOfRow(int row);

}  // namespace plinthora
