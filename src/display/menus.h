#pragma once
// Menus built from a menu definition, and the commands they run. A menu definition is a stream of
// 16-bit little-endian words (the program's default, a program-wide custom definition, or a menu
// block a document carries):
//
//   header     0, number of menus, number of command items, total size in bytes
//   menu       size in bytes (from this word to the end of its items), item count, 0, 0,
//              the title: inline text, zero-terminated and padded to an even length, then words up
//              to a zero word: 1..20 names the title (item word - 1 of the menu titles), 256 or
//              more is a tag followed by a byte count to skip (tag 260 marks the menu that receives
//              the colour items); then its items
//   item       0 a separator; 1 a submenu (a menu follows); bit 15 set: the command whose number is
//              the low 15 bits; anything else a plain item this version does not show (bit 13
//              says the menu has items it cannot show)
//
// The definition holds one top-level menu, the menu bar, whose submenus are the bar's menus. The
// menus read plus the command items read must equal the header's counts.
//
// Every built command item keeps its state (text, state bits, enabled, command code, variant) and
// is linked into its row's refresh group; refreshing a group recomputes its items from the census
// of the selection. Running an item runs the handler its enable function chose.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "display/command_environment.h"
#include "display/command_ids.h"

namespace plinthora {

struct Document;

enum class MenuItemType : std::uint8_t { kCommand, kSeparator, kSubmenu };

// One built menu item and its current state.
struct MenuItem {
  MenuItemType type = MenuItemType::kSeparator;
  int menu = 0;          // the menu it is in (index into MenuBar::menus)
  int position = 0;      // its place in that menu
  int submenu = -1;      // kSubmenu: the menu it opens
  int commandNumber = -1;
  int row = -1;
  int group = -1;        // the refresh group of the row
  // The state of a command item, as its enable function last gave it.
  std::string text;      // with "&" before the mnemonic letter
  int textItem = 0;      // item of the menu texts
  std::uint8_t state = 0;  // ItemState bits
  bool enabled = false;    // the rule enables it and its handler can run
  bool ruleEnabled = false;
  bool available = false;  // its handler can run now (built, a page open, a host that performs it)
  CommandCode code = CommandCode::kConstruct;
  std::uint32_t variant = 0;
  int nextInGroup = -1;    // the next item of the same refresh group

  [[nodiscard]] bool Checked() const { return (state & kStateChecked) != 0; }
};

struct Menu {
  std::string title;         // with "&"; empty for the menu bar
  int titleItem = -1;        // the menu title item, or -1 for an inline title
  int parentItem = -1;       // the submenu item that opens it; -1 for the menu bar
  std::vector<int> items;    // indices into MenuBar::items, in order
  bool receivesColours = false;
  bool hasUnshownItems = false;
};

struct MenuBar {
  std::vector<Menu> menus;   // menus[0] is the menu bar; its items open the bar's menus
  std::vector<MenuItem> items;
  std::array<int, kRefreshGroupCount> groupHeads{};  // first item of each group, -1 for none

  [[nodiscard]] bool Empty() const { return menus.empty(); }
  // The bar's menu with this title (without "&"), or null.
  [[nodiscard]] const Menu* FindMenu(std::string_view plainTitle) const;
};

enum class MenuBuildResult : int {
  kBuilt = 0,
  kIncomplete = 2,  // built; items this version cannot show were left out
  kNoMemory = 3,    // the rows could not be allocated; the previous menus stay
  kDamaged = 4,     // the definition is damaged; the previous menus stay
};

enum class MenuSource : std::uint8_t { kNone, kDocument, kCustom, kDefault };

// The menus of one window and what their commands see.
struct CommandSession {
  CommandEnvironment environment;
  MenuBar bar;
  std::vector<std::uint8_t> customDefinition;  // the program-wide definition; empty for none
  MenuSource source = MenuSource::kNone;
};

// Writes menu definitions (the default one, and tests' and tools' own).
class MenuDefinitionWriter {
 public:
  MenuDefinitionWriter();
  // Opens a menu: the bar, a menu of the bar or a submenu (after Submenu()). titleItem -1 writes
  // the inline title only.
  void BeginMenu(int titleItem, std::string_view inlineTitle = {}, bool receivesColours = false);
  void EndMenu();
  void Separator();
  void Command(int number);
  void Submenu();  // the item that opens the next menu
  void Word(std::uint16_t word);  // a raw item word
  // The definition's bytes; the header's counts are those written unless overridden.
  [[nodiscard]] std::vector<std::uint8_t> Finish(std::optional<int> menusOverride = std::nullopt,
                                                 std::optional<int> commandsOverride = std::nullopt);

 private:
  struct Open {
    std::size_t start;      // the menu's size word
    std::size_t countWord;
    int items = 0;
  };
  void CountItem();
  std::vector<std::uint16_t> words_;
  std::vector<Open> open_;
  int menus_ = 0;
  int commands_ = 0;
};

// The default definition: File, Edit, Display, Construct, Transform, Measure and Graph.
[[nodiscard]] std::vector<std::uint8_t> DefaultMenuDefinition();

// Builds the session's menus from a definition and computes every item; a result above 2 leaves
// the previous menus.
[[nodiscard]] MenuBuildResult MenuBuild(CommandSession& session, std::span<const std::uint8_t> definition);
// Builds the menus for the active document: from its first menu block when it has one, else from
// the program-wide definition when one is loaded, else from the default; a result above 2 falls
// back to the next source. Returns the result of the definition used.
MenuBuildResult BuildActiveMenus(CommandSession& session, const Document* document);

// Recomputes the items of one refresh group; answers the items whose text, state or enabled flag
// changed. A selection change refreshes kGroupSelection and kGroupTextEditing.
std::vector<int> MenuRefresh(CommandSession& session, int group);
std::vector<int> MenuRefreshAll(CommandSession& session);

// The state of a row computed now, without menus.
struct CommandState {
  std::string text;  // with "&"
  int textItem = 0;
  std::uint8_t state = 0;
  bool enabled = false;
  bool ruleEnabled = false;
  bool available = false;
  CommandCode code = CommandCode::kConstruct;
  std::uint32_t variant = 0;
};
[[nodiscard]] CommandState ComputeCommandState(int row, const CommandEnvironment& environment);
[[nodiscard]] CommandState ComputeCommandState(Command command, const CommandEnvironment& environment);

// Whether the command of `row` is enabled now, and, when needed variants are given (not negative),
// gives one of them.
[[nodiscard]] bool CommandEnabled(const CommandSession& session, int row, long needVariantA = -1, long needVariantB = -1);

// Runs a built item as a click does: ends text editing unless the row allows it, recomputes the
// item and, when it is still enabled, calls its handler; then refreshes every item. A disabled
// item does nothing (kErrCancelled); an item whose handler cannot run gives kErrCommandNotBuilt.
[[nodiscard]] Result CommandRun(CommandSession& session, int item);
// The same for a command by its number, whether or not the menus show it (context menus, keys).
[[nodiscard]] Result CommandRunNumber(CommandSession& session, Command command);

// Keyboard shortcuts: a character paired with a command. An upper-case letter is Ctrl+letter
// (Shift+Ctrl+letter for the item's Shift form); + - / = ? [ ] ` are Alt+character; 8 is Delete.
struct Shortcut {
  char character;
  Command command;
};
[[nodiscard]] std::span<const Shortcut> Shortcuts();
// The shortcut of a command, if it has one.
[[nodiscard]] std::optional<Shortcut> ShortcutOf(Command command);
// "Ctrl+M", "Shift+Ctrl+Z" (shiftForm), "Alt+=", "Del".
[[nodiscard]] std::string ShortcutText(const Shortcut& shortcut, bool shiftForm = false);

}  // namespace plinthora
