#pragma once
// The Tool Options dialog: the custom tools of the current document, of the other open documents
// and of the tool folder, one place at a time, with Rename..., Delete and Copy To (another place).
// The engine does the changes (customtools/tool_options): names stay unique within a place, a
// document whose tools change is marked changed, and the tool folder's changes last for the run.

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "core/result.h"
#include "customtools/tool_options.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace plinthora {

class CToolOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // A place and the name it is listed under.
  struct Place {
    ToolPlace place;
    QString title;
  };
  // Told after a tool was renamed (newName the new name) or deleted (newName empty).
  using ToolChanged = std::function<void(ToolPlace place, const std::string& oldName, const std::string& newName)>;

  // `places`: the current document first, then the other open documents, then the tool folder.
  CToolOptionsDialog(std::vector<Place> places, ToolChanged changed, QWidget* parent = nullptr);

  // The place shown and its selected tool (tests drive the dialog through these).
  void ShowPlace(int place);
  void SelectTool(int index);
  [[nodiscard]] QStringList ToolTexts() const;
  // Renames the selected tool to `name`: 205 and the name refused when another tool has it.
  Result RenameSelected(const QString& name);
  Result DeleteSelected();
  Result CopySelectedTo(int place);

 private:
  void Refresh();
  void AskRename();
  [[nodiscard]] int SelectedTool() const;

  std::vector<Place> places_;
  ToolChanged changed_;
  QComboBox* placeBox_ = nullptr;
  QListWidget* tools_ = nullptr;
  QPushButton* rename_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* copy_ = nullptr;
};

}  // namespace plinthora
