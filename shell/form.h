// Base of the calculator windows: a plain widget shown in an MDI subwindow,
// with a default button that Enter presses (widgets in an MDI area have no
// dialog default button of their own) and a helper to close the subwindow.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace nettar {

class CalculatorForm : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorForm(QWidget* parent = nullptr);

    // The button that Enter presses (unless it is disabled or hidden).
    void setDefaultButton(QPushButton* button);
    QPushButton* defaultButton() const { return defaultButton_; }

    // Closes the window, or its MDI subwindow when it has one.
    void closeWindow();

    // Help page anchor shown by F1 in this window.
    QString helpTopic() const { return helpTopic_; }
    void setHelpTopic(const QString& topic) { helpTopic_ = topic; }

signals:
    void closing();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape in the window; nothing by default.
    virtual void escapePressed() {}

private:
    QPointer<QPushButton> defaultButton_;
    QString helpTopic_;
};

// Makes a command button with the object name and caption the window uses.
QPushButton* makeButton(const QString& objectName, const QString& caption, QWidget* parent);

}  // namespace nettar
