#include "reportfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef _WIN32
#include <QTemporaryFile>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#endif

namespace nettar {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("nettar", text); }

ReportFileResult result(ReportFileResult::Status status, const QString& reason) { return {status, reason}; }

ReportFileResult existing(bool isFile) {
    if (isFile) return result(ReportFileResult::Status::Exists, tr("a file of that name is already there"));
    return result(ReportFileResult::Status::NotRegular,
                  tr("something of that name that is not a regular file (a link or a folder) is already there"));
}

}  // namespace

#ifndef _WIN32

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

ReportFileResult failed(int error) { return result(ReportFileResult::Status::Failed, errnoText(error)); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) { fd_ = fd; }
    // Closes it, saying whether the close succeeded: on some file systems
    // that is where a write that did not fit is reported.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Gives `from` the name `to` unless `to` exists; 0 or the error (EEXIST when
// something of that name is there).
int publishWithoutReplacing(int dir, const char* from, const char* to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    // A file system without an exclusive rename: a hard link is never made
    // over an existing name either.
    if (::linkat(dir, from, dir, to, 0) != 0) return errno;
    ::unlinkat(dir, from, 0);
    return 0;
}

}  // namespace

ReportFileResult writeReportFile(const QString& path, const QByteArray& bytes, ReplaceFile replace) {
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const std::string name = QFile::encodeName(info.fileName()).toStdString();
    if (name.empty() || name == "." || name == "..")
        return result(ReportFileResult::Status::Failed, tr("it is not a file name"));
    // The folder is opened once: every later step names the file inside this
    // folder, whatever happens to the path meanwhile.
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return failed(errno);

    struct stat there {};
    if (::fstatat(dir.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(there.st_mode)) return existing(false);
        if (replace == ReplaceFile::Never) return existing(true);
    } else if (errno != ENOENT) {
        return failed(errno);
    }

    std::string temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 64 && file.get() < 0; ++attempt) {
        temporary = ".nettar-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36).toStdString() + ".part";
        file.reset(::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.get() < 0 && errno != EEXIST) return failed(errno);
    }
    if (file.get() < 0) return failed(EEXIST);

    int error = writeAll(file.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    const int closeError = file.close();
    if (error == 0) error = closeError;
    if (error == 0) {
        if (replace == ReplaceFile::Never) {
            error = publishWithoutReplacing(dir.get(), temporary.c_str(), name.c_str());
            if (error == EEXIST) {
                ::unlinkat(dir.get(), temporary.c_str(), 0);
                struct stat now {};
                return existing(::fstatat(dir.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(now.st_mode));
            }
        } else if (::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) {
            // A rename replaces the entry itself: a link planted since the
            // check is replaced, never written through.
            error = errno;
        }
    }
    if (error != 0) {
        ::unlinkat(dir.get(), temporary.c_str(), 0);
        return failed(error);
    }
    return {};
}

#else  // Windows

ReportFileResult writeReportFile(const QString& path, const QByteArray& bytes, ReplaceFile replace) {
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        if (info.isSymLink() || info.isJunction() || !info.isFile()) return existing(false);
        if (replace == ReplaceFile::Never) return existing(true);
    }
    // Created exclusively, in the same folder so the move stays on one volume.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.nettar-XXXXXX.part"));
    if (!file.open()) return result(ReportFileResult::Status::Failed, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return result(ReportFileResult::Status::Failed, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError) return result(ReportFileResult::Status::Failed, file.errorString());
    const QString from = QDir::toNativeSeparators(file.fileName()), to = QDir::toNativeSeparators(info.absoluteFilePath());
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (replace == ReplaceFile::RegularFile) flags |= MOVEFILE_REPLACE_EXISTING;
    if (!::MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()), reinterpret_cast<LPCWSTR>(to.utf16()), flags)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return existing(QFileInfo(path).isFile());
        return result(ReportFileResult::Status::Failed, QStringLiteral("Windows error %1").arg(error));
    }
    file.setAutoRemove(false);  // it goes by the final name now
    return {};
}

#endif

}  // namespace nettar
