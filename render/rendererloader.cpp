// Finding and loading the renderer module: Qt Core only, so that a program
// that loads it links no Qt Gui itself.
#include "render/renderer.h"

#include <QLibrary>
#include <QString>

#include <atomic>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace nettar {

namespace {

// Set by useLinkedReportRenderer and read by reportRenderer. It is atomic so that the two calls
// may come from different threads.
std::atomic<const ReportRenderer*> linkedRenderer{nullptr};

using Entry = const ReportRenderer* (*)(int version);

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path executableFolder() {
#ifdef _WIN32
    std::wstring path(32768, L'\0');
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A size that fills the whole buffer may mean the name was cut short, so no folder is returned
    // then.
    if (size == 0 || size >= path.size()) return {};
    path.resize(size);
    return std::filesystem::path(path).parent_path();
#else
    std::error_code error;
    // Outside Windows the running executable is found through the /proc/self/exe link. Where that
    // link cannot be read, the folder is empty and reportRendererFolders searches nothing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
#endif
}

}  // namespace

std::string reportRendererFileName() { return NETTAR_RENDERER_FILE; }

void useLinkedReportRenderer(const ReportRenderer* renderer) { linkedRenderer = renderer; }

std::vector<std::filesystem::path> reportRendererFolders() {
    const std::filesystem::path folder = executableFolder();
    if (folder.empty()) return {};
    // lexically_normal folds any ".." in the installed folder without touching the file system.
    return {folder, (folder / NETTAR_RENDERER_INSTALLED_DIR).lexically_normal()};
}

LoadedRenderer loadReportRenderer(const std::vector<std::filesystem::path>& folders) {
    std::string looked;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / reportRendererFileName();
        std::error_code error;
        // A folder without the file only adds to the list named in the not-found message. An error
        // while checking it counts as absent.
        if (!std::filesystem::is_regular_file(file, error)) {
            looked += (looked.empty() ? "" : ", ") + utf8(folder);
            continue;
        }
        const QString path = QString::fromStdString(utf8(file));
        // Never unloaded: the application object and every batch it made
        // live in the module until the program ends. (A QLibrary going out
        // of scope leaves its library loaded.)
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const auto entry = reinterpret_cast<Entry>(library.resolve("nettar_report_renderer"));
        const ReportRenderer* renderer = entry ? entry(kReportRendererVersion) : nullptr;
        // Once a file is found the search stops, so a file that is present but unusable is
        // reported rather than passed over for the next folder. Without the entry symbol, the
        // loader's own error is given; an entry that returns null means the version did not match.
        if (!renderer) {
            const std::string why =
                entry ? "it was built for another version of nettar-calc" : library.errorString().toStdString();
            return {nullptr, "the report renderer " + utf8(file) + " cannot be used: " + why};
        }
        return {renderer, {}};
    }
    return {nullptr, "the report renderer " + reportRendererFileName() + " was not found (looked in " +
                         (looked.empty() ? std::string("no folder") : looked) +
                         "); it is installed with nettar-calc"};
}

const ReportRenderer* reportRenderer(std::string* problem) {
    if (const ReportRenderer* linked = linkedRenderer) return linked;
    // The load is tried only once per process, through a function-local static. A failure is kept,
    // so later calls report the same problem without searching again.
    static const LoadedRenderer loaded = loadReportRenderer(reportRendererFolders());
    if (!loaded.renderer && problem) *problem = loaded.problem;
    return loaded.renderer;
}

}  // namespace nettar
