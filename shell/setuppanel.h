// The Setup panel (Frame3) of the windows that use contribution rates: the
// four UIF and levy fields of the employee-tax windows or all eight of the
// salary-package windows, and "O&K", which saves them, closes the panel and
// recalculates.
#pragma once

#include <QList>

#include <functional>

#include "shell/commandpanel.h"
#include "storage/settingsstore.h"

class QPushButton;

namespace nettar {

class AppContext;
class NumberField;

class SetupPanel : public CommandPanel {
    Q_OBJECT
public:
    SetupPanel(SetupFields fields, AppContext& context, QWidget* parent);

    SetupFields fields() const { return fields_; }

    // LoadSetup: reads the stored rates into the panel fields and returns
    // them. When the store cannot be read, shows a message saying why and
    // uses the default rates, so the window still opens.
    SetupRecord load();

    // The values the panel holds: its fields, and for the fields it does not
    // show, what was last loaded or set.
    SetupRecord values() const { return values_; }
    void setValues(const SetupRecord& values);

    // A panel field by its object name (numEmpEUIF, numUIFLimit, ...), or nullptr.
    NumberField* field(const QString& objectName) const;
    QPushButton* okButton() const { return ok_; }

    // The window's Calculate command, run after O&K.
    void setCalculate(std::function<void()> calculate) { calculate_ = std::move(calculate); }

    // The Settings command: shows the panel in front of the other controls and
    // disables `buttons` (cmdOk, cmdCalculate, cmdSettings, cmdPrint and, in
    // the salary-package windows, cmdRAExpl) until O&K.
    void open(const QList<QWidget*>& buttons);

public slots:
    // O&K: SaveSetup, hide, enable the buttons again, process pending events
    // once, Calculate. A field holding a refused entry stops it (its range
    // message has been shown). A failed save is reported and the panel's
    // values stay in use. Returns whether the rates were saved.
    bool confirm();

signals:
    // Any panel field changed; the window copies the fields it uses.
    void valuesChanged(const nettar::SetupRecord& values);

protected:
    // Enter confirms, as "O&K" does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Row {
        NumberField* field;
        double SetupRecord::*member;
    };
    SetupFields fields_;
    AppContext& context_;
    SetupRecord values_;
    QList<Row> rows_;
    QPushButton* ok_ = nullptr;
    std::function<void()> calculate_;
};

}  // namespace nettar
