/*
 * Builds the Document Options dialog around a PageListEdit copied from the document. The buttons
 * and the name field change only that edit, and Refresh rebuilds the list from it after each
 * change, so the widgets keep no state of their own beyond the chosen row. The Custom Tools button
 * calls the given callback, when there is one, and leaves the dialog open. Signal blockers stop
 * the rebuilding of the list, and the filling of the name field, from calling the handlers again.
 */
#include "app/document_options_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace plinthora {

CDocumentOptionsDialog::CDocumentOptionsDialog(const Document& document, std::function<void()> toolOptions, QWidget* parent)
    : QDialog(parent), edit_(document) {
  setWindowTitle(QStringLiteral("Document Options"));
  auto* pages = new QGroupBox(QStringLiteral("Pages"), this);
  list_ = new QListWidget(pages);
  list_->setObjectName(QStringLiteral("pages"));
  auto* add = new QPushButton(QStringLiteral("&New Page"), pages);
  remove_ = new QPushButton(QStringLiteral("&Remove"), pages);
  up_ = new QPushButton(QStringLiteral("Move &Up"), pages);
  down_ = new QPushButton(QStringLiteral("Move &Down"), pages);
  name_ = new QLineEdit(pages);
  name_->setObjectName(QStringLiteral("pageName"));
  name_->setPlaceholderText(QStringLiteral("(no name)"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {add, remove_, up_, down_}) buttons->addWidget(button);
  buttons->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(list_, 1);
  row->addLayout(buttons);
  auto* name = new QFormLayout;
  name->addRow(QStringLiteral("Page &Name:"), name_);
  auto* pageLayout = new QVBoxLayout(pages);
  pageLayout->addLayout(row);
  pageLayout->addLayout(name);

  auto* tools = new QPushButton(QStringLiteral("Custom &Tools..."), this);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->addButton(tools, QDialogButtonBox::ResetRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addWidget(box);

  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tools, &QPushButton::clicked, this, [toolOptions] {
    if (toolOptions) toolOptions();
  });
  connect(add, &QPushButton::clicked, this, &CDocumentOptionsDialog::NewPage);
  connect(remove_, &QPushButton::clicked, this, &CDocumentOptionsDialog::RemovePage);
  connect(up_, &QPushButton::clicked, this, [this] { MovePage(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MovePage(1); });
  // Choosing another row fills the field with that row's name. The field's signals are blocked, so
  // NamePage does not run and rename the row. A row of -1 clears the field, and Refresh then
  // clamps it to row 0.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int current) {
    const QSignalBlocker quiet(name_);
    name_->setText(current >= 0 ? QString::fromStdString(edit_.Rows()[static_cast<std::size_t>(current)].name) : QString());
    Refresh(current);
  });
  connect(name_, &QLineEdit::textEdited, this, &CDocumentOptionsDialog::NamePage);
  // The dialog opens on the row the edit reports as shown.
  Refresh(static_cast<int>(edit_.ShownRow()));
}

void CDocumentOptionsDialog::Refresh(int row) {
  const int count = static_cast<int>(edit_.Rows().size());
  // Clamping keeps the row in range after a removal at the end or a move: with 3 rows, Refresh(3)
  // chooses row 2.
  row = std::clamp(row, 0, count - 1);
  {
    // The list is rebuilt whole with its signals blocked, so clearing and reselecting do not send
    // currentRowChanged back into this method.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (int i = 0; i < count; ++i) list_->addItem(QString::fromStdString(edit_.Title(static_cast<std::size_t>(i))));
    list_->setCurrentRow(row);
  }
  const QSignalBlocker quiet(name_);
  // The field is written only when its text differs from the row's name, so a field that already
  // matches keeps its cursor and selection.
  if (name_->text().toStdString() != edit_.Rows()[static_cast<std::size_t>(row)].name)
    name_->setText(QString::fromStdString(edit_.Rows()[static_cast<std::size_t>(row)].name));
  remove_->setEnabled(count > 1);
  up_->setEnabled(row > 0);
  down_->setEnabled(row + 1 < count);
}

// When the list has no current row (-1), row 0 is used.
int CDocumentOptionsDialog::Row() const { return std::max(0, list_->currentRow()); }

void CDocumentOptionsDialog::SelectRow(int row) { list_->setCurrentRow(row); }

// Add inserts relative to the chosen row and returns the new row's index, which then becomes the
// chosen row.
void CDocumentOptionsDialog::NewPage() { Refresh(static_cast<int>(edit_.Add(static_cast<std::size_t>(Row())))); }

void CDocumentOptionsDialog::RemovePage() {
  const int row = Row();
  // Refreshing at the same index chooses the row that took the removed one's place, or the new
  // last row once the index is clamped.
  if (edit_.Remove(static_cast<std::size_t>(row))) Refresh(row);
}

void CDocumentOptionsDialog::MovePage(int by) {
  const int row = Row();
  // The choice follows the page to its new index. When Move returns false, nothing is refreshed.
  if (edit_.Move(static_cast<std::size_t>(row), by)) Refresh(row + by);
}

void CDocumentOptionsDialog::NamePage(const QString& name) {
  const int row = Row();
  // The name is stored trimmed. Only this row's item is retitled, not the whole list, so the field
  // keeps its focus and the text as typed.
  edit_.Rename(static_cast<std::size_t>(row), name.trimmed().toStdString());
  list_->item(row)->setText(QString::fromStdString(edit_.Title(static_cast<std::size_t>(row))));
}

QStringList CDocumentOptionsDialog::PageTexts() const {
  QStringList texts;
  for (int i = 0; i < list_->count(); ++i) texts << list_->item(i)->text();
  return texts;
}

}  // namespace plinthora
