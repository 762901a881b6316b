#include "commandpanel.h"

namespace nettar {

void CommandPanel::open(const QList<QWidget*>& buttons) {
    for (QWidget* b : buttons) {
        if (!b) continue;
        b->setEnabled(false);
        disabled_.push_back(b);
    }
    show();
    raise();
}

void CommandPanel::finish() {
    hide();
    for (const QPointer<QWidget>& b : disabled_)
        if (b) b->setEnabled(true);
    disabled_.clear();
    emit closed();
}

}  // namespace nettar
