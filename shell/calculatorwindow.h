// The calculator window: a thin view over a model reached through its field
// table (a Calculation). It builds its fields from the table (numbers, dates,
// texts, check boxes, choices), shows the results beside the inputs or below
// them as the table says, and runs Calculate and Print through one path. The
// Setup panel (when the model uses contribution rates) and the print panel
// open in front of the fields, inside the window, ending between two rows (the
// print panel opens below the fields where the window kind asks for it). A window kind is a model, a
// WindowSpec (with a WindowLayout where its fields are not one plain column:
// a second column, modes, result panels, keys of its own) and, where the
// window needs it, a few lines that wire its fields together (date linking,
// messages that quote other fields).
#pragma once

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/fieldtable.h"
#include "shell/form.h"
#include "shell/printpanel.h"

class QCheckBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QRadioButton;
class QStackedWidget;

namespace nettar {

class AppContext;
class CheckedField;
class EntryMemory;
class DateField;
class NumberField;
class SetupPanel;
class TextField;
class WorkingPanel;

// What a window kind arranges beyond one column of captioned rows, as data:
// keys name the model's inputs and results, names are object names. The
// window keeps pointing at it: it lives as long as the program. The grid of
// the fields has the captions in column 0, the units in 1, the fields in 2
// and a second column in 3.
struct WindowLayout {
    // A field standing in another row: in its second column (a company's
    // amount beside the employee's), or `asCaption` in place of that row's
    // caption. The row the field leaves goes with it, unless `keepOwnRow`.
    struct Move {
        const char* key;
        const char* rowOf;
        bool asCaption = false;
        bool keepOwnRow = false;
    };
    // A read-only copy of input `from`, named `control`, in the second column
    // of its row; it shows every value the input takes.
    struct Copy {
        const char* from;
        const char* control;
    };
    // A caption of the window kind's in the second column of `rowOf`'s row.
    struct Note {
        const char* rowOf;
        const char* text;
        const char* objectName;
        bool bold = false;
    };
    // A name a screen reader gives field `key` where its row's caption does
    // not say which field it is.
    struct Spoken {
        const char* key;
        const char* name;
    };
    // A flag or a two-word choice answered with "&No" and "&Yes" option
    // buttons in a row of their own (`frameName`), with the field's caption
    // before them where `captionName` is given. They stand in the field's
    // place, or in the second column of `rowOf`'s row; the field itself stays,
    // hidden, as the value's holder.
    struct Options {
        const char* key = nullptr;
        const char* frameName = nullptr;
        const char* noName = nullptr;
        const char* yesName = nullptr;
        const char* captionName = nullptr;
        const char* rowOf = nullptr;
    };
    // Words after an input's caption (" (if kept)"); `noModeOnly`: shown in
    // the No mode only, its room kept in the other.
    struct CaptionNote {
        const char* key = nullptr;
        const char* text = nullptr;
        const char* objectName = nullptr;
        bool noModeOnly = false;
    };
    // A result shown only while it is not 0, its caption renamed
    // `captionName`, with the line `afterText` (named `afterName`) under the
    // fields that completes its sentence.
    struct ShownWhileSet {
        const char* key = nullptr;
        const char* captionName = nullptr;
        const char* afterText = nullptr;
        const char* afterName = nullptr;
    };
    // A cell of a panel's grid of its own (a sum written as a fraction).
    struct Cell {
        enum class Kind { Caption, Result, Copy, Rule, Fixed };
        Kind kind;
        int row, column, rowSpan = 1;
        const char* text = "";     // Caption: the words; Fixed: the field's spoken name
        const char* key = "";      // Result, Copy: the result shown
        const char* control = "";  // Copy, Fixed: the field's name
        double value = 0;          // Fixed: the figure it always shows
        bool centred = false;
    };
    // A row of a result panel.
    struct Row {
        enum class Kind {
            Result,         // caption, result `key`, `unit` after it
            Copy,           // caption, a copy (named `control`) of the field of result `key`
            Heading,        // bold words across the row, named `control`
            Note,           // words across the row, named `control`
            ColumnCaption,  // words over the fields' column
            Cells,          // a grid of `cells` across the row
        };
        Kind kind;
        const char* caption = "";
        const char* key = "";
        const char* control = "";
        const char* unit = "";
        std::span<const Cell> cells = {};
    };
    // A panel of results taken out of the window's own rows: below the
    // fields, or beside the rows of the inputs (a window that would otherwise
    // grow too tall). A panel of a mode shows in that mode only.
    struct Panel {
        enum class Place { Below, Beside, Line };  // Line: caption and field on one line below
        enum class Mode { Both, No, Yes };
        const char* objectName;
        Place place;
        std::span<const Row> rows;
        Mode mode = Mode::Both;
        bool randColumn = false;        // "R" between caption and figure
        bool wholeRandsDown = false;    // figures shown in whole rands, rounded down
        const char* widthOf = nullptr;  // Line: the field as wide as this input's
    };
    // Two modes switched by flag input `key` (shown as options): the inputs
    // only the Yes mode uses are disabled in the No mode, each mode shows its
    // panels, and a switch clears the results, so that no figure of one mode
    // stands under the other's captions.
    struct Modes {
        const char* key = nullptr;
        std::span<const char* const> yesOnly = {};
    };
    // Field numbers of the keys' pattern: Escape puts the field being edited
    // back to what it held on entering it; `sinkName` names the field that
    // takes the focus for a moment so that the field gives up its edit.
    struct Numbered {
        int number;
        const char* key;
    };
    struct Keys {
        const char* sinkName = nullptr;
        std::span<const Numbered> fields = {};
    };

    std::span<const Move> moves = {};
    std::span<const Copy> copies = {};
    std::span<const Note> notes = {};
    std::span<const Spoken> spoken = {};
    std::span<const Options> options = {};
    std::span<const CaptionNote> captionNotes = {};
    ShownWhileSet shownWhileSet = {};
    std::span<const Panel> panels = {};
    Modes modes = {};
    Keys keys = {};
    // Inputs the window holds but does not show.
    std::span<const char* const> hidden = {};
    // Inputs whose every change calculates.
    std::span<const char* const> calculateOnChange = {};
    // Closing the window calculates once more (its inputs outlive it).
    bool calculateOnClose = false;
    // Every activation shows the stored inputs again and calculates.
    bool calculateOnActivation = false;
};

struct WindowSpec {
    const char* objectName;  // e.g. "frmMonthly"
    const char* caption;     // window title
    PrintPanel::Variant printVariant;
    const char* printNameField = "Text1";  // object name of the print panel's name box
    // The print panel opens below the fields rather than over them: a window
    // whose few fields are what the report is about keeps them in sight.
    bool printPanelBelowFields = false;
    const WindowLayout* layout = nullptr;
};

class CalculatorWindow : public CalculatorForm {
    Q_OBJECT
public:
    CalculatorWindow(AppContext& context, const WindowSpec& window, std::unique_ptr<Calculation> calculation,
                     QWidget* parent = nullptr);

    Calculation& calculation() { return *calculation_; }
    const Calculation& calculation() const { return *calculation_; }

    // The widgets of input or result `key`. Each throws std::logic_error for a
    // key the model does not have, and returns nullptr for a key whose field
    // is of another kind.
    QWidget* input(std::string_view key) const;
    NumberField* numberField(std::string_view key) const;
    DateField* dateField(std::string_view key) const;
    TextField* textField(std::string_view key) const;
    NumberField* resultField(std::string_view key) const;

    PrintPanel* printPanel() const { return printPanel_; }
    // The steps of the last calculation, beside the fields; hidden until the
    // Working command opens it.
    WorkingPanel* workingPanel() const { return workingPanel_; }
    SetupPanel* setupPanel() const { return setupPanel_; }

    // A command button of the window kind's own, placed above "&OK"; the Setup
    // and print panels disable it with the other commands while they are open.
    QPushButton* addCommand(const QString& objectName, const QString& caption);
    // A panel of the window kind's own (a child of the window), opened over
    // the fields as the Setup and print panels are, and closed again.
    void openExtraPanel(QWidget* panel);
    void closeExtraPanel(QWidget* panel);
    // Shows every stored input in its field again, after the stored inputs
    // changed outside the window (the shared state).
    void showInputs();
    // Shows no figures (and no working) until the next calculation: an input
    // changed in a way that makes the figures shown belong to other inputs.
    void clearResults();

signals:
    // After every Calculate command, once the results, the inputs it changed
    // and any message have been shown; `accepted` as Calculate returns it.
    void calculated(bool accepted);

public slots:
    // The commands, as their buttons run them. Calculate returns whether the
    // inputs were accepted.
    bool Calculate();
    void Print();
    void Settings();
    // The Working command: opens the Working panel beside the fields, or closes it again.
    void ShowWorking();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Tab goes through the fields row by row, left to right (also where a
    // window kind has moved them), then down the command column.
    void orderTabs();
    void addInputs(QGridLayout* grid);
    void addResults(QGridLayout* grid, int firstRow);
    QWidget* makeInput(std::size_t index, const FieldSpec& f);
    QWidget* makeField(std::size_t index, const FieldSpec& f);
    void showInput(std::size_t index);
    void showResults();
    void reportFailure(const CheckFailure& failure);
    void printTo(ReportDestination destination);
    // Shows `panel` over the fields, growing the window when it needs room
    // and keeping the window inside the main window's visible area.
    void openPanel(QWidget* panel);
    // The first line, at or below `y`, that crosses no field of the grid.
    int rowEdgeBelow(int y) const;
    void panelClosed();
    void fitToContents();
    // Bounds the Working panel by the room the main window's visible area
    // leaves beside the fields, so the window never reaches past it.
    void fitWorkingPanel();
    bool eventFilter(QObject* watched, QEvent* event) override;
    QList<QWidget*> commandButtons() const;

    // The window kind's layout (see WindowLayout), applied once the table's
    // rows stand.
    void arrange(const WindowLayout& layout);
    void addOptions(const WindowLayout::Options& options);
    void addCaptionNote(const WindowLayout::CaptionNote& note);
    void addShownWhileSet(const WindowLayout::ShownWhileSet& shown);
    QWidget* makePanel(const WindowLayout::Panel& panel);
    void addPanels(std::span<const WindowLayout::Panel> panels);
    void addModes(const WindowLayout::Modes& modes);
    void addKeys(const WindowLayout::Keys& keys);
    void watchActivation();
    // Shows the stored inputs again and calculates.
    void recalculate();
    bool keyPressed(QKeyEvent* event);
    // The field of input or result `key`, and the grid row where it stands
    // now (-1: not in the grid).
    QWidget* fieldOf(std::string_view key) const;
    int rowOf(std::string_view key) const;
    QGridLayout* grid() const;
    // The results a panel of the window kind shows rather than the window's own rows.
    bool inPanel(std::string_view key) const;

    AppContext& context_;
    std::unique_ptr<Calculation> calculation_;
    std::vector<QWidget*> inputs_;  // by input index
    std::vector<NumberField*> results_;  // by result index; nullptr: not shown
    std::vector<int> inputRows_;
    QPointer<QPushButton> cmdCalculate_, cmdPrint_, cmdSettings_, cmdWorking_, cmdOk_;
    WorkingPanel* workingPanel_ = nullptr;
    PrintPanel* printPanel_ = nullptr;
    SetupPanel* setupPanel_ = nullptr;
    QWidget* fieldsArea_ = nullptr;
    const WindowLayout* layout_ = nullptr;
    bool calculating_ = false;
    bool printPanelBelowFields_ = false;
    QList<QPointer<QPushButton>> extraCommands_;
    // The option buttons that show flag or choice inputs, by input index.
    struct OptionButtons {
        std::size_t input;
        QRadioButton* no;
        QRadioButton* yes;
    };
    std::vector<OptionButtons> options_;
    std::vector<QWidget*> noModeOnly_;  // shown in the No mode only
    // Shows the mode of the stored flag `modeFlag_`: its fields, notes and panels.
    std::function<void()> showMode_;
    std::size_t modeFlag_ = 0;
    std::vector<std::pair<QWidget*, WindowLayout::Panel::Mode>> modePanels_;
    QStackedWidget* modeStack_ = nullptr;
    EntryMemory* entryMemory_ = nullptr;

};

}  // namespace nettar
