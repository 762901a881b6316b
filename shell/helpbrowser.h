// The program's help: one HTML file compiled into the program, shown in its
// own window with Back, Forward and Contents, opened at the topic of the
// window the user is working in.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace nettar {

class HelpBrowser : public QWidget {
    Q_OBJECT
public:
    // The help file, and the address of one of its topics (empty: the contents).
    static QString helpFile() { return QStringLiteral(":/help/nettar2009.html"); }
    static QUrl topicUrl(const QString& topic = {});

    explicit HelpBrowser(QWidget* parent = nullptr);

    // Shows the topic (an anchor of the help file) and brings the window to the front.
    void showTopic(const QString& topic = {});
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

}  // namespace nettar
