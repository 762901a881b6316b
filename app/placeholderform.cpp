#include "placeholderform.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shell/fields.h"

namespace nettar {

PlaceholderForm::PlaceholderForm(const QString& caption, QWidget* parent) : CalculatorForm(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = makeLabel(caption, this, QStringLiteral("lblCaption"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(makeLabel(notAvailableText(), this, QStringLiteral("lblNotAvailable")));

    auto* ok = makeButton(QStringLiteral("cmdOk"), QStringLiteral("&OK"), this);
    connect(ok, &QPushButton::clicked, this, &CalculatorForm::closeWindow);
    setDefaultButton(ok);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

std::function<CalculatorForm*(AppContext&)> placeholderFor(const QString& caption) {
    return [caption](AppContext&) { return new PlaceholderForm(caption); };
}

}  // namespace nettar
