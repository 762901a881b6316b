#include "housingwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "benefits/companycar.h"
#include "benefits/companyhouse.h"
#include "benefits/periodofuse.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/qtext.h"
#include "storage/appcontext.h"

namespace nettar {

namespace {

// A caption behind field `key` ("months", "p.a."), in the column beside it.
void addCaptionBehind(CalculatorWindow* w, const char* key, const char* caption) {
    QWidget* field = w->input(key);
    auto* grid = qobject_cast<QGridLayout*>(field->parentWidget()->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
    grid->addWidget(makeLabel(q(caption), field->parentWidget()), row, column + columns);
}

// The two boxes of choice `key` take the window's own control names.
void nameBoxes(CalculatorWindow* w, const char* key, const char* first, const char* second) {
    const Calculation& c = w->calculation();
    const QString control = q(c.inputs()[c.inputIndex(key)].control);
    QWidget* group = w->input(key);
    group->findChild<QCheckBox*>(control + QLatin1Char('1'))->setObjectName(q(first));
    group->findChild<QCheckBox*>(control + QLatin1Char('2'))->setObjectName(q(second));
}

// Whenever its window becomes the active one, `field` gets the focus, unless a
// click into the window activated it: the clicked field keeps the focus then.
class FocusOnActivation : public QObject {
public:
    FocusOnActivation(QWidget* form, QWidget* field) : QObject(form), field_(field) {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The window is put into its subwindow after it is built.
        if (e->type() != QEvent::ParentChange) return false;
        auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(watched)->parentWidget());
        if (!sub || sub == subWindow_) return false;
        subWindow_ = sub;
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] {
            if (QApplication::mouseButtons() != Qt::NoButton || !field_) return;
            // After the subwindow has given the focus back to where it was.
            QTimer::singleShot(0, field_.data(), [field = field_] {
                if (field) field->setFocus(Qt::OtherFocusReason);
            });
        });
        return false;
    }

private:
    QPointer<QWidget> field_;
    QPointer<QMdiSubWindow> subWindow_;
};

// The company car window sees each key before its fields do. Enter
// calculates and moves the focus to "&OK"; Escape puts the car value or the
// period back to what the field held when it was entered.
class CompanyCarKeys : public QObject {
public:
    explicit CompanyCarKeys(CalculatorWindow* w) : QObject(w), window_(w) {
        // Text1: a field too small to see, which takes the focus for a moment
        // so that the field being edited gives up its edit.
        auto* sink = new QLineEdit(w);
        sink->setObjectName(QStringLiteral("Text1"));
        sink->setReadOnly(true);
        sink->setFrame(false);
        sink->setFocusPolicy(Qt::NoFocus);
        sink->setCursor(Qt::ArrowCursor);
        sink->setGeometry(0, 0, 1, 1);
        QPalette p = sink->palette();
        p.setBrush(QPalette::Base, p.brush(QPalette::Window));
        sink->setPalette(p);

        memory_ = new EntryMemory(sink, this);
        memory_->track(1, w->numberField("car_value"));
        memory_->track(3, w->numberField("months"));
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->objectName() != QLatin1String("cmdPrint")) memory_->trackOther(b);
        memory_->trackOther(w->printPanel()->nameField());
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) return memory_->escape();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // A focused button answers Enter itself, and while a panel is open
        // the window's commands rest.
        auto* calculate = window_->findChild<QPushButton*>(QStringLiteral("cmdCalculate"));
        if (qobject_cast<QPushButton*>(window_->focusWidget()) || !calculate->isEnabled()) return false;
        memory_->setFocusedField(0);
        if (window_->calculate())
            window_->findChild<QPushButton*>(QStringLiteral("cmdOk"))->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    CalculatorWindow* window_;
    EntryMemory* memory_ = nullptr;
};

// A car or house window over its shared inputs (the period field carries
// the period message both give); its print panel opens below the few fields
// the report is about.
CalculatorWindow* newBenefitWindow(AppContext& context, QWidget* parent, std::unique_ptr<Calculation> calculation) {
    return new CalculatorWindow(context, {PrintPanel::Variant::VehicleHousing, "Text2", true},
                                std::move(calculation), parent);
}

// The end of both windows' load, once their own wiring is in place: the
// focus on the first field at each activation, and Calculate once.
CalculatorWindow* loaded(CalculatorWindow* w, const char* firstField) {
    new FocusOnActivation(w, w->numberField(firstField));
    w->calculate();
    return w;
}

}  // namespace

CalculatorWindow* createCompanyCarWindow(AppContext& context, QWidget* parent) {
    auto* w =
        newBenefitWindow(context, parent, makeSharedCalculation<CompanyCarModel>(context.state.CompanyCarRecord));
    addCaptionBehind(w, "months", "months");
    nameBoxes(w, "fuel_paid_by", "Check1", "Check2");
    nameBoxes(w, "maintenance_paid_by", "Check3", "Check4");
    new CompanyCarKeys(w);
    return loaded(w, "car_value");
}

CalculatorWindow* createCompanyHouseWindow(AppContext& context, QWidget* parent) {
    auto* w =
        newBenefitWindow(context, parent, makeSharedCalculation<CompanyHouseModel>(context.state.CompanyHouseRecord));
    addCaptionBehind(w, "salary", "p.a.");
    addCaptionBehind(w, "rent", "p.a.");
    addCaptionBehind(w, "months", "months.");
    nameBoxes(w, "furnishing", "Check1", "Check2");
    nameBoxes(w, "power_paid_by", "Check3", "Check4");
    return loaded(w, "salary");
}

}  // namespace nettar
