// plinthora: the desktop program. Start-up in order: the command line, the preferences file and
// tool folder, a copy that already runs, the settings store, the main window with its toolbox,
// then the documents named on the command line (or a new one).
//
// Hidden options for taking pictures of the program (documentation and checks), removed from the
// command line before it is parsed: --screenshot PATH writes a picture of the screen (of the main
// window when the platform has no screen to read) after --screenshot-after MS (1500 by default)
// and quits; --open-menu N opens the N-th menu of the menu bar first.

#include <chrono>
#include <clocale>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "app/main_frame.h"
#include "customtools/custom_tool.h"
#include "app/single_instance.h"
#include "app/sketch_view.h"
#include "app/tool_icons.h"
#include "core/sketch.h"
#include "persistence/preferences_file.h"
#include "shell/command_line.h"
#include "shell/alerts.h"
#include "shell/string_lists.h"

namespace {

constexpr int kAppTitleString = 1380;
constexpr int kSecondCopyString = 32777;

struct PictureOptions {
  QString path;
  int afterMs = 1500;
  int openMenu = -1;
};

// Takes the hidden picture options out of the parameters.
std::vector<std::string> TakePictureOptions(const QStringList& arguments, PictureOptions& picture) {
  std::vector<std::string> rest;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == QStringLiteral("--screenshot") && hasValue) picture.path = arguments[++i];
    else if (argument == QStringLiteral("--screenshot-after") && hasValue) picture.afterMs = arguments[++i].toInt();
    else if (argument == QStringLiteral("--open-menu") && hasValue) picture.openMenu = arguments[++i].toInt();
    else rest.push_back(argument.toStdString());
  }
  return rest;
}

void SchedulePicture(QApplication& application, plinthora::CMainFrame& frame, const PictureOptions& picture) {
  if (picture.openMenu >= 0) {
    QTimer::singleShot(picture.afterMs / 2, &frame, [&frame, index = picture.openMenu] {
      const QList<QAction*> menus = frame.menuBar()->actions();
      if (index >= menus.size() || menus[index]->menu() == nullptr) return;
      frame.menuBar()->setActiveAction(menus[index]);
    });
  }
  QTimer::singleShot(picture.afterMs, &application, [&application, &frame, path = picture.path] {
    QPixmap shot;
    if (QScreen* screen = QGuiApplication::primaryScreen()) shot = screen->grabWindow(0);
    if (shot.isNull() || QGuiApplication::platformName() == QStringLiteral("offscreen")) shot = frame.grab();
    shot.save(path);
    application.exit(0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  using namespace plinthora;
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Oriel Quarto"));
  QApplication::setApplicationName(QStringLiteral("Plinthora"));
  QApplication::setApplicationDisplayName(QString::fromStdString(std::string(StringById(kAppTitleString))));
  QApplication::setDesktopFileName(QStringLiteral("plinthora"));
  QApplication::setWindowIcon(ApplicationIcon());
  std::setlocale(LC_NUMERIC, "C");  // the engine prints and reads numbers with a decimal point

  // 1, 2: the command line, the preferences file and the tool folder.
  PictureOptions picture;
  const std::vector<std::string> parameters = TakePictureOptions(QApplication::arguments(), picture);
  const CommandLine commandLine = ParseCommandLine(parameters);
  StartupEnvironment environment;
  environment.preferencesFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
  environment.executableFolder = QApplication::applicationDirPath().toStdString();
  environment.workingFolder = QDir::currentPath().toStdString();
  environment.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
  const StartupSettings settings = ApplyCommandLine(commandLine, environment);
  // The documents of the tool folder supply tools to every document.
  SetToolFolder(settings.toolFolder);
  LoadToolFolder();

  // 3: a copy that already runs comes to the front and opens the documents of the command line;
  // without documents the user decides whether to start another copy.
  CSingleInstance instance;
  if (picture.path.isEmpty()) {
    bool busy = false;
    QStringList documents;
    for (const std::string& document : settings.documents)
      documents << QFileInfo(QString::fromStdString(document)).absoluteFilePath();
    if (instance.AskRunningCopy(busy, documents)) {
      // The running copy opened the documents. When it is busy in a modal window this copy opens
      // them itself rather than lose them; without documents it stays in front as it is.
      if (busy && documents.isEmpty()) return 0;
      if (!busy && !documents.isEmpty()) return 0;
      if (!busy) {
        const auto answer = QMessageBox::question(nullptr, QString::fromStdString(std::string(StringById(kAppTitleString))),
                                                  QString::fromStdString(std::string(StringById(kSecondCopyString))),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return 0;
      }
    }
  }

  // The engine: its random generator from the clock, anti-aliased drawing on the screen.
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
  SeedRandom(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(ticks).count()));
  // The preferences: the defaults at the primary screen's logical horizontal resolution, then the
  // preferences file over them (a resolution chosen there holds for the run: centimetres and inches
  // follow it), and one more start counted. On the desktop drawing is anti-aliased unless the file
  // says otherwise.
  AppPreferences& preferences = TheEngine().preferences;
  const QScreen* screen = QGuiApplication::primaryScreen();
  PrefsSetDefaults(preferences, true, screen != nullptr ? qRound(screen->logicalDotsPerInchX()) : 96);
  preferences.antiAliasing = 1;
  (void)PrefsRead(settings.preferencesPath, preferences);
  ++preferences.startCount;
  CZYLView::SetAntialiasing(preferences.antiAliasing != 0);
  // Numbers shown in the windows take the session's decimal separator (the C locale above stays,
  // so files keep the point).
  preferences.decimalSeparator = QLocale::system().decimalPoint().toStdString();

  // 7: the main window, which shows the engine's alerts from here on; a toolbox definition that
  // cannot be loaded ends the program.
  CMainFrame frame(settings);
  const ScopedAlertHost alerts(frame);
  const Result created = frame.Create();
  if (created != kOk) {
    ReportResult(created);
    return 1;
  }
  if (picture.path.isEmpty()) {
    instance.Listen([&frame] { return frame.BringToFront(); },
                    [&frame](const QStringList& documents) {
                      for (const QString& document : documents) (void)frame.OpenDocument(document);
                    });
  }

  // 8: the documents of the command line, or a new one; when none of them opens, start-up ends.
  if (settings.mainWindowMaximized) frame.showMaximized();
  else frame.show();
  if (settings.documents.empty()) {
    frame.NewDocument();
  } else {
    int opened = 0;
    for (const std::string& document : settings.documents)
      if (frame.OpenDocument(QString::fromStdString(document)) != nullptr) ++opened;
    if (opened == 0) return 1;
  }
  if (!picture.path.isEmpty()) SchedulePicture(application, frame, picture);
  return QApplication::exec();
}
