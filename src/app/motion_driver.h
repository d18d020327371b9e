#pragma once
// The motion timer of the desktop program and the Motion Controller's buttons. The engine never
// reads a clock: a QTimer on the window's thread fires every 16 ms while any page has motions and
// hands each page the monotonic time of a QElapsedTimer; the pages that ticked are redrawn.

#include <functional>
#include <vector>

#include <QElapsedTimer>
#include <QObject>

class QTimer;
class QWidget;

namespace plinthora {

class CZYLView;

class CMotionDriver : public QObject {
  Q_OBJECT
 public:
  // `views` lists the open sketch views; `active` is the one the controller acts on (may be null);
  // `changed` runs after the controller changed motions (menus refresh).
  CMotionDriver(std::function<std::vector<CZYLView*>()> views, std::function<CZYLView*()> active,
                std::function<void()> changed, QObject* parent);

  // Starts the timer when a page has motions (after commands), stops it when none has.
  void Wake();
  [[nodiscard]] bool Running() const;
  // One firing of the timer (the tests call it directly).
  void Fire();

  // The Motion Controller: Animate, Stop, Pause all motion, Reverse, Faster, Slower and a speed
  // field (multiples of medium speed), acting on all motions of the active page. `animate`,
  // `stop` and `pause` run the Display menu's commands.
  [[nodiscard]] QWidget* CreateController(QWidget* parent, std::function<void()> animate, std::function<void()> stop,
                                          std::function<void()> pause);

 private:
  std::function<std::vector<CZYLView*>()> views_;
  std::function<CZYLView*()> active_;
  std::function<void()> changed_;
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
};

}  // namespace plinthora
