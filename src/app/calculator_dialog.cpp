#include "app/calculator_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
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

#include "shell/string_lists.h"
#include "text/labels.h"
#include "text/mfs_write.h"
#include "values/expression_eval.h"
#include "values/units.h"

namespace plinthora {

namespace {

constexpr int kPreviewRefreshMs = 250;

QString FromList(int list, int item) { return QString::fromStdString(std::string(ListString(list, item))); }

class TokenNames final : public ParentNames {
 public:
  explicit TokenNames(const ExpressionParents& parents) : parents_(parents) {}
  [[nodiscard]] std::string Name(int index) const override { return parents_.Name(index); }

 private:
  const ExpressionParents& parents_;
};

}  // namespace

CCalcDialog::CCalcDialog(Sketch& page, ExpressionKind kind, QWidget* parent)
    : QDialog(parent), page_(page), host_(page), editor_(std::make_unique<CalculatorEditor>(host_, kind)) {
  setWindowTitle(FromList(kListMotion, IsFunctionKind(kind) ? 36 : 35));
  Build(kind);
}

CCalcDialog::CCalcDialog(Sketch& page, SketchObject& editing, QWidget* parent)
    : QDialog(parent), page_(page), editing_(&editing), host_(page, &editing) {
  // The references of the tokens index the object's parents: they become the host's, in order.
  for (SketchObject* parent : editing.parents) (void)host_.Reference(parent);
  const CalculationPayload* c = CalculationIf(editing.payload);
  const ExpressionKind kind = c != nullptr ? c->expressionKind : ExpressionKind::kCalculation;
  std::vector<ExpressionToken> tokens;
  if (c != nullptr) tokens.assign(c->tokens.begin(), c->tokens.end());
  editor_ = std::make_unique<CalculatorEditor>(host_, kind, std::move(tokens), LabelText(page, editing));
  setWindowTitle(FromList(kListMotion, IsParameter(editing) ? 39 : IsFunctionKind(kind) ? 38 : 37));
  Build(kind);
}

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
  auto key = [&](const QString& face, ExpressionToken token, int row, int column) {
    auto* button = new QPushButton(face, this);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, token] { Key(token); });
    pad->addWidget(button, row, column);
    keys_.push_back({button, token});
  };
  for (int digit = 1; digit <= 9; ++digit)
    key(QString::number(digit), static_cast<ExpressionToken>(digit), 2 - (digit - 1) / 3, (digit - 1) % 3);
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
  if (IsFunctionKind(kind)) key(QStringLiteral("x"), kTokenVariable, 4, 2);
  backspace_ = new QPushButton(QStringLiteral("←"), this);
  backspace_->setFocusPolicy(Qt::NoFocus);
  connect(backspace_, &QPushButton::clicked, this, [this] {
    editor_->Command(CalculatorCommand::kBackspace, false);
    Refresh();
  });
  pad->addWidget(backspace_, 3, 4);
  values_ = new QToolButton(this);
  values_->setText(tr("&Values"));
  values_->setPopupMode(QToolButton::InstantPopup);
  values_->setMenu(new QMenu(values_));
  connect(values_->menu(), &QMenu::aboutToShow, this, &CCalcDialog::FillValuesMenu);
  pad->addWidget(values_, 4, 0, 1, 2);
  layout->addLayout(pad);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (editor_->Flags().ok) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  timer_ = new QTimer(this);
  timer_->setInterval(kPreviewRefreshMs);
  connect(timer_, &QTimer::timeout, this, [this] { preview_->setText(PreviewText()); });
  timer_->start();
  Refresh();
}

CCalcDialog::~CCalcDialog() = default;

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
  values_->setEnabled(f.open);
  backspace_->setEnabled(f.backspace);
  ok_->setEnabled(f.ok);
  edit_->setText(EditText());
  preview_->setText(PreviewText());
}

void CCalcDialog::Key(ExpressionToken token) {
  editor_->Insert(token);
  Refresh();
}

void CCalcDialog::FillValuesMenu() {
  QMenu* menu = values_->menu();
  menu->clear();
  for (SketchObject* object : host_.Values()) {
    QAction* action = menu->addAction(QString::fromStdString(LabelText(page_, *object)));
    connect(action, &QAction::triggered, this, [this, object] {
      const int index = host_.Reference(object);
      if (index >= 0) Key(ReferenceToken(index));
    });
  }
  if (!host_.Functions().empty()) menu->addSeparator();
  for (SketchObject* function : host_.Functions()) {
    QAction* action = menu->addAction(QString::fromStdString(LabelText(page_, *function)));
    connect(action, &QAction::triggered, this, [this, function] {
      const int index = host_.Reference(function);
      if (index >= 0) Key(ApplicationToken(index));
    });
  }
  menu->addSeparator();
  connect(menu->addAction(QStringLiteral("π")), &QAction::triggered, this, [this] { Key(kTokenPi); });
  connect(menu->addAction(QStringLiteral("e")), &QAction::triggered, this, [this] { Key(kTokenE); });
}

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

CalculationOutcome CCalcDialog::Make() {
  ExpressionDraft draft;
  draft.kind = editor_->Kind();
  draft.tokens = editor_->Tokens();
  draft.parents = host_.Objects();
  if (editing_ != nullptr) return EditCalculation(page_, *editing_, draft, true);
  return NewCalculation(page_, draft);
}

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

Result EditParameterDialog(Sketch& page, SketchObject& parameter, const QString& title, QWidget* parent) {
  const CalculationPayload* c = CalculationIf(parameter.payload);
  if (c == nullptr || !IsParameter(parameter)) return kErrCancelled;
  // The value in the parameter's own unit, as the document shows it.
  const Dimension& d = c->compiled.dimension;
  const double shown = d.distancePower == 1 ? ToDistanceUnitsOf(c->value, page.options.distanceUnit)
                       : d.anglePower == 1  ? ToAngleUnitsOf(c->value, page.options.angleUnit, false)
                                            : c->value;
  const std::string oldName = LabelText(page, parameter);
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("EditParameter"));
  dialog.setWindowTitle(title.endsWith(QStringLiteral("...")) ? title.chopped(3) : title);
  auto* form = new QFormLayout(&dialog);
  auto* name = new QLineEdit(QString::fromStdString(oldName), &dialog);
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
  if (!c->hasValue || *number != shown) result = SetParameterValue(page, parameter, *number);
  const std::string newName = name->text().toStdString();
  if (!IsFailure(result) && !newName.empty() && newName != oldName) {
    const Result renamed = SetUserLabel(page, parameter, newName);
    result = result == kErrCancelled ? renamed : ErrorAccumulate(result, renamed);
  }
  return result;
}

}  // namespace plinthora
