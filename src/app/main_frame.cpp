#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "app/alert_box.h"
#include "app/child_frame.h"
#include "app/file_dialogs.h"
#include "app/page_render.h"
#include "app/scribble_doc.h"
#include "app/sketch_view.h"
#include "app/tool_icons.h"
#include "app/toolbox.h"
#include "display/tracking.h"
#include "persistence/document.h"
#include "persistence/record_stream.h"
#include "shell/idle_work.h"
#include "shell/string_lists.h"
#include "shell/toolbox_palette.h"

namespace plinthora {
namespace {

constexpr int kAppTitleString = 1380;
constexpr int kToolboxTitleString = 1388;
constexpr int kTextPaletteString = 1389;
constexpr int kMotionControllerString = 1390;
constexpr int kScriptViewString = 1391;
constexpr int kReadyString = 1392;

constexpr int kSecondMs = 1000;
constexpr int kModalTickMs = 20;
constexpr int kRecentFileCount = 4;
const QString kRecentGroup = QStringLiteral("Recent File List");

QString Text(int stringId) { return QString::fromStdString(std::string(StringById(stringId))); }

// The tools this program offers so far: the arrows, the point, the compass and the straightedges.
// Captions and custom tools come later; their buttons are shown disabled.
bool CanOfferTool(int tool) { return tool >= kToolTranslateArrow && tool <= kToolLine; }

std::array<ShellMenu, 6> kMenuOrder = {ShellMenu::kFile, ShellMenu::kEdit, ShellMenu::kDisplay, ShellMenu::kConstruct,
                                       ShellMenu::kTransform, ShellMenu::kWindow};

QKeySequence ShortcutOf(ShellCommand command) {
  switch (command) {
    case ShellCommand::kNew: return QKeySequence::New;
    case ShellCommand::kOpen: return QKeySequence::Open;
    case ShellCommand::kSave: return QKeySequence::Save;
    case ShellCommand::kClose: return QKeySequence(Qt::CTRL | Qt::Key_W);
    case ShellCommand::kQuit: return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case ShellCommand::kUndo: return QKeySequence::Undo;
    case ShellCommand::kRedo: return QKeySequence(Qt::CTRL | Qt::Key_R);
    case ShellCommand::kDelete: return QKeySequence::Delete;
    case ShellCommand::kSelectAll: return QKeySequence::SelectAll;
    case ShellCommand::kMidpoint: return QKeySequence(Qt::CTRL | Qt::Key_M);
    case ShellCommand::kIntersection: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
    case ShellCommand::kSegment: return QKeySequence(Qt::CTRL | Qt::Key_L);
    default: return {};
  }
}

std::vector<FileFilter> PictureFilters() {
  std::vector<FileFilter> pictures;
  for (FileFilter& filter : SaveAsFilters())
    if (filter.format == SaveFormat::kSvgPicture || filter.format == SaveFormat::kPngPicture) pictures.push_back(filter);
  return pictures;
}

}  // namespace

CMainFrame::CMainFrame(StartupSettings settings, QWidget* parent) : QMainWindow(parent), settings_(std::move(settings)) {
  setObjectName(QStringLiteral("ZYL4MainWin"));
  setWindowTitle(Text(kAppTitleString));
  setWindowIcon(ApplicationIcon());
  lastFolder_ = QString::fromStdString(settings_.initialFolder);
  mdi_ = new QMdiArea(this);
  mdi_->setBackground(QColor(0x8a, 0x93, 0x9e));
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::ActiveChildChanged);
  resize(1100, 760);
}

CMainFrame::~CMainFrame() { Shutdown(); }

Result CMainFrame::Create() {
  // The built-in toolbox definition, loaded from a copy.
  const std::vector<PaletteEntry> definition(kBuiltInPalette.begin(), kBuiltInPalette.end());
  Palette palette;
  const Result loaded = LoadPalette(definition, CanOfferTool, palette);

  toolbox_ = new CToolbox(std::move(palette), this);
  toolbox_->setWindowTitle(Text(kToolboxTitleString));
  addToolBar(Qt::LeftToolBarArea, toolbox_);
  connect(toolbox_, &CToolbox::toolChosen, this, &CMainFrame::ChooseTool);

  hintLabel_ = new QLabel(this);
  hintLabel_->setMinimumWidth(200);
  statusBar()->addWidget(hintLabel_, 1);
  SetHint(QString());

  CreateDocks();

  secondTimer_ = new QTimer(this);
  secondTimer_->setInterval(kSecondMs);
  connect(secondTimer_, &QTimer::timeout, this, [this] {
    for (CChildFrame* child : Children()) child->View().FlushDirty();
    if (EngineIdleWork()) ScheduleIdle();
  });
  secondTimer_->start();
  idleTimer_ = new QTimer(this);
  idleTimer_->setSingleShot(true);
  idleTimer_->setInterval(0);
  connect(idleTimer_, &QTimer::timeout, this, &CMainFrame::RunIdleTurn);
  modalTimer_ = new QTimer(this);
  modalTimer_->setInterval(kModalTickMs);
  connect(modalTimer_, &QTimer::timeout, this, &CMainFrame::ModalTick);

  CreateMenus();
  if (loaded != kOk) return loaded;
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
    dock->setObjectName(Text(title));
    dock->setWidget(new QWidget(dock));
    addDockWidget(area, dock);
    dock->hide();
    docks_.push_back(dock);
  }
}

void CMainFrame::CreateMenus() {
  std::array<QMenu*, 10> menus{};
  for (ShellMenu menu : kMenuOrder) {
    QMenu* created = menuBar()->addMenu(QString::fromStdString(ShellMenuTitle(menu)));
    menus[static_cast<std::size_t>(menu)] = created;
    connect(created, &QMenu::aboutToShow, this, [this] {
      RefreshCommands();
      StartModalTimer();
    });
    connect(created, &QMenu::aboutToHide, this, &CMainFrame::StopModalTimer);
  }
  fileMenu_ = menus[static_cast<std::size_t>(ShellMenu::kFile)];
  windowMenu_ = menus[static_cast<std::size_t>(ShellMenu::kWindow)];
  for (std::size_t i = 0; i < kShellCommandTable.size(); ++i) {
    const ShellCommandRow& row = kShellCommandTable[i];
    QMenu* menu = menus[static_cast<std::size_t>(row.menu)];
    if (row.command == ShellCommand::kQuit) {
      // The recent files go between Close and Quit.
      recentSeparator_ = menu->addSeparator();
    } else if (row.separatorBefore) {
      menu->addSeparator();
    }
    QAction* action = menu->addAction(QString());
    action->setShortcut(ShortcutOf(row.command));
    if (row.command == ShellCommand::kQuit) action->setMenuRole(QAction::QuitRole);
    actions_[i] = action;
    const ShellCommand command = row.command;
    connect(action, &QAction::triggered, this, [this, command] {
      switch (command) {
        case ShellCommand::kNew: NewDocument(); break;
        case ShellCommand::kOpen: OpenWithDialog(); break;
        case ShellCommand::kSave:
        case ShellCommand::kSaveAs:
          if (CChildFrame* child = ActiveChild()) SaveDocument(*child, command == ShellCommand::kSaveAs);
          break;
        case ShellCommand::kExport:
          if (CChildFrame* child = ActiveChild()) {
            const std::vector<FileFilter> filters = PictureFilters();
            const QString name = QString::fromStdString(WithExtension(child->Document().Title(), filters.back().extension));
            StartModalTimer();
            const auto choice = ChooseFileToSave(this, filters, filters.size() - 1, lastFolder_, name);
            StopModalTimer();
            if (choice) {
              lastFolder_ = QFileInfo(choice->path).absolutePath();
              ExportPicture(*child, choice->path);
            }
          }
          break;
        case ShellCommand::kClose:
          if (CChildFrame* child = ActiveChild()) child->close();
          break;
        case ShellCommand::kQuit: close(); break;
        case ShellCommand::kCascade: mdi_->cascadeSubWindows(); break;
        case ShellCommand::kTile: mdi_->tileSubWindows(); break;
        default: RunCommand(command); break;
      }
    });
  }
  connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::RebuildWindowMenu);
  RebuildRecentFiles();
  contextMenu_ = new QMenu(this);
}

QAction* CMainFrame::CommandAction(ShellCommand command) const { return actions_[static_cast<std::size_t>(command)]; }

std::vector<CChildFrame*> CMainFrame::Children() const {
  std::vector<CChildFrame*> children;
  for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (auto* child = qobject_cast<CChildFrame*>(window)) children.push_back(child);
  return children;
}

CChildFrame* CMainFrame::ActiveChild() const {
  QMdiSubWindow* window = mdi_->activeSubWindow();
  if (window == nullptr) window = mdi_->currentSubWindow();
  return qobject_cast<CChildFrame*>(window);
}

CZYLView* CMainFrame::ActiveView() const {
  CChildFrame* child = ActiveChild();
  return child ? &child->View() : nullptr;
}

void CMainFrame::ChooseTool(int tool) {
  currentTool_ = tool;
  if (toolbox_) toolbox_->SetCurrentTool(tool);
  for (CChildFrame* child : Children()) child->View().SetTool(tool);
  if (CZYLView* view = ActiveView()) SetHint(view->Hint());
  RefreshCommands();
}

void CMainFrame::RefreshCommands() {
  CChildFrame* child = ActiveChild();
  DocumentFlags flags;
  Sketch* page = nullptr;
  if (child) {
    flags.open = true;
    flags.attached = child->Document().Attached();
    flags.modified = child->Document().IsModified();
    page = &child->View().Page();
    child->View().MakeCurrent();
  }
  for (std::size_t i = 0; i < kShellCommandTable.size(); ++i) {
    QAction* action = actions_[i];
    if (action == nullptr) continue;
    const MenuItemState state = ShellCommandState(kShellCommandTable[i].command, page, flags, currentTool_);
    const QString text = QString::fromStdString(state.text);
    if (action->text() != text) action->setText(text);
    if (action->isEnabled() != state.enabled) action->setEnabled(state.enabled);
  }
  if (child) child->UpdateTitle();
}

void CMainFrame::SetHint(const QString& text) {
  if (hintLabel_) hintLabel_->setText(text.isEmpty() ? Text(kReadyString) : text);
}

QString CMainFrame::StatusHint() const { return hintLabel_ ? hintLabel_->text() : QString(); }

void CMainFrame::RunCommand(ShellCommand command) {
  CZYLView* view = ActiveView();
  if (view == nullptr) return;
  view->MakeCurrent();
  const Result result = RunShellCommand(command, view->Page(), currentTool_);
  view->FlushDirty();
  ReportResult(result);
  RefreshCommands();
  view->HoverAtCursor();
  ScheduleIdle();
}

bool CMainFrame::Show(const Alert& alert) {
  if (quietAlerts_) {
    collectedAlerts_.push_back(alert.code);
    return true;
  }
  const std::unique_ptr<QMessageBox> box = MakeAlertBox(alert, this);
  StartModalTimer();
  const bool answer = RunAlertBox(*box, alert, [this](const std::string& address) { OpenHelpPage(address); });
  StopModalTimer();
  return answer;
}

void CMainFrame::OpenHelpPage(const std::string& address) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

CChildFrame* CMainFrame::AddChild(std::unique_ptr<CScribbleDoc> document) {
  auto* child = new CChildFrame(std::move(document), [this](CChildFrame& c) { return SaveDocument(c, false); });
  child->setWindowIcon(ApplicationIcon());
  mdi_->addSubWindow(child);
  CZYLView* view = &child->View();
  connect(view, &CZYLView::hintChanged, this, [this, view](const QString& text) {
    if (ActiveView() == view) SetHint(text);
  });
  connect(view, &CZYLView::commandStatesChanged, this, [this] {
    RefreshCommands();
    ScheduleIdle();
  });
  connect(view, &CZYLView::modifiedChanged, this, &CMainFrame::RefreshCommands);
  connect(view, &CZYLView::contextMenuWanted, this, &CMainFrame::ShowContextMenu);
  connect(child, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &CMainFrame::RefreshCommands); });
  view->SetTool(currentTool_);
  if (settings_.documentWindowsMaximized) child->showMaximized();
  else child->show();
  mdi_->setActiveSubWindow(child);
  view->setFocus();
  ActiveChildChanged(child);
  return child;
}

void CMainFrame::ActiveChildChanged(QMdiSubWindow* window) {
  auto* child = qobject_cast<CChildFrame*>(window);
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
}

CChildFrame* CMainFrame::NewDocument() { return AddChild(std::make_unique<CScribbleDoc>(++newDocuments_)); }

CChildFrame* CMainFrame::OpenDocument(const QString& path) {
  const QString full = QFileInfo(path).absoluteFilePath();
  for (CChildFrame* child : Children()) {
    if (QString::fromStdString(child->Document().Path()) == full) {
      mdi_->setActiveSubWindow(child);
      return child;
    }
  }
  std::vector<const Document*> open;
  for (CChildFrame* child : Children()) open.push_back(&child->Document().Doc());
  OpenedDocument opened;
  const Result result = OpenDocumentFile(full.toStdString(), open, opened);
  if (IsFailure(result) || opened.document == nullptr) {
    ReportResult(IsFailure(result) ? result : kErrNotDocument);
    if (!opened.message.empty() && !quietAlerts_)
      QMessageBox::information(this, Text(kAppTitleString), QString::fromStdString(opened.message));
    return nullptr;
  }
  CChildFrame* child = AddChild(std::make_unique<CScribbleDoc>(std::move(opened.document), full.toStdString()));
  lastFolder_ = QFileInfo(full).absolutePath();
  AddRecentFile(full);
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

bool CMainFrame::SaveDocument(CChildFrame& child, bool askForName) {
  CScribbleDoc& document = child.Document();
  std::string path;
  SaveFormat format = SaveFormat::kDocument;
  if (!askForName && document.Attached()) {
    path = document.Path();
    format = document.FormatForSave();
  } else {
    const std::vector<FileFilter> filters = SaveAsFilters();
    const std::size_t preselected = PreselectedSaveFilter(document.MarkedHandheld());
    const std::string name = WithExtension(document.Title(), filters[preselected].extension);
    QString folder = lastFolder_;
    if (document.Attached()) folder = QFileInfo(QString::fromStdString(document.Path())).absolutePath();
    StartModalTimer();
    const auto choice = ChooseFileToSave(this, filters, preselected, folder, QString::fromStdString(name));
    StopModalTimer();
    if (!choice) return false;
    lastFolder_ = QFileInfo(choice->path).absolutePath();
    format = filters[choice->filter].format;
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

bool CMainFrame::ExportPicture(CChildFrame& child, const QString& path) {
  std::string error;
  child.View().MakeCurrent();
  const std::string file = path.toStdString();
  if (!WritePagePicture(child.Document().ShownPage(), file, PictureFormatForPath(file), 0, 0, error)) {
    ReportResult(kErrIO);
    return false;
  }
  return true;
}

void CMainFrame::ShowContextMenu(bool onObject, const QPoint& globalPosition) {
  RefreshCommands();
  contextMenu_->clear();
  if (onObject) {
    contextMenu_->addAction(CommandAction(ShellCommand::kDelete));
    contextMenu_->addAction(CommandAction(ShellCommand::kSplitMerge));
    contextMenu_->addSeparator();
    for (const ShellCommandRow& row : kShellCommandTable) {
      if (row.menu != ShellMenu::kConstruct && row.menu != ShellMenu::kTransform) continue;
      QAction* action = CommandAction(row.command);
      if (action->isEnabled()) contextMenu_->addAction(action);
    }
  } else {
    contextMenu_->addAction(CommandAction(ShellCommand::kUndo));
    contextMenu_->addAction(CommandAction(ShellCommand::kRedo));
    contextMenu_->addSeparator();
    contextMenu_->addAction(CommandAction(ShellCommand::kSelectAll));
  }
  StartModalTimer();
  contextMenu_->exec(globalPosition);
  StopModalTimer();
}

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
  if (fileMenu_ == nullptr || recentSeparator_ == nullptr) return;
  for (QAction* action : recentActions_) {
    fileMenu_->removeAction(action);
    action->deleteLater();
  }
  recentActions_.clear();
  QSettings settings;
  int number = 0;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const QString file = settings.value(kRecentGroup + QStringLiteral("/File%1").arg(i)).toString();
    if (file.isEmpty()) continue;
    ++number;
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(file).fileName()), fileMenu_);
    action->setStatusTip(file);
    connect(action, &QAction::triggered, this, [this, file] { OpenDocument(file); });
    fileMenu_->insertAction(recentSeparator_, action);
    recentActions_.push_back(action);
  }
  if (!recentActions_.empty()) {
    // The recent files sit between separators of their own.
    QAction* separator = new QAction(fileMenu_);
    separator->setSeparator(true);
    fileMenu_->insertAction(recentActions_.front(), separator);
    recentActions_.insert(recentActions_.begin(), separator);
  }
}

void CMainFrame::RebuildWindowMenu() {
  const QList<QAction*> existing = windowMenu_->actions();
  const QAction* tile = CommandAction(ShellCommand::kTile);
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
    QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(title));
    action->setCheckable(true);
    action->setChecked(child == ActiveChild());
    connect(action, &QAction::triggered, this, [this, child] { mdi_->setActiveSubWindow(child); });
  }
}

void CMainFrame::ScheduleIdle() {
  if (idleTimer_ && !idleTimer_->isActive()) idleTimer_->start();
}

void CMainFrame::RunIdleTurn() {
  for (CChildFrame* child : Children()) child->View().FlushDirty();
  if (CZYLView* view = ActiveView()) view->HoverAtCursor();
  if (EngineIdleWork()) ScheduleIdle();
}

void CMainFrame::StartModalTimer() {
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
  modalTickClock_.start();
  (void)EngineIdleWork();
  for (CChildFrame* child : Children()) child->View().FlushDirty();
  skipModalTick_ = modalTickClock_.elapsed() > kModalTickMs;
}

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
  // Documents close newest first; one that is kept (Cancel) keeps the program running.
  std::vector<CChildFrame*> children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    mdi_->setActiveSubWindow(*it);
    if (!(*it)->close()) {
      event->ignore();
      return;
    }
  }
  Shutdown();
  event->accept();
}

void CMainFrame::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // The document windows go with the frame's children, after this object is no longer a frame:
  // nothing they signal may reach it any more.
  if (mdi_ != nullptr) disconnect(mdi_, nullptr, this, nullptr);
  // In reverse order of creation: the engine's state, the timers, the toolbox, the palettes.
  SetCurrentSketch(nullptr);
  MakeCurrentActive();
  for (QTimer* timer : {modalTimer_, idleTimer_, secondTimer_}) {
    if (timer == nullptr) continue;
    timer->stop();
    delete timer;
  }
  modalTimer_ = idleTimer_ = secondTimer_ = nullptr;
  delete toolbox_;
  toolbox_ = nullptr;
  for (auto it = docks_.rbegin(); it != docks_.rend(); ++it) delete *it;
  docks_.clear();
}

}  // namespace plinthora
