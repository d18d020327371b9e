// The Qt tests run headless: an application on the offscreen platform gives them fonts.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include <QGuiApplication>

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  std::setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
