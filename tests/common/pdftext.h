// The text of a PDF as pdftotext lays it out (pages split by form feeds);
// empty when the file cannot be read or pdftotext is missing.
#pragma once

#include <QProcess>
#include <QString>

namespace nettar::test {

inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace nettar::test
