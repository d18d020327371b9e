#pragma once
// Preferences... and Advanced Preferences...: the Units, Color and Text pages, and with all pages the
// Export, Sampling and System pages too, over the engine's working copy (shell/preferences_edit).
// The dialog writes what the controls show into the working copy when OK is pressed; the caller
// then applies it. The restart notices of an entered resolution or symbol font are collected for
// the caller to show after the dialog closes.

#include <array>
#include <functional>
#include <vector>

#include <QDialog>

#include "shell/preferences_edit.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace plinthora {

class CPreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  // `defaults` gives the preferences "Reset All Preferences" returns to.
  CPreferencesDialog(PreferencesEdit edit, std::function<AppPreferences()> defaults, QWidget* parent = nullptr);

  // The working copy as the controls show it (after OK, as accepted).
  [[nodiscard]] const PreferencesEdit& Edit() const { return edit_; }
  // The restart notices OK gave (137, 138).
  [[nodiscard]] const std::vector<Result>& Notices() const { return notices_; }

  // What the controls do (tests drive the dialog through these).
  void Reset();
  void TakeControls();
  [[nodiscard]] QTabWidget* Pages() const { return pages_; }

 private:
  QWidget* UnitsPage();
  QWidget* ColorPage();
  QWidget* TextPage();
  QWidget* ExportPage();
  QWidget* SamplingPage();
  QWidget* SystemPage();
  QWidget* ApplyToRow(QWidget* page);
  void ShowWorking();
  void ShowColour(int slot);
  void ShowApplyTo();
  void ApplyToClicked(bool thisSketch, bool newSketches);

  PreferencesEdit edit_;
  std::function<AppPreferences()> defaults_;
  std::vector<Result> notices_;
  int shownUnit_;          // the distance unit speeds and resolutions show in, fixed at opening
  double shownSpeed_ = 0;  // the speed as the field first showed it
  QTabWidget* pages_ = nullptr;
  // Units
  QComboBox* angleUnit_ = nullptr;
  QComboBox* anglePrecision_ = nullptr;
  QComboBox* distanceUnit_ = nullptr;
  QComboBox* distancePrecision_ = nullptr;
  QComboBox* otherPrecision_ = nullptr;
  // Color
  std::array<QPushButton*, 8> colours_{};
  QCheckBox* fade_ = nullptr;
  QSlider* fadeSlider_ = nullptr;
  QCheckBox* recolour_ = nullptr;
  // Text
  QCheckBox* labelMeasured_ = nullptr;
  QCheckBox* labelNewPoints_ = nullptr;
  QCheckBox* palette_ = nullptr;
  // Export
  QCheckBox* arrowheads_ = nullptr;
  QComboBox* quality_ = nullptr;
  QComboBox* clipboardScale_ = nullptr;
  // Sampling
  QSpinBox* locusSamples_ = nullptr;
  QSpinBox* plotSamples_ = nullptr;
  QSpinBox* maxSamples_ = nullptr;
  QSpinBox* iterationSamples_ = nullptr;
  // System
  QDoubleSpinBox* speed_ = nullptr;
  QDoubleSpinBox* resolution_ = nullptr;
  QLineEdit* symbolFont_ = nullptr;
  QComboBox* antiAliasing_ = nullptr;
  // "Apply To:" on the Units, Color and Text pages: one state, three pairs of boxes.
  std::vector<std::pair<QCheckBox*, QCheckBox*>> applyTo_;
};

}  // namespace plinthora
