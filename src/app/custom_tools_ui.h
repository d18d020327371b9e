#pragma once
// The desktop side of custom tools: the tool lists of the Work menu and of the toolbox's custom
// tool button, Create New Tool... with its name dialog, the current custom tool applied by clicks
// in the sketch (prompts in the status bar), and the Script View dock (comment field, the lines of
// the tool's script, "Apply next step", a context menu on given and step lines).

#include <cstdint>
#include <memory>
#include <string>

#include <QObject>
#include <QString>

#include "core/geometry_types.h"
#include "core/result.h"

class QDockWidget;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace plinthora {

class CMainFrame;
class CZYLView;
struct CustomTool;
struct Document;
struct Sketch;
class ToolApplication;

class CCustomToolsUi : public QObject {
  Q_OBJECT

 public:
  explicit CCustomToolsUi(CMainFrame& frame);
  ~CCustomToolsUi() override;

  // The Script View's contents, put into its dock.
  void CreateScriptView(QDockWidget* dock);
  // Appends Create New Tool..., the tool list and Show/Hide Script View to the Work menu.
  void FillWorkMenu(QMenu* menu);
  // Appends the tools under their headings: this document, other open documents, the tool folder.
  void FillToolList(QMenu* menu);

  // Create New Tool...: defines a tool from the active page's selection, asks its name (the
  // dialog is skipped when `name` is given) and adds it to the document's tools.
  Result CreateNewTool(const QString* name = nullptr, bool showScript = false);
  // Makes the named tool current (this document's first, then other documents', then the folder's).
  Result ChooseTool(const QString& name);
  // The program's tool changed to another one: the custom tool is left.
  void Leave();
  [[nodiscard]] bool Active() const { return tool_ != nullptr; }
  [[nodiscard]] const CustomTool* Tool() const { return tool_.get(); }

  // Another document window became active: an application or stepping in progress ends.
  void WindowChanged();
  // A click in a sketch while the custom tool is current.
  void Click(CZYLView& view, Vec2 point);
  // "Apply next step" of the Script View.
  void ApplyNextStep();
  // The Script View's lines and the status bar prompt, brought up to date.
  void Refresh();
  // The Script View's lines as plain text (tests).
  [[nodiscard]] QStringList ScriptText() const;

 private:
  void EndApplication();
  void CommentEdited();
  void LineMenu(const QPoint& position);
  [[nodiscard]] Document* ActiveDocument() const;
  [[nodiscard]] Sketch* ActivePage() const;
  [[nodiscard]] std::size_t NextGivenIndex() const;

  CMainFrame& frame_;
  std::unique_ptr<CustomTool> tool_;
  std::string toolName_;
  Document* toolDocument_ = nullptr;   // the document that holds the tool; null for the folder's
  std::unique_ptr<ToolApplication> application_;
  Sketch* applicationSketch_ = nullptr;
  bool stepping_ = false;
  std::uint64_t undoId_ = 0;  // the sketch's last undo step when the application last moved on
  QDockWidget* dock_ = nullptr;
  QLineEdit* comment_ = nullptr;
  QListWidget* lines_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace plinthora
