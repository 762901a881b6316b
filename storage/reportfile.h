// Report files (a PDF export, the reports of nettar-calc --report) hold pay
// data and may land in a folder others can write to. So a report is written
// whole beside its final name and appears under that name only once every
// byte is down; it is never written through a link, never outside its folder,
// and never over another file unless the caller allows replacing a regular
// file.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <string>
#include <string_view>

namespace nettar {

enum class ReplaceFile {
    Never,        // an existing entry of that name is left alone and reported
    RegularFile,  // an existing regular file is replaced; anything else is left alone
};

struct ReportFileResult {
    enum class Status {
        Written,
        Exists,      // a file of that name is there and was not to be replaced
        NotRegular,  // a link, folder or other non-file of that name is there
        Failed,      // `reason` says what failed; nothing was published
    };
    Status status = Status::Written;
    QString reason;  // empty when written; else why, without the path
    bool ok() const { return status == Status::Written; }
};

// When a report reaches the disk itself, not only the page cache.
enum class Durability {
    EachFile,  // before the file appears under its name (an export the user waits for)
    AtSync,    // by the folder's sync(): one for a whole batch, whose reports can all be drawn again
};

// The folder reports are written into, opened once: every file goes into the
// folder that was opened, whatever becomes of its path meanwhile. Threads may
// write into one folder at the same time.
class ReportFolder {
public:
    explicit ReportFolder(const QString& folder);
    ~ReportFolder();
    ReportFolder(const ReportFolder&) = delete;
    ReportFolder& operator=(const ReportFolder&) = delete;

    // Why the folder cannot be written into; empty when it can.
    QString error() const { return error_; }

    // Writes `bytes` as the file `name` in the folder, readable by its owner
    // only (on Unix). A file appears whole or not at all, also with
    // Durability::AtSync; only its surviving a power cut waits for sync().
    ReportFileResult write(const QString& name, const QByteArray& bytes, ReplaceFile replace,
                           Durability durability = Durability::EachFile);

    // Puts every file written with Durability::AtSync, and its name, on the
    // disk. Empty when done (or nothing waited), else why not.
    QString sync();

private:
    QString path_;
    QString error_;
    int fd_ = -1;  // the open folder (Unix)
    std::atomic<bool> unsynced_{false};
};

// Writes `bytes` as the file `path`, readable by its owner only (on Unix),
// on the disk before it appears.
ReportFileResult writeReportFile(const QString& path, const QByteArray& bytes, ReplaceFile replace);

// `value` made safe as a file name (without ".pdf") inside a folder: no path
// separators, no "..", no control or bidirectional control characters, none
// of the characters or device names Windows reserves, no blanks or dots at
// either end, at most 80 bytes of UTF-8. Empty when nothing is left, or
// nothing that shows (blanks, zero-width and format characters only).
std::string safeFileName(std::string_view value);

}  // namespace nettar
