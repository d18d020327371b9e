#pragma once
// An object's Properties: the Object page (its description, its parents and children, Hidden and
// Arrow Selectable) and, for objects that draw a label, the Label page (the label, Show Label and
// the label's text style). OK applies what changed through the engine.

#include <QDialog>
#include <optional>

#include "display/object_properties.h"
#include "text/mfs_style.h"

class QCheckBox;
class QLineEdit;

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
  SketchObject* goTo_ = nullptr;
};

}  // namespace plinthora
