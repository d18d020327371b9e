/*
 * Turns one page's mouse and key events into sketch-coordinate calls on the tool tracker and keeps
 * an off-screen picture of the sketch in step with them. After each call, FlushDirty takes the
 * engine's dirty rectangle, widens it by a halo margin and adds it to the stale region. Painting
 * first redraws the stale parts into the cached image, then copies the requested region to the
 * viewport and draws pointed-out highlights and tracker feedback over it. Host and listener
 * callbacks that must not run inside the current event are deferred with zero-delay single-shot
 * timers, and pending flags merge repeats.
 */
#include "app/sketch_view.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "app/qt_draw_surface.h"
#include "display/draw_sketch.h"
#include "geometry/iteration.h"
#include "shell/alerts.h"
#include "shell/page_picture.h"
#include "geometry/loci.h"
#include "values/calculations.h"

namespace plinthora {

// What PointOut flashes in: orange, unlike the selection's colour, so that a selected object
// flashes too.
constexpr Colour kPointOutColour = Rgb(255, 140, 0);

namespace {

// Shared by every view and read on each redraw, so a change only reaches areas of the cached
// picture that are redrawn afterwards.
bool antialiasing = true;

// Room kept around the drawn objects when the scroll bars are sized.
constexpr int kScrollMargin = 40;
// Stale areas made of more rectangles than this are redrawn as their bounding rectangle.
constexpr int kMaxStaleRects = 6;
// The engine reports the objects' bounds; selection halos (7-pixel pens) and emphasis reach
// beyond them, so every reported area is redrawn with this much around it.
constexpr int kHaloMargin = 7;

// Saturates instead of wrapping when narrowing to 16 bits: 40000 becomes 32000 and -50000 becomes
// -32000.
std::int16_t Clamp16(int value) { return static_cast<std::int16_t>(std::clamp(value, -32000, 32000)); }

}  // namespace

// Nothing is invalidated here, so areas already cached keep their old drawing until something
// marks them stale.
void CZYLView::SetAntialiasing(bool on) { antialiasing = on; }

CZYLView::CZYLView(Sketch& page, QWidget* parent) : QAbstractScrollArea(parent), page_(page), tracker_(page, *this) {
  setFrameShape(QFrame::NoFrame);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  viewport()->setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::StrongFocus);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  // The destructor clears this back pointer only while it still points at this view.
  page_.window = this;
  // The page opens where its window last looked.
  horizontalScrollBar()->setRange(std::min(0, static_cast<int>(page_.visibleArea.left)), std::max(0, static_cast<int>(page_.visibleArea.left)));
  verticalScrollBar()->setRange(std::min(0, static_cast<int>(page_.visibleArea.top)), std::max(0, static_cast<int>(page_.visibleArea.top)));
  // The ranges were just stretched to include the saved offset (a saved left of -120 gives the
  // range -120..0), so these values are not clamped away.
  horizontalScrollBar()->setValue(page_.visibleArea.left);
  verticalScrollBar()->setValue(page_.visibleArea.top);
  // Pushes the offset into the tracker's view and records the visible area before the first paint;
  // the whole viewport starts stale because the cache is still empty.
  UpdateView();
  stale_ = QRegion(viewport()->rect());
}

CZYLView::~CZYLView() {
  // Another view may have claimed the page since, and its pointer must survive this view's
  // destruction.
  if (page_.window == this) page_.window = nullptr;
}

void CZYLView::MakeCurrent() { SetCurrentSketch(&page_); }

// A tool change can alter emphasis or feedback in the sketch, so the dirty area is flushed at
// once.
void CZYLView::SetTool(int tool) {
  MakeCurrent();
  tracker_.SetTool(tool);
  FlushDirty();
}

QString CZYLView::Hint() const { return QString::fromStdString(tracker_.HintText()); }

QPoint CZYLView::ScrollOffset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

void CZYLView::ScrollTo(int sketchX, int sketchY) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // Ranges only ever grow here so the value lands exactly: range 0..500 with sketchX 800 becomes
  // 0..800 and the value becomes 800.
  h->setRange(std::min(h->minimum(), sketchX), std::max(h->maximum(), sketchX));
  v->setRange(std::min(v->minimum(), sketchY), std::max(v->maximum(), sketchY));
  h->setValue(sketchX);
  v->setValue(sketchY);
}

// The visible area is the sketch rectangle under the viewport, right and bottom exclusive: scroll
// (100, 50) with a 400×300 viewport gives 100, 50, 500, 350.
void CZYLView::UpdateView() {
  const QPoint scroll = ScrollOffset();
  ViewTransform view;
  view.scrollX = scroll.x();
  view.scrollY = scroll.y();
  tracker_.SetView(view);
  const QSize size = viewport()->size();
  page_.visibleArea = Rect16{Clamp16(scroll.x()), Clamp16(scroll.y()), Clamp16(scroll.x() + size.width()),
                             Clamp16(scroll.y() + size.height())};
}

void CZYLView::UpdateScrollRange() {
  // Cleared first, so that an extent change reported later schedules a fresh pass.
  scrollRangePending_ = false;
  const QPoint scroll = ScrollOffset();
  const QSize size = viewport()->size();
  int minX = std::min(0, scroll.x()), maxX = std::max(0, scroll.x());
  int minY = std::min(0, scroll.y()), maxY = std::max(0, scroll.y());
  // The range spans 0, the current offset and the picture frame with its margin; the maximum puts
  // the frame's far edge at the viewport's far edge. A frame from -40 to 900 in a 400-wide
  // viewport at offset 0 gives -40..500.
  const Rect16 frame = PictureFrame(page_, kScrollMargin);
  if (!frame.IsEmpty()) {
    minX = std::min(minX, static_cast<int>(frame.left));
    maxX = std::max(maxX, frame.right - size.width());
    minY = std::min(minY, static_cast<int>(frame.top));
    maxY = std::max(maxY, frame.bottom - size.height());
  }
  horizontalScrollBar()->setRange(minX, std::max(minX, maxX));
  verticalScrollBar()->setRange(minY, std::max(minY, maxY));
  // One page step is one viewport, so a click in the trough scrolls by a whole window.
  horizontalScrollBar()->setPageStep(size.width());
  verticalScrollBar()->setPageStep(size.height());
}

// Relies on the view transform that UpdateView last handed to the tracker.
Vec2 CZYLView::SketchPoint(QPointF windowPoint) const { return tracker_.View().ToSketch(windowPoint.x(), windowPoint.y()); }

void CZYLView::InvalidateWindowRect(const QRect& rect) {
  // Parts off screen are dropped, because a scroll marks the whole viewport stale anyway.
  const QRect visible = rect.intersected(viewport()->rect());
  if (visible.isEmpty()) return;
  stale_ += visible;
  viewport()->update(visible);
}

void CZYLView::FlushDirty() {
  const Rect16 dirty = TakeDirtyRect(page_);
  if (dirty.IsEmpty()) return;
  const QPoint scroll = ScrollOffset();
  // Sketch rectangles are right- and bottom-exclusive.
  const QRect area(QPoint(dirty.left - scroll.x(), dirty.top - scroll.y()),
                   QPoint(dirty.right - 1 - scroll.x(), dirty.bottom - 1 - scroll.y()));
  // Widened for selection halos. A dirty rectangle 100,100,120,110 at scroll (50, 0) becomes
  // window 50..69 × 100..109, then 43..76 × 93..116.
  InvalidateWindowRect(area.adjusted(-kHaloMargin, -kHaloMargin, kHaloMargin, kHaloMargin));
}

void CZYLView::RedrawStale() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = viewport()->size() * ratio;
  // The cache holds device pixels. Any change of size or ratio (a resize, or a move to another
  // screen) reallocates it and marks everything stale. The 1×1 minimum keeps the image valid for a
  // zero-sized viewport.
  if (cache_.size() != pixels || cache_.devicePixelRatio() != ratio) {
    cache_ = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    cache_.setDevicePixelRatio(ratio);
    stale_ = QRegion(viewport()->rect());
  }
  if (stale_.isEmpty()) return;
  std::vector<QRect> rects(stale_.begin(), stale_.end());
  // Each rectangle costs a full DrawSketch call, so eight scattered rectangles become one bounding
  // rectangle.
  if (rects.size() > static_cast<std::size_t>(kMaxStaleRects)) rects = {stale_.boundingRect()};
  // Cleared before drawing, so anything added to stale_ while DrawSketch runs is kept for a later
  // pass.
  stale_ = QRegion();
  MakeCurrent();
  const QPoint scroll = ScrollOffset();
  const QColor background = QtDrawSurface::ColourOf(page_.options.colours[kSlotBackground]);
  QPainter painter(&cache_);
  for (const QRect& rect : rects) {
    painter.save();
    painter.setClipRect(rect);
    // The fill uses window coordinates before the translate. The clip keeps DrawSketch off
    // neighbouring cache areas that are still valid.
    painter.fillRect(rect, background);
    painter.translate(-scroll.x(), -scroll.y());
    QtDrawSurface surface(painter);
    surface.SetAntialiasing(antialiasing);
    // The window rectangle is turned back into an exclusive sketch rectangle (QRect's right() is
    // inclusive, hence +1): 0,0..99,99 at scroll (200, 0) gives 200, 0, 300, 100.
    const Rect16 area{Clamp16(rect.left() + scroll.x()), Clamp16(rect.top() + scroll.y()),
                      Clamp16(rect.right() + 1 + scroll.x()), Clamp16(rect.bottom() + 1 + scroll.y())};
    DrawSketch(page_, surface, area);
    painter.restore();
  }
}

QImage CZYLView::Picture() {
  // Flushing first brings pending engine changes into the picture before the stale areas are
  // redrawn.
  FlushDirty();
  RedrawStale();
  return cache_;
}

void CZYLView::paintEvent(QPaintEvent* event) {
  RedrawStale();
  QPainter painter(viewport());
  const qreal ratio = cache_.devicePixelRatio();
  for (const QRect& rect : event->region())
    painter.drawImage(rect, cache_, QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio));
  // Highlights are drawn live over the cache, never into it, so a flash costs no cache redraw.
  if (pointOutPhase_ % 2 == 1 && !pointedOut_.empty()) {
    const QPoint scroll = ScrollOffset();
    painter.save();
    painter.translate(-scroll.x(), -scroll.y());
    QtDrawSurface surface(painter);
    surface.SetAntialiasing(antialiasing);
    MakeCurrent();
    // Only objects still in the page: one may have been deleted since.
    for (SketchObject* object : page_.Objects()) {
      if (std::find(pointedOut_.begin(), pointedOut_.end(), object) != pointedOut_.end()) {
        DrawObjectHighlight(page_, surface, *object, kPointOutColour);
      }
    }
    painter.restore();
  }
  // Tracker feedback is drawn last, over everything else, so it needs no save or restore.
  if (tracker_.State() != TrackingState::kIdle) {
    const QPoint scroll = ScrollOffset();
    painter.translate(-scroll.x(), -scroll.y());
    QtDrawSurface surface(painter);
    surface.SetAntialiasing(antialiasing);
    MakeCurrent();
    tracker_.DrawFeedback(surface);
  }
}

// The timer is created once and reused. With the phase at 1 the first paint already shows the
// highlight; each 180 ms tick advances the phase, and phases 1, 3 and 5 are shown. At 6 the timer
// stops and the list is cleared, which gives three flashes in about 0.9 s.
void CZYLView::PointOut(std::vector<SketchObject*> objects) {
  pointedOut_ = std::move(objects);
  pointOutPhase_ = 0;
  if (pointOutTimer_ == nullptr) {
    pointOutTimer_ = new QTimer(this);
    pointOutTimer_->setInterval(180);
    connect(pointOutTimer_, &QTimer::timeout, this, [this] {
      constexpr int kPhases = 6;  // three flashes
      if (++pointOutPhase_ >= kPhases) {
        pointOutTimer_->stop();
        pointedOut_.clear();
        pointOutPhase_ = 0;
      }
      viewport()->update();
    });
  }
  pointOutTimer_->start();
  pointOutPhase_ = 1;
  viewport()->update();
}

void CZYLView::HoldPointOut(std::vector<SketchObject*> objects) {
  // Stopping the timer first prevents a pending tick from clearing the held list.
  if (pointOutTimer_ != nullptr) pointOutTimer_->stop();
  pointedOut_ = std::move(objects);
  pointOutPhase_ = 1;
  viewport()->update();
}

void CZYLView::ReleasePointOut() {
  if (pointOutTimer_ != nullptr) pointOutTimer_->stop();
  pointedOut_.clear();
  pointOutPhase_ = 0;
  viewport()->update();
}

void CZYLView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The scroll range goes first because it uses the new viewport size; UpdateView then records the
  // new visible area.
  UpdateScrollRange();
  UpdateView();
  stale_ = QRegion(viewport()->rect());
}

// dx and dy are ignored: the scroll bars already hold the new offset, and the cache maps window
// pixels, so all of it is stale after a scroll.
void CZYLView::scrollContentsBy(int, int) {
  UpdateView();
  stale_ = QRegion(viewport()->rect());
  viewport()->update();
}

// Only Shift and Alt reach the tracker; Control and other modifiers are dropped.
unsigned CZYLView::ModifiersOf(const QMouseEvent* event) const {
  unsigned modifiers = 0;
  if (event->modifiers() & Qt::ShiftModifier) modifiers |= kModShift;
  if (event->modifiers() & Qt::AltModifier) modifiers |= kModAlt;
  return modifiers;
}

void CZYLView::Press(QMouseEvent* event, unsigned extraModifiers) {
  MakeCurrent();
  unsigned modifiers = ModifiersOf(event) | extraModifiers;
  // The order is: filter the buttons, then the point redirect, then the click redirect, and only
  // then the tool. A right press is ignored for tools outside the arrow range or while the left
  // button is held.
  if (event->button() == Qt::RightButton) {
    const int tool = tracker_.CurrentTool();
    // Only the arrows have context menus; other tools leave the right button alone.
    if (tool < kToolTranslateArrow || tool > kToolDilateArrow || buttonDown_) return;
    // Without Shift the object under the pointer replaces the selection, so the menu's commands
    // act on what was right-clicked.
    modifiers |= kModContext;
  } else if (event->button() != Qt::LeftButton) {
    return;
  }
  // A point redirect that returns false lets the press fall through to the click redirect or the
  // tool.
  if (pointRedirect_ && event->button() == Qt::LeftButton && pointRedirect_(SketchPoint(event->position()))) {
    FlushDirty();
    event->accept();
    return;
  }
  if (clickRedirect_ && event->button() == Qt::LeftButton) {
    // While a click redirect is set, a click on empty space is swallowed too: it reaches neither
    // the redirect nor the tool.
    const HitResult hit = HitTest(page_, SketchPoint(event->position()), false, true);
    if (hit.object) clickRedirect_(*hit.object);
    FlushDirty();
    event->accept();
    return;
  }
  // Saved for ShowContextMenu, which the tracker may call from inside ToolMouseDown.
  lastGlobalPress_ = event->globalPosition().toPoint();
  // Only a left press starts a drag. After a right press, moves stay hovers and the release is
  // ignored.
  buttonDown_ = event->button() == Qt::LeftButton;
  tracker_.ToolMouseDown(modifiers, SketchPoint(event->position()), static_cast<std::int64_t>(event->timestamp()));
  FlushDirty();
  event->accept();
}

void CZYLView::mousePressEvent(QMouseEvent* event) { Press(event, 0); }

// Qt sends this event in place of the second press of a double click; kModDoubleClick tells the
// tracker which kind it is.
void CZYLView::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, kModDoubleClick); }

void CZYLView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !buttonDown_) {
    MakeCurrent();
    // Escape is consumed only when the tracker reports that it did something; otherwise the scroll
    // area gets the key.
    if (tracker_.Escape()) {
      FlushDirty();
      event->accept();
      return;
    }
  }
  // + and - step a selected parameter by its keyboard step, the depth of the rules of selected
  // iterated images by one, or else the number of samples of the selected loci.
  if ((event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus) && !buttonDown_) {
    MakeCurrent();
    const int direction = event->key() == Qt::Key_Plus ? 1 : -1;
    const bool rules = SelectionHasIteratedImages(page_);
    if (rules) (void)ApplyToSelectedRules(page_, RuleProperty::kDepth, direction);
    // kErrCancelled means that no parameter was stepped. Loci are tried only when no iterated
    // images were selected, and the key counts as handled whenever rules changed or anything
    // stepped.
    Result stepped = StepSelectedParameters(page_, direction);
    if (stepped == kErrCancelled && !rules) stepped = StepSelectedLoci(page_, direction);
    if (stepped != kErrCancelled || rules) {
      FlushDirty();
      ScheduleCommandRefresh();
      event->accept();
      return;
    }
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void CZYLView::mouseMoveEvent(QMouseEvent* event) {
  MakeCurrent();
  const Vec2 point = SketchPoint(event->position());
  // With no left button down, motion is a hover, which updates emphasis and hints.
  if (buttonDown_) tracker_.ToolMouseMove(ModifiersOf(event), point, static_cast<std::int64_t>(event->timestamp()));
  else tracker_.ToolHover(ModifiersOf(event), point);
  FlushDirty();
  event->accept();
}

void CZYLView::mouseReleaseEvent(QMouseEvent* event) {
  // A release with no tracked press (another button, or a drag already ended by focus loss) is
  // ignored.
  if (event->button() != Qt::LeftButton || !buttonDown_) return;
  MakeCurrent();
  buttonDown_ = false;
  tracker_.ToolMouseUp(ModifiersOf(event), SketchPoint(event->position()), static_cast<std::int64_t>(event->timestamp()));
  FlushDirty();
  // A finished drag may have moved or created objects, so the scroll range is refreshed.
  UpdateScrollRange();
  event->accept();
}

void CZYLView::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  if (buttonDown_) return;
  MakeCurrent();
  // Far from everything: emphasis goes, and the status bar no longer speaks of this view.
  tracker_.ToolHover(0, Vec2{-30000, -30000});
  FlushDirty();
  emit hintChanged(QString());
}

void CZYLView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // A popup taking focus, such as a menu opened by the press, keeps the drag alive.
  if (!buttonDown_ || event->reason() == Qt::PopupFocusReason) return;
  // The mouse went elsewhere while a button was down: finish as a release.
  MakeCurrent();
  buttonDown_ = false;
  tracker_.EndTracking();
  FlushDirty();
}

void CZYLView::HoverAtCursor() {
  if (buttonDown_ || !isVisible()) return;
  const QPoint position = viewport()->mapFromGlobal(QCursor::pos());
  if (!viewport()->rect().contains(position)) return;
  MakeCurrent();
  unsigned modifiers = 0;
  // There is no event to read, so modifiers are queried from the keyboard and mapped the same way
  // as in ModifiersOf.
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  if (keys & Qt::ShiftModifier) modifiers |= kModShift;
  if (keys & Qt::AltModifier) modifiers |= kModAlt;
  tracker_.ToolHover(modifiers, SketchPoint(position));
  FlushDirty();
}

void CZYLView::ScheduleCommandRefresh() {
  // Many calls in one event turn produce a single commandStatesChanged, emitted after control
  // returns to the event loop.
  if (commandRefreshPending_) return;
  commandRefreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    commandRefreshPending_ = false;
    emit commandStatesChanged();
  });
}

// SketchListener -------------------------------------------------------------------------------

void CZYLView::SketchChanged(Sketch&) {
  // A general change invalidates the whole cache, unlike FlushDirty's partial areas.
  stale_ = QRegion(viewport()->rect());
  viewport()->update();
  ScheduleCommandRefresh();
}

void CZYLView::SelectionChanged(Sketch&) { ScheduleCommandRefresh(); }

void CZYLView::UndoStateChanged(Sketch&) { ScheduleCommandRefresh(); }

void CZYLView::ModifiedChanged(Sketch&, bool) { emit modifiedChanged(); }

void CZYLView::DrawnExtentChanged(Sketch&) {
  // Called while drawing: the scroll bars follow once the paint is over.
  if (scrollRangePending_) return;
  // The flag lets only one deferred UpdateScrollRange be queued; UpdateScrollRange clears it.
  scrollRangePending_ = true;
  QTimer::singleShot(0, this, [this] { UpdateScrollRange(); });
}

// TrackingHost ---------------------------------------------------------------------------------

void CZYLView::ScrollBy(int dx, int dy) {
  // The picture follows the pointer: the view moves the other way.
  const QPoint scroll = ScrollOffset();
  // Dragging the picture 10 to the right from offset 100 scrolls to 90; ScrollTo extends the range
  // when needed.
  ScrollTo(scroll.x() - dx, scroll.y() - dy);
}

void CZYLView::ShowResult(Result code) {
  // Alerts wait until the event that caused them is over (the mouse may still be captured).
  QTimer::singleShot(0, this, [code] { ReportResult(code); });
}

void CZYLView::ShowDescription(const std::string& title, const std::string& description) {
  // Shown once the press is over, as alerts are.
  QTimer::singleShot(0, this, [this, title, description] {
    QMessageBox::information(this, QString::fromStdString(title), QString::fromStdString(description));
  });
}

void CZYLView::OpenDefinitionEditor(SketchObject&, DefinitionEditor editor) {
  // On the selection the double click made; it opens once the press is over, as alerts do.
  QTimer::singleShot(0, this, [this, editor] { emit definitionEditorWanted(static_cast<int>(editor)); });
}

void CZYLView::ShowContextMenu(bool onObject) {
  // Copied now, because a later press could overwrite lastGlobalPress_ before the timer fires.
  const QPoint at = lastGlobalPress_;
  QTimer::singleShot(0, this, [this, onObject, at] { emit contextMenuWanted(onObject, at); });
}

void CZYLView::HintChanged(const std::string& text) { emit hintChanged(QString::fromStdString(text)); }

// Feedback is painted over the cache on every paint, so nothing is marked stale.
void CZYLView::FeedbackChanged() { viewport()->update(); }

void CZYLView::CommandStatesChanged() { ScheduleCommandRefresh(); }


}  // namespace plinthora
