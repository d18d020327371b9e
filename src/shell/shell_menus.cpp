#include "shell/shell_menus.h"

#include "core/kind_table.h"
#include "core/sketch.h"
#include "display/menus.h"
#include "shell/string_lists.h"

namespace plinthora {
namespace {

// The window performs its own file commands; the adapter only needs them offered.
class WindowCommands final : public CommandHost {
 public:
  [[nodiscard]] bool Performs(CommandCode code, std::uint32_t) const override {
    return code == CommandCode::kSave || code == CommandCode::kWindowCommand;
  }
  [[nodiscard]] Result Perform(CommandCode, std::uint32_t) override { return kErrCancelled; }
};

CommandEnvironment EnvironmentFor(Sketch* sketch, const DocumentFlags& document, int currentTool,
                                  CommandHost& host) {
  CommandEnvironment environment;
  environment.sketch = sketch;
  environment.document.open = document.open;
  environment.document.attached = document.attached;
  environment.document.modified = document.modified;
  environment.currentTool = currentTool;
  environment.host = &host;
  return environment;
}

const ShellCommandRow& RowOf(ShellCommand command) {
  return kShellCommandTable[static_cast<std::size_t>(command)];
}

}  // namespace

const std::array<ShellCommandRow, 24> kShellCommandTable = {{
    /* New Sketch      */ {ShellCommand::kNew, ShellMenu::kFile, false, kTextNewSketch, -1, Command::kNewSketch},
    /* Open...         */ {ShellCommand::kOpen, ShellMenu::kFile, false, kTextOpen, -1, Command::kOpen},
    /* Save            */ {ShellCommand::kSave, ShellMenu::kFile, true, kTextSave, -1, Command::kSave},
    /* Save As...      */ {ShellCommand::kSaveAs, ShellMenu::kFile, false, kTextSaveAs, -1, Command::kSaveAs},
    /* Export Picture  */ {ShellCommand::kExport, ShellMenu::kFile, false, kTextExportPicture, -1, std::nullopt},
    /* Close           */ {ShellCommand::kClose, ShellMenu::kFile, false, kTextClose, -1, Command::kClose},
    /* Quit            */ {ShellCommand::kQuit, ShellMenu::kFile, true, kTextQuit, -1, Command::kQuit},
    /* Undo            */ {ShellCommand::kUndo, ShellMenu::kEdit, false, -1, -1, Command::kUndo},
    /* Redo            */ {ShellCommand::kRedo, ShellMenu::kEdit, false, -1, -1, Command::kRedo},
    /* Delete          */ {ShellCommand::kDelete, ShellMenu::kEdit, true, kTextDeleteObjects, -1, Command::kDelete},
    /* Select All      */ {ShellCommand::kSelectAll, ShellMenu::kEdit, true, kTextSelectAll, -1, Command::kSelectAll},
    /* Split/Merge     */ {ShellCommand::kSplitMerge, ShellMenu::kEdit, true, -1, -1, Command::kSplitMerge},
    /* Point On Object */ {ShellCommand::kPointOnObject, ShellMenu::kConstruct, false, kTextPointOnKind, kTextPointsOnKind, Command::kPointOnObject},
    /* Midpoint        */ {ShellCommand::kMidpoint, ShellMenu::kConstruct, false, kTextMidpoint, kTextMidpoints, Command::kMidpoint},
    /* Intersection    */ {ShellCommand::kIntersection, ShellMenu::kConstruct, false, kTextIntersection, kTextIntersections, Command::kIntersection},
    /* Segment         */ {ShellCommand::kSegment, ShellMenu::kConstruct, true, kTextSegment, kTextSegments, Command::kSegment},
    /* Ray             */ {ShellCommand::kRay, ShellMenu::kConstruct, false, kTextRay, kTextRays, Command::kRay},
    /* Line            */ {ShellCommand::kLine, ShellMenu::kConstruct, false, kTextLine, kTextLines, Command::kLine},
    /* Parallel Line   */ {ShellCommand::kParallel, ShellMenu::kConstruct, false, kTextParallelLine, kTextParallelLines, Command::kParallelLine},
    /* Perpendicular   */ {ShellCommand::kPerpendicular, ShellMenu::kConstruct, false, kTextPerpendicularLine, kTextPerpendicularLines, Command::kPerpendicularLine},
    /* Circle          */ {ShellCommand::kCircle, ShellMenu::kConstruct, true, kTextCircleByCentreAndPoint, -1, Command::kCircleByCentreAndPoint},
    /* Mark Center     */ {ShellCommand::kMarkCentre, ShellMenu::kTransform, false, kTextMarkCentre, -1, Command::kMarkCentre},
    /* Cascade         */ {ShellCommand::kCascade, ShellMenu::kWindow, false, kTextCascade, -1, std::nullopt},
    /* Tile            */ {ShellCommand::kTile, ShellMenu::kWindow, false, kTextTile, -1, std::nullopt},
}};

MenuItemState ShellCommandState(ShellCommand command, Sketch* sketch, const DocumentFlags& document, int currentTool) {
  const ShellCommandRow& row = RowOf(command);
  MenuItemState state;
  if (!row.tableCommand) {
    state.text = std::string(ListString(kListMenuItems, row.textItem));
    state.enabled = document.open;
    return state;
  }
  WindowCommands host;
  const CommandState computed = ComputeCommandState(*row.tableCommand, EnvironmentFor(sketch, document, currentTool, host));
  state.text = computed.text;
  state.enabled = computed.enabled;
  return state;
}

Result RunShellCommand(ShellCommand command, Sketch& sketch, int currentTool) {
  const ShellCommandRow& row = RowOf(command);
  if (!row.tableCommand) return kErrCancelled;
  WindowCommands host;
  CommandSession session;
  session.environment = EnvironmentFor(&sketch, DocumentFlags{true, false, false}, currentTool, host);
  return CommandRunNumber(session, *row.tableCommand);
}

std::string ShellMenuTitle(ShellMenu menu) { return std::string(ListString(kListMenuTitles, static_cast<int>(menu))); }


std::string SelectionKindName(const Sketch& sketch) {
  const SelectionKindSummary selection = SelectionKind(sketch);
  if (selection.count == 0) return {};
  return KindName(selection.kind, selection.count > 1, 0);
}

std::string FillCaretA(std::string_view text, std::string_view a) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] == 'A') {
      out += a;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace plinthora
