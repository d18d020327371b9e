#pragma once
// The identities of the command machinery: command numbers (what a menu definition names), the
// enable functions, the command codes that select handlers, the refresh groups, and the items of
// the menu-text list (string list 1) that the command rows and rules name. The tables that use
// them are in display/command_table.h and display/enable_rules.h.

#include <cstdint>

#include "core/numbering.h"

namespace plinthora {

// Command numbers 0..115, as menu definitions write them. Most numbers are also the row of the
// command table; numbers 113..115 live in the rows of the numbers 84..86, which name no command.
enum class Command : std::uint8_t {
  kPointOnObject = 0,
  kMidpoint = 1,
  kIntersection = 2,
  kSegment = 3,
  kParallelLine = 4,
  kPerpendicularLine = 5,
  kAngleBisector = 6,
  kCircleByCentreAndPoint = 7,
  kCircleByCentreAndRadius = 8,
  kInterior = 9,
  kTranslate = 10,
  kRotate = 11,
  kDilate = 12,
  kReflect = 13,
  kPauseAnimation = 14,
  kQuit = 15,
  kOpen = 16,
  kSave = 17,
  kSaveAs = 18,
  kLocus = 19,
  kHideObjects = 20,
  kShowAllHidden = 21,
  kNewSketch = 22,
  kUndo = 23,
  kRedo = 24,
  kSplitMerge = 25,
  kAnimate = 26,
  kTrace = 27,
  kIncreaseSpeed = 28,
  kDecreaseSpeed = 29,
  kDelete = 30,
  kStopAllAnimations = 31,
  kLength = 32,
  kDistance = 33,
  kPerimeter = 34,
  kCircumference = 35,
  kAngle = 36,
  kArea = 37,
  kArcAngle = 38,
  kArcLength = 39,
  kGeometricSlope = 40,
  kRadius = 41,
  kRatio = 42,
  kCalculate = 43,
  kCoordinates = 44,
  kEquation = 45,
  kSelectAll = 46,
  kSelectParents = 47,
  kSelectChildren = 48,
  kHideShowButton = 49,
  kAnimationButton = 50,
  kMovementButton = 51,
  kLinkButton = 52,
  kScrollButton = 53,
  kDefineCoordinateSystem = 54,
  kMarkCoordinateSystem = 55,
  kShowGrid = 56,
  kSnapPoints = 57,
  kPlotPoints = 58,
  kPlotNewFunction = 59,
  kPolarGrid = 60,
  kSquareGrid = 61,
  kRectangularGrid = 62,
  kLine = 63,
  kRay = 64,
  kEraseTraces = 65,
  kStopAnimation = 66,
  kShowLabels = 67,
  kMarkCentre = 68,
  kMarkMirror = 69,
  kMarkAngle = 70,
  kMarkRatio = 71,
  kMarkDistance = 72,
  kMarkVector = 73,
  kPreferences = 74,
  kProperties = 75,
  kShowToolbox = 76,
  kAbscissa = 77,
  kOrdinate = 78,
  kPropertiesOf = 79,
  kArcSegment = 80,
  kDashed = 81,
  kThin = 82,
  kThick = 83,
  kNone84 = 84,  // names no command: its row holds command 113
  kNone85 = 85,  // ... command 114
  kNone86 = 86,  // ... command 115
  kTextStyle = 87,
  kSaveAsHtml = 88,
  kClose = 89,
  kPresentationButton = 90,
  kParametricColour = 91,
  kShowMotionController = 92,
  kNewFunction = 93,
  kDocumentOptions = 94,
  kPageSetup = 95,
  kPrintPreview = 96,
  kPrint = 97,
  kCut = 98,
  kCopy = 99,
  kPaste = 100,
  kClear = 101,
  kArcOnCircle = 102,
  kArcThroughPoints = 103,
  kDerivative = 104,
  kIterate = 105,
  kOtherColour = 106,
  kEditDefinition = 107,
  kShowTextPalette = 108,
  kCoordinateDistance = 109,
  kSlope = 110,
  kNewParameter = 111,
  kTabulate = 112,
  kAddTableData = 113,
  kRemoveTableData = 114,
  kLabel = 115,
};
inline constexpr int kCommandNumberCount = 116;
inline constexpr int kCommandRowCount = 113;
inline constexpr int kNoCommandRow = 113;  // the number map's value for a number that names nothing

// Rows that share one enable rule and differ by their row: the Line Width items, whose texts are
// item row + 58 of the menu texts.
inline constexpr int kFirstLineWidthRow = 81;
inline constexpr int kLastLineWidthRow = 83;
inline constexpr int kLineWidthTextOffset = 58;
// The row whose rule is evaluated in full while commands are blocked.
inline constexpr int kParametricColourRow = 91;

// The enable functions: each computes an item's text, state, command code, variant and whether it
// is enabled.
enum class EnableFunction : std::uint8_t {
  kFixed = 0,              // everything from the argument (text item << 8 | command code); always on
  kRule = 1,               // the enable rule at the argument's offset in the rule area
  kUndoRedo = 2,           // argument 0 undo, 1 redo
  kSplitMerge = 3,
  kToolbox = 4,
  kSelectAll = 5,          // by the current tool
  kGridForm = 6,           // argument: the form (0 polar, 1 square, 2 rectangular)
  kShowGrid = 7,
  kShowAllHidden = 8,
  kEraseTraces = 9,
  kSnapPoints = 10,
  kTextPalette = 11,
  kSave = 12,
  kFixedWhenOpen = 13,     // as kFixed, enabled only while a sketch is open
  kSaveAs = 14,
  kClose = 15,
  kPreferences = 16,
  kPaste = 17,
  kMotionController = 18,
};
inline constexpr int kEnableFunctionCount = 19;

// Command codes: handler c of the handler table runs the command; the variant says what exactly.
// Codes 6, 7, 15..17, 22, 41 and 55..59 have no handler.
enum class CommandCode : std::uint8_t {
  kConstruct = 0,          // variant: the entry of the construct script table
  kStraightByPoints = 1,   // variant: the construction (segment 2, line 67, ray 68)
  kIntersection = 2,
  kPointOnObject = 3,
  kTransform = 4,          // variant 0 translate, 1 rotate, 2 dilate, 3 reflect
  kMark = 5,               // variant 0 centre, 1 mirror, 2 angle, 3 ratio, 4 vector, 5 distance
  kSave = 8,               // variant 0 save, 1 save as
  kLocus = 9,
  kHide = 10,
  kShowAllHidden = 11,
  kWindowCommand = 12,     // commands the window layer performs; variant: the command number
  kUndoRedo = 13,          // variant bit 0: redo; bit 1: all steps
  kSplitMerge = 14,
  kAnimate = 18,
  kTrace = 19,
  kSpeed = 20,             // variant 0 faster, 1 slower
  kDelete = 21,            // variant 0 delete, 1 clear the selected objects, 2 clear edited text
  kSelectAll = 23,         // variant: the tool
  kSelectRelatives = 24,   // variant 0 parents, 1 children
  kActionButton = 25,      // variant: the button kind
  kCoordinateSystem = 26,  // variant: define origin, unit circle, unit distance(s), system; 5 mark
  kGrid = 27,              // variant 0 grid, 1 the coordinate system (Shift)
  kSnapPoints = 28,
  kPlotPoints = 29,
  kGridForm = 30,          // variant: the form
  kEraseTraces = 31,
  kStop = 32,
  kPauseResume = 33,
  kLabels = 34,            // variant 0 show, 1 hide
  kPreferences = 35,       // variant 1: the advanced pages (Shift)
  kProperties = 36,
  kToolbox = 37,
  kLineWidth = 38,         // variant: the line style, bit 7 for the Shift form
  kCalculate = 39,         // variant 0 calculate, 1 new function, 2 new parameter, 3 edit definition
  kEquation = 40,
  kTextStyle = 42,
  kTextPalette = 43,
  kStopAll = 44,
  kSaveAsWebPage = 45,
  kParametricColour = 46,
  kOtherColour = 47,
  kMotionController = 48,
  kPlotFunction = 49,
  kDerivative = 50,
  kArcInterior = 51,       // variant 0 sectors, 1 segments
  kCut = 52,
  kCopy = 53,
  kPaste = 54,             // variant 0 sketch objects, 1 a picture, 2 text
  kIterate = 60,           // variant 1: to depth (Shift)
  kAddTableData = 61,
  kRemoveTableData = 62,
  kPlotTableData = 63,
  kEditLabel = 64,
};
inline constexpr int kCommandCodeCount = 65;

// Refresh groups: the items refreshed together by one kind of event.
enum RefreshGroup : std::uint8_t {
  kGroupFixed = 0,         // computed when the menus are built
  kGroupSelection = 1,     // every selection change
  kGroupDocument = 2,      // a document opened, closed, modified, saved
  kGroupUndo = 3,
  kGroupMotion = 4,
  kGroupGrid = 5,          // the coordinate system, its grid, snapping
  kGroupTraces = 6,
  kGroupPalettes = 7,      // the toolbox, the text palette, the motion controller
  kGroupClipboard = 8,
  kGroupTool = 9,
  kGroupHidden = 10,       // hidden objects appeared or went
  kGroupShift = 11,        // items whose text follows the Shift key alone
  kGroupTextEditing = 14,  // Cut, Copy, Clear, Text Style
};
inline constexpr int kRefreshGroupCount = 16;

// Command row flags: bit 5 lets the command run while text is edited; the others tell how the
// variant the enable function gives is to be read.
enum CommandRowFlag : std::uint8_t {
  kRowScriptVariant = 0x01,     // the variant is a construct script entry (code 0) or construction
  kRowShiftForm = 0x02,         // Shift changes the item (its text or variant)
  kRowCheckItem = 0x04,         // the item shows a check mark state
  kRowToolVariant = 0x08,       // the variant is a tool number
  kRowRunsWhileEditing = 0x20,  // runs while text is edited (otherwise editing ends first)
};

// Condition flags of the selection census (bit k of the census flag word).
enum CensusFlag : std::uint8_t {
  kCensusShift = 0,                // the Shift key is held
  kCensusAllTraced = 1,            // every selected object of a traceable class is traced
  kCensusSomeTraced = 2,           // at least one of them is traced
  kCensusAllLabelsShown = 3,       // every selected object that can carry a label shows it
  kCensusLabelable = 4,            // at least one selected object can carry a label
  kCensusColourable = 5,           // every selected object passes capability 1 (it takes a colour)
  kCensusTwoDistinctPoints = 6,    // exactly two points are selected and they do not coincide
  kCensusMotionRunning = 7,
  kCensusMotionPaused = 8,
  kCensusValuesDefined = 9,        // every selected measurement has a defined value
  kCensusHasParents = 10,          // a selected object has parents
  kCensusHasChildren = 11,         // a selected object has children
  kCensusEditableCalculation = 12, // exactly one object, an editable calculation or parameter
  kCensusAllStyled = 13,           // something is selected and each shows its label or is text-like
  kCensusSomeStyled = 14,          // a shown label or a text-like object is selected
  kCensusTransformable = 15,       // the selection holds something that has images
  kCensusPointLike = 16,           // the selection holds a point-like object (naming index 3)
  kCensusMotionAbove1 = 17,        // a selected object's motion state is above 1
  kCensusMotionAll3 = 18,          // every selected object's motion state is 3 or more
  kCensusGeometricOrParameter = 19,// geometric objects or parameters (kinds 62..64) are selected
  kCensusMotionExists = 20,        // a motion exists on the page
  kCensusWindowShown = 21,         // the shell's window that the environment reports is shown
  kCensusAnimatable = 22,          // something is selected, each a free point, point on a path or parameter
  kCensusTraceable = 23,           // a selected object is of a traceable class
  kCensusUntraceable = 24,         // a selected object is of a class that cannot be traced
};
inline constexpr int kCensusFlagCount = 25;

// The tests that enable rules ask about the selection and the sketch (opcodes 6 and 8).
enum RuleTest : std::uint8_t {
  kTestDefinesLocus = 0,
  kTestCollinear = 1,             // the three selected points
  kTestPointsOnCircle = 2,        // the selected points lie on the selected circle
  kTestBisectorDegenerate = 3,    // an outer point of the three coincides with the vertex
  kTestStraightsMeet = 4,         // the two selected straight objects meet
  kTestRectangularSystem = 5,     // the current coordinate system is rectangular, or there is none
  kTestPlottedPoint = 6,
  kTestEvenCount = 7,             // an even number of objects is selected
  kTestMotionControllerShown = 8,
  kTestTextEditing = 9,
  kTestTextRange = 10,            // the edited text has a selected range
  kTestHasCoordinateSystem = 11,
  kTestCanDefineSystem = 12,      // the selected object can define a coordinate system
  kTestTerminalPoints = 13,       // the selected iterated images can give terminal points
  kTestValueAndPreImages = 14,    // a value followed by iterable pre-images
  kTestRemovableTableData = 15,
  kTestPointOnPath = 16,          // the selected point lies on a path
};
inline constexpr int kRuleTestCount = 17;

// Item state bits.
enum ItemState : std::uint8_t {
  kStateMixed = 0x04,  // with the check mark: several states are selected
  kStateChecked = 0x08,
};

// The menu texts (items of string list 1) that rows and rules name. "&" marks the mnemonic; "^A"
// is filled in when the item is shown.
enum MenuText : std::uint8_t {
  kTextUndoAction = 0,
  kTextRedoAction = 1,
  kTextUndoAll = 2,
  kTextRedoAll = 3,
  kTextUndo = 4,
  kTextRedo = 5,
  kTextSplitMerge = 6,
  kTextSplitPoint = 7,
  kTextSplitFrom = 8,
  kTextMergePoints = 9,
  kTextMergeTo = 10,
  kTextMergeTextToPoint = 11,
  kTextSplitMergedText = 12,
  kTextMergeText = 13,
  kTextNewSketch = 14,
  kTextOpen = 15,
  kTextSaveUnattached = 16,
  kTextSave = 17,
  kTextSaveAs = 18,
  kTextSaveAsHtml = 19,
  kTextCloseModified = 20,
  kTextClose = 21,
  kTextDocumentOptions = 22,
  kTextPageSetup = 23,
  kTextPrintPreview = 24,
  kTextPrint = 25,
  kTextQuit = 26,
  kTextCut = 27,
  kTextCopy = 28,
  kTextPaste = 29,
  kTextPastePicture = 30,
  kTextPasteText = 31,
  kTextClearObjects = 32,
  kTextClear = 33,
  kTextHideShowButton = 34,
  kTextAnimationButton = 35,
  kTextMovementButton = 36,
  kTextPresentationButton = 37,
  kTextLinkButton = 38,
  kTextScrollButton = 39,
  kTextSelectAll = 40,
  kTextSelectAllPoints = 41,
  kTextSelectAllCircles = 42,
  kTextSelectAllSegments = 43,
  kTextSelectAllRays = 44,
  kTextSelectAllLines = 45,
  kTextSelectParents = 46,
  kTextSelectChildren = 47,
  kTextEditDefinition = 48,
  kTextEditParameter = 49,
  kTextEditCalculation = 50,
  kTextEditFunction = 51,
  kTextEditPlottedPoint = 52,
  kTextProperties = 53,
  kTextPropertiesOf = 54,
  kTextPreferences = 55,
  kTextAdvancedPreferences = 56,
  kTextDeleteObjects = 57,
  kTextDelete = 58,
  kTextDotted = 59,
  kTextParametric = 60,
  kTextOtherColour = 61,
  kTextTextStyle = 62,
  kTextHideObjectsOf = 63,
  kTextHideObjects = 64,
  kTextShowAllHidden = 65,
  kTextShowLabel = 66,
  kTextShowLabels = 67,
  kTextHideLabel = 68,
  kTextHideLabels = 69,
  kTextLabelObjects = 70,
  kTextLabel = 71,
  kTextTraceObjectsOf = 72,
  kTextTraceObjects = 73,
  kTextEraseTraces = 74,
  kTextAnimate = 75,
  kTextIncreaseSpeed = 76,
  kTextDecreaseSpeed = 77,
  kTextStopAnimation = 78,
  kTextPauseAnimation = 79,
  kTextResumeAnimation = 80,
  kTextStopAllAnimations = 81,
  kTextShowTextPalette = 82,
  kTextHideTextPalette = 83,
  kTextShowMotionController = 84,
  kTextHideMotionController = 85,
  kTextShowToolbox = 86,
  kTextHideToolbox = 87,
  kTextPointOnKind = 88,
  kTextPointsOnKind = 89,
  kTextPointOnObject = 90,
  kTextMidpoint = 91,
  kTextMidpoints = 92,
  kTextIntersection = 93,
  kTextIntersections = 94,
  kTextSegment = 95,
  kTextSegments = 96,
  kTextRay = 97,
  kTextRays = 98,
  kTextLine = 99,
  kTextLines = 100,
  kTextParallelLine = 101,
  kTextParallelLines = 102,
  kTextPerpendicularLine = 103,
  kTextPerpendicularLines = 104,
  kTextAngleBisector = 105,
  kTextCircleByCentreAndPoint = 106,
  kTextCircleByCentreAndRadius = 107,
  kTextCirclesByCentreAndRadii = 108,
  kTextCirclesByCentresAndRadius = 109,
  kTextArcOnCircle = 110,
  kTextArcThroughPoints = 111,
  kTextPolygonInterior = 112,
  kTextKindInterior = 113,   // ^A: Triangle, Quadrilateral, Pentagon or Hexagon by the point count
  kTextCircleInterior = 114,
  kTextCircleInteriors = 115,
  kTextArcInterior = 116,
  kTextArcInteriors = 117,
  kTextInterior = 118,
  kTextArcSegment = 119,
  kTextArcSegments = 120,
  kTextLocus = 121,
  kTextMarkCentre = 122,
  kTextMarkMirror = 123,
  kTextMarkAngle = 124,
  kTextMarkRatio = 125,
  kTextMarkSegmentRatio = 126,
  kTextMarkScaleFactor = 127,
  kTextMarkVector = 128,
  kTextMarkDistance = 129,
  kTextTranslate = 130,
  kTextRotate = 131,
  kTextDilate = 132,
  kTextReflect = 133,
  kTextIterate = 134,
  kTextIterateToDepth = 135,
  kTextTerminalPoint = 136,
  kTextTerminalPoints = 137,
  kTextGeometricSlope = 138,
  kTextDashed = 139,  // the Line Width items are row + 58: Dashed, Thin, Thick
  kTextThin = 140,
  kTextThick = 141,
  kTextLength = 142,
  kTextDistance = 143,
  kTextPerimeter = 144,
  kTextCircumference = 145,
  kTextAngle = 146,
  kTextArea = 147,
  kTextArcAngle = 148,
  kTextArcLength = 149,
  kTextRadius = 150,
  kTextRatio = 151,
  kTextCalculate = 152,
  kTextCoordinates = 153,
  kTextAbscissa = 154,
  kTextOrdinate = 155,
  kTextCoordinateDistance = 156,
  kTextSlope = 157,
  kTextEquation = 158,
  kTextEquations = 159,
  kTextDefineCoordinateSystem = 160,
  kTextDefineOrigin = 161,
  kTextDefineUnitCircle = 162,
  kTextDefineUnitDistance = 163,
  kTextDefineUnitDistances = 164,
  kTextMarkCoordinateSystem = 165,
  kTextPolarGrid = 166,
  kTextSquareGrid = 167,
  kTextRectangularGrid = 168,
  kTextShowGrid = 169,
  kTextHideGrid = 170,
  kTextShowCoordinateSystem = 171,
  kTextHideCoordinateSystem = 172,
  kTextSnapPoints = 173,
  kTextPlotPoints = 174,
  kTextPlotRectangular = 175,
  kTextPlotPolar = 176,
  kTextPlotTableData = 177,
  kTextNewParameter = 178,
  kTextNewFunction = 179,
  kTextPlotNewFunction = 180,
  kTextPlotFunction = 181,
  kTextPlotFunctions = 182,
  kTextDerivative = 183,
  kTextDerivatives = 184,
  kTextTabulate = 185,
  kTextAddTableData = 186,
  kTextRemoveTableData = 187,
  kTextExportPicture = 188,  // the window layer's own items
  kTextCascade = 189,
  kTextTile = 190,
  kTextOpenRecent = 191,
  kTextStepProgress = 192,   // ^A the command, ^B the number of steps taken so far
};
inline constexpr int kMenuTextCount = 193;

// Menu titles of string list 2; a menu definition's title word w names item w - 1.
enum MenuTitle : std::uint8_t {
  kTitleFile = 0,
  kTitleEdit = 1,
  kTitleDisplay = 2,
  kTitleConstruct = 3,
  kTitleTransform = 4,
  kTitleMeasure = 5,
  kTitleGraph = 6,
  kTitleWork = 7,
  kTitleWindow = 8,
  kTitleHelp = 9,
  kTitleActionButtons = 10,
  kTitleLineWidth = 11,
  kTitleColour = 12,
  kTitleGridForm = 13,
};

}  // namespace plinthora
