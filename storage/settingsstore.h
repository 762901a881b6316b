// The stored contribution rates: table "Setup" of the settings database, first
// record only. Opened, used and closed within each call.
#pragma once

#include <QString>

#include "engine/setup.h"

namespace nettar {

class SettingsStore {
public:
    explicit SettingsStore(const QString& path) : path_(path) {}

    struct LoadResult {
        SetupRecord record;  // the defaults where the store could not be read
        QString error;       // empty when the record was read
    };
    // LoadSetup: the fields `which` names are read from the first record; the
    // others keep their defaults. A missing file is created with the defaults;
    // a readable database lacking the table, a field or the record gets it,
    // holding the defaults. A damaged or unreadable file is reported in
    // `error` and left untouched; a field without a usable number (null, text)
    // keeps its default and is named in `error`. Needs no widgets.
    LoadResult load(SetupFields which = SetupFields::SalaryPackage) const;

    // SaveSetup: writes the fields `which` names into the first record, leaving
    // the others as stored. Returns an empty string on success, else a message
    // naming what failed and where; a failed save leaves the file as it was.
    QString save(const SetupRecord& record, SetupFields which) const;

    const QString& path() const { return path_; }

private:
    QString path_;
};

}  // namespace nettar
