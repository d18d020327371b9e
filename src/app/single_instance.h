#pragma once
// Finding a copy of the program that already runs for this user, through a local socket named
// after the program and the user. A later copy asks the first to come to the front; the first
// answers whether it is busy (a modal window is open).

#include <functional>

#include <QObject>
#include <QString>

class QLocalServer;

namespace plinthora {

class CSingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit CSingleInstance(QObject* parent = nullptr);
  ~CSingleInstance() override;

  // Asks a running copy to come to the front. False when none runs; otherwise `busy` tells
  // whether that copy is in a modal window.
  [[nodiscard]] bool AskRunningCopy(bool& busy);
  // Answers later copies: `bringToFront` restores and raises the main window and returns whether
  // it is busy.
  void Listen(std::function<bool()> bringToFront);

  [[nodiscard]] static QString ServerName();

 private:
  QLocalServer* server_ = nullptr;
  std::function<bool()> bringToFront_;
};

}  // namespace plinthora
