#include "app/custom_tools_ui.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/scribble_doc.h"
#include "app/sketch_view.h"
#include "core/kind_table.h"
#include "core/sketch.h"
#include "customtools/custom_tool.h"
#include "customtools/script_view.h"
#include "customtools/tool_apply.h"
#include "display/tool_clicks.h"
#include "shell/alerts.h"
#include "shell/string_lists.h"
#include "text/labels.h"

namespace plinthora {
namespace {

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
constexpr int kItemProperties = 34;
constexpr int kItemApplyNextStep = 124;

QString Misc(int item) { return QString::fromStdString(std::string(ListString(kListMisc, item))); }
QString Step(int item) { return QString::fromStdString(std::string(ListString(kListScriptSteps, item))); }

// Asks the new tool's name until it is one no other tool of the document has; false when cancelled.
bool AskToolName(QWidget* parent, const Document& document, QString& name, bool& showScript) {
  QDialog dialog(parent);
  dialog.setWindowTitle(Misc(kItemNewToolName));
  auto* layout = new QFormLayout(&dialog);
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
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (FindDocumentTool(document, edit->text().toStdString()) >= 0) {
      ReportResult(kErrDuplicateToolName);  // the dialog stays open
      return;
    }
    dialog.accept();
  });
  if (dialog.exec() != QDialog::Accepted) return false;
  name = edit->text();
  showScript = show->isChecked();
  return true;
}

}  // namespace

CCustomToolsUi::CCustomToolsUi(CMainFrame& frame) : QObject(&frame), frame_(frame) {}

CCustomToolsUi::~CCustomToolsUi() = default;

Document* CCustomToolsUi::ActiveDocument() const {
  CChildFrame* child = frame_.ActiveChild();
  return child != nullptr ? &child->Document().Doc() : nullptr;
}

Sketch* CCustomToolsUi::ActivePage() const {
  CZYLView* view = frame_.ActiveView();
  return view != nullptr ? &view->Page() : nullptr;
}

void CCustomToolsUi::CreateScriptView(QDockWidget* dock) {
  dock_ = dock;
  auto* widget = new QWidget(dock);
  auto* layout = new QVBoxLayout(widget);
  comment_ = new QLineEdit(widget);
  comment_->setObjectName(QStringLiteral("scriptComment"));
  lines_ = new QListWidget(widget);
  lines_->setObjectName(QStringLiteral("scriptLines"));
  lines_->setContextMenuPolicy(Qt::CustomContextMenu);
  lines_->setMinimumWidth(260);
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

void CCustomToolsUi::FillToolList(QMenu* menu) {
  bool any = false;
  auto heading = [&](int item) { menu->addAction(Misc(item))->setEnabled(false); };
  auto toolItem = [&](const std::string& name, bool readable) {
    const QString text = QString::fromStdString(name) + (readable ? QString() : QStringLiteral(" ") + Misc(kItemMissing));
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(tool_ != nullptr && toolName_ == name);
    const QString chosen = QString::fromStdString(name);
    connect(action, &QAction::triggered, this, [this, chosen] {
      const Result result = ChooseTool(chosen);
      if (IsFailure(result)) ReportResult(result);
    });
    any = true;
  };
  Document* active = ActiveDocument();
  if (active != nullptr && !active->tools.empty()) {
    heading(kItemThisDocument);
    for (const auto& records : active->tools) toolItem(ToolRecordsName(records), true);
  }
  bool otherHeading = false;
  for (CChildFrame* child : frame_.Children()) {
    Document& document = child->Document().Doc();
    if (&document == active || document.tools.empty()) continue;
    if (!otherHeading) heading(kItemOtherDocuments);
    otherHeading = true;
    for (const auto& records : document.tools) toolItem(ToolRecordsName(records), true);
  }
  if (!ToolFolderTools().empty()) {
    heading(kItemToolFolder);
    for (const ToolFolderTool& entry : ToolFolderTools()) toolItem(entry.name, true);
  }
  if (!any) menu->addAction(Misc(kItemNoTools))->setEnabled(false);
}

void CCustomToolsUi::FillWorkMenu(QMenu* menu) {
  QAction* create = menu->addAction(Misc(kItemCreateNewTool));
  create->setObjectName(QStringLiteral("createNewTool"));
  Sketch* page = ActivePage();
  create->setEnabled(page != nullptr && page->firstSelected != nullptr);
  connect(create, &QAction::triggered, this, [this] {
    const Result result = CreateNewTool();
    if (IsFailure(result) && result != kErrCancelled) ReportResult(result);
  });
  menu->addSeparator();
  FillToolList(menu);
  menu->addSeparator();
  const bool shown = dock_ != nullptr && dock_->isVisible();
  QAction* toggle = menu->addAction(Misc(shown ? kItemHideScriptView : kItemShowScriptView));
  connect(toggle, &QAction::triggered, this, [this, shown] {
    if (dock_ == nullptr) return;
    dock_->setVisible(!shown);
    Refresh();
  });
}

Result CCustomToolsUi::CreateNewTool(const QString* name, bool showScript) {
  Sketch* page = ActivePage();
  Document* document = ActiveDocument();
  if (page == nullptr || document == nullptr) return kErrInvalid;
  if (CZYLView* view = frame_.ActiveView()) view->MakeCurrent();
  std::unique_ptr<CustomTool> tool;
  const std::string provisional(ListString(kListMisc, kItemNewToolName));
  Result result = DefineToolFromSelection(*page, provisional, tool);
  if (IsFailure(result)) return result;
  QString chosen = name != nullptr ? *name : QString();
  if (name == nullptr && !AskToolName(&frame_, *document, chosen, showScript)) return kErrCancelled;
  const std::string toolName = chosen.toStdString();
  SetPageName(*tool->sketch, &toolName);
  result = AddToolToDocument(*document, *tool);
  if (IsFailure(result)) return result;
  if (CZYLView* view = frame_.ActiveView()) view->FlushDirty();
  if (showScript && dock_ != nullptr) {
    // The Script View shows the new tool, which becomes the current tool.
    dock_->show();
    const Result picked = ChooseTool(QString::fromStdString(toolName));
    if (IsFailure(picked)) return picked;
  }
  Refresh();
  return result;
}

Result CCustomToolsUi::ChooseTool(const QString& name) {
  const std::string wanted = name.toStdString();
  std::unique_ptr<CustomTool> tool;
  Document* holder = nullptr;
  Result result = kErrToolMissing;
  std::vector<Document*> documents;
  if (Document* active = ActiveDocument()) documents.push_back(active);
  for (CChildFrame* child : frame_.Children())
    if (&child->Document().Doc() != ActiveDocument()) documents.push_back(&child->Document().Doc());
  for (Document* document : documents) {
    const int index = FindDocumentTool(*document, wanted);
    if (index < 0) continue;
    result = ToolFromRecords(document->tools[static_cast<std::size_t>(index)], tool);
    holder = document;
    break;
  }
  if (!tool) {
    Document none;
    result = LoadToolByName(none, wanted, tool);
  }
  if (IsFailure(result) || !tool) return IsFailure(result) ? result : kErrToolMissing;
  EndApplication();
  tool_ = std::move(tool);
  toolName_ = wanted;
  toolDocument_ = holder;
  frame_.CustomToolChosen();
  Refresh();
  return result;
}

void CCustomToolsUi::Leave() {
  if (!tool_) return;
  EndApplication();
  tool_.reset();
  toolName_.clear();
  toolDocument_ = nullptr;
  Refresh();
}

void CCustomToolsUi::WindowChanged() {
  if (application_ && applicationSketch_ != ActivePage()) EndApplication();
  Refresh();
}

void CCustomToolsUi::EndApplication() {
  if (application_) {
    // Stepping made each step its own undo step and leaves the selection as it is.
    (void)(stepping_ ? application_->CommitPending() : application_->Finish());
    application_.reset();
    for (CChildFrame* child : frame_.Children()) child->View().FlushDirty();
  }
  applicationSketch_ = nullptr;
  stepping_ = false;
}

std::size_t CCustomToolsUi::NextGivenIndex() const {
  if (!tool_ || !application_) return 0;
  const SketchObject* next = application_->NextGiven();
  const auto& givens = tool_->Givens();
  for (std::size_t i = 0; i < givens.size(); ++i)
    if (givens[i] == next) return i;
  return givens.size();
}

void CCustomToolsUi::Click(CZYLView& view, Vec2 point) {
  if (!tool_) return;
  view.MakeCurrent();
  Sketch& sketch = view.Page();
  // Anything done to the sketch in between (an undo, a deletion) starts the application again.
  if (application_ && undoId_ != sketch.undo.LastDoneId()) EndApplication();
  if (!application_ || applicationSketch_ != &sketch || stepping_) {
    EndApplication();
    application_ = std::make_unique<ToolApplication>(sketch, *tool_);
    applicationSketch_ = &sketch;
    const Result automatic = application_->AutoMatchAssumedGivens();
    if (IsFailure(automatic)) ReportResult(automatic);
  }
  undoId_ = sketch.undo.LastDoneId();
  bool matched = false;
  const Result result = ClickCustomTool(*application_, point, matched);
  if (IsFailure(result) && result != kErrInvalid) {
    ReportResult(result);
    EndApplication();
  } else if (application_->Complete()) {
    EndApplication();
  }
  view.FlushDirty();
  Refresh();
}

void CCustomToolsUi::ApplyNextStep() {
  if (!tool_) return;
  CZYLView* view = frame_.ActiveView();
  if (view == nullptr) return;
  view->MakeCurrent();
  Sketch& sketch = view->Page();
  if (!stepping_ || applicationSketch_ != &sketch || !application_ || undoId_ != sketch.undo.LastDoneId()) {
    EndApplication();
    const std::vector<SketchObject*> selection = SelectionArray(sketch);
    const int matched = MatchSelectionToGivens(sketch, *tool_, selection);
    const std::size_t ordinary = tool_->GivenCount() - tool_->AssumedCount();
    if (matched < 0 || (selection.size() != ordinary && selection.size() != tool_->GivenCount())) {
      Refresh();
      return;
    }
    application_ = std::make_unique<ToolApplication>(sketch, *tool_);
    application_->SetStepping(true);
    applicationSketch_ = &sketch;
    stepping_ = true;
    const bool all = selection.size() == tool_->GivenCount();
    Result result = all ? kOk : application_->AutoMatchAssumedGivens();
    std::size_t next = 0;
    for (SketchObject* given : tool_->Givens()) {
      if (IsFailure(result) || next >= selection.size()) break;
      if (!all && IsAssumedGiven(*given)) continue;
      ErrorAccumulate(&result, application_->MatchGiven(*given, *selection[next++], false));
    }
    if (IsFailure(result)) {
      ReportResult(result);
      EndApplication();
      Refresh();
      return;
    }
  }
  SketchObject* made = nullptr;
  const Result result = application_->ConstructNextStep(made);
  const Result recorded = application_->CommitPending();
  undoId_ = sketch.undo.LastDoneId();
  if (IsFailure(result) || IsFailure(recorded)) {
    ReportResult(IsFailure(result) ? result : recorded);
    EndApplication();
  } else {
    if (made != nullptr) {
      DeselectAll(sketch);
      if (made->Exists() && made->IsShown()) Select(sketch, *made);
    }
    if (application_->StepsDone()) {
      application_.reset();
      stepping_ = false;
      applicationSketch_ = nullptr;
    }
  }
  view->FlushDirty();
  frame_.RefreshCommands();
  Refresh();
}

void CCustomToolsUi::CommentEdited() {
  if (!tool_ || comment_ == nullptr) return;
  SetToolComment(*tool_, comment_->text().toStdString());
  if (toolDocument_ != nullptr) {
    const int index = FindDocumentTool(*toolDocument_, toolName_);
    if (index >= 0) (void)ReplaceDocumentTool(*toolDocument_, static_cast<std::size_t>(index), *tool_);
  }
}

void CCustomToolsUi::LineMenu(const QPoint& position) {
  if (!tool_ || lines_ == nullptr) return;
  QListWidgetItem* item = lines_->itemAt(position);
  if (item == nullptr) return;
  const int row = lines_->row(item);
  ScriptViewState state;
  const std::vector<ScriptLine> lines = ScriptLines(*tool_, state);
  if (row < 0 || static_cast<std::size_t>(row) >= lines.size()) return;
  SketchObject* object = lines[static_cast<std::size_t>(row)].object;
  if (object == nullptr) return;
  QMenu menu(lines_);
  QString title = QString::fromStdString(KindName(object->kind, false, 0) + " " + LabelText(*tool_->sketch, *object));
  if (title.size() > 40) title.truncate(40);
  menu.addAction(title)->setEnabled(false);
  menu.addSeparator();
  menu.addAction(Misc(kItemProperties))->setEnabled(false);
  menu.exec(lines_->mapToGlobal(position));
}

QStringList CCustomToolsUi::ScriptText() const {
  QStringList text;
  if (lines_ == nullptr) return text;
  for (int i = 0; i < lines_->count(); ++i) text << lines_->item(i)->text();
  return text;
}

void CCustomToolsUi::Refresh() {
  if (dock_ != nullptr) dock_->setWindowTitle(QString::fromStdString(ScriptViewTitle(tool_.get())));
  Sketch* page = ActivePage();
  QString status;
  if (lines_ != nullptr) lines_->clear();
  if (comment_ != nullptr) {
    comment_->setEnabled(tool_ != nullptr && !tool_->fromFolder);
    comment_->setText(tool_ ? QString::fromStdString(ToolCommentText(*tool_)) : QString());
  }
  if (next_ != nullptr) next_->setEnabled(tool_ != nullptr);
  if (!tool_) return;
  ScriptViewState state;
  std::string prompt;
  if (page != nullptr) {
    if (application_ && !stepping_) {
      prompt = ToolPrompt(*page, *tool_, NextGivenIndex(), false);
      status = QString::fromStdString(ToolStatusText(*page, *tool_, NextGivenIndex()));
    } else {
      const std::vector<SketchObject*> selection = SelectionArray(*page);
      const int matched = MatchSelectionToGivens(*page, *tool_, selection);
      if (stepping_ && application_) {
        state.appliedSteps = application_->NextStepIndex();
        state.markNext = true;
      } else if (matched >= 0 && static_cast<std::size_t>(matched) == tool_->GivenCount() && matched > 0) {
        state.markNext = true;
      }
      prompt = selection.empty() ? ToolPrompt(*page, *tool_, 0, false)
                                 : ToolPrompt(*page, *tool_, matched < 0 ? 0 : static_cast<std::size_t>(matched), true);
      status = QString::fromStdString(ToolStatusText(*page, *tool_, 0));
    }
  }
  state.prompt = prompt;
  if (lines_ != nullptr) {
    for (const ScriptLine& line : ScriptLines(*tool_, state)) {
      auto* item = new QListWidgetItem(QString::fromStdString(line.text), lines_);
      QFont font = item->font();
      if (line.kind == ScriptLineKind::kHeading) font.setBold(true);
      if (line.next) font.setUnderline(true);
      item->setFont(font);
      if (line.applied) item->setForeground(Qt::gray);
      if (line.kind == ScriptLineKind::kComment) item->setHidden(true);  // shown in the comment field
    }
  }
  if (!status.isEmpty()) frame_.ShowStatus(status);
}

}  // namespace plinthora
