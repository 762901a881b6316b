// The text of a PDF as pdftotext lays it out (pages split by form feeds), a
// non-breaking blank read as the blank it looks like; empty when the file
// cannot be read or pdftotext is missing. Also the words of its first page
// with where they stand, and its title.
#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

namespace nettar::test {

inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xA0), QLatin1Char(' '));
}

struct PdfWord {
    QString text;
    QRectF box;  // in points from the page's top left
};

// The words of page `number` (from 1) and the page's width in points.
struct PdfPage {
    double width = 0;
    QList<PdfWord> words;
};
inline PdfPage pdfPageWords(const QString& pdf, int number = 1) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(number),
                                          QStringLiteral("-l"), QString::number(number), pdf, QStringLiteral("-")});
    PdfPage page;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return page;
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageTag(QStringLiteral(R"re(<page width="([\d.]+)")re"));
    page.width = pageTag.match(xml).captured(1).toDouble();
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto m = word.globalMatch(xml); m.hasNext();) {
        const auto w = m.next();
        page.words.push_back({w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                                    QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return page;
}

// The title in the PDF's document information, as pdfinfo reads it.
inline QString pdfTitle(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    static const QRegularExpression title(QStringLiteral(R"(^Title:\s*(.*)$)"), QRegularExpression::MultilineOption);
    return title.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).trimmed();
}

}  // namespace nettar::test
