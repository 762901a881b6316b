#include "chartwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace nettar {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("whatIfChart"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("What-if chart"));
}

QSize ChartWidget::sizeHint() const { return {820, 480}; }
QSize ChartWidget::minimumSizeHint() const { return {480, 300}; }

void ChartWidget::setData(ChartData data) {
    data_ = std::move(data);
    view_.hover = -1;
    int nearest = -1;
    if (!data_.points.empty()) {
        const double at = data_.current ? data_.current->amount : data_.from;
        nearest = 0;
        for (int i = 1; i < static_cast<int>(data_.points.size()); ++i)
            if (std::abs(data_.points[i].amount - at) < std::abs(data_.points[nearest].amount - at)) nearest = i;
    }
    view_.marker = nearest;
    emit markerChanged(view_.marker);
    update();
}

void ChartWidget::setMarker(int index) {
    const int last = static_cast<int>(data_.points.size()) - 1;
    index = last < 0 ? -1 : std::clamp(index, 0, last);
    if (index == view_.marker) return;
    view_.marker = index;
    emit markerChanged(index);
    update();
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(8, 6, -8, -6);
    paintChart(painter, area, data_, chartLabels(0), view_);
    plot_ = plotRect(painter, area, data_, chartLabels(0));
    if (hasFocus()) {
        // where the keyboard is
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void ChartWidget::keyPressEvent(QKeyEvent* e) {
    const int last = static_cast<int>(data_.points.size()) - 1;
    const int page = std::max(1, static_cast<int>(data_.points.size()) / 10);
    switch (e->key()) {
    case Qt::Key_Left: setMarker(view_.marker - 1); break;
    case Qt::Key_Right: setMarker(view_.marker + 1); break;
    case Qt::Key_PageDown: setMarker(view_.marker - page); break;
    case Qt::Key_PageUp: setMarker(view_.marker + page); break;
    case Qt::Key_Home: setMarker(0); break;
    case Qt::Key_End: setMarker(last); break;
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

int ChartWidget::pointAt(const QPointF& at) {
    // the plot as the last paint laid it out
    if (!plot_.contains(at)) return -1;
    return pointNearest(data_, plot_, at.x());
}

void ChartWidget::setHover(int index) {
    if (index == view_.hover) return;
    view_.hover = index;
    update();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* e) {
    const int index = pointAt(e->position());
    setHover(index);
    if (index >= 0) QToolTip::showText(e->globalPosition().toPoint(), pointFigures(data_, data_.points[index], chartLabels(0)), this);
    else QToolTip::hideText();
}

void ChartWidget::mousePressEvent(QMouseEvent* e) {
    // A click puts the marker where the pointer is.
    if (const int index = pointAt(e->position()); index >= 0) setMarker(index);
    setFocus(Qt::MouseFocusReason);
}

void ChartWidget::leaveEvent(QEvent*) {
    setHover(-1);
}

}  // namespace nettar
