// The Working panel of a calculator window: how each result of the last
// calculation was reached, result by result, each step in words with the
// figure it gave. It stands beside the window's fields and follows every new
// calculation while it is open.
#pragma once

#include <QTextBrowser>

#include <span>

#include "engine/fieldspec.h"
#include "engine/working.h"

namespace nettar {

class WorkingPanel : public QTextBrowser {
    Q_OBJECT
public:
    explicit WorkingPanel(QWidget* parent = nullptr);

    // Shows `working`, its sections captioned by the labels of `results`
    // (the model's results table), in the table's order.
    void showWorking(const Working& working, std::span<const ResultSpec> results);

    QSize sizeHint() const override;
    // The least size the panel wants; the window may give it less where the
    // main window leaves no more room (it scrolls then).
    QSize preferredMinimumSize() const;
};

// The steps as HTML: a heading per result (its caption and figure) over a
// table of its steps. Texts are escaped.
QString workingHtml(const Working& working, std::span<const ResultSpec> results);

}  // namespace nettar
