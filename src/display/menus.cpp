/*
 * Builds the menu bar from a binary definition, keeps the text and enabled state of its command
 * items current, and runs their commands. MenuBuild reads a stream of little-endian words with
 * DefinitionReader. ReadMenu walks menus and submenus recursively into flat menu and item arrays.
 * TidyMenus renumbers positions, LinkGroups chains command items by refresh group, and
 * MenuRefreshAll computes every command's state. MenuDefinitionWriter writes the same format, and
 * DefaultMenuDefinition uses it. BuildActiveMenus tries the document's definition first, then the
 * custom one, then the default.
 */
#include "display/menus.h"

#include <algorithm>
#include <new>

#include "core/sketch.h"
#include "display/command_handlers.h"
#include "display/command_table.h"
#include "display/enable_functions.h"
#include "display/selection_census.h"
#include "shell/string_lists.h"

namespace plinthora {

namespace {

constexpr std::uint16_t kItemSeparator = 0;
constexpr std::uint16_t kItemSubmenu = 1;
// Item words: 0 is a separator and 1 opens a nested menu record. A word with the top bit set
// carries a command number in its other bits. A word with 0x2000 set marks an item that is not
// shown.
constexpr std::uint16_t kItemCommandBit = 0x8000;
constexpr std::uint16_t kItemUnshownBit = 0x2000;
// Title words at or above this value are tags. Each is followed by a byte count and that many
// bytes, padded to an even length.
constexpr std::uint16_t kFirstTag = 256;
constexpr std::uint16_t kTagColourMenu = 260;
constexpr int kTitleWords = 20;          // title words 1..20 name menu titles
// The definition header is four words: zero, menu count, command count, total size in bytes.
constexpr int kHeaderBytes = 8;
constexpr int kMenuHeadBytes = 8;        // size, item count, two zero words
constexpr int kDeepestMenu = 16;         // submenus nest at most this deep

// Reads the words of a definition; every read is checked against the end.
class DefinitionReader {
 public:
  // end_ starts at the buffer size. Limit can shrink it to the size the header declares.
  explicit DefinitionReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), end_(bytes.size()) {}

  [[nodiscard]] bool Word(std::uint16_t& word) {
    if (at_ + 2 > end_) return false;
    // Words are little-endian: the bytes 0x34 0x12 read as 0x1234.
    word = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  [[nodiscard]] bool Byte(std::uint8_t& byte) {
    if (at_ >= end_) return false;
    byte = bytes_[at_++];
    return true;
  }
  [[nodiscard]] bool Skip(std::size_t count) {
    // Comparing against the remaining bytes, rather than computing at_ + count, avoids wraparound
    // when count is huge.
    if (count > end_ - at_) return false;
    at_ += count;
    return true;
  }
  [[nodiscard]] std::size_t At() const { return at_; }
  [[nodiscard]] std::size_t Remaining() const { return end_ - at_; }
  // MoveTo is unchecked. ReadMenu only passes a record end that it has already checked against the
  // remaining bytes.
  void MoveTo(std::size_t at) { at_ = at; }
  void Limit(std::size_t end) { end_ = std::min(end, bytes_.size()); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  std::size_t end_;
};

// Collects the bar being built, plus the counts of menu records and command words read, for the
// header check. incomplete is set when a command number is unknown or an unshown item appears.
struct Build {
  MenuBar bar;
  int menusRead = 0;
  int commandsRead = 0;
  bool incomplete = false;
};

// Appends the item to the flat item array and lists its index in the menu. position is its place
// in that menu at the time; TidyMenus renumbers it later.
int AddItem(Build& build, int menu, MenuItemType type) {
  MenuItem item;
  item.type = type;
  item.menu = menu;
  item.position = static_cast<int>(build.bar.menus[static_cast<std::size_t>(menu)].items.size());
  build.bar.items.push_back(std::move(item));
  const int index = static_cast<int>(build.bar.items.size()) - 1;
  build.bar.menus[static_cast<std::size_t>(menu)].items.push_back(index);
  return index;
}

// Reads the title of a menu into it; false when the definition is damaged.
bool ReadTitle(DefinitionReader& reader, Menu& menu) {
  std::string inlineTitle;
  std::uint8_t byte = 0;
  std::size_t length = 0;
  // The inline title is a NUL-terminated byte string. length counts the terminator.
  do {
    if (!reader.Byte(byte)) return false;
    ++length;
    if (byte != 0) inlineTitle += static_cast<char>(byte);
  } while (byte != 0);
  // The title is padded to an even length. "Edit" plus its NUL is 5 bytes, so one pad byte is
  // skipped.
  if (length % 2 != 0 && !reader.Skip(1)) return false;
  std::uint16_t word = 0;
  for (;;) {
    if (!reader.Word(word)) return false;
    if (word == 0) break;
    // Word 0 has already ended the loop, so word 3, for example, gives titleItem 2. Words from 21
    // to 255 are ignored.
    if (word <= kTitleWords) {
      menu.titleItem = word - 1;
    } else if (word >= kFirstTag) {
      std::uint16_t count = 0;
      // A tag's payload is skipped, rounded up to even: a count of 3 skips 4 bytes.
      if (!reader.Word(count) || !reader.Skip(count + (count & 1u))) return false;
      if (word == kTagColourMenu) menu.receivesColours = true;
    }
  }
  // A title from the string list takes precedence over the inline title.
  menu.title = menu.titleItem >= 0 ? std::string(ListString(kListMenuTitles, menu.titleItem)) : inlineTitle;
  return true;
}

// Reads one menu record and its items (submenus recursively); false when damaged.
bool ReadMenu(DefinitionReader& reader, Build& build, int depth, int parentItem, int& menuIndex) {
  // The depth limit bounds recursion when damaged input nests too deeply.
  if (depth > kDeepestMenu) return false;
  const std::size_t start = reader.At();
  std::uint16_t size = 0, count = 0, zero = 0;
  if (!reader.Word(size) || !reader.Word(count) || !reader.Word(zero) || !reader.Word(zero)) return false;
  // size covers the whole record, including its 8-byte head. It must be at least that and must fit
  // in the bytes that remain.
  if (size < kMenuHeadBytes || static_cast<std::size_t>(size - kMenuHeadBytes) > reader.Remaining()) return false;
  const std::size_t end = start + size;
  // Each item takes a word at least.
  if (static_cast<std::size_t>(count) > (end - reader.At()) / 2) return false;
  build.bar.menus.emplace_back();
  menuIndex = static_cast<int>(build.bar.menus.size()) - 1;
  build.bar.menus.back().parentItem = parentItem;
  if (!ReadTitle(reader, build.bar.menus.back()) || reader.At() > end) return false;
  ++build.menusRead;
  for (int i = 0; i < count; ++i) {
    std::uint16_t word = 0;
    if (reader.At() + 2 > end || !reader.Word(word)) return false;
    if (word == kItemSeparator) {
      AddItem(build, menuIndex, MenuItemType::kSeparator);
    } else if (word == kItemSubmenu) {
      const int item = AddItem(build, menuIndex, MenuItemType::kSubmenu);
      int submenu = -1;
      // The recursion appends more menus and can reallocate the vector. That is why this menu is
      // reached through menuIndex afterwards rather than through a held reference.
      if (!ReadMenu(reader, build, depth + 1, item, submenu)) return false;
      build.bar.items[static_cast<std::size_t>(item)].submenu = submenu;
    } else if ((word & kItemCommandBit) != 0) {
      ++build.commandsRead;
      const int number = word & ~kItemCommandBit;
      const std::optional<int> row = RowOfCommandNumber(number);
      // An unknown command number adds no item, but it is still counted for the header check, and
      // the build is marked incomplete.
      if (!row) {
        build.incomplete = true;
        continue;
      }
      const int item = AddItem(build, menuIndex, MenuItemType::kCommand);
      build.bar.items[static_cast<std::size_t>(item)].commandNumber = number;
      build.bar.items[static_cast<std::size_t>(item)].row = *row;
    } else if ((word & kItemUnshownBit) != 0) {
      build.bar.menus[static_cast<std::size_t>(menuIndex)].hasUnshownItems = true;
      build.incomplete = true;
    }
  }
  if (reader.At() > end) return false;
  // Skips any bytes left in the record, so the parent continues right after it.
  reader.MoveTo(end);
  return true;
}

// A menu of the bar left with a lone separator loses it; positions are renumbered.
void TidyMenus(MenuBar& bar) {
  for (Menu& menu : bar.menus) {
    // A menu is on the bar when its parent item belongs to menu 0, the top-level menu. A removed
    // separator stays in bar.items, but no menu lists it any more.
    const bool onBar = menu.parentItem >= 0 && bar.items[static_cast<std::size_t>(menu.parentItem)].menu == 0;
    if (onBar && menu.items.size() == 1 && bar.items[static_cast<std::size_t>(menu.items.front())].type == MenuItemType::kSeparator)
      menu.items.clear();
    for (std::size_t i = 0; i < menu.items.size(); ++i) bar.items[static_cast<std::size_t>(menu.items[i])].position = static_cast<int>(i);
  }
}

// Threads the command items of each refresh group into a singly linked list through nextInGroup,
// in item order. The heads go in groupHeads, and tails holds each list's last item so appending is
// direct.
void LinkGroups(MenuBar& bar) {
  bar.groupHeads.fill(-1);
  std::array<int, kRefreshGroupCount> tails;
  tails.fill(-1);
  for (std::size_t i = 0; i < bar.items.size(); ++i) {
    MenuItem& item = bar.items[i];
    if (item.type != MenuItemType::kCommand) continue;
    const int group = kCommandTable[static_cast<std::size_t>(item.row)].group % kRefreshGroupCount;
    item.group = group;
    int& tail = tails[static_cast<std::size_t>(group)];
    if (tail < 0) bar.groupHeads[static_cast<std::size_t>(group)] = static_cast<int>(i);
    else bar.items[static_cast<std::size_t>(tail)].nextInGroup = static_cast<int>(i);
    tail = static_cast<int>(i);
  }
}

// The enable rule gives the text, state and handler code. The command counts as enabled only if
// the rule allows it and a handler offers that code and variant.
CommandState StateOf(int row, const SelectionCensus& census, const CommandEnvironment& environment) {
  CommandState state;
  const EnableOutput output = EvaluateRow(row, census, environment);
  state.textItem = output.textItem;
  state.state = output.state;
  state.code = output.code;
  state.variant = output.variant;
  state.ruleEnabled = output.enabled;
  state.available = HandlerOffers(output.code, environment, output.variant);
  state.enabled = output.enabled && state.available;
  state.text = ItemText(row, output, census, environment);
  return state;
}

// Stores the item's new state; true when what the item shows changed.
bool Refresh(MenuItem& item, const SelectionCensus& census, const CommandEnvironment& environment) {
  CommandState state = StateOf(item.row, census, environment);
  // Only text, state and enabled decide whether the item counts as changed. The other fields are
  // updated without being reported.
  const bool changed = state.text != item.text || state.state != item.state || state.enabled != item.enabled;
  item.text = std::move(state.text);
  item.textItem = state.textItem;
  item.state = state.state;
  item.enabled = state.enabled;
  item.ruleEnabled = state.ruleEnabled;
  item.available = state.available;
  item.code = state.code;
  item.variant = state.variant;
  return changed;
}

Result RunRow(CommandSession& session, int row) {
  CommandEnvironment& environment = session.environment;
  // Text editing ends first unless the command works on the edited text.
  if (environment.textEditing && (kCommandTable[static_cast<std::size_t>(row)].flags & kRowRunsWhileEditing) == 0) {
    environment.textEditing = false;
    environment.textRangeSelected = false;
  }
  // The state is computed fresh rather than taken from the cached item, so it reflects the text
  // editing that may just have ended.
  const CommandState state = ComputeCommandState(row, environment);
  if (!state.ruleEnabled) return kErrCancelled;
  if (!state.available) return kErrCommandNotBuilt;
  const Result result = RunHandler(state.code, environment, state.variant);
  // After the handler runs, every item is refreshed, because the command may have changed what the
  // items show.
  if (!session.bar.Empty()) (void)MenuRefreshAll(session);
  return result;
}

}  // namespace

// Searches only the menus whose items sit on the top-level menu, comparing titles with their
// mnemonics removed.
const Menu* MenuBar::FindMenu(std::string_view plainTitle) const {
  if (menus.empty()) return nullptr;
  for (int itemIndex : menus.front().items) {
    const MenuItem& item = items[static_cast<std::size_t>(itemIndex)];
    if (item.type != MenuItemType::kSubmenu || item.submenu < 0) continue;
    const Menu& menu = menus[static_cast<std::size_t>(item.submenu)];
    if (WithoutMnemonic(menu.title) == plainTitle) return &menu;
  }
  return nullptr;
}

// Starts with the four header words, which Finish fills in.
MenuDefinitionWriter::MenuDefinitionWriter() : words_(kHeaderBytes / 2, 0) {}

void MenuDefinitionWriter::CountItem() {
  // Counts an item in the innermost open menu. Nothing is counted at the top level.
  if (!open_.empty()) ++open_.back().items;
}

// A nested menu first writes a submenu word into its parent. It then writes a head of four
// placeholder words, the inline title packed low byte first and padded to even, the optional title
// word titleItem + 1, the optional colour tag with an empty payload, and a closing zero.
void MenuDefinitionWriter::BeginMenu(int titleItem, std::string_view inlineTitle, bool receivesColours) {
  if (!open_.empty()) {
    CountItem();
    words_.push_back(kItemSubmenu);
  }
  Open menu{words_.size(), words_.size() + 1, 0};
  words_.insert(words_.end(), {0, 0, 0, 0});
  std::vector<std::uint8_t> bytes(inlineTitle.begin(), inlineTitle.end());
  bytes.push_back(0);
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  for (std::size_t i = 0; i < bytes.size(); i += 2) words_.push_back(static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8));
  if (titleItem >= 0) words_.push_back(static_cast<std::uint16_t>(titleItem + 1));
  if (receivesColours) words_.insert(words_.end(), {kTagColourMenu, 0});
  words_.push_back(0);
  open_.push_back(menu);
}

void MenuDefinitionWriter::EndMenu() {
  if (open_.empty()) return;
  const Open menu = open_.back();
  open_.pop_back();
  // The size is in bytes, from the menu's start to the current end, so it includes any nested
  // submenus.
  words_[menu.start] = static_cast<std::uint16_t>((words_.size() - menu.start) * 2);
  words_[menu.countWord] = static_cast<std::uint16_t>(menu.items);
  ++menus_;
}

void MenuDefinitionWriter::Separator() {
  CountItem();
  words_.push_back(kItemSeparator);
}

void MenuDefinitionWriter::Command(int number) {
  CountItem();
  ++commands_;
  words_.push_back(static_cast<std::uint16_t>(kItemCommandBit | number));
}

void MenuDefinitionWriter::Submenu() {
  CountItem();
  words_.push_back(kItemSubmenu);
}

void MenuDefinitionWriter::Word(std::uint16_t word) {
  CountItem();
  words_.push_back(word);
}

// Closes any open menus. The overrides let a caller put header counts that differ from the tallies
// of what was written.
std::vector<std::uint8_t> MenuDefinitionWriter::Finish(std::optional<int> menusOverride, std::optional<int> commandsOverride) {
  while (!open_.empty()) EndMenu();
  words_[0] = 0;
  words_[1] = static_cast<std::uint16_t>(menusOverride.value_or(menus_));
  words_[2] = static_cast<std::uint16_t>(commandsOverride.value_or(commands_));
  // The header's size word is the whole definition in bytes, the four header words included.
  words_[3] = static_cast<std::uint16_t>(words_.size() * 2);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(words_.size() * 2);
  for (std::uint16_t word : words_) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return bytes;
}

std::vector<std::uint8_t> DefaultMenuDefinition() {
  using C = Command;
  MenuDefinitionWriter w;
  auto commands = [&w](std::initializer_list<C> list) {
    for (C command : list) {
      if (command == C::kNone84) w.Separator();
      else w.Command(NumberOf(command));
    }
  };
  // kNone84 stands for a separator in these lists.
  constexpr C kSeparator = C::kNone84;
  // The outermost untitled menu is the bar itself; each titled menu begun inside it becomes one of
  // its submenu items.
  w.BeginMenu(-1);
  w.BeginMenu(kTitleFile);
  commands({C::kNewSketch, C::kOpen, kSeparator, C::kSave, C::kSaveAs, C::kClose, kSeparator, C::kDocumentOptions,
            kSeparator, C::kPageSetup, C::kPrintPreview, C::kPrint, kSeparator, C::kQuit});
  w.EndMenu();
  w.BeginMenu(kTitleEdit);
  commands({C::kUndo, C::kRedo, kSeparator, C::kCut, C::kCopy, C::kPaste, C::kClear, kSeparator});
  w.BeginMenu(kTitleActionButtons);
  commands({C::kHideShowButton, C::kAnimationButton, C::kMovementButton, C::kPresentationButton, kSeparator,
            C::kLinkButton, C::kScrollButton});
  w.EndMenu();
  commands({kSeparator, C::kSelectAll, C::kSelectParents, C::kSelectChildren, kSeparator, C::kSplitMerge,
            C::kEditDefinition, kSeparator, C::kProperties, kSeparator, C::kPreferences});
  w.EndMenu();
  w.BeginMenu(kTitleDisplay);
  w.BeginMenu(kTitleLineWidth);
  commands({C::kDashed, C::kThin, C::kThick});
  w.EndMenu();
  w.BeginMenu(kTitleColour, {}, true);
  commands({kSeparator, C::kParametricColour, C::kOtherColour});
  w.EndMenu();
  commands({C::kTextStyle, kSeparator, C::kHideObjects, C::kShowAllHidden, kSeparator, C::kShowLabels, C::kLabel,
            kSeparator, C::kTrace, C::kEraseTraces, kSeparator, C::kAnimate, C::kIncreaseSpeed, C::kDecreaseSpeed,
            C::kStopAnimation, kSeparator, C::kShowTextPalette, C::kShowMotionController, C::kShowToolbox});
  w.EndMenu();
  w.BeginMenu(kTitleConstruct);
  commands({C::kPointOnObject, C::kMidpoint, C::kIntersection, kSeparator, C::kSegment, C::kRay, C::kLine,
            C::kParallelLine, C::kPerpendicularLine, C::kAngleBisector, kSeparator, C::kCircleByCentreAndPoint,
            C::kCircleByCentreAndRadius, C::kArcOnCircle, C::kArcThroughPoints, kSeparator, C::kInterior, kSeparator,
            C::kLocus});
  w.EndMenu();
  w.BeginMenu(kTitleTransform);
  commands({C::kMarkCentre, C::kMarkMirror, C::kMarkAngle, C::kMarkRatio, C::kMarkVector, C::kMarkDistance, kSeparator,
            C::kTranslate, C::kRotate, C::kDilate, C::kReflect, kSeparator, C::kIterate});
  w.EndMenu();
  w.BeginMenu(kTitleMeasure);
  commands({C::kLength, C::kDistance, C::kPerimeter, C::kCircumference, C::kAngle, C::kArea, C::kArcAngle, C::kArcLength,
            C::kRadius, C::kRatio, kSeparator, C::kCalculate, kSeparator, C::kCoordinates, C::kAbscissa, C::kOrdinate,
            C::kCoordinateDistance, C::kSlope, C::kEquation});
  w.EndMenu();
  w.BeginMenu(kTitleGraph);
  commands({C::kDefineCoordinateSystem, C::kMarkCoordinateSystem});
  w.BeginMenu(kTitleGridForm);
  commands({C::kPolarGrid, C::kSquareGrid, C::kRectangularGrid});
  w.EndMenu();
  commands({kSeparator, C::kShowGrid, C::kSnapPoints, kSeparator, C::kPlotPoints, kSeparator, C::kNewParameter, kSeparator,
            C::kNewFunction, C::kPlotNewFunction, kSeparator, C::kDerivative, kSeparator, C::kTabulate, C::kAddTableData,
            C::kRemoveTableData});
  w.EndMenu();
  w.EndMenu();
  return w.Finish();
}

MenuBuildResult MenuBuild(CommandSession& session, std::span<const std::uint8_t> definition) {
  try {
    Build build;
    DefinitionReader reader(definition);
    std::uint16_t zero = 0, menus = 0, commands = 0, size = 0;
    if (!reader.Word(zero) || !reader.Word(menus) || !reader.Word(commands) || !reader.Word(size)) return MenuBuildResult::kDamaged;
    // The first word must be zero, and the declared size must lie between the header size and the
    // buffer length. Limit then ignores any bytes past the declared size.
    if (zero != 0 || size < kHeaderBytes || size > definition.size()) return MenuBuildResult::kDamaged;
    reader.Limit(size);
    int top = -1;
    if (!ReadMenu(reader, build, 0, -1, top)) return MenuBuildResult::kDamaged;
    // The menus and commands read must add up to the header's two counts. Dropped unknown commands
    // still count toward this total.
    if (build.menusRead + build.commandsRead != menus + commands) return MenuBuildResult::kDamaged;
    TidyMenus(build.bar);
    LinkGroups(build.bar);
    // The session's bar is replaced only after the whole definition has been read. A damaged
    // definition leaves the old bar as it was.
    session.bar = std::move(build.bar);
    (void)MenuRefreshAll(session);
    return build.incomplete ? MenuBuildResult::kIncomplete : MenuBuildResult::kBuilt;
  } catch (const std::bad_alloc&) {
    return MenuBuildResult::kNoMemory;
  }
}

MenuBuildResult BuildActiveMenus(CommandSession& session, const Document* document) {
  // An incomplete build is still used. Only damage or lack of memory moves on to the next source.
  constexpr auto kUsable = [](MenuBuildResult result) { return result == MenuBuildResult::kBuilt || result == MenuBuildResult::kIncomplete; };
  if (document != nullptr && !document->menuBlocks.empty()) {
    // Only the document's first menu block is tried.
    const MenuBuildResult result = MenuBuild(session, document->menuBlocks.front());
    if (kUsable(result)) {
      session.source = MenuSource::kDocument;
      return result;
    }
  }
  if (!session.customDefinition.empty()) {
    const MenuBuildResult result = MenuBuild(session, session.customDefinition);
    if (kUsable(result)) {
      session.source = MenuSource::kCustom;
      return result;
    }
  }
  const MenuBuildResult result = MenuBuild(session, DefaultMenuDefinition());
  // If even the default cannot be built, session.source is left unchanged, and the failing result
  // is returned.
  if (kUsable(result)) session.source = MenuSource::kDefault;
  return result;
}

std::vector<int> MenuRefresh(CommandSession& session, int group) {
  std::vector<int> changed;
  // A group out of range, or an empty bar, gives no changes. The census is taken once and shared
  // by every item in the group.
  if (group < 0 || group >= kRefreshGroupCount || session.bar.Empty()) return changed;
  const SelectionCensus census = TakeCensus(session.environment);
  for (int i = session.bar.groupHeads[static_cast<std::size_t>(group)]; i >= 0;
       i = session.bar.items[static_cast<std::size_t>(i)].nextInGroup) {
    if (Refresh(session.bar.items[static_cast<std::size_t>(i)], census, session.environment)) changed.push_back(i);
  }
  return changed;
}

std::vector<int> MenuRefreshAll(CommandSession& session) {
  std::vector<int> changed;
  const SelectionCensus census = TakeCensus(session.environment);
  for (std::size_t i = 0; i < session.bar.items.size(); ++i) {
    MenuItem& item = session.bar.items[i];
    // Only command items are refreshed. The returned indexes are those whose shown state changed.
    if (item.type == MenuItemType::kCommand && Refresh(item, census, session.environment)) changed.push_back(static_cast<int>(i));
  }
  return changed;
}

CommandState ComputeCommandState(int row, const CommandEnvironment& environment) {
  // A row out of range gives a default state.
  if (row < 0 || row >= kCommandRowCount) return {};
  return StateOf(row, TakeCensus(environment), environment);
}

CommandState ComputeCommandState(Command command, const CommandEnvironment& environment) {
  const std::optional<int> row = RowOfCommandNumber(NumberOf(command));
  return row ? ComputeCommandState(*row, environment) : CommandState{};
}

bool CommandEnabled(const CommandSession& session, int row, long needVariantA, long needVariantB) {
  const CommandState state = ComputeCommandState(row, session.environment);
  if (!state.enabled) return false;
  // Two negative variants accept any variant. Otherwise the state's variant must equal one of
  // them: with 2 and -1, only variant 2 qualifies.
  if (needVariantA < 0 && needVariantB < 0) return true;
  return static_cast<long>(state.variant) == needVariantA || static_cast<long>(state.variant) == needVariantB;
}

Result CommandRun(CommandSession& session, int item) {
  // An index out of range, or an item that is not a command, cancels without running anything.
  if (item < 0 || static_cast<std::size_t>(item) >= session.bar.items.size()) return kErrCancelled;
  const MenuItem& menuItem = session.bar.items[static_cast<std::size_t>(item)];
  if (menuItem.type != MenuItemType::kCommand) return kErrCancelled;
  return RunRow(session, menuItem.row);
}

Result CommandRunNumber(CommandSession& session, Command command) {
  const std::optional<int> row = RowOfCommandNumber(NumberOf(command));
  if (!row) return kErrCancelled;
  return RunRow(session, *row);
}

namespace {

using C = Command;

// The keyboard shortcuts of the commands.
constexpr Shortcut kShortcuts[] = {
    {'N', C::kNewSketch},     {'O', C::kOpen},         {'S', C::kSave},          {'W', C::kClose},
    {'P', C::kPrint},         {'Q', C::kQuit},         {'Z', C::kUndo},          {'R', C::kRedo},
    {'X', C::kCut},           {'C', C::kCopy},         {'V', C::kPaste},         {8, C::kClear},
    {'A', C::kSelectAll},     {'H', C::kHideObjects},  {'K', C::kShowLabels},    {'M', C::kMidpoint},
    {'I', C::kIntersection},  {'L', C::kSegment},      {'?', C::kProperties},    {'=', C::kCalculate},
    {'`', C::kAnimate},       {'[', C::kDecreaseSpeed}, {']', C::kIncreaseSpeed}, {'/', C::kLabel},
};

}  // namespace

std::span<const Shortcut> Shortcuts() { return kShortcuts; }

std::optional<Shortcut> ShortcutOf(Command command) {
  for (const Shortcut& shortcut : kShortcuts)
    if (shortcut.command == command) return shortcut;
  return std::nullopt;
}

std::string ShortcutText(const Shortcut& shortcut, bool shiftForm) {
  if (shortcut.character == 8) return "Del";
  // Letters get Ctrl+, with Shift+ in front when asked. 'S' in shift form gives "Shift+Ctrl+S",
  // and any other character gets Alt+, as in "Alt+=".
  if (shortcut.character >= 'A' && shortcut.character <= 'Z')
    return std::string(shiftForm ? "Shift+" : "") + "Ctrl+" + shortcut.character;
  return std::string("Alt+") + shortcut.character;
}

}  // namespace plinthora
