/*
 * Asks in a modal dialog for an export scale in percent and turns it into a picture size. The
 * label under the spin box shows the size the current scale gives. The same Scaled helper also
 * computes the returned size, so the size shown is the size returned.
 */
#include "app/export_dialog.h"

#include <algorithm>
#include <cmath>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace plinthora {
namespace {

constexpr int kLargestSide = 16000;

// Each side is rounded and kept within 1..kLargestSide: a 1000 × 600 frame at 150 % gives 1500 ×
// 900.
QSize Scaled(QSize frame, int percent) {
  const double factor = percent / 100.0;
  return {std::clamp(static_cast<int>(std::lround(frame.width() * factor)), 1, kLargestSide),
          std::clamp(static_cast<int>(std::lround(frame.height() * factor)), 1, kLargestSide)};
}

}  // namespace

std::optional<QSize> AskPictureSize(QWidget* parent, QSize frame, double defaultScale) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Export Picture"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  auto* scale = new QSpinBox(&dialog);
  // The top percent keeps the longer side within kLargestSide. A 4000-pixel side gives 400 %, so
  // the range ends at min(800, 400). A frame of zero size is divided by 1, and the floor of 10
  // keeps the range valid.
  const int largestPercent = std::max(
      10, static_cast<int>(100.0 * kLargestSide / std::max({frame.width(), frame.height(), 1})));
  scale->setRange(10, std::min(800, largestPercent));
  scale->setSingleStep(50);
  scale->setSuffix(QStringLiteral(" %"));
  scale->setValue(std::clamp(static_cast<int>(std::lround(defaultScale * 100)), scale->minimum(), scale->maximum()));
  auto* size = new QLabel(&dialog);
  const auto showSize = [&] {
    const QSize s = Scaled(frame, scale->value());
    size->setText(QStringLiteral("%1 × %2 pixels").arg(s.width()).arg(s.height()));
  };
  showSize();
  QObject::connect(scale, &QSpinBox::valueChanged, &dialog, showSize);
  form->addRow(QStringLiteral("&Scale:"), scale);
  form->addRow(QStringLiteral("Size:"), size);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Scaled(frame, scale->value());
}

}  // namespace plinthora
