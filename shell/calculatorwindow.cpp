#include "calculatorwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "shell/fields.h"
#include "shell/messages.h"
#include "shell/qtext.h"
#include "shell/setuppanel.h"
#include "shell/workingpanel.h"
#include "storage/appcontext.h"

namespace nettar {

namespace {

// The unit shown beside a field; a caption that already ends in "R" carries it.
QString unitText(const FieldSpec& f) {
    switch (f.unit) {
    case FieldSpec::Unit::Rand: return q(f.label).endsWith(u" R") ? QString() : QStringLiteral("R");
    case FieldSpec::Unit::Percent: return QStringLiteral("%");
    default: return {};
    }
}

// The property of a choice's check box holding the index of its word.
constexpr const char* kChoiceWord = "choiceWord";

QStringList choiceWords(const FieldSpec& f) { return q(f.choices ? f.choices : "").split(u'|'); }

// A subwindow grown by a panel may reach past the main window's visible area;
// it is moved back inside (never shrunk).
void keepInside(QMdiSubWindow* sub) {
    const QWidget* area = sub->parentWidget();
    if (!area) return;
    const QRect g = sub->geometry();
    const int x = std::max(0, std::min(g.x(), area->width() - g.width()));
    const int y = std::max(0, std::min(g.y(), area->height() - g.height()));
    if (x != g.x() || y != g.y()) sub->move(x, y);
}

}  // namespace

CalculatorWindow::CalculatorWindow(AppContext& context, const WindowSpec& window,
                                   std::unique_ptr<Calculation> calculation, QWidget* parent)
    : CalculatorForm(parent), context_(context), calculation_(std::move(calculation)) {
    auto* outer = new QHBoxLayout(this);
    fieldsArea_ = new QWidget(this);
    fieldsArea_->setObjectName(QStringLiteral("fields"));
    auto* grid = new QGridLayout(fieldsArea_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(3, 1);
    addInputs(grid);
    // a rule between what is typed and what the window works out
    auto* rule = new QFrame(fieldsArea_);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    const int ruleRow = grid->rowCount();
    grid->addWidget(rule, ruleRow, 0, 1, 4);
    addResults(grid, ruleRow + 1);
    auto* left = new QVBoxLayout;
    left->addWidget(fieldsArea_);
    left->addStretch(1);
    outer->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    cmdCalculate_ = makeButton(QStringLiteral("cmdCalculate"), QStringLiteral("&Calculate"), this);
    cmdPrint_ = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    buttons->addWidget(cmdCalculate_);
    buttons->addWidget(cmdPrint_);
    const SetupFields setup = calculation_->setupFields();
    if (setup != SetupFields::None) {
        cmdSettings_ = makeButton(QStringLiteral("cmdSettings"), QStringLiteral("&Settings"), this);
        buttons->addWidget(cmdSettings_);
    }
    cmdWorking_ = makeButton(QStringLiteral("cmdWorking"), QStringLiteral("&Working"), this);
    cmdWorking_->setCheckable(true);
    cmdWorking_->setToolTip(QStringLiteral("How each result was reached (Alt+W)"));
    buttons->addWidget(cmdWorking_);
    cmdOk_ = makeButton(QStringLiteral("cmdOk"), QStringLiteral("&OK"), this);
    buttons->addWidget(cmdOk_);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    workingPanel_ = new WorkingPanel(this);
    workingPanel_->hide();
    outer->addWidget(workingPanel_);
    setDefaultButton(cmdCalculate_);

    connect(cmdCalculate_, &QPushButton::clicked, this, &CalculatorWindow::Calculate);
    connect(cmdPrint_, &QPushButton::clicked, this, &CalculatorWindow::Print);
    connect(cmdOk_, &QPushButton::clicked, this, &CalculatorForm::closeWindow);
    connect(cmdWorking_, &QPushButton::clicked, this, &CalculatorWindow::ShowWorking);
    // The panel follows every calculation, refused ones included (they show
    // why nothing was worked out).
    connect(this, &CalculatorWindow::calculated, this, [this] {
        if (workingPanel_->isVisible()) workingPanel_->showWorking(calculation_->working(), calculation_->results());
    });

    if (setup != SetupFields::None) {
        setupPanel_ = new SetupPanel(setup, context_, this);
        setupPanel_->setAutoFillBackground(true);
        calculation_->setSettings(setupPanel_->load());
        connect(setupPanel_, &SetupPanel::valuesChanged, this,
                [this](const SetupRecord& r) { calculation_->setSettings(r); });
        setupPanel_->setCalculate([this] { Calculate(); });
        connect(setupPanel_, &SetupPanel::closed, this, &CalculatorWindow::panelClosed);
        connect(cmdSettings_, &QPushButton::clicked, this, &CalculatorWindow::Settings);
    }

    printPanelBelowFields_ = window.printPanelBelowFields;
    printPanel_ = new PrintPanel(window.printVariant, context_, this, q(window.printNameField));
    printPanel_->setAutoFillBackground(true);
    printPanel_->setPrintProcedure([this](ReportDestination d) { printTo(d); });
    connect(printPanel_, &PrintPanel::closed, this, &CalculatorWindow::panelClosed);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// ------------------------------------------------------------------ fields

void CalculatorWindow::addInputs(QGridLayout* grid) {
    const auto specs = calculation_->inputs();
    inputs_.resize(specs.size());
    inputRows_.resize(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const FieldSpec& f = specs[i];
        const int row = static_cast<int>(i);
        QWidget* field = makeInput(i, f);
        inputs_[i] = field;
        inputRows_[i] = row;
        if (f.kind == FieldSpec::Kind::Bool || f.kind == FieldSpec::Kind::Choice) {
            grid->addWidget(field, row, 0, 1, 3);
            continue;
        }
        // Named from its row, so it keeps its name where a window kind moves
        // it away from its caption.
        field->setAccessibleName(spokenCaption(q(f.label)));
        auto* label = makeLabel(q(f.label), fieldsArea_, QStringLiteral("lbl_") + q(f.control));
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        const QString unit = unitText(f);
        if (!unit.isEmpty()) grid->addWidget(makeLabel(unit, fieldsArea_), row, 1);
        grid->addWidget(field, row, 2);
    }
}

QWidget* CalculatorWindow::makeInput(std::size_t i, const FieldSpec& f) {
    QWidget* field = makeField(i, f);
    // A refused entry leaves the field at its last value, but other fields
    // may have taken new ones since the last calculation (a new amount typed
    // before the refused count): the window calculates again, so that no
    // figure of earlier inputs stays beside the inputs shown.
    if (auto* checked = qobject_cast<CheckedField*>(field))
        connect(checked, &CheckedField::entryRefused, this, &CalculatorWindow::Calculate);
    return field;
}

QWidget* CalculatorWindow::makeField(std::size_t i, const FieldSpec& f) {
    const QString control = q(f.control);
    switch (f.kind) {
    case FieldSpec::Kind::Date: {
        auto* date = new DateField(control, static_cast<int>(f.minimum), static_cast<int>(f.maximum), fieldsArea_);
        date->setDateValue(static_cast<int>(calculation_->number(i)));
        connect(date, &DateField::valueChanged, this,
                [this, i](int serial) { calculation_->setNumber(i, static_cast<double>(serial)); });
        return date;
    }
    case FieldSpec::Kind::Text: {
        auto* text = new TextField(control, f.digits, fieldsArea_);
        text->setText(q(calculation_->text(i)));
        connect(text, &QLineEdit::textChanged, this,
                [this, i](const QString& t) { calculation_->setText(i, t.toStdString()); });
        return text;
    }
    case FieldSpec::Kind::Bool: {
        auto* box = new QCheckBox(q(f.label), fieldsArea_);
        box->setObjectName(control);
        box->setChecked(calculation_->number(i) != 0);
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { calculation_->setNumber(i, on ? 1 : 0); });
        return box;
    }
    case FieldSpec::Kind::Choice: {
        // Check boxes that act as one choice: ticking one clears the others.
        // Unticking the ticked box of a captioned pair ticks the other one;
        // otherwise it leaves word 0 (neither).
        auto* group = new QWidget(fieldsArea_);
        group->setObjectName(control);
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        if (*f.label) row->addWidget(makeLabel(q(f.label), group));
        const QStringList words = choiceWords(f);
        const QStringList captions = f.choiceCaptions ? q(f.choiceCaptions).split(u'|') : words;
        QList<QCheckBox*> boxes;
        for (int w = 0; w < words.size(); ++w) {
            const QString caption = w < captions.size() ? captions[w] : QString();
            if (caption.isEmpty()) {
                boxes.push_back(nullptr);
                continue;
            }
            auto* box = new QCheckBox(caption, group);
            box->setObjectName(control + QString::number(w));
            box->setProperty(kChoiceWord, w);  // the name may be changed by the window kind
            box->setAccessibleName(spokenChoice(q(f.label), caption));
            box->setChecked(static_cast<int>(calculation_->number(i)) == w && w > 0);
            row->addWidget(box);
            boxes.push_back(box);
        }
        row->addStretch(1);
        QList<QCheckBox*> shown;
        for (QCheckBox* box : boxes)
            if (box) shown.push_back(box);
        const bool pair = f.choiceCaptions && shown.size() == 2;
        for (int w = 0; w < boxes.size(); ++w) {
            if (!boxes[w]) continue;
            connect(boxes[w], &QCheckBox::toggled, this, [this, i, w, boxes, shown, pair](bool on) {
                if (on) {
                    // Stored first, so the boxes unticked below see they no
                    // longer hold the choice.
                    calculation_->setNumber(i, w);
                    for (QCheckBox* other : shown)
                        if (other != boxes[w]) other->setChecked(false);
                } else if (static_cast<int>(calculation_->number(i)) == w) {
                    if (pair)
                        shown[shown[0] == boxes[w] ? 1 : 0]->setChecked(true);
                    else
                        calculation_->setNumber(i, 0);
                }
            });
        }
        return group;
    }
    case FieldSpec::Kind::Whole:
    case FieldSpec::Kind::Decimal: break;
    }
    auto* number = new NumberField(control, f.kind == FieldSpec::Kind::Whole ? 0 : f.decimals, f.digits, f.minimum,
                                   f.maximum, fieldsArea_);
    number->setValue(calculation_->number(i));
    if (f.rangeMessage)
        number->setRangeMessage([title = q(f.rangeTitle ? f.rangeTitle : ""), text = q(f.rangeMessage)] {
            return Message{title, text, Message::Icon::Stop};
        });
    // Decimal amounts show 0 when left empty and keep a non-zero entry in the
    // field's format.
    number->setZeroWhenLeftEmpty(f.kind == FieldSpec::Kind::Decimal);
    connect(number, &NumberField::valueChanged, this, [this, i](double v) { calculation_->setNumber(i, v); });
    return number;
}

void CalculatorWindow::addResults(QGridLayout* grid, int row) {
    const auto specs = calculation_->results();
    results_.assign(specs.size(), nullptr);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const ResultSpec& r = specs[i];
        if (!*r.control) continue;  // a working value the window does not show
        auto* field = new NumberField(q(r.control), r.decimals, 12, NumberField::NoMinimum, NumberField::NoMaximum,
                                      fieldsArea_);
        field->setResultField(true);
        field->setAccessibleName(spokenCaption(q(r.label)));
        results_[i] = field;
        if (r.besideInput) {
            // in the amount column of the input it derives from
            grid->addWidget(field, inputRows_[calculation_->inputIndex(r.besideInput)], 3);
            continue;
        }
        QLabel* label = makeLabel(q(r.label), fieldsArea_, QStringLiteral("lbl_") + q(r.control));
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 2);
        ++row;
    }
}

QWidget* CalculatorWindow::input(std::string_view key) const { return inputs_[calculation_->inputIndex(key)]; }
NumberField* CalculatorWindow::numberField(std::string_view key) const {
    return qobject_cast<NumberField*>(input(key));
}
DateField* CalculatorWindow::dateField(std::string_view key) const { return qobject_cast<DateField*>(input(key)); }
TextField* CalculatorWindow::textField(std::string_view key) const { return qobject_cast<TextField*>(input(key)); }
NumberField* CalculatorWindow::resultField(std::string_view key) const {
    return results_[calculation_->resultIndex(key)];
}

void CalculatorWindow::showInput(std::size_t i) {
    const double v = calculation_->number(i);
    QWidget* w = inputs_[i];
    QSignalBlocker block(w);  // the model already holds the value
    if (auto* n = qobject_cast<NumberField*>(w)) n->setValue(v);
    else if (auto* d = qobject_cast<DateField*>(w)) d->setDateValue(static_cast<int>(v));
    else if (auto* t = qobject_cast<TextField*>(w)) t->setText(q(calculation_->text(i)));
    else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(v != 0);
    else if (calculation_->inputs()[i].kind == FieldSpec::Kind::Choice)
        for (QCheckBox* box : w->findChildren<QCheckBox*>()) {
            QSignalBlocker blockBox(box);
            const int word = box->property(kChoiceWord).toInt();
            box->setChecked(word > 0 && word == static_cast<int>(v));
        }
}

void CalculatorWindow::showResults() {
    for (std::size_t i = 0; i < results_.size(); ++i)
        if (results_[i]) results_[i]->setValue(calculation_->result(i));
}

// ---------------------------------------------------------------- commands

bool CalculatorWindow::Calculate() {
    // A message box below runs a nested event loop; a second Calculate from
    // it (Enter, a click) must not start while this one is answering.
    if (calculating_) return false;
    calculating_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<CheckFailure> failure = calculation_->calculate();
    QApplication::restoreOverrideCursor();
    // A refusal clears the results too: no figure of earlier inputs stays
    // beside the ones refused.
    for (std::size_t i : calculation_->changedInputs()) showInput(i);
    showResults();
    if (failure) reportFailure(*failure);
    calculating_ = false;
    emit calculated(!failure);
    return !failure;
}

void CalculatorWindow::reportFailure(const CheckFailure& failure) {
    messages().show(this, {q(failure.title), q(failure.text),
                           failure.stopIcon ? Message::Icon::Stop : Message::Icon::None});
    QWidget* focus = nullptr;
    if (failure.focus == CheckFailure::Focus::CalculateButton)
        focus = cmdCalculate_;
    else if (const auto i = calculation_->findInput(failure.key))
        focus = inputs_[*i];
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

void CalculatorWindow::Print() {
    // The record must belong to the inputs on the screen: Print calculates
    // first, and a refused check stops it.
    if (!Calculate()) return;
    openPanel(printPanel_);
    printPanel_->open(commandButtons());
    printPanel_->nameField()->setFocus(Qt::OtherFocusReason);
}

void CalculatorWindow::printTo(ReportDestination destination) {
    calculation_->setPrintOptions(
        {printPanel_->name().toStdString(), static_cast<std::int16_t>(printPanel_->printLanguage())});
    const ReportInfo& report = calculation_->report();
    if (!WritePrintRecord(context_, this, q(report.table), calculation_->print())) return;
    ReportWorking working;
    if (printPanel_->includeWorking()) working = {&calculation_->working(), calculation_->results()};
    LaunchReport(context_, this, q(report.reportFile), q(report.title), destination, working, printPanel_->name());
}

void CalculatorWindow::Settings() {
    if (!setupPanel_) return;
    openPanel(setupPanel_);
    setupPanel_->open(commandButtons());
}

void CalculatorWindow::ShowWorking() {
    const bool open = !workingPanel_->isVisible();
    if (open) workingPanel_->showWorking(calculation_->working(), calculation_->results());
    // The fields keep their width; the panel takes what room is left.
    fieldsArea_->setMinimumWidth(open ? fieldsArea_->sizeHint().width() : 0);
    if (open) fitWorkingPanel();
    workingPanel_->setVisible(open);
    cmdWorking_->setChecked(open);
    fitToContents();
}

void CalculatorWindow::showEvent(QShowEvent* e) {
    orderTabs();
    CalculatorForm::showEvent(e);
}

void CalculatorWindow::orderTabs() {
    QGridLayout* grid = fieldsGrid();
    struct Stop {
        int row, column;
        QWidget* control;
    };
    std::vector<Stop> stops;
    // Depth first, in the order they were made: within one cell of the grid
    // (a choice's boxes, a line of options) that is left to right.
    for (QWidget* control : fieldsArea_->findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        QWidget* cell = control;
        while (cell->parentWidget() != fieldsArea_) cell = cell->parentWidget();
        const int index = grid->indexOf(cell);
        if (index < 0) continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        stops.push_back({row, column, control});
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    QList<QWidget*> chain;
    for (const Stop& stop : stops) chain << stop.control;
    for (auto* column : layout()->findChildren<QBoxLayout*>()) {
        if (column->indexOf(cmdOk_) < 0) continue;
        for (int i = 0; i < column->count(); ++i)
            if (QWidget* command = column->itemAt(i)->widget()) chain << command;
    }
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void CalculatorWindow::fitWorkingPanel() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return;
    QWidget* visible = area->viewport();
    // Follows the main window when it is resized while the panel is open.
    visible->removeEventFilter(this);
    visible->installEventFilter(this);

    // The width beside the panel: the fields, the commands, the margins and
    // the gap before the panel.
    const int spacing = std::max(0, layout()->spacing());
    const int beside =
        workingPanel_->isVisible() ? width() - workingPanel_->width() : sizeHint().width() + spacing;
    const QMargins frame = sub->contentsMargins();  // the subwindow's border and title
    const QMargins margins = layout()->contentsMargins();
    const int room = visible->width() - frame.left() - frame.right() - beside;
    const int height = visible->height() - frame.top() - frame.bottom() - margins.top() - margins.bottom();
    // However little room is left, the panel takes no more (it scrolls); a
    // window whose fields alone reach past the area gets a sliver.
    workingPanel_->setMaximumSize(std::max(fontMetrics().averageCharWidth(), room),
                                  std::max(fontMetrics().height(), height));
    workingPanel_->setMinimumSize(std::min(workingPanel_->preferredMinimumSize().width(), workingPanel_->maximumWidth()),
                                  std::min(workingPanel_->preferredMinimumSize().height(),
                                           workingPanel_->maximumHeight()));
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && workingPanel_->isVisible() && watched->isWidgetType()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub && sub->mdiArea() && watched == sub->mdiArea()->viewport()) {
            fitWorkingPanel();
            fitToContents();
        }
    }
    return CalculatorForm::eventFilter(watched, event);
}

QList<QWidget*> CalculatorWindow::commandButtons() const {
    QList<QWidget*> buttons{cmdOk_, cmdCalculate_, cmdSettings_, cmdPrint_, cmdWorking_};
    for (QPushButton* b : extraCommands_) buttons << b;
    return buttons;
}

// ------------------------------------------------------------------ panels

void CalculatorWindow::openPanel(QWidget* panel) {
    panel->adjustSize();
    const bool below = panel == printPanel_ && printPanelBelowFields_;
    // Twice: the window may grow for the panel, and the fields move with it.
    for (int pass = 0; pass < 2; ++pass) {
        const QRect fields = fieldsArea_->geometry();
        const QPoint at = below ? QPoint(fields.left(), fields.bottom() + 1 + std::max(0, layout()->spacing()))
                                : fields.topLeft();
        QSize size = panel->sizeHint();
        size.setWidth(std::max(size.width(), fields.width()));
        // Over the fields, its edge runs between two rows, never through a field.
        if (!below) size.setHeight(rowEdgeBelow(at.y() + size.height()) - at.y());
        panel->setGeometry(QRect(at, size));
        // Room for the panel inside the window, which may have to grow for it.
        const QMargins m = layout()->contentsMargins();
        setMinimumSize(std::max(sizeHint().width(), at.x() + size.width() + m.right()),
                       std::max(sizeHint().height(), at.y() + size.height() + m.bottom()));
        panel->raise();
        fitToContents();
    }
}

int CalculatorWindow::rowEdgeBelow(int y) const {
    const QGridLayout* grid = fieldsGrid();
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            const QWidget* w = grid->itemAt(i)->widget();
            // A panel beside the rows spans several; it is not a field.
            if (!w || rowSpan != 1 || !w->isVisible()) continue;
            const QRect r(w->mapTo(this, QPoint(0, 0)), w->size());
            if (r.top() < y && y <= r.bottom()) {
                y = r.bottom() + 1;
                moved = true;
            }
        }
    }
    return y + std::max(0, grid->verticalSpacing()) / 2;
}

void CalculatorWindow::panelClosed() {
    setMinimumSize(0, 0);
    fitToContents();
}

void CalculatorWindow::fitToContents() {
    // Showing or hiding a panel does not resize the subwindow by itself.
    adjustSize();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->adjustSize();
        keepInside(sub);
    }
}

// ------------------------------------------------------- window kinds' own

void CalculatorWindow::setInputEnabled(std::string_view key, bool enabled) {
    const std::size_t i = calculation_->inputIndex(key);
    auto* grid = static_cast<QGridLayout*>(fieldsArea_->layout());
    // caption, unit, field, a result beside it; not a panel beside the rows
    constexpr int RowColumns = 4;
    for (int column = 0; column < RowColumns; ++column)
        if (QLayoutItem* item = grid->itemAtPosition(inputRows_[i], column); item && item->widget())
            item->widget()->setEnabled(enabled);
}

QLabel* CalculatorWindow::inputCaption(std::string_view key) const {
    const FieldSpec& f = calculation_->inputs()[calculation_->inputIndex(key)];
    return fieldsArea_->findChild<QLabel*>(QStringLiteral("lbl_") + q(f.control));
}

NumberField* CalculatorWindow::takeResultField(std::string_view key) {
    const std::size_t i = calculation_->resultIndex(key);
    NumberField* field = results_[i];
    if (!field) return nullptr;
    const ResultSpec& r = calculation_->results()[i];
    if (!r.besideInput)
        delete fieldsArea_->findChild<QLabel*>(QStringLiteral("lbl_") + q(r.control));
    fieldsArea_->layout()->removeWidget(field);
    return field;
}

void CalculatorWindow::addPanel(QWidget* panel) {
    auto* grid = static_cast<QGridLayout*>(fieldsArea_->layout());
    grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
}

void CalculatorWindow::addPanelBeside(QWidget* panel) {
    auto* grid = static_cast<QGridLayout*>(fieldsArea_->layout());
    const int column = grid->columnCount();
    grid->setColumnMinimumWidth(column, fieldsArea_->fontMetrics().averageCharWidth() * 3);  // a gutter
    grid->addWidget(panel, 0, column + 1, static_cast<int>(inputs_.size()), 1, Qt::AlignTop);
}

void CalculatorWindow::showInputs() {
    for (std::size_t i = 0; i < inputs_.size(); ++i) showInput(i);
}

void CalculatorWindow::clearResults() {
    calculation_->clearResults();
    showResults();
    if (workingPanel_->isVisible()) workingPanel_->showWorking(calculation_->working(), calculation_->results());
}

// ------------------------------------------------- window kinds' own parts

QGridLayout* CalculatorWindow::fieldsGrid() const { return qobject_cast<QGridLayout*>(fieldsArea_->layout()); }

int CalculatorWindow::rowOf(std::string_view key) const {
    const QWidget* field = nullptr;
    if (const auto i = calculation_->findInput(key))
        field = inputs_[*i];
    else
        field = results_[calculation_->resultIndex(key)];
    const int index = field ? fieldsGrid()->indexOf(field) : -1;
    if (index < 0) return -1;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    fieldsGrid()->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return row;
}

QPushButton* CalculatorWindow::addCommand(const QString& objectName, const QString& caption) {
    auto* button = makeButton(objectName, caption, this);
    // in the command column, above "&OK"
    for (auto* column : layout()->findChildren<QBoxLayout*>()) {
        const int at = column->indexOf(cmdOk_);
        if (at < 0) continue;
        column->insertWidget(at, button);
        break;
    }
    extraCommands_ << button;
    return button;
}

void CalculatorWindow::openExtraPanel(QWidget* panel) {
    panel->setAutoFillBackground(true);
    panel->show();
    openPanel(panel);
}

void CalculatorWindow::closeExtraPanel(QWidget* panel) {
    panel->hide();
    panelClosed();
}

}  // namespace nettar
