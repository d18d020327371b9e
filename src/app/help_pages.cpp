#include "app/help_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "shell/string_lists.h"

namespace plinthora {
namespace {

const QString kHelpScheme = QStringLiteral("help://");

}  // namespace

QString HelpFolder() {
  const QStringList candidates = {
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/plinthora/help")),
      QStringLiteral(PLINTHORA_SOURCE_HELP_DIR),
  };
  // The first candidate that holds an index.html wins and is returned as its canonical path, so
  // the installed folder comes before the source tree's.
  for (const QString& folder : candidates)
    if (QFileInfo(QDir(folder).filePath(QStringLiteral("index.html"))).isFile()) return QDir(folder).canonicalPath();
  return {};
}

QUrl HelpPageUrl(const QString& address) {
  if (!address.startsWith(kHelpScheme, Qt::CaseInsensitive)) return QUrl(address);
  const QString folder = HelpFolder();
  if (folder.isEmpty()) return {};
  return QUrl::fromLocalFile(QDir(folder).filePath(address.mid(kHelpScheme.size())));
}

std::vector<std::pair<QString, QString>> HelpMenuItems() {
  std::vector<std::pair<QString, QString>> items;
  for (int item = 0;; item += 2) {
    const std::string_view text = ListString(kListHelpMenu, item);
    const std::string_view address = ListString(kListHelpMenu, item + 1);
    // Entries are read two at a time until an empty text or address ends the list.
    if (text.empty() || address.empty()) break;
    items.emplace_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                       QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
  }
  return items;
}

}  // namespace plinthora
