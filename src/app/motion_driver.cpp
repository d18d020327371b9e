/*
 * Drives the motions of the open pages from one precise QTimer and builds the Motion Controller
 * panel. Wake decides whether the timer should run by asking each view's page whether its
 * presentation is busy. Fire then ticks every busy page with the elapsed time of one shared
 * QElapsedTimer, redraws the pages whose tick reported true, and stops the timer once no page is
 * busy. The target menu holds two fixed items followed by one item per moving object of the active
 * page, mirrored index for index in listed_ from item 2 on; RefreshTargets rebuilds both and
 * Targets reads them for the controller's buttons. The nested ButtonWindow is the button host from
 * construction until destruction.
 */
#include "app/motion_driver.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QScrollBar>
#include <QUrl>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "app/sketch_view.h"
#include "presentation/buttons.h"
#include "presentation/motion.h"
#include "shell/string_lists.h"
#include "text/labels.h"

namespace plinthora {

// Window and ScrollTo find the view that shows the sketch; without one, Window returns the
// sketch's stored visible area and ScrollTo does nothing.
class CMotionDriver::ButtonWindow final : public ButtonHost {
 public:
  explicit ButtonWindow(CMotionDriver& driver) : driver_(driver) {}
  bool OpenUrl(const std::string& url) override {
    // StrictMode leaves a malformed address invalid, and openUrl returns false for an invalid URL.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
  }
  Rect16 Window(const Sketch& sketch) override {
    CZYLView* view = ViewOf(sketch);
    if (view == nullptr) return sketch.visibleArea;
    // The visible rectangle in page coordinates is the scroll offset as top-left plus the
    // viewport's size: offset (100, 40) with a 600x400 viewport gives {100, 40, 700, 440},
    // narrowed to 16 bits.
    const QPoint at = view->ScrollOffset();
    const QSize size = view->viewport()->size();
    return {static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
            static_cast<std::int16_t>(at.x() + size.width()), static_cast<std::int16_t>(at.y() + size.height())};
  }
  void ScrollTo(Sketch& sketch, int h, int v) override {
    CZYLView* view = ViewOf(sketch);
    if (view == nullptr) return;
    view->ScrollTo(h, v);
    view->FlushDirty();
    // repaint paints synchronously, so the scrolled page is drawn before ScrollTo returns rather
    // than at the next paint event.
    view->viewport()->repaint();
  }
  bool ShowPage(Sketch& sketch, std::size_t index) override {
    // False as well when no showPage callback was given.
    return driver_.showPage_ && driver_.showPage_(sketch, index);
  }

 private:
  // Matches by identity of the page object, searching the open views in turn.
  CZYLView* ViewOf(const Sketch& sketch) const {
    for (CZYLView* view : driver_.views_())
      if (&view->Page() == &sketch) return view;
    return nullptr;
  }
  CMotionDriver& driver_;
};

// Clears the host set in the constructor before buttonWindow_, which it points to, is destroyed.
CMotionDriver::~CMotionDriver() { SetButtonHost(nullptr); }

CMotionDriver::CMotionDriver(std::function<std::vector<CZYLView*>()> views, std::function<CZYLView*()> active,
                             std::function<void()> changed, std::function<bool(Sketch&, std::size_t)> showPage,
                             QObject* parent)
    : QObject(parent),
      views_(std::move(views)),
      active_(std::move(active)),
      changed_(std::move(changed)),
      showPage_(std::move(showPage)) {
  timer_ = new QTimer(this);
  // PreciseTimer keeps the spacing of the ticks close to kMotionTickMs.
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setInterval(static_cast<int>(kMotionTickMs));
  connect(timer_, &QTimer::timeout, this, &CMotionDriver::Fire);
  // One clock for the driver's whole life: every page is handed milliseconds since construction,
  // so times from different ticks are comparable.
  clock_.start();
  buttonWindow_ = std::make_unique<ButtonWindow>(*this);
  SetButtonHost(buttonWindow_.get());
}

bool CMotionDriver::Running() const { return timer_->isActive(); }

void CMotionDriver::Wake() {
  // The targets are listed again first, so the controller shows the motions a command just started
  // or stopped.
  RefreshTargets();
  bool any = false;
  for (CZYLView* view : views_()) any = any || PresentationBusy(view->Page());
  // Checking isActive avoids calling start on an active timer, which would restart it and delay
  // the next tick.
  if (any && !timer_->isActive()) timer_->start();
  if (!any && timer_->isActive()) timer_->stop();
}

void CMotionDriver::Fire() {
  bool any = false;
  bool ended = false;
  for (CZYLView* view : views_()) {
    Sketch& page = view->Page();
    if (!PresentationBusy(page)) continue;
    // Only a tick that reports true leads to a redraw and a timing note for the page.
    if (PresentationTick(page, clock_.elapsed())) {
      QElapsedTimer drawing;
      drawing.start();
      view->FlushDirty();
      // Adaptive timing: a redraw that takes longer than a tick slows the ticks down.
      NoteMotionDrawPass(page, drawing.elapsed() > kMotionTickMs);
    }
    // Busy is asked again after the tick, so a page whose motions finished in this tick counts as
    // ended.
    if (PresentationBusy(page)) any = true;
    else ended = true;
  }
  if (!any) timer_->stop();
  // However many pages ended, the target menu is rebuilt and changed_ runs once per firing.
  if (ended) {
    RefreshTargets();
    if (changed_) changed_();
  }
}

void CMotionDriver::RefreshTargets() {
  if (targetMenu_ == nullptr) return;
  // The object chosen before the rebuild, read from listed_ while it still matches the menu; null
  // for items 0 and 1 or an out-of-range index.
  SketchObject* chosen = targetMenu_->currentIndex() >= 2 &&
                                 static_cast<std::size_t>(targetMenu_->currentIndex() - 2) < listed_.size()
                             ? listed_[static_cast<std::size_t>(targetMenu_->currentIndex() - 2)]
                             : nullptr;
  // Keeps "Target: None" selected across the rebuild; any other choice falls back to "All motions"
  // unless the chosen object is listed again.
  const int keep = targetMenu_->currentIndex() == 1 ? 1 : 0;
  listed_.clear();
  // The combo box's signals stay blocked while its items are removed, added and the index set.
  const QSignalBlocker quiet(targetMenu_);
  while (targetMenu_->count() > 2) targetMenu_->removeItem(2);
  int current = keep;
  if (CZYLView* view = active_()) {
    Sketch& page = view->Page();
    for (SketchObject* o : page.Objects()) {
      if (MotionOf(page, *o) == nullptr) continue;
      // count() before addItem is the index the new item gets: the first object listed lands at 2,
      // the second at 3.
      if (o == chosen) current = targetMenu_->count();
      targetMenu_->addItem(tr("Target: ") + QString::fromStdString(LabelText(page, *o)));
      listed_.push_back(o);
    }
  }
  // With no active view only the two fixed items remain, and the index is 0 or 1.
  targetMenu_->setCurrentIndex(current);
}

std::vector<SketchObject*> CMotionDriver::Targets(Sketch& page, bool& all) const {
  // No menu yet, or item 0, means all motions; item 1 gives all false with no targets, so the
  // buttons act on nothing.
  all = targetMenu_ == nullptr || targetMenu_->currentIndex() <= 0;
  std::vector<SketchObject*> targets;
  const int index = targetMenu_ != nullptr ? targetMenu_->currentIndex() : 0;
  // An object item yields its object only while it still has a motion on the given page; otherwise
  // the list is empty and all is false.
  if (index >= 2 && static_cast<std::size_t>(index - 2) < listed_.size()) {
    SketchObject* o = listed_[static_cast<std::size_t>(index - 2)];
    if (MotionOf(page, *o) != nullptr) targets.push_back(o);
  }
  return targets;
}

QWidget* CMotionDriver::CreateController(QWidget* parent, std::function<void()> animate, std::function<void()> stop,
                                         std::function<void()> pause) {
  auto* panel = new QWidget(parent);
  auto* row = new QHBoxLayout(panel);
  // After its own action, every button starts or stops the timer, lists the targets again and
  // calls changed_.
  const auto button = [&](const char* name, const QString& text, std::function<void()> run) {
    auto* b = new QPushButton(text, panel);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, run] {
      run();
      Wake();
      RefreshTargets();
      if (changed_) changed_();
    });
    row->addWidget(b);
  };
  // Wraps an action so it runs on the active view's page with the current targets; without an
  // active view it does nothing.
  const auto onTargets = [this](auto apply) {
    return [this, apply] {
      CZYLView* view = active_();
      if (view == nullptr) return;
      bool all = false;
      const std::vector<SketchObject*> targets = Targets(view->Page(), all);
      apply(view->Page(), targets, all);
    };
  };
  button("animate", tr("Animate"), std::move(animate));
  button("stop", tr("Stop"), [this, stop = std::move(stop)] {
    CZYLView* view = active_();
    bool all = false;
    const std::vector<SketchObject*> targets = view != nullptr ? Targets(view->Page(), all) : std::vector<SketchObject*>{};
    // With a single object chosen only that object's motions stop; with "Target: None" the list is
    // empty.
    if (all) stop();
    else if (view != nullptr) StopMotions(view->Page(), targets, false, false);
  });
  button("pause", tr("Pause all motion"), std::move(pause));
  button("reverse", tr("Reverse"), onTargets([](Sketch& page, const std::vector<SketchObject*>& targets, bool all) {
    ReverseMotions(page, targets, all);
  }));
  button("faster", tr("Faster"), onTargets([](Sketch& page, const std::vector<SketchObject*>& targets, bool all) {
    SetMotionSpeed(page, targets, all, kMotionFaster, true);
  }));
  button("slower", tr("Slower"), onTargets([](Sketch& page, const std::vector<SketchObject*>& targets, bool all) {
    SetMotionSpeed(page, targets, all, kMotionSlower, true);
  }));
  auto* speed = new QDoubleSpinBox(panel);
  speed->setObjectName(QStringLiteral("speed"));
  speed->setRange(kMotionSpeedFloor / 3, kMotionSpeedCeiling / 3);
  speed->setDecimals(3);
  speed->setValue(1);
  speed->setToolTip(tr("Change speed (1 is medium speed)"));
  // Applied when editing finishes rather than on each change; unlike the buttons it neither wakes
  // the timer nor lists the targets again.
  connect(speed, &QDoubleSpinBox::editingFinished, this, [this, speed] {
    CZYLView* view = active_();
    if (view == nullptr) return;
    bool all = false;
    const std::vector<SketchObject*> targets = Targets(view->Page(), all);
    SetMotionSpeed(view->Page(), targets, all, speed->value(), false);
  });
  row->addWidget(new QLabel(tr("Set Target:"), panel));
  targetMenu_ = new QComboBox(panel);
  targetMenu_->setObjectName(QStringLiteral("target"));
  // The two fixed items take indexes 0 and 1; RefreshTargets and Targets count the object items
  // from 2.
  targetMenu_->addItem(tr("Target: All motions"));
  targetMenu_->addItem(tr("Target: None"));
  row->addWidget(targetMenu_);
  row->addWidget(speed);
  row->addStretch(1);
  return panel;
}

}  // namespace plinthora
