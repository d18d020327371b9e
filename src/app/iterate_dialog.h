#pragma once
// The Iterate dialog window: a table of the seeds and the map columns with the current cell, the
// status line, the dialog's commands (buttons and a pop-up menu) and OK / Cancel. It stays open
// while the user clicks images in the sketch; the view sends those clicks here. The state and its
// rules are the engine's IterateDialog.

#include <memory>

#include <QDialog>
#include <QPoint>

#include "shell/iterate_dialog.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace plinthora {

class CZYLView;

class CIterateDialog : public QDialog {
  Q_OBJECT
 public:
  CIterateDialog(CZYLView& view, IterateStart start, QWidget* parent);
  ~CIterateDialog() override;

  void ObjectClicked(SketchObject& object);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Refresh();
  void RunOptionsMenu(const QPoint& globalPosition);
  void Finish(bool accepted);

  CZYLView& view_;
  std::unique_ptr<IterateDialog> dialog_;
  QTableWidget* table_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool finished_ = false;
};

}  // namespace plinthora
