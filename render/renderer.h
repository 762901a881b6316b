// What nettar-calc asks of the report renderer, without Qt Gui: the renderer
// (render/reportlayout.h with its layouts, Qt Gui, fonts, the platform) is a
// module of its own that nettar-calc loads only when reports are asked for,
// so that every other call starts without it. The desktop program links the
// renderer itself.
#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/fieldspec.h"
#include "engine/printrecord.h"
#include "engine/working.h"

class QCoreApplication;

namespace nettar {

// Raised whenever the classes below change, so that a module of another
// build is refused instead of called.
inline constexpr int kReportRendererVersion = 1;

// A report filled from its record, ready to draw.
struct ReportPage {
    QString html;
    QString title;      // the document's title: the report's own and the name it is for
    std::string error;  // why it could not be filled; the rest is empty then
};

// The reports of one batch: the layouts read and parsed once.
class ReportBatchRenderer {
public:
    virtual ~ReportBatchRenderer() = default;
    // The report `reportFile` (a catalogue name such as "\Monthly.rpt") filled
    // from `record`, with the working page when the batch has one, for the
    // employee or car `name`. One thread at a time.
    virtual ReportPage prepare(const std::string& reportFile, const PrintRecord& record, const Working& working,
                               const std::string& name) = 0;
    // The page drawn as an A4 PDF; false when it could not be drawn. Threads
    // may draw at the same time.
    virtual bool draw(const ReportPage& page, QByteArray* pdf) const = 0;
};

class ReportRenderer {
public:
    // The application object to draw under: a graphical one, drawing off
    // screen unless QT_QPA_PLATFORM says otherwise. Made once, before any
    // other Qt object, and kept until the program ends.
    virtual std::unique_ptr<QCoreApplication> application(int& argc, char** argv) const = 0;
    // Why reports cannot be drawn in this process (no graphical application
    // object); empty when they can.
    virtual std::string unavailable() const = 0;
    // A batch of reports with the layouts of `dataDir` (its "reports" folder
    // first, then the shipped ones); with `results`, a working page after the
    // figures, headed by the results' captions.
    virtual std::unique_ptr<ReportBatchRenderer> batch(const QString& dataDir, std::span<const ResultSpec> results,
                                                       bool withWorking) const = 0;

protected:
    ~ReportRenderer() = default;  // the module's own, never deleted by a caller
};

// The renderer a program links in (the desktop program, tests), taken in
// place of the module.
void useLinkedReportRenderer(const ReportRenderer* renderer);

struct LoadedRenderer {
    const ReportRenderer* renderer = nullptr;
    std::string problem;  // why there is none
};
// The renderer module from the first of `folders` that has one, kept loaded
// until the program ends. A file that is not a module of this build is a
// problem named, not a crash.
LoadedRenderer loadReportRenderer(const std::vector<std::filesystem::path>& folders);

// Where the program looks for its module: beside the executable, then the
// library folder it is installed with.
std::vector<std::filesystem::path> reportRendererFolders();

// The renderer of this process: the linked one, else the module, loaded on
// the first call from reportRendererFolders(). Null with `problem` said when
// there is none.
const ReportRenderer* reportRenderer(std::string* problem = nullptr);

// The module's file name ("nettar-render.so", "nettar-render.dll").
std::string reportRendererFileName();

}  // namespace nettar
