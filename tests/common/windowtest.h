// Driving calculator windows in tests as a user does: typing into a field,
// reading what the model stored and what a print left behind, finding the
// report window a print opened.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QVariant>
#include <QtTest>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "engine/printrecord.h"
#include "shell/calculatorwindow.h"
#include "tests/common/workspace.h"

namespace nettar::test {

// Puts a value into a field the way a user does: focus, select all, type.
inline void type(QLineEdit* field, const QString& text) {
    QVERIFY2(field, "no such field");
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Types "key=text" pairs into the window's fields in order and presses Enter
// in the last one.
inline void typeAndEnter(CalculatorWindow& w, const QStringList& typed) {
    QLineEdit* last = nullptr;
    for (const QString& pair : typed) {
        last = qobject_cast<QLineEdit*>(w.input(pair.section(u'=', 0, 0).toStdString()));
        type(last, pair.section(u'=', 1));
    }
    QVERIFY2(last, "nothing typed");
    QTest::keyClick(last, Qt::Key_Return);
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

// The base of a window test class: every test function starts from a fresh
// session and leaves no window open behind it. A test target deriving from it
// lists this header among its sources, so that moc reads it.
class WindowTestCase : public QObject {
    Q_OBJECT

protected slots:
    void init() { ws_ = std::make_unique<WindowSession>(); }
    void cleanup() { ws_.reset(); }

protected:
    std::unique_ptr<WindowSession> ws_;
};

// The visible top-level window of that title (a report window), or nullptr.
inline QWidget* topLevelTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

}  // namespace nettar::test
