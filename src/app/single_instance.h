#pragma once
// Finding a copy of the program that already runs for this user, through a local socket named
// after the program and the user (only this user may connect). A later copy asks the first to come
// to the front, or to open documents (a second start with files: the file manager's way of opening
// a document); the first answers whether it is busy (a modal window is open), in which case it
// opens nothing.

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace plinthora {

class CSingleInstance : public QObject {
  Q_OBJECT
 public:
  // `name`: the socket's name (tests choose their own).
  explicit CSingleInstance(QObject* parent = nullptr, QString name = ServerName());
  ~CSingleInstance() override;

  // Asks a running copy to come to the front. False when none runs; otherwise `busy` tells
  // whether that copy is in a modal window.
  // With documents (absolute paths), asks it to open them.
  [[nodiscard]] bool AskRunningCopy(bool& busy, const QStringList& documents = {});
  // Answers later copies: `bringToFront` restores and raises the main window and returns whether
  // it is busy; when not busy, `open` opens the documents a later copy handed over.
  void Listen(std::function<bool()> bringToFront, std::function<void(const QStringList&)> open = {});

  // The request line for bringing the copy to the front and opening the documents, and back.
  [[nodiscard]] static QByteArray Request(const QStringList& documents);
  [[nodiscard]] static bool ParseRequest(const QByteArray& line, QStringList& documents);

  [[nodiscard]] static QString ServerName();

 private:
  QString name_;
  QLocalServer* server_ = nullptr;
  std::function<bool()> bringToFront_;
  std::function<void(const QStringList&)> open_;
};

}  // namespace plinthora
