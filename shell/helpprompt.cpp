#include "helpprompt.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nettar {

QString mnemonicRichText(const QString& caption) {
    QString html;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            const QString next = QString(caption.at(++i)).toHtmlEscaped();
            html += caption.at(i) == QLatin1Char('&') ? next : QStringLiteral("<u>%1</u>").arg(next);
        } else {
            html += QString(c).toHtmlEscaped();
        }
    }
    return html;
}

QString frmF1::label1Caption() {
    return QStringLiteral(
        "Nettar's Help is one of its most powerful features. You can press the F1 key at the top of "
        "your keyboard anytime for on-screen HELP or click on the word &Help and Contents for a full "
        "menu of all the Nettar HELP options. ");
}

frmF1::frmF1(QWidget* parent) : CalculatorForm(parent) {
    setObjectName(QStringLiteral("frmF1"));
    setWindowTitle(caption());
    setHelpTopic(QStringLiteral("contents"));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setTextFormat(Qt::RichText);
    label1->setText(mnemonicRichText(label1Caption()));
    label1->setAlignment(Qt::AlignCenter);
    label1->setWordWrap(true);
    label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    label1->setMargin(8);
    label1->setFixedWidth(360);
    layout->addWidget(label1);

    auto* ok = makeButton(QStringLiteral("CSCmdBtn1"), QStringLiteral("&OK"), this);
    connect(ok, &QPushButton::clicked, this, &CalculatorForm::closeWindow);
    setDefaultButton(ok);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

}  // namespace nettar
