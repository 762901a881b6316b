#include "storedsettings.h"

#include <QDir>
#include <QString>

#include <ostream>

#include "storage/appcontext.h"
#include "storage/settingsstore.h"

namespace nettar::cli {

const SetupRecord& StoredSettings::record() {
    if (!loaded_) {
        loaded_ = true;
        const QString path = AppContext::settingsDbPathIn(QString::fromStdString(dataDir_));
        const SettingsStore::LoadResult r = SettingsStore(path).read(which_);
        record_ = r.record;
        if (r.status == SettingsStore::LoadResult::Status::NoStore)
            err_ << "nettar-calc: note: there is no settings database " << QDir::toNativeSeparators(path).toStdString()
                 << "; the default rates are used\n";
        else if (r.status == SettingsStore::LoadResult::Status::Failed)
            failure_ = r.problem.simplified().toStdString();
    }
    if (failure_) {
        std::string keys;
        for (const SetupField* f : setupFields(which_)) keys += (keys.empty() ? "" : ", ") + std::string(f->info.key);
        throw SettingsUnavailable{*failure_ + " Give every settings key (" + keys + ") to calculate without it."};
    }
    return record_;
}

}  // namespace nettar::cli
