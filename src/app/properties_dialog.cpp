#include "app/properties_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/style_dialogs.h"
#include "core/sketch.h"
#include "geometry/path_types.h"
#include "values/coordinate_systems.h"
#include "text/descriptions.h"
#include "text/text_style_commands.h"

namespace plinthora {

CPropertiesDialog::CPropertiesDialog(Sketch& page, SketchObject& object, const QString& title, QWidget* parent)
    : QDialog(parent), page_(page), object_(object), properties_(ReadProperties(page, object)) {
  setWindowTitle(title);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(ObjectPage(), QStringLiteral("Object"));
  if (properties_.labelPage) tabs->addTab(LabelPage(), QStringLiteral("Label"));
  if (properties_.buttonPage) {
    QString buttonTitle;
    if (QWidget* page = ButtonPage(buttonTitle)) tabs->addTab(page, buttonTitle);
    if (!properties_.animateObjects.empty()) tabs->addTab(AnimatePage(), QStringLiteral("Animate"));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  resize(420, sizeHint().height());
}

QWidget* CPropertiesDialog::ObjectPage() {
  auto* page = new QWidget(this);
  auto* description = new QLabel(QString::fromStdString(properties_.description), page);
  description->setWordWrap(true);
  description->setTextInteractionFlags(Qt::TextSelectableByMouse);
  description->setMinimumHeight(48);
  auto* parents = new QPushButton(QStringLiteral("&Parents"), page);
  auto* children = new QPushButton(QStringLiteral("&Children"), page);
  AddRelativesMenu(parents, properties_.parents);
  AddRelativesMenu(children, properties_.children);
  hidden_ = new QCheckBox(QStringLiteral("&Hidden"), page);
  hidden_->setChecked(properties_.hidden);
  selectable_ = new QCheckBox(QStringLiteral("&Arrow Selectable"), page);
  selectable_->setChecked(properties_.selectable);
  auto* relatives = new QHBoxLayout;
  relatives->addWidget(parents);
  relatives->addWidget(children);
  relatives->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(description);
  layout->addLayout(relatives);
  layout->addWidget(hidden_);
  layout->addWidget(selectable_);
  layout->addStretch();
  return page;
}

// A menu of the relatives by name; choosing one closes the dialog (keeping its changes) so that
// the relative's pages open next.
void CPropertiesDialog::AddRelativesMenu(QPushButton* button, const std::vector<SketchObject*>& relatives) {
  if (relatives.empty()) {
    button->setEnabled(false);
    return;
  }
  auto* menu = new QMenu(button);
  for (SketchObject* relative : relatives) {
    QAction* action = menu->addAction(QString::fromStdString(ObjectNameWithKind(page_, *relative, 0)));
    connect(action, &QAction::triggered, this, [this, relative] {
      goTo_ = relative;
      accept();
    });
  }
  button->setMenu(menu);
}

QWidget* CPropertiesDialog::LabelPage() {
  auto* page = new QWidget(this);
  label_ = new QLineEdit(QString::fromStdString(properties_.label), page);
  labelShown_ = new QCheckBox(QStringLiteral("&Show Label"), page);
  labelShown_->setChecked(properties_.labelShown);
  useLabel_ = new QCheckBox(QString::fromStdString(properties_.useLabelText), page);
  useLabel_->setChecked(properties_.useLabel);
  auto* style = new QPushButton(QStringLiteral("S&tyle..."), page);
  connect(style, &QPushButton::clicked, this, [this] {
    const MfsStyle current = labelStyle_ ? CombineStyles(object_.textStyle, *labelStyle_) : object_.textStyle;
    if (std::optional<MfsStyle> chosen = AskTextStyle(current, QStringLiteral("Text Style"), this)) {
      labelStyle_ = labelStyle_ ? CombineStyles(*labelStyle_, *chosen) : *chosen;
    }
  });
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Label:"), label_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(labelShown_);
  layout->addWidget(useLabel_);
  // A button carries its label on its face.
  labelShown_->setVisible(!properties_.buttonPage);
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(style);
  styleRow->addStretch();
  layout->addLayout(styleRow);
  layout->addStretch();
  return page;
}

namespace {

QRadioButton* Choice(QButtonGroup* group, const QString& text, int id, QLayout* layout) {
  auto* button = new QRadioButton(text);
  group->addButton(button, id);
  layout->addWidget(button);
  return button;
}

QDoubleSpinBox* Seconds(double value) {
  auto* box = new QDoubleSpinBox;
  box->setRange(0, kPresentMaxTime / 10.0);  // times are kept in tenths of a second
  box->setDecimals(1);
  box->setSuffix(QStringLiteral(" seconds"));
  box->setValue(value);
  return box;
}

}  // namespace

QWidget* CPropertiesDialog::ButtonPage(QString& title) {
  const ButtonSettings& b = properties_.button;
  const auto subtype = static_cast<ButtonSubtype>(b.subtype);
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  choice_ = new QButtonGroup(page);
  switch (subtype) {
    case ButtonSubtype::kHide:
    case ButtonSubtype::kShow: {
      title = QStringLiteral("Hide/Show");
      auto* box = new QGroupBox(QStringLiteral("Action:"), page);
      auto* rows = new QVBoxLayout(box);
      Choice(choice_, QStringLiteral("Always &Show Objects"), 1, rows);
      Choice(choice_, QStringLiteral("Always &Hide Objects"), 0, rows);
      Choice(choice_, QStringLiteral("&Toggle Between Hide and Show"), 2, rows);
      choice_->button((b.options & kButtonToggle) != 0 ? 2 : b.subtype)->setChecked(true);
      layout->addWidget(box);
      selectAfter_ = new QCheckBox(QStringLiteral("Select &Objects After Showing"), page);
      selectAfter_->setChecked((b.options & kButtonSelectAfterShow) != 0);
      fade_ = new QCheckBox(QStringLiteral("&Fade Objects In or Out"), page);
      fade_->setChecked((b.options & kButtonFade) != 0);
      layout->addWidget(selectAfter_);
      layout->addWidget(fade_);
      const auto enable = [this] { selectAfter_->setEnabled(choice_->checkedId() != 0); };
      connect(choice_, &QButtonGroup::idClicked, this, enable);
      enable();
      break;
    }
    case ButtonSubtype::kMove: {
      title = QStringLiteral("Move");
      speed_ = new QComboBox(page);
      for (const char* name : {"slow", "medium", "fast", "instant"}) speed_->addItem(QString::fromLatin1(name));
      speed_->setCurrentIndex(std::clamp<int>(b.options, 0, 3));
      auto* form = new QFormLayout;
      form->addRow(QStringLiteral("Speed"), speed_);
      layout->addLayout(form);
      auto* box = new QGroupBox(QStringLiteral("If Destination Point Moves After Starting:"), page);
      auto* rows = new QVBoxLayout(box);
      follow_ = new QButtonGroup(page);
      Choice(follow_, QStringLiteral("&Follow Moving Destination"), 0, rows);
      Choice(follow_, QStringLiteral("&Move Toward Initial Destination"), 1, rows);
      follow_->button((b.time & kMoveTowardInitial) != 0 ? 1 : 0)->setChecked(true);
      layout->addWidget(box);
      const auto enable = [this, box] { box->setEnabled(speed_->currentIndex() != 3); };
      connect(speed_, &QComboBox::currentIndexChanged, this, enable);
      enable();
      break;
    }
    case ButtonSubtype::kScroll: {
      title = QStringLiteral("Scroll");
      auto* box = new QGroupBox(QStringLiteral("Scroll Point To: "), page);
      auto* rows = new QVBoxLayout(box);
      Choice(choice_, QStringLiteral("&Top Left of Window"), 0, rows);
      Choice(choice_, QStringLiteral("&Center of Window"), 1, rows);
      choice_->button(b.options == 1 ? 1 : 0)->setChecked(true);
      layout->addWidget(box);
      break;
    }
    case ButtonSubtype::kPageLink:
    case ButtonSubtype::kUrlLink: {
      title = QStringLiteral("Link");
      auto* box = new QGroupBox(QStringLiteral("Link To:"), page);
      auto* rows = new QVBoxLayout(box);
      QRadioButton* toPage = Choice(choice_, QStringLiteral("&Page:"), 5, rows);
      pageMenu_ = new QComboBox(box);
      if (properties_.documentPages < 2) {
        pageMenu_->addItem(QStringLiteral("This document has only one page."));
        pageMenu_->setEnabled(false);
        toPage->setEnabled(false);
      } else {
        for (std::size_t i = 0; i < properties_.documentPages; ++i) pageMenu_->addItem(QString::number(i + 1));
        pageMenu_->setCurrentIndex(std::clamp<int>(b.target, 0, static_cast<int>(properties_.documentPages) - 1));
      }
      rows->addWidget(pageMenu_);
      auto* target = new QComboBox(box);
      target->addItem(QStringLiteral("(None)"));
      auto* targetRow = new QFormLayout;
      targetRow->addRow(QStringLiteral("&Button on page:"), target);
      rows->addLayout(targetRow);
      Choice(choice_, QStringLiteral("&URL"), 6, rows);
      url_ = new QLineEdit(QString::fromStdString(b.url), box);
      rows->addWidget(url_);
      choice_->button(b.subtype)->setChecked(true);
      layout->addWidget(box);
      break;
    }
    case ButtonSubtype::kPresent: {
      title = QStringLiteral("Presentation");
      const bool sequential = (b.options & kPresentSequential) != 0;
      if (properties_.buttonActions == 1) {
        layout->addWidget(new QLabel(QStringLiteral("This button presents a single action."), page));
      } else {
        auto* box = new QGroupBox(QStringLiteral("Present Actions"), page);
        auto* rows = new QVBoxLayout(box);
        Choice(choice_, QStringLiteral("Simultaneously"), 0, rows);
        Choice(choice_, QStringLiteral("Sequentially"), 1, rows);
        choice_->button(sequential ? 1 : 0)->setChecked(true);
        layout->addWidget(box);
      }
      auto* beforeBox = new QGroupBox(QStringLiteral("Before Starting"), page);
      auto* beforeRows = new QVBoxLayout(beforeBox);
      const char* beforeTexts[] = {"Deselect All Objects", "Stop Any Motions", "Erase Any Traces"};
      const std::int16_t beforeBits[] = {kPresentDeselect, kPresentStopMotions, kPresentEraseTraces};
      for (std::size_t i = 0; i < before_.size(); ++i) {
        before_[i] = new QCheckBox(QString::fromLatin1(beforeTexts[i]), beforeBox);
        before_[i]->setChecked((b.options & beforeBits[i]) != 0);
        beforeRows->addWidget(before_[i]);
      }
      layout->addWidget(beforeBox);
      auto* stopBox = new QGroupBox(QStringLiteral("Stop After"), page);
      auto* stopRows = new QVBoxLayout(stopBox);
      stopAfter_ = new QButtonGroup(page);
      Choice(stopAfter_, QStringLiteral("Last Action Stops"), 0, stopRows);
      Choice(stopAfter_, QStringLiteral("First Action Stops"), kPresentFirstStops, stopRows);
      Choice(stopAfter_, QStringLiteral("Elapsed Time"), kPresentElapsed, stopRows);
      const int mode = b.options & kPresentStopMask;
      (stopAfter_->button(mode) != nullptr ? stopAfter_->button(mode) : stopAfter_->button(0))->setChecked(true);
      seconds_ = Seconds(sequential ? 0 : b.time / 10.0);
      stopRows->addWidget(seconds_);
      layout->addWidget(stopBox);
      auto* pauseRow = new QFormLayout;
      pause_ = Seconds(sequential ? b.time / 10.0 : 0);
      pauseRow->addRow(QStringLiteral("Pause Between Actions"), pause_);
      layout->addLayout(pauseRow);
      const auto enable = [this, stopBox] {
        const bool seq = choice_->checkedId() == 1;
        stopBox->setEnabled(!seq);
        pause_->setEnabled(seq);
        seconds_->setEnabled(!seq && stopAfter_->checkedId() == kPresentElapsed);
      };
      connect(choice_, &QButtonGroup::idClicked, this, enable);
      connect(stopAfter_, &QButtonGroup::idClicked, this, enable);
      if (properties_.buttonActions == 1) {
        // Without a choice of mode the page keeps the button's own.
        auto* keep = new QRadioButton(page);
        keep->hide();
        choice_->addButton(keep, sequential ? 1 : 0);
        keep->setChecked(true);
      }
      enable();
      break;
    }
    case ButtonSubtype::kAnimate:
      delete page;
      choice_ = nullptr;
      return nullptr;
  }
  layout->addStretch();
  return page;
}

ButtonSettings CPropertiesDialog::WantedButton() const {
  ButtonSettings b = properties_.button;
  switch (static_cast<ButtonSubtype>(b.subtype)) {
    case ButtonSubtype::kHide:
    case ButtonSubtype::kShow: {
      const int action = choice_->checkedId();
      std::int16_t options = 0;
      if (action == 2) options |= kButtonToggle;
      if (selectAfter_->isChecked()) options |= kButtonSelectAfterShow;
      if (fade_->isChecked()) options |= kButtonFade;
      b.options = options;
      // A toggle keeps its present action; EditButton lets it follow the targets.
      if (action != 2) b.subtype = action;
      break;
    }
    case ButtonSubtype::kMove:
      b.options = static_cast<std::int16_t>(speed_->currentIndex());
      b.time = static_cast<std::int16_t>((b.time & ~kMoveTowardInitial) | (follow_->checkedId() == 1 ? kMoveTowardInitial : 0));
      break;
    case ButtonSubtype::kScroll: b.options = static_cast<std::int16_t>(choice_->checkedId() == 1 ? 1 : 0); break;
    case ButtonSubtype::kPageLink:
    case ButtonSubtype::kUrlLink:
      b.subtype = choice_->checkedId() == 5 ? 5 : 6;
      if (b.subtype == 5) b.target = pageMenu_->currentIndex();
      b.url = url_->text().trimmed().toStdString();
      break;
    case ButtonSubtype::kPresent: {
      const bool sequential = choice_->checkedId() == 1;
      std::int16_t options = sequential ? kPresentSequential : 0;
      const std::int16_t beforeBits[] = {kPresentDeselect, kPresentStopMotions, kPresentEraseTraces};
      for (std::size_t i = 0; i < before_.size(); ++i)
        if (before_[i]->isChecked()) options |= beforeBits[i];
      if (!sequential) options |= static_cast<std::int16_t>(stopAfter_->checkedId());
      b.options = options;
      const double seconds = sequential ? pause_->value() : seconds_->value();
      b.time = static_cast<std::int16_t>(std::clamp<long>(std::lround(seconds * 10), 0, kPresentMaxTime));
      break;
    }
    case ButtonSubtype::kAnimate: break;
  }
  return b;
}

QWidget* CPropertiesDialog::AnimatePage() {
  animate_ = properties_.animateTargets;
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Animate:"), page));
  auto* list = new QListWidget(page);
  for (const std::string& sentence : properties_.animateSentences) list->addItem(QString::fromStdString(sentence));
  layout->addWidget(list);
  auto* form = new QFormLayout;
  auto* direction = new QComboBox(page);
  auto* once = new QCheckBox(QStringLiteral("Once Only"), page);
  auto* speed = new QComboBox(page);
  speed->addItems({QStringLiteral("slow"), QStringLiteral("medium"), QStringLiteral("fast")});
  form->addRow(QStringLiteral("&Direction:"), direction);
  form->addRow(QString(), once);
  form->addRow(QStringLiteral("&Speed:"), speed);
  layout->addLayout(form);
  auto* note = new QLabel(page);
  note->setWordWrap(true);
  layout->addWidget(note);
  // Fills the controls for the chosen target; targets without settings of their own say why.
  const auto show = [this, list, direction, once, speed, note] {
    const int row = list->currentRow();
    const bool valid = row >= 0 && static_cast<std::size_t>(row) < animate_.size();
    SketchObject* target = valid ? properties_.animateObjects[static_cast<std::size_t>(row)] : nullptr;
    const bool onPath = target != nullptr && target->construction == Construction::kPointOnPath;
    const bool round = onPath && target->Parent(0) != nullptr &&
                       (PathTypeOf(*target->Parent(0)) == kPathCircle || PathTypeOf(*target->Parent(0)) == kPathArc);
    const QSignalBlocker b1(direction), b2(once), b3(speed);
    direction->clear();
    direction->addItems(round ? QStringList{QStringLiteral("counter-clockwise"), QStringLiteral("clockwise"),
                                            QStringLiteral("bidirectional"), QStringLiteral("random")}
                              : QStringList{QStringLiteral("forward"), QStringLiteral("backward"),
                                            QStringLiteral("bidirectional"), QStringLiteral("random")});
    direction->setEnabled(onPath);
    once->setEnabled(onPath);
    speed->setEnabled(valid && target->objectClass == ObjectClass::kPoint);
    note->clear();
    if (!valid) return;
    direction->setCurrentIndex(static_cast<int>(animate_[static_cast<std::size_t>(row)].direction));
    once->setChecked(animate_[static_cast<std::size_t>(row)].once);
    speed->setCurrentIndex(animate_[static_cast<std::size_t>(row)].speed);
    if (target->construction == Construction::kFree) note->setText(QStringLiteral("This independent point animates freely in the plane."));
    else if (IsAnimatableUnitPoint(*target)) note->setText(QStringLiteral("This unit point animates along its axis."));
    else if (target->objectClass == ObjectClass::kPoint && !onPath) note->setText(QStringLiteral("This dependent point animates its parents."));
  };
  // Keeps the edited settings and the chosen target's sentence up to date.
  const auto changed = [this, list, direction, once, speed] {
    const int row = list->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= animate_.size()) return;
    AnimateTarget& t = animate_[static_cast<std::size_t>(row)];
    t.direction = static_cast<MotionDirection>(std::max(0, direction->currentIndex()));
    t.once = once->isChecked();
    t.speed = std::max(0, speed->currentIndex());
    list->item(row)->setText(QString::fromStdString(
        AnimateTargetSentence(page_, *properties_.animateObjects[static_cast<std::size_t>(row)], t)));
  };
  connect(list, &QListWidget::currentRowChanged, this, show);
  connect(direction, &QComboBox::currentIndexChanged, this, changed);
  connect(speed, &QComboBox::currentIndexChanged, this, changed);
  connect(once, &QCheckBox::toggled, this, changed);
  list->setCurrentRow(0);
  show();
  return page;
}

Result CPropertiesDialog::Apply() {
  ObjectProperties wanted = properties_;
  if (!animate_.empty()) wanted.animateTargets = animate_;
  if (properties_.buttonPage && choice_ != nullptr && static_cast<ButtonSubtype>(properties_.button.subtype) != ButtonSubtype::kAnimate)
    wanted.button = WantedButton();
  wanted.hidden = hidden_->isChecked();
  wanted.selectable = selectable_->isChecked();
  if (label_ != nullptr) {
    wanted.label = label_->text().trimmed().toStdString();
    wanted.labelShown = labelShown_->isChecked();
    wanted.useLabel = useLabel_->isChecked();
  }
  Result result = ApplyProperties(page_, object_, wanted);
  if (labelStyle_ && !labelStyle_->IsEmpty()) {
    // The style commands work on the selection: the object alone, as when it was chosen.
    DeselectAll(page_);
    if (object_.IsShown() && object_.selectable != 0) Select(page_, object_);
    const Result styled = ApplyTextStyle(page_, *labelStyle_);
    if (IsFailure(styled)) return styled;
    if (result == kErrCancelled) result = kOk;
  }
  return result;
}

}  // namespace plinthora
