// The what-if chart on the screen: paintChart over the widget, the point
// under the mouse shown with its figures, and a marker the arrow keys move a
// point at a time (Home and End: the ends), so the keyboard reaches every
// figure the mouse does.
#pragma once

#include <QWidget>

#include "whatif_chart/chart.h"

namespace nettar {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // Shows `data`; the marker goes to the point nearest the current amount.
    void setData(ChartData data);
    const ChartData& data() const { return data_; }

    // The point the marker stands on (-1: no points).
    int marker() const { return view_.marker; }
    void setMarker(int index);
    // The point under the mouse (-1: none).
    int hover() const { return view_.hover; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The marker moved, or the figures under it changed.
    void markerChanged(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int pointAt(const QPointF& at);
    void setHover(int index);

    ChartData data_;
    ChartView view_;
    QRectF plot_;
};

}  // namespace nettar
