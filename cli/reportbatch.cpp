#include "reportbatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/numbers.h"
#include "shell/reportlayout.h"
#include "storage/privatefile.h"
#include "storage/reportfile.h"

namespace nettar::cli {

namespace {

std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string grouped(std::size_t n) { return formatNumber(static_cast<double>(n), 0); }

}  // namespace

std::string safeFileName(std::string_view value, std::size_t row) {
    std::string s = nettar::safeFileName(value);
    return s.empty() ? std::to_string(row) : s;
}

class ReportBatch::Impl {
public:
    Impl(const Calculator& calculator, Settings settings, std::ostream& err)
        : calc_(calculator), settings_(std::move(settings)), err_(err),
          partials_(cachedPartials(layoutPartials(QString::fromStdString(settings_.dataDir)))),
          started_(Clock::now()), lastProgress_(started_) {}

    ~Impl() { stopWorkers(); }

    std::optional<std::string> open() {
        const QString folder = QString::fromStdString(settings_.folder);
        if (const QString problem = createPrivateFolder(folder); !problem.isEmpty())
            return "cannot create the report folder '" + settings_.folder + "': " + problem.toStdString();
        folder_ = QDir(folder);
        for (unsigned i = 1; settings_.jobs > 1 && i <= settings_.jobs; ++i) workers_.emplace_back([this] { work(); });
        return std::nullopt;
    }

    void add(std::size_t row, const std::optional<std::string>& name, const Outcome& outcome) {
        Job job;
        job.row = row;
        const std::string file = uniqueName(safeFileName(name.value_or(std::string()), row));
        job.path = folder_.filePath(QString::fromStdString(file) + QStringLiteral(".pdf"));
        const ReportTemplate* layout = templateFor(outcome.report.reportFile);
        if (!layout) {
            failed(row, layoutProblems_[outcome.report.reportFile]);
            ++done_;
            return;
        }
        FilledReport filled = layout->fill(*outcome.print);
        if (!filled.error.isEmpty()) {
            failed(row, "the report layout could not be filled: " + filled.error.toStdString());
            ++done_;
            return;
        }
        job.title = reportDocumentTitle(filled.html, QString::fromStdString(name.value_or(std::string())));
        job.html = settings_.explain
                       ? withWorkingPage(filled.html, ReportWorking{&outcome.working, calc_.results}, partials_)
                       : std::move(filled.html);
        if (workers_.empty()) {
            draw(job);
        } else {
            std::unique_lock lock(mutex_);
            // A bounded queue: filling runs ahead of drawing by a few pages only.
            spaceFree_.wait(lock, [&] { return queue_.size() < 4 * workers_.size(); });
            queue_.push_back(std::move(job));
            workAvailable_.notify_one();
        }
        progress(false);
    }

    void refused() {
        ++refused_;
        ++done_;
        progress(false);
    }

    bool finish() {
        {
            std::unique_lock lock(mutex_);
            while (!queue_.empty() || busy_ > 0) {
                idle_.wait_for(lock, std::chrono::milliseconds(100));
                lock.unlock();
                progress(false);
                lock.lock();
            }
        }
        stopWorkers();
        progress(true);
        std::sort(problems_.begin(), problems_.end());
        for (const auto& [row, message] : problems_)
            err_ << "nettar-calc: record " << row << ": no report: " << message << '\n';
        return problems_.empty();
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Job {
        std::size_t row = 0;
        QString html, path, title;
    };

    const ReportTemplate* templateFor(const std::string& reportFile) {
        auto found = templates_.find(reportFile);
        if (found != templates_.end()) return found->second.get();
        std::unique_ptr<ReportTemplate> parsed;
        const Layout layout = findLayout(QString::fromStdString(settings_.dataDir), QString::fromStdString(reportFile));
        if (!layout.error.isEmpty()) {
            layoutProblems_[reportFile] = layout.error.simplified().toStdString();
        } else {
            parsed = std::make_unique<ReportTemplate>(layout.html, partials_);
            if (!parsed->error().isEmpty()) {
                layoutProblems_[reportFile] = "the report layout " + QDir::toNativeSeparators(layout.source).toStdString() +
                                              " cannot be read: " + parsed->error().toStdString();
                parsed.reset();
            }
        }
        return templates_.emplace(reportFile, std::move(parsed)).first->second.get();
    }

    std::string uniqueName(const std::string& base) {
        std::string name = base;
        // Compared without regard to case: so they stay apart on Windows too.
        for (int n = 2; !used_.insert(lowered(name)).second; ++n) name = base + "-" + std::to_string(n);
        return name;
    }

    void draw(const Job& job) {
        QByteArray pdf;
        const ReportFileResult written =
            reportPdf(job.html, job.title, &pdf)
                ? writeReportFile(job.path, pdf, settings_.overwrite ? ReplaceFile::RegularFile : ReplaceFile::Never)
                : ReportFileResult{ReportFileResult::Status::Failed, QStringLiteral("the pages could not be drawn")};
        ++done_;
        if (written.ok()) {
            ++written_;
            return;
        }
        std::string message = QDir::toNativeSeparators(job.path).toStdString() + ": " + written.reason.toStdString();
        if (written.status == ReportFileResult::Status::Exists) message += " (--overwrite replaces it)";
        failed(job.row, std::move(message));
    }

    void failed(std::size_t row, std::string message) {
        std::lock_guard lock(problemsMutex_);
        problems_.emplace_back(row, std::move(message));
    }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                workAvailable_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
                spaceFree_.notify_one();
            }
            draw(job);
            std::lock_guard lock(mutex_);
            --busy_;
            idle_.notify_all();
        }
    }

    void stopWorkers() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        workAvailable_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    // A line on standard error a few times a second once a batch has run for
    // a second, and a last one at the end.
    void progress(bool last) {
        const auto now = Clock::now();
        if (!last && (now - started_ < std::chrono::seconds(1) || now - lastProgress_ < std::chrono::milliseconds(250)))
            return;
        lastProgress_ = now;
        const std::size_t done = done_;
        std::string line = "nettar-calc: " + grouped(done);
        if (settings_.total > 0) line += " of " + grouped(settings_.total);
        line += done == 1 && settings_.total <= 1 ? " record" : " records";
        line += ", " + grouped(refused_) + " refused";
        if (last) line += "; " + grouped(written_) + (written_ == 1 ? " report" : " reports") + " written to " +
                          settings_.folder;
        err_ << line << '\n';
        err_.flush();
    }

    const Calculator& calc_;
    Settings settings_;
    std::ostream& err_;
    PartialSource partials_;
    QDir folder_;
    std::map<std::string, std::unique_ptr<ReportTemplate>> templates_;
    std::map<std::string, std::string> layoutProblems_;
    std::unordered_set<std::string> used_;

    std::mutex mutex_;
    std::condition_variable workAvailable_, spaceFree_, idle_;
    std::deque<Job> queue_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool stopping_ = false;

    std::mutex problemsMutex_;
    std::vector<std::pair<std::size_t, std::string>> problems_;
    std::atomic<std::size_t> done_{0}, written_{0};
    std::size_t refused_ = 0;
    Clock::time_point started_, lastProgress_;
};

ReportBatch::ReportBatch(const Calculator& calculator, Settings settings, std::ostream& err)
    : impl_(std::make_unique<Impl>(calculator, std::move(settings), err)) {}
ReportBatch::~ReportBatch() = default;
std::optional<std::string> reportsUnavailable() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::string("--report needs the program's graphical application object to draw its reports");
    return std::nullopt;
}

std::optional<std::string> ReportBatch::open() { return impl_->open(); }
void ReportBatch::add(std::size_t row, const std::optional<std::string>& name, const Outcome& outcome) {
    impl_->add(row, name, outcome);
}
void ReportBatch::refused() { impl_->refused(); }
bool ReportBatch::finish() { return impl_->finish(); }

}  // namespace nettar::cli
