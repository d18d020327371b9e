#pragma once
// The sketch view: one page of a document in a scrolling window. It keeps a picture of the sketch
// (the size of the viewport, at the screen's pixel ratio) and redraws into it only the areas the
// engine reports changed (the sketch's dirty rectangle); painting copies the picture to the
// screen and draws the tool tracker's feedback over it. Mouse events become the tracker's press,
// move, release and hover calls in sketch coordinates, with the event times in milliseconds.
//
// Window coordinates w and sketch coordinates s differ by the scroll offset: s = w + scroll.

#include <functional>
#include <vector>

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>
#include <QTimer>

#include "core/sketch.h"
#include "display/tracking.h"

namespace plinthora {

class CZYLView : public QAbstractScrollArea, public SketchListener, public TrackingHost {
  Q_OBJECT
 public:
  CZYLView(Sketch& page, QWidget* parent = nullptr);
  ~CZYLView() override;

  [[nodiscard]] Sketch& Page() { return page_; }
  [[nodiscard]] ToolTracker& Tracker() { return tracker_; }
  // Makes this view's page the engine's current sketch (every entry point does this first).
  void MakeCurrent();
  void SetTool(int tool);

  // Takes the sketch's dirty rectangle and schedules the areas for redrawing.
  void FlushDirty();
  // While set (an open Iterate dialog), a left click on an object goes to `redirect` instead of the
  // current tool.
  void SetClickRedirect(std::function<void(SketchObject&)> redirect) { clickRedirect_ = std::move(redirect); }
  // Asked first on every left press with the sketch point; true when it took the click (a custom
  // tool being applied).
  void SetPointRedirect(std::function<bool(Vec2)> redirect) { pointRedirect_ = std::move(redirect); }
  // A hover at the cursor, when the cursor is over the view and no button is down (after commands
  // and in idle turns, so emphasis and hints follow a sketch that changed under a still mouse).
  void HoverAtCursor();
  // Flashes the objects' highlights three times (what a Mark command marked).
  void PointOut(std::vector<SketchObject*> objects);
  // Shows the objects' highlights steadily until ReleasePointOut (a script line held down).
  void HoldPointOut(std::vector<SketchObject*> objects);
  void ReleasePointOut();
  // What is highlighted now, flashing or held.
  [[nodiscard]] const std::vector<SketchObject*>& PointedOut() const { return pointedOut_; }
  // The hint the tracker shows now.
  [[nodiscard]] QString Hint() const;

  // The view's picture of the sketch, brought up to date (tests and screenshots).
  [[nodiscard]] QImage Picture();
  // Scrolls so that the sketch point lies at the window's top-left corner.
  void ScrollTo(int sketchX, int sketchY);
  [[nodiscard]] QPoint ScrollOffset() const;
  // The sketch point under a point of the viewport.
  [[nodiscard]] Vec2 SketchPoint(QPointF windowPoint) const;

  // Whether anti-aliased drawing is used on screen (the preference).
  static void SetAntialiasing(bool on);

 signals:
  void hintChanged(const QString& text);
  void commandStatesChanged();
  void modifiedChanged();
  void contextMenuWanted(bool onObject, const QPoint& globalPosition);
  // A double click asked for an editor (a DefinitionEditor) of the selected object's definition.
  void definitionEditorWanted(int editor);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void(SketchObject&)> clickRedirect_;
  std::function<bool(Vec2)> pointRedirect_;
  // SketchListener
  void SketchChanged(Sketch&) override;
  void SelectionChanged(Sketch&) override;
  void UndoStateChanged(Sketch&) override;
  void ModifiedChanged(Sketch&, bool modified) override;
  void DrawnExtentChanged(Sketch&) override;
  // TrackingHost
  void ScrollBy(int dx, int dy) override;
  void ShowResult(Result code) override;
  void ShowContextMenu(bool onObject) override;
  void HintChanged(const std::string& text) override;
  void FeedbackChanged() override;
  void CommandStatesChanged() override;
  void ShowDescription(const std::string& title, const std::string& description) override;
  void OpenDefinitionEditor(SketchObject& object, DefinitionEditor editor) override;

  void Press(QMouseEvent* event, unsigned extraModifiers);
  [[nodiscard]] unsigned ModifiersOf(const QMouseEvent* event) const;
  void UpdateView();
  void UpdateScrollRange();
  void InvalidateWindowRect(const QRect& rect);
  void RedrawStale();
  void ScheduleCommandRefresh();

  Sketch& page_;
  ToolTracker tracker_;
  QImage cache_;
  QRegion stale_;          // window areas whose cached picture is out of date
  bool buttonDown_ = false;
  bool scrollRangePending_ = false;
  bool commandRefreshPending_ = false;
  QPoint lastGlobalPress_;
  std::vector<SketchObject*> pointedOut_;  // flashing; emptied when the sketch changes
  int pointOutPhase_ = 0;                  // odd: highlights shown
  QTimer* pointOutTimer_ = nullptr;
};

}  // namespace plinthora
