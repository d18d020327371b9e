/*
 * Implements the Tool Options dialog: a combo box picks a place, the list shows that place's tool
 * names read from the engine, and the Rename, Delete and Copy To buttons act on the selected row.
 * Every change goes through the engine's rename, delete and copy calls, followed by Refresh, which
 * rebuilds the list from the engine. The public methods return the engine's Result, and the button
 * handlers pass it to ReportResult. Renames and deletes that succeed are also passed to the
 * `changed_` callback, so the owner can follow the change.
 */
#include "app/tool_options_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/alerts.h"
#include "shell/string_lists.h"

namespace plinthora {

namespace {

// The index in the kListMisc string list of the label shown in the rename prompt.
constexpr int kItemToolNameLabel = 22;

}  // namespace

CToolOptionsDialog::CToolOptionsDialog(std::vector<Place> places, ToolChanged changed, QWidget* parent)
    : QDialog(parent), places_(std::move(places)), changed_(std::move(changed)) {
  setObjectName(QStringLiteral("ToolOptions"));
  setWindowTitle(QStringLiteral("Tool Options"));
  auto* layout = new QVBoxLayout(this);
  placeBox_ = new QComboBox(this);
  placeBox_->setObjectName(QStringLiteral("toolPlace"));
  for (const Place& place : places_) placeBox_->addItem(place.title);
  tools_ = new QListWidget(this);
  tools_->setObjectName(QStringLiteral("toolList"));
  tools_->setMinimumSize(320, 200);
  auto* buttons = new QHBoxLayout;
  rename_ = new QPushButton(QStringLiteral("&Rename..."), this);
  delete_ = new QPushButton(QStringLiteral("&Delete"), this);
  copy_ = new QPushButton(QStringLiteral("&Copy To"), this);
  copy_->setObjectName(QStringLiteral("copyTo"));
  buttons->addWidget(rename_);
  buttons->addWidget(delete_);
  buttons->addWidget(copy_);
  buttons->addStretch(1);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  layout->addWidget(placeBox_);
  layout->addWidget(tools_, 1);
  layout->addLayout(buttons);
  layout->addWidget(close);

  // Copy To offers every other place.
  auto* copyMenu = new QMenu(copy_);
  // The menu is rebuilt each time it opens, so it always leaves out whichever place is showing at
  // that moment; each action captures its place's index.
  connect(copyMenu, &QMenu::aboutToShow, this, [this, copyMenu] {
    copyMenu->clear();
    for (int i = 0; i < static_cast<int>(places_.size()); ++i) {
      if (i == placeBox_->currentIndex()) continue;
      QAction* action = copyMenu->addAction(places_[static_cast<std::size_t>(i)].title);
      connect(action, &QAction::triggered, this, [this, i] { ReportResult(CopySelectedTo(i)); });
    }
  });
  copy_->setMenu(copyMenu);

  connect(placeBox_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(tools_, &QListWidget::currentRowChanged, this, [this] { Refresh(); });
  connect(rename_, &QPushButton::clicked, this, &CToolOptionsDialog::AskRename);
  connect(delete_, &QPushButton::clicked, this, [this] { ReportResult(DeleteSelected()); });
  // A Close button reports the rejected role, and it is routed to accept here.
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::accept);
  Refresh();
}

void CToolOptionsDialog::ShowPlace(int place) { placeBox_->setCurrentIndex(place); }

void CToolOptionsDialog::SelectTool(int index) { tools_->setCurrentRow(index); }

QStringList CToolOptionsDialog::ToolTexts() const {
  QStringList texts;
  for (int i = 0; i < tools_->count(); ++i) texts << tools_->item(i)->text();
  return texts;
}

int CToolOptionsDialog::SelectedTool() const { return tools_->currentRow(); }

void CToolOptionsDialog::Refresh() {
  const int place = placeBox_->currentIndex();
  // Blocking the list's signals keeps clear and setCurrentRow from firing currentRowChanged, which
  // would call Refresh again from inside itself.
  const QSignalBlocker blocker(tools_);
  const int row = tools_->currentRow();
  tools_->clear();
  if (place >= 0 && place < static_cast<int>(places_.size())) {
    for (const std::string& name : ToolNames(places_[static_cast<std::size_t>(place)].place))
      tools_->addItem(QString::fromStdString(name));
  }
  // The previous row is kept where possible and clamped to the new list, so after deleting the
  // last of four tools row 3 becomes row 2, and a row of -1 becomes 0.
  if (tools_->count() > 0) tools_->setCurrentRow(std::clamp(row, 0, tools_->count() - 1));
  const bool chosen = tools_->currentRow() >= 0;
  rename_->setEnabled(chosen);
  delete_->setEnabled(chosen);
  // Copy To needs a place other than the current one, so it stays off while there is just one
  // place.
  copy_->setEnabled(chosen && places_.size() > 1);
}

Result CToolOptionsDialog::RenameSelected(const QString& name) {
  const int place = placeBox_->currentIndex();
  const int tool = SelectedTool();
  if (place < 0 || tool < 0) return kErrCancelled;
  const ToolPlace where = places_[static_cast<std::size_t>(place)].place;
  // The old name is read before renaming, because the callback needs it and ToolNames afterwards
  // returns the new one.
  const std::string oldName = ToolNames(where)[static_cast<std::size_t>(tool)];
  const std::string newName = name.toStdString();
  const Result result = RenameTool(where, static_cast<std::size_t>(tool), newName);
  // The callback is skipped when the name did not change, so renaming a tool to its own name
  // reports nothing.
  if (!IsFailure(result) && newName != oldName && changed_) changed_(where, oldName, newName);
  Refresh();
  return result;
}

void CToolOptionsDialog::AskRename() {
  const int tool = SelectedTool();
  if (tool < 0) return;
  // The prompt starts with the current name; after a refused name it starts with the refused text,
  // so the user can edit it.
  QString name = tools_->item(tool)->text();
  // The dialog asks again until the name is one no other tool of the place has.
  for (;;) {
    bool accepted = false;
    name = QInputDialog::getText(this, windowTitle(), QString::fromStdString(std::string(ListString(kListMisc, kItemToolNameLabel))),
                                 QLineEdit::Normal, name, &accepted);
    if (!accepted) return;
    const Result result = RenameSelected(name);
    if (result == kErrInvalid) continue;  // an empty name
    ReportResult(result);
    if (result != kErrDuplicateToolName) return;
  }
}

Result CToolOptionsDialog::DeleteSelected() {
  const int place = placeBox_->currentIndex();
  const int tool = SelectedTool();
  if (place < 0 || tool < 0) return kErrCancelled;
  const ToolPlace where = places_[static_cast<std::size_t>(place)].place;
  // The name is read before deleting, because afterwards this index refers to another tool or to
  // none.
  const std::string name = ToolNames(where)[static_cast<std::size_t>(tool)];
  const Result result = DeleteTool(where, static_cast<std::size_t>(tool));
  // An empty new name tells the callback that the tool was deleted rather than renamed.
  if (!IsFailure(result) && changed_) changed_(where, name, {});
  Refresh();
  return result;
}

Result CToolOptionsDialog::CopySelectedTo(int target) {
  const int place = placeBox_->currentIndex();
  const int tool = SelectedTool();
  // Copying changes only the target place, so `changed_` is not called.
  if (place < 0 || tool < 0 || target < 0 || target >= static_cast<int>(places_.size())) return kErrCancelled;
  const Result result = CopyTool(places_[static_cast<std::size_t>(place)].place, static_cast<std::size_t>(tool),
                                 places_[static_cast<std::size_t>(target)].place);
  Refresh();
  return result;
}

}  // namespace plinthora
