#include "appcontext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace nettar {

void setApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Nettar"));
    QCoreApplication::setApplicationName(QStringLiteral("nettar2009"));
    // major, minor with two digits, revision with three: 1.01.000
    QCoreApplication::setApplicationVersion(QString::asprintf(
        "%d.%02d.%03d", NETTAR_VERSION_MAJOR, NETTAR_VERSION_MINOR, NETTAR_VERSION_PATCH));
}

AppContext::AppContext(const QString& dataDir)
    : dataDir_(QDir::cleanPath(dataDir.isEmpty() ? defaultDataDir() : dataDir)) {
    dataDirUsable_ = QDir().mkpath(dataDir_) && QFileInfo(dataDir_).isWritable();
    setPaths();
}

QString AppContext::defaultDataDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) dir = QDir::home().filePath(QStringLiteral(".nettar2009"));
    return dir;
}

void AppContext::setPaths() {
    state.PrintDbPath = filePath(QStringLiteral("Crysprin.db")).toStdString();
    state.SettingsDbPath = filePath(QStringLiteral("Settings.db")).toStdString();
}

}  // namespace nettar
