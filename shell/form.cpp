#include "form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace nettar {

CalculatorForm::CalculatorForm(QWidget* parent) : QWidget(parent) {}

void CalculatorForm::setDefaultButton(QPushButton* button) {
    if (defaultButton_) defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button) button->setDefault(true);
}

void CalculatorForm::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void CalculatorForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter on a focused button presses that button; elsewhere it presses
        // the window's default button.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b != defaultButton_) {
            if (b->isEnabled()) b->animateClick();
            e->accept();
            return;
        }
        if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible()) {
            defaultButton_->click();
            e->accept();
            return;
        }
    } else if (e->key() == Qt::Key_Escape) {
        escapePressed();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CalculatorForm::closeEvent(QCloseEvent* e) {
    emit closing();
    QWidget::closeEvent(e);
}

QPushButton* makeButton(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

}  // namespace nettar
