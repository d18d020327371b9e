#include "display/command_table.h"

#include "display/enable_rules.h"

namespace plinthora {

namespace {

using F = EnableFunction;
using CC = CommandCode;

// A row of the rule interpreter.
constexpr CommandRow ByRule(Rule rule, std::uint8_t group = kGroupSelection, std::uint8_t flags = 0) {
  return {RuleOffset(rule), group, F::kRule, flags};
}
// A construct or measurement row whose code 0 variant is a script entry.
constexpr CommandRow ByScriptRule(Rule rule, std::uint8_t flags = 0) {
  return ByRule(rule, kGroupSelection, static_cast<std::uint8_t>(kRowScriptVariant | flags));
}
// Everything from the argument: always enabled, or enabled while a sketch is open.
constexpr CommandRow Fixed(MenuText text, CommandCode code) {
  return {static_cast<std::uint16_t>(text << 8 | NumberOf(code)), kGroupFixed, F::kFixed, 0};
}
constexpr CommandRow FixedWhenOpen(MenuText text, CommandCode code) {
  return {static_cast<std::uint16_t>(text << 8 | NumberOf(code)), kGroupDocument, F::kFixedWhenOpen, 0};
}
constexpr CommandRow Specific(EnableFunction function, std::uint8_t group, std::uint16_t argument = 0,
                              std::uint8_t flags = 0) {
  return {argument, group, function, flags};
}

}  // namespace

// One row per command, in row order (the row of command number n is n, except that numbers 113,
// 114 and 115 live in rows 84, 85 and 86).
constexpr std::array<CommandRow, kCommandRowCount> kCommandTable = {{
    /*   0 Point On Object          */ ByRule(Rule::kPointOnObject),
    /*   1 Midpoint                 */ ByScriptRule(Rule::kMidpoint),
    /*   2 Intersection             */ ByScriptRule(Rule::kIntersection),
    /*   3 Segment                  */ ByRule(Rule::kSegment, kGroupSelection, kRowScriptVariant),
    /*   4 Parallel Line            */ ByScriptRule(Rule::kParallelLine),
    /*   5 Perpendicular Line       */ ByScriptRule(Rule::kPerpendicularLine),
    /*   6 Angle Bisector           */ ByScriptRule(Rule::kAngleBisector),
    /*   7 Circle By Center+Point   */ ByScriptRule(Rule::kCircleByCentreAndPoint),
    /*   8 Circle By Center+Radius  */ ByScriptRule(Rule::kCircleByCentreAndRadius),
    /*   9 Interior                 */ ByScriptRule(Rule::kInterior),
    /*  10 Translate...             */ ByRule(Rule::kTranslate),
    /*  11 Rotate...                */ ByRule(Rule::kRotate),
    /*  12 Dilate...                */ ByRule(Rule::kDilate),
    /*  13 Reflect                  */ ByRule(Rule::kReflect),
    /*  14 Pause Animation          */ ByRule(Rule::kPauseAnimation, kGroupMotion),
    /*  15 Quit                     */ Fixed(kTextQuit, CC::kWindowCommand),
    /*  16 Open...                  */ Fixed(kTextOpen, CC::kWindowCommand),
    /*  17 Save                     */ Specific(F::kSave, kGroupDocument),
    /*  18 Save As...               */ Specific(F::kSaveAs, kGroupDocument, 0, kRowShiftForm),
    /*  19 Locus                    */ ByRule(Rule::kLocus),
    /*  20 Hide Objects             */ ByRule(Rule::kHideObjects),
    /*  21 Show All Hidden          */ Specific(F::kShowAllHidden, kGroupHidden),
    /*  22 New Sketch               */ Fixed(kTextNewSketch, CC::kWindowCommand),
    /*  23 Undo                     */ Specific(F::kUndoRedo, kGroupUndo, 0, kRowShiftForm),
    /*  24 Redo                     */ Specific(F::kUndoRedo, kGroupUndo, 1, kRowShiftForm),
    /*  25 Split/Merge              */ Specific(F::kSplitMerge, kGroupSelection),
    /*  26 Animate                  */ ByRule(Rule::kAnimate),
    /*  27 Trace                    */ ByRule(Rule::kTrace, kGroupSelection, kRowCheckItem),
    /*  28 Increase Speed           */ ByRule(Rule::kIncreaseSpeed),
    /*  29 Decrease Speed           */ ByRule(Rule::kDecreaseSpeed),
    /*  30 Delete                   */ ByRule(Rule::kDelete),
    /*  31 Stop All Animations      */ FixedWhenOpen(kTextStopAllAnimations, CC::kStopAll),
    /*  32 Length                   */ ByScriptRule(Rule::kLength),
    /*  33 Distance                 */ ByScriptRule(Rule::kDistance),
    /*  34 Perimeter                */ ByScriptRule(Rule::kPerimeter),
    /*  35 Circumference            */ ByScriptRule(Rule::kCircumference),
    /*  36 Angle                    */ ByScriptRule(Rule::kAngle),
    /*  37 Area                     */ ByScriptRule(Rule::kArea),
    /*  38 Arc Angle                */ ByScriptRule(Rule::kArcAngle),
    /*  39 Arc Length               */ ByScriptRule(Rule::kArcLength),
    /*  40 Geometric Slope          */ ByScriptRule(Rule::kGeometricSlope),
    /*  41 Radius                   */ ByScriptRule(Rule::kRadius),
    /*  42 Ratio                    */ ByScriptRule(Rule::kRatio),
    /*  43 Calculate...             */ ByRule(Rule::kCalculate, kGroupDocument),
    /*  44 Coordinates              */ ByScriptRule(Rule::kCoordinates),
    /*  45 Equation                 */ ByRule(Rule::kEquation),
    /*  46 Select All               */ Specific(F::kSelectAll, kGroupTool, 0, kRowToolVariant),
    /*  47 Select Parents           */ ByRule(Rule::kSelectParents),
    /*  48 Select Children          */ ByRule(Rule::kSelectChildren),
    /*  49 Hide/Show                */ ByRule(Rule::kHideShowButton),
    /*  50 Animation...             */ ByRule(Rule::kAnimationButton),
    /*  51 Movement...              */ ByRule(Rule::kMovementButton),
    /*  52 Link...                  */ ByRule(Rule::kLinkButton, kGroupDocument),
    /*  53 Scroll...                */ ByRule(Rule::kScrollButton),
    /*  54 Define Coordinate System */ ByRule(Rule::kDefineCoordinateSystem),
    /*  55 Mark Coordinate System   */ ByRule(Rule::kMarkCoordinateSystem),
    /*  56 Show Grid                */ Specific(F::kShowGrid, kGroupGrid, 0, kRowShiftForm),
    /*  57 Snap Points              */ Specific(F::kSnapPoints, kGroupGrid, 0, kRowCheckItem),
    /*  58 Plot Points...           */ ByScriptRule(Rule::kPlotPoints),
    /*  59 Plot New Function...     */ ByScriptRule(Rule::kPlotNewFunction),
    /*  60 Polar Grid               */ Specific(F::kGridForm, kGroupGrid, 0, kRowCheckItem),
    /*  61 Square Grid              */ Specific(F::kGridForm, kGroupGrid, 1, kRowCheckItem),
    /*  62 Rectangular Grid         */ Specific(F::kGridForm, kGroupGrid, 2, kRowCheckItem),
    /*  63 Line                     */ ByRule(Rule::kLine, kGroupSelection, kRowScriptVariant),
    /*  64 Ray                      */ ByRule(Rule::kRay, kGroupSelection, kRowScriptVariant),
    /*  65 Erase Traces             */ Specific(F::kEraseTraces, kGroupTraces),
    /*  66 Stop Animation           */ ByRule(Rule::kStopAnimation, kGroupMotion),
    /*  67 Show Labels              */ ByRule(Rule::kShowLabels),
    /*  68 Mark Center              */ ByRule(Rule::kMarkCentre),
    /*  69 Mark Mirror              */ ByRule(Rule::kMarkMirror),
    /*  70 Mark Angle               */ ByRule(Rule::kMarkAngle),
    /*  71 Mark Ratio               */ ByRule(Rule::kMarkRatio),
    /*  72 Mark Distance            */ ByRule(Rule::kMarkDistance),
    /*  73 Mark Vector              */ ByRule(Rule::kMarkVector),
    /*  74 Preferences...           */ Specific(F::kPreferences, kGroupShift, 0, kRowShiftForm),
    /*  75 Properties...            */ ByRule(Rule::kProperties),
    /*  76 Show Toolbox             */ Specific(F::kToolbox, kGroupPalettes),
    /*  77 Abscissa (x)             */ ByScriptRule(Rule::kAbscissa),
    /*  78 Ordinate (y)             */ ByScriptRule(Rule::kOrdinate),
    /*  79 Properties of ^A         */ ByRule(Rule::kPropertiesOf),
    /*  80 Arc Segment              */ ByRule(Rule::kArcSegment),
    /*  81 Dashed                   */ ByRule(Rule::kLineWidth, kGroupSelection, kRowCheckItem | kRowShiftForm),
    /*  82 Thin                     */ ByRule(Rule::kLineWidth, kGroupSelection, kRowCheckItem | kRowShiftForm),
    /*  83 Thick                    */ ByRule(Rule::kLineWidth, kGroupSelection, kRowCheckItem | kRowShiftForm),
    /*  84 Add Table Data... (113)  */ ByRule(Rule::kAddTableData),
    /*  85 Remove Table Data (114)  */ ByRule(Rule::kRemoveTableData),
    /*  86 Label... (115)           */ ByRule(Rule::kLabel),
    /*  87 Text Style...            */ ByRule(Rule::kTextStyle, kGroupTextEditing, kRowRunsWhileEditing),
    /*  88 Save As HTML...          */ FixedWhenOpen(kTextSaveAsHtml, CC::kSaveAsWebPage),
    /*  89 Close                    */ Specific(F::kClose, kGroupDocument),
    /*  90 Presentation...          */ ByRule(Rule::kPresentationButton),
    /*  91 Parametric...            */ ByRule(Rule::kParametricColour),
    /*  92 Show Motion Controller   */ Specific(F::kMotionController, kGroupPalettes),
    /*  93 New Function...          */ ByRule(Rule::kNewFunction, kGroupDocument),
    /*  94 Document Options...      */ FixedWhenOpen(kTextDocumentOptions, CC::kWindowCommand),
    /*  95 Page Setup...            */ FixedWhenOpen(kTextPageSetup, CC::kWindowCommand),
    /*  96 Print Preview...         */ FixedWhenOpen(kTextPrintPreview, CC::kWindowCommand),
    /*  97 Print...                 */ FixedWhenOpen(kTextPrint, CC::kWindowCommand),
    /*  98 Cut                      */ ByRule(Rule::kCut, kGroupTextEditing, kRowRunsWhileEditing),
    /*  99 Copy                     */ ByRule(Rule::kCopy, kGroupTextEditing, kRowRunsWhileEditing),
    /* 100 Paste                    */ Specific(F::kPaste, kGroupClipboard, 0, kRowRunsWhileEditing),
    /* 101 Clear                    */ ByRule(Rule::kClear, kGroupTextEditing, kRowRunsWhileEditing),
    /* 102 Arc On Circle            */ ByScriptRule(Rule::kArcOnCircle),
    /* 103 Arc Through 3 Points     */ ByScriptRule(Rule::kArcThroughPoints),
    /* 104 Derivative               */ ByRule(Rule::kDerivative),
    /* 105 Iterate...               */ ByScriptRule(Rule::kIterate, kRowShiftForm),
    /* 106 Other... (colour)        */ ByRule(Rule::kOtherColour),
    /* 107 Edit Definition...       */ ByRule(Rule::kEditDefinition),
    /* 108 Show Text Palette        */ Specific(F::kTextPalette, kGroupPalettes),
    /* 109 Coordinate Distance      */ ByScriptRule(Rule::kCoordinateDistance),
    /* 110 Slope                    */ ByScriptRule(Rule::kSlope),
    /* 111 New Parameter...         */ ByRule(Rule::kNewParameter, kGroupDocument),
    /* 112 Tabulate                 */ ByScriptRule(Rule::kTabulate),
}};

namespace {

constexpr std::array<std::uint8_t, kCommandNumberCount> BuildNumberMap() {
  std::array<std::uint8_t, kCommandNumberCount> map{};
  for (int number = 0; number < kCommandRowCount; ++number) map[static_cast<std::size_t>(number)] = static_cast<std::uint8_t>(number);
  // Three numbers name no command; the commands numbered above the rows live in their rows.
  for (int i = 0; i < 3; ++i) {
    map[static_cast<std::size_t>(NumberOf(Command::kNone84) + i)] = kNoCommandRow;
    map[static_cast<std::size_t>(NumberOf(Command::kAddTableData) + i)] = static_cast<std::uint8_t>(NumberOf(Command::kNone84) + i);
  }
  return map;
}

}  // namespace

constexpr std::array<std::uint8_t, kCommandNumberCount> kCommandNumberMap = BuildNumberMap();

namespace {

constexpr bool EveryRowHasOneNumber() {
  std::array<int, kCommandRowCount> numbers{};
  for (std::uint8_t row : kCommandNumberMap) {
    if (row == kNoCommandRow) continue;
    if (row > kNoCommandRow) return false;
    ++numbers[row];
  }
  for (int count : numbers)
    if (count != 1) return false;
  return true;
}
static_assert(EveryRowHasOneNumber(), "the number map reaches every row exactly once");

constexpr bool FixedRowsNameTheirTexts() {
  for (const CommandRow& row : kCommandTable) {
    if (row.function != F::kFixed && row.function != F::kFixedWhenOpen) continue;
    if ((row.argument >> 8) >= kMenuTextCount || (row.argument & 0xFF) >= kCommandCodeCount) return false;
  }
  return true;
}
static_assert(FixedRowsNameTheirTexts(), "fixed rows name a menu text and a command code");

constexpr bool RuleRowsStartRules() {
  for (const CommandRow& row : kCommandTable) {
    if (row.function != F::kRule) continue;
    bool found = false;
    for (std::size_t r = 0; r < kRuleCount; ++r) found = found || RuleOffset(static_cast<Rule>(r)) == row.argument;
    if (!found) return false;
  }
  return true;
}
static_assert(RuleRowsStartRules(), "every rule row points at the start of a rule");

}  // namespace

std::optional<int> RowOfCommandNumber(int number) {
  if (number < 0 || number >= kCommandNumberCount) return std::nullopt;
  const int row = kCommandNumberMap[static_cast<std::size_t>(number)];
  if (row == kNoCommandRow) return std::nullopt;
  return row;
}

int RowOf(Command command) { return kCommandNumberMap[IndexOf(command)]; }

Command CommandOfRow(int row) {
  for (std::size_t number = 0; number < kCommandNumberMap.size(); ++number)
    if (kCommandNumberMap[number] == row) return static_cast<Command>(number);
  return Command::kNone84;
}

}  // namespace plinthora
