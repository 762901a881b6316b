// Checking a refused calculation: it must be refused, with the message box's
// title and text and the input whose field takes the focus back. A failure
// says what came instead.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/fieldspec.h"

namespace nettar::test {

inline ::testing::AssertionResult refusedWith(const std::optional<CheckFailure>& failure, std::string_view title,
                                              std::string_view text, std::string_view key) {
    if (!failure) return ::testing::AssertionFailure() << "calculated instead of refusing";
    if (failure->title == title && failure->text == text && failure->key == key)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "refused with \"" << failure->title << "\": \"" << failure->text
                                         << "\" on " << failure->key << "; expected \"" << title << "\": \""
                                         << text << "\" on " << key;
}

}  // namespace nettar::test
