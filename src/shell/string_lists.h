#pragma once
// String lists: every user-visible text of the engine lives in one resource of 24 numbered lists.
// Item k of list L is the string with id first(L) + k; an absent id reads as an empty text.
// Texts are UTF-8; variant forms of one item are separated by "|" (list 3, item 48). The shell's
// own texts (the second-copy question, the document type, toolbox buttons) are addressed by their
// string ids alone, through StringById.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plinthora {

inline constexpr int kStringListCount = 24;
inline constexpr std::size_t kListStringCapacity = 256;

struct StringListRange {
  int firstId;
  int lastId;  // informational: lookups do not check it
};

// The list table: first and last string id of each list.
inline constexpr std::array<StringListRange, kStringListCount> kStringListTable = {{
    {3072, 3219},  // 0 object kind names (singular with variants, then plural)
    {3248, 3447},  // 1 menu item texts
    {3472, 3491},  // 2 menu titles
    {3520, 3568},  // 3 miscellaneous texts; item 48 is the variant separator
    {3600, 3712},  // 4 command help texts
    {3744, 3754},  // 5 about-box formatted texts
    {3776, 3805},  // 6 measurement label templates
    {3824, 3844},  // 7 unit names and abbreviations
    {3872, 3901},  // 8 undo and redo action names
    {3920, 4053},  // 9 message box titles and messages
    {4080, 4098},  // 10 label letter sequences and prefixes
    {4128, 4233},  // 11 object description templates
    {4256, 4271},  // 12 reasons why an object does not exist
    {4288, 4416},  // 13 script view step templates
    {4448, 4505},  // 14 calculator function names
    {4528, 4538},  // 15 construction tool prompts
    {4560, 4601},  // 16 mouse tracking hints
    {4624, 4714},  // 17 motion and animation words
    {4736, 4768},  // 18 default action button names
    {4800, 4804},  // 19 progress texts
    {4832, 4849},  // 20 symbol palette codes
    {4880, 4929},  // 21 help page addresses
    {4960, 4999},  // 22 Help menu items and addresses
    {5024, 5028},  // 23 help texts and the help folder name
}};

// Named lists, for readable call sites.
enum StringList : int {
  kListKindNames = 0,
  kListMenuItems = 1,
  kListMenuTitles = 2,
  kListMisc = 3,
  kListCommandHelp = 4,
  kListAbout = 5,
  kListMeasurementLabels = 6,
  kListUnits = 7,
  kListUndoActions = 8,
  kListMessages = 9,
  kListLabelLetters = 10,
  kListDescriptions = 11,
  kListReasons = 12,
  kListScriptSteps = 13,
  kListCalculator = 14,
  kListToolPrompts = 15,
  kListTrackingHints = 16,
  kListMotion = 17,
  kListButtonNames = 18,
  kListProgress = 19,
  kListSymbols = 20,
  kListHelpPages = 21,
  kListHelpMenu = 22,
  kListHelpTexts = 23,
};

// The whole text of item `item` of list `list`; empty when the list or id is unknown.
[[nodiscard]] std::string_view ListString(int list, int item);

// The item copied as by a caller buffer of `capacity` bytes (capacity - 1 bytes at most, cut
// at a character boundary).
[[nodiscard]] std::string LoadListString(int list, int item,
                                         std::size_t capacity = kListStringCapacity);

// The text of a string id, empty when absent.
[[nodiscard]] std::string_view StringById(int id);

// The variant separator, read once from list 3 item 48.
[[nodiscard]] char VariantSeparator();

struct Variant {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool found = false;
};

// Skips `index` separators; with fewer in the text the result is variant 0 and found is false.
[[nodiscard]] Variant FindVariant(std::string_view text, int index);

// The variant as a view into text.
[[nodiscard]] std::string_view VariantText(std::string_view text, int index);

}  // namespace plinthora
