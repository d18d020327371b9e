#pragma once
// The main window: the document windows in a multiple-document area, the toolbox, the menu bar
// built from the engine's menu definition (one action per command item, refreshed by group, run
// through CommandRun) with the window's own Window menu, the status bar with the tracking hints, the docking palettes (Text Palette, Motion Controller,
// Script View: created docked and hidden), the 1-second timer and the idle turns that run the
// engine's idle work. It routes opening, saving, exporting and closing of documents to the engine
// and is the engine's alert host: alerts are its message boxes, shown while the idle work goes on.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPageLayout>

#include "core/result.h"
#include "shell/alerts.h"
#include "shell/command_line.h"
#include "display/menus.h"

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace plinthora {

class CMotionDriver;
class CTextMeasuring;
class CCustomToolsUi;
class CChildFrame;
class CScribbleDoc;
struct Sketch;
struct SketchObject;
class CToolbox;
class CZYLView;

class CMainFrame : public QMainWindow, public AlertHost {
  Q_OBJECT
 public:
  explicit CMainFrame(StartupSettings settings, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The creation steps after the frame itself: toolbox, status bar, palettes, timer, menus; last
  // the built-in toolbox definition is loaded. 35 or 300 from it end the program.
  [[nodiscard]] Result Create();

  CChildFrame* NewDocument();
  // Opens a document file (or brings its window to the front); alerts on failure.
  CChildFrame* OpenDocument(const QString& path);
  // Saves the document, asking for a name (Save As) when `askForName` or when it has no file.
  // True when the document itself was saved (a picture chosen in Save As leaves it unsaved).
  bool SaveDocument(CChildFrame& child, bool askForName);
  // Measure > Calculate... (variant 0), Graph > New Function... (1), New Parameter... (2) and
  // Edit > Edit Definition... (3) on the child's page: the calculator or the New Parameter dialog,
  // then the new object or the edit as one undo step.
  Result Calculate(CChildFrame& child, std::uint32_t variant);
  // Display > Label ^A...: asks for the selected object's label; one undo step.
  Result EditLabel(CChildFrame& child);
  // Display > Color > Other...: a colour dialog, then the selected objects take the colour.
  Result ChooseOtherColour(CChildFrame& child);
  // Display > Text Style...: the style dialog, applied to the selected objects that show text.
  Result EditTextStyle(CChildFrame& child);
  // Edit > Properties...: the pages of the selected object, and of the relatives chosen from them.
  Result EditProperties(CChildFrame& child);
  // Graph > Plot Points... (editing null) and Edit Plotted Point....
  Result PlotPoints(CChildFrame& child, SketchObject* editing);
  // Graph > Plot New Function...: the calculator on a new function, then its plot.
  Result PlotNewFunction(CChildFrame& child);
  // Transform > Iterate... (variant 1: Iterate To Depth...): the dialog stays open while the user
  // clicks images in the sketch.
  Result Iterate(CChildFrame& child, std::uint32_t variant);
  // Edit > Copy and Cut: the selection as sketch data on the clipboard (with a picture of it for
  // other programs); Cut then clears it as one undo step. Edit > Paste: sketch data from the
  // clipboard into the child's page, as one undo step.
  Result CopySelection(CChildFrame& child, bool cut);
  Result PasteClipboard(CChildFrame& child);
  // The clipboard format of sketch data.
  static constexpr const char* kSketchScriptMime = "application/x-zyl400-script";
  // Edit > Preferences... (allPages false) and Advanced Preferences... (true): the dialog over the
  // application's preferences and the active page's options; OK applies them by "Apply To" and
  // shows the restart notices.
  Result EditPreferences(bool allPages);
  // Writes the application's preferences to the preferences file of the start-up settings (none
  // without one); the program does so when it quits.
  void WritePreferences();
  // File > Document Options...: the document's pages (removing pages asks first) and, from
  // there, its custom tools.
  Result DocumentOptions(CChildFrame& child);
  // File > Page Setup... (the paper and margins printing uses in this run), Print Preview... and
  // Print... of the child's document.
  void PageSetup();
  // The paper and margins printing uses in this run (invalid until Page Setup... sets them: the
  // printer's own), shared by the document and the Script View.
  [[nodiscard]] QPageLayout& PrinterPageLayout() { return pageLayout_; }
  Result PrintPreview(CChildFrame& child);
  Result Print(CChildFrame& child);
  // Writes a picture of the child's shown page; a PNG at `scale` times the page's size, asked for
  // (with the window's pixel ratio as default) when none is given.
  bool ExportPicture(CChildFrame& child, const QString& path, std::optional<double> scale = std::nullopt);

  [[nodiscard]] CChildFrame* ActiveChild() const;
  [[nodiscard]] CZYLView* ActiveView() const;
  [[nodiscard]] std::vector<CChildFrame*> Children() const;
  [[nodiscard]] QMdiArea* MdiArea() const { return mdi_; }
  [[nodiscard]] CToolbox* Toolbox() const { return toolbox_; }
  // The action of the command's item in the menu bar (null when the menus do not show it).
  [[nodiscard]] QAction* CommandAction(Command command) const;
  [[nodiscard]] const CommandSession& Commands() const { return commands_; }
  [[nodiscard]] QMenu* ContextMenu() const { return contextMenu_; }

  [[nodiscard]] int CurrentTool() const { return currentTool_; }
  void ChooseTool(int tool);
  // A custom tool became current (the Work menu or the custom tool button): clicks apply it.
  void CustomToolChosen();
  [[nodiscard]] CCustomToolsUi& CustomTools() const { return *customTools_; }
  [[nodiscard]] QMenu* WorkMenu() const { return workMenu_; }
  // Shows a text in the status bar (the custom tool's prompts).
  void ShowStatus(const QString& text);
  // Recomputes the text, state and enabled flag of every menu item.
  void RefreshCommands();
  // Recomputes the items of one refresh group.
  void RefreshGroup(int group);
  [[nodiscard]] QString StatusHint() const;

  // Runs a command as its menu item would, whether or not the menus show it (context menus,
  // keys); `shift` asks for the item's Shift form.
  void RunCommand(Command command, bool shift = false);
  // An engine alert as a message box owned by this window (AlertHost).
  bool Show(const Alert& alert) override;
  // Alerts are collected instead of shown, and questions take their default answer (tests).
  void SetQuietAlerts(bool quiet) { quietAlerts_ = quiet; }
  [[nodiscard]] const std::vector<Result>& CollectedAlerts() const { return collectedAlerts_; }

  // Brings the window to the front for a second copy; true when a modal window is open.
  bool BringToFront();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class WindowCommands;
  void CreateMenus();
  void BuildMenuBar();
  QMenu* BuildMenu(int menu, QWidget* parent);
  // The colour swatches at the top of the menu that receives the colour items.
  void AddColourItems(QMenu* menu);
  void RefreshColourItems();
  void AddShortcutAliases();
  void ApplyItem(int item);
  void ApplyAliases();
  void UpdateEnvironment(bool shift);
  void RunItem(int item, bool shift);
  void BeforeCommand(Command command, bool shift);
  void AfterCommand(Result result);
  void UpdateMenusForDocument();
  void PointOutMarks(CZYLView& view);
  [[nodiscard]] bool PauseBetweenSteps();
  void ToggleDock(QDockWidget* dock);
  void CreateDocks();
  CChildFrame* AddChild(std::unique_ptr<CScribbleDoc> document);
  // Connects a document window's view to the frame (its hints, command states, menus, editors).
  void WireView(CChildFrame& child, CZYLView& view);
  // A page link asks the window of the sketch's document to show page `index`.
  bool ShowDocumentPage(Sketch& sketch, std::size_t index);
  void ActiveChildChanged(QMdiSubWindow* window);
  void ShowContextMenu(bool onObject, const QPoint& globalPosition);
  void OpenWithDialog();
  void AddRecentFile(const QString& path);
  void RebuildRecentFiles();
  void RebuildWindowMenu();
  void ScheduleIdle();
  void RunIdleTurn();
  void ModalTick();
  void StartModalTimer();
  void StopModalTimer();
  void SetHint(const QString& text);
  void OpenHelpPage(const std::string& address);
  void Shutdown();

  StartupSettings settings_;
  // Texts are measured in the fonts the windows draw with while the frame exists.
  std::unique_ptr<CTextMeasuring> measuring_;
  QString lastFolder_;
  QMdiArea* mdi_ = nullptr;
  CToolbox* toolbox_ = nullptr;
  QLabel* hintLabel_ = nullptr;
  std::vector<QDockWidget*> docks_;
  QTimer* secondTimer_ = nullptr;
  CMotionDriver* motion_ = nullptr;  // the motion timer and the Motion Controller's buttons
  QTimer* idleTimer_ = nullptr;
  QTimer* modalTimer_ = nullptr;
  QElapsedTimer modalTickClock_;
  bool skipModalTick_ = false;
  CommandSession commands_;
  std::unique_ptr<WindowCommands> windowCommands_;
  const void* menusDocument_ = nullptr;  // the document whose menu block the menus come from
  std::vector<QMenu*> barMenus_;          // the engine's menus of the bar, in bar order
  std::vector<QAction*> colourActions_;    // the colour swatches, in menu order
  std::vector<QAction*> itemActions_;     // by item of the built menus; null for non-commands
  std::vector<std::pair<QAction*, Command>> aliasActions_;  // keys that run a command beside its item's
  QAction* exportAction_ = nullptr;
  QAction* cascadeAction_ = nullptr;
  QAction* tileAction_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QString runningText_;  // the command running, for the progress of its steps
  int stepsTaken_ = 0;
  bool commandRunning_ = false;
  std::optional<Command> lastCommand_;  // the command that ran last, for what follows it
  bool stopSteps_ = false;
  QMenu* contextMenu_ = nullptr;
  CCustomToolsUi* customTools_ = nullptr;
  QMenu* workMenu_ = nullptr;
  QPageLayout pageLayout_;  // as Page Setup... left it (invalid: the printer's own)
  QMenu* ownWorkMenu_ = nullptr;
  std::vector<QAction*> workActions_;  // the custom tool items added to the Work menu
  QMetaObject::Connection workConnection_;
  int currentTool_ = 1;
  int newDocuments_ = 0;
  bool quietAlerts_ = false;
  bool shutDown_ = false;
  std::vector<Result> collectedAlerts_;
};

}  // namespace plinthora
