#pragma once
// An object's Properties: the Object page (its description, its parents and children, Hidden and
// Arrow Selectable) and, for objects that draw a label, the Label page (the label, Show Label and
// the label's text style). OK applies what changed through the engine.

#include <QDialog>
#include <array>
#include <optional>

#include "display/object_properties.h"
#include "text/mfs_style.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace plinthora {

class CPropertiesDialog final : public QDialog {
  Q_OBJECT
 public:
  CPropertiesDialog(Sketch& page, SketchObject& object, const QString& title, QWidget* parent = nullptr);

  // Applies the pages' changes; the result of the engine's change (kErrCancelled: nothing changed).
  [[nodiscard]] Result Apply();
  // The parent or child the user chose to go on to (the dialog closed with OK to open its pages).
  [[nodiscard]] SketchObject* GoTo() const { return goTo_; }

 private:
  QWidget* ObjectPage();
  QWidget* LabelPage();
  // The page of an action button's settings, titled by what the button does; null for animate
  // buttons, whose settings live in their motions.
  QWidget* ButtonPage(QString& title);
  // The Animate page of an animate button: its targets with their sentences; the chosen target's
  // direction, once only and speed (one of three, or a speed of its own), and for parameters how
  // their value changes and within which domain.
  QWidget* AnimatePage();
  void ShowAnimateTarget();
  void ShowChangeMode();
  void AnimateTargetChanged();
  [[nodiscard]] ButtonSettings WantedButton() const;
  void AddRelativesMenu(class QPushButton* button, const std::vector<SketchObject*>& relatives);

  Sketch& page_;
  SketchObject& object_;
  ObjectProperties properties_;
  QCheckBox* hidden_ = nullptr;
  QCheckBox* selectable_ = nullptr;
  QLineEdit* label_ = nullptr;
  QCheckBox* labelShown_ = nullptr;
  QCheckBox* useLabel_ = nullptr;
  std::optional<MfsStyle> labelStyle_;
  // Button page widgets (those of the button's kind; the others stay null).
  QButtonGroup* choice_ = nullptr;      // hide/show action, scroll place, link kind, present mode
  std::vector<AnimateTarget> animate_;  // the Animate page's settings as edited
  QListWidget* animateList_ = nullptr;
  QComboBox* direction_ = nullptr;
  QCheckBox* once_ = nullptr;
  QComboBox* animateSpeed_ = nullptr;
  QLineEdit* otherSpeed_ = nullptr;
  QWidget* parameterBox_ = nullptr;
  QButtonGroup* changeMode_ = nullptr;  // 0 continuously, 1 discretely
  QLabel* byLabel_ = nullptr;
  QLineEdit* changeBy_ = nullptr;
  QLabel* unitsPer_ = nullptr;
  QLineEdit* period_ = nullptr;
  QLabel* domainLabel_ = nullptr;
  QLineEdit* domainLow_ = nullptr;
  QLineEdit* domainHigh_ = nullptr;
  QCheckBox* randomly_ = nullptr;
  QLabel* animateNote_ = nullptr;
  QButtonGroup* stopAfter_ = nullptr;   // presentations
  QCheckBox* selectAfter_ = nullptr;
  QCheckBox* fade_ = nullptr;
  QComboBox* speed_ = nullptr;
  QButtonGroup* follow_ = nullptr;
  QComboBox* pageMenu_ = nullptr;
  QComboBox* arrival_ = nullptr;  // the button on the target page pressed on arrival
  QLineEdit* url_ = nullptr;
  std::array<QCheckBox*, 3> before_{};
  QDoubleSpinBox* seconds_ = nullptr;
  QDoubleSpinBox* pause_ = nullptr;
  SketchObject* goTo_ = nullptr;
};

}  // namespace plinthora
