// One row per kind of calculator window. The main window builds its menus,
// keeps one instance per kind, decides whether to cascade and which help page
// F1 opens from these rows alone, and the shell never names a calculator. The
// program's table (app/windowtable.cpp) makes them from the calculators'
// registration rows and the window factories.
#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace nettar {

class AppContext;
class CalculatorForm;

struct WindowKind {
    QString formName;     // object name of the window, e.g. "frmAnnual"
    QString caption;      // window title, e.g. "Annual"
    QString menuName;     // top menu (or menu-bar command) that opens it, e.g. "mnuTaxCalc"
    QString itemName;     // menu item, e.g. "mnuAnnual"; empty when the top menu itself is the command
    QString itemCaption;  // e.g. "&Annual"; unused for a menu-bar command
    bool cascades = false;  // opening it cascades all open windows
    QString helpTopic;    // anchor in the help file
    // Creates the window, not yet shown; its own load behaviour runs here.
    std::function<CalculatorForm*(AppContext&)> create;

    bool isMenuBarCommand() const { return itemName.isEmpty(); }
};

// A top-level entry of the menu bar between "&File" and "&MS-Calculator": a
// drop-down menu, or a command when a row names it without an item.
struct TopMenu {
    QString objectName;
    QString caption;
};

struct WindowTable {
    QVector<TopMenu> menus;  // in menu-bar order
    // In the order "&Initialise All" closes them; within a menu this is also
    // the order of its items.
    QVector<WindowKind> kinds;

    const WindowKind* find(const QString& formName) const {
        for (const WindowKind& k : kinds)
            if (k.formName == formName) return &k;
        return nullptr;
    }
};

}  // namespace nettar
