/*
 * Builds two modal dialogs on the stack and reads their widgets after exec returns, while the
 * dialog still owns and keeps them. AskTextStyle seeds its font, size, flag and colour widgets
 * from the current style. It returns a style in which only the fields the user changed are set,
 * with flags stored as 1 or 2 and colour components plus one. AskLabelObjects keeps its OK button
 * and example line in step with the first-label field through LabelPreview.
 */
#include "app/style_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "text/font_list.h"
#include "text/labels.h"

namespace plinthora {

namespace {

constexpr int kDefaultSize = 12;

// A colour as the style stores it: each component plus one, 0 when the style sets none.
QColor ColourOf(const MfsStyle& style) {
  // A stored 256 decodes to 255 and a stored 1 to 0; a style with no colour shows black.
  if (!style.HasColour()) return QColor(Qt::black);
  return QColor((style[MfsStyle::kRed] - 1) & 0xFF, (style[MfsStyle::kGreen] - 1) & 0xFF,
                (style[MfsStyle::kBlue] - 1) & 0xFF);
}

void Paint(QPushButton* button, const QColor& colour) {
  button->setStyleSheet(QStringLiteral("background-color: %1; min-width: 48px;").arg(colour.name()));
}

}  // namespace

std::optional<MfsStyle> AskTextStyle(const MfsStyle& current, const QString& title, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* form = new QFormLayout;

  auto* font = new QFontComboBox(&dialog);
  const QString face = QString::fromStdString(TheFontList().Font(current[MfsStyle::kFont]).face);
  font->setCurrentFont(QFont(face));
  // An untouched combo box is then not counted as a change, even when it shows a substitute for a
  // face missing here.
  const QString shownFamily = font->currentFont().family();  // the face, or what stands in for it here
  form->addRow(QObject::tr("Font:"), font);

  auto* size = new QSpinBox(&dialog);
  size->setRange(4, 128);
  // A stored size of 0 or less shows kDefaultSize.
  size->setValue(current[MfsStyle::kSize] > 0 ? current[MfsStyle::kSize] : kDefaultSize);
  form->addRow(QObject::tr("Size:"), size);

  auto* bold = new QCheckBox(QStringLiteral("Bold"), &dialog);
  auto* italic = new QCheckBox(QStringLiteral("Italic"), &dialog);
  auto* underline = new QCheckBox(QStringLiteral("Underline"), &dialog);
  bold->setChecked(current.IsBold());
  italic->setChecked(current.IsItalic());
  underline->setChecked(current.IsUnderlined());
  auto* flags = new QHBoxLayout;
  flags->addWidget(bold);
  flags->addWidget(italic);
  flags->addWidget(underline);
  form->addRow(flags);

  QColor colour = ColourOf(current);
  bool colourChosen = false;
  auto* colourButton = new QPushButton(&dialog);
  Paint(colourButton, colour);
  // The captured locals outlive the dialog, and clicks only arrive during exec.
  QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&] {
    const QColor chosen = QColorDialog::getColor(colour, &dialog);
    // A cancelled colour dialog returns an invalid colour, and the previous choice stands.
    if (!chosen.isValid()) return;
    colour = chosen;
    colourChosen = true;
    Paint(colourButton, colour);
  });
  form->addRow(QStringLiteral("Color:"), colourButton);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;

  MfsStyle partial;
  if (font->currentFont().family() != shownFamily)
    partial[MfsStyle::kFont] = static_cast<std::int16_t>(TheFontList().Add(font->currentFont().family().toStdString(), 0));
  // Compared with the size that was shown, so a default 12 left alone stays unset.
  const int oldSize = current[MfsStyle::kSize] > 0 ? current[MfsStyle::kSize] : kDefaultSize;
  if (size->value() != oldSize) partial[MfsStyle::kSize] = static_cast<std::int16_t>(size->value());
  // 2 means on and 1 means off, which leaves 0 free to mean unchanged.
  if (bold->isChecked() != current.IsBold()) partial[MfsStyle::kWeight] = bold->isChecked() ? 2 : 1;
  if (italic->isChecked() != current.IsItalic()) partial[MfsStyle::kSlant] = italic->isChecked() ? 2 : 1;
  if (underline->isChecked() != current.IsUnderlined()) partial[MfsStyle::kUnderline] = underline->isChecked() ? 2 : 1;
  // Written whenever a colour was picked, even the same one; pure red is stored as 256, 1, 1.
  if (colourChosen) {
    partial[MfsStyle::kRed] = static_cast<std::int16_t>(colour.red() + 1);
    partial[MfsStyle::kGreen] = static_cast<std::int16_t>(colour.green() + 1);
    partial[MfsStyle::kBlue] = static_cast<std::int16_t>(colour.blue() + 1);
  }
  return partial;
}

std::optional<LabelObjectsChoice> AskLabelObjects(const QString& title, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* first = new QLineEdit(&dialog);
  auto* preview = new QLabel(&dialog);
  preview->setTextFormat(Qt::RichText);
  auto* show = new QCheckBox(QStringLiteral("Show Labels for All Selected Objects"), &dialog);
  show->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  const auto refresh = [&] {
    const std::string labels = LabelPreview(first->text().toStdString());
    ok->setEnabled(!labels.empty());
    // The example is escaped because the label is rich text. An empty preview disables OK, since
    // no labels would result.
    preview->setText(labels.empty() ? QString()
                                    : QStringLiteral("<b>Example: </b>%1...").arg(QString::fromStdString(labels).toHtmlEscaped()));
  };
  QObject::connect(first, &QLineEdit::textChanged, &dialog, refresh);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("First Label"), first);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(preview);
  layout->addWidget(show);
  layout->addWidget(buttons);
  // Run once so that OK and the example match the empty field before any typing.
  refresh();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return LabelObjectsChoice{first->text().toStdString(), show->isChecked()};
}

}  // namespace plinthora
