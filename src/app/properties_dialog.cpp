/*
 * Runs an object's Properties dialog over a snapshot of its properties taken once by
 * ReadProperties. Tabs are built from that snapshot: Object always, Label when the snapshot asks
 * for it, and for buttons a subtype page plus an Animate page when there are animate targets. The
 * controls edit only the dialog's own state. Apply gathers them into a copy of the snapshot,
 * passes it to ApplyProperties, and then applies any chosen label text style through the
 * selection. The Animate page works on its own copy of the targets, animate_, kept current by
 * AnimateTargetChanged. Choosing a relative from the Object page accepts the dialog and records it
 * in goTo_.
 */
#include "app/properties_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QLocale>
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

// page_ and object_ are references, so the sketch and the object must outlive the dialog.
CPropertiesDialog::CPropertiesDialog(Sketch& page, SketchObject& object, const QString& title, QWidget* parent)
    : QDialog(parent), page_(page), object_(object), properties_(ReadProperties(page, object)) {
  setWindowTitle(title);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(ObjectPage(), QStringLiteral("Object"));
  if (properties_.labelPage) tabs->addTab(LabelPage(), QStringLiteral("Label"));
  if (properties_.buttonPage) {
    QString buttonTitle;
    // ButtonPage returns null for animate buttons, which then get no subtype tab.
    if (QWidget* page = ButtonPage(buttonTitle)) tabs->addTab(page, buttonTitle);
    if (!properties_.animateObjects.empty()) tabs->addTab(AnimatePage(), QStringLiteral("Animate"));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  // Width fixed at 420; height taken from the laid-out contents.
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
  // A button with no relatives is disabled and gets no menu.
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

// label_ is created only here, so Apply treats a null label_ as meaning there is no Label page and
// keeps the label fields as read.
QWidget* CPropertiesDialog::LabelPage() {
  auto* page = new QWidget(this);
  label_ = new QLineEdit(QString::fromStdString(properties_.label), page);
  labelShown_ = new QCheckBox(QStringLiteral("&Show Label"), page);
  labelShown_->setChecked(properties_.labelShown);
  useLabel_ = new QCheckBox(QString::fromStdString(properties_.useLabelText), page);
  useLabel_->setChecked(properties_.useLabel);
  auto* style = new QPushButton(QStringLiteral("S&tyle..."), page);
  connect(style, &QPushButton::clicked, this, [this] {
    // Opens the picker on the object's style combined with any style already chosen in this
    // dialog. A new choice is merged onto the earlier one, so several visits add up.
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

// Adds a radio button to a group under the given id and to a layout. The layout gives the button
// its parent.
QRadioButton* Choice(QButtonGroup* group, const QString& text, int id, QLayout* layout) {
  auto* button = new QRadioButton(text);
  group->addButton(button, id);
  layout->addWidget(button);
  return button;
}

// For example, 2.5 seconds shown here is stored as 25 tenths by WantedButton.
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
  // choice_ is shared by the hide/show, scroll, link and presentation pages. Its ids mean
  // different things on each page, and WantedButton reads them by subtype.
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
      // With the toggle bit set, id 2 is checked. Otherwise the id equal to the subtype number is
      // checked, so ids 0 and 1 are the subtype values WantedButton writes back.
      choice_->button((b.options & kButtonToggle) != 0 ? 2 : b.subtype)->setChecked(true);
      layout->addWidget(box);
      selectAfter_ = new QCheckBox(QStringLiteral("Select &Objects After Showing"), page);
      selectAfter_->setChecked((b.options & kButtonSelectAfterShow) != 0);
      fade_ = new QCheckBox(QStringLiteral("&Fade Objects In or Out"), page);
      fade_->setChecked((b.options & kButtonFade) != 0);
      layout->addWidget(selectAfter_);
      layout->addWidget(fade_);
      // Selecting after showing is disabled while Always Hide (id 0) is chosen.
      const auto enable = [this] { selectAfter_->setEnabled(choice_->checkedId() != 0); };
      connect(choice_, &QButtonGroup::idClicked, this, enable);
      enable();
      break;
    }
    case ButtonSubtype::kMove: {
      title = QStringLiteral("Move");
      speed_ = new QComboBox(page);
      for (const char* name : {"slow", "medium", "fast", "instant"}) speed_->addItem(QString::fromLatin1(name));
      // Speed is stored in options as an index from 0 to 3, where 3 is "instant".
      speed_->setCurrentIndex(std::clamp<int>(b.options, 0, 3));
      auto* form = new QFormLayout;
      form->addRow(QStringLiteral("Speed"), speed_);
      layout->addLayout(form);
      auto* box = new QGroupBox(QStringLiteral("If Destination Point Moves After Starting:"), page);
      auto* rows = new QVBoxLayout(box);
      follow_ = new QButtonGroup(page);
      Choice(follow_, QStringLiteral("&Follow Moving Destination"), 0, rows);
      Choice(follow_, QStringLiteral("&Move Toward Initial Destination"), 1, rows);
      // The follow choice is one bit of the time field.
      follow_->button((b.time & kMoveTowardInitial) != 0 ? 1 : 0)->setChecked(true);
      layout->addWidget(box);
      // The destination choice is disabled while "instant" (index 3) is chosen.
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
      // An options value of 1 means the window's centre; any other value shows top left.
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
      // With fewer than two pages, the page link is disabled and the menu shows a note instead of
      // page numbers.
      if (properties_.documentPages < 2) {
        pageMenu_->addItem(QStringLiteral("This document has only one page."));
        pageMenu_->setEnabled(false);
        toPage->setEnabled(false);
      } else {
        for (std::size_t i = 0; i < properties_.documentPages; ++i) pageMenu_->addItem(QString::number(i + 1));
        // The stored target is clamped into the page range, so a stale target shows the nearest
        // page.
        pageMenu_->setCurrentIndex(std::clamp<int>(b.target, 0, static_cast<int>(properties_.documentPages) - 1));
      }
      rows->addWidget(pageMenu_);
      arrival_ = new QComboBox(box);
      auto* targetRow = new QFormLayout;
      targetRow->addRow(QStringLiteral("&Button on page:"), arrival_);
      rows->addLayout(targetRow);
      // The buttons of the chosen page; the one chosen is pressed when the link arrives there.
      const auto listButtons = [this](int time) {
        // Blocks arrival_'s signals while its list is rebuilt.
        const QSignalBlocker quiet(arrival_);
        arrival_->clear();
        arrival_->addItem(QStringLiteral("(None)"));
        // The page is -1 when there is only one page. Then only "(None)" is listed and the box is
        // disabled.
        const int page = properties_.documentPages < 2 ? -1 : pageMenu_->currentIndex();
        if (page >= 0 && static_cast<std::size_t>(page) < properties_.pageButtons.size())
          for (const std::string& name : properties_.pageButtons[static_cast<std::size_t>(page)])
            arrival_->addItem(QString::fromStdString(name));
        // The arrival index counts from "(None)" at 0. A time of 2 picks the page's second button,
        // and an out-of-range time falls back to "(None)".
        arrival_->setCurrentIndex(time >= 0 && time < arrival_->count() ? time : 0);
        arrival_->setEnabled(page >= 0);
      };
      // Only a page link's time holds an arrival choice, so a URL link starts at "(None)".
      // Changing the page also resets the arrival to "(None)".
      listButtons(b.subtype == static_cast<std::int32_t>(ButtonSubtype::kPageLink) ? b.time : 0);
      connect(pageMenu_, &QComboBox::currentIndexChanged, this, [listButtons] { listButtons(0); });
      Choice(choice_, QStringLiteral("&URL"), 6, rows);
      url_ = new QLineEdit(QString::fromStdString(b.url), box);
      rows->addWidget(url_);
      choice_->button(b.subtype)->setChecked(true);
      layout->addWidget(box);
      break;
    }
    case ButtonSubtype::kPresent: {
      title = QStringLiteral("Presentation");
      // The sequential bit decides what time holds. For example, a sequential button with time 35
      // shows a 3.5-second pause and 0 elapsed seconds.
      const bool sequential = (b.options & kPresentSequential) != 0;
      // With a single action there is no mode to choose, so only a note is shown.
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
      // The stop mode is the masked part of options. A value with no matching button falls back to
      // Last Action Stops.
      const int mode = b.options & kPresentStopMask;
      (stopAfter_->button(mode) != nullptr ? stopAfter_->button(mode) : stopAfter_->button(0))->setChecked(true);
      seconds_ = Seconds(sequential ? 0 : b.time / 10.0);
      stopRows->addWidget(seconds_);
      layout->addWidget(stopBox);
      auto* pauseRow = new QFormLayout;
      pause_ = Seconds(sequential ? b.time / 10.0 : 0);
      pauseRow->addRow(QStringLiteral("Pause Between Actions"), pause_);
      layout->addLayout(pauseRow);
      // Sequential mode disables Stop After and enables the pause. The seconds field is usable
      // only in simultaneous mode with Elapsed Time chosen.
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
      // Animate buttons have no subtype page. Nulling choice_ makes Apply skip WantedButton.
      delete page;
      choice_ = nullptr;
      return nullptr;
  }
  layout->addStretch();
  return page;
}

// Starts from the settings as read and overwrites only the fields the subtype page shows, so all
// other fields are kept.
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
      // Only the kMoveTowardInitial bit of time is replaced; its other bits are kept.
      b.time = static_cast<std::int16_t>((b.time & ~kMoveTowardInitial) | (follow_->checkedId() == 1 ? kMoveTowardInitial : 0));
      break;
    case ButtonSubtype::kScroll: b.options = static_cast<std::int16_t>(choice_->checkedId() == 1 ? 1 : 0); break;
    case ButtonSubtype::kPageLink:
    case ButtonSubtype::kUrlLink:
      // Any id other than 5 counts as a URL link.
      b.subtype = choice_->checkedId() == 5 ? 5 : 6;
      if (b.subtype == 5) {
        // Target and arrival are written only for a page link, so a URL link keeps the stored
        // values. The URL text is stored in both cases.
        b.target = pageMenu_->currentIndex();
        b.time = static_cast<std::int16_t>(std::max(0, arrival_->currentIndex()));
      }
      b.url = url_->text().trimmed().toStdString();
      break;
    case ButtonSubtype::kPresent: {
      const bool sequential = choice_->checkedId() == 1;
      std::int16_t options = sequential ? kPresentSequential : 0;
      const std::int16_t beforeBits[] = {kPresentDeselect, kPresentStopMotions, kPresentEraseTraces};
      for (std::size_t i = 0; i < before_.size(); ++i)
        if (before_[i]->isChecked()) options |= beforeBits[i];
      // The Stop After ids are the mode bits themselves, so OR-ing the checked id sets the mode,
      // and 0 adds nothing for Last Action Stops. Sequential buttons store no stop mode.
      if (!sequential) options |= static_cast<std::int16_t>(stopAfter_->checkedId());
      b.options = options;
      const double seconds = sequential ? pause_->value() : seconds_->value();
      // Seconds become tenths, rounded and clamped. For example, 2.46 seconds is stored as 25.
      b.time = static_cast<std::int16_t>(std::clamp<long>(std::lround(seconds * 10), 0, kPresentMaxTime));
      break;
    }
    case ButtonSubtype::kAnimate: break;
  }
  return b;
}

namespace {

QLineEdit* NumberField(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  auto* validator = new QDoubleValidator(field);
  validator->setNotation(QDoubleValidator::StandardNotation);
  field->setValidator(validator);
  field->setMaximumWidth(90);
  return field;
}

// Ten significant digits.
QString NumberText(double value) { return QString::number(value, 'g', 10); }

// A parameter runs once only from one end of its domain to the other: increasing or decreasing.
bool OnceMeansSomething(MotionDirection direction) {
  return direction == MotionDirection::kForward || direction == MotionDirection::kBackward;
}

// The number typed in a field, or `fallback` when it does not read as one.
double NumberIn(const QLineEdit* field, double fallback) {
  bool ok = false;
  // Tries the user's locale first and then the plain form with a "." decimal mark, so either
  // spelling reads.
  const double value = QLocale().toDouble(field->text(), &ok);
  if (ok) return value;
  const double plain = field->text().toDouble(&ok);
  return ok ? plain : fallback;
}

}  // namespace

QWidget* CPropertiesDialog::AnimatePage() {
  // The edited copy of the targets. Apply uses it in place of the read targets when it is not
  // empty.
  animate_ = properties_.animateTargets;
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Animate:"), page));
  animateList_ = new QListWidget(page);
  for (const std::string& sentence : properties_.animateSentences) animateList_->addItem(QString::fromStdString(sentence));
  layout->addWidget(animateList_);
  auto* form = new QFormLayout;
  direction_ = new QComboBox(page);
  once_ = new QCheckBox(QStringLiteral("Once Only"), page);
  animateSpeed_ = new QComboBox(page);
  animateSpeed_->addItems({QStringLiteral("slow"), QStringLiteral("medium"), QStringLiteral("fast"), QStringLiteral("other...")});
  otherSpeed_ = NumberField(page);
  otherSpeed_->setObjectName(QStringLiteral("otherSpeed"));
  auto* speedRow = new QHBoxLayout;
  speedRow->addWidget(animateSpeed_);
  speedRow->addWidget(otherSpeed_);
  speedRow->addStretch();
  form->addRow(QStringLiteral("&Direction:"), direction_);
  form->addRow(QString(), once_);
  // A label of its own names the popup, so that its mnemonic reaches it beside the edit field.
  auto* speedLabel = new QLabel(QStringLiteral("&Speed:"), page);
  speedLabel->setBuddy(animateSpeed_);
  form->addRow(speedLabel, speedRow);
  layout->addLayout(form);

  // How a parameter's value changes.
  parameterBox_ = new QWidget(page);
  auto* parameterRows = new QVBoxLayout(parameterBox_);
  parameterRows->setContentsMargins(0, 0, 0, 0);
  auto* changeRow = new QHBoxLayout;
  changeRow->addWidget(new QLabel(QStringLiteral("Change Value"), parameterBox_));
  changeMode_ = new QButtonGroup(parameterBox_);
  auto* continuously = new QRadioButton(QStringLiteral("Continuously"), parameterBox_);
  auto* discretely = new QRadioButton(QStringLiteral("Discretely"), parameterBox_);
  changeMode_->addButton(continuously, 0);
  changeMode_->addButton(discretely, 1);
  changeRow->addWidget(continuously);
  changeRow->addWidget(discretely);
  changeRow->addStretch();
  parameterRows->addLayout(changeRow);
  // "By: amount units per period sec", or "By: amount To New Value Once Every period sec".
  auto* byRow = new QHBoxLayout;
  byLabel_ = new QLabel(QStringLiteral("By:"), parameterBox_);
  changeBy_ = NumberField(parameterBox_);
  unitsPer_ = new QLabel(QStringLiteral("units per"), parameterBox_);
  period_ = NumberField(parameterBox_);
  byRow->addWidget(byLabel_);
  byRow->addWidget(changeBy_);
  byRow->addWidget(unitsPer_);
  byRow->addWidget(period_);
  byRow->addWidget(new QLabel(QStringLiteral("sec"), parameterBox_));
  byRow->addStretch();
  parameterRows->addLayout(byRow);
  auto* domainRow = new QHBoxLayout;
  domainLabel_ = new QLabel(QStringLiteral("Domain:"), parameterBox_);
  domainLow_ = NumberField(parameterBox_);
  domainHigh_ = NumberField(parameterBox_);
  domainRow->addWidget(domainLabel_);
  domainRow->addWidget(domainLow_);
  domainRow->addWidget(new QLabel(QStringLiteral("to"), parameterBox_));
  domainRow->addWidget(domainHigh_);
  domainRow->addStretch();
  parameterRows->addLayout(domainRow);
  randomly_ = new QCheckBox(QStringLiteral("Randomly Within Domain"), parameterBox_);
  parameterRows->addWidget(randomly_);
  layout->addWidget(parameterBox_);

  animateNote_ = new QLabel(page);
  animateNote_->setWordWrap(true);
  layout->addWidget(animateNote_);

  connect(animateList_, &QListWidget::currentRowChanged, this, &CPropertiesDialog::ShowAnimateTarget);
  // Picking random in the menu ticks Randomly and picking anything else unticks it. The blocker
  // stops the checkbox's own handler from setting the direction back.
  connect(direction_, &QComboBox::currentIndexChanged, this, [this] {
    {
      const QSignalBlocker quiet(randomly_);
      randomly_->setChecked(direction_->currentIndex() == static_cast<int>(MotionDirection::kRandom));
    }
    AnimateTargetChanged();
  });
  connect(randomly_, &QCheckBox::toggled, this, [this](bool on) {
    const std::size_t row = static_cast<std::size_t>(std::max(0, animateList_->currentRow()));
    const QSignalBlocker quiet(direction_);
    // Leaving random values goes back to the direction a parameter of its kind starts with.
    const int back = row < animate_.size() && animate_[row].direction != MotionDirection::kRandom
                         ? static_cast<int>(animate_[row].direction)
                         : static_cast<int>(MotionDirection::kBidirectional);
    direction_->setCurrentIndex(on ? static_cast<int>(MotionDirection::kRandom) : back);
    AnimateTargetChanged();
  });
  connect(animateSpeed_, &QComboBox::currentIndexChanged, this, &CPropertiesDialog::AnimateTargetChanged);
  connect(once_, &QCheckBox::toggled, this, &CPropertiesDialog::AnimateTargetChanged);
  connect(changeMode_, &QButtonGroup::idClicked, this, &CPropertiesDialog::AnimateTargetChanged);
  for (QLineEdit* field : {otherSpeed_, changeBy_, period_, domainLow_, domainHigh_})
    connect(field, &QLineEdit::editingFinished, this, &CPropertiesDialog::AnimateTargetChanged);
  // When the list is empty, the row stays -1 and no signal fires. The explicit call below still
  // disables the controls.
  animateList_->setCurrentRow(0);
  ShowAnimateTarget();
  return page;
}

// Fills the controls for the chosen target; targets without settings of their own say why.
void CPropertiesDialog::ShowAnimateTarget() {
  const int row = animateList_->currentRow();
  const bool valid = row >= 0 && static_cast<std::size_t>(row) < animate_.size();
  // Rows outside animate_ get no target, and the controls are left disabled.
  SketchObject* target = valid ? properties_.animateObjects[static_cast<std::size_t>(row)] : nullptr;
  const bool onPath = target != nullptr && target->construction == Construction::kPointOnPath;
  const bool parameter = target != nullptr && target->objectClass == ObjectClass::kCalculation;
  // A point on a circle or an arc gets clockwise and counter-clockwise wording instead of forward
  // and backward.
  const bool round = onPath && target->Parent(0) != nullptr &&
                     (PathTypeOf(*target->Parent(0)) == kPathCircle || PathTypeOf(*target->Parent(0)) == kPathArc);
  // Blocks the signals so that filling the controls does not run AnimateTargetChanged and
  // overwrite the stored target with half-filled values.
  const QSignalBlocker b1(direction_), b2(once_), b3(animateSpeed_), b4(randomly_), b5(changeMode_);
  direction_->clear();
  if (parameter) {
    direction_->addItems({QStringLiteral("increasing"), QStringLiteral("decreasing"), QStringLiteral("bidirectional"),
                          QStringLiteral("random")});
  } else {
    direction_->addItems(round ? QStringList{QStringLiteral("counter-clockwise"), QStringLiteral("clockwise"),
                                             QStringLiteral("bidirectional"), QStringLiteral("random")}
                               : QStringList{QStringLiteral("forward"), QStringLiteral("backward"),
                                             QStringLiteral("bidirectional"), QStringLiteral("random")});
  }
  // Only points on paths and parameters have a direction. Once Only starts enabled only for points
  // on paths, and for parameters it is set from the direction below.
  direction_->setEnabled(onPath || parameter);
  once_->setEnabled(onPath);
  // A parameter's pace is its change per period; points run at a speed.
  const bool point = valid && target->objectClass == ObjectClass::kPoint;
  animateSpeed_->setEnabled(point);
  parameterBox_->setVisible(parameter);
  animateNote_->clear();
  if (!valid) {
    otherSpeed_->setEnabled(false);
    return;
  }
  const AnimateTarget& t = animate_[static_cast<std::size_t>(row)];
  // The menu index is taken as the MotionDirection value, both here and in AnimateTargetChanged,
  // for both word lists.
  direction_->setCurrentIndex(static_cast<int>(t.direction));
  once_->setChecked(t.once);
  // kAnimateOtherSpeed is the index of "other...", the only case in which the number field is
  // used.
  animateSpeed_->setCurrentIndex(std::clamp(t.speed, 0, kAnimateOtherSpeed));
  otherSpeed_->setText(NumberText(t.otherSpeed));
  otherSpeed_->setEnabled(point && t.speed == kAnimateOtherSpeed);
  if (parameter) {
    changeMode_->button(t.continuous ? 0 : 1)->setChecked(true);
    changeBy_->setText(NumberText(t.changeBy));
    period_->setText(NumberText(t.period));
    domainLow_->setText(NumberText(t.domainLow));
    domainHigh_->setText(NumberText(t.domainHigh));
    randomly_->setChecked(t.direction == MotionDirection::kRandom);
    once_->setEnabled(OnceMeansSomething(t.direction));
    // An angle parameter's domain is labelled in radians under a radian angle unit, and in degrees
    // under any other unit.
    const bool angle = target->kind == Kind::kAngleParameter;
    domainLabel_->setText(!angle ? QStringLiteral("Domain:")
                          : page_.options.angleUnit == kUnitRadians ? QStringLiteral("Domain (in radians):")
                                                                     : QStringLiteral("Domain (in degrees):"));
    ShowChangeMode();
  }
  if (target->construction == Construction::kFree && !parameter)
    animateNote_->setText(QStringLiteral("This independent point animates freely in the plane."));
  else if (IsAnimatableUnitPoint(*target)) animateNote_->setText(QStringLiteral("This unit point animates along its axis."));
  else if (point && !onPath) animateNote_->setText(QStringLiteral("This dependent point animates its parents."));
}

// The period reads as the time the amount takes (continuous change) or between two new values
// (discrete change); random values need no amount.
void CPropertiesDialog::ShowChangeMode() {
  // Change is continuous unless Discretely (id 1) is checked.
  const bool continuous = changeMode_->checkedId() != 1;
  const bool random = randomly_->isChecked();
  unitsPer_->setText(continuous ? QStringLiteral("units per") : QStringLiteral("To New Value Once Every"));
  byLabel_->setEnabled(!random);
  changeBy_->setEnabled(!random);
}

// Keeps the edited settings and the chosen target's sentence up to date.
void CPropertiesDialog::AnimateTargetChanged() {
  const int row = animateList_->currentRow();
  // Without a valid row nothing is stored.
  if (row < 0 || static_cast<std::size_t>(row) >= animate_.size()) return;
  AnimateTarget& t = animate_[static_cast<std::size_t>(row)];
  SketchObject& target = *properties_.animateObjects[static_cast<std::size_t>(row)];
  // std::max guards against an empty menu, whose index is -1.
  t.direction = static_cast<MotionDirection>(std::max(0, direction_->currentIndex()));
  t.once = once_->isChecked();
  t.speed = std::max(0, animateSpeed_->currentIndex());
  // An unreadable entry keeps the old speed, and the result is clamped into the allowed range.
  t.otherSpeed = std::clamp(NumberIn(otherSpeed_, t.otherSpeed), kAnimateOtherSpeedLow, kAnimateOtherSpeedHigh);
  otherSpeed_->setEnabled(animateSpeed_->isEnabled() && t.speed == kAnimateOtherSpeed);
  if (target.objectClass == ObjectClass::kCalculation) {
    once_->setEnabled(OnceMeansSomething(t.direction));
    t.continuous = changeMode_->checkedId() != 1;
    t.changeBy = NumberIn(changeBy_, t.changeBy);
    t.period = NumberIn(period_, t.period);
    t.domainLow = NumberIn(domainLow_, t.domainLow);
    t.domainHigh = NumberIn(domainHigh_, t.domainHigh);
    ShowChangeMode();
  }
  // Rewrites the row's sentence so the list shows the edited settings at once.
  animateList_->item(row)->setText(QString::fromStdString(AnimateTargetSentence(page_, target, t)));
}

Result CPropertiesDialog::Apply() {
  ObjectProperties wanted = properties_;
  if (!animate_.empty()) wanted.animateTargets = animate_;
  // Skipped when there is no subtype page (choice_ is null) or the button animates.
  if (properties_.buttonPage && choice_ != nullptr && static_cast<ButtonSubtype>(properties_.button.subtype) != ButtonSubtype::kAnimate)
    wanted.button = WantedButton();
  wanted.hidden = hidden_->isChecked();
  wanted.selectable = selectable_->isChecked();
  if (label_ != nullptr) {
    wanted.label = label_->text().trimmed().toStdString();
    wanted.labelShown = labelShown_->isChecked();
    wanted.useLabel = useLabel_->isChecked();
  }
  // Properties are applied first; the label style is applied after, as a separate step.
  Result result = ApplyProperties(page_, object_, wanted);
  if (labelStyle_ && !labelStyle_->IsEmpty()) {
    // The style commands work on the selection: the object alone, as when it was chosen.
    DeselectAll(page_);
    // The object is selected only when it is shown and selectable. Otherwise the selection is
    // empty when the style is applied.
    if (object_.IsShown() && object_.selectable != 0) Select(page_, object_);
    const Result styled = ApplyTextStyle(page_, *labelStyle_);
    // A failed style is returned in place of the property result, after ApplyProperties has
    // already run.
    if (IsFailure(styled)) return styled;
    // When ApplyProperties reported kErrCancelled, a successful style still counts as a change, so
    // kOk is returned.
    if (result == kErrCancelled) result = kOk;
  }
  return result;
}

}  // namespace plinthora
