/*
 * Holds the calculator dialog and the two parameter dialogs. CCalcDialog wraps a CalculatorEditor
 * that works over a SketchCalculatorHost. Build lays out the edit line, the preview, the keypad,
 * the popup menus and OK/Cancel. Each key, menu choice, key press or sketch click changes the
 * editor and then calls Refresh, which rereads the editor's flags to enable the widgets and
 * redraws the tokens and the preview. Run makes the dialog modal by hand, with its own event loop
 * and an application-wide filter, so that clicks in the page's view can still insert references.
 * NewParameterDialog and EditParameterDialog are plain modal forms that check the value text
 * before they accept.
 */
#include "app/calculator_dialog.h"

#include <QComboBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/sketch_view.h"
#include "display/tracking.h"
#include "shell/string_lists.h"
#include "text/labels.h"
#include "text/mfs_write.h"
#include "values/expression_eval.h"
#include "values/units.h"

namespace plinthora {

namespace {

// The timer redraws the preview at this period even when there is no input.
constexpr int kPreviewRefreshMs = 250;

QString FromList(int list, int item) { return QString::fromStdString(std::string(ListString(list, item))); }

// Adapts the host's parents to the ParentNames interface that TokenText uses to spell references.
// It keeps only a reference, so the parents must outlive it; EditText makes one for each call.
class TokenNames final : public ParentNames {
 public:
  explicit TokenNames(const ExpressionParents& parents) : parents_(parents) {}
  [[nodiscard]] std::string Name(int index) const override { return parents_.Name(index); }

 private:
  const ExpressionParents& parents_;
};

}  // namespace

// A new expression: the editor starts with no tokens. The title item depends only on whether the
// kind is a function kind.
CCalcDialog::CCalcDialog(Sketch& page, ExpressionKind kind, QWidget* parent)
    : QDialog(parent), page_(page), host_(page), editor_(std::make_unique<CalculatorEditor>(host_, kind)) {
  setWindowTitle(FromList(kListMotion, IsFunctionKind(kind) ? 36 : 35));
  Build(kind);
}

// Here editor_ is made in the body, after the host has registered the parents, because the tokens'
// references are resolved through the host.
CCalcDialog::CCalcDialog(Sketch& page, SketchObject& editing, QWidget* parent)
    : QDialog(parent), page_(page), editing_(&editing), host_(page, &editing) {
  // The references of the tokens index the object's parents: they become the host's, in order.
  for (SketchObject* parent : editing.parents) (void)host_.Reference(parent);
  // An object without a calculation payload starts as a kCalculation with no tokens.
  const CalculationPayload* c = CalculationIf(editing.payload);
  const ExpressionKind kind = c != nullptr ? c->expressionKind : ExpressionKind::kCalculation;
  std::vector<ExpressionToken> tokens;
  if (c != nullptr) tokens.assign(c->tokens.begin(), c->tokens.end());
  editor_ = std::make_unique<CalculatorEditor>(host_, kind, std::move(tokens), LabelText(page, editing));
  // The title item is chosen three ways: a parameter first, then a function kind, then any other
  // object.
  setWindowTitle(FromList(kListMotion, IsParameter(editing) ? 39 : IsFunctionKind(kind) ? 38 : 37));
  Build(kind);
}

// Must run after editor_ exists, because the Refresh at its end and every connected slot read the
// editor.
void CCalcDialog::Build(ExpressionKind kind) {
  setObjectName(QStringLiteral("Calculator"));
  auto* layout = new QVBoxLayout(this);
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("preview"));
  preview_->setMinimumHeight(60);
  preview_->setWordWrap(true);
  edit_ = new QLabel(this);
  edit_->setObjectName(QStringLiteral("edit"));
  edit_->setFrameShape(QFrame::Panel);
  edit_->setFrameShadow(QFrame::Sunken);
  edit_->setMinimumHeight(28);
  layout->addWidget(preview_);
  layout->addWidget(edit_);

  auto* pad = new QGridLayout;
  // Captures pad by reference, so it is only valid inside Build. Keys take no focus, so keystrokes
  // always reach keyPressEvent; each key is recorded in keys_ so Refresh can enable it.
  auto key = [&](const QString& face, ExpressionToken token, int row, int column) {
    auto* button = new QPushButton(face, this);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, token] { Key(token); });
    pad->addWidget(button, row, column);
    keys_.push_back({button, token});
  };
  // Digits go three to a row with 7 to 9 on top. For digit 5, row = 2 − 4/3 = 1 and column = 4 % 3
  // = 1; for digit 1, row 2 and column 0.
  for (int digit = 1; digit <= 9; ++digit)
    key(QString::number(digit), static_cast<ExpressionToken>(digit), 2 - (digit - 1) / 3, (digit - 1) % 3);
  // Token values 0 to 9 are the digits themselves, just as digit d is token d above.
  key(QStringLiteral("0"), 0, 3, 0);
  key(QStringLiteral("."), kTokenDecimalPoint, 3, 1);
  key(QStringLiteral("π"), kTokenPi, 3, 2);
  key(QStringLiteral("+"), kTokenPlus, 0, 3);
  key(QStringLiteral("−"), kTokenMinus, 1, 3);
  key(QStringLiteral("×"), kTokenTimes, 2, 3);
  key(QStringLiteral("÷"), kTokenDivide, 3, 3);
  key(QStringLiteral("^"), kTokenPower, 0, 4);
  key(QStringLiteral("("), kTokenOpen, 1, 4);
  key(QStringLiteral(")"), kTokenClose, 2, 4);
  // Only function kinds get the variable key. variable_ remembers it so that Refresh can relabel
  // it for the current form.
  if (IsFunctionKind(kind)) {
    key(QStringLiteral("x"), kTokenVariable, 4, 2);
    variable_ = keys_.back().button;
  }
  // Backspace goes to the editor as a command, not through Insert, so its enabled state follows
  // its own flag.
  backspace_ = new QPushButton(QStringLiteral("←"), this);
  backspace_->setFocusPolicy(Qt::NoFocus);
  connect(backspace_, &QPushButton::clicked, this, [this] {
    editor_->Command(CalculatorCommand::kBackspace, false);
    Refresh();
  });
  pad->addWidget(backspace_, 3, 4);
  layout->addLayout(pad);
  auto* popups = new QHBoxLayout;
  // menus_ is indexed by each menu's integer value, so these four values must convert to 0 to 3.
  for (const CalculatorMenu menu :
       {CalculatorMenu::kValues, CalculatorMenu::kFunctions, CalculatorMenu::kUnits, CalculatorMenu::kEquation}) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromStdString(CalculatorMenuTitle(menu)));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMenu(new QMenu(button));
    // Each menu is rebuilt just before it is shown, so its items match the editor and the page at
    // that moment.
    connect(button->menu(), &QMenu::aboutToShow, this, [this, menu] { FillMenu(menu); });
    popups->addWidget(button);
    menus_[static_cast<int>(menu)] = button;
  }
  layout->addLayout(popups);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  // Return and Escape belong to the editor (Return is OK only when OK is enabled), never to a
  // focused button.
  for (QAbstractButton* button : buttons->buttons()) button->setFocusPolicy(Qt::NoFocus);
  // The OK press is checked against the editor's ok flag again, rather than trusting the button's
  // enabled state.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (editor_->Flags().ok) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The timer is parented to the dialog, so it stops with it; it updates only the preview, not the
  // keys.
  timer_ = new QTimer(this);
  timer_->setInterval(kPreviewRefreshMs);
  connect(timer_, &QTimer::timeout, this, [this] { preview_->setText(PreviewText()); });
  timer_->start();
  // The first Refresh sets the enabled states and texts before the dialog is ever shown.
  Refresh();
}

CCalcDialog::~CCalcDialog() = default;

// The loop runs one past the last token so the caret bar can also follow it. With three tokens,
// caret 3 puts the bar after the third token and caret 0 puts it before the first.
QString CCalcDialog::EditText() const {
  const TokenNames names(host_.Parents());
  std::string text;
  const std::vector<ExpressionToken>& tokens = editor_->Tokens();
  for (std::size_t i = 0; i <= tokens.size(); ++i) {
    if (static_cast<int>(i) == editor_->Caret()) text += "|";
    if (i < tokens.size()) text += TokenText(tokens[i], editor_->Kind(), &names);
  }
  return QString::fromStdString(text);
}

QString CCalcDialog::PreviewText() const {
  const CalculatorPreview preview = editor_->Preview();
  QString text = QString::fromStdString(preview.text);
  while (text.startsWith(QLatin1Char('\n'))) text.remove(0, 1);
  return text;
}

// Checks each key in order: digit, decimal point, minus (ahead of the other operators so it
// follows its own flag), operator, close. Every other key (π, open, the variable) follows the open
// flag.
void CCalcDialog::Refresh() {
  const CalculatorFlags& f = editor_->Flags();
  for (const KeyButton& key : keys_) {
    bool on = false;
    if (IsDigitToken(key.token)) on = f.digits;
    else if (key.token == kTokenDecimalPoint) on = f.point;
    else if (key.token == kTokenMinus) on = f.minus;
    else if (IsOperatorToken(key.token)) on = f.operators;
    else if (key.token == kTokenClose) on = f.close;
    else on = f.open;
    key.button->setEnabled(on);
  }
  for (const CalculatorMenu menu :
       {CalculatorMenu::kValues, CalculatorMenu::kFunctions, CalculatorMenu::kUnits, CalculatorMenu::kEquation})
    menus_[static_cast<int>(menu)]->setEnabled(CalculatorMenuEnabled(*editor_, menu));
  // The variable's key reads as the variable of the current form.
  if (variable_ != nullptr)
    variable_->setText(editor_->Kind() == ExpressionKind::kROfTheta
                           ? QStringLiteral("\u03B8")
                           : FromList(kListCalculator, 34 + static_cast<int>(editor_->Kind())));
  backspace_->setEnabled(f.backspace);
  ok_->setEnabled(f.ok);
  edit_->setText(EditText());
  preview_->setText(PreviewText());
}

void CCalcDialog::Key(ExpressionToken token) {
  editor_->Insert(token);
  Refresh();
}

// Clears the menu and refills it from the current items. Each action copies its item, so it stays
// valid after the list is gone.
void CCalcDialog::FillMenu(CalculatorMenu which) {
  QMenu* menu = menus_[static_cast<int>(which)]->menu();
  menu->clear();
  for (const CalculatorMenuItem& item : CalculatorMenuItems(page_, host_, *editor_, which)) {
    if (item.type == CalculatorMenuItem::Type::kSeparator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(item.text));
    action->setEnabled(item.enabled);
    if (item.type == CalculatorMenuItem::Type::kEquation) {
      action->setCheckable(true);
      action->setChecked(item.checked);
    }
    connect(action, &QAction::triggered, this, [this, item] {
      // Choosing New Parameter opens that dialog and inserts the parameter it makes, if any; every
      // choice ends with a Refresh.
      if (ChooseCalculatorItem(host_, *editor_, item) == CalculatorChoice::kNewParameter) {
        if (SketchObject* parameter = NewParameterDialog(page_, this)) (void)InsertSketchObject(host_, *editor_, *parameter);
      }
      Refresh();
    });
  }
}

// The dialog is set non-modal so that other windows still receive events and the filter can decide
// on each. The finished signal ends the loop, and the filter comes off before result() is
// returned.
int CCalcDialog::Run() {
  // Modal by hand: the dialog's own loop, with an application-wide filter that holds back input to
  // other windows except the presses that name values and functions in the page.
  setWindowModality(Qt::NonModal);
  qApp->installEventFilter(this);
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::DialogExec);
  qApp->removeEventFilter(this);
  return result();
}

// The viewport's parent must be a CZYLView on this dialog's own page. The result is false when
// nothing is hit there or the editor will not take the object that is.
bool CCalcDialog::ClickInSketch(const QPointF& viewportPoint, QWidget* viewport) {
  auto* view = viewport != nullptr ? qobject_cast<CZYLView*>(viewport->parentWidget()) : nullptr;
  if (view == nullptr || &view->Page() != &page_) return false;
  const HitResult hit = HitTest(page_, view->SketchPoint(viewportPoint), false, false);
  if (hit.object == nullptr || !InsertSketchObject(host_, *editor_, *hit.object)) return false;
  Refresh();
  return true;
}

// Only input events are judged; everything else, such as paint events, passes. Input aimed at this
// dialog or at any widget whose parent chain reaches it passes. Every other input is swallowed
// (true): left presses try to insert from the sketch, and key presses are handled as if typed into
// the dialog.
bool CCalcDialog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride: break;
    default: return false;
  }
  // Judged at the widget the event is for; the dialog's own widgets, menus and message boxes pass.
  auto* widget = qobject_cast<QWidget*>(watched);
  // While the dialog is hidden, nothing is held back.
  if (widget == nullptr || !isVisible()) return false;
  for (QObject* o = widget; o != nullptr; o = o->parent())
    if (o == this) return false;
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A double click counts as a press too; a left press that inserts nothing beeps. Other buttons
    // are swallowed silently.
    if (mouse->button() == Qt::LeftButton && !ClickInSketch(mouse->position(), widget)) QApplication::beep();
    // The press may have made the other window active: the keyboard stays with the calculator.
    activateWindow();
    raise();
  } else if (event->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
  }
  return true;
}

// Escape rejects at once and skips the Refresh. Return and Enter reach the editor as "\r" and
// accept only when it answers kAccept. A key without text goes to QDialog's own handling; any
// other text is typed as UTF-8.
void CCalcDialog::keyPressEvent(QKeyEvent* event) {
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  switch (event->key()) {
    case Qt::Key_Left: editor_->Command(CalculatorCommand::kLeft, shift); break;
    case Qt::Key_Right: editor_->Command(CalculatorCommand::kRight, shift); break;
    case Qt::Key_Home: editor_->Command(CalculatorCommand::kHome, shift); break;
    case Qt::Key_End: editor_->Command(CalculatorCommand::kEnd, shift); break;
    case Qt::Key_Delete: editor_->Command(CalculatorCommand::kDelete, false); break;
    case Qt::Key_Backspace: editor_->Command(CalculatorCommand::kBackspace, false); break;
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (editor_->Type("\r") == CalculatorTyped::kAccept) accept();
      break;
    default: {
      const QByteArray typed = event->text().toUtf8();
      if (typed.isEmpty()) return QDialog::keyPressEvent(event);
      (void)editor_->Type(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
      break;
    }
  }
  Refresh();
}

// The parents are the host's objects in host order, which is the order the token references index.
ExpressionDraft CCalcDialog::Draft() const {
  ExpressionDraft draft;
  draft.kind = editor_->Kind();
  draft.tokens = editor_->Tokens();
  draft.parents = host_.Objects();
  return draft;
}

// An edit passes true for an interactive edit; otherwise a new calculation is made from the draft.
CalculationOutcome CCalcDialog::Make() {
  const ExpressionDraft draft = Draft();
  if (editing_ != nullptr) return EditCalculation(page_, *editing_, draft, true);
  return NewCalculation(page_, draft);
}

// Starts with the name "t1" and the value 1. The combo's order (none, angle, distance) must match
// kUnits below. The page's unit settings are clamped to 0 to 2 before they pick names from the
// units list.
SketchObject* NewParameterDialog(Sketch& page, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("NewParameter"));
  dialog.setWindowTitle(FromList(kListCalculator, 56).remove(QStringLiteral("...")));
  auto* form = new QFormLayout(&dialog);
  auto* name = new QLineEdit(QStringLiteral("t1"), &dialog);
  auto* value = new QLineEdit(QStringLiteral("1"), &dialog);
  auto* unit = new QComboBox(&dialog);
  unit->addItem(QObject::tr("none"));
  unit->addItem(FromList(kListUnits, 6 + std::clamp(page.options.angleUnit, 0, 2)));
  unit->addItem(FromList(kListUnits, 3 + std::clamp(page.options.distanceUnit, 0, 2)));
  form->addRow(QObject::tr("Name:"), name);
  form->addRow(QObject::tr("Value:"), value);
  form->addRow(QObject::tr("Units:"), unit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  // The value text must parse before the form accepts. It is parsed again after exec, so a text
  // that fails then still gives null.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (TextToValue(value->text().toStdString())) dialog.accept();
    else QMessageBox::warning(&dialog, QObject::tr("Value Needed"), QObject::tr("Please enter a valid expression."));
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  const std::optional<double> number = TextToValue(value->text().toStdString());
  if (!number) return nullptr;
  static constexpr NumberUnit kUnits[] = {NumberUnit::kNone, NumberUnit::kAngle, NumberUnit::kDistance};
  const CalculationOutcome outcome =
      NewParameter(page, name->text().toStdString(), *number, kUnits[std::clamp(unit->currentIndex(), 0, 2)]);
  return outcome.object;
}

// Returns kErrCancelled for an object that is not a parameter with a calculation payload, as well
// as for Cancel.
Result EditParameterDialog(Sketch& page, SketchObject& parameter, const QString& title, QWidget* parent) {
  const CalculationPayload* c = CalculationIf(parameter.payload);
  if (c == nullptr || !IsParameter(parameter)) return kErrCancelled;
  // The value in the parameter's own unit, as the document shows it.
  const Dimension& d = c->compiled.dimension;
  // A value with distance power 1 is shown in the page's distance unit and one with angle power 1
  // in its angle unit; any other dimension shows the raw value.
  const double shown = d.distancePower == 1 ? ToDistanceUnitsOf(c->value, page.options.distanceUnit)
                       : d.anglePower == 1  ? ToAngleUnitsOf(c->value, page.options.angleUnit, false)
                                            : c->value;
  const std::string oldName = LabelText(page, parameter);
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("EditParameter"));
  dialog.setWindowTitle(title.endsWith(QStringLiteral("...")) ? title.chopped(3) : title);
  auto* form = new QFormLayout(&dialog);
  auto* name = new QLineEdit(QString::fromStdString(oldName), &dialog);
  // A parameter with no value shows an empty field; otherwise the number is shown with up to 9
  // significant digits.
  auto* value = new QLineEdit(c->hasValue ? QString::number(shown, 'g', 9) : QString(), &dialog);
  name->setObjectName(QStringLiteral("name"));
  value->setObjectName(QStringLiteral("value"));
  form->addRow(QObject::tr("Name:"), name);
  form->addRow(QObject::tr("Value:"), value);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (TextToValue(value->text().toStdString())) dialog.accept();
    else QMessageBox::warning(&dialog, QObject::tr("Value Needed"), QObject::tr("Please enter a valid expression."));
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  value->setFocus();
  value->selectAll();
  if (dialog.exec() != QDialog::Accepted) return kErrCancelled;
  const std::optional<double> number = TextToValue(value->text().toStdString());
  if (!number) return kErrCancelled;
  Result result = kErrCancelled;
  // The value is set when there was none or the entered number differs from the shown, converted
  // one; otherwise result stays kErrCancelled.
  if (!c->hasValue || *number != shown) result = SetParameterValue(page, parameter, *number);
  const std::string newName = name->text().toStdString();
  // A rename happens only when setting the value did not fail. If only the name changed, its
  // result stands alone; if both changed, the two results are accumulated.
  if (!IsFailure(result) && !newName.empty() && newName != oldName) {
    const Result renamed = SetUserLabel(page, parameter, newName);
    result = result == kErrCancelled ? renamed : ErrorAccumulate(result, renamed);
  }
  return result;
}

}  // namespace plinthora
