/*
 * Provides the report renderer that this build links or exports. Renderer makes the off-screen
 * graphical application and hands out Batch objects, and each Batch fills and draws the reports of
 * one run. A Batch parses each report's layout at most once and keeps the result, or the reason it
 * failed, keyed by report file name. It shares one cached partial source with its working-page
 * template. prepare changes that map, which is why it runs on one thread at a time, while draw
 * reads no member state.
 */
#include "render/batchrenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <map>

#include "render/reportlayout.h"

namespace nettar {

namespace {

class Batch final : public ReportBatchRenderer {
public:
    Batch(const QString& dataDir, std::span<const ResultSpec> results, bool withWorking)
        : dataDir_(dataDir), results_(results), withWorking_(withWorking),
          partials_(cachedPartials(layoutPartials(dataDir))), workingPage_(partials_) {}

    ReportPage prepare(const std::string& reportFile, const PrintRecord& record, const Working& working,
                       const std::string& name) override {
        ReportPage page;
        const Parsed& layout = templateFor(reportFile);
        // A missing or unparsable layout gives a page that carries only the error. Because the
        // failure is kept, later records of that report fail the same way without reading the file
        // again.
        if (!layout.tmpl) {
            page.error = layout.problem;
            return page;
        }
        FilledReport filled = layout.tmpl->fill(record);
        if (!filled.error.isEmpty()) {
            page.error = "the report layout could not be filled: " + filled.error.toStdString();
            return page;
        }
        page.title = reportDocumentTitle(filled.html, QString::fromStdString(name));
        // The working page is added only when the batch asked for it. append itself returns the
        // filled HTML unchanged when the record has no steps or there is no working-page part.
        page.html = withWorking_ ? workingPage_.append(filled.html, ReportWorking{&working, results_})
                                 : std::move(filled.html);
        return page;
    }

    bool draw(const ReportPage& page, QByteArray* pdf) const override { return reportPdf(page.html, page.title, pdf); }

private:
    struct Parsed {
        std::unique_ptr<ReportTemplate> tmpl;
        std::string problem;  // why there is no template
    };

    const Parsed& templateFor(const std::string& reportFile) {
        auto found = templates_.find(reportFile);
        if (found != templates_.end()) return found->second;
        Parsed parsed;
        const Layout layout = findLayout(dataDir_, QString::fromStdString(reportFile));
        if (!layout.error.isEmpty()) {
            parsed.problem = layout.error.simplified().toStdString();
        } else {
            parsed.tmpl = std::make_unique<ReportTemplate>(layout.html, partials_);
            if (!parsed.tmpl->error().isEmpty()) {
                parsed.problem = "the report layout " + QDir::toNativeSeparators(layout.source).toStdString() +
                                 " cannot be read: " + parsed.tmpl->error().toStdString();
                parsed.tmpl.reset();
            }
        }
        // Failures are stored as well as successes. The returned reference stays valid because
        // std::map never moves its nodes on insertion.
        return templates_.emplace(reportFile, std::move(parsed)).first->second;
    }

    QString dataDir_;
    std::span<const ResultSpec> results_;
    bool withWorking_;
    PartialSource partials_;
    WorkingPageTemplate workingPage_;
    std::map<std::string, Parsed> templates_;
};

class Renderer final : public ReportRenderer {
public:
    std::unique_ptr<QCoreApplication> application(int& argc, char** argv) const override {
        // A batch run from a script or a service has no display: unless told
        // otherwise it draws off screen and never looks for one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }

    std::string unavailable() const override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return "--report needs the program's graphical application object to draw its reports";
        return {};
    }

    std::unique_ptr<ReportBatchRenderer> batch(const QString& dataDir, std::span<const ResultSpec> results,
                                               bool withWorking) const override {
        return std::make_unique<Batch>(dataDir, results, withWorking);
    }
};

}  // namespace

const ReportRenderer& linkedReportRenderer() {
    static const Renderer renderer;
    return renderer;
}

}  // namespace nettar
