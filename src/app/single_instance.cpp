#include "app/single_instance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QtGlobal>
#include <QLocalSocket>

namespace plinthora {
namespace {

constexpr int kAnswerMs = 2000;
const QByteArray kRequest = "front";
const QByteArray kOpen = "open";
const QByteArray kBusy = "busy\n";
const QByteArray kReady = "ready\n";

}  // namespace

CSingleInstance::CSingleInstance(QObject* parent, QString name) : QObject(parent), name_(std::move(name)) {}

CSingleInstance::~CSingleInstance() = default;

// One copy per user and display: a copy started on another display (another login, a virtual
// screen) must not hand its documents to a window the user cannot see.
QString CSingleInstance::ServerName() {
  QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
  QString safe;
  for (const QChar c : display) safe += (c.isLetterOrNumber() || c == u'.') ? c : QChar(u'_');
  return QStringLiteral("Plinthora-%1-%2").arg(::getuid()).arg(safe);
}

// "front" alone, or "open" and the documents' paths, each percent-encoded (so that no path can
// break the line), separated by spaces; the line ends with a newline.
QByteArray CSingleInstance::Request(const QStringList& documents) {
  QByteArray line = documents.isEmpty() ? kRequest : kOpen;
  for (const QString& document : documents) line += ' ' + document.toUtf8().toPercentEncoding();
  return line + '\n';
}

bool CSingleInstance::ParseRequest(const QByteArray& line, QStringList& documents) {
  documents.clear();
  const QList<QByteArray> words = line.trimmed().split(' ');
  if (words.isEmpty()) return false;
  if (words.front() == kRequest) return words.size() == 1;
  if (words.front() != kOpen) return false;
  for (qsizetype i = 1; i < words.size(); ++i) {
    if (words[i].isEmpty()) continue;
    documents << QString::fromUtf8(QByteArray::fromPercentEncoding(words[i]));
  }
  return true;
}

bool CSingleInstance::AskRunningCopy(bool& busy, const QStringList& documents) {
  busy = false;
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kAnswerMs)) return false;
  socket.write(Request(documents));
  socket.waitForBytesWritten(kAnswerMs);
  QByteArray answer;
  while (!answer.endsWith('\n') && socket.waitForReadyRead(kAnswerMs)) answer += socket.readAll();
  busy = answer == kBusy;
  return true;
}

void CSingleInstance::Listen(std::function<bool()> bringToFront, std::function<void(const QStringList&)> open) {
  bringToFront_ = std::move(bringToFront);
  open_ = std::move(open);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    // A socket left behind by a copy that ended without closing it: nobody answers there.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) return;
        QStringList documents;
        const bool understood = ParseRequest(socket->readLine(), documents);
        const bool busy = understood && bringToFront_ && bringToFront_();
        socket->write(busy ? kBusy : kReady);
        socket->flush();
        socket->disconnectFromServer();
        // Opened after answering, so that the later copy is not kept waiting by an alert.
        if (understood && !busy && !documents.isEmpty() && open_) {
          QMetaObject::invokeMethod(this, [this, documents] { open_(documents); }, Qt::QueuedConnection);
        }
      });
    }
  });
}

}  // namespace plinthora
