#include "app/motion_driver.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "app/sketch_view.h"
#include "presentation/motion.h"
#include "shell/string_lists.h"

namespace plinthora {

CMotionDriver::CMotionDriver(std::function<std::vector<CZYLView*>()> views, std::function<CZYLView*()> active,
                             std::function<void()> changed, QObject* parent)
    : QObject(parent), views_(std::move(views)), active_(std::move(active)), changed_(std::move(changed)) {
  timer_ = new QTimer(this);
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setInterval(static_cast<int>(kMotionTickMs));
  connect(timer_, &QTimer::timeout, this, &CMotionDriver::Fire);
  clock_.start();
}

bool CMotionDriver::Running() const { return timer_->isActive(); }

void CMotionDriver::Wake() {
  bool any = false;
  for (CZYLView* view : views_()) any = any || MotionsRunning(view->Page());
  if (any && !timer_->isActive()) timer_->start();
  if (!any && timer_->isActive()) timer_->stop();
}

void CMotionDriver::Fire() {
  bool any = false;
  bool ended = false;
  for (CZYLView* view : views_()) {
    Sketch& page = view->Page();
    if (!MotionsRunning(page)) continue;
    if (MotionTick(page, clock_.elapsed())) {
      QElapsedTimer drawing;
      drawing.start();
      view->FlushDirty();
      // Adaptive timing: a redraw that takes longer than a tick slows the ticks down.
      NoteMotionDrawPass(page, drawing.elapsed() > kMotionTickMs);
    }
    if (MotionsRunning(page)) any = true;
    else ended = true;
  }
  if (!any) timer_->stop();
  if (ended && changed_) changed_();
}

QWidget* CMotionDriver::CreateController(QWidget* parent, std::function<void()> animate, std::function<void()> stop,
                                         std::function<void()> pause) {
  auto* panel = new QWidget(parent);
  auto* row = new QHBoxLayout(panel);
  const auto button = [&](const char* name, const QString& text, std::function<void()> run) {
    auto* b = new QPushButton(text, panel);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, run] {
      run();
      Wake();
      if (changed_) changed_();
    });
    row->addWidget(b);
  };
  const auto onPage = [this](auto apply) {
    return [this, apply] {
      if (CZYLView* view = active_()) apply(view->Page());
    };
  };
  button("animate", tr("Animate"), std::move(animate));
  button("stop", tr("Stop"), std::move(stop));
  button("pause", tr("Pause all motion"), std::move(pause));
  button("reverse", tr("Reverse"), onPage([](Sketch& page) { ReverseMotions(page, {}, true); }));
  button("faster", tr("Faster"), onPage([](Sketch& page) { SetMotionSpeed(page, {}, true, kMotionFaster, true); }));
  button("slower", tr("Slower"), onPage([](Sketch& page) { SetMotionSpeed(page, {}, true, kMotionSlower, true); }));
  auto* speed = new QDoubleSpinBox(panel);
  speed->setObjectName(QStringLiteral("speed"));
  speed->setRange(kMotionSpeedFloor / 3, kMotionSpeedCeiling / 3);
  speed->setDecimals(3);
  speed->setValue(1);
  speed->setToolTip(tr("Change speed (1 is medium speed)"));
  connect(speed, &QDoubleSpinBox::editingFinished, this, [this, speed] {
    if (CZYLView* view = active_()) SetMotionSpeed(view->Page(), {}, true, speed->value(), false);
  });
  row->addWidget(new QLabel(tr("Target: All motions"), panel));
  row->addWidget(speed);
  row->addStretch(1);
  return panel;
}

}  // namespace plinthora
