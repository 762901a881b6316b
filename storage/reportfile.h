// Report files (a PDF export, the reports of nettar-calc --report) hold pay
// data and may land in a folder others can write to. So a report is written
// whole beside its final name and appears under that name only once every
// byte is down; it is never written through a link, never outside its folder,
// and never over another file unless the caller allows replacing a regular
// file.
#pragma once

#include <QByteArray>
#include <QString>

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

// Writes `bytes` as the file `path`, readable by its owner only (on Unix).
ReportFileResult writeReportFile(const QString& path, const QByteArray& bytes, ReplaceFile replace);

}  // namespace nettar
