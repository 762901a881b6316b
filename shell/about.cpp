#include "about.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

namespace nettar {

namespace {

const auto ViewAboutKey = QStringLiteral("About/ViewAbout");

QLabel* addLabel(QLayout* layout, const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

}  // namespace

QString versionLine(int major, int minor, int revision) {
    return QStringLiteral("Version: %1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 3, 10, QLatin1Char('0'));
}

QString programVersionLine() {
    return versionLine(NETTAR_VERSION_MAJOR, NETTAR_VERSION_MINOR, NETTAR_VERSION_PATCH);
}

AboutPreference::AboutPreference(QString iniPath) : path_(std::move(iniPath)) {}

void AboutPreference::load() {
    QSettings file(path_, QSettings::IniFormat);
    viewAbout_ = file.value(ViewAboutKey, true).toBool();
}

bool AboutPreference::save() const {
    QSettings file(path_, QSettings::IniFormat);
    file.setValue(ViewAboutKey, viewAbout_);
    file.sync();
    return file.status() == QSettings::NoError;
}

AboutWindow::AboutWindow(AboutPreference& preference, QWidget* parent)
    : CalculatorForm(parent), preference_(preference) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(caption());
    setHelpTopic(QStringLiteral("about"));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = addLabel(layout, QStringLiteral("Label1(0)"), QStringLiteral("Nettar 2009"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    addLabel(layout, QStringLiteral("Label1(1)"),
             QStringLiteral("Employees' tax and salary package calculator"), this);
    addLabel(layout, QStringLiteral("Label1(2)"),
             QStringLiteral("Tax year 1 March 2008 to 28 February 2009"), this);
    addLabel(layout, QStringLiteral("Label1(3)"), programVersionLine(), this);

    auto* contact = new QGroupBox(QStringLiteral("Contact us"), this);
    contact->setObjectName(QStringLiteral("Frame1"));
    auto* contactLayout = new QVBoxLayout(contact);
    addLabel(contactLayout, QStringLiteral("Label2(0)"), QStringLiteral("Nettar Software (Pty) Ltd"), contact);
    addLabel(contactLayout, QStringLiteral("Label2(1)"),
             QStringLiteral("PO Box 2009, Hatfield, Pretoria, 0028, South Africa"), contact);
    addLabel(contactLayout, QStringLiteral("Label2(2)"), QStringLiteral("Telephone: (012) 555 2009"), contact);
    addLabel(contactLayout, QStringLiteral("Label2(3)"), QStringLiteral("Fax: (012) 555 2010"), contact);
    addLabel(contactLayout, QStringLiteral("Label2(4)"), QStringLiteral("E-mail: support@nettar.example"),
             contact);
    layout->addWidget(contact);

    auto* warning = new QGroupBox(QStringLiteral("Warning"), this);
    warning->setObjectName(QStringLiteral("Frame2"));
    auto* warningLayout = new QVBoxLayout(warning);
    auto* legal = addLabel(
        warningLayout, QStringLiteral("Label3"),
        QStringLiteral(
            "This program is protected by copyright. It may not be copied, sold or passed on, in whole "
            "or in part, without the written consent of Nettar Software.\n\n"
            "Its figures follow the tax tables and rules of the 2008/2009 tax year as published for "
            "employers. They are a guide for planning and checking payroll, not tax advice: verify "
            "them against the official tables before relying on them, and consult a registered tax "
            "practitioner where in doubt. Nettar Software accepts no liability for loss arising from "
            "their use."),
        warning);
    legal->setWordWrap(true);
    legal->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    legal->setMinimumWidth(420);
    layout->addWidget(warning);

    check1_ = new QCheckBox(QStringLiteral("Do not display this message again on start up"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setChecked(!preference_.viewAbout());
    connect(check1_, &QCheckBox::toggled, this, [this](bool ticked) { preference_.setViewAbout(!ticked); });

    auto* command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("&OK"), this);
    connect(command1, &QPushButton::clicked, this, &CalculatorForm::closeWindow);
    setDefaultButton(command1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(check1_);
    bottom->addStretch();
    bottom->addWidget(command1);
    layout->addLayout(bottom);
}

void AboutWindow::closeEvent(QCloseEvent* e) {
    // Every way of closing (OK, close box, shut-down) keeps the user's choice.
    preference_.save();
    CalculatorForm::closeEvent(e);
}

}  // namespace nettar
