/*
 * The application's main window: a multiple-document area whose sub-windows are document frames,
 * plus a toolbox, three docks, a status line and a menu bar built from the engine's command bar.
 * Menu actions, shortcut aliases and the context menu run commands through BeforeCommand, the
 * engine and AfterCommand, which reports the result and copies each engine menu item's text,
 * enabled and checked state back onto its action. The engine calls back through the WindowCommands
 * host for commands that need windows or dialogs, and through PauseBetweenSteps while Undo All or
 * Redo All steps. A one-second timer and a zero-delay idle turn flush dirty views and run engine
 * idle work. A modal timer keeps that work going while a menu or dialog runs, which is why dialogs
 * are wrapped in StartModalTimer and StopModalTimer. Closing asks every modified document first,
 * then closes the windows, writes the preferences and shuts down.
 */
#include "app/main_frame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QAction>
#include <QColorDialog>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QClipboard>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "app/iterate_dialog.h"
#include "app/alert_box.h"
#include "app/calculator_dialog.h"
#include "app/child_frame.h"
#include "app/custom_tools_ui.h"
#include "app/export_dialog.h"
#include "app/file_dialogs.h"
#include "app/help_pages.h"
#include "app/text_measuring.h"
#include "app/motion_driver.h"
#include "app/page_render.h"
#include "app/document_options_dialog.h"
#include "app/printing.h"
#include "core/undo.h"
#include "persistence/clipboard_script.h"
#include "app/preferences_dialog.h"
#include "app/properties_dialog.h"
#include "app/plot_points_dialog.h"
#include "app/scribble_doc.h"
#include "app/sketch_view.h"
#include "app/style_dialogs.h"
#include "app/tool_icons.h"
#include "app/toolbox.h"
#include "core/appearance.h"
#include "core/marks.h"
#include "display/command_table.h"
#include "display/enable_functions.h"
#include "display/tracking.h"
#include "persistence/document.h"
#include "persistence/preferences_file.h"
#include "persistence/record_stream.h"
#include "shell/caret_templates.h"
#include "shell/idle_work.h"
#include "shell/preferences_edit.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "shell/toolbox_palette.h"
#include "text/descriptions.h"
#include "text/labels.h"
#include "text/text_style_commands.h"
#include "values/coordinate_commands.h"

namespace plinthora {
namespace {

// Identifiers into the program's string table, turned into window text by Text: the application
// title, the titles of the toolbox and the three docks, and the status line's idle text.
constexpr int kAppTitleString = 1380;
constexpr int kToolboxTitleString = 1388;
constexpr int kTextPaletteString = 1389;
constexpr int kMotionControllerString = 1390;
constexpr int kScriptViewString = 1391;
constexpr int kReadyString = 1392;

// The one-second timer flushes dirty views and runs engine idle work; the 20 ms modal tick serves
// both as the modal timer's period and as ModalTick's limit for skipping its next tick.
constexpr int kSecondMs = 1000;
constexpr int kModalTickMs = 20;
// Open Recent keeps at most four paths, stored in QSettings under this group as File1 to File4.
constexpr int kRecentFileCount = 4;
const QString kRecentGroup = QStringLiteral("Recent File List");

// Fetches a string-table entry and converts it to a QString.
QString Text(int stringId) { return QString::fromStdString(std::string(StringById(stringId))); }

// The tools this program offers: the arrows, the point, the compass, the straightedges, the
// information and text tools, and the custom tool button.
bool CanOfferTool(int tool) { return (tool >= kToolTranslateArrow && tool <= kToolText) || tool == kToolCustom; }

// The built-in toolbox, with the information tool offered beside the text tool: their button is a
// group of two.
std::vector<PaletteEntry> DesktopPalette() {
  // The built-in definition is copied so that the text tool's entry can be rewritten without
  // touching the shared table.
  std::vector<PaletteEntry> definition(kBuiltInPalette.begin(), kBuiltInPalette.end());
  const auto text = std::find(definition.begin(), definition.end(), PaletteEntry{kPaletteTool, kToolText, 0, 0});
  // When the built-in palette has no plain text-tool entry, it is returned unchanged and no
  // information tool is added.
  if (text == definition.end()) return definition;
  *text = {kPaletteGroup, 2, 0, 0};
  // The group marker, with its count of 2, takes the text tool's place, and its two members follow
  // it. For example, the entries A, Text, B become A, Group(2), Text, Information, B.
  definition.insert(std::next(text), {PaletteEntry{kPaletteTool, kToolText, 0, 0}, PaletteEntry{kPaletteTool, kToolInformation, 0, 0}});
  return definition;
}

// Undo All and Redo All pause this long between their steps so that each step can be seen.
constexpr int kStepPauseMs = 50;

// Menu item text and menu titles both come from string lists. Callers pass an item number and get
// the list entry as a QString.
QString ListItemText(int item) { return QString::fromStdString(std::string(ListString(kListMenuItems, item))); }
QString MenuTitleText(int item) { return QString::fromStdString(std::string(ListString(kListMenuTitles, item))); }

// The key of a shortcut character: an upper-case letter is Ctrl+letter (Shift+Ctrl+letter for the
// item's Shift form), the punctuation characters are Alt+character, 8 is the Delete key.
QKeySequence KeyOf(const Shortcut& shortcut, bool shiftForm = false) {
  // Worked cases: 'S' gives Ctrl+S, or Ctrl+Shift+S for the Shift form; the character 8 gives
  // Delete; a character such as '[' gives Alt+[.
  const char character = shortcut.character;
  if (character == 8) return QKeySequence(Qt::Key_Delete);
  if (character >= 'A' && character <= 'Z') {
    const Qt::KeyboardModifiers modifiers = shiftForm ? (Qt::ControlModifier | Qt::ShiftModifier) : Qt::ControlModifier;
    // The offset from Qt::Key_A works because Qt's letter key codes are consecutive, so 'C' - 'A'
    // = 2 lands on Qt::Key_C.
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_A + (character - 'A'))));
  }
  // Qt's keys for printable ASCII characters are their character codes.
  return QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(character)));
}

// Reads the live keyboard state rather than an event's modifiers, so the check also works inside a
// menu action's triggered handler and on timer ticks.
bool ShiftHeld() { return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0; }

// While Undo All or Redo All steps: Escape stops them; other input is ignored until they end.
class StepInputFilter final : public QObject {
 public:
  explicit StepInputFilter(bool& stop) : stop_(stop) {}

 protected:
  // Returning true swallows an event. Key presses, releases, shortcuts, mouse clicks and the wheel
  // are dropped, so no other command can start during a step. Other events, such as painting and
  // timers, pass through, so the steps are still drawn.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        // Escape only raises the stop flag. The stepping command sees it at its next pause and
        // ends there.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stop_ = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  // Refers to CMainFrame::stopSteps_. The filter is a local of PauseBetweenSteps and is removed
  // before that function returns, so the flag outlives it.
  bool& stop_;
};

// Keeps only the SVG and PNG entries of the Save As filters, in their original order. Export
// Picture preselects the last one kept.
std::vector<FileFilter> PictureFilters() {
  std::vector<FileFilter> pictures;
  for (FileFilter& filter : SaveAsFilters())
    if (filter.format == SaveFormat::kSvgPicture || filter.format == SaveFormat::kPngPicture) pictures.push_back(filter);
  return pictures;
}

}  // namespace

// The commands of the window layer that this window performs: new, open, save, save as, close and
// quit, and showing or hiding the toolbox and the palettes; and the pause between the steps of
// Undo All and Redo All.
class CMainFrame::WindowCommands final : public CommandHost {
 public:
  // Holds the frame by reference. CreateMenus creates it, the frame owns it, and its address goes
  // into the command environment as the host.
  explicit WindowCommands(CMainFrame& frame) : frame_(frame) {}

  // Tells the engine which command codes the window layer carries out. For kWindowCommand the
  // variant is a Command number; for kSave, variant 0 is Save and 1 is Save As. Any code not
  // listed returns false and is left to the engine.
  [[nodiscard]] bool Performs(CommandCode code, std::uint32_t variant) const override {
    switch (code) {
      case CommandCode::kSave: return variant <= 1;
      case CommandCode::kWindowCommand:
        for (Command command : {Command::kNewSketch, Command::kOpen, Command::kClose, Command::kQuit, Command::kPageSetup})
          if (variant == static_cast<std::uint32_t>(NumberOf(command))) return true;
        // Print Preview and Print are offered only while a document window is active, since they
        // print that window's document.
        for (Command command : {Command::kPrintPreview, Command::kPrint})
          if (variant == static_cast<std::uint32_t>(NumberOf(command))) return frame_.ActiveChild() != nullptr;
        // File > Document Options...: the document's pages, and its custom tools from there.
        return variant == static_cast<std::uint32_t>(NumberOf(Command::kDocumentOptions)) && frame_.ActiveChild() != nullptr;
      // Showing or hiding the toolbox and the two palettes needs no document, so these are offered
      // at all times.
      case CommandCode::kToolbox:
      case CommandCode::kTextPalette:
      case CommandCode::kMotionController: return true;
      // Edit > Cut, Copy and Paste of sketch objects (not of text being edited, nor pictures).
      case CommandCode::kCut:
      case CommandCode::kCopy: return frame_.ActiveChild() != nullptr && !frame_.Commands().environment.textEditing;
      // Paste is offered only for variant 0 and only with a document window open. The
      // environment's clipboard flag, set in UpdateEnvironment, tells the engine whether sketch
      // data is there.
      case CommandCode::kPaste: return variant == 0 && frame_.ActiveChild() != nullptr;
      // Measure > Calculate..., Graph > New Function... and New Parameter...
      case CommandCode::kCalculate: return variant <= 3 && frame_.ActiveChild() != nullptr;
      // Graph > Plot Points...
      case CommandCode::kPlotPoints: return frame_.ActiveChild() != nullptr;
      // Graph > Plot New Function...
      case CommandCode::kPlotFunction: return frame_.ActiveChild() != nullptr;
      // Display > Label ^A...: the one selected object's label, typed in a dialog.
      case CommandCode::kEditLabel: return frame_.ActiveChild() != nullptr;
      // Display > Color > Other... and Display > Text Style...: a dialog, then the engine's change.
      case CommandCode::kOtherColour:
      case CommandCode::kTextStyle:
      case CommandCode::kProperties: return frame_.ActiveChild() != nullptr;
      // Variants 0 and 1 are the two forms of Iterate; Iterate passes variant == 1 to
      // BeginIterate. Preferences uses variant 1 to edit the preferences for all pages.
      case CommandCode::kIterate: return variant <= 1 && frame_.ActiveChild() != nullptr;
      case CommandCode::kPreferences: return variant <= 1;
      default: return false;
    }
  }

  // Rechecks Performs, so a code this host does not take returns kErrCommandNotBuilt before
  // anything runs. A missing document window gives kErrCancelled rather than a failure.
  [[nodiscard]] Result Perform(CommandCode code, std::uint32_t variant) override {
    if (!Performs(code, variant)) return kErrCommandNotBuilt;
    CChildFrame* child = frame_.ActiveChild();
    switch (code) {
      case CommandCode::kSave:
        // SaveDocument reports its own failures; a cancelled dialog is no failure.
        if (child != nullptr) (void)frame_.SaveDocument(*child, variant == 1);
        return kOk;
      // Variant 1 shows and any other variant hides. docks_[0] is the text palette and docks_[1]
      // the motion controller, following the order CreateDocks adds them.
      case CommandCode::kToolbox: frame_.toolbox_->setVisible(variant == 1); return kOk;
      case CommandCode::kTextPalette: frame_.docks_[0]->setVisible(variant == 1); return kOk;
      case CommandCode::kMotionController: frame_.docks_[1]->setVisible(variant == 1); return kOk;
      // Calculate's variants are 0 for a calculation, 1 for a new function, 2 for a new parameter
      // and 3 for editing a definition; Calculate branches on them.
      case CommandCode::kCalculate: return child != nullptr ? frame_.Calculate(*child, variant) : kErrCancelled;
      case CommandCode::kEditLabel: return child != nullptr ? frame_.EditLabel(*child) : kErrCancelled;
      case CommandCode::kOtherColour: return child != nullptr ? frame_.ChooseOtherColour(*child) : kErrCancelled;
      case CommandCode::kTextStyle: return child != nullptr ? frame_.EditTextStyle(*child) : kErrCancelled;
      case CommandCode::kProperties: return child != nullptr ? frame_.EditProperties(*child) : kErrCancelled;
      case CommandCode::kPlotPoints: return child != nullptr ? frame_.PlotPoints(*child, nullptr) : kErrCancelled;
      case CommandCode::kPlotFunction: return child != nullptr ? frame_.PlotNewFunction(*child) : kErrCancelled;
      case CommandCode::kIterate: return child != nullptr ? frame_.Iterate(*child, variant) : kErrCancelled;
      case CommandCode::kPreferences: return frame_.EditPreferences(variant == 1);
      case CommandCode::kCut:
      case CommandCode::kCopy: return child != nullptr ? frame_.CopySelection(*child, code == CommandCode::kCut) : kErrCancelled;
      case CommandCode::kPaste: return child != nullptr ? frame_.PasteClipboard(*child) : kErrCancelled;
      default: break;
    }
    // Closing windows waits for the command to finish: the command still refers to their pages.
    switch (static_cast<Command>(variant)) {
      case Command::kNewSketch: frame_.NewDocument(); break;
      case Command::kOpen: frame_.OpenWithDialog(); break;
      case Command::kClose:
        // The zero-delay timer has the child as its context, so the call is dropped if that window
        // is destroyed before the event loop gets to it.
        if (child != nullptr) QTimer::singleShot(0, child, [child] { child->close(); });
        break;
      case Command::kQuit: QTimer::singleShot(0, &frame_, [this] { frame_.close(); }); break;
      case Command::kDocumentOptions:
        if (child != nullptr) {
          // The QPointer becomes null if the window closes before the deferred call, and the call
          // then does nothing.
          QPointer<CChildFrame> target(child);
          QTimer::singleShot(0, &frame_, [this, target] {
            if (!target) return;
            const Result result = frame_.DocumentOptions(*target);
            // The command has already returned kOk to the engine, so a failure found later is
            // reported here; a cancel is not reported.
            if (IsFailure(result) && result != kErrCancelled) ReportResult(result);
          });
        }
        break;
      case Command::kPageSetup: frame_.PageSetup(); break;
      // Print Preview and Print run at once and hand their result back to the engine, unlike Close
      // and Document Options, which are deferred.
      case Command::kPrintPreview: return child != nullptr ? frame_.PrintPreview(*child) : kErrCancelled;
      case Command::kPrint: return child != nullptr ? frame_.Print(*child) : kErrCancelled;
      default: break;
    }
    return kOk;
  }

  // Called by the engine between the steps of Undo All and Redo All. A true result tells it to
  // stop.
  [[nodiscard]] bool BetweenSteps() override { return frame_.PauseBetweenSteps(); }

 private:
  CMainFrame& frame_;
};

namespace {

// Strips the mnemonic marker and then any trailing three dots, so a menu text such as
// "Properties..." becomes the dialog title "Properties".
QString DialogTitle(const std::string& itemText) {
  QString title = QString::fromStdString(WithoutMnemonic(itemText));
  return title.endsWith(QStringLiteral("...")) ? title.chopped(3) : title;
}

}  // namespace

// Works on the shown page's selection, which starts at firstSelected and continues through
// nextSelected. An empty selection returns kErrCancelled without a dialog.
Result CMainFrame::EditLabel(CChildFrame& child) {
  Sketch& page = child.Document().ShownPage();
  SetCurrentSketch(&page);
  SketchObject* object = page.firstSelected;
  if (object == nullptr) return kErrCancelled;
  const QString title = QString::fromStdString(WithoutMnemonic(ComputeCommandState(Command::kLabel, commands_.environment).text));
  // With more than one object selected, a single dialog asks for a first label and whether to show
  // the labels, and LabelObjects labels the selection in order from that label.
  if (object->nextSelected != nullptr) {
    // Several objects: labelled in turn from a first label.
    StartModalTimer();
    const std::optional<LabelObjectsChoice> choice = AskLabelObjects(DialogTitle(title.toStdString()), this);
    StopModalTimer();
    if (!choice) return kErrCancelled;
    const std::vector<SketchObject*> selection = SelectionArray(page);
    const Result result = LabelObjects(page, selection, choice->firstLabel, choice->show);
    child.View().FlushDirty();
    return result;
  }
  bool accepted = false;
  StartModalTimer();
  // With one object the input box starts with the object's current label. A cancelled box and an
  // empty answer both return kErrCancelled, so a label cannot be cleared here.
  const QString text = QInputDialog::getText(this, title.endsWith(QStringLiteral("...")) ? title.chopped(3) : title, QString(),
                                             QLineEdit::Normal, QString::fromStdString(LabelText(page, *object)), &accepted);
  StopModalTimer();
  if (!accepted || text.isEmpty()) return kErrCancelled;
  const Result result = SetUserLabel(page, *object, text.toStdString());
  // FlushDirty redraws the parts of the view the engine marked as changed, so the new label
  // appears before control returns.
  child.View().FlushDirty();
  return result;
}

Result CMainFrame::ChooseOtherColour(CChildFrame& child) {
  Sketch& page = child.Document().ShownPage();
  SetCurrentSketch(&page);
  if (page.firstSelected == nullptr) return kErrCancelled;
  // A negative common colour means the selection has no single colour, and the dialog then opens
  // on black.
  const std::int64_t common = CommonSelectionColour(page);
  const QColor initial = common < 0 ? QColor(Qt::black)
                                    : QColor(RedOf(static_cast<Colour>(common)), GreenOf(static_cast<Colour>(common)),
                                             BlueOf(static_cast<Colour>(common)));
  StartModalTimer();
  const QColor chosen = QColorDialog::getColor(initial, this);
  StopModalTimer();
  if (!chosen.isValid()) return kErrCancelled;
  const Result result = SetSelectionColour(page, Rgb(chosen.red(), chosen.green(), chosen.blue()));
  child.View().FlushDirty();
  // A cancel from the engine's colour change counts as success, because the user already confirmed
  // the dialog.
  return result == kErrCancelled ? kOk : result;
}

Result CMainFrame::EditPreferences(bool allPages) {
  CChildFrame* child = ActiveChild();
  // Without a document window, page is null and the dialog edits only the application's
  // preferences.
  Sketch* page = child != nullptr ? &child->Document().ShownPage() : nullptr;
  if (page != nullptr) SetCurrentSketch(page);
  AppPreferences& application = TheEngine().preferences;
  // The dialog calls this when it needs defaults. It copies the current preferences and resets the
  // copy with PrefsSetDefaults at the resolution in effect, so the run's resolution is kept.
  const auto defaults = [&application] {
    AppPreferences d = application;
    PrefsSetDefaults(d, false, application.resolutionInEffect);
    return d;
  };
  CPreferencesDialog dialog(BeginPreferences(application, page != nullptr ? &page->options : nullptr, allPages),
                            defaults, this);
  StartModalTimer();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  StopModalTimer();
  if (!accepted) return kErrCancelled;
  const PreferencesApplied applied = ApplyPreferences(dialog.Edit(), application, page);
  // A change to the page's own options marks the sketch changed outside the undo steps and
  // repaints that view.
  if (applied.sketchChanged && page != nullptr) {
    MarkChangedOutsideSteps(*page);
    child->View().FlushDirty();
    child->View().update();
  }
  // Anti-aliasing is a setting shared by all views, so every document window repaints, not only
  // the active one.
  if (applied.antiAliasingChanged) {
    CZYLView::SetAntialiasing(application.antiAliasing != 0);
    for (CChildFrame* each : Children()) each->View().update();
  }
  // Notices the dialog collected are reported after it has closed, so no alert opens over the
  // dialog.
  for (const Result notice : dialog.Notices()) ReportResult(notice);
  return kOk;
}

// Nothing is written when no preferences path was set up at start-up.
void CMainFrame::WritePreferences() {
  if (settings_.preferencesPath.empty()) return;
  const std::filesystem::path folder = std::filesystem::path(settings_.preferencesPath).parent_path();
  std::error_code error;
  // The error_code overload keeps a folder that cannot be created from throwing; the write that
  // follows then reports its own outcome, which is ignored here.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  (void)PrefsWrite(settings_.preferencesPath, TheEngine().preferences);
}

Result CMainFrame::EditTextStyle(CChildFrame& child) {
  Sketch& page = child.Document().ShownPage();
  SetCurrentSketch(&page);
  // The dialog opens on the style the selected text has in common and hands back only the fields
  // the user changed.
  const MfsStyle current = CommonTextStyle(page);
  StartModalTimer();
  const std::optional<MfsStyle> partial =
      AskTextStyle(current, DialogTitle(ComputeCommandState(Command::kTextStyle, commands_.environment).text), this);
  StopModalTimer();
  if (!partial) return kErrCancelled;
  // A partial style with no fields means nothing was changed, so nothing is applied and the
  // command succeeds.
  if (partial->IsEmpty()) return kOk;
  const Result result = ApplyTextStyle(page, *partial);
  child.View().FlushDirty();
  return result;
}

// A null editing object makes the dialog plot new points; Calculate passes a selected plotted
// point to edit it.
Result CMainFrame::PlotPoints(CChildFrame& child, SketchObject* editing) {
  Sketch& page = child.Document().ShownPage();
  SetCurrentSketch(&page);
  StartModalTimer();
  const Result result = PlotPointsDialog(page, editing, this);
  StopModalTimer();
  child.View().FlushDirty();
  return result;
}

// Opens one properties dialog at a time. After each one is applied, dialog.GoTo names the next
// object, a parent or a child, and a null stops the loop.
Result CMainFrame::EditProperties(CChildFrame& child) {
  Sketch& page = child.Document().ShownPage();
  SetCurrentSketch(&page);
  SketchObject* object = page.firstSelected;
  // The result stays kErrCancelled until some dialog's Apply returns kOk; a failing Apply ends the
  // loop and is returned at once.
  Result result = kErrCancelled;
  // Parents and children open in turn, each after the pages before them were applied.
  while (object != nullptr) {
    // The title's ^A is replaced by the object's name with its kind; any other caret code in the
    // title gives empty text.
    CaretTextResolver resolver([&](CaretCode code) -> std::string {
      return code.Code() == 'A' ? ObjectNameWithKind(page, *object, 0) : std::string();
    });
    const std::string title = FormatListString(kListMenuItems, kTextPropertiesOf, resolver).value_or(std::string());
    CPropertiesDialog dialog(page, *object, DialogTitle(title), this);
    StartModalTimer();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    StopModalTimer();
    if (!accepted) break;
    const Result applied = dialog.Apply();
    if (IsFailure(applied)) return applied;
    if (applied == kOk) result = kOk;
    child.View().FlushDirty();
    object = dialog.GoTo();
  }
  child.View().FlushDirty();
  // Closing the dialogs without applying anything reports success, not a cancel.
  return result == kErrCancelled ? kOk : result;
}

Result CMainFrame::CopySelection(CChildFrame& child, bool cut) {
  // Copy takes the page the view shows. An empty selection leaves the clipboard as it is.
  Sketch& page = child.View().Page();
  child.View().MakeCurrent();
  if (page.firstSelected == nullptr) return kOk;
  std::vector<std::uint8_t> block;
  const Result result = WriteSelectionScript(page, block);
  if (IsFailure(result)) return result;
  // NotePasteSource gets the pages of every open document along with the copied page, for use when
  // the data is pasted later.
  std::vector<Sketch*> pages;
  for (CChildFrame* open : Children())
    for (const std::unique_ptr<Sketch>& each : open->Document().Doc().pages) pages.push_back(each.get());
  NotePasteSource(page, pages);
  // setMimeData hands ownership of this object to the clipboard, so it is not deleted here.
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kSketchScriptMime),
                QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
  // Other programs get a picture of the copied objects' page part.
  const QImage picture = RenderSelectionImage(page);
  // A picture is added only when rendering produced one; sketch data is on the clipboard either
  // way.
  if (!picture.isNull()) data->setImageData(picture);
  QGuiApplication::clipboard()->setMimeData(data);
  // Cut: the copied selection goes as Clear takes it (one undo step), within this command.
  if (cut) return CommandRunNumber(commands_, Command::kClear);
  return kOk;
}

Result CMainFrame::PasteClipboard(CChildFrame& child) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QString format = QString::fromLatin1(kSketchScriptMime);
  // A clipboard that holds no sketch script, such as text from another program, makes Paste do
  // nothing and succeed.
  if (data == nullptr || !data->hasFormat(format)) return kOk;
  const QByteArray bytes = data->data(format);
  Sketch& page = child.View().Page();
  child.View().MakeCurrent();
  const Result result =
      PasteScript(page, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                      static_cast<std::size_t>(bytes.size())));
  child.View().FlushDirty();
  // RefreshCommands runs after the flush so that menu states reflect the pasted objects.
  RefreshCommands();
  // A block that is not one is passed over, as the clipboard of another program's data would be.
  return result == kErrInvalid ? kOk : result;
}

Result CMainFrame::DocumentOptions(CChildFrame& child) {
  Document& document = child.Document().Doc();
  // The callback lets the dialog open the custom tools' options through customTools_.
  CDocumentOptionsDialog dialog(document, [this] { customTools_->OpenToolOptions(); }, this);
  StartModalTimer();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  StopModalTimer();
  const PageListEdit& edit = dialog.Edit();
  // A cancelled dialog and an accepted dialog with no changes both return kOk without touching the
  // document.
  if (!accepted || !edit.Changed()) return kOk;
  // Removing pages or breaking links needs the user's confirmation, and declining either one
  // returns kErrCancelled with nothing applied.
  if (edit.RemovesPages() && !AskResult(kQuestionPagesRemoved, true)) return kErrCancelled;
  if (edit.BreaksLinks() && !AskResult(kQuestionBrokenLinks, true)) return kErrCancelled;
  // The custom tools are told before the pages change; the edit is then applied inside
  // ChangePages, which receives it as a callback.
  customTools_->PagesChanging(document);
  const Result result = child.ChangePages([&] { return edit.Apply(document); });
  RefreshCommands();
  return result;
}

// pageLayout_ is shared by Page Setup, Print Preview and Print. It is updated only when this
// dialog is accepted.
void CMainFrame::PageSetup() {
  QPrinter printer(QPrinter::HighResolution);
  if (pageLayout_.isValid()) printer.setPageLayout(pageLayout_);
  QPageSetupDialog dialog(&printer, this);
  StartModalTimer();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  StopModalTimer();
  if (accepted) pageLayout_ = printer.pageLayout();
}

Result CMainFrame::PrintPreview(CChildFrame& child) {
  // A document with nothing printable returns kErrNothingToPrint before any dialog opens.
  if (!HasPrintablePages(child.Document().Doc())) return kErrNothingToPrint;
  QPrinter printer(QPrinter::HighResolution);
  if (pageLayout_.isValid()) printer.setPageLayout(pageLayout_);
  printer.setDocName(QString::fromStdString(child.Document().Title()));
  Result result = kOk;
  QPrintPreviewDialog dialog(&printer, this);
  // The preview can ask for pages more than once, for example after the paper changes; result
  // keeps the outcome of the last rendering.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [&](QPrinter* target) { result = PrintDocumentPages(child.Document().Doc(), *target); });
  StartModalTimer();
  dialog.exec();
  StopModalTimer();
  // The preview keeps the paper the user chose there.
  pageLayout_ = printer.pageLayout();
  return result;
}

// The same printer set-up as the preview. A cancelled print dialog returns kErrCancelled, and an
// accepted one prints the whole document.
Result CMainFrame::Print(CChildFrame& child) {
  Document& document = child.Document().Doc();
  if (!HasPrintablePages(document)) return kErrNothingToPrint;
  QPrinter printer(QPrinter::HighResolution);
  if (pageLayout_.isValid()) printer.setPageLayout(pageLayout_);
  printer.setDocName(QString::fromStdString(child.Document().Title()));
  QPrintDialog dialog(&printer, this);
  StartModalTimer();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  StopModalTimer();
  if (!accepted) return kErrCancelled;
  return PrintDocumentPages(document, printer);
}

void CMainFrame::AddColourItems(QMenu* menu) {
  // Every swatch is inserted before the action that was first when this began, so the swatches
  // keep kColourMenu's order ahead of the menu's own items.
  QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().front();
  for (const Colour colour : kColourMenu) {
    // Each swatch is 16 by 16 pixels filled with the colour and edged with a one-pixel grey
    // border, drawn inside the pixmap.
    QPixmap swatch(16, 16);
    swatch.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    QPainter painter(&swatch);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    painter.end();
    auto* action = new QAction(QIcon(swatch), QString(), menu);
    action->setCheckable(true);
    action->setIconVisibleInMenu(true);
    // The action's data holds the colour value, which RefreshColourItems compares with the
    // selection's common colour.
    action->setData(static_cast<uint>(colour));
    connect(action, &QAction::triggered, this, [this, colour] {
      CChildFrame* child = ActiveChild();
      if (child == nullptr) return;
      // commandRunning_ is set because AfterCommand clears it, and UpdateMenusForDocument defers
      // while it is set. BeforeCommand is not run here.
      commandRunning_ = true;
      Sketch& page = child->Document().ShownPage();
      SetCurrentSketch(&page);
      const Result result = SetSelectionColour(page, colour);
      // The engine's cancel counts as success, as it does in Other Color.
      AfterCommand(result == kErrCancelled ? kOk : result);
    });
    menu->insertAction(before, action);
    colourActions_.push_back(action);
  }
  connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshColourItems);
}

// Swatches are enabled only while the shown page has a selection. The one matching the common
// colour is checked; a mixed selection, with a negative common colour, checks none.
void CMainFrame::RefreshColourItems() {
  CChildFrame* child = ActiveChild();
  const Sketch* page = child != nullptr ? &child->Document().ShownPage() : nullptr;
  const bool enabled = page != nullptr && page->firstSelected != nullptr;
  const std::int64_t common = enabled ? CommonSelectionColour(*page) : -1;
  for (QAction* action : colourActions_) {
    action->setEnabled(enabled);
    action->setChecked(common >= 0 && action->data().toUInt() == static_cast<uint>(common));
  }
}

Result CMainFrame::Iterate(CChildFrame& child, std::uint32_t variant) {
  Sketch& page = child.Document().ShownPage();
  SetCurrentSketch(&page);
  // BeginIterate prepares the iteration from the page's selection. Variant 1 picks the second form
  // of the command.
  IterateStart start = BeginIterate(page, variant == 1);
  if (IsFailure(start.result)) {
    child.View().FlushDirty();
    return start.result;
  }
  // The warning is copied before start is moved into the dialog.
  const Result warning = start.warning;
  // The dialog is not modal and belongs to the view, so the user can click images in the sketch
  // while it is open. It is shown before any warning so that the alert appears above it.
  auto* dialog = new CIterateDialog(child.View(), std::move(start), &child.View());
  dialog->setWindowFlag(Qt::Dialog);
  dialog->show();
  if (warning != kOk) ReportResult(warning);
  return kOk;
}

Result CMainFrame::Calculate(CChildFrame& child, std::uint32_t variant) {
  Sketch& page = child.Document().ShownPage();
  SetCurrentSketch(&page);
  StartModalTimer();
  Result result = kErrCancelled;
  // Variant 2 makes a new parameter; the result is kOk only when the dialog made one.
  if (variant == 2) {
    if (NewParameterDialog(page, this) != nullptr) result = kOk;
  } else if (variant == 3) {
    // Edit > Edit Definition...: the one selected calculation, function or parameter.
    SketchObject* selected = page.firstSelected;
    // Plotted points are edited in the Plot Points dialog. The modal timer is stopped first
    // because PlotPoints starts and stops its own.
    if (selected != nullptr && (selected->construction == Construction::kPlottedPointRectangular ||
                                selected->construction == Construction::kPlottedPointPolar)) {
      StopModalTimer();
      return PlotPoints(child, selected);
    }
    // A selection that carries no calculation leaves nothing to edit, and derivatives get their
    // own failure code.
    if (selected == nullptr || CalculationIf(selected->payload) == nullptr) {
      result = kErrCancelled;
    } else if (selected->construction == Construction::kDerivative) {
      result = kErrDerivativeNotEditable;
    } else {
      CCalcDialog dialog(page, *selected, this);
      if (dialog.Run() == QDialog::Accepted) {
        const CalculationOutcome edited = dialog.Make();
        result = edited.result;
      }
    }
  } else {
    // Variants 0 and 1 make a new calculation or a new y(x) function. An object that was made
    // means success even if the engine's result says otherwise.
    CCalcDialog dialog(page, variant == 1 ? ExpressionKind::kYOfX : ExpressionKind::kCalculation, this);
    if (dialog.Run() == QDialog::Accepted) {
      const CalculationOutcome made = dialog.Make();
      result = made.object != nullptr ? kOk : made.result;
    }
  }
  StopModalTimer();
  child.View().FlushDirty();
  return result;
}

Result CMainFrame::PlotNewFunction(CChildFrame& child) {
  Sketch& page = child.Document().ShownPage();
  SetCurrentSketch(&page);
  StartModalTimer();
  Result result = kErrCancelled;
  CCalcDialog dialog(page, ExpressionKind::kYOfX, this);
  if (dialog.Run() == QDialog::Accepted) {
    // The function and its plot are one step; an expression that is no function is only made.
    const ExpressionDraft draft = dialog.Draft();
    // A draft of a function kind is made and plotted together by PlotNewFunction; any other draft
    // is made through the dialog without a plot.
    result = IsFunctionKind(draft.kind) ? plinthora::PlotNewFunction(page, draft).result : dialog.Make().result;
  }
  StopModalTimer();
  child.View().FlushDirty();
  return result;
}

CMainFrame::CMainFrame(StartupSettings settings, QWidget* parent) : QMainWindow(parent), settings_(std::move(settings)) {
  // The constructor builds only the multiple-document area and its connection. The toolbox, docks,
  // timers and menus are left null until Create.
  measuring_ = std::make_unique<CTextMeasuring>();
  setObjectName(QStringLiteral("ZYL4MainWin"));
  setWindowTitle(Text(kAppTitleString));
  setWindowIcon(ApplicationIcon());
  lastFolder_ = QString::fromStdString(settings_.initialFolder);
  mdi_ = new QMdiArea(this);
  mdi_->setBackground(QColor(0x8a, 0x93, 0x9e));
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  // Each change of the active sub-window goes to ActiveChildChanged, which may rebuild the menus
  // for that document.
  connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::ActiveChildChanged);
  resize(1100, 760);
}

CMainFrame::~CMainFrame() { Shutdown(); }

Result CMainFrame::Create() {
  const std::vector<PaletteEntry> definition = DesktopPalette();
  Palette palette;
  // The palette's loading result is kept, but the window is still built in full; the failure is
  // returned only after the menus exist.
  const Result loaded = LoadPalette(definition, CanOfferTool, palette);

  toolbox_ = new CToolbox(std::move(palette), this);
  toolbox_->setWindowTitle(Text(kToolboxTitleString));
  addToolBar(Qt::LeftToolBarArea, toolbox_);
  connect(toolbox_, &CToolbox::toolChosen, this, &CMainFrame::ChooseTool);
  // Paste follows what the clipboard holds, whoever put it there.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::RefreshCommands);

  hintLabel_ = new QLabel(this);
  hintLabel_->setMinimumWidth(200);
  statusBar()->addWidget(hintLabel_, 1);
  SetHint(QString());

  // The motion driver reaches the window only through these callbacks: the list of views, the
  // active view, a refresh of the motion commands and a way to show a document page.
  motion_ = new CMotionDriver(
      [this] {
        std::vector<CZYLView*> views;
        for (CChildFrame* child : Children()) views.push_back(&child->View());
        return views;
      },
      [this] { return ActiveView(); }, [this] { RefreshGroup(kGroupMotion); },
      [this](Sketch& sketch, std::size_t index) { return ShowDocumentPage(sketch, index); }, this);
  // The custom tools and the motion driver must exist before CreateDocks, which asks them for the
  // script view and the motion controller.
  customTools_ = new CCustomToolsUi(*this);
  CreateDocks();

  secondTimer_ = new QTimer(this);
  secondTimer_->setInterval(kSecondMs);
  // Every second, dirty views are flushed and engine idle work runs. When that work reports more
  // to do, an idle turn is scheduled.
  connect(secondTimer_, &QTimer::timeout, this, [this] {
    for (CChildFrame* child : Children()) child->View().FlushDirty();
    if (EngineIdleWork()) ScheduleIdle();
  });
  secondTimer_->start();
  // A single-shot timer with zero delay runs the idle turn at the next pass of the event loop.
  idleTimer_ = new QTimer(this);
  idleTimer_->setSingleShot(true);
  idleTimer_->setInterval(0);
  connect(idleTimer_, &QTimer::timeout, this, &CMainFrame::RunIdleTurn);
  // The modal timer is started and stopped around each menu and dialog.
  modalTimer_ = new QTimer(this);
  modalTimer_->setInterval(kModalTickMs);
  connect(modalTimer_, &QTimer::timeout, this, &CMainFrame::ModalTick);

  CreateMenus();
  if (loaded != kOk) return loaded;
  // On success the first toolbox button's chosen tool becomes current, and every command's state
  // is refreshed.
  ChooseTool(toolbox_->LoadedPalette().buttons.front().Chosen().tool);
  RefreshCommands();
  return kOk;
}

void CMainFrame::CreateDocks() {
  // Created docked, laid out once, and hidden until their commands show them.
  const std::array<std::pair<int, Qt::DockWidgetArea>, 3> docks = {
      {{kTextPaletteString, Qt::TopDockWidgetArea},
       {kMotionControllerString, Qt::BottomDockWidgetArea},
       {kScriptViewString, Qt::RightDockWidgetArea}}};
  for (const auto& [title, area] : docks) {
    auto* dock = new QDockWidget(Text(title), this);
    // Each dock's object name is its title, which Qt uses to tell docks apart when saving and
    // restoring window state.
    dock->setObjectName(Text(title));
    if (title == kMotionControllerString)
      dock->setWidget(motion_->CreateController(
          dock, [this] { RunCommand(Command::kAnimate); }, [this] { RunCommand(Command::kStopAnimation); },
          [this] { RunCommand(Command::kPauseAnimation); }));
    else if (title == kScriptViewString)
      customTools_->CreateScriptView(dock);
    else
      dock->setWidget(new QWidget(dock));
    addDockWidget(area, dock);
    dock->hide();
    docks_.push_back(dock);
    // Showing or hiding a dock, by its command or its own close button, refreshes the palette
    // commands' checked states.
    connect(dock, &QDockWidget::visibilityChanged, this, [this] { RefreshGroup(kGroupPalettes); });
  }
}

void CMainFrame::CreateMenus() {
  // The host must be in the environment before the engine builds its menus, because Performs
  // decides which window commands are available.
  windowCommands_ = std::make_unique<WindowCommands>(*this);
  commands_.environment.host = windowCommands_.get();

  // The window's own items: Export Picture (in the File menu), Open Recent, and the Window menu.
  exportAction_ = new QAction(ListItemText(kTextExportPicture), this);
  // Export Picture offers SVG and PNG, preselects the last of them, and proposes the document's
  // title with that filter's extension.
  connect(exportAction_, &QAction::triggered, this, [this] {
    CChildFrame* child = ActiveChild();
    if (child == nullptr) return;
    const std::vector<FileFilter> filters = PictureFilters();
    const QString name = QString::fromStdString(WithExtension(child->Document().Title(), filters.back().extension));
    StartModalTimer();
    const auto choice = ChooseFileToSave(this, filters, filters.size() - 1, lastFolder_, name);
    StopModalTimer();
    if (!choice) return;
    lastFolder_ = QFileInfo(choice->path).absolutePath();
    ExportPicture(*child, choice->path);
  });
  recentMenu_ = new QMenu(ListItemText(kTextOpenRecent), this);
  windowMenu_ = new QMenu(MenuTitleText(kTitleWindow), this);
  cascadeAction_ = windowMenu_->addAction(ListItemText(kTextCascade));
  connect(cascadeAction_, &QAction::triggered, this, [this] { mdi_->cascadeSubWindows(); });
  tileAction_ = windowMenu_->addAction(ListItemText(kTextTile));
  connect(tileAction_, &QAction::triggered, this, [this] { mdi_->tileSubWindows(); });
  connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::RebuildWindowMenu);
  helpMenu_ = new QMenu(MenuTitleText(kTitleHelp), this);
  // Each Help item opens its page through OpenHelpPage.
  for (const auto& [text, address] : HelpMenuItems()) {
    QAction* page = helpMenu_->addAction(text);
    connect(page, &QAction::triggered, this, [this, address] { OpenHelpPage(address.toStdString()); });
  }

  // The aliases are added once, as actions of the window, and are not rebuilt with the menu bar.
  AddShortcutAliases();
  // No document is open yet, so BuildActiveMenus gets a null document and builds the program's
  // menus.
  UpdateEnvironment(false);
  (void)BuildActiveMenus(commands_, nullptr);
  BuildMenuBar();
  RebuildRecentFiles();
  // The context menu is created once and cleared each time ShowContextMenu fills it.
  contextMenu_ = new QMenu(this);
}

void CMainFrame::BuildMenuBar() {
  menuBar()->clear();
  // Later: a menu's own action may be what is running now.
  for (QMenu* menu : barMenus_) menu->deleteLater();
  barMenus_.clear();
  // itemActions_ parallels the engine's item list. Separators and submenus keep a null slot, and
  // BuildMenu fills the command slots.
  itemActions_.assign(commands_.bar.items.size(), nullptr);
  // The swatch actions belonged to the old menus, so the list is emptied; BuildMenu adds new ones
  // for a menu that receives colours.
  colourActions_.clear();
  fileMenu_ = nullptr;
  if (!commands_.bar.Empty()) {
    // The bar's first menu lists the top-level entries, and each submenu entry among them becomes
    // one menu of the menu bar.
    for (int index : commands_.bar.menus.front().items) {
      const MenuItem& item = commands_.bar.items[static_cast<std::size_t>(index)];
      if (item.type != MenuItemType::kSubmenu) continue;
      QMenu* menu = BuildMenu(item.submenu, this);
      barMenus_.push_back(menu);
      menuBar()->addMenu(menu);
      // Opening a menu with Shift held shows the Shift forms (Undo All, Save As HTML...).
      connect(menu, &QMenu::aboutToShow, this, [this] {
        UpdateEnvironment(ShiftHeld());
        for (int changed : MenuRefreshAll(commands_)) ApplyItem(changed);
        StartModalTimer();
      });
      connect(menu, &QMenu::aboutToHide, this, &CMainFrame::StopModalTimer);
    }
  }
  // Open Recent follows Open, Export Picture follows Save As, in whichever menu shows them.
  const auto insertAfter = [](QAction* anchor, const auto& insert) {
    if (anchor == nullptr) return false;
    auto* menu = qobject_cast<QMenu*>(anchor->parent());
    if (menu == nullptr) return false;
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(anchor);
    insert(menu, at + 1 < actions.size() ? actions[at + 1] : nullptr);
    return true;
  };
  (void)insertAfter(CommandAction(Command::kOpen), [this](QMenu* menu, QAction* before) {
    menu->insertMenu(before, recentMenu_);
    // fileMenu_ records whichever menu holds Open, and stays null when no menu does.
    fileMenu_ = menu;
  });
  (void)insertAfter(CommandAction(Command::kSaveAs), [this](QMenu* menu, QAction* before) {
    menu->insertAction(before, exportAction_);
  });
  // The Work menu lists the custom tools: the definition's Work menu, or one of the window's own
  // (a document's own menus are shown as its author made them). Its tool items are made afresh
  // each time it opens.
  if (workConnection_) disconnect(workConnection_);
  workActions_.clear();
  workMenu_ = nullptr;
  for (QMenu* menu : barMenus_)
    if (menu->title() == MenuTitleText(kTitleWork)) workMenu_ = menu;
  // An own Work menu is added only when the menus are not a document's own; the menu is kept
  // between rebuilds and emptied each time.
  if (workMenu_ == nullptr && commands_.source != MenuSource::kDocument) {
    if (ownWorkMenu_ == nullptr) ownWorkMenu_ = new QMenu(MenuTitleText(kTitleWork), this);
    ownWorkMenu_->clear();
    workMenu_ = ownWorkMenu_;
    menuBar()->addMenu(workMenu_);
  }
  if (workMenu_ != nullptr) {
    // When the Work menu opens, the tool items added last time are removed, a separator is added
    // if the menu has items of its own, and the custom tools fill it. Actions that were not there
    // before are recorded for next time.
    workConnection_ = connect(workMenu_, &QMenu::aboutToShow, this, [this, menu = workMenu_] {
      for (QAction* action : workActions_) {
        menu->removeAction(action);
        action->deleteLater();
      }
      workActions_.clear();
      const QList<QAction*> before = menu->actions();
      if (!before.isEmpty()) menu->addSeparator();
      customTools_->FillWorkMenu(menu);
      for (QAction* action : menu->actions())
        if (!before.contains(action)) workActions_.push_back(action);
    });
  }
  // Window and Help come after the engine's menus on every rebuild.
  menuBar()->addMenu(windowMenu_);
  menuBar()->addMenu(helpMenu_);
  // Every slot is applied, so each action starts with its item's text, enabled state and check.
  for (std::size_t i = 0; i < itemActions_.size(); ++i) ApplyItem(static_cast<int>(i));
}

// Builds one engine menu recursively: separators, nested submenus parented to this menu, and
// command actions recorded in itemActions_ under their item index.
QMenu* CMainFrame::BuildMenu(int menuIndex, QWidget* parent) {
  const Menu& menu = commands_.bar.menus[static_cast<std::size_t>(menuIndex)];
  auto* built = new QMenu(QString::fromStdString(menu.title), parent);
  const bool colours = menu.receivesColours;
  for (int index : menu.items) {
    const MenuItem& item = commands_.bar.items[static_cast<std::size_t>(index)];
    switch (item.type) {
      case MenuItemType::kSeparator: built->addSeparator(); break;
      case MenuItemType::kSubmenu: built->addMenu(BuildMenu(item.submenu, built)); break;
      case MenuItemType::kCommand: {
        QAction* action = built->addAction(QString());
        const auto command = static_cast<Command>(item.commandNumber);
        if (const std::optional<Shortcut> shortcut = ShortcutOf(command)) action->setShortcut(KeyOf(*shortcut));
        // The command table's row flag decides whether an item can be checked; ApplyItem sets the
        // check only on such actions.
        if ((kCommandTable[static_cast<std::size_t>(item.row)].flags & kRowCheckItem) != 0) action->setCheckable(true);
        // The Qt menu roles let the platform put Quit and Preferences where it puts them, for
        // example in the application menu on macOS.
        if (command == Command::kQuit) action->setMenuRole(QAction::QuitRole);
        if (command == Command::kPreferences) action->setMenuRole(QAction::PreferencesRole);
        // The Shift state is read when the item is triggered, so a Shift-held choice runs the
        // item's Shift form.
        connect(action, &QAction::triggered, this, [this, index] { RunItem(index, ShiftHeld()); });
        itemActions_[static_cast<std::size_t>(index)] = action;
        break;
      }
    }
  }
  if (colours) AddColourItems(built);
  return built;
}

// Keys beside the items' own: the Linux conventions Ctrl+Shift+Z and Ctrl+Y for Redo, and
// Shift+Ctrl+letter for the Shift form of a keyed item (Redo All) where a convention does not
// claim that key.
void CMainFrame::AddShortcutAliases() {
  struct Alias {
    QKeySequence key;
    Command command;
    bool shift;
  };
  // The two Redo keys are added first, so a Shift+Ctrl+letter alias that would reuse Ctrl+Shift+Z
  // is skipped below.
  std::vector<Alias> aliases = {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), Command::kRedo, false},
                                {QKeySequence(Qt::CTRL | Qt::Key_Y), Command::kRedo, false}};
  for (const Shortcut& shortcut : Shortcuts()) {
    if (shortcut.character < 'A' || shortcut.character > 'Z') continue;
    // Only letter shortcuts whose command row has a Shift form get an alias.
    if ((kCommandTable[static_cast<std::size_t>(RowOf(shortcut.command))].flags & kRowShiftForm) == 0) continue;
    const QKeySequence key = KeyOf(shortcut, true);
    // A key already in the list is not added again. For example, a command with a Z shortcut and a
    // Shift form would map to Ctrl+Shift+Z, which Redo already holds.
    if (std::any_of(aliases.begin(), aliases.end(), [&](const Alias& alias) { return alias.key == key; })) continue;
    aliases.push_back({key, shortcut.command, true});
  }
  for (const Alias& alias : aliases) {
    auto* action = new QAction(this);
    action->setShortcut(alias.key);
    addAction(action);
    // An alias runs its command directly, with shift set for the Shift-form aliases.
    connect(action, &QAction::triggered, this, [this, alias] { RunCommand(alias.command, alias.shift); });
    // The command is kept with the action so that ApplyAliases can enable it from the command
    // table.
    aliasActions_.push_back({action, alias.command});
  }
}

// Returns the first menu action whose item carries the command, or null when the command is on no
// menu.
QAction* CMainFrame::CommandAction(Command command) const {
  for (std::size_t i = 0; i < itemActions_.size(); ++i) {
    const MenuItem& item = commands_.bar.items[i];
    if (itemActions_[i] != nullptr && item.commandNumber == NumberOf(command)) return itemActions_[i];
  }
  return nullptr;
}

void CMainFrame::ApplyItem(int index) {
  // Indexes outside the item list and items with no action, such as separators, are ignored.
  if (index < 0 || static_cast<std::size_t>(index) >= itemActions_.size()) return;
  QAction* action = itemActions_[static_cast<std::size_t>(index)];
  if (action == nullptr) return;
  const MenuItem& item = commands_.bar.items[static_cast<std::size_t>(index)];
  const QString text = QString::fromStdString(item.text);
  // Each property is set only when it differs, which avoids needless change signals and repaints
  // when every item is applied.
  if (action->text() != text) action->setText(text);
  if (action->isEnabled() != item.enabled) action->setEnabled(item.enabled);
  if (action->isCheckable() && action->isChecked() != item.Checked()) action->setChecked(item.Checked());
}

void CMainFrame::UpdateEnvironment(bool shift) {
  CommandEnvironment& environment = commands_.environment;
  CChildFrame* child = ActiveChild();
  environment.sketch = child ? &child->View().Page() : nullptr;
  // The document state is reset and then filled only when a document window is active.
  environment.document = DocumentState{};
  if (child) {
    environment.document.open = true;
    environment.document.attached = child->Document().Attached();
    environment.document.modified = child->Document().IsModified();
    // The active view becomes the engine's current view, so the commands computed next work on its
    // page.
    child->View().MakeCurrent();
  }
  environment.currentTool = currentTool_;
  environment.shift = shift;
  environment.toolboxShown = toolbox_ != nullptr && !toolbox_->isHidden();
  // The size checks keep this working before the docks exist and after Shutdown has emptied
  // docks_.
  environment.textPaletteShown = docks_.size() > 0 && !docks_[0]->isHidden();
  environment.motionControllerShown = docks_.size() > 1 && !docks_[1]->isHidden();
  environment.host = windowCommands_.get();
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  // Paste is enabled from this flag, so a clipboard holding only text or pictures leaves it
  // disabled.
  environment.clipboard.sketchData = clipboard != nullptr && clipboard->hasFormat(QString::fromLatin1(kSketchScriptMime));
}

void CMainFrame::UpdateMenusForDocument() {
  // A command that opens or closes documents finishes on the menus it was run from.
  if (commandRunning_) {
    QTimer::singleShot(0, this, &CMainFrame::UpdateMenusForDocument);
    return;
  }
  CChildFrame* child = ActiveChild();
  const Document* document = child ? &child->Document().Doc() : nullptr;
  const bool carriesMenus = document != nullptr && !document->menuBlocks.empty();
  // The program's menus stay while documents without menus of their own follow each other.
  if (!carriesMenus && commands_.source != MenuSource::kDocument && !commands_.bar.Empty()) return;
  // A document whose menus are already on the bar keeps them, with no rebuild.
  if (carriesMenus && commands_.source == MenuSource::kDocument && menusDocument_ == document) return;
  UpdateEnvironment(false);
  (void)BuildActiveMenus(commands_, document);
  // Remembers which document's menus are shown, or null for the program's menus, for the check
  // above.
  menusDocument_ = commands_.source == MenuSource::kDocument ? document : nullptr;
  BuildMenuBar();
}

// Lists document windows in creation order; any sub-window that is not a document frame is left
// out.
std::vector<CChildFrame*> CMainFrame::Children() const {
  std::vector<CChildFrame*> children;
  for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (auto* child = qobject_cast<CChildFrame*>(window)) children.push_back(child);
  return children;
}

CChildFrame* CMainFrame::ActiveChild() const {
  QMdiSubWindow* window = mdi_->activeSubWindow();
  // activeSubWindow is null while the main window itself is inactive, for example behind a dialog.
  // The current sub-window stands in then, so commands still find the last document used.
  if (window == nullptr) window = mdi_->currentSubWindow();
  return qobject_cast<CChildFrame*>(window);
}

CZYLView* CMainFrame::ActiveView() const {
  CChildFrame* child = ActiveChild();
  return child ? &child->View() : nullptr;
}

void CMainFrame::ChooseTool(int tool) {
  // The custom button opens a menu of custom tools instead of becoming the current tool.
  if (tool == kToolCustom || tool == kToolCustomApplied) {
    // The custom tool button pops up the tools; choosing one makes it current.
    QMenu menu(this);
    customTools_->FillToolList(&menu);
    StartModalTimer();
    menu.exec(QCursor::pos());
    StopModalTimer();
    // After the menu closes, the toolbox shows the custom button if a custom tool is applied and
    // otherwise the tool that was current, so dismissing the menu leaves the selection as it was.
    if (toolbox_) toolbox_->SetCurrentTool(currentTool_ == kToolCustomApplied ? kToolCustom : currentTool_);
    return;
  }
  // Choosing a built-in tool leaves the custom tool first, then gives the tool to every view and
  // shows the active view's hint.
  customTools_->Leave();
  currentTool_ = tool;
  if (toolbox_) toolbox_->SetCurrentTool(tool);
  for (CChildFrame* child : Children()) child->View().SetTool(tool);
  if (CZYLView* view = ActiveView()) SetHint(view->Hint());
  RefreshGroup(kGroupTool);
}

void CMainFrame::CustomToolChosen() {
  // The views keep the arrow for hovering, and their clicks go to the custom tool.
  currentTool_ = kToolCustomApplied;
  if (toolbox_) toolbox_->SetCurrentTool(kToolCustom);
  // The views keep an arrow for hovering; their clicks go to the custom tool.
  for (CChildFrame* child : Children()) child->View().SetTool(kToolTranslateArrow);
  RefreshGroup(kGroupTool);
}

void CMainFrame::ShowStatus(const QString& text) { SetHint(text); }

// Applies only the items the engine reports as changed, then the aliases and the active window's
// title.
void CMainFrame::RefreshCommands() {
  UpdateEnvironment(false);
  for (int changed : MenuRefreshAll(commands_)) ApplyItem(changed);
  ApplyAliases();
  if (CChildFrame* child = ActiveChild()) child->UpdateTitle();
}

// Like RefreshCommands, but only for one command group, and without the title update.
void CMainFrame::RefreshGroup(int group) {
  UpdateEnvironment(false);
  for (int changed : MenuRefresh(commands_, group)) ApplyItem(changed);
  ApplyAliases();
}

void CMainFrame::ApplyAliases() {
  // Aliases are not menu items, so their enabled state comes straight from the command's table
  // row.
  for (const auto& [action, command] : aliasActions_) action->setEnabled(CommandEnabled(commands_, RowOf(command)));
}

void CMainFrame::SetHint(const QString& text) {
  // An empty hint shows the idle text. Before Create makes the label, nothing is shown.
  if (hintLabel_) hintLabel_->setText(text.isEmpty() ? Text(kReadyString) : text);
}

QString CMainFrame::StatusHint() const { return hintLabel_ ? hintLabel_->text() : QString(); }

void CMainFrame::RunItem(int item, bool shift) {
  // An item index outside the engine's list is ignored and runs nothing.
  if (item < 0 || static_cast<std::size_t>(item) >= commands_.bar.items.size()) return;
  BeforeCommand(static_cast<Command>(commands_.bar.items[static_cast<std::size_t>(item)].commandNumber), shift);
  AfterCommand(CommandRun(commands_, item));
}

void CMainFrame::RunCommand(Command command, bool shift) {
  BeforeCommand(command, shift);
  AfterCommand(CommandRunNumber(commands_, command));
}

void CMainFrame::BeforeCommand(Command command, bool shift) {
  // commandRunning_ defers menu rebuilds until AfterCommand. The step counter and stop flag are
  // reset for PauseBetweenSteps, and runningText_ gives the command's menu text for the progress
  // message and the mark message.
  commandRunning_ = true;
  lastCommand_ = command;
  UpdateEnvironment(shift);
  stepsTaken_ = 0;
  stopSteps_ = false;
  runningText_ = QString::fromStdString(WithoutMnemonic(ComputeCommandState(command, commands_.environment).text));
}

void CMainFrame::AfterCommand(Result result) {
  commandRunning_ = false;
  // The step progress message is cleared only when the command paused between steps.
  if (stepsTaken_ > 0) statusBar()->clearMessage();
  CZYLView* view = ActiveView();
  if (view) view->FlushDirty();
  ReportResult(result);
  // The marks are pointed out only after a successful command.
  if (view && result == kOk) PointOutMarks(*view);
  // The run refreshed the items already: every action takes its item's state.
  UpdateEnvironment(false);
  (void)MenuRefreshAll(commands_);
  for (std::size_t i = 0; i < itemActions_.size(); ++i) ApplyItem(static_cast<int>(i));
  ApplyAliases();
  // Hover feedback is recomputed at the cursor, the motion driver is woken for any motions the
  // command started, and an idle turn is scheduled.
  if (view) view->HoverAtCursor();
  if (motion_) motion_->Wake();
  ScheduleIdle();
}

// After a Mark command the marked objects flash, and the status bar names them.
void CMainFrame::PointOutMarks(CZYLView& view) {
  std::optional<MarkShown> shown;
  // lastCommand_ is empty until a command has run through BeforeCommand, and only the Mark
  // commands lead on.
  if (!lastCommand_) return;
  switch (*lastCommand_) {
    case Command::kMarkCentre: shown = MarkShown::kCentre; break;
    case Command::kMarkMirror: shown = MarkShown::kMirror; break;
    case Command::kMarkAngle: shown = MarkShown::kAngle; break;
    case Command::kMarkRatio: shown = MarkShown::kRatio; break;
    case Command::kMarkVector: shown = MarkShown::kVector; break;
    case Command::kMarkDistance: shown = MarkShown::kDistance; break;
    case Command::kMarkCoordinateSystem: shown = MarkShown::kSystem; break;
    default: return;
  }
  const std::vector<SketchObject*> marked = MarkedObjects(view.Page(), *shown);
  if (marked.empty()) return;
  view.PointOut(marked);
  QStringList names;
  for (SketchObject* object : marked) names << QString::fromStdString(LabelText(view.Page(), *object));
  // After the menu has closed: its closing clears the status bar's message.
  const QString message = runningText_ + QStringLiteral(": ") + names.join(QStringLiteral(", "));
  // 4000 ms message. For example, a Mark Centre whose menu text is "Mark Centre" shows "Mark
  // Centre: " followed by the marked objects' labels, separated by commas.
  QTimer::singleShot(0, this, [this, message] { statusBar()->showMessage(message, 4000); });
}

bool CMainFrame::PauseBetweenSteps() {
  // The counter fills the progress text. With runningText_ "Undo All" and the third step, ^A
  // becomes "Undo All" and ^B becomes "3".
  ++stepsTaken_;
  for (CChildFrame* child : Children()) child->View().FlushDirty();
  QString progress = ListItemText(kTextStepProgress);
  progress.replace(QStringLiteral("^A"), runningText_);
  progress.replace(QStringLiteral("^B"), QString::number(stepsTaken_));
  statusBar()->showMessage(progress);
  StepInputFilter filter(stopSteps_);
  // The filter is installed on the whole application for the 50 ms nested loop, so other input is
  // dropped while views repaint. It is removed before returning.
  qApp->installEventFilter(&filter);
  QEventLoop pause;
  QTimer::singleShot(kStepPauseMs, &pause, &QEventLoop::quit);
  pause.exec();
  qApp->removeEventFilter(&filter);
  // stopSteps_ is reset only by BeforeCommand, so after Escape every later pause in the same
  // command also returns true.
  return stopSteps_;
}

bool CMainFrame::Show(const Alert& alert) {
  // In quiet mode the alert's code is collected, nothing is shown, and true is returned as the
  // answer.
  if (quietAlerts_) {
    collectedAlerts_.push_back(alert.code);
    return true;
  }
  const std::unique_ptr<QMessageBox> box = MakeAlertBox(alert, this);
  StartModalTimer();
  // The alert box can link to a help page, which opens through OpenHelpPage.
  const bool answer = RunAlertBox(*box, alert, [this](const std::string& address) { OpenHelpPage(address); });
  StopModalTimer();
  return answer;
}

void CMainFrame::OpenHelpPage(const std::string& address) {
  const QUrl page = HelpPageUrl(QString::fromStdString(address));
  // A help address with no page reports kErrHelpNotFound instead of opening anything.
  if (page.isEmpty()) {
    ReportResult(kErrHelpNotFound);
    return;
  }
  QDesktopServices::openUrl(page);
}

CChildFrame* CMainFrame::AddChild(std::unique_ptr<CScribbleDoc> document) {
  // The child saves through SaveDocument with no name prompt, as Save does.
  auto* child = new CChildFrame(std::move(document), [this](CChildFrame& c) { return SaveDocument(c, false); });
  child->setWindowIcon(ApplicationIcon());
  mdi_->addSubWindow(child);
  WireView(*child, child->View());
  // When the child swaps in a new view, for example for another page, the new view is wired up and
  // given the current tool. If the child is active, it is treated as newly activated.
  connect(child, &CChildFrame::viewReplaced, this, [this, child](CZYLView* view) {
    WireView(*child, *view);
    view->SetTool(currentTool_ == kToolCustomApplied ? kToolTranslateArrow : currentTool_);
    if (ActiveChild() == child) ActiveChildChanged(child);
    if (motion_) motion_->Wake();
  });
  connect(child, &CChildFrame::Closing, this, [this](CChildFrame* closing) { customTools_->DocumentClosing(closing->Document().Doc()); });
  // Opening Document Options is deferred, and failures other than a cancel are reported, as for
  // the menu command.
  connect(child, &CChildFrame::pagesWanted, this, [this, child] {
    QTimer::singleShot(0, child, [this, child] {
      const Result result = DocumentOptions(*child);
      if (IsFailure(result) && result != kErrCancelled) ReportResult(result);
    });
  });
  // The refresh is deferred so that it runs after the destroyed window has left the sub-window
  // list.
  connect(child, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &CMainFrame::RefreshCommands); });
  CZYLView* view = &child->View();
  // A view never gets the applied custom tool itself; it gets the arrow, as in CustomToolChosen.
  view->SetTool(currentTool_ == kToolCustomApplied ? kToolTranslateArrow : currentTool_);
  if (settings_.documentWindowsMaximized) child->showMaximized();
  else child->show();
  mdi_->setActiveSubWindow(child);
  view->setFocus();
  // Activation is called directly so that the new window's menus, hint and command states are set
  // before AddChild returns.
  ActiveChildChanged(child);
  return child;
}

bool CMainFrame::ShowDocumentPage(Sketch& sketch, std::size_t index) {
  for (CChildFrame* child : Children()) {
    plinthora::Document& document = child->Document().Doc();
    // The document is found through the sketch's owner. An unknown document or a page index past
    // the end returns false.
    if (&document != sketch.owner) continue;
    if (index >= document.pages.size()) return false;
    // shownPage is set at once, but the view is swapped on the next event loop turn, because the
    // asking view may still be handling its click.
    document.shownPage = index;
    // The view that asked may be handling its click: the new view takes its place afterwards.
    QPointer<CChildFrame> frame(child);
    QTimer::singleShot(0, this, [frame, index] {
      if (frame) (void)frame->ShowPage(index);
    });
    return true;
  }
  return false;
}

void CMainFrame::WireView(CChildFrame& frame, CZYLView& shown) {
  CChildFrame* child = &frame;
  CZYLView* view = &shown;
  // While a custom tool is active, the view's clicks go to it and the redirect returns true to say
  // the click was handled.
  view->SetPointRedirect([this, view](Vec2 point) {
    if (!customTools_->Active()) return false;
    customTools_->Click(*view, point);
    return true;
  });
  connect(view, &CZYLView::hintChanged, this, [this, view](const QString& text) {
    // Only the active view's hints reach the status line, and not while a custom tool uses the
    // status line for its own prompt.
    if (ActiveView() == view && !customTools_->Active()) SetHint(text);
  });
  connect(view, &CZYLView::commandStatesChanged, this, [this] {
    RefreshCommands();
    customTools_->Refresh();
    // A click may have pressed a button that set motions running.
    if (motion_) motion_->Wake();
    ScheduleIdle();
  });
  connect(view, &CZYLView::modifiedChanged, this, [this] {
    RefreshGroup(kGroupDocument);
    if (CChildFrame* active = ActiveChild()) active->UpdateTitle();
  });
  connect(view, &CZYLView::contextMenuWanted, this, &CMainFrame::ShowContextMenu);
  connect(view, &CZYLView::definitionEditorWanted, this, [this, child](int editor) {
    // A parameter's value and name; otherwise the calculator, through Edit > Edit Definition....
    if (static_cast<DefinitionEditor>(editor) != DefinitionEditor::kParameterValue) return RunCommand(Command::kEditDefinition);
    Sketch& page = child->Document().ShownPage();
    SetCurrentSketch(&page);
    SketchObject* selected = page.firstSelected;
    if (selected == nullptr || selected->nextSelected != nullptr) return;
    StartModalTimer();
    const Result result = EditParameterDialog(page, *selected, tr("Edit Parameter Value"), this);
    StopModalTimer();
    child->View().FlushDirty();
    // A cancel and success are not reported; everything else is, since no command result carries
    // this edit.
    if (result != kErrCancelled && result != kOk) ReportResult(result);
    RefreshCommands();
  });
}

void CMainFrame::ActiveChildChanged(QMdiSubWindow* window) {
  auto* child = qobject_cast<CChildFrame*>(window);
  // The menus are updated first, because switching documents may rebuild the menu bar before the
  // states are refreshed.
  UpdateMenusForDocument();
  if (child == nullptr) {
    RefreshCommands();
    return;
  }
  CZYLView& view = child->View();
  view.MakeCurrent();
  MakeCurrentActive();
  view.FlushDirty();
  SetHint(view.Hint());
  RefreshCommands();
  // Another window leaves an application of the custom tool; its prompt follows the new sketch.
  customTools_->WindowChanged();
}

// The counter numbers new documents 1, 2, 3 and so on in the order they are made during the run.
CChildFrame* CMainFrame::NewDocument() { return AddChild(std::make_unique<CScribbleDoc>(++newDocuments_)); }

CChildFrame* CMainFrame::OpenDocument(const QString& path) {
  const QString full = QFileInfo(path).absoluteFilePath();
  for (CChildFrame* child : Children()) {
    // A path that is already open activates that window instead of opening the file a second time;
    // paths are compared in absolute form.
    if (QString::fromStdString(child->Document().Path()) == full) {
      mdi_->setActiveSubWindow(child);
      return child;
    }
  }
  // The open documents are passed to the engine so that it can consider them when it opens the
  // file.
  std::vector<const Document*> open;
  for (CChildFrame* child : Children()) open.push_back(&child->Document().Doc());
  OpenedDocument opened;
  const Result result = OpenDocumentFile(full.toStdString(), open, opened);
  if (IsFailure(result) || opened.document == nullptr) {
    // A failure, or success with no document, is reported; the engine's extra message is shown
    // too, unless alerts are quiet.
    ReportResult(IsFailure(result) ? result : kErrNotDocument);
    if (!opened.message.empty() && !quietAlerts_)
      QMessageBox::information(this, Text(kAppTitleString), QString::fromStdString(opened.message));
    return nullptr;
  }
  CChildFrame* child = AddChild(std::make_unique<CScribbleDoc>(std::move(opened.document), full.toStdString()));
  lastFolder_ = QFileInfo(full).absolutePath();
  AddRecentFile(full);
  // Success can still carry a notice, which is reported after the window has appeared.
  ReportResult(result);
  if (!opened.message.empty() && !quietAlerts_)
    QMessageBox::information(this, Text(kAppTitleString), QString::fromStdString(opened.message));
  return child;
}

void CMainFrame::OpenWithDialog() {
  StartModalTimer();
  const auto choice = ChooseFileToOpen(this, OpenFilters(), lastFolder_);
  StopModalTimer();
  if (!choice) return;
  lastFolder_ = QFileInfo(choice->path).absolutePath();
  OpenDocument(choice->path);
}

// Returns true only when the document itself was written. A cancelled dialog, a failure and a
// picture export all return false.
bool CMainFrame::SaveDocument(CChildFrame& child, bool askForName) {
  CScribbleDoc& document = child.Document();
  std::string path;
  SaveFormat format = SaveFormat::kDocument;
  // An attached document saved without a prompt keeps its path and the format it was saved in.
  if (!askForName && document.Attached()) {
    path = document.Path();
    format = document.FormatForSave();
  } else {
    const std::vector<FileFilter> filters = SaveAsFilters();
    const std::size_t preselected = PreselectedSaveFilter(document.MarkedHandheld());
    const std::string name = WithExtension(document.Title(), filters[preselected].extension);
    QString folder = lastFolder_;
    // The dialog opens in the document's own folder when it has one, and otherwise in the last
    // folder used.
    if (document.Attached()) folder = QFileInfo(QString::fromStdString(document.Path())).absolutePath();
    StartModalTimer();
    const auto choice = ChooseFileToSave(this, filters, preselected, folder, QString::fromStdString(name));
    StopModalTimer();
    if (!choice) return false;
    lastFolder_ = QFileInfo(choice->path).absolutePath();
    format = filters[choice->filter].format;
    // Choosing a picture format in Save As exports a picture, and the document stays unsaved.
    if (format == SaveFormat::kSvgPicture || format == SaveFormat::kPngPicture) {
      ExportPicture(child, choice->path);
      return false;
    }
    path = choice->path.toStdString();
  }
  child.View().MakeCurrent();
  const Result result = document.SaveAs(path, format);
  if (IsFailure(result)) {
    ReportResult(result);
    return false;
  }
  ReportResult(result);
  child.UpdateTitle();
  AddRecentFile(QString::fromStdString(path));
  RefreshCommands();
  return true;
}

// Exports the shown page. A given scale skips the size dialog, and SVG needs no size.
bool CMainFrame::ExportPicture(CChildFrame& child, const QString& path, std::optional<double> scale) {
  std::string error;
  child.View().MakeCurrent();
  const std::string file = path.toStdString();
  const PictureFormat format = PictureFormatForPath(file);
  Sketch& page = child.Document().ShownPage();
  const Rect16 frame = PictureFrame(page);
  // Each side of the frame is at least 1 pixel, so an empty frame still gives a valid size.
  const QSize frameSize(std::max(1, frame.right - frame.left), std::max(1, frame.bottom - frame.top));
  QSize size;
  if (format == PictureFormat::kPng) {
    if (scale) {
      // The frame is scaled and rounded, for example 400 by 300 at scale 1.5 gives 600 by 450.
      size = QSize(static_cast<int>(std::lround(frameSize.width() * *scale)),
                   static_cast<int>(std::lround(frameSize.height() * *scale)));
    } else {
      StartModalTimer();
      // The size dialog starts from the frame's size and gets the view's device pixel ratio.
      const std::optional<QSize> chosen = AskPictureSize(this, frameSize, child.View().devicePixelRatioF());
      StopModalTimer();
      if (!chosen) return false;
      size = *chosen;
    }
  }
  // For SVG, size stays a default QSize, so a width and height of -1 are passed. A failed write
  // reports kErrIO.
  if (!WritePagePicture(page, file, format, size.width(), size.height(), error)) {
    ReportResult(kErrIO);
    return false;
  }
  return true;
}

void CMainFrame::ShowContextMenu(bool onObject, const QPoint& globalPosition) {
  // Refreshing first gives current command states to the environment the menu's entries are
  // computed from.
  RefreshCommands();
  contextMenu_->clear();
  // Adds one command with its current text and enabled state. onlyEnabled leaves out commands that
  // cannot run now.
  const auto add = [this](Command command, bool onlyEnabled) {
    const CommandState state = ComputeCommandState(command, commands_.environment);
    if (onlyEnabled && !state.enabled) return;
    QAction* action = contextMenu_->addAction(QString::fromStdString(state.text));
    action->setEnabled(state.enabled);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  };
  // On an object, Delete and Split/Merge are always listed, disabled if they cannot run, followed
  // by the enabled commands of the Construct and Transform menus. On empty space, Undo, Redo and
  // Select All are listed.
  if (onObject) {
    // On an object: what can be done to the selection, then what the Construct and Transform
    // menus offer for it.
    add(Command::kDelete, false);
    add(Command::kSplitMerge, false);
    contextMenu_->addSeparator();
    for (const Menu& menu : commands_.bar.menus) {
      if (menu.titleItem != kTitleConstruct && menu.titleItem != kTitleTransform) continue;
      for (int index : menu.items) {
        const MenuItem& item = commands_.bar.items[static_cast<std::size_t>(index)];
        if (item.type == MenuItemType::kCommand) add(static_cast<Command>(item.commandNumber), true);
      }
    }
  } else {
    add(Command::kUndo, false);
    add(Command::kRedo, false);
    contextMenu_->addSeparator();
    add(Command::kSelectAll, false);
  }
  StartModalTimer();
  contextMenu_->exec(globalPosition);
  StopModalTimer();
}

// Reads File1 to File4, drops empty entries and earlier copies of the path, puts the path first
// and writes back up to four. For example, [a, b, c, d] with c opened gives [c, a, b, d].
void CMainFrame::AddRecentFile(const QString& path) {
  QSettings settings;
  QStringList files;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const QString file = settings.value(kRecentGroup + QStringLiteral("/File%1").arg(i)).toString();
    if (!file.isEmpty() && file != path) files << file;
  }
  files.prepend(path);
  while (files.size() > kRecentFileCount) files.removeLast();
  for (int i = 0; i < kRecentFileCount; ++i) {
    const QString key = kRecentGroup + QStringLiteral("/File%1").arg(i + 1);
    if (i < files.size()) settings.setValue(key, files[i]);
    else settings.remove(key);
  }
  RebuildRecentFiles();
}

void CMainFrame::RebuildRecentFiles() {
  if (recentMenu_ == nullptr) return;
  recentMenu_->clear();
  QSettings settings;
  int number = 0;
  // Empty keys are skipped, so the mnemonic numbers run from &1 with no gaps. The status tip holds
  // the full path.
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const QString file = settings.value(kRecentGroup + QStringLiteral("/File%1").arg(i)).toString();
    if (file.isEmpty()) continue;
    ++number;
    QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(file).fileName()));
    action->setStatusTip(file);
    connect(action, &QAction::triggered, this, [this, file] { OpenDocument(file); });
  }
  // The submenu is disabled when there are no recent files.
  recentMenu_->setEnabled(number > 0);
}

void CMainFrame::RebuildWindowMenu() {
  // Everything after Tile, the separator and the previous document entries, is removed before the
  // current windows are listed again.
  const QList<QAction*> existing = windowMenu_->actions();
  const QAction* tile = tileAction_;
  bool afterTile = false;
  for (QAction* action : existing) {
    if (afterTile) {
      windowMenu_->removeAction(action);
      action->deleteLater();
    }
    if (action == tile) afterTile = true;
  }
  const std::vector<CChildFrame*> children = Children();
  if (children.empty()) return;
  windowMenu_->addSeparator();
  int number = 0;
  for (CChildFrame* child : children) {
    ++number;
    QString title = QString::fromStdString(child->Document().Title());
    if (child->Document().IsModified()) title += QStringLiteral("*");
    // One entry per document window, in creation order. A modified document gets an asterisk, and
    // the active window is checked.
    QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(title));
    action->setCheckable(true);
    action->setChecked(child == ActiveChild());
    connect(action, &QAction::triggered, this, [this, child] { mdi_->setActiveSubWindow(child); });
  }
}

void CMainFrame::ScheduleIdle() {
  // A pending idle turn is not restarted, so at most one turn waits at a time.
  if (idleTimer_ && !idleTimer_->isActive()) idleTimer_->start();
}

void CMainFrame::RunIdleTurn() {
  for (CChildFrame* child : Children()) child->View().FlushDirty();
  if (CZYLView* view = ActiveView()) view->HoverAtCursor();
  if (EngineIdleWork()) ScheduleIdle();
}

void CMainFrame::StartModalTimer() {
  // A start while the timer already runs does nothing, so nested menus and dialogs share one
  // timer. StopModalTimer stops it whatever the nesting.
  if (modalTimer_ == nullptr || modalTimer_->isActive()) return;
  skipModalTick_ = false;
  modalTimer_->start();
}

void CMainFrame::StopModalTimer() {
  if (modalTimer_) modalTimer_->stop();
}

void CMainFrame::ModalTick() {
  // A tick that took longer than the period gives up the next one, so a slow engine cannot
  // swamp the menu or dialog.
  if (skipModalTick_) {
    skipModalTick_ = false;
    return;
  }
  // The time taken by this tick is measured; a tick longer than 20 ms sets skipModalTick_ below.
  // For example, a 35 ms tick gives up the next one.
  modalTickClock_.start();
  // A menu that is open follows the Shift key: its items show their Shift forms while it is held.
  if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr && contextMenu_ != QApplication::activePopupWidget() &&
      ShiftHeld() != commands_.environment.shift) {
    UpdateEnvironment(ShiftHeld());
    for (int changed : MenuRefreshAll(commands_)) ApplyItem(changed);
  }
  (void)EngineIdleWork();
  for (CChildFrame* child : Children()) child->View().FlushDirty();
  skipModalTick_ = modalTickClock_.elapsed() > kModalTickMs;
}

// Restores and raises the window and any open modal window. It returns true while a modal window
// is open, and main passes this to the single-instance listener as the busy answer.
bool CMainFrame::BringToFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  QWidget* modal = QApplication::activeModalWidget();
  if (modal) {
    modal->raise();
    modal->activateWindow();
  }
  return modal != nullptr;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Every modified document is asked about first, newest first; Cancel on any of them keeps every
  // window open. Only then do the windows close.
  std::vector<CChildFrame*> children = Children();
  // The first pass only asks, newest window first, activating each so that the user sees which
  // document is asked about.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    mdi_->setActiveSubWindow(*it);
    if (!(*it)->MayClose()) {
      // One refusal makes every window forget its answer, so the next close asks again.
      for (CChildFrame* child : children) child->ForgetAnswer();
      event->ignore();
      return;
    }
  }
  // The second pass closes the windows. A window that still refuses keeps the main window open.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!(*it)->close()) {
      event->ignore();
      return;
    }
  }
  // Preferences are written and shutdown runs only after every document window has closed.
  WritePreferences();
  Shutdown();
  event->accept();
}

void CMainFrame::Shutdown() {
  // Shutdown runs from closeEvent and again from the destructor. The flag makes the second call
  // return at once.
  if (shutDown_) return;
  shutDown_ = true;
  // The document windows go with the frame's children, after this object is no longer a frame:
  // nothing they signal may reach it any more.
  if (mdi_ != nullptr) disconnect(mdi_, nullptr, this, nullptr);
  for (QDockWidget* dock : docks_) disconnect(dock, nullptr, this, nullptr);
  for (CChildFrame* child : Children()) disconnect(child, nullptr, this, nullptr);
  // In reverse order of creation: the engine's state, the timers, the toolbox, the palettes.
  SetCurrentSketch(nullptr);
  MakeCurrentActive();
  // Each timer is stopped before it is deleted. The pointers are nulled so that StartModalTimer,
  // ScheduleIdle and StopModalTimer do nothing afterwards.
  for (QTimer* timer : {modalTimer_, idleTimer_, secondTimer_}) {
    if (timer == nullptr) continue;
    timer->stop();
    delete timer;
  }
  modalTimer_ = idleTimer_ = secondTimer_ = nullptr;
  delete toolbox_;
  toolbox_ = nullptr;
  // The docks are deleted newest first, and the list is emptied; UpdateEnvironment checks its
  // size.
  for (auto it = docks_.rbegin(); it != docks_.rend(); ++it) delete *it;
  docks_.clear();
}

}  // namespace plinthora
