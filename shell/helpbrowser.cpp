#include "helpbrowser.h"

#include <QAction>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace nettar {

QUrl HelpBrowser::topicUrl(const QString& topic) {
    QUrl url(QStringLiteral("qrc") + helpFile());
    if (!topic.isEmpty()) url.setFragment(topic);
    return url;
}

HelpBrowser::HelpBrowser(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpBrowser"));
    setWindowTitle(QStringLiteral("Help - Nettar 2009"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpText"));
    // Links to other sites open outside; the help itself has none.
    browser_->setOpenExternalLinks(true);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("helpToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* back = toolBar->addAction(QStringLiteral("&Back"), browser_, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("helpBack"));
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);

    auto* forward = toolBar->addAction(QStringLiteral("&Forward"), browser_, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("helpForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* home = toolBar->addAction(QStringLiteral("&Contents"), this, [this] { showTopic(); });
    home->setObjectName(QStringLiteral("helpContents"));
    home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));

    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(browser_);
    resize(760, 620);
}

void HelpBrowser::showTopic(const QString& topic) {
    browser_->setSource(topicUrl(topic));
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    browser_->setFocus();
}

}  // namespace nettar
