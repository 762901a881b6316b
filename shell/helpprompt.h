// The "F1 for Help" prompt that the main window shows on some starts: it tells
// the user how to reach the help and closes only by its OK button (or when
// the program ends).
#pragma once

#include "shell/form.h"

namespace nettar {

// A caption whose "&" marks the access letter, as rich text with that letter
// underlined ("&&" shows one ampersand); the rest is escaped.
QString mnemonicRichText(const QString& caption);

class frmF1 : public CalculatorForm {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("F1 for Help"); }
    static QString label1Caption();

    explicit frmF1(QWidget* parent = nullptr);
};

}  // namespace nettar
