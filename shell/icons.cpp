#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace nettar {

namespace {

template <class Draw>
QIcon drawnIcon(Draw draw) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 64.0, size / 64.0);  // drawn on a 64 x 64 grid
        draw(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon programIcon() {
    static const QIcon icon = drawnIcon([](QPainter& p) {
        // A green payslip with a rand sign.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x6f, 0x4a));
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
        p.setBrush(QColor(0xf4, 0xf1, 0xe6));
        p.drawRoundedRect(QRectF(14, 10, 36, 44), 3, 3);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(30);
        p.setFont(font);
        p.setPen(QColor(0x1f, 0x3a, 0x5f));
        p.drawText(QRectF(14, 12, 36, 40), Qt::AlignCenter, QStringLiteral("R"));
    });
    return icon;
}

QIcon suitcaseIcon() {
    static const QIcon icon = drawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0x5a, 0x3a, 0x1e), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(22, 8, 20, 14), 4, 4);  // the handle
        p.setBrush(QColor(0x9c, 0x65, 0x2e));
        p.drawRoundedRect(QRectF(6, 18, 52, 38), 6, 6);
        p.setPen(QPen(QColor(0x5a, 0x3a, 0x1e), 3));
        p.drawLine(QPointF(6, 32), QPointF(58, 32));
    });
    return icon;
}

}  // namespace nettar
