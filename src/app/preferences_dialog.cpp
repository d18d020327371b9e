/*
 * Builds the tabbed preferences dialog over the working copy held in edit_. The page builders
 * create the controls, ShowWorking copies the working copy into them, and TakeControls copies them
 * back when OK is pressed, before accept. Reset replaces the working copy with defaults and shows
 * it again. The colour buttons and the Apply To boxes write into the working copy as soon as they
 * are clicked, not at OK. The Export, Sampling and System controls exist only when edit_.allPages
 * is set, and ShowWorking and TakeControls stop before touching them otherwise.
 */
#include "app/preferences_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "values/units.h"

namespace plinthora {
namespace {

// Upper bound shared by every sample-count spin box.
constexpr int kMaxSampleSetting = 1'000'000;

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
Colour FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

// Lists precisions 0 through 5 by name in order. A box's index is therefore the precision itself,
// which ShowWorking and TakeControls rely on when they move values in and out.
QComboBox* PrecisionBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  for (int precision = 0; precision <= 5; ++precision) box->addItem(Text(PrecisionName(precision)));
  return box;
}

// Only the minimum differs between boxes: 12 for the locus, plot and maximum counts, and 1 for
// iteration samples.
QSpinBox* SampleBox(QWidget* parent, int minimum) {
  auto* box = new QSpinBox(parent);
  box->setRange(minimum, kMaxSampleSetting);
  return box;
}

}  // namespace

// shownUnit_ reads edit_ after it has been moved in. This works because edit_ is declared before
// shownUnit_. The unit is fixed here and does not follow later changes on the Units page.
CPreferencesDialog::CPreferencesDialog(PreferencesEdit edit, std::function<AppPreferences()> defaults, QWidget* parent)
    : QDialog(parent), edit_(std::move(edit)), defaults_(std::move(defaults)),
      shownUnit_(edit_.working.options.distanceUnit) {
  // The advanced title and the extra three tabs both depend on allPages. The pointers for those
  // tabs stay null without it.
  setWindowTitle(edit_.allPages ? QStringLiteral("Advanced Preferences") : QStringLiteral("Preferences"));
  pages_ = new QTabWidget(this);
  pages_->addTab(UnitsPage(), QStringLiteral("Units"));
  pages_->addTab(ColorPage(), QStringLiteral("Color"));
  pages_->addTab(TextPage(), QStringLiteral("Text"));
  if (edit_.allPages) {
    pages_->addTab(ExportPage(), QStringLiteral("Export"));
    pages_->addTab(SamplingPage(), QStringLiteral("Sampling"));
    pages_->addTab(SystemPage(), QStringLiteral("System"));
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(box);
  // TakeControls must run before accept, so that a caller reading Edit() after the dialog closes
  // sees the controls' values.
  connect(box, &QDialogButtonBox::accepted, this, [this] {
    TakeControls();
    accept();
  });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Needs every page built first, because it fills controls from all of them.
  ShowWorking();
}

// Builds one Apply To row. The Units, Color and Text pages each get their own row, but all rows
// share the single state edit_.applyTo.
QWidget* CPreferencesDialog::ApplyToRow(QWidget* page) {
  auto* row = new QWidget(page);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* thisSketch = new QCheckBox(QStringLiteral("This Sketch"), row);
  auto* newSketches = new QCheckBox(QStringLiteral("New Sketches"), row);
  layout->addWidget(new QLabel(QStringLiteral("Apply To:"), row));
  layout->addWidget(thisSketch);
  layout->addWidget(newSketches);
  layout->addStretch();
  // Every row reports both of its boxes. ApplyToClicked then redraws all rows, so ticking a box on
  // one page shows on the other two.
  const auto clicked = [this, thisSketch, newSketches] { ApplyToClicked(thisSketch->isChecked(), newSketches->isChecked()); };
  connect(thisSketch, &QCheckBox::clicked, this, clicked);
  connect(newSketches, &QCheckBox::clicked, this, clicked);
  applyTo_.emplace_back(thisSketch, newSketches);
  return row;
}

QWidget* CPreferencesDialog::UnitsPage() {
  auto* page = new QWidget(this);
  angleUnit_ = new QComboBox(page);
  // TakeControls stores the chosen index as the unit value, so the order of these items must match
  // the unit numbering.
  for (int unit = kUnitRadians; unit <= kUnitDirectedDegrees; ++unit) angleUnit_->addItem(Text(AngleUnitName(unit)));
  distanceUnit_ = new QComboBox(page);
  for (int unit = kUnitPixels; unit <= kUnitInches; ++unit) distanceUnit_->addItem(Text(DistanceUnitName(unit)));
  anglePrecision_ = PrecisionBox(page);
  distancePrecision_ = PrecisionBox(page);
  otherPrecision_ = PrecisionBox(page);
  angleUnit_->setObjectName(QStringLiteral("angleUnit"));
  distanceUnit_->setObjectName(QStringLiteral("distanceUnit"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Units"), page), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Precision"), page), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Angle:"), page), 1, 0);
  grid->addWidget(angleUnit_, 1, 1);
  grid->addWidget(anglePrecision_, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Distance:"), page), 2, 0);
  grid->addWidget(distanceUnit_, 2, 1);
  grid->addWidget(distancePrecision_, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("Other (Slope, Ratio, ...)"), page), 3, 0);
  grid->addWidget(otherPrecision_, 3, 2);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addWidget(ApplyToRow(page));
  return page;
}

QWidget* CPreferencesDialog::ColorPage() {
  auto* page = new QWidget(this);
  static constexpr const char* kNames[] = {"Points:", "Lines:", "Circles:", "Interiors:",
                                           "Plots:",  "Loci:",  "Selection:", "Background:"};
  auto* grid = new QGridLayout;
  // Places the eight colour slots in two label-and-button column pairs of four rows. For example,
  // slot 5 goes to row 1, with its label in column 2 and its button in column 3.
  for (int slot = 0; slot < static_cast<int>(colours_.size()); ++slot) {
    auto* button = new QPushButton(page);
    button->setFixedSize(48, 22);
    button->setObjectName(QStringLiteral("colour%1").arg(slot));
    colours_[static_cast<std::size_t>(slot)] = button;
    grid->addWidget(new QLabel(QString::fromLatin1(kNames[slot]), page), slot % 4, (slot / 4) * 2);
    grid->addWidget(button, slot % 4, (slot / 4) * 2 + 1);
    connect(button, &QPushButton::clicked, this, [this, slot] {
      Colour& colour = edit_.working.options.colours[static_cast<std::size_t>(slot)];
      // Loads the working copy's custom colours into QColorDialog's shared custom slots before it
      // opens, limited by both counts.
      for (int i = 0; i < static_cast<int>(edit_.working.customColours.size()) && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, ToQColor(edit_.working.customColours[static_cast<std::size_t>(i)]));
      const QColor chosen = QColorDialog::getColor(ToQColor(colour), this);
      // A cancelled picker returns an invalid colour, and then nothing changes.
      if (!chosen.isValid()) return;
      colour = FromQColor(chosen);
      // After a choice, the custom slots are read back, up to kMaxCustomColours, so colours added
      // in the picker are kept in the working copy.
      edit_.working.customColours.clear();
      for (int i = 0; i < QColorDialog::customCount() && i < static_cast<int>(kMaxCustomColours); ++i)
        edit_.working.customColours.push_back(FromQColor(QColorDialog::customColor(i)));
      ShowColour(slot);
    });
  }
  fade_ = new QCheckBox(QStringLiteral("Fade Traces Over Time:"), page);
  fadeSlider_ = new QSlider(Qt::Horizontal, page);
  fadeSlider_->setRange(0, kFadingSliderMaximum);
  auto* fadeRow = new QHBoxLayout;
  fadeRow->addWidget(fade_);
  fadeRow->addWidget(new QLabel(QStringLiteral("Fast"), page));
  fadeRow->addWidget(fadeSlider_, 1);
  fadeRow->addWidget(new QLabel(QStringLiteral("Slow"), page));
  // Keeps the slider usable only while fading is ticked. setChecked emits toggled only on a
  // change, so ShowWorking also sets the enabled state directly.
  connect(fade_, &QCheckBox::toggled, fadeSlider_, &QSlider::setEnabled);
  recolour_ = new QCheckBox(QStringLiteral("Update Automatically When Applying New Colors"), page);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addLayout(fadeRow);
  layout->addWidget(recolour_);
  layout->addStretch();
  layout->addWidget(ApplyToRow(page));
  return page;
}

QWidget* CPreferencesDialog::TextPage() {
  auto* page = new QWidget(this);
  auto* labels = new QGroupBox(QStringLiteral("Show Labels Automatically"), page);
  labelMeasured_ = new QCheckBox(QStringLiteral("As Objects Are Measured"), labels);
  labelNewPoints_ = new QCheckBox(QStringLiteral("For All New Points"), labels);
  auto* labelsLayout = new QVBoxLayout(labels);
  labelsLayout->addWidget(labelMeasured_);
  labelsLayout->addWidget(labelNewPoints_);
  palette_ = new QCheckBox(QStringLiteral("Show Text Palette When Editing Captions"), page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(labels);
  layout->addWidget(palette_);
  layout->addStretch();
  layout->addWidget(ApplyToRow(page));
  return page;
}

QWidget* CPreferencesDialog::ExportPage() {
  auto* page = new QWidget(this);
  arrowheads_ = new QCheckBox(QStringLiteral("Include Arrowheads On Lines, Rays, ..."), page);
  quality_ = new QComboBox(page);
  quality_->addItems({QStringLiteral("1x"), QStringLiteral("5x"), QStringLiteral("10x")});
  clipboardScale_ = new QComboBox(page);
  clipboardScale_->addItems({QStringLiteral("100%"), QStringLiteral("200%"), QStringLiteral("400%"), QStringLiteral("800%")});
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Locus/Plot Export Quality:"), quality_);
  form->addRow(QStringLiteral("Clipboard Image Scale:"), clipboardScale_);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(arrowheads_);
  layout->addLayout(form);
  layout->addStretch();
  return page;
}

QWidget* CPreferencesDialog::SamplingPage() {
  auto* page = new QWidget(this);
  // Locus, plot and maximum counts start at 12; iteration samples start at 1.
  locusSamples_ = SampleBox(page, 12);
  plotSamples_ = SampleBox(page, 12);
  maxSamples_ = SampleBox(page, 12);
  iterationSamples_ = SampleBox(page, 1);
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("Number of Samples for New Point Loci:"), locusSamples_);
  form->addRow(QStringLiteral("Number of Samples for New Function Plots:"), plotSamples_);
  form->addRow(QStringLiteral("Maximum Number of Locus/Plot Samples:"), maxSamples_);
  form->addRow(QStringLiteral("Maximum Number of Iteration Samples:"), iterationSamples_);
  return page;
}

QWidget* CPreferencesDialog::SystemPage() {
  auto* page = new QWidget(this);
  // The speed and resolution suffixes follow the distance unit at opening.
  // ResolutionShownPerCentimetre chooses between centimetre and inch display.
  const bool centimetres = ResolutionShownPerCentimetre(shownUnit_);
  speed_ = new QDoubleSpinBox(page);
  speed_->setDecimals(3);
  speed_->setRange(0.001, 10000);
  speed_->setSuffix(centimetres ? QStringLiteral(" cm/sec") : QStringLiteral(" in/sec"));
  resolution_ = new QDoubleSpinBox(page);
  resolution_->setDecimals(2);
  resolution_->setRange(1, 65535);
  resolution_->setSuffix(centimetres ? QStringLiteral(" pix/cm") : QStringLiteral(" pix/in"));
  symbolFont_ = new QLineEdit(page);
  symbolFont_->setMaxLength(255);
  antiAliasing_ = new QComboBox(page);
  antiAliasing_->addItems({QStringLiteral("Never"), QStringLiteral("When Speed Permits"), QStringLiteral("Always")});
  auto* reset = new QPushButton(QStringLiteral("Reset All Preferences"), page);
  connect(reset, &QPushButton::clicked, this, &CPreferencesDialog::Reset);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Ideal Normal (1.0) Speed:"), speed_);
  form->addRow(QStringLiteral("Screen Resolution:"), resolution_);
  form->addRow(QStringLiteral("Math Symbol Font:"), symbolFont_);
  form->addRow(QStringLiteral("Anti-Aliased Graphics:"), antiAliasing_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(reset, 0, Qt::AlignLeft);
  layout->addStretch();
  return page;
}

// Paints the slot's button with its colour through a style sheet. This is the only display of a
// chosen colour.
void CPreferencesDialog::ShowColour(int slot) {
  const Colour colour = edit_.working.options.colours[static_cast<std::size_t>(slot)];
  colours_[static_cast<std::size_t>(slot)]->setStyleSheet(
      QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ToQColor(colour).name()));
}

void CPreferencesDialog::ShowApplyTo() {
  for (const auto& [thisSketch, newSketches] : applyTo_) {
    thisSketch->setChecked(ThisSketchTicked(edit_.applyTo));
    newSketches->setChecked(NewSketchesTicked(edit_.applyTo));
  }
}

void CPreferencesDialog::ApplyToClicked(bool thisSketch, bool newSketches) {
  // ApplyToFromBoxes also receives the previous state, so the new state may depend on more than
  // the two boxes just read.
  edit_.applyTo = ApplyToFromBoxes(thisSketch, newSketches, edit_.applyTo);
  ShowApplyTo();
}

void CPreferencesDialog::ShowWorking() {
  const AppPreferences& p = edit_.working;
  const OptionsBlock& o = p.options;
  // Clamping keeps an out-of-range stored value from leaving a combo box with no current item.
  // Without it, TakeControls would read back an index of -1.
  angleUnit_->setCurrentIndex(std::clamp(o.angleUnit, 0, 2));
  distanceUnit_->setCurrentIndex(std::clamp(o.distanceUnit, 0, 2));
  anglePrecision_->setCurrentIndex(std::clamp(o.anglePrecision, 0, 5));
  distancePrecision_->setCurrentIndex(std::clamp(o.distancePrecision, 0, 5));
  otherPrecision_->setCurrentIndex(std::clamp(o.otherPrecision, 0, 5));
  for (int slot = 0; slot < static_cast<int>(colours_.size()); ++slot) ShowColour(slot);
  fade_->setChecked(FadingTicked(o.traceFading));
  fadeSlider_->setValue(FadingSliderPosition(o.traceFading));
  // Needed because setting fade_ to a state it already has emits no toggled signal to do this.
  fadeSlider_->setEnabled(fade_->isChecked());
  recolour_->setChecked(o.recolourExisting != 0);
  labelMeasured_->setChecked(o.labelMeasured != 0);
  labelNewPoints_->setChecked(o.labelNewPoints != 0);
  palette_->setChecked(o.paletteWhenEditing != 0);
  ShowApplyTo();
  // Without allPages the remaining controls were never created and are null.
  if (!edit_.allPages) return;
  arrowheads_->setChecked(p.exportArrowheads != 0);
  quality_->setCurrentIndex(ExportQualityChoice(p.exportQuality));
  clipboardScale_->setCurrentIndex(ClipboardScaleChoice(p.clipboardScale));
  locusSamples_->setValue(p.locusSamples);
  plotSamples_->setValue(p.plotSamples);
  maxSamples_->setValue(p.maxSamples);
  iterationSamples_->setValue(p.maxIterationSamples);
  // SpeedShown converts the base speed using the unit shown and the resolution in effect.
  // shownSpeed_ records the value after the spin box's three-decimal rounding, which TakeControls
  // compares against.
  speed_->setValue(SpeedShown(p.motionBaseSpeed, shownUnit_, p.resolutionInEffect));
  shownSpeed_ = speed_->value();
  resolution_->setValue(ResolutionShown(p.screenResolution, shownUnit_));
  symbolFont_->setText(QString::fromStdString(p.mathSymbolFont));
  antiAliasing_->setCurrentIndex(std::clamp(p.antiAliasing, 0, 2));
}

void CPreferencesDialog::Reset() {
  // With no defaults function, a default-constructed AppPreferences is used. ShowWorking then
  // refreshes every control from the reset copy.
  ResetPreferences(edit_, defaults_ ? defaults_() : AppPreferences{});
  ShowWorking();
}

void CPreferencesDialog::TakeControls() {
  // Uses the unit fixed at opening, not the distance unit just read from the Units page, so speed
  // and resolution are read back in the unit they were shown in.
  const int shown = shownUnit_;
  AppPreferences& p = edit_.working;
  OptionsBlock& o = p.options;
  o.angleUnit = angleUnit_->currentIndex();
  o.distanceUnit = distanceUnit_->currentIndex();
  o.anglePrecision = anglePrecision_->currentIndex();
  o.distancePrecision = distancePrecision_->currentIndex();
  o.otherPrecision = otherPrecision_->currentIndex();
  // FadingRate also receives the previous rate, so it can fall back on it.
  o.traceFading = FadingRate(fade_->isChecked(), fadeSlider_->value(), o.traceFading);
  o.recolourExisting = recolour_->isChecked() ? 1 : 0;
  o.labelMeasured = labelMeasured_->isChecked() ? 1 : 0;
  o.labelNewPoints = labelNewPoints_->isChecked() ? 1 : 0;
  o.paletteWhenEditing = palette_->isChecked() ? 1 : 0;
  // Cleared on every call, so repeated calls do not collect the same notices twice.
  notices_.clear();
  if (!edit_.allPages) return;
  p.exportArrowheads = arrowheads_->isChecked() ? 1 : 0;
  p.exportQuality = ExportQualityOfChoice(quality_->currentIndex());
  p.clipboardScale = ClipboardScaleOfChoice(clipboardScale_->currentIndex());
  p.maxSamples = maxSamples_->value();
  // Locus and plot counts are capped by the maximum read just before. With a maximum of 500 and
  // 1000 locus samples, 500 is stored.
  p.locusSamples = std::min(locusSamples_->value(), p.maxSamples);
  p.plotSamples = std::min(plotSamples_->value(), p.maxSamples);
  p.maxIterationSamples = iterationSamples_->value();
  // The field shows the speed rounded: an untouched field keeps the speed as it was.
  if (speed_->value() != shownSpeed_) p.motionBaseSpeed = BaseSpeedFromShown(speed_->value(), shown, p.resolutionInEffect);
  p.antiAliasing = antiAliasing_->currentIndex();
  // Converts the resolution back to pixels per inch from the unit shown. Both setters run, and any
  // result other than kOk is kept for Notices().
  for (const Result notice : {SetEnteredResolution(edit_, PixelsPerInchFromShown(resolution_->value(), shown)),
                              SetEnteredSymbolFont(edit_, symbolFont_->text().toStdString())}) {
    if (notice != kOk) notices_.push_back(notice);
  }
}

}  // namespace plinthora
