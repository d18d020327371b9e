#pragma once
// The desktop side of custom tools: the tool lists of the Work menu and of the toolbox's custom
// tool button, Create New Tool... with its name dialog, Tool Options... (renaming, deleting and
// copying tools), the current custom tool applied by clicks in the sketch (prompts in the status
// bar) or step by step, and the Script View dock (comment field, the lines of the tool's script,
// "Apply next step", given lines dragged to a new place, a context menu on given and step lines
// that changes a step's line width, colour and trace and opens the line's Properties, printing the
// script, and the sketch object of a line pointed out while the line is held down in stepping).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "core/geometry_types.h"
#include "core/result.h"
#include "customtools/script_view.h"
#include "customtools/tool_options.h"

class QDockWidget;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;

namespace plinthora {

class CMainFrame;
class CZYLView;
struct CustomTool;
struct Document;
struct Sketch;
struct SketchObject;
class ToolApplication;
class ToolStepping;
class CScriptStepListBox;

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
  // Makes the named tool of the place current; without a place, this document's first, then the
  // other documents', then the folder's.
  Result ChooseTool(const QString& name, std::optional<ToolPlace> place = std::nullopt);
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
  // The script line a row of the Script View shows (its formatted text is drawn), or null.
  [[nodiscard]] const ScriptLine* ShownLine(int row) const;

  // Tool Options...: the dialog over this document's tools, the other open documents' and the
  // tool folder's.
  void OpenToolOptions();
  // A tool was renamed (newName) or deleted (newName empty) where it lives: the current tool follows.
  void ToolChanged(ToolPlace place, const std::string& oldName, const std::string& newName);
  // A document is about to close: its tools, and an application in its pages, end with it.
  void DocumentClosing(const Document& document);
  // The document's pages are about to change (some may go): an application or stepping in its
  // pages ends.
  void PagesChanging(const Document& document);

  // The Script View's edits of the current tool (the drag of a given line, the context menu):
  // moves the given to the script line, or changes a step's appearance; written back where the
  // tool lives, marking it changed as the change asks.
  void DropGiven(std::size_t givenIndex, std::size_t line);
  void ChangeStep(SketchObject& step, ToolObjectChange change, std::uint32_t value);
  // Whether the Script View lets given lines be dragged now (more than one given, and the tool
  // applied by selection or stepped).
  [[nodiscard]] bool GivensMovable() const;

  // The tool object of a Script View line (a given or a step line), or null.
  [[nodiscard]] SketchObject* LineObject(int row) const;
  // Properties... of a given or step line (also its double click): the object's pages in the tool
  // sketch. What changes is written back where the tool lives and marks it changed.
  Result EditLineProperties(int row);
  // While stepping, holding a line down points out the sketch object that stands for the line's
  // object (a given matched, a step made) until it is let go.
  void PressLine(int row);
  void ReleaseLine();
  // Page Setup... and Print... of the Script View. PrintScript prints the title and the script's
  // lines (the comment first) down the printer's pages; 414 when the printer cannot be used.
  void PageSetup();
  void Print();
  [[nodiscard]] Result PrintScript(QPrinter& printer) const;

 private:
  void EndApplication();
  void CommentEdited();
  void LineMenu(const QPoint& position);
  void StoreTool(bool marking);
  [[nodiscard]] Document* ActiveDocument() const;
  [[nodiscard]] Sketch* ActivePage() const;
  [[nodiscard]] std::size_t NextGivenIndex() const;

  CMainFrame& frame_;
  std::unique_ptr<CustomTool> tool_;
  std::string toolName_;
  Document* toolDocument_ = nullptr;   // the document that holds the tool; null for the folder's
  std::unique_ptr<ToolApplication> application_;  // applied by clicks
  Sketch* applicationSketch_ = nullptr;
  std::uint64_t undoId_ = 0;  // the sketch's last undo step when the application last moved on
  std::unique_ptr<ToolStepping> stepping_;       // applied step by step; goes before tool_
  QDockWidget* dock_ = nullptr;
  QLineEdit* comment_ = nullptr;
  CScriptStepListBox* lines_ = nullptr;
  std::vector<ScriptLine> shownLines_;  // what the rows of lines_ show
  QPushButton* next_ = nullptr;
  QPointer<CZYLView> pointingView_;    // the view pointing out a held line's object
};

}  // namespace plinthora
