#pragma once
// The calculator: a modal dialog that edits the expression of a new calculation or function with
// the engine's token editor (shell/calculator_editor.h). It shows the tokens with the caret, the
// preview (refreshed on a timer, so values that move stay current), a keypad whose keys follow the
// editor's enable flags, the Values, Functions, Units and Equation menus (shell/calculator_menus.h),
// and OK and Cancel. The keyboard types as in the editor. While it runs, a click on a value or a
// function in its page's window inserts a reference to it; every other input meant for other
// windows is held back, as for any modal dialog. On OK the expression is made into an object as
// one undo step.

#include <QDialog>
#include <memory>

#include "core/sketch.h"
#include "shell/calculator_editor.h"
#include "shell/calculator_host.h"
#include "shell/calculator_menus.h"

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace plinthora {

class CCalcDialog final : public QDialog {
  Q_OBJECT
 public:
  CCalcDialog(Sketch& page, ExpressionKind kind, QWidget* parent = nullptr);
  // Edits the definition of a calculation, function or parameter: its tokens and parents to start.
  CCalcDialog(Sketch& page, SketchObject& editing, QWidget* parent = nullptr);
  ~CCalcDialog() override;

  [[nodiscard]] CalculatorEditor& Editor() { return *editor_; }
  // Shows the dialog and waits for OK or Cancel (QDialog::Accepted or Rejected), letting clicks on
  // the page's values and functions through to it.
  int Run();
  // After OK: makes the new object, or gives the edited one its new expression (an interactive
  // edit: a change of dimension under objects that depend on it warns); one undo step.
  [[nodiscard]] CalculationOutcome Make();
  // What the dialog holds: the expression's kind, its tokens and the objects they name.
  [[nodiscard]] ExpressionDraft Draft() const;

  // The text of the edit area: the tokens with a bar at the caret.
  [[nodiscard]] QString EditText() const;
  [[nodiscard]] QString PreviewText() const;

  // A press at `viewportPoint` in a window of the dialog's page: inserts the value or function
  // there; false when there is none the expression can name.
  bool ClickInSketch(const QPointF& viewportPoint, QWidget* viewport);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  void Key(ExpressionToken token);
  void FillMenu(CalculatorMenu menu);
  void Build(ExpressionKind kind);

  Sketch& page_;
  SketchObject* editing_ = nullptr;
  SketchCalculatorHost host_;
  std::unique_ptr<CalculatorEditor> editor_;
  QLabel* edit_ = nullptr;
  QLabel* preview_ = nullptr;
  QPushButton* ok_ = nullptr;
  QToolButton* menus_[4] = {};
  QPushButton* variable_ = nullptr;
  QTimer* timer_ = nullptr;
  struct KeyButton {
    QPushButton* button;
    ExpressionToken token;
  };
  std::vector<KeyButton> keys_;
  QPushButton* backspace_ = nullptr;
};

// The New Parameter dialog: a name, a value (any expression a number field takes) and the unit;
// on OK the parameter is made as one undo step. Null when cancelled.
SketchObject* NewParameterDialog(Sketch& page, QWidget* parent);

// The Edit Parameter dialog: the parameter's name and its value in its own unit; on OK a changed
// value and a changed name are applied (each its own undo step). kErrCancelled when cancelled or
// nothing changed.
Result EditParameterDialog(Sketch& page, SketchObject& parameter, const QString& title, QWidget* parent);

}  // namespace plinthora
