// The Qt tests run headless: an application on the offscreen platform gives them fonts (and, with
// the desktop program's windows, widgets).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#ifdef PLINTHORA_HAVE_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication application(argc, argv);
  TestApplication::setOrganizationName(QStringLiteral("Oriel Quarto"));
  TestApplication::setApplicationName(QStringLiteral("Plinthora Tests"));
  std::setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
