#pragma once
// The motion timer of the desktop program, the Motion Controller's buttons and what action
// buttons do in the window. The engine never
// reads a clock: a QTimer on the window's thread fires every 16 ms while any page has motions and
// hands each page the monotonic time of a QElapsedTimer; the pages that ticked are redrawn. The
// timer also runs while presentations wait on their timers.

#include <functional>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QObject>

class QComboBox;
class QTimer;
class QWidget;

namespace plinthora {

class CZYLView;
struct Sketch;
struct SketchObject;

class CMotionDriver : public QObject {
  Q_OBJECT
 public:
  // `views` lists the open sketch views; `active` is the one the controller acts on (may be null);
  // `changed` runs after the controller changed motions (menus refresh); `showPage` shows another
  // page of a sketch's document in its window (page links), false when it cannot.
  CMotionDriver(std::function<std::vector<CZYLView*>()> views, std::function<CZYLView*()> active,
                std::function<void()> changed, std::function<bool(Sketch&, std::size_t)> showPage, QObject* parent);
  ~CMotionDriver() override;

  // Starts the timer when a page has motions (after commands), stops it when none has.
  void Wake();
  [[nodiscard]] bool Running() const;
  // One firing of the timer (the tests call it directly).
  void Fire();
  // Lists the running objects of the active page in the target menu again.
  void RefreshTargets();

  // The Motion Controller: Animate, Stop, Pause all motion, Reverse, Faster, Slower, a speed field
  // (multiples of medium speed) and the target menu ("Target: All motions", "Target: None", or one
  // running object of the active page). `animate`, `pause` and, for all motions, `stop` run the
  // Display menu's commands.
  [[nodiscard]] QWidget* CreateController(QWidget* parent, std::function<void()> animate, std::function<void()> stop,
                                          std::function<void()> pause);

 private:
  std::function<std::vector<CZYLView*>()> views_;
  std::function<CZYLView*()> active_;
  std::function<void()> changed_;
  std::function<bool(Sketch&, std::size_t)> showPage_;
  // The targets the controller's buttons act on: all motions, none, or the motions of one object.
  [[nodiscard]] std::vector<SketchObject*> Targets(Sketch& page, bool& all) const;
  QTimer* timer_ = nullptr;
  QComboBox* targetMenu_ = nullptr;
  std::vector<SketchObject*> listed_;  // by item of the target menu, from item 2 on
  QElapsedTimer clock_;
  // What buttons do outside the sketch: links open in the desktop's browser, scroll buttons scroll
  // the page's view.
  class ButtonWindow;
  std::unique_ptr<ButtonWindow> buttonWindow_;
};

}  // namespace plinthora
