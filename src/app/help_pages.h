#pragma once
// The program's help pages: HTML files in the help folder, shown in the desktop's web browser.
// "help://" addresses (the Help menu's, and the alerts' Help buttons') name files of that folder.

#include <QString>
#include <QUrl>
#include <utility>
#include <vector>

namespace plinthora {

// The installed help folder (share/plinthora/help beside the program's bin folder) when it is
// there, else the source tree's resources/help (a program run from its build folder); empty when
// neither exists.
[[nodiscard]] QString HelpFolder();

// The page an address names: a "help://" address becomes the file of the help folder (nothing
// when there is no help folder); any other address is returned as it is.
[[nodiscard]] QUrl HelpPageUrl(const QString& address);

// The Help menu's items: text (with "&") and address, in menu order.
[[nodiscard]] std::vector<std::pair<QString, QString>> HelpMenuItems();

}  // namespace plinthora
