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
#endif

#include <cstring>
#include <set>
#include <string>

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

ReportFolder::ReportFolder(const QString& folder) : path_(folder) {
    fd_ = ::open(QFile::encodeName(QFileInfo(folder).absoluteFilePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) error_ = errnoText(errno);
}

ReportFolder::~ReportFolder() {
    if (fd_ >= 0) ::close(fd_);
}

ReportFileResult ReportFolder::write(const QString& fileName, const QByteArray& bytes, ReplaceFile replace,
                                     Durability durability) {
    const std::string name = QFile::encodeName(fileName).toStdString();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return result(ReportFileResult::Status::Failed, tr("it is not a file name"));
    if (fd_ < 0) return result(ReportFileResult::Status::Failed, error_);
    const int dir = fd_;

    struct stat there {};
    if (::fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(there.st_mode)) return existing(false);
        if (replace == ReplaceFile::Never) return existing(true);
    } else if (errno != ENOENT) {
        return failed(errno);
    }

    std::string temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 64 && file.get() < 0; ++attempt) {
        temporary = ".nettar-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36).toStdString() + ".part";
        file.reset(::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.get() < 0 && errno != EEXIST) return failed(errno);
    }
    if (file.get() < 0) return failed(EEXIST);

    int error = writeAll(file.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
#ifdef __linux__
    // Left to the folder's sync: syncfs() reaches this file's data too.
    const bool syncNow = durability == Durability::EachFile;
#else
    // Without syncfs() nothing later reaches this file's data: sync it now.
    const bool syncNow = true;
    (void)durability;
#endif
    if (error == 0 && syncNow && ::fsync(file.get()) != 0) error = errno;
    const int closeError = file.close();
    if (error == 0) error = closeError;
    if (error == 0) {
        if (replace == ReplaceFile::Never) {
            error = publishWithoutReplacing(dir, temporary.c_str(), name.c_str());
            if (error == EEXIST) {
                ::unlinkat(dir, temporary.c_str(), 0);
                struct stat now {};
                return existing(::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(now.st_mode));
            }
        } else if (::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) {
            // A rename replaces the entry itself: a link planted since the
            // check is replaced, never written through.
            error = errno;
        }
    }
    if (error != 0) {
        ::unlinkat(dir, temporary.c_str(), 0);
        return failed(error);
    }
    // The new name is an entry of the folder: on the disk with the folder.
    if (durability == Durability::EachFile) {
        if (::fsync(dir) != 0 && errno != EINVAL) return failed(errno);
    } else {
        unsynced_ = true;
    }
    return {};
}

QString ReportFolder::sync() {
    if (!unsynced_.exchange(false)) return {};
    if (fd_ < 0) return error_;
#ifdef __linux__
    // One flush of the folder's file system puts every file of the batch on
    // the disk (since Linux 5.8 it also reports a write-back that failed).
    if (::syncfs(fd_) != 0) return errnoText(errno);
#endif
    if (::fsync(fd_) != 0 && errno != EINVAL) return errnoText(errno);
    return {};
}

#else  // Windows

ReportFolder::ReportFolder(const QString& folder) : path_(QFileInfo(folder).absoluteFilePath()) {
    if (!QFileInfo(path_).isDir()) error_ = tr("it is not a folder");
}

ReportFolder::~ReportFolder() = default;

// Windows flushes each move through to the disk (MOVEFILE_WRITE_THROUGH).
QString ReportFolder::sync() {
    unsynced_ = false;
    return {};
}

ReportFileResult ReportFolder::write(const QString& fileName, const QByteArray& bytes, ReplaceFile replace,
                                     Durability) {
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return result(ReportFileResult::Status::Failed, tr("it is not a file name"));
    if (!error_.isEmpty()) return result(ReportFileResult::Status::Failed, error_);
    const QString path = QDir(path_).filePath(fileName);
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

ReportFileResult writeReportFile(const QString& path, const QByteArray& bytes, ReplaceFile replace) {
    const QFileInfo info(path);
    return ReportFolder(info.absolutePath()).write(info.fileName(), bytes, replace, Durability::EachFile);
}

namespace {

constexpr std::size_t kMaxNameBytes = 80;

bool isReservedDeviceName(std::string_view name) {
    // Windows takes these as devices whatever the extension: "CON.pdf" too.
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::set<std::string> reserved = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (reserved.count(base)) return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '0' && base[3] <= '9';
}

void trimBlanksAndDots(std::string& s) {
    const auto first = s.find_first_not_of(" .");
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(first, s.find_last_not_of(" .") - first + 1);
}

// At most kMaxNameBytes, cut between characters, no blanks or dots at the end.
void cutToLength(std::string& s) {
    if (s.size() <= kMaxNameBytes) return;
    std::size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    s.resize(cut);
    trimBlanksAndDots(s);
}

// Whether a name shows nothing at all: only blanks, zero-width and other
// format characters, marks with nothing to sit on, fillers that draw nothing.
bool onlyInvisible(const std::string& name) {
    const QString text = QString::fromUtf8(name);
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Format:
        case QChar::Other_Control:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing: continue;
        default: break;
        }
        if (c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800) continue;  // fillers, blank braille
        return false;
    }
    return true;
}

// The bidirectional controls would show a name reversed in part
// ("\u202Egnp.exe.pdf" shows as "...exe.png").
bool isBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string safeFileName(std::string_view value) {
    // Cleaned by characters, not bytes: a byte sequence that is not UTF-8
    // becomes U+FFFD, so that dropping one byte can never join its
    // neighbours into a control character.
    QString cleaned;
    for (const char32_t c : QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())).toUcs4()) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;  // the C0 and C1 control characters
        if (isBidiControl(c)) continue;
        if (c < 0x80 && std::strchr("/\\<>:\"|?*", static_cast<int>(c))) {
            cleaned += QLatin1Char('_');
            continue;
        }
        cleaned += QString::fromUcs4(&c, 1);
    }
    std::string s = cleaned.toStdString();
    for (auto dots = s.find(".."); dots != std::string::npos; dots = s.find("..")) s.erase(dots, 1);
    trimBlanksAndDots(s);
    cutToLength(s);
    // After the cut, which may leave a device name ("CON    x" -> "CON").
    if (isReservedDeviceName(s)) {
        s.insert(0, "_");
        cutToLength(s);
    }
    // After the cut: what is left of a long name must show too.
    if (onlyInvisible(s)) return {};
    return s;
}

}  // namespace nettar
