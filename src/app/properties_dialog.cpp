#include "app/properties_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/style_dialogs.h"
#include "core/sketch.h"
#include "text/descriptions.h"
#include "text/text_style_commands.h"

namespace plinthora {

CPropertiesDialog::CPropertiesDialog(Sketch& page, SketchObject& object, const QString& title, QWidget* parent)
    : QDialog(parent), page_(page), object_(object), properties_(ReadProperties(page, object)) {
  setWindowTitle(title);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(ObjectPage(), QStringLiteral("Object"));
  if (properties_.labelPage) tabs->addTab(LabelPage(), QStringLiteral("Label"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  resize(420, sizeHint().height());
}

QWidget* CPropertiesDialog::ObjectPage() {
  auto* page = new QWidget(this);
  auto* description = new QLabel(QString::fromStdString(properties_.description), page);
  description->setWordWrap(true);
  description->setTextInteractionFlags(Qt::TextSelectableByMouse);
  description->setMinimumHeight(48);
  auto* parents = new QPushButton(QStringLiteral("&Parents"), page);
  auto* children = new QPushButton(QStringLiteral("&Children"), page);
  AddRelativesMenu(parents, properties_.parents);
  AddRelativesMenu(children, properties_.children);
  hidden_ = new QCheckBox(QStringLiteral("&Hidden"), page);
  hidden_->setChecked(properties_.hidden);
  selectable_ = new QCheckBox(QStringLiteral("&Arrow Selectable"), page);
  selectable_->setChecked(properties_.selectable);
  auto* relatives = new QHBoxLayout;
  relatives->addWidget(parents);
  relatives->addWidget(children);
  relatives->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(description);
  layout->addLayout(relatives);
  layout->addWidget(hidden_);
  layout->addWidget(selectable_);
  layout->addStretch();
  return page;
}

// A menu of the relatives by name; choosing one closes the dialog (keeping its changes) so that
// the relative's pages open next.
void CPropertiesDialog::AddRelativesMenu(QPushButton* button, const std::vector<SketchObject*>& relatives) {
  if (relatives.empty()) {
    button->setEnabled(false);
    return;
  }
  auto* menu = new QMenu(button);
  for (SketchObject* relative : relatives) {
    QAction* action = menu->addAction(QString::fromStdString(ObjectNameWithKind(page_, *relative, 0)));
    connect(action, &QAction::triggered, this, [this, relative] {
      goTo_ = relative;
      accept();
    });
  }
  button->setMenu(menu);
}

QWidget* CPropertiesDialog::LabelPage() {
  auto* page = new QWidget(this);
  label_ = new QLineEdit(QString::fromStdString(properties_.label), page);
  labelShown_ = new QCheckBox(QStringLiteral("&Show Label"), page);
  labelShown_->setChecked(properties_.labelShown);
  useLabel_ = new QCheckBox(QString::fromStdString(properties_.useLabelText), page);
  useLabel_->setChecked(properties_.useLabel);
  auto* style = new QPushButton(QStringLiteral("S&tyle..."), page);
  connect(style, &QPushButton::clicked, this, [this] {
    const MfsStyle current = labelStyle_ ? CombineStyles(object_.textStyle, *labelStyle_) : object_.textStyle;
    if (std::optional<MfsStyle> chosen = AskTextStyle(current, QStringLiteral("Text Style"), this)) {
      labelStyle_ = labelStyle_ ? CombineStyles(*labelStyle_, *chosen) : *chosen;
    }
  });
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Label:"), label_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(labelShown_);
  layout->addWidget(useLabel_);
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(style);
  styleRow->addStretch();
  layout->addLayout(styleRow);
  layout->addStretch();
  return page;
}

Result CPropertiesDialog::Apply() {
  ObjectProperties wanted = properties_;
  wanted.hidden = hidden_->isChecked();
  wanted.selectable = selectable_->isChecked();
  if (label_ != nullptr) {
    wanted.label = label_->text().trimmed().toStdString();
    wanted.labelShown = labelShown_->isChecked();
    wanted.useLabel = useLabel_->isChecked();
  }
  Result result = ApplyProperties(page_, object_, wanted);
  if (labelStyle_ && !labelStyle_->IsEmpty()) {
    // The style commands work on the selection: the object alone, as when it was chosen.
    DeselectAll(page_);
    if (object_.IsShown() && object_.selectable != 0) Select(page_, object_);
    const Result styled = ApplyTextStyle(page_, *labelStyle_);
    if (IsFailure(styled)) return styled;
    if (result == kErrCancelled) result = kOk;
  }
  return result;
}

}  // namespace plinthora
