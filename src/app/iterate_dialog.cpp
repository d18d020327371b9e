/*
 * A modeless Iterate window over an IterateDialog. Its table has one row per seed, the seed's
 * label in the first column, and one column per map, whose cells label the objects the seed maps
 * to. While the window is open, clicks in the sketch view go to ObjectClicked and fill the current
 * cell. Table clicks, buttons, keys and the options menu each change the IterateDialog; Refresh
 * then rebuilds the table and redraws the view from its state. Finish ends the iteration once, and
 * the destructor cancels it when Finish never ran.
 */
#include "app/iterate_dialog.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/sketch_view.h"
#include "shell/string_lists.h"
#include "text/labels.h"

namespace plinthora {

namespace {

// Column headings are taken by item number from the motion string list.
QString Heading(int item) { return QString::fromUtf8(std::string(ListString(kListMotion, item)).c_str()); }

}  // namespace

CIterateDialog::CIterateDialog(CZYLView& view, IterateStart start, QWidget* parent)
    : QDialog(parent), view_(view), dialog_(std::make_unique<IterateDialog>(view.Page(), std::move(start))) {
  setWindowTitle(QStringLiteral("Iterate"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  prompt_ = new QLabel(this);
  prompt_->setWordWrap(true);
  layout->addWidget(prompt_);
  table_ = new QTableWidget(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  layout->addWidget(table_);
  // A click in a map column chooses map column − 1, while a click in the seed column keeps the
  // current map. The clicked seed is reached by calling NextSeed until the current seed equals the
  // row.
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column >= 1) dialog_->SelectMap(static_cast<std::size_t>(column - 1));
    while (dialog_->CurrentSeed() != static_cast<std::size_t>(row)) dialog_->NextSeed();
    Refresh();
  });
  status_ = new QLabel(this);
  layout->addWidget(status_);
  auto* buttons = new QHBoxLayout();
  // No button is auto-default, so none becomes the button that Return presses; Return is handled
  // in keyPressEvent.
  auto addButton = [&](const QString& text, auto action) {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    buttons->addWidget(button);
    return button;
  };
  addButton(QStringLiteral("+"), [this] { dialog_->IncreaseDepth(); Refresh(); });
  addButton(QStringLiteral("-"), [this] { dialog_->DecreaseDepth(); Refresh(); });
  // The options (maps, which images, placement, depth, orbit) are also on the dialog's context menu.
  auto* options = new QPushButton(QStringLiteral("&Structure \u25BE"), this);
  options->setAutoDefault(false);
  connect(options, &QPushButton::clicked, this,
          [this, options] { RunOptionsMenu(options->mapToGlobal(QPoint(0, options->height()))); });
  buttons->addWidget(options);
  buttons->addStretch();
  addButton(QStringLiteral("Cancel"), [this] { Finish(false); });
  ok_ = addButton(QStringLiteral("OK"), [this] { Finish(true); });
  layout->addLayout(buttons);
  // The click redirect set here is removed either in Finish or in the destructor.
  view_.SetClickRedirect([this](SketchObject& object) { ObjectClicked(object); });
  Refresh();
}

CIterateDialog::~CIterateDialog() {
  // When Finish has run, the redirect is already gone and the iteration is ended. Otherwise both
  // are undone here.
  if (!finished_) {
    view_.SetClickRedirect({});
    dialog_->Cancel();
  }
}

void CIterateDialog::ObjectClicked(SketchObject& object) {
  (void)dialog_->ClickObject(object);
  Refresh();
}

void CIterateDialog::Refresh() {
  const std::size_t seeds = dialog_->SeedCount();
  const std::size_t maps = dialog_->MapCount();
  prompt_->setText(QString::fromUtf8(dialog_->Prompt().c_str()));
  table_->setRowCount(static_cast<int>(seeds));
  table_->setColumnCount(static_cast<int>(maps) + 1);
  // Heading 42 heads the seed column. A single map column takes heading 46; several take heading
  // 47 with the map's number counted from 1, so 2 maps give 47+"1" and 47+"2".
  QStringList headings{Heading(42)};
  for (std::size_t k = 0; k < maps; ++k)
    headings << (maps == 1 ? Heading(46) : Heading(47) + QString::number(static_cast<int>(k) + 1));
  table_->setHorizontalHeaderLabels(headings);
  Sketch& page = view_.Page();
  for (std::size_t j = 0; j < seeds; ++j) {
    table_->setItem(static_cast<int>(j), 0,
                    new QTableWidgetItem(QString::fromStdString(LabelText(page, *dialog_->Seeds()[j]))));
    for (std::size_t k = 0; k < maps; ++k) {
      SketchObject* cell = dialog_->Cell(k, j);
      // A cell with no object yet shows "?".
      auto* item = new QTableWidgetItem(cell ? QString::fromStdString(LabelText(page, *cell)) : QStringLiteral("?"));
      table_->setItem(static_cast<int>(j), static_cast<int>(k) + 1, item);
    }
  }
  // The column is one past the map index, because column 0 holds the seeds.
  table_->setCurrentCell(static_cast<int>(dialog_->CurrentSeed()), static_cast<int>(dialog_->CurrentMap()) + 1);
  status_->setText(QString::fromUtf8(dialog_->Status().c_str()));
  ok_->setEnabled(dialog_->CanAccept());
  // Making the view current, flushing and updating redraws in the sketch what the dialog has
  // changed.
  view_.MakeCurrent();
  view_.FlushDirty();
  view_.viewport()->update();
}

void CIterateDialog::Finish(bool accepted) {
  // The guard makes Finish run only once, though Cancel, OK, Escape and Return can all call it.
  if (finished_) return;
  finished_ = true;
  view_.SetClickRedirect({});
  view_.MakeCurrent();
  if (accepted) (void)dialog_->Accept();
  else dialog_->Cancel();
  view_.FlushDirty();
  view_.viewport()->update();
  close();
  // The window is deleted later, not at once, because Finish runs inside its own button and key
  // handlers.
  deleteLater();
}

void CIterateDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus: dialog_->IncreaseDepth(); break;
    case Qt::Key_Minus: dialog_->DecreaseDepth(); break;
    case Qt::Key_Down: dialog_->NextSeed(); break;
    case Qt::Key_Up: dialog_->PreviousSeed(); break;
    case Qt::Key_Left:
      // Left does nothing at the first map.
      if (dialog_->CurrentMap() > 0) dialog_->SelectMap(dialog_->CurrentMap() - 1);
      break;
    case Qt::Key_Right: dialog_->SelectMap(dialog_->CurrentMap() + 1); break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: dialog_->ClearCell(); break;
    case Qt::Key_A:
      if (event->modifiers() & Qt::ControlModifier) dialog_->AddMap();
      break;
    // Escape and Return leave without a Refresh once Finish has run. Return does nothing while the
    // dialog cannot be accepted.
    case Qt::Key_Escape: Finish(false); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (dialog_->CanAccept()) Finish(true);
      return;
    default: QDialog::keyPressEvent(event); return;
  }
  // Each key handled above ends in one Refresh.
  Refresh();
}

void CIterateDialog::contextMenuEvent(QContextMenuEvent* event) { RunOptionsMenu(event->globalPos()); }

void CIterateDialog::RunOptionsMenu(const QPoint& globalPosition) {
  QMenu menu(this);
  QAction* add = menu.addAction(QStringLiteral("Add New Map\tCtrl+A"));
  add->setEnabled(dialog_->CanAddMap());
  QAction* remove = menu.addAction(QStringLiteral("Remove This Map"));
  remove->setEnabled(dialog_->CanRemoveMap());
  menu.addSeparator();
  QAction* all = menu.addAction(QStringLiteral("All Object Images"));
  QAction* nonPoint = menu.addAction(QStringLiteral("Non-Point Images Only"));
  all->setCheckable(true);
  nonPoint->setCheckable(true);
  all->setChecked(!dialog_->NonPointOnly());
  nonPoint->setChecked(dialog_->NonPointOnly());
  // The image and placement choices are disabled when the IterateDialog does not offer them. The
  // placement pair carries no check marks.
  all->setEnabled(dialog_->OffersImageChoice());
  nonPoint->setEnabled(dialog_->OffersImageChoice());
  menu.addSeparator();
  QAction* same = menu.addAction(QStringLiteral("To Same Relative Location"));
  QAction* random = menu.addAction(QStringLiteral("To New Random Locations"));
  same->setEnabled(dialog_->OffersPlacementChoice());
  random->setEnabled(dialog_->OffersPlacementChoice());
  menu.addSeparator();
  QAction* more = menu.addAction(QStringLiteral("Increase Iterations\t+"));
  QAction* fewer = menu.addAction(QStringLiteral("Decrease Iterations\t-"));
  menu.addSeparator();
  QAction* full = menu.addAction(QStringLiteral("Full Orbit (All Iterations)"));
  QAction* final = menu.addAction(QStringLiteral("Final Iteration Only"));
  full->setCheckable(true);
  final->setCheckable(true);
  full->setChecked(!dialog_->FinalOnly());
  final->setChecked(dialog_->FinalOnly());
  // When the menu is dismissed, the chosen action is null and matches none of the actions, so only
  // Refresh runs.
  QAction* chosen = menu.exec(globalPosition);
  if (chosen == add) dialog_->AddMap();
  else if (chosen == remove) dialog_->RemoveMap();
  else if (chosen == all) dialog_->SetNonPointOnly(false);
  else if (chosen == nonPoint) dialog_->SetNonPointOnly(true);
  else if (chosen == same) dialog_->SetRandomPlacement(false);
  else if (chosen == random) dialog_->SetRandomPlacement(true);
  else if (chosen == more) dialog_->IncreaseDepth();
  else if (chosen == fewer) dialog_->DecreaseDepth();
  else if (chosen == full) dialog_->SetFinalOnly(false);
  else if (chosen == final) dialog_->SetFinalOnly(true);
  Refresh();
}

}  // namespace plinthora
