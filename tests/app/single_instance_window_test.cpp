// A second start hands its documents to the copy that runs: the request line keeps any path whole,
// and the running copy opens what it is given unless it is busy.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "app/single_instance.h"

namespace plinthora {
namespace {

TEST(SingleInstance, RequestsKeepEveryPathWhole) {
  const QStringList documents = {QStringLiteral("/home/ann/plain.zyl"), QStringLiteral("/tmp/two words.zyl"),
                                 QStringLiteral("/tmp/line\nbreak %20 é.zyl")};
  const QByteArray line = CSingleInstance::Request(documents);
  EXPECT_TRUE(line.endsWith('\n'));
  EXPECT_EQ(line.count('\n'), 1) << "one line whatever the paths hold";
  QStringList back;
  ASSERT_TRUE(CSingleInstance::ParseRequest(line, back));
  EXPECT_EQ(back, documents);

  ASSERT_TRUE(CSingleInstance::ParseRequest(CSingleInstance::Request({}), back));
  EXPECT_TRUE(back.isEmpty());
  EXPECT_FALSE(CSingleInstance::ParseRequest("front extra\n", back));
  EXPECT_FALSE(CSingleInstance::ParseRequest("run /bin/sh\n", back));
  EXPECT_FALSE(CSingleInstance::ParseRequest("\n", back));
}

// The later copy asks from another thread (its blocking calls would otherwise hold up the event
// loop the running copy answers from).
TEST(SingleInstance, TheRunningCopyOpensHandedDocumentsUnlessBusy) {
  const QString name = QStringLiteral("PlinthoraTest-%1").arg(QCoreApplication::applicationPid());
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "busy" : "ready");
    CSingleInstance running(nullptr, name);
    int fronted = 0;
    QStringList opened;
    running.Listen([&] { ++fronted; return busy; }, [&](const QStringList& documents) { opened += documents; });
    bool answeredBusy = false, answered = false;
    std::atomic<bool> done = false;
    std::thread later([&] {
      CSingleInstance copy(nullptr, name);
      answered = copy.AskRunningCopy(answeredBusy, {QStringLiteral("/tmp/a b.zyl")});
      done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    later.join();
    QCoreApplication::processEvents();  // the queued opening
    EXPECT_TRUE(answered);
    EXPECT_EQ(answeredBusy, busy);
    EXPECT_EQ(fronted, 1);
    EXPECT_EQ(opened, busy ? QStringList{} : QStringList{QStringLiteral("/tmp/a b.zyl")});
  }
}

}  // namespace
}  // namespace plinthora
