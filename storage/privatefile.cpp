#include "privatefile.h"

#include <QFile>

namespace nettar {

bool restrictToOwner(QFileDevice& file) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return true;
#else
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
}

bool createPrivateFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && restrictToOwner(file);
}

}  // namespace nettar
