#include "printpanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "storage/appcontext.h"
#include "shell/fields.h"
#include "shell/form.h"

namespace nettar {

PrintPanel::PrintPanel(Variant variant, AppContext& context, QWidget* parent, const QString& nameFieldName)
    : CommandPanel(parent), variant_(variant), context_(context) {
    setObjectName(variant == Variant::EmployeeTax ? QStringLiteral("fraPrint") : QStringLiteral("Frame1"));

    auto* grid = new QGridLayout(this);
    const QString caption = variant == Variant::SalaryPackage ? QStringLiteral("Taxpayer's name :(max50Chrs.")
                                                              : QStringLiteral("Employee name :");
    name_ = new TextField(nameFieldName, 50, this);
    auto* nameLabel = makeLabel(caption, this, QStringLiteral("lblPrintName"));
    nameLabel->setBuddy(name_);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("(max.50 chrs.)"), this, QStringLiteral("lblPrintMax")), 0, 2);
    connect(name_, &QLineEdit::textChanged, this, &PrintPanel::nameChanged);

    int row = 1;
    if (variant == Variant::EmployeeTax) {
        // Radio buttons sharing a parent exclude each other.
        englishOption_ = new QRadioButton(QStringLiteral("&English print"), this);
        englishOption_->setObjectName(QStringLiteral("Option1"));
        englishOption_->setChecked(true);
        afrikaansOption_ = new QRadioButton(QStringLiteral("&Afrikaans print"), this);
        afrikaansOption_->setObjectName(QStringLiteral("Option2"));
        auto* options = new QHBoxLayout;
        options->addWidget(englishOption_);
        options->addWidget(afrikaansOption_);
        options->addStretch();
        grid->addLayout(options, row++, 0, 1, 3);
    }

    // The steps go on a page after the figures; the stored record is the
    // same either way.
    working_ = new QCheckBox(QStringLiteral("Include the &working"), this);
    working_->setObjectName(QStringLiteral("chkWorking"));
    grid->addWidget(working_, row++, 0, 1, 3);
    chart_ = new QCheckBox(QStringLiteral("&Include the what-if chart"), this);
    chart_->setObjectName(QStringLiteral("chkWhatIf"));
    chart_->hide();
    grid->addWidget(chart_, row++, 0, 1, 3);

    printDirectButton_ = makeButton(QStringLiteral("cmdPD"), QStringLiteral("P&rint directly to printer"), this);
    viewReportButton_ = makeButton(QStringLiteral("cmdVR"), QStringLiteral("&View/Export report"), this);
    cancelButton_ = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printDirectButton_);
    buttons->addWidget(viewReportButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, row, 0, 1, 3);

    connect(printDirectButton_, &QPushButton::clicked, this, &PrintPanel::printDirectly);
    connect(viewReportButton_, &QPushButton::clicked, this, &PrintPanel::viewReport);
    connect(cancelButton_, &QPushButton::clicked, this, &PrintPanel::cancel);

    hide();
}

QString PrintPanel::name() const { return name_->text(); }

bool PrintPanel::includeWorking() const { return working_->isChecked(); }

void PrintPanel::offerChart() { chart_->show(); }

bool PrintPanel::includeChart() const { return !chart_->isHidden() && chart_->isChecked(); }

void PrintPanel::printDirectly() {
    emit printRequested(1);
    startPrint(ReportDestination::Printer);
}

void PrintPanel::viewReport() {
    emit printRequested(0);
    startPrint(ReportDestination::ReportWindow);
}

void PrintPanel::cancel() {
    finish();
    emit cancelled();
}

void PrintPanel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && cancelButton_->isEnabled()) {
        cancel();
        e->accept();
        return;
    }
    CommandPanel::keyPressEvent(e);
}

void PrintPanel::startPrint(ReportDestination destination) {
    // A message shown by the print procedure runs a nested event loop; the
    // panel's buttons must not start a second print meanwhile.
    printDirectButton_->setEnabled(false);
    viewReportButton_->setEnabled(false);
    cancelButton_->setEnabled(false);
    bool run = true;
    switch (variant_) {
    case Variant::EmployeeTax:
        if (englishOption_->isChecked())
            printLanguage_ = 0;
        else if (afrikaansOption_->isChecked())
            printLanguage_ = 1;
        else
            run = false;
        break;
    case Variant::SalaryPackage:
    case Variant::VehicleHousing: break;
    }
    if (run && procedure_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        procedure_(destination);
        QApplication::restoreOverrideCursor();
    }
    printDirectButton_->setEnabled(true);
    viewReportButton_->setEnabled(true);
    cancelButton_->setEnabled(true);
    finish();
}

}  // namespace nettar
