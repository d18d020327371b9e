#pragma once
// The toolbox bar: one button per palette button. A button holding a group shows its last chosen
// member; pressing it and holding for 400 ms (at once when its tool is already the current tool)
// opens a pop-up with the group's members.

#include <vector>

#include <QToolBar>
#include <QToolButton>

#include "shell/toolbox_palette.h"

class QMenu;
class QTimer;

namespace plinthora {

class CToolButton : public QToolButton {
  Q_OBJECT
 public:
  CToolButton(PaletteButton& button, QWidget* parent);

  // Shows the chosen member and whether the current tool is one of the button's.
  void Refresh(int currentTool);
  // Opens the pop-up of the group's members (for tests and the hold timer).
  void OpenPopup();
  [[nodiscard]] const PaletteButton& Button() const { return button_; }

 signals:
  void toolChosen(int tool);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PaletteButton& button_;
  QTimer* holdTimer_;
  int currentTool_ = 0;
  bool popupOpened_ = false;
};

class CToolbox : public QToolBar {
  Q_OBJECT
 public:
  CToolbox(Palette palette, QWidget* parent);

  void SetCurrentTool(int tool);
  [[nodiscard]] const Palette& LoadedPalette() const { return palette_; }
  [[nodiscard]] CToolButton* ButtonAt(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
  [[nodiscard]] int ButtonCount() const { return static_cast<int>(buttons_.size()); }

 signals:
  void toolChosen(int tool);

 private:
  Palette palette_;
  std::vector<CToolButton*> buttons_;
};

}  // namespace plinthora
