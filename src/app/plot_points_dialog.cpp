/*
 * Runs the modal dialog that plots points from typed coordinates or changes one plotted point. The
 * two radio buttons choose rectangular or polar reading, and relabel keeps the field labels in
 * step with that choice. Plot reads both fields and turns a polar angle from the document's angle
 * unit into the internal one. When editing, it hands the pair to EditPlottedPoint and closes;
 * otherwise it calls PlotPoint and stays open for the next point. The returned Result records
 * whether anything was made or changed.
 */
#include "app/plot_points_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/data_words.h"
#include "values/coordinate_commands.h"
#include "values/units.h"

namespace plinthora {

namespace {

// Trims the text and accepts a comma as the decimal mark, so " 2,5 " reads as 2.5. Returns false
// when the text does not parse or gives infinity or NaN, and Plot then ignores the click.
bool ReadNumber(const QLineEdit* field, double& value) {
  bool ok = false;
  value = field->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok && std::isfinite(value);
}

}  // namespace

Result PlotPointsDialog(Sketch& page, SketchObject* editing, QWidget* parent) {
  const bool edit = editing != nullptr;
  const int angleUnit = page.options.angleUnit;
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PlotPointsDialog"));
  dialog.setWindowTitle(edit ? QStringLiteral("Edit Plotted Point") : QStringLiteral("Plot Points"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* rectangular = new QRadioButton(QStringLiteral("Rectangular (x, y)"), &dialog);
  auto* polar = new QRadioButton(QStringLiteral("Polar (r, \u03b8)"), &dialog);
  layout->addWidget(rectangular);
  layout->addWidget(polar);
  auto* form = new QFormLayout;
  auto* first = new QLineEdit(&dialog);
  auto* second = new QLineEdit(&dialog);
  first->setObjectName(QStringLiteral("first"));
  second->setObjectName(QStringLiteral("second"));
  auto* firstLabel = new QLabel(&dialog);
  auto* secondLabel = new QLabel(&dialog);
  form->addRow(firstLabel, first);
  form->addRow(secondLabel, second);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* plot = buttons->addButton(edit ? QStringLiteral("OK") : QStringLiteral("Plot"), QDialogButtonBox::AcceptRole);
  plot->setObjectName(QStringLiteral("plot"));
  plot->setDefault(true);
  QPushButton* done = buttons->addButton(edit ? QStringLiteral("Cancel") : QStringLiteral("Done"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);

  const auto relabel = [&] {
    const bool isPolar = polar->isChecked();
    firstLabel->setText(isPolar ? QStringLiteral("r:") : QStringLiteral("x:"));
    secondLabel->setText(isPolar ? QStringLiteral("\u03b8 (%1):").arg(QString::fromUtf8(AngleUnitName(angleUnit).data(),
                                                                                         static_cast<int>(AngleUnitName(angleUnit).size())))
                                 : QStringLiteral("y:"));
  };
  rectangular->setChecked(true);
  if (edit) {
    // When editing, the point's construction fixes the coordinate form. The other radio button is
    // disabled so the form cannot be switched.
    const bool isPolar = editing->construction == Construction::kPlottedPointPolar;
    polar->setChecked(isPolar);
    rectangular->setEnabled(!isPolar);
    polar->setEnabled(isPolar);
    // Entries 0 and 2 are read as the two coordinates. A polar angle is converted into the
    // document's angle unit before it is shown, matching the conversion back in the Plot handler.
    const double a = WordsDouble(editing->constructionData.Entries(), 0);
    double b = WordsDouble(editing->constructionData.Entries(), 2);
    if (isPolar) b = ToAngleUnitsOf(b, angleUnit, true);
    // Twelve significant digits let an untouched value survive a round trip through the text
    // field.
    first->setText(QString::number(a, 'g', 12));
    second->setText(QString::number(b, 'g', 12));
  }
  // Called once by hand before the connection, because setChecked on the initial state may not
  // emit toggled.
  relabel();
  QObject::connect(polar, &QRadioButton::toggled, &dialog, relabel);

  // Stays kErrCancelled unless an edit runs or at least one plot succeeds. A later failed plot
  // does not undo an earlier kOk, so several plots followed by one failure still report kOk.
  Result result = kErrCancelled;
  QObject::connect(plot, &QPushButton::clicked, &dialog, [&] {
    double a = 0, b = 0;
    if (!ReadNumber(first, a) || !ReadNumber(second, b)) return;
    const bool isPolar = polar->isChecked();
    if (isPolar) b = FromAngleUnits(b, angleUnit);
    if (edit) {
      result = EditPlottedPoint(page, *editing, a, b);
      dialog.accept();
      return;
    }
    const BatchOutcome made = PlotPoint(page, isPolar, a, b);
    if (!IsFailure(made.result)) result = kOk;
    // Selecting the first field readies the dialog for typing the next point without closing it.
    first->selectAll();
    first->setFocus();
  });
  QObject::connect(done, &QPushButton::clicked, &dialog, &QDialog::reject);
  // Drops every connection from the button box to the dialog, so only the clicked handlers above
  // decide when the dialog closes.
  buttons->disconnect(&dialog);
  dialog.exec();
  return result;
}

}  // namespace plinthora
