/*
 * Provides the Qt front end for custom tools: a docked Script View that lists the current tool's
 * script lines, menus to create and choose tools, and handlers that apply the tool by clicks on a
 * view or step by step from the selection. CCustomToolsUi holds the chosen tool together with its
 * name and the document it came from, a click-driven ToolApplication tied to one sketch, and a
 * ToolStepping. After changes to these, Refresh rebuilds the list rows, prompt and status. The
 * list widget and its delegate call back into CCustomToolsUi for row data, for dragging givens,
 * for pointing out objects on a press, and for property edits. Edits to the tool are written back
 * by StoreTool to the place it was loaded from. Window changes, document closings and page changes
 * end any application tied to the affected sketch or document.
 */
#include "app/custom_tools_ui.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/properties_dialog.h"
#include "app/qt_draw_surface.h"
#include "app/scribble_doc.h"
#include "app/sketch_view.h"
#include "app/tool_options_dialog.h"
#include "core/appearance.h"
#include "core/kind_table.h"
#include "core/sketch.h"
#include "customtools/custom_tool.h"
#include "customtools/script_view.h"
#include "customtools/tool_apply.h"
#include "customtools/tool_stepping.h"
#include "display/command_ids.h"
#include "display/enable_functions.h"
#include "display/tool_clicks.h"
#include "display/tracking.h"
#include "shell/alerts.h"
#include "shell/caret_templates.h"
#include "shell/string_lists.h"
#include "text/descriptions.h"
#include "text/labels.h"
#include "text/mfs_layout.h"

namespace plinthora {
namespace {

// Item numbers into the string lists read by the helpers below: most index kListMisc,
// kItemApplyNextStep indexes kListScriptSteps, and the last four index the menu item and menu
// title lists as marked.
constexpr int kItemNewToolName = 20;
constexpr int kItemToolNameLabel = 22;
constexpr int kItemShowScriptView = 23;
constexpr int kItemHideScriptView = 24;
constexpr int kItemCreateNewTool = 25;
constexpr int kItemThisDocument = 26;
constexpr int kItemOtherDocuments = 27;
constexpr int kItemToolFolder = 31;
constexpr int kItemNoTools = 32;
constexpr int kItemMissing = 33;
constexpr int kItemToolOptions = 35;
constexpr int kItemTrace = 36;
constexpr int kItemApplyNextStep = 124;
constexpr int kItemLineProperties = 37;
constexpr int kItemScriptPageSetup = 38;
constexpr int kItemScriptPrint = 39;
constexpr int kItemOtherColour = 61;     // menu items
// The first of three consecutive line-style names; LineMenu adds style numbers 0 to 2 to it.
constexpr int kItemFirstLineStyle = 139;
constexpr int kItemLineWidthTitle = 11;  // menu titles
constexpr int kItemColourTitle = 12;

// Each helper turns ListString's result into a std::string and then into a QString.
QString Misc(int item) { return QString::fromStdString(std::string(ListString(kListMisc, item))); }
QString Step(int item) { return QString::fromStdString(std::string(ListString(kListScriptSteps, item))); }
QString MenuItemText(int item) { return QString::fromStdString(std::string(ListString(kListMenuItems, item))); }
QString MenuTitleString(int item) { return QString::fromStdString(std::string(ListString(kListMenuTitles, item))); }

// Builds a 16×16 icon filled with the colour's red, green and blue parts and framed in grey, used
// for the entries of the colour submenu.
QIcon Swatch(Colour colour) {
  QPixmap swatch(16, 16);
  swatch.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  QPainter painter(&swatch);
  painter.setPen(QColor(96, 96, 96));
  // Width and height minus one keep the outline inside the 16-pixel pixmap.
  painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
  return QIcon(swatch);
}

// Asks the new tool's name until it is one no other tool of the document has; false when cancelled.
bool AskToolName(QWidget* parent, const Document& document, QString& name, bool& showScript) {
  QDialog dialog(parent);
  dialog.setWindowTitle(Misc(kItemNewToolName));
  auto* layout = new QFormLayout(&dialog);
  // The edit starts with the default new-tool text, fully selected so that typing replaces it.
  auto* edit = new QLineEdit(Misc(kItemNewToolName), &dialog);
  edit->setObjectName(QStringLiteral("toolName"));
  edit->selectAll();
  auto* show = new QCheckBox(Misc(kItemShowScriptView), &dialog);
  show->setChecked(showScript);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addRow(Misc(kItemToolNameLabel), edit);
  layout->addRow(show);
  layout->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Accept goes through this lambda so the duplicate check runs before the dialog closes.
  // Capturing locals by reference holds because exec runs inside this function.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (FindDocumentTool(document, edit->text().toStdString()) >= 0) {
      ReportResult(kErrDuplicateToolName);  // the dialog stays open
      return;
    }
    dialog.accept();
  });
  // name and showScript are written only on acceptance; when cancelled, the caller's values stay
  // as they were passed in.
  if (dialog.exec() != QDialog::Accepted) return false;
  name = edit->text();
  showScript = show->isChecked();
  return true;
}

}  // namespace

// Draws the Script View's lines as formatted text (labels with their decorations, bold headings);
// steps already made while stepping are drawn faded and the next one underlined. Rows without
// formatted text (the prompt) are drawn as plain text.
class ScriptLineDelegate final : public QStyledItemDelegate {
 public:
  // Keeps a reference to the UI so it can look up each row's ScriptLine; the UI must outlive the
  // delegate.
  ScriptLineDelegate(const CCustomToolsUi& tools, QObject* parent) : QStyledItemDelegate(parent), tools_(tools) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Refresh fills shownLines_ in the same order as the list items, so a row number indexes both.
    const ScriptLine* line = tools_.ShownLine(index.row());
    // Rows without a formatted tree, and rows beyond shownLines_, fall back to the standard
    // painting of the item's text.
    if (line == nullptr || line->tree == nullptr) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // save and restore bracket the opacity and pen changes so they do not carry over to other
    // rows.
    painter->save();
    if ((option.state & QStyle::State_Selected) != 0) {
      // A light highlight: the formatted text keeps its own colours.
      QColor highlight = option.palette.highlight().color();
      highlight.setAlpha(70);
      painter->fillRect(option.rect, highlight);
    }
    // Steps already applied are drawn at 45% opacity.
    if (line->applied) painter->setOpacity(0.45);
    MfsNode* tree = line->tree.get();
    const int x = option.rect.left() + kPadding;
    // The baseline is half the padding below the row's top plus the tree's ascent. Refresh sized
    // the row as ascent + descent + padding, so half the padding lies above and half below.
    // Example: padding 4 and ascent 12 put the baseline at top + 14.
    const int baseline = option.rect.top() + kPadding / 2 + tree->metrics.boxAscent;
    {
      QtDrawSurface surface(*painter);
      MfsDrawContext context;
      context.device = &surface;
      context.style = LineStyle(option.font);
      // The drawing context takes 16-bit pen coordinates, so positions are narrowed.
      context.penX = static_cast<std::int16_t>(x);
      context.penY = static_cast<std::int16_t>(baseline);
      MfsDraw(tree, context);
    }
    // The next step to apply gets a one-pixel underline in the text colour, one descent below the
    // baseline, as wide as the tree's measured width.
    if (line->next) {
      painter->setPen(QPen(option.palette.text().color(), 1));
      const int y = baseline + tree->metrics.descent;
      painter->drawLine(x, y, x + tree->metrics.width, y);
    }
    painter->restore();
  }

  // The style lines are laid out in: the list's font size.
  static MfsStyle LineStyle(const QFont& font) {
    MfsStyle style;
    // When the reported pixel size is not positive, kMfsDefaultSize is used; only the size entry
    // of the style is set.
    const int pixels = QFontInfo(font).pixelSize();
    style[MfsStyle::kSize] = static_cast<std::int16_t>(pixels > 0 ? pixels : kMfsDefaultSize);
    return style;
  }
  // The horizontal inset of the text and the total vertical padding of a row; Refresh's size hints
  // use the same value.
  static constexpr int kPadding = 4;

 private:
  const CCustomToolsUi& tools_;
};

// The Script View's lines. Given lines can be dragged within the list; a drop moves the given
// towards the line it was dropped on (the list itself is rebuilt from the tool afterwards).
class CScriptStepListBox final : public QListWidget {
 public:
  // InternalMove limits drags to this list; dropEvent below cancels the move itself, so items
  // never change position.
  CScriptStepListBox(CCustomToolsUi& tools, QWidget* parent) : QListWidget(parent), tools_(tools) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
  }
  // The given each row shows (-1 for other lines), set with the lines.
  std::vector<int> givenOfRow;

 protected:
  // A drag starts only from a row that shows a given and only while GivensMovable allows
  // reordering; otherwise no drag begins.
  void startDrag(Qt::DropActions actions) override {
    const int row = currentRow();
    if (row < 0 || row >= static_cast<int>(givenOfRow.size()) || givenOfRow[static_cast<std::size_t>(row)] < 0 ||
        !tools_.GivensMovable())
      return;
    tools_.ReleaseLine();  // the release goes to the drag
    QListWidget::startDrag(actions);
  }
  // The base class runs first so the current row is updated. A left press then asks the UI to
  // point out the line's mapped object, which happens only while stepping.
  void mousePressEvent(QMouseEvent* event) override {
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) tools_.PressLine(indexAt(event->position().toPoint()).row());
  }
  // Any point-out is ended on every release, before the base handling.
  void mouseReleaseEvent(QMouseEvent* event) override {
    tools_.ReleaseLine();
    QListWidget::mouseReleaseEvent(event);
  }
  // Only a left double click on a given or step row opens the properties dialog; other rows and
  // buttons get the default handling.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() != Qt::LeftButton || tools_.LineObject(row) == nullptr) {
      QListWidget::mouseDoubleClickEvent(event);
      return;
    }
    // After the double click has ended: the dialog is modal.
    QTimer::singleShot(0, this, [this, row] {
      const Result result = tools_.EditLineProperties(row);
      // A cancelled dialog returns kErrCancelled and is not reported as an error.
      if (IsFailure(result) && result != kErrCancelled) ReportResult(result);
    });
  }
  // from is the dragged row, the current row when the drag started. A drop below the last item
  // counts as a drop on the last row: with 5 rows, to becomes 4.
  void dropEvent(QDropEvent* event) override {
    const int from = currentRow();
    int to = indexAt(event->position().toPoint()).row();
    if (to < 0) to = count() - 1;
    // The items stay where they are: the tool decides the order, and the lines are made again.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // Drops from other widgets, and drops of rows without a given, are accepted but do nothing.
    if (event->source() != this || from < 0 || from >= static_cast<int>(givenOfRow.size())) return;
    const int given = givenOfRow[static_cast<std::size_t>(from)];
    if (given < 0) return;
    // DropGiven is deferred to the event loop because it calls Refresh, which clears and rebuilds
    // this list while its drop handling is still running.
    QTimer::singleShot(0, this, [this, given, to] {
      tools_.DropGiven(static_cast<std::size_t>(given), static_cast<std::size_t>(to));
    });
  }

 private:
  CCustomToolsUi& tools_;
};

// The UI is a QObject child of the main frame, so it is deleted with the frame. stepping_ is
// allocated here and never reset, so other methods use it without a null check.
CCustomToolsUi::CCustomToolsUi(CMainFrame& frame)
    : QObject(&frame), frame_(frame), stepping_(std::make_unique<ToolStepping>()) {}

// Ends any stepping still running when the UI is destroyed.
CCustomToolsUi::~CCustomToolsUi() { stepping_->End(); }

// Returns the document behind the active child window, or null when no child is active.
Document* CCustomToolsUi::ActiveDocument() const {
  CChildFrame* child = frame_.ActiveChild();
  return child != nullptr ? &child->Document().Doc() : nullptr;
}

// Returns the page shown by the active view, or null when there is none.
Sketch* CCustomToolsUi::ActivePage() const {
  CZYLView* view = frame_.ActiveView();
  return view != nullptr ? &view->Page() : nullptr;
}

// Builds the dock contents and wires their signals: the comment field on top, the script list
// taking the stretch, and the Apply Next Step button below. Until this runs, comment_, lines_ and
// next_ are null and Refresh skips them.
void CCustomToolsUi::CreateScriptView(QDockWidget* dock) {
  dock_ = dock;
  auto* widget = new QWidget(dock);
  auto* layout = new QVBoxLayout(widget);
  comment_ = new QLineEdit(widget);
  comment_->setObjectName(QStringLiteral("scriptComment"));
  lines_ = new CScriptStepListBox(*this, widget);
  lines_->setObjectName(QStringLiteral("scriptLines"));
  // A custom context menu lets LineMenu build a menu for the clicked row.
  lines_->setContextMenuPolicy(Qt::CustomContextMenu);
  lines_->setMinimumWidth(260);
  // The delegate is parented to the list, so it is deleted with it.
  lines_->setItemDelegate(new ScriptLineDelegate(*this, lines_));
  next_ = new QPushButton(Step(kItemApplyNextStep), widget);
  next_->setObjectName(QStringLiteral("applyNextStep"));
  layout->addWidget(comment_);
  layout->addWidget(lines_, 1);
  layout->addWidget(next_);
  dock->setWidget(widget);
  connect(comment_, &QLineEdit::editingFinished, this, &CCustomToolsUi::CommentEdited);
  connect(next_, &QPushButton::clicked, this, &CCustomToolsUi::ApplyNextStep);
  connect(lines_, &QListWidget::customContextMenuRequested, this, &CCustomToolsUi::LineMenu);
  Refresh();
}

// Adds up to three sections, each under a disabled heading: the active document's tools, the other
// open documents' tools, and the tool-folder tools. The current tool is checked. When no section
// adds an entry, a single disabled no-tools line is added.
void CCustomToolsUi::FillToolList(QMenu* menu) {
  bool any = false;
  // Headings are disabled actions, so they show as labels that cannot be triggered.
  auto heading = [&](int item) { menu->addAction(Misc(item))->setEnabled(false); };
  // A tool is chosen from its own place: a document's tool and a folder tool may share a name.
  auto toolItems = [&](ToolPlace place) {
    const std::vector<std::string> names = ToolNames(place);
    for (std::size_t index = 0; index < names.size(); ++index) {
      const std::string& name = names[index];
      // A tool whose records can no longer be made into a tool is listed as missing.
      std::unique_ptr<CustomTool> probe;
      // Each listed tool is loaded here only to test it; the loaded tool is then discarded.
      const bool readable = !IsFailure(LoadTool(place, index, probe)) && probe != nullptr;
      QAction* action = menu->addAction(readable ? QString::fromStdString(name) : Misc(kItemMissing));
      action->setCheckable(true);
      // Checked only when both name and place match the current tool, so a tool of the same name
      // in another place stays unchecked.
      action->setChecked(tool_ != nullptr && toolName_ == name && ToolPlace{toolDocument_} == place);
      // Even a tool listed as missing keeps its real name here. Name and place are captured by
      // value because the action fires after this function has returned.
      const QString chosen = QString::fromStdString(name);
      connect(action, &QAction::triggered, this, [this, chosen, place] {
        const Result result = ChooseTool(chosen, place);
        if (IsFailure(result)) ReportResult(result);
      });
      // any also counts entries listed as missing.
      any = true;
    }
  };
  Document* active = ActiveDocument();
  if (active != nullptr && !active->tools.empty()) {
    heading(kItemThisDocument);
    toolItems(ToolPlace{active});
  }
  bool otherHeading = false;
  for (CChildFrame* child : frame_.Children()) {
    Document& document = child->Document().Doc();
    // The active document is skipped because it has its own section. The other-documents heading
    // is added once, before the first such document.
    if (&document == active || document.tools.empty()) continue;
    if (!otherHeading) heading(kItemOtherDocuments);
    otherHeading = true;
    toolItems(ToolPlace{&document});
  }
  if (!ToolFolderTools().empty()) {
    heading(kItemToolFolder);
    // A ToolPlace with no document stands for the tool folder.
    toolItems(ToolPlace{});
  }
  if (!any) menu->addAction(Misc(kItemNoTools))->setEnabled(false);
}

// Builds the tool menu: Create New Tool, enabled only when the active page has a selection; Tool
// Options; the tool list; and a toggle for the Script View.
void CCustomToolsUi::FillWorkMenu(QMenu* menu) {
  QAction* create = menu->addAction(Misc(kItemCreateNewTool));
  create->setObjectName(QStringLiteral("createNewTool"));
  Sketch* page = ActivePage();
  create->setEnabled(page != nullptr && page->firstSelected != nullptr);
  connect(create, &QAction::triggered, this, [this] {
    const Result result = CreateNewTool();
    if (IsFailure(result) && result != kErrCancelled) ReportResult(result);
  });
  QAction* options = menu->addAction(Misc(kItemToolOptions));
  options->setObjectName(QStringLiteral("toolOptions"));
  connect(options, &QAction::triggered, this, &CCustomToolsUi::OpenToolOptions);
  menu->addSeparator();
  FillToolList(menu);
  menu->addSeparator();
  // shown is captured when the menu is filled, so the toggle sets the opposite of the dock's
  // visibility at that moment.
  const bool shown = dock_ != nullptr && dock_->isVisible();
  QAction* toggle = menu->addAction(Misc(shown ? kItemHideScriptView : kItemShowScriptView));
  connect(toggle, &QAction::triggered, this, [this, shown] {
    if (dock_ == nullptr) return;
    dock_->setVisible(!shown);
    Refresh();
  });
}

// Defines a tool from the active page's selection, names it, adds it to the active document and
// marks that place as changed. Returns kErrInvalid without an active page and document,
// kErrCancelled when the name dialog is cancelled, and otherwise the first failing step's result.
Result CCustomToolsUi::CreateNewTool(const QString* name, bool showScript) {
  Sketch* page = ActivePage();
  Document* document = ActiveDocument();
  if (page == nullptr || document == nullptr) return kErrInvalid;
  // The active view is made current before the tool is defined from its page's selection.
  if (CZYLView* view = frame_.ActiveView()) view->MakeCurrent();
  std::unique_ptr<CustomTool> tool;
  // The tool is defined under the default new-tool text; the real name is set on its sketch once
  // the name is known.
  const std::string provisional(ListString(kListMisc, kItemNewToolName));
  Result result = DefineToolFromSelection(*page, provisional, tool);
  if (IsFailure(result)) return result;
  QString chosen = name != nullptr ? *name : QString();
  // When name is given, no dialog is shown and showScript is used as passed.
  if (name == nullptr && !AskToolName(&frame_, *document, chosen, showScript)) return kErrCancelled;
  const std::string toolName = chosen.toStdString();
  SetPageName(*tool->sketch, &toolName);
  result = AddToolToDocument(*document, *tool);
  if (IsFailure(result)) return result;
  MarkToolsChanged(ToolPlace{document});
  if (CZYLView* view = frame_.ActiveView()) view->FlushDirty();
  if (showScript && dock_ != nullptr) {
    // The Script View shows the new tool, which becomes the current tool.
    dock_->show();
    // No place is given, so the search starts with the active document, where the tool was just
    // added.
    const Result picked = ChooseTool(QString::fromStdString(toolName));
    if (IsFailure(picked)) return picked;
  }
  Refresh();
  return result;
}

// Makes the named tool current. With where, only that place is searched. Otherwise places are
// searched in order and the first place that has the name decides, even when its tool fails to
// load. Load failures other than kErrNoMemory become kErrToolMissing, as does a name found
// nowhere.
Result CCustomToolsUi::ChooseTool(const QString& name, std::optional<ToolPlace> where) {
  const std::string wanted = name.toStdString();
  std::vector<ToolPlace> places;
  if (where) {
    places.push_back(*where);
  } else {
    // This document's tools first, then the other open documents', then the tool folder's.
    if (Document* active = ActiveDocument()) places.push_back(ToolPlace{active});
    // Every child whose document is not the active one is added after it.
    for (CChildFrame* child : frame_.Children())
      if (&child->Document().Doc() != ActiveDocument()) places.push_back(ToolPlace{&child->Document().Doc()});
    places.push_back(ToolPlace{});
  }
  std::unique_ptr<CustomTool> tool;
  Document* holder = nullptr;
  Result result = kErrToolMissing;
  for (const ToolPlace place : places) {
    const int index = FindTool(place, wanted);
    if (index < 0) continue;
    result = LoadTool(place, static_cast<std::size_t>(index), tool);
    // Records that no longer make a tool: the tool is not available.
    if (IsFailure(result) && result != kErrNoMemory) result = kErrToolMissing;
    holder = place.document;
    // The search stops at the first place that has the name, whether or not its tool loaded.
    break;
  }
  // A successful load that left the tool null still counts as missing.
  if (IsFailure(result) || !tool) return IsFailure(result) ? result : kErrToolMissing;
  // The previous tool's application and stepping are ended before tool_ is replaced, since they
  // were built from that tool.
  EndApplication();
  tool_ = std::move(tool);
  toolName_ = wanted;
  toolDocument_ = holder;
  frame_.CustomToolChosen();
  Refresh();
  return result;
}

// Drops the current tool: ends its application and clears the shown lines, the tool, its name and
// its place. Does nothing when no tool is chosen.
void CCustomToolsUi::Leave() {
  if (!tool_) return;
  EndApplication();
  shownLines_.clear();  // their texts were made from the tool's objects
  tool_.reset();
  toolName_.clear();
  toolDocument_ = nullptr;
  Refresh();
}

// When the active window changes, a click application or stepping whose sketch is not the newly
// active page is ended.
void CCustomToolsUi::WindowChanged() {
  if (application_ && applicationSketch_ != ActivePage()) EndApplication();
  // Stepping is checked separately because it can run without a click application.
  if (stepping_->Active() && &stepping_->Application()->Target() != ActivePage()) stepping_->End();
  Refresh();
}

// Ends stepping and finishes the click application, discarding Finish's result. Every child view
// is flushed, since the application's sketch may be in any of them.
void CCustomToolsUi::EndApplication() {
  // Stepping made each step its own undo step and leaves the selection as it is.
  stepping_->End();
  if (application_) {
    (void)application_->Finish();
    application_.reset();
    for (CChildFrame* child : frame_.Children()) child->View().FlushDirty();
  }
  applicationSketch_ = nullptr;
}

// Returns the index among the tool's givens of the given the click application waits for. It is 0
// without a tool or application, and givens.size() when the next given is not among them. Example:
// givens A, B, C with B next gives 1.
std::size_t CCustomToolsUi::NextGivenIndex() const {
  if (!tool_ || !application_) return 0;
  const SketchObject* next = application_->NextGiven();
  const auto& givens = tool_->Givens();
  for (std::size_t i = 0; i < givens.size(); ++i)
    if (givens[i] == next) return i;
  return givens.size();
}

// Applies the current tool by clicks. A new application starts when there is none, when it belongs
// to another sketch, when stepping is active, or when the sketch's undo history has moved since
// the last click. On start, givens that can be assumed are matched automatically.
void CCustomToolsUi::Click(CZYLView& view, Vec2 point) {
  if (!tool_) return;
  view.MakeCurrent();
  Sketch& sketch = view.Page();
  // Anything done to the sketch in between (an undo, a deletion) starts the application again.
  if (application_ && undoId_ != sketch.undo.LastDoneId()) EndApplication();
  if (!application_ || applicationSketch_ != &sketch || stepping_->Active()) {
    EndApplication();
    application_ = std::make_unique<ToolApplication>(sketch, *tool_);
    applicationSketch_ = &sketch;
    const Result automatic = application_->AutoMatchAssumedGivens();
    if (IsFailure(automatic)) ReportResult(automatic);
  }
  // The last undo id is remembered after any restart, so the next click can tell whether the
  // sketch changed in between.
  undoId_ = sketch.undo.LastDoneId();
  bool matched = false;
  const Result result = ClickCustomTool(*application_, point, matched);
  // kErrInvalid is neither reported nor ends the application, so later clicks continue it. Other
  // failures are reported and end it, and a complete application is ended, which finishes it.
  if (IsFailure(result) && result != kErrInvalid) {
    ReportResult(result);
    EndApplication();
  } else if (application_->Complete()) {
    EndApplication();
  }
  view.FlushDirty();
  Refresh();
}

// Advances step-by-step application on the active view's page. When stepping cannot continue on
// this sketch, any application is ended and stepping begins with the page's selection as the
// givens. Each call then applies one step through Next.
void CCustomToolsUi::ApplyNextStep() {
  if (!tool_) return;
  CZYLView* view = frame_.ActiveView();
  if (view == nullptr) return;
  view->MakeCurrent();
  Sketch& sketch = view->Page();
  if (!stepping_->Continues(sketch)) {
    EndApplication();
    const std::vector<SketchObject*> selection = SelectionArray(sketch);
    const Result begun = stepping_->Begin(sketch, *tool_, selection);
    if (IsFailure(begun)) {
      // A selection that does not match the givens: the prompt says what to select.
      if (begun != kErrInvalid) ReportResult(begun);
      Refresh();
      return;
    }
  }
  SketchObject* made = nullptr;
  const Result result = stepping_->Next(made);
  if (IsFailure(result)) ReportResult(result);
  view->FlushDirty();
  frame_.RefreshCommands();
  Refresh();
}

// Writes the comment field back into the tool when editing finishes. Folder tools are skipped;
// Refresh disables their field.
void CCustomToolsUi::CommentEdited() {
  if (!tool_ || comment_ == nullptr || tool_->fromFolder) return;
  const std::string before = tool_->sketch->toolComment;
  SetToolComment(*tool_, comment_->text().toStdString());
  // An edited comment is a change of the document: closing it without saving would lose it.
  if (tool_->sketch->toolComment != before) StoreTool(true);
}

// Writes tool_ back to the place it was loaded from, found again by its name; nothing happens when
// the name is no longer there.
void CCustomToolsUi::StoreTool(bool marking) {
  if (!tool_) return;
  const ToolPlace place{toolDocument_};
  const int index = FindTool(place, toolName_);
  if (index < 0) return;
  const Result result = StoreChangedTool(place, static_cast<std::size_t>(index), *tool_, marking);
  if (IsFailure(result)) ReportResult(result);
}

// Requires a current tool with at least two givens and no click application in progress.
bool CCustomToolsUi::GivensMovable() const {
  // Applied by selection (no clicks matched yet) or stepped.
  return tool_ != nullptr && tool_->GivenCount() > 1 && application_ == nullptr;
}

// The tool is stored only when DropGivenOnLine reports a change. Refresh runs even when nothing
// moved, putting the rows back in the tool's order.
void CCustomToolsUi::DropGiven(std::size_t givenIndex, std::size_t line) {
  if (!GivensMovable()) return;
  if (DropGivenOnLine(*tool_, givenIndex, line)) StoreTool(true);
  Refresh();
}

// Applies one change to a step object of the tool's sketch. The tool is always stored;
// ChangeToolObject's result decides whether the place is marked as changed.
void CCustomToolsUi::ChangeStep(SketchObject& step, ToolObjectChange change, std::uint32_t value) {
  if (!tool_) return;
  StoreTool(ChangeToolObject(step, change, value));
  Refresh();
}

// Lists places with the active document first, then the other open documents, then the tool
// folder, each with a display title, and runs the options dialog modally. Renames and removals
// reach ToolChanged through the callback while it runs. Afterwards titles, commands and the Script
// View are refreshed.
void CCustomToolsUi::OpenToolOptions() {
  std::vector<CToolOptionsDialog::Place> places;
  Document* active = ActiveDocument();
  auto title = [](CChildFrame& child) { return QString::fromStdString(child.Document().Title()); };
  // Two passes over the children keep the active document first, whatever the window order.
  for (CChildFrame* child : frame_.Children())
    if (&child->Document().Doc() == active) places.push_back({ToolPlace{active}, title(*child)});
  for (CChildFrame* child : frame_.Children())
    if (&child->Document().Doc() != active) places.push_back({ToolPlace{&child->Document().Doc()}, title(*child)});
  places.push_back({ToolPlace{}, Misc(kItemToolFolder)});
  CToolOptionsDialog dialog(std::move(places),
                            [this](ToolPlace place, const std::string& oldName, const std::string& newName) {
                              ToolChanged(place, oldName, newName);
                            },
                            &frame_);
  dialog.exec();
  for (CChildFrame* child : frame_.Children()) child->UpdateTitle();
  frame_.RefreshCommands();
  Refresh();
}

// Only a change to the current tool matters, matched by place and old name. An empty new name
// means the tool is gone, so the UI leaves it and the frame switches to the translate-arrow tool.
// Otherwise both toolName_ and the sketch's page name take the new name.
void CCustomToolsUi::ToolChanged(ToolPlace place, const std::string& oldName, const std::string& newName) {
  if (!tool_ || ToolPlace{toolDocument_} != place || toolName_ != oldName) return;
  if (newName.empty()) {
    Leave();
    frame_.ChooseTool(kToolTranslateArrow);
    return;
  }
  toolName_ = newName;
  SetPageName(*tool_->sketch, &newName);
  Refresh();
}

// Discards a click application on the closing document's sketch, ends stepping aimed at it, and
// leaves the current tool if it was loaded from that document.
void CCustomToolsUi::DocumentClosing(const Document& document) {
  const bool applied = application_ && applicationSketch_ != nullptr && applicationSketch_->owner == &document;
  if (applied) {
    // Reset directly, without the Finish and view flushing that EndApplication does.
    application_.reset();
    applicationSketch_ = nullptr;
  }
  if (stepping_->Active() && stepping_->Application()->Target().owner == &document) stepping_->End();
  if (tool_ && toolDocument_ == &document) {
    Leave();
    frame_.ChooseTool(kToolTranslateArrow);
  }
}

// Before a document's pages change, the point-out is released and any application or stepping
// aimed at that document's sketches is discarded.
void CCustomToolsUi::PagesChanging(const Document& document) {
  ReleaseLine();
  if (application_ && applicationSketch_ != nullptr && applicationSketch_->owner == &document) {
    application_.reset();
    applicationSketch_ = nullptr;
  }
  if (stepping_->Active() && stepping_->Application()->Target().owner == &document) stepping_->End();
  Refresh();
}

// Builds the context menu for one row, whose line must have an object. Step rows get line width
// when offered, colour, and trace when offered. Every object row gets Properties, Page Setup and
// Print.
void CCustomToolsUi::LineMenu(const QPoint& position) {
  if (!tool_ || lines_ == nullptr) return;
  QListWidgetItem* item = lines_->itemAt(position);
  if (item == nullptr) return;
  const int row = lines_->row(item);
  ScriptViewState state;
  // Lines are built again with a default state and indexed by the clicked row.
  const std::vector<ScriptLine> lines = ScriptLines(*tool_, state);
  if (row < 0 || static_cast<std::size_t>(row) >= lines.size()) return;
  const ScriptLine& line = lines[static_cast<std::size_t>(row)];
  SketchObject* object = line.object;
  if (object == nullptr) return;
  QMenu menu(lines_);
  QString title = QString::fromStdString(KindName(object->kind, false, 0) + " " + LabelText(*tool_->sketch, *object));
  // The title is cut to 40 characters; a 55-character kind-and-label text keeps only its first 40.
  if (title.size() > 40) title.truncate(40);
  menu.addAction(title)->setEnabled(false);
  menu.addSeparator();
  if (line.kind == ScriptLineKind::kStep) {
    if (ToolObjectOffers(*object, ToolObjectChange::kLineStyle)) {
      QMenu* widths = menu.addMenu(MenuTitleString(kItemLineWidthTitle));
      // Styles 0 to 2 are listed, and the one equal to the object's line style is checked.
      for (std::uint32_t style = 0; style <= 2; ++style) {
        QAction* action = widths->addAction(MenuItemText(kItemFirstLineStyle + static_cast<int>(style)));
        action->setCheckable(true);
        action->setChecked(object->lineStyle == static_cast<std::int32_t>(style));
        // object is captured as a raw pointer; exec is modal, so a triggered action runs while the
        // menu is still open.
        connect(action, &QAction::triggered, this, [this, object, style] { ChangeStep(*object, ToolObjectChange::kLineStyle, style); });
      }
    }
    QMenu* colours = menu.addMenu(MenuTitleString(kItemColourTitle));
    // One swatch per entry of kColourMenu, checked when it equals the object's colour.
    for (const Colour colour : kColourMenu) {
      QAction* action = colours->addAction(Swatch(colour), QString());
      action->setCheckable(true);
      action->setChecked(object->colour == colour);
      action->setIconVisibleInMenu(true);
      connect(action, &QAction::triggered, this, [this, object, colour] { ChangeStep(*object, ToolObjectChange::kSwatchColour, colour); });
    }
    colours->addSeparator();
    QAction* other = colours->addAction(MenuItemText(kItemOtherColour));
    // The colour dialog starts at the object's colour. A cancelled dialog returns an invalid
    // colour, which changes nothing.
    connect(other, &QAction::triggered, this, [this, object] {
      const Colour current = object->colour;
      const QColor chosen = QColorDialog::getColor(QColor(RedOf(current), GreenOf(current), BlueOf(current)), &frame_);
      if (!chosen.isValid()) return;
      ChangeStep(*object, ToolObjectChange::kOtherColour, Rgb(chosen.red(), chosen.green(), chosen.blue()));
    });
    if (ToolObjectOffers(*object, ToolObjectChange::kTrace)) {
      QAction* trace = menu.addAction(Misc(kItemTrace));
      trace->setCheckable(true);
      trace->setChecked(object->traced != 0);
      // The action's checked state after the toggle becomes the value 1 or 0.
      connect(trace, &QAction::triggered, this, [this, object](bool on) { ChangeStep(*object, ToolObjectChange::kTrace, on ? 1 : 0); });
    }
  }
  // Properties go through EditLineProperties, the same path as a double click.
  connect(menu.addAction(Misc(kItemLineProperties)), &QAction::triggered, this, [this, row] {
    const Result result = EditLineProperties(row);
    if (IsFailure(result) && result != kErrCancelled) ReportResult(result);
  });
  menu.addSeparator();
  connect(menu.addAction(Misc(kItemScriptPageSetup)), &QAction::triggered, this, &CCustomToolsUi::PageSetup);
  connect(menu.addAction(Misc(kItemScriptPrint)), &QAction::triggered, this, &CCustomToolsUi::Print);
  // exec blocks until the menu closes, and a chosen action's slot runs inside it.
  menu.exec(lines_->mapToGlobal(position));
}

// Returns the object of a given or step line, or null for other lines, out-of-range rows or no
// tool. The lines are rebuilt from the tool on each call.
SketchObject* CCustomToolsUi::LineObject(int row) const {
  if (!tool_ || row < 0) return nullptr;
  ScriptViewState state;
  const std::vector<ScriptLine> lines = ScriptLines(*tool_, state);
  if (static_cast<std::size_t>(row) >= lines.size()) return nullptr;
  const ScriptLine& line = lines[static_cast<std::size_t>(row)];
  return line.kind == ScriptLineKind::kGiven || line.kind == ScriptLineKind::kStep ? line.object : nullptr;
}

// Edits the row's object in the tool's own sketch, which is made current for the dialogs. Returns
// kErrInvalid without an object, kErrCancelled when nothing was applied, kOk once any dialog
// applied, or the first real failure, which stops the chain.
Result CCustomToolsUi::EditLineProperties(int row) {
  SketchObject* object = LineObject(row);
  if (object == nullptr) return kErrInvalid;
  Sketch& sketch = *tool_->sketch;
  SetCurrentSketch(&sketch);
  Result result = kErrCancelled;
  bool changed = false;
  // Parents and children open in turn, each after the pages before them were applied.
  while (object != nullptr) {
    // The caret code 'A' in the title template becomes the object's name with its kind; other
    // codes become empty.
    CaretTextResolver resolver([&](CaretCode code) -> std::string {
      return code.Code() == 'A' ? ObjectNameWithKind(sketch, *object, 0) : std::string();
    });
    QString title = QString::fromStdString(
        WithoutMnemonic(FormatListString(kListMenuItems, kTextPropertiesOf, resolver).value_or(std::string())));
    // A trailing ellipsis from the menu text is removed from the window title.
    if (title.endsWith(QStringLiteral("..."))) title.chop(3);
    CPropertiesDialog dialog(sketch, *object, title, &frame_);
    // Cancelling any dialog ends the chain and keeps what earlier dialogs applied.
    if (dialog.exec() != QDialog::Accepted) break;
    const Result applied = dialog.Apply();
    if (IsFailure(applied) && applied != kErrCancelled) {
      result = applied;
      break;
    }
    // Only kOk counts as a change; kErrCancelled from Apply still moves on to GoTo.
    if (applied == kOk) {
      result = kOk;
      changed = true;
    }
    // GoTo gives the next object to open, or null to end the loop.
    object = dialog.GoTo();
  }
  // The tool sketch's changes are the tool's, written back where it lives.
  DeselectAll(sketch);
  // After working on the tool's sketch, the active view's page becomes current again.
  if (CZYLView* view = frame_.ActiveView()) view->MakeCurrent();
  if (changed) StoreTool(true);
  Refresh();
  return result;
}

// While stepping, a press on a given or step line points out the object it maps to on the target
// page in the active view; any earlier point-out is released first. Nothing is shown when there is
// no mapping or the active view does not show the target.
void CCustomToolsUi::PressLine(int row) {
  ReleaseLine();
  if (!stepping_->Active()) return;
  SketchObject* object = LineObject(row);
  if (object == nullptr) return;
  SketchObject* standing = stepping_->Application()->Mapped(*object);
  CZYLView* view = frame_.ActiveView();
  if (standing == nullptr || view == nullptr || &view->Page() != &stepping_->Application()->Target()) return;
  // The view is remembered so ReleaseLine can end the point-out there.
  pointingView_ = view;
  view->HoldPointOut({standing});
}

// Ends any held point-out; with none held it only clears the pointer.
void CCustomToolsUi::ReleaseLine() {
  if (pointingView_) pointingView_->ReleasePointOut();
  pointingView_ = nullptr;
}

void CCustomToolsUi::PageSetup() { frame_.PageSetup(); }

// Uses the frame's page layout when it is valid, names the job after the Script View title, and
// prints only when the dialog is accepted.
void CCustomToolsUi::Print() {
  if (!tool_) return;
  QPrinter printer(QPrinter::HighResolution);
  if (frame_.PrinterPageLayout().isValid()) printer.setPageLayout(frame_.PrinterPageLayout());
  printer.setDocName(QString::fromStdString(ScriptViewTitle(tool_.get())));
  QPrintDialog dialog(&printer, &frame_);
  if (dialog.exec() != QDialog::Accepted) return;
  const Result result = PrintScript(printer);
  if (IsFailure(result)) ReportResult(result);
}

// Prints the title, a blank line, then one entry per script line. Formatted lines are drawn at
// printer scale; comments, prompts and lines without trees print as word-wrapped text, headings in
// bold. A new page starts when an entry would pass the page bottom.
Result CCustomToolsUi::PrintScript(QPrinter& printer) const {
  if (!tool_) return kErrInvalid;
  ScriptViewState state;
  // The printed prompt is the one for no matched givens and no selection, independent of any page.
  state.prompt = ToolPrompt(*tool_->sketch, *tool_, 0, false);
  std::vector<ScriptLine> lines = ScriptLines(*tool_, state);
  // What the window shows, prompt and stepping marks included, when it shows this tool.
  QStringList shown = ScriptText();
  QPainter painter;
  if (!painter.begin(&printer)) return kErrPrintFailed;
  // The printable area in device pixels; entries are placed from its top-left, going down by y.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  QFont font(QStringLiteral("DejaVu Sans"), 11);
  QFont bold = font;
  bold.setBold(true);
  QFont title = bold;
  title.setPointSize(14);
  double y = 0;
  auto put = [&](const QString& text, const QFont& lineFont) {
    painter.setFont(lineFont);
    const QFontMetricsF metrics(lineFont, &printer);
    // The text is measured with word wrap in a page-wide box of effectively unlimited height, to
    // learn how tall it wraps.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, page.width(), 1e6), Qt::TextWordWrap, text);
    // An empty text still takes one line spacing, so the blank line after the title moves y down.
    const double height = std::max(box.height(), metrics.lineSpacing());
    // y > 0 lets an entry taller than a page stay on a fresh page instead of starting new pages
    // endlessly.
    if (y > 0 && y + height > page.height()) {
      printer.newPage();
      y = 0;
    }
    painter.drawText(QRectF(0, y, page.width(), height), Qt::TextWordWrap, text);
    y += height;
  };
  // Givens, steps and headings print as the window draws them, in formatted text at the
  // printer's scale (a sketch pixel is a pixel of a 96-dot-per-inch screen).
  const double scale = printer.resolution() / 96.0;
  // The metrics are reset both before and after scaling, so later screen drawing uses unscaled
  // metrics.
  ResetDrawingMetrics();
  ScaleDrawingMetrics(scale);
  QtDrawSurface surface(painter);
  MfsDrawContext context;
  context.device = &surface;
  // Formatted lines print at size 14, not at the list's font size.
  context.style[MfsStyle::kSize] = 14;
  context.printScale = scale;
  auto putFormatted = [&](MfsNode* tree) {
    context.fontSelected = false;  // plain lines set the painter's font in between
    // Trees are marked dirty and measured again because Refresh measured them for the screen.
    MfsMarkDirty(tree);
    MfsMeasure(tree, context);
    // Each formatted line takes 1.15 times its ascent plus descent: ascent 40 and descent 10 give
    // 57.5.
    const double height = (tree->metrics.boxAscent + tree->metrics.descent) * 1.15;
    if (y > 0 && y + height > page.height()) {
      printer.newPage();
      y = 0;
    }
    context.penX = 0;
    // The pen's y is a 16-bit value, so it is capped at 32000.
    context.penY = static_cast<std::int16_t>(std::min(y + tree->metrics.boxAscent, 32000.0));
    MfsDraw(tree, context);
    y += height;
  };
  put(QString::fromStdString(ScriptViewTitle(tool_.get())), title);
  put(QString(), font);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ScriptLine& line = lines[i];
    // Comment and prompt lines print as plain text even when they have trees.
    if (line.tree != nullptr && line.kind != ScriptLineKind::kComment && line.kind != ScriptLineKind::kPrompt) {
      putFormatted(line.tree.get());
      continue;
    }
    QString text = QString::fromStdString(line.text);
    // Comment lines print the tool's comment text. Prompt lines print what the list shows in the
    // same row when there is one, and the line's own text otherwise.
    if (line.kind == ScriptLineKind::kComment) text = QString::fromStdString(ToolCommentText(*tool_));
    else if (line.kind == ScriptLineKind::kPrompt && static_cast<int>(i) < shown.size()) text = shown[static_cast<int>(i)];
    put(text, line.kind == ScriptLineKind::kHeading ? bold : font);
  }
  ResetDrawingMetrics();
  // A painter that fails to end reports a print failure.
  return painter.end() ? kOk : kErrPrintFailed;
}

// Returns the line behind a list row; it stays valid until the next Refresh or Leave clears
// shownLines_.
const ScriptLine* CCustomToolsUi::ShownLine(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= shownLines_.size()) return nullptr;
  return &shownLines_[static_cast<std::size_t>(row)];
}

// Returns the texts of all list items in row order, hidden comment rows included; the list is
// empty before the Script View exists.
QStringList CCustomToolsUi::ScriptText() const {
  QStringList text;
  if (lines_ == nullptr) return text;
  for (int i = 0; i < lines_->count(); ++i) text << lines_->item(i)->text();
  return text;
}

// Rebuilds the Script View and the status from the current state. With a tool, the prompt comes
// from the click application's next given when one runs, and otherwise from matching the page
// selection to the givens. One list row is then made per script line.
void CCustomToolsUi::Refresh() {
  if (dock_ != nullptr) dock_->setWindowTitle(QString::fromStdString(ScriptViewTitle(tool_.get())));
  Sketch* page = ActivePage();
  QString status;
  if (lines_ != nullptr) {
    // Rows, their givens and the shown lines are cleared together so a row number keeps indexing
    // all three.
    lines_->clear();
    lines_->givenOfRow.clear();
  }
  shownLines_.clear();
  if (comment_ != nullptr) {
    comment_->setEnabled(tool_ != nullptr && !tool_->fromFolder);
    comment_->setText(tool_ ? QString::fromStdString(ToolCommentText(*tool_)) : QString());
  }
  if (next_ != nullptr) next_->setEnabled(tool_ != nullptr);
  // Without a tool the list stays empty and the status is left unchanged.
  if (!tool_) return;
  ScriptViewState state;
  std::string prompt;
  if (page != nullptr) {
    if (application_) {
      prompt = ToolPrompt(*page, *tool_, NextGivenIndex(), false);
      status = QString::fromStdString(ToolStatusText(*page, *tool_, NextGivenIndex()));
    } else {
      const std::vector<SketchObject*> selection = SelectionArray(*page);
      const int matched = MatchSelectionToGivens(*page, *tool_, selection);
      // While stepping continues on this page, applied steps are faded and the next one is marked.
      // Otherwise the next step is marked only when the selection matches every given and there is
      // at least one: with 2 givens, matching 2 marks it and matching 1 does not.
      if (stepping_->Continues(*page)) {
        state.appliedSteps = stepping_->AppliedSteps();
        state.markNext = true;
      } else if (matched >= 0 && static_cast<std::size_t>(matched) == tool_->GivenCount() && matched > 0) {
        state.markNext = true;
      }
      // With no selection the prompt asks for the first given. Otherwise it follows how many
      // givens the selection matched, with a negative count treated as 0.
      prompt = selection.empty() ? ToolPrompt(*page, *tool_, 0, false)
                                 : ToolPrompt(*page, *tool_, matched < 0 ? 0 : static_cast<std::size_t>(matched), true);
      status = QString::fromStdString(ToolStatusText(*page, *tool_, 0));
    }
  }
  state.prompt = prompt;
  if (lines_ != nullptr) {
    const std::vector<SketchObject*>& givens = tool_->Givens();
    shownLines_ = ScriptLines(*tool_, state);
    // Rows are as large as their formatted text, measured in the list's font size.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter measurer(&scratch);
    QtDrawSurface surface(measurer);
    MfsDrawContext context;
    context.device = &surface;
    context.style = ScriptLineDelegate::LineStyle(lines_->font());
    for (const ScriptLine& line : shownLines_) {
      // The item holds the plain line text. The delegate paints formatted rows over it, and
      // ScriptText reads it back for printing prompts.
      auto* item = new QListWidgetItem(QString::fromStdString(line.text), lines_);
      QFont font = item->font();
      if (line.kind == ScriptLineKind::kHeading) font.setBold(true);
      if (line.next) font.setUnderline(true);
      item->setFont(font);
      if (line.applied) item->setForeground(Qt::gray);
      if (line.kind == ScriptLineKind::kComment) item->setHidden(true);  // shown in the comment field
      if (line.tree != nullptr) {
        MfsMarkDirty(line.tree.get());
        MfsMeasure(line.tree.get(), context);
        const MfsMetrics& metrics = line.tree->metrics;
        constexpr int kPadding = ScriptLineDelegate::kPadding;
        // Width is the measured width plus italic overhang plus padding on both sides; height is
        // ascent plus descent plus one padding. Example: width 120, overhang 2, ascent 12, descent
        // 4 and padding 4 give 130 × 20.
        item->setSizeHint(QSize(metrics.width + metrics.italicOverhang + 2 * kPadding,
                                metrics.boxAscent + metrics.descent + kPadding));
      }
      // Given rows record their index among the tool's givens for dragging, and other rows get -1;
      // if an object appeared twice, the last index wins.
      int given = -1;
      if (line.kind == ScriptLineKind::kGiven) {
        for (std::size_t i = 0; i < givens.size(); ++i)
          if (givens[i] == line.object) given = static_cast<int>(i);
      }
      lines_->givenOfRow.push_back(given);
    }
  }
  // The status bar changes only when a status text was made, which needs an active page.
  if (!status.isEmpty()) frame_.ShowStatus(status);
}

}  // namespace plinthora
