// The settings store as nettar-calc reads it: at most once per call, only
// when a record leaves a settings key out, and only read (nettar-calc never
// creates or alters a store).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/batch.h"

namespace nettar::cli {

// Rates it cannot trust (a store that cannot be read, is locked past the
// wait or holds a value outside its field's range) fail the call rather than
// give figures from rates the user did not set. A store that does not exist
// gives the default rates, with a note on `err`.
class StoredSettings final : public SettingsSource {
public:
    StoredSettings(std::string dataDir, SetupFields which, std::ostream& err)
        : dataDir_(std::move(dataDir)), which_(which), err_(err) {}

    const SetupRecord& record() override;

private:
    std::string dataDir_;
    SetupFields which_;
    std::ostream& err_;
    bool loaded_ = false;
    SetupRecord record_;
    std::optional<std::string> failure_;
};

}  // namespace nettar::cli
