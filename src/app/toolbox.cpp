/*
 * Implements the vertical toolbox: one CToolButton per palette button, each showing the chosen
 * member of its group. A press on a group button opens a pop-up of its members, either after a
 * hold or at once when the group already holds the current tool. A release inside the button
 * chooses the shown tool. Buttons report choices through toolChosen, which the toolbox passes on.
 * The owner calls SetCurrentTool so that every button refreshes its icon and checked state.
 */
#include "app/toolbox.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "app/tool_icons.h"

namespace plinthora {
namespace {

// How long, in milliseconds, a press on a group button must last before its pop-up opens.
constexpr int kHoldMs = 400;

QString Qs(const std::string& text) { return QString::fromStdString(text); }

// Part 1 of a command's text is its tooltip and part 0 its status-bar text.
QString TipOf(int stringId) { return Qs(CommandTextPart(stringId, 1)); }
QString StatusOf(int stringId) { return Qs(CommandTextPart(stringId, 0)); }

}  // namespace

// `button_` refers to an element of the toolbox's palette, so that vector must not grow or shrink
// while the buttons exist.
CToolButton::CToolButton(PaletteButton& button, QWidget* parent)
    : QToolButton(parent), button_(button), holdTimer_(new QTimer(this)) {
  setCheckable(true);
  setAutoRaise(true);
  setFixedSize(kToolButtonSize, kToolButtonSize);
  setIconSize(QSize(kToolIconSize, kToolIconSize));
  setFocusPolicy(Qt::NoFocus);
  setEnabled(button_.Enabled());
  holdTimer_->setSingleShot(true);
  holdTimer_->setInterval(kHoldMs);
  connect(holdTimer_, &QTimer::timeout, this, &CToolButton::OpenPopup);
  Refresh(0);
}

void CToolButton::Refresh(int currentTool) {
  currentTool_ = currentTool;
  const PaletteMember& chosen = button_.Chosen();
  setIcon(ToolIcon(chosen.tool, button_.IsGroup()));
  if (const ToolTextRow* row = ToolTexts(chosen.tool)) {
    const int text = button_.IsGroup() ? row->memberText : row->buttonText;
    setToolTip(TipOf(text));
    setStatusTip(StatusOf(text));
  }
  bool holds = false;
  // The button is checked when any of its members is the current tool, not only the shown one.
  for (const PaletteMember& m : button_.members) holds = holds || m.tool == currentTool;
  setChecked(holds);
}

void CToolButton::OpenPopup() {
  holdTimer_->stop();
  if (!button_.IsGroup()) return;
  // The flag tells the coming release not to also choose the shown tool.
  popupOpened_ = true;
  setDown(false);
  QMenu menu(this);
  for (const PaletteMember& m : button_.members) {
    QAction* action = menu.addAction(ToolIcon(m.tool), Qs(ToolPopupName(m.tool)));
    action->setData(m.tool);
    action->setEnabled(m.enabled);
    action->setCheckable(true);
    action->setChecked(m.tool == currentTool_);
    if (const ToolTextRow* row = ToolTexts(m.tool)) action->setStatusTip(StatusOf(row->memberText));
  }
  // The pop-up opens beside the button, towards the sketch.
  QAction* chosen = menu.exec(mapToGlobal(QPoint(width(), 0)));
  if (chosen == nullptr) return;
  const int tool = chosen->data().toInt();
  // The toolbox is told only when Choose accepts the tool.
  if (button_.Choose(tool)) emit toolChosen(tool);
}

void CToolButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    QToolButton::mousePressEvent(event);
    return;
  }
  popupOpened_ = false;
  // The press is handled here rather than by QToolButton, so the release below decides alone
  // whether a tool is chosen.
  setDown(true);
  if (button_.IsGroup()) {
    // Pressing a group that already holds the current tool opens its pop-up at once, without
    // waiting for the hold.
    if (button_.Chosen().tool == currentTool_) {
      OpenPopup();
      return;
    }
    holdTimer_->start();
  }
  event->accept();
}

void CToolButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QToolButton::mouseReleaseEvent(event);
    return;
  }
  holdTimer_->stop();
  setDown(false);
  event->accept();
  if (popupOpened_ || !isEnabled()) {
    // Refresh resets the checked state from the current tool, because the press did not go through
    // QToolButton's own toggling.
    Refresh(currentTool_);
    return;
  }
  // A release dragged off the button, or on a disabled member, chooses nothing.
  if (rect().contains(event->position().toPoint()) && button_.Chosen().enabled) emit toolChosen(button_.Chosen().tool);
  Refresh(currentTool_);
}

CToolbox::CToolbox(Palette palette, QWidget* parent) : QToolBar(parent), palette_(std::move(palette)) {
  setObjectName(QStringLiteral("Toolbox"));
  setOrientation(Qt::Vertical);
  setMovable(true);
  setFloatable(true);
  setIconSize(QSize(kToolIconSize, kToolIconSize));
  setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea | Qt::TopToolBarArea);
  for (PaletteButton& button : palette_.buttons) {
    auto* widget = new CToolButton(button, this);
    addWidget(widget);
    buttons_.push_back(widget);
    connect(widget, &CToolButton::toolChosen, this, &CToolbox::toolChosen);
  }
}

void CToolbox::SetCurrentTool(int tool) {
  const int index = palette_.ButtonOf(tool);
  // When no button holds the tool, ButtonOf gives -1, no choice changes, and the refresh leaves
  // every button unchecked.
  if (index >= 0) palette_.buttons[static_cast<std::size_t>(index)].Choose(tool);
  for (CToolButton* button : buttons_) button->Refresh(tool);
}

}  // namespace plinthora
