#include "appcontext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace nettar {

namespace {

const QString kSettingsFile = QStringLiteral("Settings.db");
const QString kPrintFile = QStringLiteral("Crysprin.db");

QString folderOrDefault(const QString& dataDir) {
    return QDir::cleanPath(dataDir.isEmpty() ? AppContext::defaultDataDir() : dataDir);
}

// The data folder holds the last printed employee's name and pay: a folder
// the program makes for it is its owner's alone.
bool makeDataFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return true;
    QDir dir;
#ifdef Q_OS_WIN
    return dir.mkpath(path);
#else
    const QString parent = QFileInfo(path).absolutePath();
    if (!dir.mkpath(parent)) return false;
    // Created with its permissions, so it is never open to others even briefly;
    // a folder made meanwhile by another of our programs does as well.
    return dir.mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(path).isDir();
#endif
}

}  // namespace

void setApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Nettar"));
    QCoreApplication::setApplicationName(QStringLiteral("nettar2009"));
    // major, minor with two digits, revision with three: 1.01.000
    QCoreApplication::setApplicationVersion(QString::asprintf(
        "%d.%02d.%03d", NETTAR_VERSION_MAJOR, NETTAR_VERSION_MINOR, NETTAR_VERSION_PATCH));
}

AppContext::AppContext(const QString& dataDir, PrintCatalogue printCatalogue)
    : dataDir_(folderOrDefault(dataDir)), printCatalogue_(std::move(printCatalogue)) {
    dataDirUsable_ = makeDataFolder(dataDir_) && QFileInfo(dataDir_).isWritable();
    printDbPath_ = printDbPathIn(dataDir_);
    settingsDbPath_ = settingsDbPathIn(dataDir_);
}

QString AppContext::defaultDataDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) dir = QDir::home().filePath(QStringLiteral(".nettar2009"));
    return dir;
}

QString AppContext::settingsDbPathIn(const QString& dataDir) {
    return QDir(folderOrDefault(dataDir)).filePath(kSettingsFile);
}

QString AppContext::printDbPathIn(const QString& dataDir) {
    return QDir(folderOrDefault(dataDir)).filePath(kPrintFile);
}

}  // namespace nettar
