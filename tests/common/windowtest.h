// Driving calculator windows in tests as a user does: typing into a field,
// reading what the model stored and what a print left behind, finding the
// report window a print opened.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QVariant>
#include <QtTest>

#include <cstdint>
#include <string>
#include <variant>

#include "engine/printrecord.h"
#include "shell/calculatorwindow.h"

namespace nettar::test {

// Puts a value into a field the way a user does: focus, select all, type.
inline void type(QLineEdit* field, const QString& text) {
    QVERIFY2(field, "no such field");
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The model's stored value of input `key`.
inline double stored(CalculatorWindow& w, const char* key) {
    return w.calculation().number(w.calculation().inputIndex(key));
}

// The value of `field` in a print record; invalid when the record has none.
inline QVariant stored(const PrintRecord& record, const char* field) {
    for (const auto& [name, value] : record) {
        if (name != field) continue;
        if (auto s = std::get_if<std::string>(&value)) return QString::fromStdString(*s);
        if (auto d = std::get_if<double>(&value)) return *d;
        return static_cast<int>(std::get<std::int16_t>(value));
    }
    return {};
}

// The visible top-level window of that title (a report window), or nullptr.
inline QWidget* topLevelTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

}  // namespace nettar::test
