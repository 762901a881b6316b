// How a calculator window arranges its fields beyond one column of captioned
// rows, written as data beside the window kind's factory; the generic window
// (shell/calculatorwindow.h) lays it out.
#pragma once

#include <span>

namespace nettar {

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
    // of its row; it shows every value the input takes. A screen reader names
    // it as the input, followed by `spokenAfter`.
    struct Copy {
        const char* from;
        const char* control;
        const char* spokenAfter = "";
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
    // The window's own keys, where `sinkName` is given: Enter calculates and
    // moves on to "&OK"; Escape puts the field being edited back to what it
    // held on entering it. The fields keep their numbers in that pattern;
    // `sinkName` names the field that takes the focus for a moment so that
    // the field being edited gives up its edit.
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

}  // namespace nettar
