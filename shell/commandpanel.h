// A panel that a window command opens in front of the fields (Print,
// Settings): while it shows, the window's commands are disabled, so the
// window cannot calculate, print or close under it; closing gives them back.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QPointer>

namespace nettar {

class CommandPanel : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    // Disables `buttons` until the panel closes and shows the panel in front
    // of the other controls.
    void open(const QList<QWidget*>& buttons = {});

signals:
    // The panel has been hidden; the window may resize itself.
    void closed();

protected:
    // Hides the panel, enables the buttons again and emits closed().
    void finish();

private:
    QList<QPointer<QWidget>> disabled_;
};

}  // namespace nettar
