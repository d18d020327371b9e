#include "app/single_instance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace plinthora {
namespace {

constexpr int kAnswerMs = 2000;
const QByteArray kRequest = "front\n";
const QByteArray kBusy = "busy\n";
const QByteArray kReady = "ready\n";

}  // namespace

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::ServerName() { return QStringLiteral("Plinthora-%1").arg(::getuid()); }

bool CSingleInstance::AskRunningCopy(bool& busy) {
  busy = false;
  QLocalSocket socket;
  socket.connectToServer(ServerName());
  if (!socket.waitForConnected(kAnswerMs)) return false;
  socket.write(kRequest);
  socket.waitForBytesWritten(kAnswerMs);
  QByteArray answer;
  while (!answer.endsWith('\n') && socket.waitForReadyRead(kAnswerMs)) answer += socket.readAll();
  busy = answer == kBusy;
  return true;
}

void CSingleInstance::Listen(std::function<bool()> bringToFront) {
  bringToFront_ = std::move(bringToFront);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(ServerName())) {
    // A socket left behind by a copy that ended without closing it: nobody answers there.
    QLocalServer::removeServer(ServerName());
    if (!server_->listen(ServerName())) return;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) return;
        const QByteArray request = socket->readLine();
        const bool busy = request == kRequest && bringToFront_ && bringToFront_();
        socket->write(busy ? kBusy : kReady);
        socket->flush();
        socket->disconnectFromServer();
      });
    }
  });
}

}  // namespace plinthora
